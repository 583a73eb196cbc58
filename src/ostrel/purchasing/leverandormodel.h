// The supplier card's record without its widgets: the supplier row, what a new supplier starts
// with (its number from the counter, with the department part where the installation numbers
// suppliers per department, and the main department's profile), the checks of a save with the
// IBAN asked of the REST service, and the question of a delete. The card (tleverandorform.h)
// shows it; tests drive it alone.
#pragma once

#include "core/recordmodel.h"

#include <QString>
#include <QVariant>

class TLeverandorModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TLeverandorModel(QObject* parent = nullptr);

    TDataSet* const Leverandor;

    TFaultList Check() const override;
    bool Inserting() const;
    // The supplier shown (-1 while none, or while a new one has no number yet).
    int LeId() const;
    // Whether the number of a new supplier is given by the counter with the department part.
    bool AutoNumber() const;
    // "Få neste ledige nr": the counter's next number without the department part.
    void NextFreeNumber();

private:
    void NewRecord();
    void BeforePost();
    void BeforeDelete();
    // The IBAN asked of the REST service when it is available; false when the user would not
    // save an IBAN it refused.
    bool IbanAccepted(const QString& iban) const;
};
