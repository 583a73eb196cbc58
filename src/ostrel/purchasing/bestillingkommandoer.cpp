/*
 * Runs commands over all lines of the order held by the shared model. Each leaves at once when
 * there is no order and calls CheckBrowseMode to end an edit under way before it works on the
 * lines. The work is then done in one of two ways: the database changes the lines and the dataset
 * is refreshed, or the dataset is walked and each changed line is posted by itself.
 * SettIBestilling hands the change to the model instead.
 */
#include "bestillingkommandoer.h"

#include "bestillingmodel.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QDateTime>

namespace ostrel::purchasing {

namespace {

// Spaces in the alias name are removed before the comparison, so both "EAN 13" and "EAN13" count
// as having a code.
const TStatement kUtenEan{{.Name = "TBestillingForm.UtenEan",
                           .SQL = "select count(*) from Bestillingslinje l where l.Bl_Be_ID = :Be and not exists "
                                  "(select 1 from Varealias a where a.Vr_Va_ID = l.Bl_Va_ID and replace(a.Vr_Navn, ' ', '') = 'EAN13')",
                           .Params = {{"Be", TParamType::Integer}}}};
const TStatement kLagEan{{.Name = "TBestillingForm.LagEan", .SQL = "select dbo.BestillingLagEan13(:Be)",
                          .Params = {{"Be", TParamType::Integer}}}};
// The order lines' menu looks this statement up by its name, so name and parameters must be
// changed in both places together.
const TStatement kLinjeDatoer{{.Name = "TBestillingForm.LinjeDatoer",
                               .SQL = "update Bestillingslinje set BL_SendesDato = :Etd, BL_ForventetInnDato = :Eta where BL_Be_ID = :Be",
                               .Params = {{"Etd", TParamType::Timestamp}, {"Eta", TParamType::Timestamp}, {"Be", TParamType::Integer}}}};
const TStatement kOppdaterPriser{{.Name = "TBestillingForm.OppdaterPriser", .SQL = "select dbo.BestillingOppdaterPriser(:Be)",
                                  .Params = {{"Be", TParamType::Integer}}}};

} // namespace

// The model is kept as a plain pointer and not owned; it has to outlive this object.
TBestillingKommandoer::TBestillingKommandoer(QObject* parent, TBestillingModel* model) : QObject(parent), FModel(model) {}

void TBestillingKommandoer::OppdaterPriser()
{
    if (!FModel->HasOrder())
        return;
    if (!Confirm(QStringLiteral("Vil du overskrive prisene i denne bestillingen med gjeldende innpris  i varekortet?")))
        return;
    // Asked first, ended after: a No leaves an edit under way untouched. After a Yes it must be
    // finished before the database rewrites the same lines.
    FModel->Bestillingslinje->CheckBrowseMode();
    kOppdaterPriser.Value({{QStringLiteral("Be"), FModel->Be_ID()}});
    // The prices changed in the database, so the lines are read again before the totals are
    // refreshed.
    FModel->Bestillingslinje->Refresh();
    FModel->RefreshTotals();
}

// Every other line takes the current line's discount; each save runs the line rules, and the
// run stops at the first line that is refused (the lines saved before stay).
void TBestillingKommandoer::KopierRabattsats()
{
    TDataSet* l = FModel->Bestillingslinje;
    if (!FModel->HasOrder() || !l->Active() || l->IsEmpty())
        return;
    l->CheckBrowseMode();
    // The rate and the line's id are taken before First moves away from the current line.
    const QVariant sats = l->FieldByName(QStringLiteral("Bl_RabattSats"))->Value();
    const QVariant current = l->FieldByName(QStringLiteral("BL_ID"))->Value();
    for (l->First(); !l->Eof(); l->Next()) {
        // Lines that already have the rate are not saved again, the current one among them. With
        // 10 on the current line and 10, 5 and 0 on the others, two lines are posted.
        if (l->FieldByName(QStringLiteral("Bl_RabattSats"))->Value() == sats)
            continue;
        l->Edit();
        l->FieldByName(QStringLiteral("Bl_RabattSats"))->SetValue(sats);
        l->Post();
    }
    // Returns to the line the user stood on. A refused save throws past this, which leaves the
    // cursor on the line that was refused.
    l->Locate(QStringLiteral("BL_ID"), current);
}

// Does nothing outside the simple mode, and asks no question before it writes.
void TBestillingKommandoer::LevertLikBestilt()
{
    TDataSet* l = FModel->Bestillingslinje;
    if (!FModel->SimpleMode || !FModel->HasOrder() || !l->Active() || l->IsEmpty())
        return;
    l->CheckBrowseMode();
    for (l->First(); !l->Eof(); l->Next()) {
        const QVariant bestilt = l->FieldByName(QStringLiteral("BL_Bestilt"))->Value();
        // Compared as currency, so equal amounts cause no save. The delivered quantity can also go
        // down: 12 ordered and 15 delivered becomes 12.
        if (l->FieldByName(QStringLiteral("BL_Levert"))->AsCurrency() == l->FieldByName(QStringLiteral("BL_Bestilt"))->AsCurrency())
            continue;
        l->Edit();
        l->FieldByName(QStringLiteral("BL_Levert"))->SetValue(bestilt);
        l->Post();
    }
    l->First();
}

void TBestillingKommandoer::LagEan13()
{
    if (!FModel->HasOrder())
        return;
    // Here the edit is ended before the question, because the count comes from the database and
    // should include the line just edited.
    FModel->Bestillingslinje->CheckBrowseMode();
    const QVariantHash be{{QStringLiteral("Be"), FModel->Be_ID()}};
    const int antall = kUtenEan.Value(be).toInt();
    if (antall == 0) {
        ShowInformation(QStringLiteral("Alle varene i denne bestillingen har allerede strekkode."));
        return;
    }
    if (!Confirm(QStringLiteral("Vil du opprette strekkode for %1 varer ?").arg(antall)))
        return;
    // All codes or none: a stem too long for the series stops the run before any is kept.
    TScopedTransaction tx(ostrel::db::kMainConnection);
    kLagEan.Value(be);
    // Refresh and message follow the commit, so neither is reached when creating the codes throws.
    tx.Commit();
    FModel->Bestillingslinje->Refresh();
    ShowInformation(QStringLiteral("Alle strekkodene er opprettet."));
}

// Only the date chosen by fromEta is read and has to be valid; the other argument is ignored and
// calculated anew.
std::optional<std::pair<QDate, QDate>> TBestillingKommandoer::ForslagDatoer(bool fromEta, const QDate& eta, const QDate& etd)
{
    if (!FModel->HasOrder() || !(fromEta ? eta : etd).isValid())
        return std::nullopt;
    if (!Confirm(QStringLiteral("Skal datoen endre seg for linjene som allerede er lagt inn ?")))
        return std::nullopt;
    FModel->Bestillingslinje->CheckBrowseMode();
    const int days = FModel->TransittDagerForHavner();
    // With 30 transit days, an ETA of 31 March gives an ETD of 1 March, and an ETD of 1 March
    // gives an ETA of 31 March. The empty QTime stores both as midnight.
    const QDate nyEta = fromEta ? eta : etd.addDays(days);
    const QDate nyEtd = fromEta ? eta.addDays(-days) : etd;
    // Every line of the order, whatever its status.
    kLinjeDatoer.Exec({{QStringLiteral("Etd"), QDateTime(nyEtd, QTime())},
                       {QStringLiteral("Eta"), QDateTime(nyEta, QTime())},
                       {QStringLiteral("Be"), FModel->Be_ID()}});
    FModel->Bestillingslinje->Refresh();
    return std::make_pair(nyEta, nyEtd);
}

// A No returns before CheckBrowseMode, so the line being edited stays in edit.
void TBestillingKommandoer::SettIBestilling()
{
    if (!FModel->HasOrder())
        return;
    if (!Confirm(QStringLiteral("Vil du sette alle linjer som ikke er levert til status \"I bestilling\" ?")))
        return;
    FModel->Bestillingslinje->CheckBrowseMode();
    FModel->LinesToOrdered();
}

} // namespace ostrel::purchasing
