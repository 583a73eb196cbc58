// The lower pages of the supplier card beside the inherited contact persons: delivered value
// per month and year, the supplier's articles, its purchase orders with their lines, the lead
// times of its received goods, its document archive, the direct orders it delivered and its
// terms per department. Each page reads its rows when it is shown and when another supplier
// becomes current while it shows; hidden pages read nothing.
#pragma once

#include <QObject>
#include <QVariant>

class QCheckBox;
class QLineEdit;
class QTimer;
class TDataSet;
class TGridView;
class TLeverandorForm;
class TRecordPageHost;

class TLeverandorSider : public QObject {
    Q_OBJECT
public:
    explicit TLeverandorSider(TLeverandorForm* form);

    TRecordPageHost* Host = nullptr;
    TDataSet *qryStatistikk, *qryVarer, *qryBestilling, *qryBestillingslinje, *qryLedetid, *qryDirekteOrdre,
        *qryDirekteOrdrelinje, *qryAvdeling;
    TGridView *viewStatistikk = nullptr, *viewVarer = nullptr, *viewBestilling = nullptr, *viewBestillingslinje = nullptr,
              *viewLedetid = nullptr, *viewDirekteOrdre = nullptr, *viewDirekteOrdrelinje = nullptr, *viewAvdeling = nullptr;
    QCheckBox* chkPrVarenr = nullptr;         // "Vis pr. varenr."
    QLineEdit* edtVareFilter = nullptr;       // "Vis ordre med følgende vare:"
    QCheckBox* chkKunBestiltIkkeLevert = nullptr;
    QTimer* timFilter = nullptr;              // the filter runs 0.9 s after the last change

    // The supplier shown changed (or was saved): the shown page follows.
    void Load(const QVariant& leId);
    // "Vis varer i katalogen".
    void VisVarerIKatalogen();

private:
    TLeverandorForm* FForm;
    QVariant FLeId;
    void LoadStatistikk();
    void LoadBestillinger();
    void LoadLedetid();
    void LoadDirekteOrdre();
    void BuildStatistikk(QWidget* page);
    void BuildVarer(QWidget* page);
    void BuildBestillinger(QWidget* page);
    void BuildLedetid(QWidget* page);
    void BuildDirekteOrdre(QWidget* page);
    void BuildAvdeling(QWidget* page);
};
