// The order window's messages to the customer: the pick-up SMS ("Send sms...") through the
// SMS gateway, and the SMS button of the delivery details, which sends nothing.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QWidget;

namespace ostrel::orders {

class TOrderModel;

// "Ref. OrdreNr. %d. Dato %s. %s": the order's number, its date as dd.mmm.yyyy and the text.
QString PickupMessage(int orId, const class QDateTime& orderDate, const QString& text);

class TOrderMessageCommands : public QObject {
    Q_OBJECT
public:
    TOrderMessageCommands(QWidget* window, TOrderModel* model, QMenu* menu);
    // Puts "Send sms..." under the delivery details, which are made with their page.
    void AddTo(QGroupBox* deliveryDetails);

    QAction* btnSMS;      // "Send sms..." (pick-up in a store)
    QPushButton* cxButton1 = nullptr; // "Send sms..." of the delivery details, once they are made

    void btnSMSClick();

private:
    QWidget* FWindow;
    TOrderModel* FModel;
};

} // namespace ostrel::orders
