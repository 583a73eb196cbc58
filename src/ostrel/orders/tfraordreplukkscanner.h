// Picking an order by barcode scanner inside the order window: each scan finds the order line
// of the article and adds the scanned quantity to the line's delivered quantity (picked in
// the automated warehouse's replenishment mode), warns with a sound and a dialog when the
// article is not on the order or the quantity passes what was ordered, and colours the lines
// by how far they are picked. The lines are the order window's: the frame's model
// (plukkscannermodel.h) edits and posts them through its line dataset, whose rules and the
// database's triggers do the rest; the frame keeps its form, the boxes and the focus.
#pragma once

#include "core/currency.h"
#include "core/ui/genericframe.h"

#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class TPlukkScannerModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDataSet;
class TDecodeEAN128;
class TField;
class TfrmEkstraLevertDlg;
class TfrmFeilKvantumLevertDlg;
class TfrmNumPad;
class TGrid;
class TGridColumn;
class TGridView;
namespace Ui {
class TfraOrdrePlukkScanner;
}
namespace ostrel::orders {
enum class TPlukkFarge;
}

class TfraOrdrePlukkScanner : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraOrdrePlukkScanner(QWidget* parent = nullptr);
    ~TfraOrdrePlukkScanner() override;

    // The order window's line dataset; the frame never opens it.
    TDataSet* Ordrelinje = nullptr;
    QPointer<QWidget> ParentForm;
    bool MarkEmptyLocation = false;
    std::function<void()> OnEmptyLocationClick;
    // The order window's command that hides the order details.
    std::function<void()> OnHideDetails;

    void SetEwcsReplenishMode(bool on);
    bool EwcsReplenishMode() const;
    void SetEwcsAutoPickMode(bool on);
    bool EwcsAutoPickMode() const;

    // aFennik: the pack-quantity installation (company name with "Fennik" or "Tolvmar").
    void Initialize(bool aFennik);
    void UnInitialize();
    // Raises "Det er ikke angitt noen datakilde (ordrelinje)" without a line dataset.
    void Load();
    // A GS1-128 decoder that codes shorter than 20 characters go through first; none is
    // attached by default, so codes are used as scanned.
    void AttachDecoder(std::unique_ptr<TDecodeEAN128> decoder);
    TDecodeEAN128* Decoder() const { return ADecodeEAN128.get(); }

    void ProcessScan(const QString& scanned);
    void CommitQuantity();
    bool CanEditLevert() const;
    // The number of lines of a colour key's status, as its click tells.
    int CountStatus(const QPushButton* panel) const;

    QTabWidget* pcMain;
    QWidget* tsPlukk;
    QLineEdit* teStrekkode;
    QLineEdit* edBestilt;
    QLineEdit* edLevert;
    QLabel* lblMessage;
    QCheckBox* cbAutoAppend;
    QCheckBox* cbRetur;
    QCheckBox* cbLevertUlikBestilt;
    QCheckBox* cbAutoLevert;
    QCheckBox* cbGroupByStatus;
    QCheckBox* cbDeliverAsOrdered;
    QCheckBox* cbNegativeAmount;
    QPushButton* btnHideDetails;
    QPushButton* pnlLevertErLikBestilt;
    QPushButton* pnlLevertForLite;
    QPushButton* pnlLevertForMye;
    QPushButton* pnlEkstraLevert;
    QPushButton* pnlSplittPlukk;
    TGrid* grMain;
    TGridView* viewMain;

    TfrmEkstraLevertDlg* EkstraLevertDlg = nullptr;
    TfrmFeilKvantumLevertDlg* FeilKvantumLevertDlg = nullptr;
    TfrmNumPad* aNumPad = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Negativ() const;
    TCurrency Boksantall() const;
    void SettBoks(TCurrency antall);
    void FocusAndSelect(QLineEdit* edit);
    void OppdaterRedigering();
    void VisNumPad(QLineEdit* edit);
    void LinkPackage(const QString& kolId);
    void ShowQuantityChange(const QString& vaId, TCurrency lagret, TCurrency verdi);
    void LinjeDobbeltklikk();
    void GridAntallEndret(TField* field);
    void Filtrer();
    void SettAutoStoreKolonne();
    QColor Bakgrunn(int record) const;
    // The colour keys with the colour each shows and counts.
    QList<std::pair<QPushButton*, ostrel::orders::TPlukkFarge>> FargeNokler() const;

    std::unique_ptr<Ui::TfraOrdrePlukkScanner> ui;
    std::unique_ptr<TPlukkScannerModel> FModel;
    bool fFennik = false;
    bool Va_Id_Changed = false;
    bool Ol_Levert_Changed = false;
    std::unique_ptr<TDecodeEAN128> ADecodeEAN128;
    QList<QMetaObject::Connection> FKoblinger;
};
