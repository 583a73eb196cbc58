/*
 * Maintains the web-shop category tree and the links between categories and article groups. In the
 * form, the data set is the source: a post or delete rebuilds the tree, choosing a tree item moves
 * the data set, and the scroll that follows updates the picture. In the frame, the tree itself
 * holds the state, with the category id under Qt::UserRole and the chosen mark under Qt::UserRole
 * + 1. Execute loads the marks for a group, Toggle flips one, and Save replaces the group's stored
 * links with what is marked.
 */
#include "tfrminternettkategori.h"

#include "core/ui/kategoritre.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/utilities.h"

#include <QAction>
#include <QSet>
#include <QTreeWidgetItemIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel::ui;

namespace {
// Sorted for display, with the id as tie-breaker so that categories with equal Ikat_Sortering keep
// a stable order.
const TStatement kKategorier{
    {.Name = "TfrmInternettKategori.Kategorier",
     .SQL = "select Ikat_Id, Ikat_Hoved_Id, Ikat_Navn from InternetKategori order by Ikat_Sortering, Ikat_Id"}};
// Ids 3 and 7 give 8; an empty table has no maximum, so coalesce makes it 0 + 1 = 1.
const TStatement kNesteId{{.Name = "TfrmInternettKategori.NesteId",
                           .SQL = "select coalesce(max(Ikat_Id), 0) + 1 from InternetKategori"}};
const TStatement kValgteKategorier{
    {.Name = "TfraInternetVaregruppeKategori.Valgte",
     .SQL = "select Ivgk_Ikat_Id from InternetVaregruppeKategori where Ivgk_Vg_ID = :Vg order by Ivgk_Ikat_Id",
     .Params = {{"Vg", TParamType::Integer}}}};
const TStatement kSlettValgte{{.Name = "TfraInternetVaregruppeKategori.SlettValgte",
                               .SQL = "delete from InternetVaregruppeKategori where Ivgk_Vg_ID = :Vg",
                               .Params = {{"Vg", TParamType::Integer}}}};
// One statement inserts every link. Ids "4,9" with Vg 12 gives the rows (4, 12) and (9, 12); an
// empty text becomes an empty array and inserts nothing, which is how a group ends up without
// categories.
const TStatement kSettInnValgte{{.Name = "TfraInternetVaregruppeKategori.SettInnValgte",
                                 .SQL = "insert into InternetVaregruppeKategori (Ivgk_Ikat_Id, Ivgk_Vg_ID) "
                                        "select unnest(string_to_array(:Ids, ',')::integer[]), :Vg",
                                 .Params = {{"Ids", TParamType::Text}, {"Vg", TParamType::Integer}}}};

// Reads the saved rows with a query of its own, so the tree can have display order while the
// form's data set stays sorted by id and keeps its cursor. The parent id is passed on as a
// variant, so a null parent is not turned into 0.
QList<TKategoriRad> kategorier(const QString& connection)
{
    const std::unique_ptr<TDataSet> q = kKategorier.Open({}, connection);
    QList<TKategoriRad> rows;
    for (q->First(); !q->Eof(); q->Next())
        rows << TKategoriRad{q->FieldByName(QStringLiteral("Ikat_Id"))->AsInteger(),
                             q->FieldByName(QStringLiteral("Ikat_Hoved_Id"))->Value(), q->FieldByName(QStringLiteral("Ikat_Navn"))->AsString()};
    return rows;
}

// Creates the widgets and stores them in the public members of the form, so Form must be set
// before setupUi runs.
struct TKategoriUi {
    TfrmInternettKategori* Form;
    void setupUi(QWidget* page)
    {
        TfrmInternettKategori& f = *Form;
        page->setWindowTitle(QStringLiteral("Internettkategorier"));
        auto* layout = new QHBoxLayout(page);
        f.tvKategorier = new QTreeWidget(page);
        f.tvKategorier->setObjectName(QStringLiteral("tvKategorier"));
        f.tvKategorier->setHeaderLabel(QStringLiteral("Navn"));
        layout->addWidget(f.tvKategorier, 1);
        auto* right = new QVBoxLayout;
        auto* fields = new QFormLayout;
        // Derives the object name from the widget's type and the field, for example
        // "edtIkat_Navn", "chkIkat_Aktiv" or "memIkat_Beskrivelse", and records the field name as
        // a property for the form's data binding.
        const auto bind = [page](QWidget* w, const char* field) {
            w->setObjectName(QString::fromLatin1(qobject_cast<QLineEdit*>(w) ? "edt" : qobject_cast<QCheckBox*>(w) ? "chk" : "mem") +
                             QString::fromLatin1(field));
            w->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(field));
            return w;
        };
        auto* id = bind(new QLineEdit(page), "Ikat_Id");
        id->setToolTip(QStringLiteral("Ved ny post blir siste ledige id foreslått"));
        fields->addRow(QStringLiteral("Id"), id);
        fields->addRow(QStringLiteral("Hovedgruppe ID"), bind(new QLineEdit(page), "Ikat_Hoved_Id"));
        fields->addRow(QStringLiteral("Navn"), bind(new QLineEdit(page), "Ikat_Navn"));
        fields->addRow(QStringLiteral("Beskrivelse"), bind(new QPlainTextEdit(page), "Ikat_Beskrivelse"));
        fields->addRow(QStringLiteral("Sortering"), bind(new QLineEdit(page), "Ikat_Sortering"));
        fields->addRow(QStringLiteral("Varegruppelink"), bind(new QLineEdit(page), "Ikat_Vg_Id"));
        fields->addRow(bind(new QCheckBox(QStringLiteral("Aktiv"), page), "Ikat_Aktiv"));
        right->addLayout(fields);
        f.btnToppnivaa = new QPushButton(QStringLiteral("Toppnivå"), page);
        f.btnToppnivaa->setObjectName(QStringLiteral("btnToppnivaa"));
        right->addWidget(f.btnToppnivaa);
        f.imgBilde = new QLabel(page);
        f.imgBilde->setObjectName(QStringLiteral("imgBilde"));
        // Reserves room for the picture even when the category has none. VisBilde scales to the
        // label's current size.
        f.imgBilde->setMinimumSize(160, 160);
        f.imgBilde->setAlignment(Qt::AlignCenter);
        right->addWidget(f.imgBilde);
        right->addStretch();
        layout->addLayout(right, 1);
    }
};
} // namespace

