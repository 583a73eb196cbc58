// "Send e-post..." of the delivery details (Halvmark installations): the order confirmation
// as PDF, by e-mail to the delivery details' address with a text telling their status, and a
// line of the sending at the top of the details' log.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QPushButton;
class QGroupBox;
class QWidget;

namespace ostrel::orders {

class TOrderModel;

// "Din bestilling av %s, med ordre nr. %d".
QString DeliveryMailSubject(const QDateTime& orderDate, int orId);
// The status told: unchanged since the details were read "Din bestilling er: %s", else
// "Status er endret fra %s til %s".
QString DeliveryMailBody(int previousStatus, int status);
// The log after a sending: the time, ", sendt e-post : ", the text, a carriage return, then
// the log as it was.
QString DeliveryMailLog(const QDateTime& sent, const QString& body, const QString& before);

class TOrderMailCommands : public QObject {
    Q_OBJECT
public:
    TOrderMailCommands(QWidget* window, TOrderModel* model);
    // Puts "Send e-post..." under the delivery details, which are made with their page.
    void AddTo(QGroupBox* deliveryDetails);

    QPushButton* btnSendEPost = nullptr; // "Send e-post...", once the delivery details are made
    // The status when the details were last read or saved, or their edit began (PrevOd_Status).
    int PrevOd_Status = 0;

    void btnSendEPostClick();

private:
    void KeepStatus();
    QWidget* FWindow;
    TOrderModel* FModel;
};

} // namespace ostrel::orders
