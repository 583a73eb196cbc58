// The article panel of the search catalogue and the article picker: articles by number,
// name or group, narrowed by status, web-shop flag, article group and ABC type, with the
// stock of the main, automated-warehouse, web-shop and distribution departments.
#pragma once

#include "core/ui/searchengine.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QToolButton;

// The status box's bits: 1 "Alle", 2 "Sortiment", 4 "Utgått", 8 "Utfasing". Given the box's
// new value and the state last applied, the value to apply: "Alle" checked by the user checks
// all; another item unchecked while all were checked clears "Alle".
int VareStatusBits(int newValue, int lastState);

class TfrmSearchEngineVare : public TfrmSearchEngine {
    Q_OBJECT
public:
    explicit TfrmSearchEngineVare(QWidget* parent = nullptr);
    TfrmSearchEngineVare(QWidget* aCallingControl, QWidget* parent);
    ~TfrmSearchEngineVare() override;
    void FormCreate() override;

    QRadioButton* VarenrRB;
    QRadioButton* VareNavnRB;
    QRadioButton* VaregruppeRB;
    QComboBox* ltwVaregruppe;   // "Alle varegrupper" (empty id) and the groups
    QToolButton* cbVareStatus;  // its menu holds the four status items
    QList<QAction*> VareStatusItems;
    QCheckBox* cbKunInternett;
    QPushButton* btnFlereValg;
    QWidget* pnlFlereValg;
    QCheckBox* chAvare;
    QCheckBox* chBvare;
    QCheckBox* chCvare;

    int CheckBoxState() const { return FCheckBoxState; }
    void ApplyVareStatus(int bits);

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;

private:
    void Build();
    void CriteriaChanged();
    void StatusItemToggled();
    void StatusLines(ostrel::search::TSqlBuilder& sql) const;
    static QString NotDeleted();
    void LoadGroups();
    int FCheckBoxState = 15;
    bool FCheckBoxStateChanging = false;
    QString FVareAliasColumnName;
};
