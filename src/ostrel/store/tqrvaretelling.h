// The printed stock-count reports: the value list of the shown count
// (TQRBeholdningslisteForm), the quantity list of a department's counts of a period
// (TQRVaretellListeForm), and the shown count summed per article (TQRVaretellListe2Form).
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

// "Beholdningsliste (Varetelling)": the lines of count Vt in article-number order with their
// values; priced at the weighted cost price when asked.
class TQRBeholdningslisteForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRBeholdningslisteForm(QWidget* parent = nullptr);
    void FormCreate() override;
    void OpenCount(int vtId, bool vektetKostpris);
    TDataSet* qryHode;
    TDataSet* qryLinjer;
};

// "Varetellingsliste med avvik" of one department and period: one row per article of the
// department's counts of the period, the lines summed. Counts printed here that are open get
// "Avviksliste utskrevet" (MarkPrinted).
class TQRVaretellListeForm : public TGenericQRForm {
    Q_OBJECT
public:
    struct TValg {
        int Periode = 0;
        int IkKuId = 0;
        bool IkkeVisTeoretisk = true;
        bool KunAvvik = true;
        bool StorreEnn = true;
        double StorreEnnVerdi = 3;
        QString Soner;  // empty: every line
        bool VektetKostpris = false;
    };
    explicit TQRVaretellListeForm(QWidget* parent = nullptr);
    void FormCreate() override;
    void OpenList(const TValg& valg);
    // Marks the department's open counts of the period as printed; returns how many.
    int MarkPrinted();
    TDataSet* qryHode;
    TDataSet* qryLinjer;

private:
    TValg FValg;
};

// "Varetellingsliste med avvik" of the shown count summed per article, when counted on several
// shelves; with KunAvvik only the articles whose sums differ.
class TQRVaretellListe2Form : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRVaretellListe2Form(QWidget* parent = nullptr);
    void FormCreate() override;
    void OpenCount(int vtId, bool kunAvvik);
    TDataSet* qryHode;
    TDataSet* qryLinjer;
};
