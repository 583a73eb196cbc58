// "Endring av varianter": copies the ticked fields and data groups ("Felter") and customer-
// article rule types ("Regler") of one article to the variants of its product selected in the
// grid, in one transaction of the database (dbo.KopierTilVarianter).
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/partinterfaces.h"

class QComboBox;
class QGroupBox;
class QMenu;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmVareVariantEndring : public TfrmGenericForm, public IVariantCopy {
    Q_OBJECT
public:
    explicit TfrmVareVariantEndring(QWidget* parent = nullptr);

    bool ExecuteVariantCopy(const QString& va_Id, const QString& p_Id) override;
    // Loads the product's variants, every one selected.
    void Load(const QString& va_Id, const QString& p_Id);
    // OK: asks about copying the name, then copies; false when the user said no.
    bool Copy();
    // "Velg alle med farge..." / "Velg alle med størrelse": the rows of that colour (size) only.
    void SelectColour(const QString& name);
    void SelectSize(const QString& name);
    // Saved setups of the ticked fields and rules, per user under a name.
    void SaveSetup(const QString& name);
    void LoadSetup(const QString& name);
    void DeleteSetup(const QString& name);
    QStringList SetupNames() const;

    QTabWidget* pcFelterRegler;
    QListWidget *lbFelt, *cbLbRegler;
    QTableWidget* grdVariant;
    QGroupBox* gbVarianter;
    QMenu *pmFarge, *pmStorrelse;
    QComboBox* cbOppsett;
    QPushButton *btnLagreOppsett, *btnSlettOppsett;
    QPushButton *btnVelgFarge, *btnVelgStorrelse;
    QPushButton *btnVelgAlleFelt, *btnVelgIngenFelt, *btnVelgAlleVarianter, *btnVelgIngenVarianter, *OKBtn, *CancelBtn;

private:
    void TickAll(bool ticked);
    void UpdateCaptions();
    void SelectWhere(int column, const QString& name);
    void ShowSetupNames();
    void UpdateSetupButtons();
    void FillMenu(QMenu* menu, int type, const QString& p_Id, int column);
    QString FVa_Id;
};
