// The layout designer: a visual editor of one report layout. The bands one under the other
// with their items; a tool bar to add bands and items (text, data field, expression, line,
// box, image, barcode), align them, undo and redo, preview and save; the page set-up, the
// properties of the chosen band or item, and the fields of the layout's datasets to place as
// data fields (double-click). Items are placed, moved and sized with the mouse and the arrow
// keys, a band's height by dragging its lower edge. The layout (TReportDesign) is the one
// truth: every change is an undo step and the drawing and the property editor follow it.
//
// The opener says where the layout goes (Saver) and how it is previewed with real data
// (Previewer; without one the layout's own datasets are run).
#pragma once

#include "core/report/reportdesign.h"
#include "core/report/reportdocument.h"
#include "core/ui/genericform.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ostrel::report {
class TDesignScene;
class TDesignView;
} // namespace ostrel::report

class TfrmReportDesigner : public TfrmGenericForm {
    Q_OBJECT
public:
    using TSaver = std::function<void(const QString& text)>;
    using TPreviewer = std::function<ostrel::report::TReportDocument(const ostrel::report::TReportLayout& layout)>;

    // caption: shown in the title ("Rapportdesign - <caption>").
    TfrmReportDesigner(ostrel::report::TReportLayout layout, const QString& caption, QWidget* parent = nullptr);
    // An empty layout.
    explicit TfrmReportDesigner(QWidget* parent = nullptr);
    ~TfrmReportDesigner() override;

    ostrel::report::TReportDesign* Design() const { return FDesign; }
    ostrel::report::TDesignScene* Scene() const { return FScene; }
    ostrel::report::TDesignView* View() const { return gvLayout; }
    TSaver Saver;
    TPreviewer Previewer;
    // The datasets of the host whose fields the layout may use (the print job's).
    void SetHostDataSets(const QList<TDataSet*>& dataSets);

    // Checks the layout (a layout that does not read back is refused with its line) and hands
    // it to the Saver; true when saved.
    bool Save();
    // Runs the layout with real data and shows it in the report preview.
    void Preview();
    // The field list read again from the datasets.
    void FillFields();

    QToolBar* tbDesign;
    QToolBar* tbCommands; // "Forhåndsvis", "Lagre", "Lukk"
    QComboBox* cbBandKind;
    QAction *actAddBand, *actRemoveBand, *actLabel, *actField, *actExpr, *actLine, *actRect, *actImage, *actBarcode, *actDelete, *actUndo,
        *actRedo, *actAlignLeft, *actAlignRight, *actAlignTop, *actAlignBottom, *actSameWidth, *actSameHeight, *actPreview,
        *actSave, *actClose;
    QTreeWidget* tvFelter;
    // Page set-up.
    QComboBox* cbPageSize;
    QComboBox* cbOrientation;
    QDoubleSpinBox *sbMarginTop, *sbMarginBottom, *sbMarginLeft, *sbMarginRight;
    // The chosen band's or item's properties.
    QStackedWidget* pcProperties;
    QWidget* tsNothing;
    QWidget* tsBand;
    QComboBox* cbBandKindProp;
    QLineEdit* edBandName;
    QDoubleSpinBox* sbBandHeight;
    QComboBox* cbBandDataSet;
    QLineEdit* edBandMaster;
    QLineEdit* edBandExpr;
    QLineEdit* edBandGroup;
    QLineEdit* edBandPrintIf;
    QCheckBox* cbBandNewPage;
    QWidget* tsItem;
    QLineEdit* edItemName;
    QDoubleSpinBox *sbX, *sbY, *sbW, *sbH;
    QLineEdit* edItemText;  // the label's text, the expression or the picture's source
    QComboBox* cbItemField; // the data field
    QLineEdit* edFormat;
    QLineEdit* edFontFamily;
    QDoubleSpinBox* sbFontSize;
    QCheckBox *cbBold, *cbItalic, *cbUnderline, *cbWrap;
    QComboBox* cbAlign;
    QComboBox* cbVAlign;
    QDoubleSpinBox* sbPen;
    // Barcodes: the symbology, where the data comes from (text, field, expression), the text under the bars.
    QComboBox* cbSymbology;
    QComboBox* cbBarcodeSource;
    QCheckBox* cbShowText;
    QLineEdit* edPrintIf;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolBar();
    QWidget* BuildPageBox();
    QWidget* BuildBandPage();
    QWidget* BuildItemPage();
    void AddItem(ostrel::report::TItemKind kind, const QString& content = QString());
    void FieldChosen(QTreeWidgetItem* item);
    void ShowProperties();
    void StorePage();
    void StoreBand();
    void StoreItem();
    void UpdateActions();

    ostrel::report::TReportDesign* FDesign;
    ostrel::report::TDesignScene* FScene;
    ostrel::report::TDesignView* gvLayout;
    bool FShowing = false; // the property editor is being filled from the layout
};