TfrmInternettKategori::TfrmInternettKategori()
{
    // The handlers use the tree and the picture label, which do not exist until SetupForm has run.
    // That is why the data set is just described here and opened at the end of the constructor.
    tblInternetKategori = BuildDataSet(
        this, {.Name = QStringLiteral("tblInternetKategori"),
               .SQL = QStringLiteral("select * from dbo.InternetKategori order by Ikat_Id"),
               .UpdatingTable = QStringLiteral("dbo.InternetKategori"),
               .KeyFields = {QStringLiteral("Ikat_Id")},
               .Events = {.AfterPost = [this](TDataSet&) { ByggTre(); },
                          .AfterDelete = [this](TDataSet&) { ByggTre(); },
                          .OnNewRecord = [](TDataSet& d) {
                              // The id is read over the data set's own connection and can still be
                              // edited before the post.
                              d.FieldByName(QStringLiteral("Ikat_Id"))
                                  ->SetValue(kNesteId.Value({}, d.ConnectionName()));
                              d.FieldByName(QStringLiteral("Ikat_Aktiv"))->SetValue(1);
                          },
                          .AfterScroll = [this](TDataSet&) { VisBilde(); }}});
    TKategoriUi ui{this};
    SetupForm(ui);
    SetDescription({.MainDataSet = QStringLiteral("tblInternetKategori"), .MainTable = QStringLiteral("InternetKategori"),
                    .IdFieldname = QStringLiteral("Ikat_Id"), .LookupFieldname = QStringLiteral("Ikat_Navn")});
    connect(btnToppnivaa, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Toppnivaa(); }));
    // Choosing an item moves the data set to that category. FFollowing blocks this while ByggTre
    // fills the tree, when the current item changes without the user having chosen anything.
    connect(tvKategorier, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !FFollowing)
            ostrel::ui::RunGuarded([&] { tblInternetKategori->Locate(QStringLiteral("Ikat_Id"), item->data(0, Qt::UserRole)); });
    });
    tblInternetKategori->Open();
    // Opening the data set does not trigger a rebuild, so the first tree is built explicitly.
    ByggTre();
}

// Rebuilds the whole tree from the saved rows, since a post may have changed a name, a parent or
// the sorting.
void TfrmInternettKategori::ByggTre()
{
    FFollowing = true;
    ByggKategoriTre(tvKategorier, kategorier(tblInternetKategori->ConnectionName()));
    tvKategorier->expandAll();
    FFollowing = false;
}

// A category without a parent id lies at the top level, so the move consists of emptying that
// field.
void TfrmInternettKategori::Toppnivaa()
{
    if (!tblInternetKategori->Active() || tblInternetKategori->IsEmpty())
        return;
    // A row already being edited or inserted is left in that state, so the post below also saves
    // the user's other pending changes.
    if (tblInternetKategori->State() == TDataSetState::dsBrowse)
        tblInternetKategori->Edit();
    tblInternetKategori->FieldByName(QStringLiteral("Ikat_Hoved_Id"))->Clear();
    // The post triggers AfterPost, which rebuilds the tree with the category in its new place.
    tblInternetKategori->Post();
}

