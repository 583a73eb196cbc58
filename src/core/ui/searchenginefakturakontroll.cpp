/*
 * Searches invoice controls by one text against three number columns and can approve the matching
 * invoices that show no deviation. The deviation formula is shared by the template's columns and
 * by the count made before approval, so the grid and the question to the user follow one rule.
 * ModifySQL() combines the text condition with the status boxes, which test single bits of
 * Fkh_Status. Approval collects the ids visible in the grid, counts the eligible ones, asks, runs
 * the database function and reopens the result.
 */
#include "core/ui/searchenginefakturakontroll.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>

using ostrel::search::NumberEquals;
using ostrel::search::TSqlBuilder;

namespace {

// What the invoice shows beyond VAT, fee, freight and the delivered value; within 0.5 of
// zero the invoice is without deviation. The "Kontroll" column and the approval use it both.
const QString kAvvik = QStringLiteral(
    "fkh_FakturaTotal - coalesce(Fkh_SumMva, 0) - coalesce(Fkh_Gebyr, 0) - coalesce(Fkh_Frakt, 0) - coalesce(Fkh_LevertTotal, 0)");
// The received invoices among the given ones without deviation that are not yet approved.
const QString kApprovable = QStringLiteral("where Fkh_Id = any(cast(:Ids as integer[])) and abs(%1) < 0.5 and Fkh_Status & 2 = 2 "
                                           "and Fkh_Status & 8 = 0")
                                .arg(kAvvik);
// Built from kApprovable, which is built from kAvvik. These constants are initialised from top to
// bottom, so their order in the file must stay.
const TStatement kCountApprovable{{.Name = "TfrmSearchEngineFakturakontroll.AntallUtenAvvik",
                                   .SQL = QStringLiteral("select count(*) from Fakturakontrollhode ") + kApprovable,
                                   .Params = {{"Ids", TParamType::IntegerArray}}}};
const TStatement kApprove{{.Name = "TfrmSearchEngineFakturakontroll.GodkjennUtenAvvik",
                           .SQL = "select dbo.GodkjennFakturakontrollerUtenAvvik(cast(:Ids as integer[]))",
                           .Params = {{"Ids", TParamType::IntegerArray}}}};

} // namespace

void TfrmSearchEngineFakturakontroll::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineFakturakontroll"));
    setWindowTitle(QStringLiteral("Fakturakontroll"));
    QHBoxLayout* row = AddCriteriaRow();
    FlereFelterRB = AddRadio(row, "FlereFelterRB", QStringLiteral("&Søk på flere felter"));
    // As the only radio button it starts checked. ModifySQL() does not branch on it and tries the
    // text on all three columns.
    FlereFelterRB->setChecked(true);
    row->addStretch();
    row = AddCriteriaRow();
    chApproved = AddCheck(row, "chApproved", QStringLiteral("Godkjente"));
    chNotApproved = AddCheck(row, "chNotApproved", QStringLiteral("Ikke godkjente"), true);
    chTransferred = AddCheck(row, "chTransferred", QStringLiteral("Bokført"));
    chFollowUp = AddCheck(row, "chFollowUp", QStringLiteral("Oppfølges"));
    row->addStretch();
    actiGodkjenn = new QAction(QStringLiteral("Godkjenn Fakturaer uten avvik"), this);
    actiGodkjenn->setObjectName(QStringLiteral("actiGodkjenn"));
    pmDbgResult->addSeparator();
    pmDbgResult->addAction(actiGodkjenn);
    connect(actiGodkjenn, &QAction::triggered, this, ostrel::ui::Guarded([this] { GodkjennFakturaerUtenAvvik(); }));
    TfrmSearchEngine::FormCreate();
    LimitRows = false;
    SetSearchEngineID(QStringLiteral("FKH_"));
    KeyFieldName = QStringLiteral("FKH_ID");
    GenericMDIClass = QStringLiteral("TfrmFakturakontroll");
    ImageIndex = 52;
    VisibleGridFieldNames = {QStringLiteral("Fkh_Id"), QStringLiteral("Fkh_Or_Id"), QStringLiteral("Fkh_Fakturanr"),
                             QStringLiteral("Status"), QStringLiteral("Kontroll"), QStringLiteral("Avvik")};
    TitlesMap = {QStringLiteral("Fkh_Id=Id"), QStringLiteral("Fkh_Or_Id=Ordrenr."), QStringLiteral("Fkh_Fakturanr=Fakturanr."),
                 QStringLiteral("Status=Status"), QStringLiteral("Kontroll=Kontroll"), QStringLiteral("Avvik=Avvik")};
}

