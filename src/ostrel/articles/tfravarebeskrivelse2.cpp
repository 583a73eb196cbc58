/*
 * Shows one article's description values in a grid and its symbols as cards, with a place for a
 * picture frame beside the cards. A host calls Execute with the article id, which is kept in FVaId
 * and used by both dialogs and by every later read. The descriptions come straight from a query,
 * while the symbols are copied from a query into a memory dataset from which the cards are made.
 * ApplySplitters sets the two splitters on each resize and when a picture frame is placed, and
 * FApplying keeps its own moves from being stored as the user's.
 */
#include "tfravarebeskrivelse2.h"

#include "symbolkort.h"
#include "tfrmvarebeskrivelsedlg.h"
#include "tvaresymboldlg.h"
#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

using namespace ostrel::articles;

namespace {

// Both names are the last part of a settings key. The stored number is the handle position that
// splitterMoved reports, counted in pixels from the left or top edge, not the size of the lower or
// right pane.
const QString kPictureWidth = QStringLiteral("PictureWidth");
const QString kPictureHeight = QStringLiteral("PictureHeight");

} // namespace

TfraVarebeskrivelse2::TfraVarebeskrivelse2(QWidget* parent) : TfraGeneric(parent)
{
    // The object name goes into the settings key of both splitter positions, so positions kept
    // under another name are not found again.
    setObjectName(QStringLiteral("fraVarebeskrivelse2"));
    qryVarebeskrivelse = BuildDataSet(this, {.Name = "qryVarebeskrivelse",
                                             .SQL = "select * from dbo.VareBeskrivelseVerdier(:Va_ID)"});
    // A symbol without a category still gets its row through the left join, with an empty
    // Syk_Navn; a link to a symbol that does not exist gives no row.
    qryVareSymbol = BuildDataSet(this, {.Name = "qryVareSymbol",
                                        .SQL = "select s.Sym_Id, s.Sym_Syk_Id, s.Sym_Navn, k.Syk_Navn, s.Sym_Filnavn\n"
                                               "from VareSymbol vs\n"
                                               "join Symbol s on s.Sym_Id = vs.Vas_Sym_Id\n"
                                               "left join Symbolkategori k on k.Syk_Id = s.Sym_Syk_Id\n"
                                               "where vs.Vas_Va_Id = :Va_ID\n"
                                               "order by s.Sym_Syk_Id, s.Sym_Id"});
    memSymboler = BuildDataSet(this, {.Name = "memSymboler"});
    DeklarerSymbolFelter(*memSymboler);

    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnEndreBeskrivelser = new QPushButton(QStringLiteral("Endre beskrivelser..."), this);
    btnEndreBeskrivelser->setObjectName(QStringLiteral("btnEndreBeskrivelser"));
    bar->addWidget(btnEndreBeskrivelser);
    bar->addStretch();
    lay->addLayout(bar);

    // Qt::Vertical stacks the panes, so this handle moves up and down and its position is a
    // height. The other splitter, splVertikal, has its panes side by side.
    splHorisontal = new QSplitter(Qt::Vertical, this);
    splHorisontal->setObjectName(QStringLiteral("splHorisontal"));
    splHorisontal->setChildrenCollapsible(false);
    auto* grid = new TGrid(splHorisontal);
    grid->setObjectName(QStringLiteral("cxgrVarebeskrivelse"));
    viewVarebeskrivelse = new TGridView(grid, QStringLiteral("viewVarebeskrivelse"));
    viewVarebeskrivelse->SetDataSet(qryVarebeskrivelse);
    AddViewColumns(viewVarebeskrivelse,
                   {{"Bk_Navn", "Kategori"}, {"Vab_Gruppe", "Gruppe"}, {"B_Navn", "Verdi"}, {"Vab_Info", "Info"}, {"B_Bilde", "Bilde"}});
    gbBilderOgSymboler = new QGroupBox(QStringLiteral("Bilder og symboler"), splHorisontal);
    gbBilderOgSymboler->setObjectName(QStringLiteral("gbBilderOgSymboler"));
    auto* bottom = new QVBoxLayout(gbBilderOgSymboler);
    splVertikal = new QSplitter(Qt::Horizontal, gbBilderOgSymboler);
    splVertikal->setObjectName(QStringLiteral("splVertikal"));
    gbPictures = new QGroupBox(splVertikal);
    gbPictures->setObjectName(QStringLiteral("gbPictures"));
    // PlacePictures adds the frame through gbPictures->layout(), so the layout must exist from the
    // start.
    new QVBoxLayout(gbPictures);
    gbPictures->hide();
    lvSymboler = LagSymbolKortliste(splVertikal, "lvSymboler");
    lvSymboler->setContextMenuPolicy(Qt::CustomContextMenu);
    bottom->addWidget(splVertikal);
    lay->addWidget(splHorisontal, 1);

    pmBeskrivelser = new QMenu(this);
    pmBeskrivelser->setObjectName(QStringLiteral("pmBeskrivelser"));
    pmiEndreBeskrivelser = pmBeskrivelser->addAction(QStringLiteral("Endre beskrivelser..."));
    pmiEndreBeskrivelser->setObjectName(QStringLiteral("pmiEndreBeskrivelser"));
    pmSymboler = new QMenu(this);
    pmSymboler->setObjectName(QStringLiteral("pmSymboler"));
    pmiEndreSymboler = pmSymboler->addAction(QStringLiteral("Endre symboler..."));
    pmiEndreSymboler->setObjectName(QStringLiteral("pmiEndreSymboler"));
    viewVarebeskrivelse->SetPopupMenu(pmBeskrivelser);
    // The action is enabled anew each time the menu opens, while pmiEndreBeskrivelser gets its
    // state from Execute. Qt gives the position in viewport coordinates, hence the mapping through
    // the viewport.
    connect(lvSymboler, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmiEndreSymboler->setEnabled(!FVaId.isEmpty());
        pmSymboler->popup(lvSymboler->viewport()->mapToGlobal(at));
    });

    connect(btnEndreBeskrivelser, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { EndreBeskrivelser(); }));
    connect(pmiEndreBeskrivelser, &QAction::triggered, this, ostrel::ui::Guarded([this] { EndreBeskrivelser(); }));
    connect(pmiEndreSymboler, &QAction::triggered, this, ostrel::ui::Guarded([this] { EndreSymboler(); }));
    // A position is stored as soon as the handle moves, so there is nothing to save when the page
    // closes.
    connect(splHorisontal, &QSplitter::splitterMoved, this, [this](int pos) {
        if (!FApplying)
            ostrel::ui::UserSettings()->setValue(ostrel::ui::WindowKey(objectName()) + QLatin1Char('/') + kPictureHeight, pos);
    });
    connect(splVertikal, &QSplitter::splitterMoved, this, [this](int pos) {
        if (!FApplying)
            ostrel::ui::UserSettings()->setValue(ostrel::ui::WindowKey(objectName()) + QLatin1Char('/') + kPictureWidth, pos);
    });
}

