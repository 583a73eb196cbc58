#include "tfrmsendbyemail.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/smtpsender.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TStatement kProfil{{.Name = "TfrmSendByEMail.Profil",
                          .SQL = R"(select e.Epp_ID, e.Epp_Avsender, e.Epp_EPost, e.Epp_CC, e.Epp_SvarTil, e.Epp_Mailserver, e.Epp_Port,
       e.Epp_TLS, e.Epp_Brukernavn
  from EpostProfil e
 where e.Epp_ID = (select k.Ku_Epp_ID from Kunde k where k.Ku_ID = :Ku_ID)
    or (not exists (select 1 from Kunde k join EpostProfil p on p.Epp_ID = k.Ku_Epp_ID where k.Ku_ID = :Ku_ID)
        and e.Epp_Standard = 1)
 order by (e.Epp_ID = (select k.Ku_Epp_ID from Kunde k where k.Ku_ID = :Ku_ID)) desc, e.Epp_ID
 limit 1)",
                          .Params = {{"Ku_ID", TParamType::Integer}}}};
const TStatement kProfilNr{{.Name = "TfrmSendByEMail.ProfilNr",
                            .SQL = R"(select e.Epp_ID, e.Epp_Avsender, e.Epp_EPost, e.Epp_CC, e.Epp_SvarTil, e.Epp_Mailserver, e.Epp_Port,
       e.Epp_TLS, e.Epp_Brukernavn
  from EpostProfil e
 where e.Epp_ID = :Epp_ID)",
                            .Params = {{"Epp_ID", TParamType::Integer}}}};
const TStatement kBillett{{.Name = "TfrmSendByEMail.Billett", .SQL = "select dbo.EpostSending(:Epp_ID)",
                           .Params = {{"Epp_ID", TParamType::Integer}}}};
const TStatement kPassord{{.Name = "TfrmSendByEMail.Passord", .SQL = "select dbo.EpostPassord(:Billett, :Epp_ID)",
                           .Params = {{"Billett", TParamType::Text}, {"Epp_ID", TParamType::Integer}}}};

} // namespace

TfrmSendByEMail::TfrmSendByEMail(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSendByEMail"));
    setWindowTitle(QStringLiteral("Send e-post"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto edit = [this, form](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    ledTo = edit("ledTo", "Til:");
    ledSubject = edit("ledSubject", "Emne:");
    ledAttachment = edit("ledAttachment", "Vedlegg:");
    layout->addLayout(form);
    Body = new QPlainTextEdit(this);
    Body->setObjectName(QStringLiteral("Body"));
    layout->addWidget(Body);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnSend, btnCancel, false));
    btnSend->setText(QStringLiteral("&Send"));
    resize(520, 380);
    connect(btnSend, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                Send();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TfrmSendByEMail::Send()
{
    int eppId = Epp_Id;
    if (eppId < 0) {
        const auto profil = kProfil.Open({{QStringLiteral("Ku_ID"), OstrelContext == QLatin1String("ku") ? OstrelId : 0}});
        if (profil->IsEmpty())
            throw Exception(QStringLiteral("Kunne ikke sende e-post: ingen e-postprofil er valgt for kunden, og ingen er standard"));
        eppId = profil->FieldByName(QStringLiteral("Epp_ID"))->AsInteger();
    }
    ostrel::mail::TMailMessage m;
    m.To = {ledTo->text().trimmed()};
    m.Subject = ledSubject->text();
    m.Body = Body->toPlainText();
    QStringList missing;
    ReadAttachments(ledAttachment->text(), m, missing);
    for (const QString& name : missing)
        ShowWarning(QStringLiteral("Finner ikke filen %1").arg(name));
    SendWithProfile(eppId, std::move(m));
}

void TfrmSendByEMail::ReadAttachments(const QString& fileList, ostrel::mail::TMailMessage& message, QStringList& missing)
{
    for (QString name : fileList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        name = name.remove(QLatin1Char('"')).trimmed();
        if (name.isEmpty())
            continue;
        QFile file(name);
        if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
            missing << name;
            continue;
        }
        message.Attachments.append({.FileName = QFileInfo(file).fileName(), .Content = file.readAll(),
                                    .MimeType = name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                                    ? QStringLiteral("application/pdf")
                                                    : QStringLiteral("application/octet-stream")});
    }
}

void TfrmSendByEMail::SendWithProfile(int eppId, ostrel::mail::TMailMessage m)
{
    const auto profil = kProfilNr.Open({{QStringLiteral("Epp_ID"), eppId}});
    if (profil->IsEmpty())
        throw Exception(QStringLiteral("Kunne ikke sende e-post: finner ikke e-postprofil %1").arg(eppId));
    const auto text = [&](const char* f) { return profil->FieldByName(QString::fromLatin1(f))->AsString().trimmed(); };
    m.From = text("Epp_Avsender").isEmpty() ? text("Epp_EPost") : text("Epp_Avsender");
    if (!text("Epp_CC").isEmpty())
        m.Cc << text("Epp_CC");
    m.ReplyTo = text("Epp_SvarTil");
    ostrel::mail::TSmtpServer server{.Host = text("Epp_Mailserver"),
                                     .Port = profil->FieldByName(QStringLiteral("Epp_Port"))->AsInteger(),
                                     .Tls = profil->FieldByName(QStringLiteral("Epp_TLS"))->AsInteger(),
                                     .UserName = text("Epp_Brukernavn"),
                                     .CaFile = CaFile};
    {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        const QString billett = kBillett.Value({{QStringLiteral("Epp_ID"), eppId}}).toString();
        server.Password = kPassord.Value({{QStringLiteral("Billett"), billett}, {QStringLiteral("Epp_ID"), eppId}}).toString();
        tx.Commit();
    }
    ostrel::mail::SendMail(server, m);
}
