/*
 * Shows the designer window and turns what the user does in it into calls on the design. Toolbar
 * actions and the field tree call the design at once, while the property boxes go through
 * StorePage, StoreBand and StoreItem, which read the widgets back and pass on only real
 * differences. The design answers with Changed or SelectionChanged, and ShowProperties and
 * UpdateActions then refill the widgets from it. FShowing is set during that refill so that the
 * store methods do nothing. Save and preview work on the design's current layout.
 */
#include "core/report/reportdesigner.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/report/barcode.h"
#include "core/report/reportdesignscene.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QScopeGuard>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace ostrel::report;
using ostrel::ui::Guarded;

namespace {

template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// One decimal matches the tenth of a millimetre the design snaps to. With keyboard tracking off,
// valueChanged waits until the typing is finished.
QDoubleSpinBox* MmBox(QWidget* parent, const char* name, double max = 1000)
{
    auto* s = Named(new QDoubleSpinBox(parent), name);
    s->setDecimals(1);
    s->setRange(0, max);
    s->setSingleStep(1);
    s->setSuffix(QStringLiteral(" mm"));
    s->setKeyboardTracking(false);
    return s;
}

// An item as the layout text writes it: two items are the same when their texts are.
QString ItemText(const TReportItem& item)
{
    // WriteLayout takes a whole layout, so the item is put alone into one default band; everything
    // else in the text is then equal and only the item can make a difference.
    TReportLayout one;
    one.Bands.resize(1);
    one.Bands[0].Items.push_back(item);
    return WriteLayout(one);
}

// The kind is stored as item data, so the combo boxes are read with currentData and set with
// findData, not by index.
void FillBandKinds(QComboBox* combo)
{
    for (const auto& [kind, caption] : BandKindCaptions())
        combo->addItem(caption, int(kind));
}

} // namespace

// The order matters: the scene and the view need FDesign, the band and item pages take
// pcProperties as their parent, and ShowProperties and UpdateActions touch the widgets and actions
// made before them, so they come last.
TfrmReportDesigner::TfrmReportDesigner(TReportLayout layout, const QString& caption, QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowFlag(Qt::Window);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Rapportdesign") : QStringLiteral("Rapportdesign - %1").arg(caption));
    FDesign = new TReportDesign(std::move(layout), this);
    FScene = new TDesignScene(FDesign, this);

    auto* main = new QVBoxLayout(this);
    BuildToolBar();
    // The design tools may run into the bar's overflow menu on a narrow window; the commands
    // stand beside them on a bar of their own that is never cut.
    auto* bars = new QHBoxLayout;
    bars->addWidget(tbDesign, 1);
    bars->addWidget(tbCommands);
    main->addLayout(bars);
    auto* split = Named(new QSplitter(this), "splDesign");
    tvFelter = Named(new QTreeWidget(split), "tvFelter");
    tvFelter->setHeaderLabel(QStringLiteral("Felt (dobbeltklikk for å sette inn)"));
    gvLayout = Named(new TDesignView(FDesign, FScene, split), "gvLayout");
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(BuildPageBox());
    pcProperties = Named(new QStackedWidget(right), "pcProperties");
    tsNothing = Named(new QLabel(QStringLiteral("Velg et bånd eller et element"), pcProperties), "tsNothing");
    pcProperties->addWidget(tsNothing);
    pcProperties->addWidget(BuildBandPage());
    pcProperties->addWidget(BuildItemPage());
    rightLayout->addWidget(pcProperties, 1);
    // The splitter took in each of these when it was made as its child; adding them again moves
    // each one to the end and so fixes the order fields, layout, properties.
    split->addWidget(tvFelter);
    split->addWidget(gvLayout);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    main->addWidget(split, 1);

    connect(FDesign, &TReportDesign::Changed, this, [this] {
        ShowProperties();
        UpdateActions();
    });
    connect(FDesign, &TReportDesign::SelectionChanged, this, [this] {
        ShowProperties();
        UpdateActions();
    });
    // Changed comes from inside redo or undo, before the stack has moved its index, so canUndo and
    // canRedo are still old then. indexChanged comes afterwards and sets the two actions right.
    connect(FDesign->UndoStack(), &QUndoStack::indexChanged, this, [this] { UpdateActions(); });
    connect(tvFelter, &QTreeWidget::itemDoubleClicked, this, Guarded([this](QTreeWidgetItem* item, int) { FieldChosen(item); }));
    ShowProperties();
    UpdateActions();
    resize(1200, 800);
}

TfrmReportDesigner::TfrmReportDesigner(QWidget* parent) : TfrmReportDesigner(TReportLayout(), QString(), parent) {}

