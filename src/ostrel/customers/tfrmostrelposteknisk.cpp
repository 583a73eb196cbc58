/*
 * Edits one till and its department's merchant number in a single dialog backed by two datasets.
 * Execute loads both rows and puts them in edit before showing the form; Ok posts them in one
 * transaction, and any other way of closing ends in CancelEdits.
 */
#include "tfrmostrelposteknisk.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmOstrelPosTeknisk::TfrmOstrelPosTeknisk(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmOstrelPosTeknisk"));
    setWindowTitle(QStringLiteral("OstrelPOS teknisk"));
    // The key is department plus till number, since a till number alone does not identify a row
    // here.
    tblKasse = BuildDataSet(this, {.Name = "tblKasse",
                                   .SQL = "select * from InternkundeKasse where Ikk_Ik_Ku_ID = :Ku and Ikk_Kassenummer = :Kasse",
                                   .UpdatingTable = "InternkundeKasse",
                                   .KeyFields = {"Ikk_Ik_Ku_ID", "Ikk_Kassenummer"}});
    // Only the merchant number of the department is written here.
    qryBrukersted = BuildDataSet(this, {.Name = "qryBrukersted",
                                        .SQL = "select Ik_Ku_ID, Ik_Brukerstedsnr from Internkunde where Ik_Ku_ID = :Ku",
                                        .KeyFields = {"Ik_Ku_ID"},
                                        .UpdateSQL = "update Internkunde set Ik_Brukerstedsnr = :Ik_Brukerstedsnr "
                                                     "where Ik_Ku_ID = :Old_Ik_Ku_ID"});
    auto* layout = new QVBoxLayout(this);
    // Each TFieldForm is given the name of the dataset its fields belong to, so a new field must
    // be added through the one whose query selects it.
    TFieldForm f(this, layout, QStringLiteral("tblKasse"));
    f.Text(QStringLiteral("Ikk_Minne_Mb"), QStringLiteral("Internminne (Mb RAM)"));
    f.Text(QStringLiteral("Ikk_MacAdresse"), QStringLiteral("MAC adresse"));
    f.Text(QStringLiteral("Ikk_LinjeType"), QStringLiteral("Linjetype"));
    f.Text(QStringLiteral("Ikk_Serienr"), QStringLiteral("Serienr."));
    f.Text(QStringLiteral("Ikk_Bax"), QStringLiteral("BAX nummer"), 15);
    f.Text(QStringLiteral("Ikk_TouchDriver"), QStringLiteral("Touchskjerm driver"));
    f.Text(QStringLiteral("Ikk_ScannerType"), QStringLiteral("Scanner type"));
    f.Text(QStringLiteral("Ikk_Monitor"), QStringLiteral("Monitor"));
    f.Text(QStringLiteral("Ikk_FaxType"), QStringLiteral("Fax type"));
    f.Text(QStringLiteral("Ikk_FaxInfo"), QStringLiteral("Fax info"));
    f.Text(QStringLiteral("Ikk_BankTerminalType"), QStringLiteral("Bankterminal type"));
    f.Text(QStringLiteral("Ikk_InstDato"), QStringLiteral("Installasjonsdato:"));
    f.Memo(QStringLiteral("Ikk_Diverse"), QStringLiteral("Diverse/historikk"));
    TFieldForm b(this, layout, QStringLiteral("qryBrukersted"));
    b.Text(QStringLiteral("Ik_Brukerstedsnr"), QStringLiteral("Brukerstedsnummer"));
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Ok(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmOstrelPosTeknisk::Execute(int Ikk_Ik_Ku_ID, const QString& Ikk_Kassenummer)
{
    for (TDataSet* d : {tblKasse, qryBrukersted}) {
        // Both queries are closed before their parameters change, so the rows of an earlier call
        // are not shown again.
        d->Close();
        d->ParamByName(QStringLiteral("Ku")).SetValue(Ikk_Ik_Ku_ID);
    }
    tblKasse->ParamByName(QStringLiteral("Kasse")).SetValue(Ikk_Kassenummer);
    tblKasse->Open();
    qryBrukersted->Open();
    // Checked before Edit and ShowModal, so an unknown till ends in an exception and no dialog
    // appears.
    if (tblKasse->IsEmpty())
        throw Exception(QStringLiteral("Kasse %1 finnes ikke i avdelingen.").arg(Ikk_Kassenummer));
    tblKasse->Edit();
    qryBrukersted->Edit();
    const bool ok = ShowModal() == TModalResult::mrOk;
    // Covers every result other than mrOk, not just the cancel button.
    if (!ok)
        CancelEdits();
    return ok;
}

// Both rows or neither.
void TfrmOstrelPosTeknisk::Ok()
{
    // If either Post throws, Commit is not reached and the scope ends the transaction without it.
    // The modal result is set last, so the dialog closes as OK only after the commit.
    TScopedTransaction transaction(ostrel::db::kMainConnection);
    tblKasse->Post();
    qryBrukersted->Post();
    transaction.Commit();
    SetModalResult(TModalResult::mrOk);
}

// Cancels only what is open and has an edit pending; datasets in browse state have nothing to
// undo.
void TfrmOstrelPosTeknisk::CancelEdits()
{
    for (TDataSet* d : {tblKasse, qryBrukersted})
        if (d->Active() && d->State() != TDataSetState::dsBrowse)
            d->Cancel();
}
