// Rules between a department and an article or an article group for a period, with a factor
// ("Regler"): on the customer card for one department, and on the article window for one
// article. The rules of the selected rule type are shown; dates are whole days.
#pragma once

#include "core/ui/genericframe.h"
#include "core/ui/partinterfaces.h"

#include <QDateTime>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;
class TStatement;

// Made by class name for the article window, which reaches it through IExecuteByKey (the
// article's rules) and IDetailListSource.
class TfraKundeVare : public TfraGeneric, public IExecuteByKey, public IDetailListSource {
    Q_OBJECT
public:
    enum TMode { moUndefined, moKunde, moVare };

    explicit TfraKundeVare(QWidget* parent = nullptr);
    ~TfraKundeVare() override;

    void Execute(int ku_id);                      // the rules of one department
    void Execute(const QString& va_id); // the rules of one article
    void Execute(const QVariant& va_id) override { Execute(va_id.toString()); }
    void ConnectDetailListChanged(QObject* receiver, std::function<void(TDataSet*)> changed) override;

    TMode Mode() const { return fMode; }
    int CurrentKu_Id = -1;
    QString CurrentVa_Id;

    QLabel* lblForklaring;
    TDataSet* qryKundeVareType;
    TDataSet* qryKundeVare;
    TDataSet* qryKundeVareGruppe;
    TGrid* grdRegelType;
    TGridView* viewRegelType;
    QTabWidget* pcRegler;
    QWidget* tsVarer;
    QWidget* tsVaregrupper;
    TGrid* grdKundeVare;
    TGridView* viewKundeVare;
    TGrid* grdKundeVareGruppe;
    TGridView* viewKundeVareGruppe;
    QPushButton* btnLeggTilAlleAvd;
    QMenu* pmKundeVare;
    QAction* actiLeggTilAlleAvd;
    QAction* actiFjernMerkede;
    QAction* actiVelgAlle;
    QAction* actiFravelgAlle;
    QAction* actiLeggTilVaregrp;
    QAction* pmiPristilbud;
    QAction* pmiPostordre;

    // A rule's period as whole days: from the start of its first day to the last second of its
    // last day; an empty date stays empty.
    static QDateTime DayStart(const QDateTime& d);
    static QDateTime DayEnd(const QDateTime& d);

signals:
    // The rule list the host's record commands act on (articles or article groups): when the
    // rules are loaded and when the user turns to the other list.
    void DetailActionDataSourceChanged(TDataSet* dataSource);

protected:
    // Entering a rule grid that has no rows starts a new rule.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A pending rule is saved when the user leaves its grid or its rows are read again: an
    // article rule once its type, article or department is filled, a group rule once its
    // department, group, type and both dates are. Rows are read again without the rest.
    void AutoSave(TDataSet* rules, bool closing);
    void FocusMoved(QWidget* old, QWidget* now);
    void SetMode(TMode mode);
    void TellHost();
    void ReopenRules();
    void UpdateActions();
    void FjernMerkede();
    void LeggTilAlleAvd();
    void SetShopPrices(const TStatement& prices);
    void BrukPristilbudpriser();
    void BrukPostordrepriser();
    TMode fMode = moUndefined;
    QMetaObject::Connection FFocusLink;
};