TfrmReportDesigner::~TfrmReportDesigner()
{
    // The design and its undo stack are children and go after this body: what they say while
    // going must not reach the half-destroyed window.
    FDesign->UndoStack()->disconnect(this);
    FDesign->disconnect(this);
}

void TfrmReportDesigner::BuildToolBar()
{
    tbDesign = Named(new QToolBar(this), "tbDesign");
    tbCommands = Named(new QToolBar(this), "tbCommands");
    QToolBar* bar = tbDesign;
    // Makes an action and puts it on the bar that bar points to at the time of the call; the
    // reference capture lets the assignment of tbCommands further down redirect the actions that
    // follow.
    const auto add = [this, &bar](const char* name, const QString& text, const QString& tip, auto handler) {
        auto* a = Named(new QAction(text, this), name);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, Guarded(handler));
        bar->addAction(a);
        return a;
    };
    cbBandKind = Named(new QComboBox(tbDesign), "cbBandKind");
    FillBandKinds(cbBandKind);
    cbBandKind->setCurrentIndex(cbBandKind->findData(int(TBandKind::Detail)));
    tbDesign->addWidget(cbBandKind);
    actAddBand = add("actAddBand", QStringLiteral("Nytt bånd"), QStringLiteral("Legg til et bånd av valgt type"),
                     [this] { FDesign->AddBand(TBandKind(cbBandKind->currentData().toInt())); });
    // The handler uses the current band without a test, which holds because UpdateActions disables
    // the action when there is none.
    actRemoveBand = add("actRemoveBand", QStringLiteral("Slett bånd"), QStringLiteral("Slett valgt bånd med elementene"), [this] {
        if (Confirm(QStringLiteral("Vil du slette båndet %1 med alle elementene?").arg(FDesign->Band(FDesign->CurrentBand())->Name),
                    TModalResult::mrNo))
            FDesign->RemoveBand(FDesign->CurrentBand());
    });
    tbDesign->addSeparator();
    actLabel = add("actLabel", QStringLiteral("Tekst"), QStringLiteral("Ny tekst"), [this] { AddItem(TItemKind::Label); });
    actField = add("actField", QStringLiteral("Felt"), QStringLiteral("Nytt datafelt (velg feltet i listen)"), [this] {
        FieldChosen(tvFelter->currentItem());
    });
    actExpr = add("actExpr", QStringLiteral("Uttrykk"), QStringLiteral("Nytt uttrykk"), [this] { AddItem(TItemKind::Expression); });
    actLine = add("actLine", QStringLiteral("Linje"), QStringLiteral("Ny linje"), [this] { AddItem(TItemKind::Line); });
    actRect = add("actRect", QStringLiteral("Boks"), QStringLiteral("Ny boks"), [this] { AddItem(TItemKind::Rect); });
    actImage = add("actImage", QStringLiteral("Bilde"), QStringLiteral("Nytt bilde (firmalogo)"), [this] { AddItem(TItemKind::Image); });
    // With no row chosen, or a dataset row, which carries no data, the content is empty and the
    // design puts in its sample text instead.
    actBarcode = add("actBarcode", QStringLiteral("Strekkode"), QStringLiteral("Ny strekkode (av valgt felt i listen, ellers en fast tekst)"),
                     [this] {
                         const QTreeWidgetItem* field = tvFelter->currentItem();
                         AddItem(TItemKind::Barcode, field ? field->data(0, Qt::UserRole).toString() : QString());
                     });
    actDelete = add("actDelete", QStringLiteral("Slett"), QStringLiteral("Slett valgte elementer"), [this] {
        FDesign->RemoveItems(FDesign->Selection());
    });
    tbDesign->addSeparator();
    actUndo = add("actUndo", QStringLiteral("Angre"), QStringLiteral("Angre siste endring"), [this] { FDesign->UndoStack()->undo(); });
    actUndo->setShortcut(QKeySequence::Undo);
    actRedo = add("actRedo", QStringLiteral("Gjør om"), QStringLiteral("Gjør om endringen"), [this] { FDesign->UndoStack()->redo(); });
    actRedo->setShortcut(QKeySequence::Redo);
    tbDesign->addSeparator();
    // Returns a handler that reads the selection when the action is triggered, not when the bar is
    // built.
    const auto align = [this](TAlignKind kind) { return [this, kind] { FDesign->Align(FDesign->Selection(), kind); }; };
    actAlignLeft = add("actAlignLeft", QStringLiteral("Venstre"), QStringLiteral("Juster til venstre kant av første valgte"), align(TAlignKind::Left));
    actAlignRight = add("actAlignRight", QStringLiteral("Høyre"), QStringLiteral("Juster til høyre kant av første valgte"), align(TAlignKind::Right));
    actAlignTop = add("actAlignTop", QStringLiteral("Topp"), QStringLiteral("Juster til toppen av første valgte"), align(TAlignKind::Top));
    actAlignBottom = add("actAlignBottom", QStringLiteral("Bunn"), QStringLiteral("Juster til bunnen av første valgte"), align(TAlignKind::Bottom));
    actSameWidth = add("actSameWidth", QStringLiteral("Lik bredde"), QStringLiteral("Samme bredde som første valgte"), align(TAlignKind::SameWidth));
    actSameHeight = add("actSameHeight", QStringLiteral("Lik høyde"), QStringLiteral("Samme høyde som første valgte"), align(TAlignKind::SameHeight));
    bar = tbCommands;
    actPreview = add("actPreview", QStringLiteral("Forhåndsvis"), QStringLiteral("Forhåndsvis med data"), [this] { Preview(); });
    actSave = add("actSave", QStringLiteral("Lagre"), QStringLiteral("Lagre rapportoppsettet"), [this] { Save(); });
    actSave->setShortcut(QKeySequence::Save);
    actClose = add("actClose", QStringLiteral("Lukk"), QStringLiteral("Lukk designeren"), [this] { close(); });
    // The window gets the actions as well, so their shortcuts do not depend on a bar being
    // visible.
    for (const QToolBar* b : {tbDesign, tbCommands})
        for (QAction* a : b->actions())
            addAction(a);
    // Taken after the last action is added, as the hint covers only what is on the bar; this width
    // keeps the commands out of the overflow menu.
    tbCommands->setMinimumWidth(tbCommands->sizeHint().width());
}

