/*
 * Builds the article group frame and the article group record window. In the frame, the data
 * module's group dataset is the shared state: the tree moves its current row, and its signals in
 * turn rebuild the tree and reload the web-shop categories. FFollowing breaks that circle while
 * the tree is being filled. The record window has datasets of its own, a group and its articles as
 * master and detail, and takes article rows dragged from other grids. Drops pass from the event
 * filter to FlyttVarer, which updates the articles by statement and reads the list again.
 */
#include "articlegroups.h"

#include "core/ui/kategoritre.h"
#include "tfrminternettkategori.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel::ui;

namespace {
// Touches the articles of one group without changing anything else in them: just the change date
// and the user are set.
const TStatement kStempleVarer{
    {.Name = "TfraVaregruppe.StempleVarer",
     .SQL = "update Vare set Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser() where Va_Vg_ID = :Vg",
     .Params = {{"Vg", TParamType::Integer}}}};
// Moves one article per execution. The article number is a text parameter, so it is matched as
// text, while the group id is an integer.
const TStatement kFlyttVare{{.Name = "TfrmVaregruppe.FlyttVare",
                             .SQL = "update Vare set Va_Vg_ID = :Vg where Va_ID = :Va",
                             .Params = {{"Vg", TParamType::Integer}, {"Va", TParamType::Text}}}};

// A change of a group's VAT codes abroad changes what its articles cost there.
void stampArticles(TDataSet& d)
{
    // A row without a group field or with a null group has no articles to stamp, so nothing is
    // run.
    const TField* vg = d.FindField(QStringLiteral("Vgla_Vg_Id"));
    if (!vg || vg->IsNull())
        return;
    // Runs on the connection of the dataset that raised the event, not on one chosen here.
    kStempleVarer.Exec({{QStringLiteral("Vg"), vg->Value()}}, d.ConnectionName());
}
} // namespace