// An invoice of 1250 with 250 VAT, no fee, 100 freight and 899.60 delivered has Avvik 0.40 and
// gets "OK"; at 899.50 the rest is 0.50 and it gets "Avvik". A null total makes the whole sum null
// and also falls to "Avvik". For Status, 24 masks the bits 8 (approved) and 16 (booked): booked
// wins whether or not 8 is set, and a null status becomes "IGK".
void TfrmSearchEngineFakturakontroll::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {
        QStringLiteral("select *,"),
        QStringLiteral(" case when abs(%1) < 0.5 then 'OK' else 'Avvik' end as Kontroll,").arg(kAvvik),
        QStringLiteral(" %1 as Avvik,").arg(kAvvik),
        QStringLiteral(" case Fkh_Status & 24 when 8 then 'GK' when 16 then 'BF' when 24 then 'BF' else 'IGK' end as Status"),
        QStringLiteral(" from fakturakontrollhode")};
}

void TfrmSearchEngineFakturakontroll::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    QString condition;
    if (text.contains(QLatin1Char('%')) || ExtendedSearch) {
        // One bound value serves all three columns, as arg() replaces every %1. An extended search
        // for 123 becomes %123% and finds 41235, while a plain 12% keeps the user's own pattern
        // and finds only numbers beginning with 12.
        const QString pattern = sql.Bind(ExtendedSearch ? QLatin1Char('%') + text + QLatin1Char('%') : text);
        condition = QStringLiteral(" (Fkh_id::text like %1 or Fkh_Or_ID::text like %1 or Fkh_Fakturanr::text like %1)").arg(pattern);
    } else {
        condition = QStringLiteral(" (%1 or %2 or %3)")
                        .arg(NumberEquals(sql, QStringLiteral("Fkh_id"), text), NumberEquals(sql, QStringLiteral("Fkh_Or_ID"), text),
                             NumberEquals(sql, QStringLiteral("Fkh_Fakturanr"), text));
    }
    // Each checked box adds an alternative, so checking more of them widens the result. With none
    // of the three checked there is no restriction on approval or booking.
    QStringList alternatives;
    if (chNotApproved->isChecked())
        alternatives << QStringLiteral(" (coalesce(Fkh_Status, 0) & 8 = 0)");
    // Without "Bokført" the mask 24 demands approved and not booked: status 26 gives 26 & 24 = 24
    // and is left out. With "Bokført" checked the mask 8 is enough, as 26 & 8 = 8, and booked
    // invoices are wanted anyway.
    if (chApproved->isChecked())
        alternatives << QStringLiteral("(Fkh_Status & %1 = 8)").arg(chTransferred->isChecked() ? 8 : 24);
    if (chTransferred->isChecked())
        alternatives << QStringLiteral("(Fkh_Status & 16 = 16)");
    QString status = alternatives.isEmpty() ? QString() : QStringLiteral("(") + alternatives.join(QStringLiteral(" or ")) + QStringLiteral(")");
    // Follow-up narrows where the other boxes widen, so it is joined with "and" outside the
    // brackets around the alternatives. It also works alone when they are empty.
    if (chFollowUp->isChecked())
        status = status.isEmpty() ? QStringLiteral("(Fkh_Oppfolging = 1)") : status + QStringLiteral(" and (Fkh_Oppfolging = 1)");
    if (!status.isEmpty())
        condition += QStringLiteral(" and ( %1 )").arg(status);
    sql.Add(QStringLiteral("WHERE ") + condition);
}

void TfrmSearchEngineFakturakontroll::GodkjennFakturaerUtenAvvik()
{
    // Only the invoices the user sees: the rows of the result.
    QStringList ids;
    // With no active result the column is null, the loop ends at once, and the empty id list leads
    // to the message below.
    const TGridColumn* column = qryResult->Active() ? dbgResView->ColumnByFieldName(QStringLiteral("Fkh_Id")) : nullptr;
    for (int r = 0; column && r < dbgResView->RecordCount(); ++r)
        if (dbgResView->RecordVisible(r))
            if (const QVariant id = dbgResView->RecordValue(r, column); !id.isNull())
                ids << QString::number(id.toLongLong());
    const QVariantHash params = {{QStringLiteral("Ids"), ids}};
    // An empty list is answered without a query. The count can be lower than the number of ids,
    // since approved, not received and deviating invoices are in the list too.
    const int count = ids.isEmpty() ? 0 : kCountApprovable.Value(params, qryResult->ConnectionName()).toInt();
    if (count == 0) {
        ShowInformation(QStringLiteral("Resultatet har ingen mottatte fakturaer uten avvik som ikke er godkjent."));
        return;
    }
    if (!Confirm(QStringLiteral("Vil du godkjenne %1 faktura(er) uten avvik i resultatet?").arg(count), TModalResult::mrNo))
        return;
    // Gets the same full id list as the count, not just the counted invoices.
    kApprove.Exec(params, qryResult->ConnectionName());
    // The rows still carry the status read before the approval, so the result is opened again.
    Reopen();
}