QWidget* TfrmReportDesigner::BuildPageBox()
{
    auto* box = Named(new QGroupBox(QStringLiteral("Side"), this), "gbSide");
    auto* form = new QFormLayout(box);
    cbPageSize = Named(new QComboBox(box), "cbPageSize");
    // These names must be among those SetPage accepts, or choosing one raises.
    cbPageSize->addItems({QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"), QStringLiteral("Letter")});
    form->addRow(QStringLiteral("Papir:"), cbPageSize);
    cbOrientation = Named(new QComboBox(box), "cbOrientation");
    // Index 1 means landscape in both ShowProperties and StorePage, so the order is fixed.
    cbOrientation->addItems({QStringLiteral("Stående"), QStringLiteral("Liggende")});
    form->addRow(QStringLiteral("Retning:"), cbOrientation);
    sbMarginTop = MmBox(box, "sbMarginTop", 100);
    sbMarginBottom = MmBox(box, "sbMarginBottom", 100);
    sbMarginLeft = MmBox(box, "sbMarginLeft", 100);
    sbMarginRight = MmBox(box, "sbMarginRight", 100);
    form->addRow(QStringLiteral("Topp:"), sbMarginTop);
    form->addRow(QStringLiteral("Bunn:"), sbMarginBottom);
    form->addRow(QStringLiteral("Venstre:"), sbMarginLeft);
    form->addRow(QStringLiteral("Høyre:"), sbMarginRight);
    // The user's choice alone sends activated, so refilling the boxes in ShowProperties does not
    // lead back here.
    for (QComboBox* c : {cbPageSize, cbOrientation})
        connect(c, &QComboBox::activated, this, Guarded([this] { StorePage(); }));
    for (QDoubleSpinBox* s : {sbMarginTop, sbMarginBottom, sbMarginLeft, sbMarginRight})
        connect(s, &QDoubleSpinBox::editingFinished, this, Guarded([this] { StorePage(); }));
    return box;
}

// pcProperties must exist already. The editors all lead to StoreBand, which reads the whole page,
// so a new editor needs a connection here, a line in ShowProperties and one in StoreBand with its
// key.
QWidget* TfrmReportDesigner::BuildBandPage()
{
    tsBand = Named(new QGroupBox(QStringLiteral("Bånd"), pcProperties), "tsBand");
    auto* form = new QFormLayout(tsBand);
    cbBandKindProp = Named(new QComboBox(tsBand), "cbBandKindProp");
    FillBandKinds(cbBandKindProp);
    form->addRow(QStringLiteral("Type:"), cbBandKindProp);
    edBandName = Named(new QLineEdit(tsBand), "edBandName");
    form->addRow(QStringLiteral("Navn:"), edBandName);
    sbBandHeight = MmBox(tsBand, "sbBandHeight", 500);
    form->addRow(QStringLiteral("Høyde:"), sbBandHeight);
    cbBandDataSet = Named(new QComboBox(tsBand), "cbBandDataSet");
    form->addRow(QStringLiteral("Datasett:"), cbBandDataSet);
    edBandMaster = Named(new QLineEdit(tsBand), "edBandMaster");
    form->addRow(QStringLiteral("Hovedbånd:"), edBandMaster);
    edBandExpr = Named(new QLineEdit(tsBand), "edBandExpr");
    form->addRow(QStringLiteral("Gruppeuttrykk:"), edBandExpr);
    edBandGroup = Named(new QLineEdit(tsBand), "edBandGroup");
    form->addRow(QStringLiteral("Gruppehode:"), edBandGroup);
    edBandPrintIf = Named(new QLineEdit(tsBand), "edBandPrintIf");
    form->addRow(QStringLiteral("Skriv ut hvis:"), edBandPrintIf);
    cbBandNewPage = Named(new QCheckBox(QStringLiteral("Ny side"), tsBand), "cbBandNewPage");
    form->addRow(cbBandNewPage);
    for (QComboBox* c : {cbBandKindProp, cbBandDataSet})
        connect(c, &QComboBox::activated, this, Guarded([this] { StoreBand(); }));
    for (QLineEdit* e : {edBandName, edBandMaster, edBandExpr, edBandGroup, edBandPrintIf})
        connect(e, &QLineEdit::editingFinished, this, Guarded([this] { StoreBand(); }));
    connect(sbBandHeight, &QDoubleSpinBox::editingFinished, this, Guarded([this] { StoreBand(); }));
    // clicked comes from the user, where toggled would also answer setChecked in ShowProperties.
    connect(cbBandNewPage, &QCheckBox::clicked, this, Guarded([this] { StoreBand(); }));
    return tsBand;
}

// The editors share one page whatever the kind of item; ShowProperties disables some that do not
// fit the kind and StoreItem reads the content back according to it.
QWidget* TfrmReportDesigner::BuildItemPage()
{
    tsItem = Named(new QGroupBox(QStringLiteral("Element"), pcProperties), "tsItem");
    auto* form = new QFormLayout(tsItem);
    edItemName = Named(new QLineEdit(tsItem), "edItemName");
    form->addRow(QStringLiteral("Navn:"), edItemName);
    sbX = MmBox(tsItem, "sbX");
    sbY = MmBox(tsItem, "sbY");
    sbW = MmBox(tsItem, "sbW");
    sbH = MmBox(tsItem, "sbH");
    form->addRow(QStringLiteral("Venstre:"), sbX);
    form->addRow(QStringLiteral("Topp:"), sbY);
    form->addRow(QStringLiteral("Bredde:"), sbW);
    form->addRow(QStringLiteral("Høyde:"), sbH);
    edItemText = Named(new QLineEdit(tsItem), "edItemText");
    form->addRow(QStringLiteral("Innhold:"), edItemText);
    cbItemField = Named(new QComboBox(tsItem), "cbItemField");
    // Editable so that a field can be typed that the list does not have. It must come before
    // lineEdit() is connected below, which is null for a combo box that is not editable.
    cbItemField->setEditable(true);
    form->addRow(QStringLiteral("Felt:"), cbItemField);
    edFormat = Named(new QLineEdit(tsItem), "edFormat");
    form->addRow(QStringLiteral("Format:"), edFormat);
    edFontFamily = Named(new QLineEdit(tsItem), "edFontFamily");
    form->addRow(QStringLiteral("Skrift:"), edFontFamily);
    sbFontSize = Named(new QDoubleSpinBox(tsItem), "sbFontSize");
    sbFontSize->setRange(4, 96);
    sbFontSize->setDecimals(1);
    sbFontSize->setKeyboardTracking(false);
    form->addRow(QStringLiteral("Størrelse:"), sbFontSize);
    auto* styles = new QHBoxLayout;
    cbBold = Named(new QCheckBox(QStringLiteral("Fet"), tsItem), "cbBold");
    cbItalic = Named(new QCheckBox(QStringLiteral("Kursiv"), tsItem), "cbItalic");
    cbUnderline = Named(new QCheckBox(QStringLiteral("Understreket"), tsItem), "cbUnderline");
    styles->addWidget(cbBold);
    styles->addWidget(cbItalic);
    styles->addWidget(cbUnderline);
    form->addRow(styles);
    cbAlign = Named(new QComboBox(tsItem), "cbAlign");
    // The index is cast to and from THAlign, so the entries must stay in the order of its values;
    // the same goes for cbVAlign and TVAlign.
    cbAlign->addItems({QStringLiteral("Venstre"), QStringLiteral("Midten"), QStringLiteral("Høyre")});
    form->addRow(QStringLiteral("Justering:"), cbAlign);
    cbVAlign = Named(new QComboBox(tsItem), "cbVAlign");
    cbVAlign->addItems({QStringLiteral("Topp"), QStringLiteral("Midten"), QStringLiteral("Bunn")});
    form->addRow(QStringLiteral("Loddrett:"), cbVAlign);
    cbWrap = Named(new QCheckBox(QStringLiteral("Bryt linjer"), tsItem), "cbWrap");
    form->addRow(cbWrap);
    sbPen = Named(new QDoubleSpinBox(tsItem), "sbPen");
    sbPen->setRange(0.1, 5);
    sbPen->setDecimals(1);
    sbPen->setSuffix(QStringLiteral(" mm"));
    sbPen->setKeyboardTracking(false);
    form->addRow(QStringLiteral("Strek:"), sbPen);
    edPrintIf = Named(new QLineEdit(tsItem), "edPrintIf");
    form->addRow(QStringLiteral("Skriv ut hvis:"), edPrintIf);
    cbSymbology = Named(new QComboBox(tsItem), "cbSymbology");
    cbSymbology->addItems(BarcodeSymbologies());
    form->addRow(QStringLiteral("Strekkodetype:"), cbSymbology);
    cbBarcodeSource = Named(new QComboBox(tsItem), "cbBarcodeSource");
    // The index is the source number used in the handler below, in ShowProperties and in
    // StoreItem: 0 the fixed text, 1 the field, 2 the expression.
    cbBarcodeSource->addItems({QStringLiteral("Fast tekst"), QStringLiteral("Felt"), QStringLiteral("Uttrykk")});
    form->addRow(QStringLiteral("Data fra:"), cbBarcodeSource);
    cbShowText = Named(new QCheckBox(QStringLiteral("Vis teksten under strekene"), tsItem), "cbShowText");
    form->addRow(cbShowText);
    connect(cbSymbology, &QComboBox::activated, this, Guarded([this] { StoreItem(); }));
    // Another source of the data opens its editor; the barcode changes when that is filled in.
    connect(cbBarcodeSource, &QComboBox::activated, this, [this](int source) {
        // StoreItem is not called here because it raises for a source whose editor is empty. The
        // fixed text and the expression share edItemText.
        edItemText->setEnabled(source != 1);
        cbItemField->setEnabled(source == 1);
        (source == 1 ? static_cast<QWidget*>(cbItemField) : edItemText)->setFocus();
    });
    connect(cbShowText, &QCheckBox::clicked, this, Guarded([this] { StoreItem(); }));
    for (QLineEdit* e : {edItemName, edItemText, edFormat, edFontFamily, edPrintIf})
        connect(e, &QLineEdit::editingFinished, this, Guarded([this] { StoreItem(); }));
    for (QDoubleSpinBox* s : {sbX, sbY, sbW, sbH, sbFontSize, sbPen})
        connect(s, &QDoubleSpinBox::editingFinished, this, Guarded([this] { StoreItem(); }));
    for (QCheckBox* c : {cbBold, cbItalic, cbUnderline, cbWrap})
        connect(c, &QCheckBox::clicked, this, Guarded([this] { StoreItem(); }));
    for (QComboBox* c : {cbAlign, cbVAlign})
        connect(c, &QComboBox::activated, this, Guarded([this] { StoreItem(); }));
    connect(cbItemField, &QComboBox::activated, this, Guarded([this] { StoreItem(); }));
    connect(cbItemField->lineEdit(), &QLineEdit::editingFinished, this, Guarded([this] { StoreItem(); }));
    return tsItem;
}

void TfrmReportDesigner::SetHostDataSets(const QList<TDataSet*>& dataSets)
{
    FDesign->SetHostDataSets(dataSets);
    FillFields();
}

// Reading the fields can open host datasets and run the layout's own SQL, so this does more than
// fill lists. The tree and the field combo box get the same fields.
void TfrmReportDesigner::FillFields()
{
    tvFelter->clear();
    cbItemField->clear();
    for (const QString& name : FDesign->DataSetNames()) {
        // A dataset row gets no user data; FieldChosen and the barcode action tell it from a field
        // row by that.
        auto* top = new QTreeWidgetItem(tvFelter, {name});
        for (const QString& field : FDesign->Fields(name)) {
            auto* leaf = new QTreeWidgetItem(top, {field});
            // A dataset Lager with a field Navn gives Lager.Navn; the dot is what makes the
            // design's AddItem take a barcode's content for a field.
            leaf->setData(0, Qt::UserRole, name + u'.' + field);
            cbItemField->addItem(name + u'.' + field);
        }
    }
    // A dataset that could not be read is said once, not hidden.
    if (!FDesign->FieldErrors().isEmpty())
        ShowWarning(FDesign->FieldErrors().join(u'\n'));
    // Refilling cbItemField changed its edit line, so the chosen item's field is shown again, and
    // the band page gets the new dataset names.
    ShowProperties();
}

void TfrmReportDesigner::AddItem(TItemKind kind, const QString& content)
{
    int band = FDesign->CurrentBand();
    if (band < 0)
        throw Exception(QStringLiteral("Legg til et bånd først"));
    // Below what the band holds, so a new item is not hidden under an old one.
    double y = 0;
    for (const TReportItem& it : FDesign->Band(band)->Items)
        y = std::max(y, it.Rect.bottom());
    // Room for 5 mm is asked for, the default height of a text. In a band of 10 mm holding an item
    // down to 5, the new one goes to 5; with one down to 6, 6 + 5 = 11 is too much and it goes to
    // the top. A taller kind makes the band grow in the design.
    if (y + 5 > FDesign->Band(band)->Height)
        y = 0;
    FDesign->AddItem(band, kind, QPointF(0, y), content);
    gvLayout->setFocus();
}

void TfrmReportDesigner::FieldChosen(QTreeWidgetItem* item)
{
    const QString field = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (field.isEmpty())
        throw Exception(QStringLiteral("Velg et felt i listen"));
    AddItem(TItemKind::Field, field);
}

// Fills the page box in every case and then picks one page: the first chosen item, else the
// current band, else the hint. With several items chosen only the first is shown, and StoreItem
// writes back to the same one.
void TfrmReportDesigner::ShowProperties()
{
    // The setters below can set off signals; the flag keeps the store methods from reading a
    // half-filled page and storing a mix of old and new. The scope guard resets it on the early
    // returns as well.
    FShowing = true;
    const auto done = qScopeGuard([this] { FShowing = false; });
    const TReportLayout& l = FDesign->Layout();
    cbPageSize->setCurrentText(l.PageSize);
    cbOrientation->setCurrentIndex(l.Landscape ? 1 : 0);
    sbMarginTop->setValue(l.MarginTop);
    sbMarginBottom->setValue(l.MarginBottom);
    sbMarginLeft->setValue(l.MarginLeft);
    sbMarginRight->setValue(l.MarginRight);
    const QList<TItemRef>& chosen = FDesign->Selection();
    if (!chosen.isEmpty()) {
        // Item cannot be null here: SetSelection and Restore keep only references that the layout
        // has.
        const TReportItem& it = *FDesign->Item(chosen.first());
        pcProperties->setCurrentWidget(tsItem);
        edItemName->setText(it.Name);
        sbX->setValue(it.Rect.x());
        sbY->setValue(it.Rect.y());
        sbW->setValue(it.Rect.width());
        sbH->setValue(it.Rect.height());
        const bool barcode = it.Kind == TItemKind::Barcode;
        // An expression goes before a field and a field before the text, so a barcode with both an
        // expression and a field shows source 2.
        const int source = !it.Expression.isEmpty() ? 2 : !it.Field.isEmpty() ? 1 : 0;
        const bool text = it.Kind == TItemKind::Label || it.Kind == TItemKind::Expression || it.Kind == TItemKind::Image
                          || (barcode && source != 1);
        // One editor serves the label text, the expression, the image source and the barcode's
        // text or expression; StoreItem must put it back into the same property for each kind.
        edItemText->setEnabled(text);
        edItemText->setText(it.Kind == TItemKind::Label ? it.Text
                            : it.Kind == TItemKind::Expression ? it.Expression
                            : it.Kind == TItemKind::Image ? it.ImageSource
                            : barcode ? (source == 2 ? it.Expression : it.Text)
                                                           : QString());
        cbItemField->setEnabled(it.Kind == TItemKind::Field || (barcode && source == 1));
        cbItemField->setCurrentText(it.Field);
        for (QWidget* w : std::initializer_list<QWidget*>{cbSymbology, cbBarcodeSource, cbShowText})
            w->setEnabled(barcode);
        cbSymbology->setCurrentText(it.Symbology);
        cbBarcodeSource->setCurrentIndex(source);
        cbShowText->setChecked(it.ShowText);
        edFormat->setText(it.Format);
        edFontFamily->setText(it.Font.Family);
        sbFontSize->setValue(it.Font.Size);
        cbBold->setChecked(it.Font.Bold);
        cbItalic->setChecked(it.Font.Italic);
        cbUnderline->setChecked(it.Font.Underline);
        cbAlign->setCurrentIndex(int(it.Align));
        cbVAlign->setCurrentIndex(int(it.VAlign));
        cbWrap->setChecked(it.WordWrap);
        sbPen->setEnabled(it.Kind == TItemKind::Line || it.Kind == TItemKind::Rect);
        sbPen->setValue(it.PenWidth);
        edPrintIf->setText(it.PrintIf);
        return;
    }
    const TReportBand* b = FDesign->Band(FDesign->CurrentBand());
    if (!b) {
        pcProperties->setCurrentWidget(tsNothing);
        return;
    }
    pcProperties->setCurrentWidget(tsBand);
    cbBandKindProp->setCurrentIndex(cbBandKindProp->findData(int(b->Kind)));
    edBandName->setText(b->Name);
    sbBandHeight->setValue(b->Height);
    // Filled anew each time, as datasets may have come or gone. The empty first entry stands for
    // no dataset.
    cbBandDataSet->clear();
    cbBandDataSet->addItem(QString());
    cbBandDataSet->addItems(FDesign->DataSetNames());
    // A band may name a dataset that is not known here. Without an entry of its own the box would
    // show none and the next StoreBand would drop the name.
    if (cbBandDataSet->findText(b->DataSet) < 0)
        cbBandDataSet->addItem(b->DataSet);
    cbBandDataSet->setCurrentIndex(cbBandDataSet->findText(b->DataSet));
    edBandMaster->setText(b->Master);
    edBandExpr->setText(b->Expression);
    edBandGroup->setText(b->Group);
    edBandPrintIf->setText(b->PrintIf);
    cbBandNewPage->setChecked(b->NewPage);
}

// Leaving a field without an edit leads here too, so the page is compared first; without that each
// visit would add an empty undo step.
void TfrmReportDesigner::StorePage()
{
    if (FShowing)
        return;
    const TReportLayout& l = FDesign->Layout();
    const bool landscape = cbOrientation->currentIndex() == 1;
    // Margins are stored snapped, so the box values are snapped in the same way for an exact
    // comparison to hold.
    if (cbPageSize->currentText() == l.PageSize && landscape == l.Landscape && Snapped(sbMarginTop->value()) == l.MarginTop
        && Snapped(sbMarginBottom->value()) == l.MarginBottom && Snapped(sbMarginLeft->value()) == l.MarginLeft
        && Snapped(sbMarginRight->value()) == l.MarginRight)
        return;
    FDesign->SetPage(cbPageSize->currentText(), landscape, sbMarginTop->value(), sbMarginBottom->value(), sbMarginLeft->value(),
                     sbMarginRight->value());
}

// Reads the whole band page and hands it to SetBand, which trims and checks the name and puts the
// band's own items back; that is why b can go without items.
void TfrmReportDesigner::StoreBand()
{
    const TReportBand* old = FDesign->Band(FDesign->CurrentBand());
    if (FShowing || !old)
        return;
    TReportBand b = *old;
    b.Items.clear();
    b.Kind = TBandKind(cbBandKindProp->currentData().toInt());
    b.Name = edBandName->text();
    b.Height = sbBandHeight->value();
    b.DataSet = cbBandDataSet->currentText();
    b.Master = edBandMaster->text().trimmed();
    b.Expression = edBandExpr->text().trimmed();
    b.Group = edBandGroup->text().trimmed();
    b.PrintIf = edBandPrintIf->text().trimmed();
    b.NewPage = cbBandNewPage->isChecked();
    TReportBand same = *old;
    same.Items.clear();
    // Everything the page can edit must be in the key: a property left out would count as
    // unchanged, and an edit to it alone would not be stored.
    const auto key = [](const TReportBand& x) {
        return QStringList{QString::number(int(x.Kind)), x.Name, QString::number(Snapped(x.Height)), x.DataSet, x.Master,
                           x.Expression, x.Group, x.PrintIf, QString::number(x.NewPage)};
    };
    if (key(b) != key(same))
        FDesign->SetBand(FDesign->CurrentBand(), b);
}

// Works on the first chosen item, the one ShowProperties shows. Nothing is stored when a check
// raises, since SetItem comes last.
void TfrmReportDesigner::StoreItem()
{
    if (FShowing || FDesign->Selection().isEmpty())
        return;
    const TItemRef ref = FDesign->Selection().first();
    const TReportItem& old = *FDesign->Item(ref);
    // Starting from a copy keeps what this page does not show and what the kind does not use.
    TReportItem it = old;
    it.Name = edItemName->text();
    it.Rect = QRectF(sbX->value(), sbY->value(), sbW->value(), sbH->value());
    // The editor goes back into the property of the kind. Lines and boxes match no branch and keep
    // theirs.
    if (it.Kind == TItemKind::Label)
        it.Text = edItemText->text();
    else if (it.Kind == TItemKind::Expression)
        it.Expression = edItemText->text();
    else if (it.Kind == TItemKind::Image)
        it.ImageSource = edItemText->text().trimmed();
    else if (it.Kind == TItemKind::Field)
        it.Field = cbItemField->currentText().trimmed();
    else if (it.Kind == TItemKind::Barcode) {
        // The data comes from one place: the others are emptied.
        it.Symbology = cbSymbology->currentText();
        it.ShowText = cbShowText->isChecked();
        const int source = cbBarcodeSource->currentIndex();
        const QString typed = edItemText->text().trimmed();
        // At most one of the three is filled, and ShowProperties later finds the source from which
        // one that is.
        it.Text = source == 0 ? typed : QString();
        it.Field = source == 1 ? cbItemField->currentText().trimmed() : QString();
        it.Expression = source == 2 ? typed : QString();
        if (source == 0 && it.Text.isEmpty())
            throw Exception(QStringLiteral("Skriv teksten strekkoden skal vise"));
        if (source == 1 && it.Field.isEmpty())
            throw Exception(QStringLiteral("Velg feltet strekkoden skal vise"));
        if (source == 2 && it.Expression.isEmpty())
            throw Exception(QStringLiteral("Skriv uttrykket strekkoden skal vise"));
        // Only a fixed text can be checked against the barcode type now; what a field or
        // expression gives is known when the report is laid out.
        if (source == 0)
            if (const QString fault = CheckBarcode(it.Symbology, it.Text); !fault.isEmpty())
                throw Exception(fault);
    }
    it.Format = edFormat->text();
    // An emptied font box keeps the old family instead of storing none.
    it.Font.Family = edFontFamily->text().trimmed().isEmpty() ? old.Font.Family : edFontFamily->text().trimmed();
    it.Font.Size = sbFontSize->value();
    it.Font.Bold = cbBold->isChecked();
    it.Font.Italic = cbItalic->isChecked();
    it.Font.Underline = cbUnderline->isChecked();
    it.Align = THAlign(cbAlign->currentIndex());
    it.VAlign = TVAlign(cbVAlign->currentIndex());
    it.WordWrap = cbWrap->isChecked();
    it.PenWidth = sbPen->value();
    it.PrintIf = edPrintIf->text().trimmed();
    // Nothing changed (a field left without an edit): no undo step.
    TReportItem snapped = it;
    // SetItem snaps the rectangle, so the comparison uses the snapped one as well; otherwise a
    // difference lost in snapping would still make an undo step.
    snapped.Rect = SnappedRect(it.Rect, it.Kind == TItemKind::Line);
    if (ItemText(snapped) == ItemText(old))
        return;
    FDesign->SetItem(ref, it);
}

// The handlers lean on these states: removing a band needs one to exist, a new item needs a band,
// and aligning needs a second item beside the reference.
void TfrmReportDesigner::UpdateActions()
{
    const int chosen = int(FDesign->Selection().size());
    const bool band = FDesign->Band(FDesign->CurrentBand()) != nullptr;
    actRemoveBand->setEnabled(band);
    for (QAction* a : {actLabel, actField, actExpr, actLine, actRect, actImage, actBarcode})
        a->setEnabled(band);
    actDelete->setEnabled(chosen > 0);
    for (QAction* a : {actAlignLeft, actAlignRight, actAlignTop, actAlignBottom, actSameWidth, actSameHeight})
        a->setEnabled(chosen > 1);
    actUndo->setEnabled(FDesign->UndoStack()->canUndo());
    actRedo->setEnabled(FDesign->UndoStack()->canRedo());
}

bool TfrmReportDesigner::Save()
{
    const QString text = FDesign->Text();
    // What is stored must read back as it is: a fault names its line.
    ParseLayout(text);
    if (!Saver)
        throw Exception(QStringLiteral("Rapportoppsettet har ikke noe sted å lagres"));
    // Marked as saved only after Saver has returned; if it raises, the design still counts as
    // modified and closing asks again.
    Saver(text);
    FDesign->SetSaved();
    return true;
}

// Works from the current layout, saved or not. With a Previewer its document is used; otherwise
// the engine is given nothing but the layout.
void TfrmReportDesigner::Preview()
{
    TReportDocument document;
    if (Previewer) {
        document = Previewer(FDesign->Layout());
    } else {
        TReportEngine engine(FDesign->Layout());
        document = engine.Prepare();
    }
    TfrmReportPreview preview(std::move(document), this);
    preview.setWindowTitle(QStringLiteral("Forhåndsvisning"));
    preview.FormCreate();
    // Runs once the event loop in ShowModal has started, when the window is shown and has a size
    // to fit to. With preview as context, the call is dropped if the window is gone first.
    QTimer::singleShot(0, &preview, [&preview] { preview.FitPage(); });
    preview.ShowModal();
}

void TfrmReportDesigner::closeEvent(QCloseEvent* event)
{
    if (FDesign->IsModified()) {
        const TModalResult answer = Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du lagre endringene ?"),
                                                  {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel},
                                                  TModalResult::mrYes);
        // The short circuit matters: Save runs for Yes alone. RunGuarded answers false when Save
        // raises, and the window then stays open with the changes. No falls through and closes
        // without saving.
        if (answer == TModalResult::mrCancel || (answer == TModalResult::mrYes && !ostrel::ui::RunGuarded([this] { Save(); }))) {
            event->ignore();
            return;
        }
    }
    TfrmGenericForm::closeEvent(event);
}
