/*
 * Shows the category tree and keeps the article's choices as data roles on its nodes until they
 * are saved. Execute builds the tree the first time, then clears the marks and sets them from the
 * database for the given article. User changes go through SetChosen and ToggleMain, which repaint
 * the node and call Touch to set the modified flag and emit Changed. Save collects the marks from
 * the tree and writes them in one call. Deleting the links and synchronising the variants go
 * straight to the database instead of waiting for Save.
 */
#include "tfrainternetvarekategori.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/kategoritre.h"
#include "core/statements.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <functional>

using ostrel::db::kMainConnection;

namespace {

// Rows without a parent id come first, the rest grouped by parent id.
const TStatement kCategories{{.Name = "TfraInternetVareKategori.Kategorier",
                              .SQL = "select Ikat_Id, Ikat_Hoved_Id, Ikat_Navn, Ikat_Beskrivelse, Ikat_Aktiv from "
                                     "InternetKategori order by Ikat_Hoved_Id nulls first, Ikat_Id"}};
const TStatement kMainCategory{{.Name = "TfraInternetVareKategori.Hovedkategori",
                                .SQL = "select Va_Hoved_Ikat_Id from Vare where Va_ID = :Va",
                                .Params = {{"Va", TParamType::Text}}}};
const TStatement kChosen{{.Name = "TfraInternetVareKategori.Valgte",
                          .SQL = "select Ivt_Ikat_Id from InternetVareKategori where Ivk_Va_ID = :Va order by Ivt_Ikat_Id",
                          .Params = {{"Va", TParamType::Text}}}};
// The ids travel as text in the form of an array literal, which the cast turns into integer[];
// Save builds that text.
const TStatement kSave{{.Name = "TfraInternetVareKategori.Lagre",
                        .SQL = "select dbo.LagreVareInternettKategorier(:Va, cast(:Ids as integer[]), :Hoved)",
                        .Params = {{"Va", TParamType::Text}, {"Ids", TParamType::Text}, {"Hoved", TParamType::Integer}}}};
const TStatement kRemove{{.Name = "TfraInternetVareKategori.Fjern",
                          .SQL = "delete from InternetVareKategori where Ivk_Va_ID = :Va",
                          .Params = {{"Va", TParamType::Text}}}};
// Takes just the article number, so it cannot see marks that exist only in the tree.
const TStatement kSyncAll{{.Name = "TfraInternetVareKategori.SynkroniserAlle",
                           .SQL = "select dbo.SynkroniserVareInternettKategorier(:Va)",
                           .Params = {{"Va", TParamType::Text}}}};

} // namespace

