// "OstrelPOS Sladrerull": the receipt journal. Every receipt of the selection, grouped by till,
// with its head, reasons, lines (each with its reasons), payments and signatures; previewed for
// one receipt from the customer card.
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

class TfrmSladrerullQR : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TfrmSladrerullQR(QWidget* parent = nullptr);
    void FormCreate() override;

    // Replaces the selection of the receipt query; the clause begins with WHERE. Values in it
    // are parameters of the receipt query, set with ParamByName.
    void SetWhereClause(const QString& clause);
    // One receipt: its number, department and till (compared as trimmed text).
    void VelgBong(int bongNr, int ikKuId, const QString& kasseNr);

    // The texts after "Start:" and "Slutt:" in the page header.
    void SetPeriodeTekster(const QString& fra, const QString& til);

    TDataSet *qryPosOrdre, *qryPosOrdrelinje, *qryLinjeGrunn, *qryPosOrdreGrunn, *qryPosBetaling, *qryPosSignatur;

private:
    bool FLaidOut = false;
};
