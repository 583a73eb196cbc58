/*
 * Edits one department's web-shop row in a modal dialog and stores its two passwords in a separate
 * table. ExecuteFor opens the row, or starts a new one, and shows the dialog; Ok then writes the
 * pending record and the typed passwords in one transaction. The password fields are not bound to
 * the dataset, so what is typed there reaches the database only through Ok. FKuId carries the
 * department's id from ExecuteFor to the new record and the password statements.
 */
#include "tfrminternetinnstill.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both passwords share one row per department. The conflict branch sets only this column, so
// saving one password leaves the other as it was; it depends on Iih_Ik_Ku_ID being unique.
const TStatement kHttpPassord{{.Name = "TfrmInternetInnstill.HttpPassord",
                               .SQL = "insert into InternetInnstillingerHemmelig (Iih_Ik_Ku_ID, Ii_Http_Password) values (:Ku, :Passord) "
                                      "on conflict (Iih_Ik_Ku_ID) do update set Ii_Http_Password = excluded.Ii_Http_Password",
                               .Params = {{"Ku", TParamType::Integer}, {"Passord", TParamType::Text}}}};
// When both passwords are typed for a department without a row, the HTTP statement inserts it and
// this one takes the update branch.
const TStatement kFtpPassord{{.Name = "TfrmInternetInnstill.FtpPassord",
                              .SQL = "insert into InternetInnstillingerHemmelig (Iih_Ik_Ku_ID, Ii_Ftp_Password) values (:Ku, :Passord) "
                                     "on conflict (Iih_Ik_Ku_ID) do update set Ii_Ftp_Password = excluded.Ii_Ftp_Password",
                              .Params = {{"Ku", TParamType::Integer}, {"Passord", TParamType::Text}}}};

QLineEdit* PasswordEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    // An empty field stands for "keep the stored password", and the placeholder tells the user so.
    edit->setPlaceholderText(QStringLiteral("(uendret)"));
    return edit;
}

} // namespace

TfrmInternetInnstill::TfrmInternetInnstill(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmInternetInnstill"));
    setWindowTitle(QStringLiteral("Internett butikk"));
    tblInternetInnstillinger = BuildDataSet(this, {.Name = "tblInternetInnstillinger",
                                                   .SQL = "select * from InternetInnstillinger where Ii_Ik_Ku_ID = :Ku",
                                                   .UpdatingTable = "InternetInnstillinger",
                                                   .KeyFields = {"Ii_Ik_Ku_ID"},
                                                   .Events = {.OnNewRecord = [this](TDataSet& d) {
                                                       // The query's :Ku only filters, so a new record gets
                                                       // its key here. FKuId is read when the record is
                                                       // started, not when the dialog is built.
                                                       d.FieldByName(QStringLiteral("Ii_Ik_Ku_ID"))->SetValue(FKuId);
                                                       d.FieldByName(QStringLiteral("Ii_Aktiv"))->SetValue(0);
                                                       d.FieldByName(QStringLiteral("Ii_Ftp_PassiveMode"))->SetValue(1);
                                                   }}});
    auto* layout = new QVBoxLayout(this);
    TFieldForm f(this, layout, QStringLiteral("tblInternetInnstillinger"));
    f.Check(QStringLiteral("Ii_Aktiv"), QStringLiteral("Aktiv"));
    f.Text(QStringLiteral("Ii_Http_Server"), QStringLiteral("Server:"));
    f.Text(QStringLiteral("Ii_Database"), QStringLiteral("Database:"));
    f.Text(QStringLiteral("Ii_Http_UserName"), QStringLiteral("Brukernavn:"));
    edtHttpPassord = PasswordEdit(f.Panel(), "edtHttpPassord");
    f.Row(QStringLiteral("Passord:"), edtHttpPassord);
    f.Text(QStringLiteral("Ii_Ftp_Server"), QStringLiteral("FTP server:"));
    f.Text(QStringLiteral("Ii_Ftp_UserName"), QStringLiteral("FTP brukernavn:"));
    edtFtpPassord = PasswordEdit(f.Panel(), "edtFtpPassord");
    f.Row(QStringLiteral("FTP passord:"), edtFtpPassord);
    f.Check(QStringLiteral("Ii_Ftp_PassiveMode"), QStringLiteral("Passiv FTP"));
    f.Text(QStringLiteral("Ii_FtpRootDir"), QStringLiteral("FTP katalog:"));
    // Nothing else here assigns btnOK and btnCancel, so this call has to come before the connects
    // that use them.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Ok(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmInternetInnstill::ExecuteFor(int Ik_Ku_ID)
{
    // Set before Append, whose OnNewRecord handler copies it into the key field.
    FKuId = Ik_Ku_ID;
    tblInternetInnstillinger->Close();
    tblInternetInnstillinger->ParamByName(QStringLiteral("Ku")).SetValue(Ik_Ku_ID);
    tblInternetInnstillinger->Open();
    // A department without settings starts on a new record. It is written only by Post in Ok, so
    // cancelling leaves no empty row behind.
    if (tblInternetInnstillinger->IsEmpty())
        tblInternetInnstillinger->Append();
    else
        tblInternetInnstillinger->Edit();
    const bool ok = ShowModal() == TModalResult::mrOk;
    // Leaving in any way but OK drops the pending insert or edit; in dsBrowse there is nothing to
    // drop.
    if (!ok && tblInternetInnstillinger->State() != TDataSetState::dsBrowse)
        tblInternetInnstillinger->Cancel();
    return ok;
}

// The row and the passwords typed, together or not at all.
void TfrmInternetInnstill::Ok()
{
    TScopedTransaction transaction(ostrel::db::kMainConnection);
    tblInternetInnstillinger->Post();
    // Skipped when empty, since the upsert would otherwise replace the stored password with an
    // empty one.
    if (!edtHttpPassord->text().isEmpty())
        kHttpPassord.Exec({{QStringLiteral("Ku"), FKuId}, {QStringLiteral("Passord"), edtHttpPassord->text()}});
    if (!edtFtpPassord->text().isEmpty())
        kFtpPassord.Exec({{QStringLiteral("Ku"), FKuId}, {QStringLiteral("Passord"), edtFtpPassord->text()}});
    transaction.Commit();
    // Comes after Commit, so a write that throws does not make ExecuteFor return true.
    SetModalResult(TModalResult::mrOk);
}