TfraInternetVareKategori::TfraInternetVareKategori(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraInternetVareKategori1"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bDeleteInternetCategoryLink = new QPushButton(QStringLiteral("Slett link til internettkategorier"), this);
    bDeleteInternetCategoryLink->setObjectName(QStringLiteral("bDeleteInternetCategoryLink"));
    bar->addWidget(bDeleteInternetCategoryLink);
    btnSynkroniser = new QToolButton(this);
    btnSynkroniser->setObjectName(QStringLiteral("btnSynkroniser"));
    btnSynkroniser->setText(QStringLiteral("Synkroniser til ..."));
    btnSynkroniser->setPopupMode(QToolButton::InstantPopup);
    auto* syncMenu = new QMenu(btnSynkroniser);
    actSynkroniserAlle = syncMenu->addAction(QStringLiteral("alle varianter"));
    actSynkroniserAlle->setObjectName(QStringLiteral("actSynkroniserAlle"));
    btnSynkroniser->setMenu(syncMenu);
    bar->addWidget(btnSynkroniser);
    bar->addStretch();
    lay->addLayout(bar);
    tlKategorier = new QTreeWidget(this);
    tlKategorier->setObjectName(QStringLiteral("tlKategorier"));
    tlKategorier->setHeaderLabels({QStringLiteral("Ikat_Navn"), QStringLiteral("Ikat_Beskrivelse"), QStringLiteral("Ikat_Aktiv")});
    // Without this policy the tree would not emit customContextMenuRequested, and the menu below
    // would not open.
    tlKategorier->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(tlKategorier, 1);

    pmKategori = new QMenu(this);
    pmKategori->setObjectName(QStringLiteral("pmKategori"));
    pmiVelg = pmKategori->addAction(QStringLiteral("Velg"));
    pmiVelg->setObjectName(QStringLiteral("pmiVelg"));
    pmiIkkeVelg = pmKategori->addAction(QStringLiteral("Ikke velg"));
    pmiIkkeVelg->setObjectName(QStringLiteral("pmiIkkeVelg"));
    pmiHovedkategori = pmKategori->addAction(QStringLiteral("Bruk som hovedkategori på denne varen"));
    pmiHovedkategori->setObjectName(QStringLiteral("pmiHovedkategori"));
    // The menu works on the current node. With no current node both flags are false, and the
    // actions then do nothing, since SetChosen and ToggleMain return on null. The main category
    // action is enabled for a chosen node only, and its caption tells which way it will toggle.
    connect(tlKategorier, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = tlKategorier->currentItem();
        const bool chosen = item && item->data(0, ChosenRole).toBool();
        const bool main = item && item->data(0, MainRole).toBool();
        pmiHovedkategori->setEnabled(chosen);
        pmiHovedkategori->setText(main ? QStringLiteral("Ikke bruk som hovedkategori på denne varen")
                                       : QStringLiteral("Bruk som hovedkategori på denne varen"));
        pmKategori->popup(tlKategorier->viewport()->mapToGlobal(at));
    });
    connect(pmiVelg, &QAction::triggered, this, ostrel::ui::Guarded([this] { SetChosen(tlKategorier->currentItem(), true); }));
    connect(pmiIkkeVelg, &QAction::triggered, this, ostrel::ui::Guarded([this] { SetChosen(tlKategorier->currentItem(), false); }));
    connect(pmiHovedkategori, &QAction::triggered, this, ostrel::ui::Guarded([this] { ToggleMain(tlKategorier->currentItem()); }));
    // A double-click chooses only a category without sub-categories.
    connect(tlKategorier, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The choice is toggled, so a second double-click takes it back.
        ostrel::ui::RunGuarded([this, item] {
            if (item && item->childCount() == 0)
                SetChosen(item, !item->data(0, ChosenRole).toBool());
        });
    });
    connect(bDeleteInternetCategoryLink, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettLinker(); }));
    connect(actSynkroniserAlle, &QAction::triggered, this, ostrel::ui::Guarded([this] { SynkroniserAlle(); }));
}

TfraInternetVareKategori::~TfraInternetVareKategori() = default;

// Runs in two passes: the rows give the tree builder id, parent and name, while the description
// and active texts wait in a map by id until the nodes exist.
void TfraInternetVareKategori::Build()
{
    const std::unique_ptr<TDataSet> qRows = kCategories.Open();
    TDataSet& q = *qRows;
    QList<ostrel::ui::TKategoriRad> rows;
    QHash<int, QStringList> more;
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.FieldByName(QStringLiteral("Ikat_Id"))->AsInteger();
        // The parent is passed on as a variant, so that a null parent stays different from an id
        // of 0.
        rows << ostrel::ui::TKategoriRad{id, q.FieldByName(QStringLiteral("Ikat_Hoved_Id"))->Value(),
                                         q.FieldByName(QStringLiteral("Ikat_Navn"))->AsString()};
        more.insert(id, {q.FieldByName(QStringLiteral("Ikat_Beskrivelse"))->AsString(),
                         q.FieldByName(QStringLiteral("Ikat_Aktiv"))->AsBoolean() ? QStringLiteral("Ja") : QStringLiteral("Nei")});
    }
    FItems = ostrel::ui::ByggKategoriTre(tlKategorier, rows);
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it) {
        it.value()->setText(1, more.value(it.key()).value(0));
        it.value()->setText(2, more.value(it.key()).value(1));
    }
    if (tlKategorier->topLevelItemCount() > 0)
        tlKategorier->setCurrentItem(tlKategorier->topLevelItem(0));
    // Set last, so that an exception on the way leaves it false and the next Execute builds the
    // tree again.
    FBuilt = true;
}

void TfraInternetVareKategori::Execute(const QString& vaId)
{
    FVaId = vaId;
    if (!FBuilt)
        Build();
    // The nodes are reused from article to article, so the marks of the previous one must be
    // cleared first. With an empty number the tree stays unmarked.
    for (QTreeWidgetItem* item : std::as_const(FItems)) {
        item->setData(0, ChosenRole, false);
        item->setData(0, MainRole, false);
        Paint(item);
    }
    tlKategorier->collapseAll();
    if (!vaId.isEmpty()) {
        // A null main category becomes 0 here and so matches no node with another id.
        const int main = kMainCategory.Value({{QStringLiteral("Va"), vaId}})
                             .toInt();
        const std::unique_ptr<TDataSet> qRows = kChosen.Open({{QStringLiteral("Va"), vaId}});
        TDataSet& q = *qRows;
        for (q.First(); !q.Eof(); q.Next()) {
            const int id = q.FieldByName(QStringLiteral("Ivt_Ikat_Id"))->AsInteger();
            // A link to a category that is not in the tree has no node to mark and is passed over.
            QTreeWidgetItem* item = FItems.value(id);
            if (!item)
                continue;
            item->setData(0, ChosenRole, true);
            // The main mark is set only on a category that is also among the links. With main
            // category 7 and links 3 and 7, node 3 turns blue and node 7 red.
            item->setData(0, MainRole, id == main);
            Paint(item);
            // Opens the ancestors so that the chosen node can be seen; the node itself is not
            // expanded.
            for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
                p->setExpanded(true);
        }
    }
    // The marks above were set directly on the nodes and not through SetChosen, so loading an
    // article does not emit Changed.
    FModified = false;
}