void TfrmInternettKategori::VisBilde()
{
    // FindField is used with a null test, so a row set without this column shows no picture
    // instead of failing.
    const TField* f = tblInternetKategori->FindField(QStringLiteral("Ikat_Vbl_Id"));
    const QString path = f && !f->IsNull() ? GetPicturePath(f->AsInteger(), tblInternetKategori->Database()) : QString();
    QPixmap picture;
    if (!path.isEmpty() && QFileInfo::exists(path))
        picture.load(path);
    // Covers no picture id, a missing file and a file that cannot be decoded; in each case the
    // previous category's picture must go.
    if (picture.isNull())
        imgBilde->clear();
    else
        imgBilde->setPixmap(picture.scaled(imgBilde->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- the categories of an article group -----------------------------------------------------

TfraInternetVaregruppeKategori::TfraInternetVaregruppeKategori(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraInternetVaregruppeKategori"));
    auto* layout = new QVBoxLayout(this);
    tvKategorier = new QTreeWidget(this);
    tvKategorier->setObjectName(QStringLiteral("tvKategorier"));
    tvKategorier->setHeaderLabel(QStringLiteral("Internettkategori"));
    // The tree shows its own actions as the popup menu, so adding the action to it is enough.
    tvKategorier->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(tvKategorier);
    pmiVelgIkkeVelg = new QAction(QStringLiteral("Velg"), this);
    pmiVelgIkkeVelg->setObjectName(QStringLiteral("pmiVelgIkkeVelg"));
    tvKategorier->addAction(pmiVelgIkkeVelg);
    // The popup text follows the current item's mark, and without a current item the command is
    // disabled.
    connect(tvKategorier, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        pmiVelgIkkeVelg->setEnabled(item);
        pmiVelgIkkeVelg->setText(item && item->data(0, Qt::UserRole + 1).toBool() ? QStringLiteral("Ikke velg") : QStringLiteral("Velg"));
    });
    connect(pmiVelgIkkeVelg, &QAction::triggered, this, ostrel::ui::Guarded([this] { Toggle(tvKategorier->currentItem()); }));
    connect(tvKategorier, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A double click on an item with children expands or collapses it in Qt, so it does not
        // also change the mark there.
        if (item && item->childCount() == 0)
            ostrel::ui::RunGuarded([&] { Toggle(item); });
    });
}

// Can be called again for another group: the items are reused and each one is marked or unmarked
// afresh.
void TfraInternetVaregruppeKategori::Execute(int vgId)
{
    Vg_ID = vgId;
    tvKategorier->setUpdatesEnabled(false);
    if (!FBuilt) {
        ByggKategoriTre(tvKategorier, kategorier(ostrel::db::kMainConnection));
        FBuilt = true;
    }
    const std::unique_ptr<TDataSet> links = kValgteKategorier.Open({{QStringLiteral("Vg"), vgId}});
    QSet<int> chosen;
    for (links->First(); !links->Eof(); links->Next())
        chosen.insert(links->Fields().at(0)->AsInteger());
    // Closes what the previous group had open; the loop then opens the parents of this group's
    // chosen categories.
    tvKategorier->collapseAll();
    for (QTreeWidgetItemIterator it(tvKategorier); *it; ++it) {
        const bool on = chosen.contains((*it)->data(0, Qt::UserRole).toInt());
        (*it)->setData(0, Qt::UserRole + 1, on);
        QFont font = (*it)->font(0);
        font.setBold(on);
        (*it)->setFont(0, font);
        (*it)->setForeground(0, on ? QBrush(Qt::blue) : QBrush());
        if (on && (*it)->parent())
            (*it)->parent()->setExpanded(true);
    }
    tvKategorier->setUpdatesEnabled(true);
    // The marks now equal what is stored, so a Save straight after this writes nothing.
    Modified = false;
}

// Flips the mark and gives the item the same look as Execute does: bold and blue when chosen,
// plain otherwise.
void TfraInternetVaregruppeKategori::Toggle(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const bool on = !item->data(0, Qt::UserRole + 1).toBool();
    item->setData(0, Qt::UserRole + 1, on);
    QFont font = item->font(0);
    font.setBold(on);
    item->setFont(0, font);
    item->setForeground(0, on ? QBrush(Qt::blue) : QBrush());
    pmiVelgIkkeVelg->setText(on ? QStringLiteral("Ikke velg") : QStringLiteral("Velg"));
    // Must be set before Save, which returns at once on an unmodified frame. OnChange runs in
    // between and so sees the change before it is stored.
    Modified = true;
    if (OnChange)
        OnChange();
    Save();
}

void TfraInternetVaregruppeKategori::Save()
{
    // Vg_ID is -1 until Execute has been given a group, and without one there is nothing to attach
    // links to.
    if (!Modified || Vg_ID < 0)
        return;
    QVariantList chosen;
    for (QTreeWidgetItemIterator it(tvKategorier); *it; ++it)
        if ((*it)->data(0, Qt::UserRole + 1).toBool())
            chosen << (*it)->data(0, Qt::UserRole).toInt();
    QStringList ids;
    for (const QVariant& id : chosen)
        ids << QString::number(id.toInt());
    // The delete and the insert belong together: without the transaction, a failing insert would
    // leave the group with no categories.
    TScopedTransaction tx(ostrel::db::kMainConnection);
    kSlettValgte.Exec({{QStringLiteral("Vg"), Vg_ID}});
    kSettInnValgte.Exec({{QStringLiteral("Vg"), Vg_ID}, {QStringLiteral("Ids"), ids.join(QLatin1Char(','))}});
    tx.Commit();
    // Reached after the commit alone; if a statement throws, the frame stays modified and a later
    // Save tries again.
    Modified = false;
}
