/*
 * Lists the label data of an article or a purchase order and shows the stored price file of the
 * current row beside it. The host sets the keys and calls Execute, which runs the query, names the
 * columns, makes the viewer the first time and then shows the file. After that, moves in the list
 * reach ShowCurrentFile through the data set's AfterScroll. The file commands work out the path
 * anew from the current row, so they also work while the preview is off. FOpening and FShowing
 * hold ShowCurrentFile back during loading and while it is already running.
 */
#include "tfraprislapparkiv.h"

#include "pdfview.h"
#include "prislappvarerules.h"

#include "archive/documentinfo.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

using namespace ostrel::documents;

namespace {

// Caption is read as UTF-8 and may hold Norwegian letters; Field and Band are read as Latin-1 and
// must stay plain ASCII. Field also ends the column's object name.
struct TArkivColumn {
    const char* Field;
    const char* Caption;
    const char* Band;
};

// The captions of Alt_Vr_ID and of the price and calculation columns are only starting values,
// which Execute replaces when the first row has names for them.
const TArkivColumn kColumns[] = {
    {"va_id", "Varenummer", "Vare"},           {"p_navn", "Produktnavn", "Vare"},
    {"va_navn", "Varenavn", "Vare"},           {"EAN13", "EAN13", "Vare"},
    {"Alt_Vr_ID", "Alt_Vr_ID", "Vare"},        {"Pris1", "Pris1", "Priser"},
    {"Pris2", "Pris2", "Priser"},              {"Pris3", "Pris3", "Priser"},
    {"PS_Kalkylepris", "PS_Kalkylepris", "Kalkyler"}, {"PS_Kalkylepris2", "PS_Kalkylepris2", "Kalkyler"},
    {"PS_Kalkylepris3", "PS_Kalkylepris3", "Kalkyler"}, {"Farge", "Farge", "Beskrivelser"},
    {"Storrelse", "Størrelse", "Beskrivelser"}, {"Beskrivelse", "Beskrivelse", "Beskrivelser"}};

// The action is deleted with its owner. It is not added to the widget here, so a shortcut given to
// it works only after addAction.
QAction* NamedAction(QWidget* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

TfraPrislappArkiv::TfraPrislappArkiv(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraPrislappArkiv"));
    // The frame's language is left empty, so colours, sizes and descriptions show their base texts.
    qryPrislappArkiv = BuildDataSet(this, {.Name = "qryPrislappArkiv",
                                           .SQL = "select * from dbo.PrislappArkivdata(cast(:Va_ID as citext), "
                                                  "cast(:Be_Id as integer), cast(:Spr_Id as citext))"});

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cbPreview = new QCheckBox(QStringLiteral("Vis prislapp"), this);
    cbPreview->setObjectName(QStringLiteral("cbPreview"));
    // Ticked before the toggled signal is connected; otherwise SetPreview would run here, before
    // the panel and the button exist.
    cbPreview->setChecked(true);
    btnLagNyPrislapp = new QPushButton(QStringLiteral("Lag ny prislapp"), this);
    btnLagNyPrislapp->setObjectName(QStringLiteral("btnLagNyPrislapp"));
    top->addWidget(cbPreview);
    top->addWidget(btnLagNyPrislapp);
    top->addStretch(1);
    layout->addLayout(top);

    auto* split = new QSplitter(this);
    split->setObjectName(QStringLiteral("splPrislapp"));
    grPrislapp = new TGrid(split, QStringLiteral("grPrislapp"));
    viewPrislapp = grPrislapp->AddView(QStringLiteral("viewPrislapp"));
    for (const TArkivColumn& c : kColumns) {
        TGridColumn* column = viewPrislapp->CreateColumn(QStringLiteral("viewPrislapp") + QString::fromLatin1(c.Field),
                                                         QString::fromLatin1(c.Field));
        column->SetCaption(QString::fromUtf8(c.Caption));
        column->SetBand(QString::fromLatin1(c.Band));
        column->SetEditing(false);
    }
    viewPrislapp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewPrislapp->SetDataSet(qryPrislappArkiv);
    pnlPreview = new QWidget(split);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    auto* panel = new QVBoxLayout(pnlPreview);
    lblPrisfilMangler = new QLabel(QStringLiteral("Prisfil mangler!"), pnlPreview);
    lblPrisfilMangler->setObjectName(QStringLiteral("lblPrisfilMangler"));
    lblPrisfilMangler->setAlignment(Qt::AlignCenter);
    panel->addWidget(lblPrisfilMangler, 1);
    split->addWidget(grPrislapp);
    split->addWidget(pnlPreview);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    actSePaVare = NamedAction(this, "actSePaVare", QStringLiteral("Se på vare"));
    actApnePrislappfil = NamedAction(this, "actApnePrislappfil", QStringLiteral("Åpne prislappfil"));
    actApnePrislappfil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actLagreIDokumentarkiv = NamedAction(this, "actLagreIDokumentarkiv", QStringLiteral("Lagre prislapp i dokumentarkivet"));
    actLagreIDokumentarkiv->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction* a : {actApnePrislappfil, actLagreIDokumentarkiv}) {
        // The shortcut works only while the focus is inside the frame, which leaves Ctrl+P and
        // Ctrl+S to the rest of the window. It also needs addAction to tie it to the frame;
        // actSePaVare has no shortcut and is left out.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    pmGrid->addActions({actSePaVare, actApnePrislappfil, actLagreIDokumentarkiv});
    viewPrislapp->SetPopupMenu(pmGrid);
    pmPreview = new QMenu(this);
    pmPreview->setObjectName(QStringLiteral("pmPreview"));
    pmPreview->addActions({actApnePrislappfil, actLagreIDokumentarkiv});
    // Without this policy the panel would not emit the signal. The position arrives in the panel's
    // own coordinates and has to be mapped to the screen for the menu.
    pnlPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmPreview->popup(pnlPreview->mapToGlobal(at)); });