TfraVarebeskrivelse2::~TfraVarebeskrivelse2() = default;

// An empty id leaves the description query closed and turns off both ways to change the values,
// but LesSymboler still runs so that the cards follow the new id.
void TfraVarebeskrivelse2::Execute(const QString& vaId)
{
    FVaId = vaId;
    qryVarebeskrivelse->Close();
    btnEndreBeskrivelser->setEnabled(!vaId.isEmpty());
    pmiEndreBeskrivelser->setEnabled(!vaId.isEmpty());
    if (!vaId.isEmpty()) {
        qryVarebeskrivelse->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
        qryVarebeskrivelse->Open();
    }
    LesSymboler();
}

// Closes the description query and nothing else: FVaId and the symbol cards stay as they are.
void TfraVarebeskrivelse2::Close()
{
    qryVarebeskrivelse->Close();
}

void TfraVarebeskrivelse2::LesSymboler()
{
    // The memory set is reopened before the id is tested, because VisSymbolKort reads it whether
    // there is an article or not.
    memSymboler->Close();
    memSymboler->Open();
    if (!FVaId.isEmpty()) {
        qryVareSymbol->Close();
        qryVareSymbol->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
        qryVareSymbol->Open();
        for (qryVareSymbol->First(); !qryVareSymbol->Eof(); qryVareSymbol->Next())
            LeggTilSymbol(*memSymboler, *qryVareSymbol);
        // The rows have been copied by now and the cards are made from memSymboler, so the query
        // need not stay open.
        qryVareSymbol->Close();
    }
    VisSymbolKort(lvSymboler, *memSymboler);
}