// The tab pages are built before the signals are connected, because the handlers use pcVaregruppe
// and fraInternetKategorier.
TfraVaregruppe::TfraVaregruppe(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraVaregruppe"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    tvVaregrupper = new QTreeWidget(this);
    tvVaregrupper->setObjectName(QStringLiteral("tvVaregrupper"));
    tvVaregrupper->setHeaderLabel(QStringLiteral("Varegrupper"));
    left->addWidget(tvVaregrupper);
    btnRotNivaa = new QPushButton(QStringLiteral("Flytt gruppe til rot nivå"), this);
    btnRotNivaa->setObjectName(QStringLiteral("btnRotNivaa"));
    left->addWidget(btnRotNivaa);
    layout->addLayout(left, 1);

    pcVaregruppe = new QTabWidget(this);
    pcVaregruppe->setObjectName(QStringLiteral("pcVaregruppe"));
    layout->addWidget(pcVaregruppe, 2);
    // Names its dataset without declaring one under Own, in contrast to the two register frames
    // built after it.
    fraDetaljer = NewRegisterFrame(
        pcVaregruppe, QStringLiteral("fraDetaljer"),
        {.DataSet = QStringLiteral("Varegruppe"),
         .Fields = {TextField("Vg_ID", "Id"), TextField("Vg_Navn", "Navn"), TextField("Vg_Hoved_Vg_ID", "Hovedgruppe Id"), TextField("Vg_Bits", "Bits"),
                    TextField("Vg_SalgskontoPliktig", "Salgskonto pliktig"), TextField("Vg_SalgskontoFritt", "Salgskonto fritt"),
                    TextField("Vg_Varekostnadkonto", "Varekostnad"), LookupField("Vg_Mva_Id", "M.v.a. kode:", "Mvakode"),
                    LookupField("Vg_TaMedHjem_Mva_Id", "M.v.a. kode ta med hjem:", "Mvakode"),
                    TextField("Vg_RapportFlagg", "Rapportering"),
                    LookupField("Vg_Bor_ID", "Butikkområde:", "ButikkOmraade"),
                    CheckField("Vg_Internett", "Internett"), TextField("Vg_Fargekode", "Fargekode"),
                    LookupField("Vg_Agr_Id", "Attributtgruppe:", "AttributtGruppeNavnNr"),
                    TextField("Vg_Varenavn", "Navn ved varenavn oppbygging:"), TextField("Vg_VareflyttFraKonto", "Vareflytting fra konto"),
                    TextField("Vg_VareflyttTilKonto", "Vareflytting til konto"), CheckField("Vg_IkkeKonterVareflytt", "Ikke konter vareflytting"),
                    LookupField("Vg_Ba_id", "Bilagsart", "Bilagsart"),
                    TextField("Vg_MerkelappMalDokument", "Maldokument for merkelapp:"),
                    CheckField("Vg_SynligSalgsbudsjett", "Synlig i salgsbudsjett"), CheckField("Vg_IkkeSalgsvare", "Ikke salgsvare"),
                    LookupField("Vg_Ttg_Id", "Tolltariff-gruppe:", "TolltariffGruppe"),
                    CheckField("Vg_Miljogebyr", "Varer i denne gruppen er miljøgebyr"),
                    CheckField("Vg_Visningsvare", "Varer i denne gruppen er visningsvarer")}});
    pcVaregruppe->addTab(fraDetaljer, QStringLiteral("Detaljer"));
    // The voucher types are a plain table with no master, so this page shows the same rows
    // whichever group is chosen.
    fraBilagsarter = NewRegisterFrame(pcVaregruppe, QStringLiteral("fraBilagsarter"),
                                   {.DataSet = QStringLiteral("tblBilagsart"),
                                    .Own = {{.Name = QStringLiteral("tblBilagsart"), .SQL = QStringLiteral("select * from dbo.Bilagsart order by Ba_id"),
                                             .UpdatingTable = QStringLiteral("dbo.Bilagsart"), .KeyFields = {QStringLiteral("Ba_id")}}},
                                    .Columns = {{QStringLiteral("Ba_id"), QStringLiteral("Bilagskode")},
                                                {QStringLiteral("Ba_Navn"), QStringLiteral("Bilagstekst")}}});
    pcVaregruppe->addTab(fraBilagsarter, QStringLiteral("Bilagsarter"));
    // A detail of the chosen group with one row per country, keyed by country and group together.
    // La_Navn and MvaNavn come from the joins and not from VaregruppeLandMva, so they are listed
    // as read-only. MvaNavn falls back to the rate as text when a code has no name. The articles
    // are stamped after a post but before a delete, since stampArticles reads the group id from
    // the row, which must still be there.
    fraAndreMvaKoder = NewRegisterFrame(
        pcVaregruppe, QStringLiteral("fraAndreMvaKoder"),
        {.DataSet = QStringLiteral("qryVaregruppeLandMva"),
         .Own = {{.Name = QStringLiteral("qryVaregruppeLandMva"),
                  .SQL = QStringLiteral("select v.*, la.La_Navn, coalesce(m.Mva_Navn, m.Mva_Sats::text) as MvaNavn\n"
                                        "from VaregruppeLandMva v left join Land la on la.La_ID = v.Vgla_La_Id\n"
                                        "left join Mvakode m on m.Mva_ID = v.Vgla_Mva_Id\n"
                                        "where v.Vgla_Vg_Id = :Vg_ID order by v.Vgla_La_Id"),
                  .UpdatingTable = QStringLiteral("dbo.VaregruppeLandMva"),
                  .KeyFields = {QStringLiteral("Vgla_La_Id"), QStringLiteral("Vgla_Vg_Id")},
                  .Master = QStringLiteral("Varegruppe"), .MasterFields = {QStringLiteral("Vg_ID")},
                  .ReadOnlyFields = {QStringLiteral("La_Navn"), QStringLiteral("MvaNavn")},
                  .Events = {.AfterPost = stampArticles,
                             .BeforeDelete = stampArticles,
                             .OnNewRecord = [](TDataSet& d) {
                                 // The country column is left for the user, but the group half of
                                 // the key has to come from the current group.
                                 d.FieldByName(QStringLiteral("Vgla_Vg_Id"))
                                     ->SetValue(dmDataModul->Varegruppe->FieldByName(QStringLiteral("Vg_ID"))->Value());
                             }}}},
         .Columns = {{QStringLiteral("Vgla_La_Id"), QStringLiteral("Land"), QStringLiteral("Land")},
                     {QStringLiteral("Vgla_Mva_Id"), QStringLiteral("Mva"), QStringLiteral("Mvakode")}}});
    pcVaregruppe->addTab(fraAndreMvaKoder, QStringLiteral("Andre mva-koder"));
    fraInternetKategorier = new TfraInternetVaregruppeKategori(pcVaregruppe);
    fraInternetKategorier->FrameCreate();
    pcVaregruppe->addTab(fraInternetKategorier, QStringLiteral("Internett kategorier"));
    // The categories are edited outside the group row itself, so this callback is what carries a
    // change there over to the group dataset.
    fraInternetKategorier->OnChange = [this] {
        // The group counts as changed: into editing with its own key written back.
        TDataSet* d = MainDataSet();
        // A group already being edited or inserted keeps that state and its pending values.
        if (d->State() == TDataSetState::dsBrowse)
            d->Edit();
        d->FieldByName(QStringLiteral("Vg_ID"))->SetValue(d->FieldByName(QStringLiteral("Vg_ID"))->Value());
    };

    connect(btnRotNivaa, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { FlyttTilRotNivaa(); }));
    // A click in the tree moves the dataset to the group whose id the item holds as user data. The
    // item is null when the tree loses its current item, and FFollowing is set while ByggTre
    // selects one itself; neither may move the dataset.
    connect(tvVaregrupper, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !FFollowing)
            ostrel::ui::RunGuarded([&] { MainDataSet()->Locate(QStringLiteral("Vg_ID"), item->data(0, Qt::UserRole)); });
    });
    // Both a change of page and a change of group lead to GruppeEndret, so the category page
    // catches up when it is brought forward and follows the group while it is in front.
    connect(pcVaregruppe, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int) { GruppeEndret(); }));
    connect(MainDataSet(), &TDataSet::currentChanged, this, [this] { ostrel::ui::RunGuarded([this] { GruppeEndret(); }); });
    // Changes signalled during an edit or insert are passed over, so the tree is not rebuilt under
    // the user while a group is half typed.
    connect(MainDataSet(), &TDataSet::recordChanged, this, [this] {
        if (MainDataSet()->State() == TDataSetState::dsBrowse)
            ostrel::ui::RunGuarded([this] { ByggTre(); });
    });
}