    connect(cbPreview, &QCheckBox::toggled, this, ostrel::ui::Guarded([this](bool on) { SetPreview(on); }));
    connect(btnLagNyPrislapp, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { LagNyPrislapp(); }));
    connect(actSePaVare, &QAction::triggered, this, ostrel::ui::Guarded([this] { SePaVare(); }));
    connect(actApnePrislappfil, &QAction::triggered, this, ostrel::ui::Guarded([this] { ApnePrislappfil(); }));
    connect(actLagreIDokumentarkiv, &QAction::triggered, this, ostrel::ui::Guarded([this] { LagreIDokumentarkiv(); }));
    // Connected last, when the widgets that ShowCurrentFile touches have been made.
    qryPrislappArkiv->AfterScroll = [this](TDataSet&) { ShowCurrentFile(); };
}

// The viewer is a child of the panel and goes with it.
TfraPrislappArkiv::~TfraPrislappArkiv()
{
    // The handler captures this, so it is removed before the frame is taken apart; a scroll during
    // the teardown would otherwise call into a half-destroyed object.
    qryPrislappArkiv->AfterScroll = nullptr;
}

void TfraPrislappArkiv::SetDocumentArcive(TfrmDocumentInfo* archive)
{
    // Held as a QPointer and not owned: it turns null when the archive window is deleted, and
    // LagreIDokumentarkiv then opens the file instead.
    FDocumentArcive = archive;
}

TfrmDocumentInfo* TfraPrislappArkiv::DocumentArcive() const
{
    return FDocumentArcive.data();
}

void TfraPrislappArkiv::SetPreview(bool on)
{
    if (cbPreview->isChecked() != on) {
        cbPreview->setChecked(on); // comes back here through the box's signal
        return;
    }
    pnlPreview->setVisible(on);
    btnLagNyPrislapp->setVisible(on);
    // Rows may have changed while the preview was off, when ShowCurrentFile returns at once, so
    // the file is brought up to date on showing.
    if (on)
        ShowCurrentFile();
}

QString TfraPrislappArkiv::CurrentVa_ID() const
{
    // The query is closed before the first Execute and can be open without rows after it; both
    // cases give an empty number, which the callers take as no current article.
    if (!qryPrislappArkiv->Active() || qryPrislappArkiv->IsEmpty())
        return QString();
    return qryPrislappArkiv->FieldByName(QStringLiteral("va_id"))->AsString();
}

QString TfraPrislappArkiv::PreviewFileName() const
{
    const QString vaId = CurrentVa_ID();
    // An empty number has to stop here, since StoredPriceFile would make a path ending in "/.pdf"
    // of it.
    if (vaId.isEmpty() || !dmDataModul)
        return QString();
    return StoredPriceFile(dmDataModul->SettingValue(QStringLiteral("In_PrislappSti")).toString(), vaId);
}

