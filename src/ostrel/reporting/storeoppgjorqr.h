// "OstrelPOS oppgjør": the settlements (Z reports) the tills took, as the till computed them
// and as the staff counted them, per payment form, with the change float, the night-safe
// deposit, the extra staff cards, payments against the customer ledger, the signatures, the
// counted denominations and the card totals per issuer; and part 2, the totals per payment
// form of all the settlements chosen.
#pragma once

#include "storereportform.h"

#include <QDate>

namespace ostrel::reporting {

// Which settlements: their time from FraDato 00:00 to before the day after TilDato, of one
// department (IkKuId), of a range of department numbers (compared as text) or of all.
struct TOppgjorUtvalg {
    QDate FraDato, TilDato;
    int IkKuId = 0;
    QString AvdNavn;
    bool Intervall = false;
    QString FraAvd, TilAvd;
    bool KunKommentar = false;
    bool KunAvvik = false;
    double Avvik = 0; // the absolute sum of the differences must exceed it
};

class TfrmOppgjorQR : public TStoreReportForm {
    Q_OBJECT
public:
    explicit TfrmOppgjorQR(QWidget* parent = nullptr);
    void FormCreate() override;

    void Sett(const TOppgjorUtvalg& utvalg);
    bool TaMedBankoppgjor() const { return fTaMedBankoppgjor; }
    void SetTaMedBankoppgjor(bool on);
    bool TaMedOriginaltOppgjor() const { return FTaMedOriginaltOppgjor; }
    void SetTaMedOriginaltOppgjor(bool on);
    bool TaMedOpptaltValor() const { return FTaMedOpptaltValor; }
    void SetTaMedOpptaltValor(bool on);

    // The department label of a choice: "Avdeling:<name>", "Alle avdelinger" or
    // "Avdelingsnr: %s - %s", with the period after it when asked.
    static QString AvdelingTekst(const TOppgjorUtvalg& utvalg, bool medTidspunkt);

    TDataSet* qryData;
    TDataSet* qryPaavirker;
    TDataSet* qryIkkePaavirker;
    TDataSet* qrySum;
    TDataSet* qryVedlegg;
    TDataSet* qryEkstrakort;
    TDataSet* qryReskontro;
    TDataSet* qrySignatur;
    TDataSet* qryValor;
    TDataSet* qryKortutsteder;

private:
    void VisVedlegg();
    bool fTaMedBankoppgjor = false;
    bool FTaMedOriginaltOppgjor = false;
    bool FTaMedOpptaltValor = false;
};

// Part 2: one row per payment form that affects turnover, summed over the chosen settlements.
class TfrmOppgjorDel2QR : public TStoreReportForm {
    Q_OBJECT
public:
    explicit TfrmOppgjorDel2QR(QWidget* parent = nullptr);
    void FormCreate() override;
    void Sett(const TOppgjorUtvalg& utvalg);

    TDataSet* qryTotalt;
};

} // namespace ostrel::reporting
