/*
 * Builds the e-mail dialog in code and turns its fields into a job that RunOutboundJob carries
 * out. The Send button goes through SendClick and a mail without the dialog through SendMail; both
 * gather a TMailMessage with Message and hand it to Send, which adds the profile id.
 * SendWithProfile fills the fields first and then takes one of these two paths. FProfile and
 * ledHost are set together from the same EpostProfil row, so the server shown belongs to the
 * profile sent with. FMailSent and FLastError hold the result of the latest attempt and are reset
 * when it starts.
 */
#include "tfrmsendbyemail.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/smtpsender.h"
#include "core/statements.h"
#include "core/ui/checkpopup.h"
#include "core/ui/eventguard.h"
#include "core/ui/outboundjobwait.h"
#include "core/sendbyemailrules.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

using namespace ostrel::mail;

namespace {

const QString kStatusStart = QStringLiteral("Status...");

// Gives at most one row: when several profiles are marked as standard, the lowest Epp_ID wins, so
// of 3 and 7 it is 3.
const TStatement kStandardProfil{{.Name = "TfrmSendByEMail.StandardProfil", .SQL = R"(
select Epp_ID, Epp_Avsender, Epp_CC, Epp_Emne, Epp_Tekst, Epp_VisDialog, Epp_Mailserver, Epp_Standard, Epp_Epost, Epp_Utskrift,
       Epp_TilDokumentArkiv, Epp_Port, Epp_Brukernavn, Epp_SvarTil
  from EpostProfil
 where Epp_Standard = 1
 order by Epp_ID
 limit 1)"}};
const TStatement kProfil{{.Name = "TfrmSendByEMail.Profil", .SQL = R"(
select Epp_ID, Epp_Avsender, Epp_EPost, Epp_CC, Epp_SvarTil, Epp_Mailserver, Epp_Port, Epp_TLS, Epp_Brukernavn
  from EpostProfil
 where Epp_ID = :Epp_ID)",
                          .Params = {{"Epp_ID", TParamType::Integer}}}};
// The known addresses of a customer ("ku") or supplier ("le") and of its contact persons.
const TStatement kAdresser{{.Name = "TfrmSendByEMail.Adresser", .SQL = R"(
select min(trim(a.Epost)) as Epost
  from (select unnest(array[k.Ku_Epost, k.Ku_Epost_Faktura, k.Ku_Epost_Ordrebekreftelse, k.Ku_Epost_Pakkseddel]) as Epost
          from Kunde k
         where :Context = 'ku' and k.Ku_ID = :Id
        union all
        select unnest(array[l.Le_Email, l.Le_BestillingEmail])
          from Leverandor l
         where :Context = 'le' and l.Le_ID = :Id
        union all
        select p.Pe_EMail
          from Person p
         where p.Pe_Tabell_ID = :Context and p.Pe_Fk_ID = :Id) a
 where trim(coalesce(a.Epost, '')) <> ''
 group by lower(trim(a.Epost))
 order by 1)",
                            .Params = {{"Context", TParamType::Text}, {"Id", TParamType::Integer}}}};

QString Trimmed(const TDataSet& d, const char* field)
{
    return d.FieldByName(QString::fromLatin1(field))->AsString().trimmed();
}

// The buddy link turns the ampersand in the caption into a shortcut to the field: with "&Fra:"
// Alt+F moves the focus to the edit. A caption without one, such as "Emne:", gives no shortcut.
QLineEdit* Edit(QWidget* parent, QFormLayout* form, const char* name, const QString& caption)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(caption, parent);
    label->setBuddy(e);
    form->addRow(label, e);
    return e;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Builds the widgets, connects them and then fills in the sender, reply-to and server. The last