void TfraPrislappArkiv::Execute()
{
    {
        // Open and First move the current row, and without this flag such moves could load a file
        // while the list is still being set up. The scope guard resets the flag and ends the
        // update also when Open throws; otherwise the preview would stay off and the view locked.
        FOpening = true;
        viewPrislapp->BeginUpdate();
        const auto done = qScopeGuard([this] {
            viewPrislapp->EndUpdate();
            FOpening = false;
        });
        // The frame can be executed again with other keys, so the old result is closed before the
        // parameters change and the query is opened anew.
        qryPrislappArkiv->Close();
        qryPrislappArkiv->ParamByName(QStringLiteral("Va_ID")).SetValue(FVa_ID);
        qryPrislappArkiv->ParamByName(QStringLiteral("Be_Id")).SetValue(FBe_Id);
        qryPrislappArkiv->ParamByName(QStringLiteral("Spr_Id")).SetValue(QString());
        qryPrislappArkiv->Open();
        // The alias and currency columns are named by what the first row holds.
        if (!qryPrislappArkiv->IsEmpty()) {
            qryPrislappArkiv->First();
            const auto caption = [this](const char* column, const char* field) {
                const QString text = qryPrislappArkiv->FieldByName(QString::fromLatin1(field))->AsString();
                // An empty name leaves the caption that is already there.
                if (!text.isEmpty())
                    viewPrislapp->ColumnByFieldName(QString::fromLatin1(column))->SetCaption(text);
            };
            caption("Alt_Vr_ID", "Alt_Vr_Navn");
            for (int i = 1; i <= 3; ++i) {
                // For i = 2, the field Valuta2 names both Pris2 and PS_Kalkylepris2. The first
                // calculation column has no digit in its name, so the names are chosen rather than
                // composed. The byte array must outlive both calls, as they get a pointer into it.
                const QByteArray valuta = "Valuta" + QByteArray::number(i);
                caption(i == 1 ? "Pris1" : i == 2 ? "Pris2" : "Pris3", valuta.constData());
                caption(i == 1 ? "PS_Kalkylepris" : i == 2 ? "PS_Kalkylepris2" : "PS_Kalkylepris3", valuta.constData());
            }
        }
        // Made once and reused by later runs. The cast holds because the constructor gives the
        // panel a QVBoxLayout. The viewer starts hidden, with "Prisfil mangler!" in its place
        // until a file is found.
        if (!pdfViewer) {
            pdfViewer = new TPdfView(pnlPreview);
            pdfViewer->setObjectName(QStringLiteral("pdfViewer"));
            static_cast<QVBoxLayout*>(pnlPreview->layout())->addWidget(pdfViewer, 1);
            ShowViewer(false);
        }
        qryPrislappArkiv->First();
    }
    // Must stand after the block: inside it FOpening is still set and the call would return
    // without showing anything.
    ShowCurrentFile();
}

void TfraPrislappArkiv::ShowViewer(bool on)
{
    // The viewer and the caption take turns in the panel. The viewer can be null, because
    // ApnePrislappfil may come here before the first Execute.
    if (pdfViewer)
        pdfViewer->setVisible(on);
    lblPrisfilMangler->setVisible(!on);
}

void TfraPrislappArkiv::ShowCurrentFile()
{
    // Nothing is shown during loading, from a nested call, with the box unticked or before Execute
    // has made the viewer.
    if (FOpening || FShowing || !cbPreview->isChecked() || !pdfViewer)
        return;
    FShowing = true;
    const auto done = qScopeGuard([this] { FShowing = false; });
    try {
        // Emptied before the new file is looked up, so that a row without a file cannot keep the
        // label of the article before it.
        pdfViewer->Clear();
        const QString file = PreviewFileName();
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            ShowViewer(true);
            pdfViewer->LoadWhenSettled(file);
        } else
            ShowViewer(false);
        pnlPreview->setVisible(cbPreview->isChecked());
        btnLagNyPrislapp->setVisible(cbPreview->isChecked());
        // isVisible is true only when all the parents are shown too, so a frame on a hidden page
        // does not ask for the focus.
        if (pdfViewer->isVisible())
            pdfViewer->setFocus();
    } catch (const std::exception& e) {
        // Shown here and not passed on, so a file that cannot be read does not break off the row
        // move or the Execute that led here.
        ShowError(PriceLabelErrorText(e));
    }
}

void TfraPrislappArkiv::ApnePrislappfil()
{
    // The file is looked for again at the click, as it may have come or gone since the row was
    // shown.
    const QString file = PreviewFileName();
    if (!file.isEmpty() && QFileInfo(file).isFile())
        ostrel::ui::Shell().OpenDocument(file);
    else
        ShowViewer(false);
}

void TfraPrislappArkiv::LagreIDokumentarkiv()
{
    const QString file = PreviewFileName();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        // Brings the panel in line with the missing file, if the preview is on.
        ShowCurrentFile();
        return;
    }
    // The title follows the number of rows listed, "Prislapp" for one and "Prislapper" from two,
    // while the file handed over is that of the current row alone.
    if (FDocumentArcive)
        FDocumentArcive->AddExistingFiles({file}, qryPrislappArkiv->RecordCount() < 2 ? QStringLiteral("Prislapp")
                                                                                      : QStringLiteral("Prislapper"));
    else
        ostrel::ui::Shell().OpenDocument(file);
}

void TfraPrislappArkiv::SePaVare()
{
    const QString vaId = CurrentVa_ID();
    if (!vaId.isEmpty())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), vaId);
}

void TfraPrislappArkiv::LagNyPrislapp()
{
    const QString vaId = CurrentVa_ID();
    // The window is opened by class name and reached through IExecuteByKey, so this frame does not
    // depend on its class. Both steps can give null, and then nothing happens. Without a current
    // row the window is still opened and gets an empty number.
    if (TfrmGenericMDIForm* labels = TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmPrislapp")))
        if (auto* target = dynamic_cast<IExecuteByKey*>(labels))
            target->Execute(vaId);
}