void TfraVarebeskrivelse2::EndreBeskrivelser()
{
    // The button and the menu action start enabled and are first set by Execute, so a click before
    // that ends here.
    if (FVaId.isEmpty())
        return;
    std::unique_ptr<TfrmVarebeskrivelseDlg> dlg(CreateForm<TfrmVarebeskrivelseDlg>(this));
    // Execute gets a reference to FVaId and assigns it to itself, which QString allows.
    if (dlg->Execute(FVaId))
        Execute(FVaId);
}

void TfraVarebeskrivelse2::EndreSymboler()
{
    if (FVaId.isEmpty())
        return;
    {
        // The inner block destroys the dialog before the cards are read again.
        std::unique_ptr<TVareSymbolDlg> dlg(CreateForm<TVareSymbolDlg>(this));
        dlg->Execute(FVaId);
    }
    LesSymboler();
}

void TfraVarebeskrivelse2::PlacePictures(QWidget* frame)
{
    // setParent hides a widget, so the frame has to be shown again. The group must be shown before
    // ApplySplitters, which skips the width split while the group is hidden. From here on
    // gbPictures owns the frame.
    frame->setParent(gbPictures);
    gbPictures->layout()->addWidget(frame);
    frame->show();
    gbPictures->show();
    ApplySplitters();
}

void TfraVarebeskrivelse2::resizeEvent(QResizeEvent* event)
{
    TfraGeneric::resizeEvent(event);
    ApplySplitters();
}

// The kept positions, else the bottom group takes half the height of a low frame and 70 % of a
// higher one, and the picture group 30 % of the width.
void TfraVarebeskrivelse2::ApplySplitters()
{
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    const QString key = ostrel::ui::WindowKey(objectName()) + QLatin1Char('/');
    FApplying = true;
    const int total = splHorisontal->height() - splHorisontal->handleWidth();
    // Before the first layout the splitter may have no height to share out, and then the sizes are
    // left alone.
    if (total > 0) {
        const QVariant kept = settings->value(key + kPictureHeight);
        int bottom;
        // With nothing kept, a frame 400 high gets two equal halves, and one 606 high with a 6
        // pixel handle has 600 to share and gives 420 to the bottom group.
        if (kept.isValid())
            bottom = total - (kept.toInt() - 1);
        else
            bottom = height() < 480 ? total / 2 : int(std::lround(0.7 * total));
        // A position kept from a larger window can lie outside this one; the limits keep both
        // sizes from becoming negative.
        bottom = qBound(0, bottom, total);
        splHorisontal->setSizes({total - bottom, bottom});
    }
    // isVisibleTo asks whether the group would show once this page does, so the split is also set
    // while the page itself is still hidden.
    if (gbPictures->isVisibleTo(this)) {
        const int width = splVertikal->width() - splVertikal->handleWidth();
        const QVariant kept = settings->value(key + kPictureWidth);
        const int pictures = qBound(0, kept.isValid() ? kept.toInt() - 1 : int(std::lround(0.3 * this->width())), qMax(0, width));
        splVertikal->setSizes({pictures, qMax(0, width - pictures)});
    }
    FApplying = false;
}
