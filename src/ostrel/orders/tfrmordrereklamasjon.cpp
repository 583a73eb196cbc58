/*
 * Records, changes or deletes the complaint on an order line, and can carry the same settings to
 * other lines. Execute sets the line and calls Les to fill the fields, then either saves directly
 * or shows the dialog. Saving goes from Post through Valider to Lagre, which also keeps the
 * settings in FHusket for the next line. FLagret tells Execute that a save or a deletion was
 * committed.
 */
#include "tfrmordrereklamasjon.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::orders;

namespace {

const TStatement kGrunner{{.Name = "TfrmOrdreReklamasjon.Grunner",
                           .SQL = "select Pos_Gr_Id, Pos_Gr_Navn from PosGrunn where Pos_Gr_Gt_Id = 12 order by Pos_Gr_Id"}};

} // namespace

TfrmOrdreReklamasjon::TfrmOrdreReklamasjon(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmOrdreReklamasjon"));
    setWindowTitle(QStringLiteral("Reklamasjon"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto edit = [this](const char* name, int max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(max);
        return e;
    };
    edAvdeling = edit("edAvdeling", 10);
    edKasseNr = edit("edKasseNr", 10);
    auto* avdeling = new QLabel(QStringLiteral("Avdeling:"), this);
    auto* kasse = new QLabel(QStringLiteral("Kassenr.:"), this);
    auto* ukjent = new QLabel(QStringLiteral("(0=Ukjent/ingen kasse)"), this);
    form->addRow(avdeling, edAvdeling);
    form->addRow(kasse, edKasseNr);
    form->addRow(ukjent);
    // A complaint made from an order has no till; the till fields stay hidden.
    for (QWidget* w : {static_cast<QWidget*>(avdeling), static_cast<QWidget*>(kasse), static_cast<QWidget*>(ukjent),
                       static_cast<QWidget*>(edAvdeling), static_cast<QWidget*>(edKasseNr)})
        w->hide();
    cbGrunn = new QComboBox(this);
    cbGrunn->setObjectName(QStringLiteral("cbGrunn"));
    form->addRow(QStringLiteral("Årsak:"), cbGrunn);
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    // The item data, not the position, is the stored type; Les finds the item by it and Valider
    // accepts only 0 and 1.
    cbType->addItem(QStringLiteral("Kastes"), 0);
    cbType->addItem(QStringLiteral("Selges igjen (evt. rabatteres)"), 1);
    form->addRow(QStringLiteral("Status:"), cbType);
    edKommentar = edit("edKommentar", 255);
    form->addRow(QStringLiteral("Kommentar:"), edKommentar);
    edBestNr = edit("edBestNr", 50);
    form->addRow(QStringLiteral("Best.nr.:"), edBestNr);
    layout->addLayout(form);
    cbBrukPaaAlle = new QCheckBox(QStringLiteral("Bruk innstillingene på alle linjene"), this);
    cbBrukPaaAlle->setObjectName(QStringLiteral("cbBrukPaaAlle"));
    cbOgsaaPositive = new QCheckBox(QStringLiteral("Bruk også på ordrelinjer med antall > 0"), this);
    cbOgsaaPositive->setObjectName(QStringLiteral("cbOgsaaPositive"));
    layout->addWidget(cbBrukPaaAlle);
    layout->addWidget(cbOgsaaPositive);
    auto* knapper = ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true);
    btnSlett = ostrel::ui::AddButton(this, knapper, "btnSlett", QStringLiteral("&Slett"));
    layout->addLayout(knapper);
    // Lagre throws when a field is missing or the save fails, so the closing result is set only
    // after a completed save.
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                Lagre();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnSlett, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmOrdreReklamasjon::GetBrukPaaAlle() const
{
    return cbBrukPaaAlle->isChecked();
}

void TfrmOrdreReklamasjon::SetBrukPaaAlle(bool on)
{
    cbBrukPaaAlle->setChecked(on);
}

// Fills the reasons anew and then the fields. FOlId must be set first, since it picks the
// complaint to read.
void TfrmOrdreReklamasjon::Les()
{
    cbGrunn->clear();
    const auto grunner = kGrunner.Open();
    for (grunner->First(); !grunner->Eof(); grunner->Next())
        cbGrunn->addItem(grunner->FieldByName(QStringLiteral("Pos_Gr_Navn"))->AsString(),
                         grunner->FieldByName(QStringLiteral("Pos_Gr_Id"))->Value());
    // A complaint already on the line wins. Without one, the remembered settings are used if the
    // box for all lines is ticked, and otherwise the defaults of TReklamasjon.
    std::optional<TReklamasjon> r = LesReklamasjon(FOlId);
    if (!r && GetBrukPaaAlle() && FHusket)
        r = FHusket;
    const TReklamasjon v = r.value_or(TReklamasjon{});
    // findData gives -1 for a reason no longer in the list, the same as for none at all, so
    // nothing is selected and Valider will ask for one.
    cbGrunn->setCurrentIndex(v.GrId.isNull() ? -1 : cbGrunn->findData(v.GrId));
    cbType->setCurrentIndex(cbType->findData(v.Type));
    edKommentar->setText(v.Kommentar);
    edBestNr->setText(v.BestNr);
}

// Collects the fields without judging them: no reason selected becomes a null GrId and no status
// becomes type -1, the values Valider refuses.
TReklamasjon TfrmOrdreReklamasjon::Post() const
{
    TReklamasjon r;
    r.GrId = cbGrunn->currentIndex() < 0 ? QVariant() : cbGrunn->currentData();
    r.Type = cbType->currentIndex() < 0 ? -1 : cbType->currentData().toInt();
    r.Kommentar = edKommentar->text();
    r.BestNr = edBestNr->text();
    return r;
}

// Focus moves before the exception is thrown, so the user ends up at the field to fill in. Status
// is checked first, so with both missing only that is reported.
void TfrmOrdreReklamasjon::Valider()
{
    const TReklamasjon r = Post();
    if (r.Type != 0 && r.Type != 1) {
        cbType->setFocus();
        throw Exception(QStringLiteral("Du må velge status for varen"));
    }
    if (r.GrId.isNull()) {
        cbGrunn->setFocus();
        throw Exception(QStringLiteral("Du må velge en reklamasjonsårsak"));
    }
}

void TfrmOrdreReklamasjon::Lagre()
{
    Valider();
    const TReklamasjon r = Post();
    // The line and, with "Bruk innstillingene på alle linjene", the lines it reaches: one
    // transaction, so a refused line leaves the others as they were.
    const QList<int> linjer = GetBrukPaaAlle() ? ReklamasjonLinjer(FOlId, cbOgsaaPositive->isChecked()) : QList<int>{};
    TScopedTransaction tx(ostrel::db::kMainConnection);
    LagreReklamasjon(FOlId, r);
    // FOlId was saved just above and is skipped if the list holds it too.
    for (int id : linjer)
        if (id != FOlId)
            LagreReklamasjon(id, r);
    tx.Commit();
    // Remembered only after the commit, so a failed save leaves the earlier settings in place.
    // Saving with the box unticked forgets them, and the next line without a complaint starts from
    // the defaults.
    if (GetBrukPaaAlle())
        FHusket = r;
    else
        FHusket.reset();
    FLagret = true;
}

void TfrmOrdreReklamasjon::SlettClick()
{
    if (!Confirm(QStringLiteral("Vil du slette reklamasjonen?")))
        return;
    QList<int> linjer{FOlId};
    // The second question comes only when the box is ticked. Answering no to it still deletes the
    // complaint on this line; only a no to the first question stops the deletion.
    if (GetBrukPaaAlle()
        && Confirm(QStringLiteral("Du har satt kryss i feltet \"Bruk innstillingene på alle linjene\". "
                                  "Vil du slette reklamasjonen for alle linjene?")))
        linjer << ReklamasjonLinjer(FOlId, cbOgsaaPositive->isChecked());
    // The deletions share one transaction, committed after the last, so a failure partway does not
    // commit those before it.
    TScopedTransaction tx(ostrel::db::kMainConnection);
    for (int id : linjer)
        SlettReklamasjon(id);
    tx.Commit();
    // A deletion counts as saved too, so a true from Execute does not mean that the line has a
    // complaint.
    FLagret = true;
    SetModalResult(TModalResult::mrOk);
}

// With show false, the values Les found are saved without a window. If they are refused, for
// example because no reason is set, the error is shown and the dialog opens so that the user can
// complete them.
bool TfrmOrdreReklamasjon::Execute(int olId, bool show)
{
    FOlId = olId;
    // Reset for each line, or a save on the previous line would count for this one.
    FLagret = false;
    Les();
    if (!show) {
        try {
            Lagre();
            return true;
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
    }
    return ShowModal() == TModalResult::mrOk && FLagret;
}