// Main wins over chosen in the colour. An empty brush gives the node back its default text colour,
// so the same method also removes a mark.
void TfraInternetVareKategori::Paint(QTreeWidgetItem* item)
{
    const bool chosen = item->data(0, ChosenRole).toBool(), main = item->data(0, MainRole).toBool();
    for (int c = 0; c < item->columnCount(); ++c) {
        QFont f = item->font(c);
        f.setBold(chosen || main);
        item->setFont(c, f);
        item->setForeground(c, main ? QBrush(Qt::red) : chosen ? QBrush(Qt::blue) : QBrush());
    }
}

void TfraInternetVareKategori::Touch()
{
    // The flag is set before the signal, so a receiver that asks Modified() gets true.
    FModified = true;
    emit Changed(this);
}

void TfraInternetVareKategori::SetChosen(QTreeWidgetItem* item, bool chosen)
{
    if (!item || FVaId.isEmpty())
        return;
    item->setData(0, ChosenRole, chosen);
    // A main category has to be a chosen one, so taking away the choice takes away the main mark
    // too.
    if (!chosen)
        item->setData(0, MainRole, false);
    Paint(item);
    Touch();
}

// Keeps at most one main category: turning it on for a node removes it from the others, and
// turning it off leaves the article with none.
void TfraInternetVareKategori::ToggleMain(QTreeWidgetItem* item)
{
    if (!item || FVaId.isEmpty() || !item->data(0, ChosenRole).toBool())
        return;
    const bool main = !item->data(0, MainRole).toBool();
    for (QTreeWidgetItem* other : std::as_const(FItems))
        if (other != item && other->data(0, MainRole).toBool()) {
            other->setData(0, MainRole, false);
            Paint(other);
        }
    item->setData(0, MainRole, main);
    Paint(item);
    Touch();
}

void TfraInternetVareKategori::Save()
{
    if (!FModified || FVaId.isEmpty())
        return;
    // Parents before their children, as the tree shows them.
    QStringList ids;
    // Stays null when no node is marked as main, and is then sent as null.
    QVariant main;
    for (QTreeWidgetItemIterator it(tlKategorier); *it; ++it)
        if ((*it)->data(0, ChosenRole).toBool()) {
            ids << QString::number((*it)->data(0, Qt::UserRole).toInt());
            if ((*it)->data(0, MainRole).toBool())
                main = (*it)->data(0, Qt::UserRole).toInt();
        }
    // With nodes 3 and 7 chosen and 7 as main, the call gets "{3,7}" and 7; with nothing chosen it
    // gets "{}" and null, an empty list rather than no call.
    kSave.Exec({{QStringLiteral("Va"), FVaId},
                {QStringLiteral("Ids"), QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}')},
                    {QStringLiteral("Hoved"), main}});
    // Reached only when the call did not throw, so after a failure the choices still count as
    // modified and Save can be tried again.
    FModified = false;
}

void TfraInternetVareKategori::SlettLinker()
{
    if (FVaId.isEmpty())
        return;
    // Reloads the marks on the way out, also when the delete throws, so the tree shows what the
    // database holds. The inner guard is needed because an exception leaving a scope guard's
    // destructor would end the program. The reload also drops choices not yet saved.
    const auto reload = qScopeGuard([this] { ostrel::ui::RunGuarded([this] { Execute(FVaId); }); });
    kRemove.Exec({{QStringLiteral("Va"), FVaId}});
}

void TfraInternetVareKategori::SynkroniserAlle()
{
    if (FVaId.isEmpty())
        return;
    kSyncAll.Exec({{QStringLiteral("Va"), FVaId}});
    // Comes after the call, so the message is not shown when the call throws.
    ShowInformation(QStringLiteral("Fullført synkronisering til alle varianter"));
}