// step queries EpostProfil, so even a dialog that is created only to send silently needs the
// database.
TfrmSendByEMail::TfrmSendByEMail(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSendByEMail"));
    setWindowTitle(QStringLiteral("Send som e-post"));
    auto* layout = new QVBoxLayout(this);
    auto* panels = new QHBoxLayout;
    layout->addLayout(panels, 1);

    pnlSettings = new QWidget(this);
    pnlSettings->setObjectName(QStringLiteral("pnlSettings"));
    auto* settings = new QVBoxLayout(pnlSettings);
    settings->setContentsMargins(0, 0, 0, 0);
    auto* server = new QFormLayout;
    ledHost = Edit(pnlSettings, server, "ledHost", QStringLiteral("&Utg. e-post server:"));
    // The mail goes to the profile's own server alone.
    ledHost->setReadOnly(true);
    ledHost->setToolTip(QStringLiteral("E-posten sendes til serveren i e-postprofilen"));
    ledFrom = Edit(pnlSettings, server, "ledFrom", QStringLiteral("&Fra:"));
    ledReplyTo = Edit(pnlSettings, server, "ledReplyTo", QStringLiteral("Svar til:"));
    settings->addLayout(server);
    btnStandardProfil = Button(pnlSettings, "btnStandardProfil", QStringLiteral("Hent fra standard epost profil"));
    settings->addWidget(btnStandardProfil);
    StatusMemo = new QPlainTextEdit(pnlSettings);
    StatusMemo->setObjectName(QStringLiteral("StatusMemo"));
    StatusMemo->setReadOnly(true);
    settings->addWidget(StatusMemo, 1);
    pnlSettings->setVisible(false);
    panels->addWidget(pnlSettings);

    pnlMessage = new QWidget(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    auto* message = new QVBoxLayout(pnlMessage);
    message->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QFormLayout;
    ccbEmailList = new TCheckPopup(QString(), pnlMessage);
    ccbEmailList->setObjectName(QStringLiteral("ccbEmailList"));
    ccbEmailList->setToolTip(QStringLiteral("Velg blant kjente e-postadresser"));
    ledTo = new QLineEdit(pnlMessage);
    ledTo->setObjectName(QStringLiteral("ledTo"));
    auto* toRow = new QHBoxLayout;
    toRow->addWidget(ccbEmailList);
    toRow->addWidget(ledTo, 1);
    auto* toLabel = new QLabel(QStringLiteral("&Til"), pnlMessage);
    toLabel->setBuddy(ledTo);
    fields->addRow(toLabel, toRow);
    ledCC = Edit(pnlMessage, fields, "ledCC", QStringLiteral("&Kopi til:"));
    ledSubject = Edit(pnlMessage, fields, "ledSubject", QStringLiteral("Emne:"));
    ledSubject->setPlaceholderText(QStringLiteral("Emne til denne e-posten"));
    ledAttachment = new QLineEdit(pnlMessage);
    ledAttachment->setObjectName(QStringLiteral("ledAttachment"));
    btnAttachment = Button(pnlMessage, "btnAttachment", QStringLiteral("..."));
    btnAttachment->setToolTip(QStringLiteral("Legg til vedlegg"));
    btnShowAttachment = Button(pnlMessage, "btnShowAttachment", QStringLiteral("Vis vedlegg..."));
    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(ledAttachment, 1);
    attachmentRow->addWidget(btnAttachment);
    attachmentRow->addWidget(btnShowAttachment);
    auto* attachmentLabel = new QLabel(QStringLiteral("&Vedlegg:"), pnlMessage);
    attachmentLabel->setBuddy(ledAttachment);
    fields->addRow(attachmentLabel, attachmentRow);
    message->addLayout(fields);
    Body = new QPlainTextEdit(pnlMessage);
    Body->setObjectName(QStringLiteral("Body"));
    Body->setPlaceholderText(QStringLiteral("Meldingsteksten skriver du her..."));
    message->addWidget(Body, 1);
    panels->addWidget(pnlMessage, 1);

    auto* buttons = new QHBoxLayout;
    btnSettings = Button(this, "btnSettings", QStringLiteral("Innstillinger..."));
    btnSend = Button(this, "btnSend", QStringLiteral("Send"));
    btnSend->setDefault(true);
    btnCancel = Button(this, "btnCancel", QStringLiteral("Avbryt"));
    buttons->addWidget(btnSettings);
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    ClearStatus();
    // Also sets the minimum width of the message panel, which hiding pnlSettings above does not
    // do.
    ShowSettings(false);
    resize(700, 420);

    using ostrel::ui::Guarded;
    connect(btnSend, &QPushButton::clicked, this, Guarded([this] { SendClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // isHidden tells whether the panel itself was hidden, whatever the state of its parents; a
    // test for visibility would also fail while the dialog is not on screen.
    connect(btnSettings, &QPushButton::clicked, this, Guarded([this] { ShowSettings(pnlSettings->isHidden()); }));
    connect(btnStandardProfil, &QPushButton::clicked, this, Guarded([this] { LoadStandardProfile(false); }));
    connect(btnAttachment, &QPushButton::clicked, this, Guarded([this] { AddAttachments(); }));
    connect(btnShowAttachment, &QPushButton::clicked, this, Guarded([this] { ShowAttachments(); }));
    connect(ccbEmailList, &TCheckPopup::Toggled, this, Guarded([this] { MergeTicked(); }));
    // The attachment field does not decide whether the mail can be sent, but UpdateSendEnabled
    // also switches the button that opens the attachments.
    for (QLineEdit* e : {ledTo, ledSubject, ledAttachment})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateSendEnabled(); });
    // The signals above fire only when a text changes, so the buttons need this first call to
    // match the empty fields.
    UpdateSendEnabled();

    {
        // Read before the standard profile is loaded: LoadStandardProfile(true) fills only empty
        // fields, so a remembered sender wins over Epp_Avsender, and the profile's sender is used
        // when nothing was stored.
        const auto registry = ostrel::ui::UserSettings();
        registry->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmSendByEMail")));
        ledFrom->setText(ostrel::ui::StoredValue(*registry, QStringLiteral("From")).toString());
    }
    LoadStandardProfile(true);
}

// The check comes before the assignment is made, so when it raises, FOstrelContext is untouched.
// Set it before the dialog is shown, since FormShow reads it to load the pick list.
void TfrmSendByEMail::SetOstrelContext(const QString& context)
{
    FOstrelContext = CheckedContext(context);
}

// The newest line comes first, because Status puts lines on top. The result is never an empty
// list: a cleared box gives one empty string, and the start text gives "Status..." followed by an
// empty string.
QStringList TfrmSendByEMail::GetMailLog() const
{
    return StatusMemo->toPlainText().split(QLatin1Char('\n'));
}

// The profile id and the server are replaced even with onlyEmpty, because they must come from the
// same row; only sender and reply-to are spared when they hold text. Without a standard profile
// nothing changes, so a dialog that had no profile keeps FProfile at -1 and Send refuses the mail.
void TfrmSendByEMail::LoadStandardProfile(bool onlyEmpty)
{
    const auto profil = kStandardProfil.Open();
    if (profil->IsEmpty())
        return;
    const auto fill = [onlyEmpty](QLineEdit* edit, const QString& value) {
        if (!onlyEmpty || edit->text().trimmed().isEmpty())
            edit->setText(value);
    };
    FProfile = profil->FieldByName(QStringLiteral("Epp_ID"))->AsInteger();
    ledHost->setText(Trimmed(*profil, "Epp_Mailserver"));
    fill(ledFrom, Trimmed(*profil, "Epp_Avsender"));
    fill(ledReplyTo, Trimmed(*profil, "Epp_SvarTil"));
}

// Both checks raise before a field is touched, so after a missing or Outlook profile the dialog
// still holds its earlier profile and texts. Later failures differ by path: SendMail records them
// in LastError instead of raising, so a caller must look at MailSent.
void TfrmSendByEMail::SendWithProfile(int eppId, const QString& mailTo, const QString& subject, const QString& bodyText,
                                      const QString& fileList, bool showDialog)
{
    const auto profil = kProfil.Open({{QStringLiteral("Epp_ID"), eppId}});
    if (profil->IsEmpty())
        throw Exception(QStringLiteral("Kunne ikke sende e-post: finner ikke e-postprofil %1").arg(eppId));
    if (IsOutlook(Trimmed(*profil, "Epp_Mailserver")))
        SendByOutlook();
    FProfile = eppId;
    // The sender falls back to the profile's own address: with Epp_Avsender blank and Epp_EPost
    // "post@firma", the mail goes out from "post@firma".
    const QString from = Trimmed(*profil, "Epp_Avsender").isEmpty() ? Trimmed(*profil, "Epp_EPost") : Trimmed(*profil, "Epp_Avsender");
    if (!Silent)
        StatusMemo->clear();
    ledHost->setText(Trimmed(*profil, "Epp_Mailserver"));
    ledFrom->setText(from);
    ledTo->setText(mailTo);
    ledCC->setText(Trimmed(*profil, "Epp_CC"));
    ledReplyTo->setText(Trimmed(*profil, "Epp_SvarTil"));
    ledSubject->setText(subject);
    ledAttachment->setText(QString(fileList).remove(QLatin1Char('"')));
    Body->setPlainText(bodyText);
    // Silent overrides showDialog, since a modal dialog would wait for a user. On the direct path
    // the copy addresses are joined to the recipients, so they are sent as "Til" and not as
    // "Kopi". The fields must be filled by now, because SendMail reads sender, reply-to and server
    // from them.
    if (showDialog && !Silent)
        ShowModal();
    else
        SendMail(subject, bodyText, ledTo->text() + QLatin1Char(',') + ledCC->text(), fileList);
}

// Makes the job and waits for its outcome through RunOutboundJob. Without a profile no job is
// made; the outcome then carries just the error text, and both callers turn it into an exception
// of their own. With keepRefusedOut the request asks for refused recipients to be left out instead
// of failing the mail.
TOutboundOutcome TfrmSendByEMail::Send(const TMailMessage& message, bool keepRefusedOut)
{
    if (FProfile < 0) {
        TOutboundOutcome none;
        none.Error = QStringLiteral("Kunne ikke sende e-post: ingen e-postprofil er valgt");
        return none;
    }
    QJsonArray kinds;
    TOutboundJob job{.Kind = QStringLiteral("Epost")};
    // Types and files are added in the same pass, so entry n of "Vedlegg" describes file n of the
    // job. Skipping an attachment in only one of the lists would shift the types.
    for (const TMailAttachment& a : message.Attachments) {
        kinds.append(QJsonObject{{QStringLiteral("Type"), a.MimeType}});
        job.Files.append({a.FileName, a.Content});
    }
    job.Request = QJsonObject{{QStringLiteral("Profil"), FProfile},
                              {QStringLiteral("Fra"), message.From},
                              {QStringLiteral("Til"), QJsonArray::fromStringList(message.To)},
                              {QStringLiteral("Kopi"), QJsonArray::fromStringList(message.Cc)},
                              {QStringLiteral("SvarTil"), message.ReplyTo},
                              {QStringLiteral("Emne"), message.Subject},
                              {QStringLiteral("Tekst"), message.Body},
                              {QStringLiteral("MessageId"), NewMessageId(message.From)},
                              {QStringLiteral("Vedlegg"), kinds},
                              {QStringLiteral("AvvisteUtenfor"), keepRefusedOut}};
    // The host is used for the log alone. The request names the profile by id and carries no
    // server, so changing the text of ledHost would not change where the mail goes.
    Logger().LogDebug(QStringLiteral("Prøver å koble til SMTP server {Host}"), {ledHost->text().trimmed()});
    return RunOutboundJob(this, job, QStringLiteral("Sender e-post"), Silent);
}

// Takes the sender and reply-to from the fields and leaves subject and body to the caller. A file
// that cannot be read does not stop the mail: it is logged when Silent, otherwise warned of, one
// message per file, and the rest is sent.
TMailMessage TfrmSendByEMail::Message(const QString& recipients, const QString& cc, const QString& fileList) const
{
    TMailMessage m;
    m.From = ledFrom->text().trimmed();
    m.To = Addresses(recipients);
    m.Cc = Addresses(cc);
    m.ReplyTo = ledReplyTo->text().trimmed();
    QStringList missing;
    ReadAttachments(fileList, m, missing);
    for (const QString& name : missing) {
        if (Silent)
            Logger().LogError(QStringLiteral("Finner ikke filen {FileName}"), {name});
        else
            ShowWarning(QStringLiteral("Finner ikke filen %1").arg(name));
    }
    return m;
}

// The recipients all go into To, as the copy list passed to Message is empty. The ledTo and ledCC
// fields are not read here. The result is reset first, so MailSent cannot report an earlier
// success, and any failure inside the try ends in FLastError.
void TfrmSendByEMail::SendMail(const QString& subject, const QString& body, const QString& recipients, const QString& fileList)
{
    FMailSent = false;
    FLastError.clear();
    // Stands outside the try, so the Outlook message is raised to the caller and does not end up
    // in FLastError like other failures.
    if (IsOutlook(ledHost->text()))
        SendByOutlook();
    const QString attachments = FileNames(fileList).join(QStringLiteral(", "));
    try {
        TMailMessage m = Message(recipients, QString(), fileList);
        m.Subject = subject;
        m.Body = body;
        const TOutboundOutcome outcome = Send(m, false);
        if (!outcome.Succeeded)
            throw Exception(outcome.Error);
        FMailSent = true;
        Logger().LogDebug(QStringLiteral("SMTP, e-post sendt til {Receipients} med vedlegg {Attachment}"), {recipients, attachments});
    } catch (const std::exception& e) {
        FLastError = ExceptionMessage(e);
        Logger().LogError(QStringLiteral("En feil oppstod ved sending av e-post til {Receipients} med vedlegg {Attachment}, feilmelding {ErrorMessage}"),
                          {recipients, attachments, FLastError});
        if (!Silent)
            ShowWarning(QStringLiteral("Feil oppstod ved sending av dokument til %1 (Feil:%2)").arg(recipients, FLastError));
    }
}

// Unlike SendMail it takes everything from the fields, keeps copy recipients apart and lets the
// mail go to the others when some are refused. After a failure the dialog stays open with its
// texts, so the user can correct them and press Send again.
void TfrmSendByEMail::SendClick()
{
    if (!Silent && !Confirm(QStringLiteral("Vil du sende e-posten ?")))
        return;
    // Emptied only after the question is answered with yes; a user who says no keeps the status of
    // the previous attempt.
    StatusMemo->clear();
    btnStandardProfil->setEnabled(false);
    FMailSent = false;
    FLastError.clear();
    if (IsOutlook(ledHost->text()))
        SendByOutlook();
    const QString recipients = ledTo->text();
    try {
        TMailMessage m = Message(recipients, ledCC->text(), ledAttachment->text());
        m.Subject = ledSubject->text();
        m.Body = Body->toPlainText();
        const TOutboundOutcome outcome = Send(m, true);
        // Written before the outcome is tested, so the log is in the box after a failure too. As
        // Status adds on top, log lines A and B are shown as "Status: B" above "Status: A".
        if (!Silent)
            for (const QString& line : outcome.Log)
                Status(QStringLiteral("Status: ") + line);
        if (!outcome.Succeeded)
            throw Exception(outcome.Error);
        // Recipients refused while the others were accepted are only logged; the send still counts
        // as a success. A result without "Avviste" gives an empty array, and the loop does
        // nothing.
        for (const QJsonValue& r : outcome.Result.value(QStringLiteral("Avviste")).toArray())
            Logger().LogError(QStringLiteral("SMTP, feil ved mottaker {Receipient}, kode {Code}, feilmelding {ErrorMessage}"),
                              {r[QStringLiteral("Adresse")].toString(), r[QStringLiteral("Kode")].toInt(), r[QStringLiteral("Svar")].toString()});
        Logger().LogDebug(QStringLiteral("SMTP, e-post sendt til {Receipients} med vedlegg {Attachment}"),
                          {recipients, ledAttachment->text()});
        FMailSent = true;
        SetModalResult(TModalResult::mrOk);
    } catch (const std::exception& e) {
        FLastError = ExceptionMessage(e);
        Logger().LogError(QStringLiteral("En feil oppstod ved sending av e-post til {Receipients}, feilmelding {ErrorMessage}"),
                          {recipients, FLastError});
        // The status box tells why; it is shown with the settings it belongs to.
        Status(FLastError);
        ShowSettings(true);
    }
}

// Being noreturn, it ends the calling method, so callers need no return after it. They must test
// IsOutlook first, as it raises unconditionally.
void TfrmSendByEMail::SendByOutlook() const
{
    throw Exception(QStringLiteral("E-post kan ikke sendes gjennom Outlook fra denne maskinen. Velg en utgående e-postserver (SMTP) "
                                   "i e-postprofilen."));
}

// Adds to both lists without clearing them, so the caller passes in empty ones. The order of the
// file list is kept, and each file is read into memory whole.
void TfrmSendByEMail::ReadAttachments(const QString& fileList, TMailMessage& message, QStringList& missing)
{
    for (const QString& name : FileNames(fileList)) {
        QFile file(name);
        // The isFile test sends folders to missing as well as names that do not exist; the open
        // catches files the user may not read.
        if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
            missing << name;
            continue;
        }
        // The recipient sees the bare file name, not the folder. The type is judged by the name
        // alone: "Faktura.PDF" becomes application/pdf, and "liste.csv" becomes
        // application/octet-stream.
        message.Attachments.append({.FileName = QFileInfo(file).fileName(), .Content = file.readAll(),
                                    .MimeType = name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                                    ? QStringLiteral("application/pdf")
                                                    : QStringLiteral("application/octet-stream")});
    }
}

// The addresses are fetched here and not in the constructor, because the caller sets the context
// and OstrelId after creating the dialog. With no context or a negative id the pick list is left
// as it is.
void TfrmSendByEMail::FormShow()
{
    TGenericDlgForm::FormShow();
    FShown = true;
    if (!FOstrelContext.isEmpty() && OstrelId >= 0)
        LoadAddressList();
}

void TfrmSendByEMail::hideEvent(QHideEvent* event)
{
    TGenericDlgForm::hideEvent(event);
    // A spontaneous event comes from the window system, for instance when the window is minimised,
    // and is no closing. FShown keeps a dialog that never went through FormShow from overwriting
    // the remembered fields.
    if (event->spontaneous() || !FShown || IgnoreRegistry)
        return;
    const auto registry = ostrel::ui::UserSettings();
    registry->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmSendByEMail")));
    ostrel::ui::StoreValue(*registry, QStringLiteral("From"), ledFrom->text());
    ostrel::ui::StoreValue(*registry, QStringLiteral("To"), ledTo->text());
    ostrel::ui::StoreValue(*registry, QStringLiteral("CC"), ledCC->text());
}

// Fills FListed and the popup side by side. The query has already merged spellings that differ
// only in case or outer blanks, so an address appears once. The one already in ledTo is left out,
// but only when it is the whole text of the field.
void TfrmSendByEMail::LoadAddressList()
{
    FListed.clear();
    const auto rows = kAdresser.Open({{QStringLiteral("Context"), FOstrelContext}, {QStringLiteral("Id"), OstrelId}});
    const QString to = ledTo->text().trimmed();
    QList<QPair<int, QString>> items;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString address = Trimmed(*rows, "Epost");
        if (address.compare(to, Qt::CaseInsensitive) == 0)
            continue;
        // The id is the address's position in FListed, read before the address is added: the first
        // one listed gets 0, the next 1. MergeTicked looks addresses up by it, so the two lists
        // must stay in step.
        items.append({int(FListed.size()), address});
        FListed << address;
    }
    ccbEmailList->SetItems(items);
}

