/*
 * Gives the order window its two SMS commands. The menu action saves a pending edit, builds the
 * message from the stored order and a text from the database, and opens the SMS dialog; the button
 * on the delivery details only shows an information message.
 */
#include "ordermessages.h"

#include "ordermodel.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/formatfloat.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/tfrmnysms.h"

#include <QAction>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace ostrel::orders {

namespace {

const TStatement kSmsTekst{{.Name = "Ordre.qrySMSText", .SQL = "select dbo.OrdreSmsTekst() as smsText"}};

} // namespace

QString PickupMessage(int orId, const QDateTime& orderDate, const QString& text)
{
    // The number is put in first and the other two together, so a percent sign in the free text is
    // not read as a place marker.
    return QStringLiteral("Ref. OrdreNr. %1. Dato %2. %3").arg(orId).arg(ostrel::FormatDateTime(QStringLiteral("dd.mmm.yyyy"), orderDate), text);
}

TOrderMessageCommands::TOrderMessageCommands(QWidget* window, TOrderModel* model, QMenu* menu)
    : QObject(window), FWindow(window), FModel(model)
{
    btnSMS = new QAction(QStringLiteral("Send sms..."), window);
    btnSMS->setObjectName(QStringLiteral("btnSMS"));
    window->addAction(btnSMS);
    menu->addAction(btnSMS);
    connect(btnSMS, &QAction::triggered, this, ostrel::ui::Guarded([this] { btnSMSClick(); }));
    // Judged each time the menu opens. Editing is asked as well because HasOrder is false for a
    // new order not yet saved, which the click saves first.
    connect(menu, &QMenu::aboutToShow, this, [this] { btnSMS->setEnabled(FModel->HasOrder() || FModel->Editing()); });
}

void TOrderMessageCommands::AddTo(QGroupBox* deliveryDetails)
{
    cxButton1 = new QPushButton(QStringLiteral("Send sms..."), deliveryDetails);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    if (auto* grid = qobject_cast<QGridLayout*>(deliveryDetails->layout()))
        grid->addWidget(cxButton1, grid->rowCount(), 3);
    connect(cxButton1, &QPushButton::clicked, this, [] { ShowInformation(QStringLiteral("Kan implementeres senere om ønskelig")); });
}

void TOrderMessageCommands::btnSMSClick()
{
    if (FModel->Editing())
        FModel->Ordre->Post();
    // Asked after the post, since a new order counts as one only when it has been saved. Number
    // and date below are then the stored ones.
    if (!FModel->HasOrder())
        return;
    const QString message =
        PickupMessage(FModel->Value("Or_ID").toInt(), FModel->Value("Or_Dato").toDateTime(), kSmsTekst.Value().toString());
    const auto dialog = std::make_unique<TfrmNySMS>(FWindow);
    dialog->ExecuteOr_ID(FModel->Value("Or_ID").toInt(), message);
}

} // namespace ostrel::orders
