// The payments window's record without its widgets: the batch, its lines and the OCR details
// of the current line; what a new batch and line start with, a line filled from what it
// pays, the rules and questions of a line's save, the guards of a journalled batch, the
// status button and the OCR import into the batch shown.
#pragma once

#include "innbetalingrules.h"

#include "core/recordmodel.h"

class TField;

class TInnbetalingModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TInnbetalingModel(QObject* parent = nullptr);

    TDataSet* const Innbetaling;
    TDataSet* const qryInnbetalinglinje;
    TDataSet* const qryInnbetalingLinjeOCR;

    // The batch shown, −1 while none is saved.
    int IbId() const;
    int Status() const;
    // "Klar for innbetalingsjournal" / "Sett status til Registrert".
    QString StatusButtonCaption() const;
    bool StatusButtonEnabled() const;
    // The status button: 1 becomes 2 and 2 becomes 1, through the database.
    void ToggleStatus();
    // The bottom bar's explanation of the current line's cash discount.
    const QString& DiscountText() const { return FDiscountText; }
    // "Åpne kunde": the customer of the current line; raises "Ukjent kunde".
    int CustomerOfLine() const;
    // Imports an OCR file into the batch shown; the notes of the run are shown. False when a
    // question was declined.
    bool ImportOcr(const QString& fileName);
    // Posts the lines of the batches of status 2 that the journal selection takes into the
    // ledger and gives them status 3, in one transaction; returns the batches posted.
    int PostJournal(const QVariant& fra, const QVariant& til, const QVariant& dato, const QVariant& konto, const QVariant& anId);
    // Saves a batch being inserted, so that lines can hang on it.
    void EnsureSaved();

    // The settings read when the model was made (tests may set them).
    ostrel::receivables::TInnbetalingOppsett Oppsett;

private:
    void Guard() const;
    void FillFromTarget();
    void Discount();
    void LineBeforePost(TDataSet& d);
    bool FFilling = false;
    QString FDiscountText;
};
