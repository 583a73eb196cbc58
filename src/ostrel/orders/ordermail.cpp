/*
 * Sends the order confirmation by e-mail from the delivery details and logs the sending. Signals
 * from the delivery dataset keep PrevOd_Status at the status before the current edit. The click
 * takes a copy of it, saves the order, has the PDF made, shows the mail dialog and, after OK, puts
 * a log entry in the details and saves the order once more.
 */
#include "ordermail.h"

#include "ordermodel.h"
#include "tordreformrules.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/tfrmsendbyemail.h"
#include "core/ui/windowregistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace ostrel::orders {

namespace {

QString StatusText(int status)
{
    return OrdreleveringStatuser().value(status);
}

} // namespace

QString DeliveryMailSubject(const QDateTime& orderDate, int orId)
{
    return QStringLiteral("Din bestilling av %1, med ordre nr. %2").arg(ostrel::FormatDateTime(QStringLiteral("dd.mmm.yyyy"), orderDate)).arg(orId);
}

QString DeliveryMailBody(int previousStatus, int status)
{
    if (previousStatus == status)
        return QStringLiteral("Din bestilling er: %1").arg(StatusText(status));
    // Both texts are put in by one call, so a percent sign inside the first cannot be taken for a
    // place marker.
    return QStringLiteral("Status er endret fra %1 til %2").arg(StatusText(previousStatus), StatusText(status));
}

QString DeliveryMailLog(const QDateTime& sent, const QString& body, const QString& before)
{
    // The newest sending comes first, with the earlier log after the carriage return.
    return ostrel::FormatDateTime(QStringLiteral("d mmm yyyy hh:mm:ss"), sent) + QStringLiteral(", sendt e-post : ") + body +
           QLatin1Char('\r') + before;
}

TOrderMailCommands::TOrderMailCommands(QWidget* window, TOrderModel* model)
    : QObject(window), FWindow(window), FModel(model)
{
    // The status the customer was last told of: as read, as saved, or as the edit found it.
    TDataSet* d = FModel->OrdreLevering;
    connect(d, &TDataSet::dataReset, this, [this] { KeepStatus(); });
    connect(d, &TDataSet::currentChanged, this, [this] { KeepStatus(); });
    // A row being inserted is passed over, as it has no stored status to compare with.
    connect(d, &TDataSet::stateChanged, this, [this, d] {
        if (d->State() != TDataSetState::dsInsert)
            KeepStatus();
    });
}

void TOrderMailCommands::AddTo(QGroupBox* deliveryDetails)
{
    btnSendEPost = new QPushButton(QStringLiteral("Send e-post..."), deliveryDetails);
    btnSendEPost->setObjectName(QStringLiteral("btnSendEPost"));
    if (auto* grid = qobject_cast<QGridLayout*>(deliveryDetails->layout()))
        grid->addWidget(btnSendEPost, grid->rowCount(), 2);
    connect(btnSendEPost, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnSendEPostClick(); }));
}

// In browse the field holds the stored status. In edit the old value is used, so a status the user
// has just picked does not replace the one to compare with. When neither case applies, the last
// value stays.
void TOrderMailCommands::KeepStatus()
{
    TDataSet* d = FModel->OrdreLevering;
    if (d->Active() && !d->IsEmpty() && d->State() == TDataSetState::dsBrowse)
        PrevOd_Status = d->FieldByName(QStringLiteral("Od_Status"))->AsInteger();
    else if (d->Active() && d->State() == TDataSetState::dsEdit && d->FieldByName(QStringLiteral("Od_Status"))->OldValue().isValid())
        PrevOd_Status = d->FieldByName(QStringLiteral("Od_Status"))->OldValue().toInt();
}

void TOrderMailCommands::btnSendEPostClick()
{
    TDataSet* d = FModel->OrdreLevering;
    // A row still being inserted may leave the dataset empty, so an empty dataset is turned away
    // only in browse.
    if (!d->Active() || (d->IsEmpty() && d->State() == TDataSetState::dsBrowse))
        return;
    const int status = d->FieldByName(QStringLiteral("Od_Status"))->AsInteger();
    // Refused before anything is saved or printed.
    if (status == 0)
        throw Exception(QStringLiteral("Du må velge status godkjent eller avvist før du kan sende e-post."));
    // Must be copied before the post: saving changes the dataset's state, KeepStatus then takes
    // the new status, and the mail would tell of an unchanged one.
    const int previous = PrevOd_Status;
    // Pending changes are stored before the PDF is asked for by the order's number.
    if (FModel->Editing())
        FModel->Ordre->Post();
    const int orId = FModel->Value("Or_ID").toInt();
    QList<QString> files;
    // The print window is found by name. When it is not registered or does not offer the PDF
    // interface, files stays empty and the mail opens without an attachment.
    if (TPartRegistry::Contains(QStringLiteral("TOrdreUtskriftForm"))) {
        std::unique_ptr<QWidget> print(TPartRegistry::Create(QStringLiteral("TOrdreUtskriftForm"), FWindow));
        if (auto* pdf = dynamic_cast<IOrderConfirmationPdf*>(print.get()))
            files = pdf->PrintOrdrebekreftelse2(orId);
    }
    const QString body = DeliveryMailBody(previous, status);
    {
        const auto mail = std::make_unique<TfrmSendByEMail>(FWindow);
        mail->ledSubject->setText(DeliveryMailSubject(FModel->Value("Or_Dato").toDateTime(), orId));
        mail->Body->setPlainText(body);
        mail->ledTo->setText(d->FieldByName(QStringLiteral("Od_Epost"))->AsString());
        mail->SetOstrelContext(QStringLiteral("ku"));
        mail->OstrelId = FModel->Value("Or_Ku_ID").toInt();
        if (!files.isEmpty())
            mail->ledAttachment->setText(files.first());
        // Anything but OK leaves the log alone, but the save made above stands.
        if (mail->ShowModal() != TModalResult::mrOk)
            return;
    }
    // A locked order would refuse the edit, so the user is told and the mail goes unlogged.
    if (FModel->OrdreLaast()) {
        ShowInformation(QStringLiteral("Kan ikke legge til informasjon om når ordren er sendt, fordi ordren er effektuert"));
    } else {
        d->Edit();
        d->FieldByName(QStringLiteral("Od_Fritekst3"))
            ->SetValue(DeliveryMailLog(QDateTime::currentDateTime(), body, d->FieldByName(QStringLiteral("Od_Fritekst3"))->AsString()));
        // The details have no save of their own here: the order must be in edit, and its post
        // writes them along through SaveWithOrder.
        FModel->IntoEdit();
        FModel->Ordre->Post();
    }
    // Halvmark installations close the order once it is sent.
    if (auto* form = qobject_cast<TfrmGenericMDIForm*>(FWindow); form && FModel->HalvmarkInstallation())
        QTimer::singleShot(0, form, [form] { form->close(); });
}

} // namespace ostrel::orders