// The dataset belongs to the data module and not to this frame, so moving its row or putting it
// into editing affects whatever else uses it.
TDataSet* TfraVaregruppe::MainDataSet() const
{
    return dmDataModul->Varegruppe;
}

// The tree comes last because ByggTre reads the group dataset and does nothing while that is
// inactive.
void TfraVaregruppe::Execute()
{
    fraDetaljer->Execute();
    fraBilagsarter->Execute();
    fraAndreMvaKoder->Execute();
    ByggTre();
}

// Rebuilds the whole tree from the rows of the dataset and selects the current group again.
void TfraVaregruppe::ByggTre()
{
    TDataSet* d = MainDataSet();
    if (!d->Active())
        return;
    // Cells are read by row number and field index, so the dataset's current row does not move and
    // no currentChanged follows from the loop. The parent id is handed on unconverted, which lets
    // a missing parent stay different from group 0.
    QList<TKategoriRad> rows;
    const int current = d->RecNo();
    for (int r = 0; r < d->RecordCount(); ++r)
        rows << TKategoriRad{d->CellValue(r, d->FieldByName(QStringLiteral("Vg_ID"))->Index()).toInt(),
                             d->CellValue(r, d->FieldByName(QStringLiteral("Vg_Hoved_Vg_ID"))->Index()),
                             d->CellValue(r, d->FieldByName(QStringLiteral("GruppeNavn"))->Index()).toString()};
    // Filling the tree and choosing its current item both raise currentItemChanged. Without the
    // flag each would call Locate and move the dataset during the rebuild.
    FFollowing = true;
    const auto items = ByggKategoriTre(tvVaregrupper, rows);
    tvVaregrupper->expandAll();
    // A record number of 0 or less means there is no current row, and then no item is selected.
    if (current > 0)
        tvVaregrupper->setCurrentItem(items.value(d->FieldByName(QStringLiteral("Vg_ID"))->AsInteger()));
    // Cleared last, after the selection is restored; from here on the tree steers the dataset
    // again.
    FFollowing = false;
}