// Passes the whole pick list besides the ticked addresses, so the merge can tell a listed address
// that is no longer ticked from one the user typed.
void TfrmSendByEMail::MergeTicked()
{
    QStringList ticked;
    for (int id : ccbEmailList->CheckedIds())
        ticked << FListed.value(id);
    ledTo->setText(MergeRecipients(ledTo->text(), FListed, ticked));
}

void TfrmSendByEMail::ShowSettings(bool shown)
{
    pnlSettings->setVisible(shown);
    pnlMessage->setMinimumWidth(shown ? 474 : 675);
}

// Runs at every change of recipient, subject or attachment text. A blank attachment field, spaces
// included, disables the button that opens attachments.
void TfrmSendByEMail::UpdateSendEnabled()
{
    btnSend->setEnabled(SendEnabled(ledTo->text(), ledSubject->text()));
    btnShowAttachment->setEnabled(!ledAttachment->text().trimmed().isEmpty());
}

// Appends to what the field holds: with "a.pdf" there and "b.csv" chosen, it becomes "a.pdf;
// b.csv", the form FileNames splits again. When nothing is chosen the field is unchanged.
void TfrmSendByEMail::AddAttachments()
{
    const QStringList chosen = ostrel::ui::Shell().OpenFileNames(this, QStringLiteral("Velg vedlegg"));
    for (const QString& file : chosen) {
        const QString shown = QDir::toNativeSeparators(file);
        ledAttachment->setText(ledAttachment->text().trimmed().isEmpty() ? shown : ledAttachment->text() + QStringLiteral("; ") + shown);
    }
}

// Names that are no existing file are passed over silently; the user is told of them when the mail
// is sent.
void TfrmSendByEMail::ShowAttachments()
{
    for (const QString& name : FileNames(ledAttachment->text()))
        if (QFileInfo(name).isFile())
            ostrel::ui::Shell().OpenDocument(name);
}

// Puts the line on top, so the latest message is visible without scrolling. An empty box gets the
// line alone, which avoids a trailing blank line.
void TfrmSendByEMail::Status(const QString& line)
{
    StatusMemo->setPlainText(StatusMemo->toPlainText().isEmpty() ? line : line + QLatin1Char('\n') + StatusMemo->toPlainText());
}

void TfrmSendByEMail::ClearStatus()
{
    StatusMemo->setPlainText(kStatusStart + QLatin1Char('\n'));
}