// Leaves the change pending: nothing is posted here, so the user can still save or cancel it.
void TfraVaregruppe::FlyttTilRotNivaa()
{
    TDataSet* d = MainDataSet();
    // With no group to move, the button does nothing.
    if (!d->Active() || d->IsEmpty())
        return;
    // Edit is called from browsing only, so a group the user is already editing or inserting keeps
    // its other changes.
    if (d->State() == TDataSetState::dsBrowse)
        d->Edit();
    // Null, not 0, is what marks a group as having no parent.
    d->FieldByName(QStringLiteral("Vg_Hoved_Vg_ID"))->Clear();
}

// Loads the web-shop categories of the current group, but just when their page is in front.
// Stepping through ten groups with the details page showing therefore loads no categories; opening
// the category page afterwards loads them once, for the tenth group.
void TfraVaregruppe::GruppeEndret()
{
    if (pcVaregruppe->currentWidget() != fraInternetKategorier || !MainDataSet()->Active() || MainDataSet()->IsEmpty())
        return;
    fraInternetKategorier->Execute(MainDataSet()->FieldByName(QStringLiteral("Vg_ID"))->AsInteger());
}

// ---- the record window ---------------------------------------------------------------------------

namespace {
// The page builder handed to SetupForm. It reaches back into the form to read qryVarer and to
// store viewVarer, so the datasets must exist before it runs.
struct TVaregruppeUi {
    // Points to the form under construction and does not own it.
    TfrmVaregruppe* Form;
    void setupUi(QWidget* page)
    {
        TfrmVaregruppe& f = *Form;
        page->setWindowTitle(QStringLiteral("Varegrupper"));
        auto* layout = new QHBoxLayout(page);
        auto* fields = new QFormLayout;
        // Ties an edit to its field through a property instead of code: "Vg_Navn" gives an edit
        // called "edtVg_Navn" with that field name as its data field.
        const auto edit = [page](const char* field) {
            auto* e = new QLineEdit(page);
            e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(field));
            e->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(field));
            return e;
        };
        // As edit, with the prefix "cb", and bound to a named lookup as well.
        const auto combo = [page](const char* field, const char* lookup) {
            auto* c = new QComboBox(page);
            c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(field));
            c->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(field));
            ostrel::ui::BindLookup(c, QString::fromLatin1(lookup));
            return c;
        };
        fields->addRow(QStringLiteral("Id"), edit("Vg_ID"));
        fields->addRow(QStringLiteral("Navn"), edit("Vg_Navn"));
        fields->addRow(QStringLiteral("Hovedgruppe"), edit("Vg_Hoved_Vg_ID"));
        fields->addRow(QStringLiteral("M.v.a. kode"), combo("Vg_Mva_Id", "MvakodeSats"));
        fields->addRow(QStringLiteral("Salgskonto pliktig"), edit("Vg_SalgskontoPliktig"));
        fields->addRow(QStringLiteral("Salgskonto fritt"), edit("Vg_SalgskontoFritt"));
        fields->addRow(QStringLiteral("Varekostnad"), edit("Vg_Varekostnadkonto"));
        layout->addLayout(fields, 1);
        auto* grid = new TGrid(page, QStringLiteral("grdVarer"));
        f.viewVarer = grid->AddView(QStringLiteral("viewVarer"));
        // Reads the form's qryVarer, which the constructor has assigned by now.
        f.viewVarer->SetDataSet(f.qryVarer);
        f.viewVarer->AddColumns({{"Va_ID", "Varenr"}, {"Va_Navn", "Varenavn"}, {"Vk_navn", "Sortiment"}, {"Le_ID", "Lev.nr"},
                                 {"Le_Navn", "Leverandør"}, {"Va_La_ID", "Land"}});
        // Drag events over a scroll area arrive at its viewport, which is also where the form's
        // event filter listens, so the viewport has to accept drops too.
        f.viewVarer->setAcceptDrops(true);
        f.viewVarer->viewport()->setAcceptDrops(true);
        layout->addWidget(grid, 2);
    }
};
} // namespace

// The order matters: datasets first, then the page that shows them, then the filter on the view
// that the page created, and the opening last.
TfrmVaregruppe::TfrmVaregruppe()
{
    // qryVarer follows the group through Vg_ID. It declares no table to update, so the list is for
    // reading and a move goes through kFlyttVare instead.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = QStringLiteral("qryVaregruppe"), .SQL = QStringLiteral("select * from dbo.Varegruppe order by Vg_ID"),
                .UpdatingTable = QStringLiteral("dbo.Varegruppe"), .KeyFields = {QStringLiteral("Vg_ID")},
                .Events = {.BeforePost = [](TDataSet& d) {
                    // A blank parent, or the group itself, is no parent.
                    TField* parent = d.FieldByName(QStringLiteral("Vg_Hoved_Vg_ID"));
                    // Both sides are compared as trimmed text: in group 12, a parent typed as " 12
                    // " counts as the group itself.
                    const QString p = parent->AsString().trimmed();
                    // A parent that is already null is left alone, so the field is not written
                    // without need.
                    if (!parent->IsNull() && (p.isEmpty() || p == d.FieldByName(QStringLiteral("Vg_ID"))->AsString().trimmed()))
                        parent->Clear();
                }}},
               {.Name = QStringLiteral("qryVarer"),
                .SQL = QStringLiteral("select va.Va_ID, va.Va_Navn, vk.Vk_navn, le.Le_ID, le.Le_Navn, va.Va_La_ID\n"
                                      "from Vare va left join Leverandor le on le.Le_ID = va.Va_Le_ID\n"
                                      "left join Varekategori vk on vk.Vk_Id = va.Va_Vk_ID\n"
                                      "where va.Va_Vg_ID = :Vg_ID order by va.Va_ID"),
                .Master = QStringLiteral("qryVaregruppe"), .MasterFields = {QStringLiteral("Vg_ID")}}});
    // The indexes follow the order of the declarations above; a dataset put in between shifts
    // them.
    qryVaregruppe = sets[0];
    qryVarer = sets[1];
    TVaregruppeUi ui{this};
    SetupForm(ui);
    SetDescription({.MainDataSet = QStringLiteral("qryVaregruppe"), .MainTable = QStringLiteral("Varegruppe"),
                    .IdFieldname = QStringLiteral("Vg_ID"), .LookupFieldname = QStringLiteral("Vg_ID")});
    viewVarer->viewport()->installEventFilter(this);
    // The master stands before its detail, whose query needs the group's Vg_ID.
    TDataSet::OpenAll({qryVaregruppe, qryVarer});
}

// Writes straight to the article table and then reads the list again, because the dataset knows
// nothing of rows changed by statement.
void TfrmVaregruppe::FlyttVarer(const QStringList& vaIds)
{
    // Without a current group there is no id to move the articles to.
    if (!qryVaregruppe->Active() || qryVaregruppe->IsEmpty())
        return;
    // Taken once before the loop, so all the articles of one call go to the same group.
    const QVariant vg = qryVaregruppe->FieldByName(QStringLiteral("Vg_ID"))->Value();
    for (const QString& va : vaIds)
        if (!va.trimmed().isEmpty())
            kFlyttVare.Exec({{QStringLiteral("Vg"), vg}, {QStringLiteral("Va"), va}}, qryVarer->ConnectionName());
    // Closing and opening runs the query again, which brings the moved articles into the list.
    qryVarer->Close();
    qryVarer->Open();
}

bool TfrmVaregruppe::eventFilter(QObject* watched, QEvent* event)
{
    // Rows dragged from any grid that shows article numbers.
    if (watched == viewVarer->viewport() && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                                             event->type() == QEvent::Drop)) {
        // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so the one cast holds
        // for the three event types let through above.
        auto* drop = static_cast<QDropEvent*>(event);
        // The source is null for a drag from another application; then the column is null as well
        // and the drag is refused.
        auto* source = qobject_cast<TGridView*>(drop->source());
        TGridColumn* column = source ? source->ColumnByFieldName(QStringLiteral("Va_ID")) : nullptr;
        // A grid without a Va_ID column has no article numbers to give, and rows from this same
        // list are already in the group. Returning true keeps the refused event from being handled
        // further.
        if (!column || source == viewVarer) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Entering and moving merely accept the drag; the articles are moved on the drop alone.
        if (event->type() == QEvent::Drop) {
            QStringList ids;
            for (int record : source->SelectedRecords())
                ids << source->RecordValue(record, column).toString();
            ostrel::ui::RunGuarded([&] { FlyttVarer(ids); });
        }
        return true;
    }
    // Other objects and event types go on to the base form, which may have filters of its own.
    return TfrmGenericMDIForm::eventFilter(watched, event);
}
