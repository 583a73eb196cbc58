/*
 * Builds the settings frames for price categories, cost price types, currency ratios and the
 * calculation categories of each department. The first three rest on TfraRegister and add rules
 * through dataset events, such as a single standard country per category. The department frame is
 * built by hand: its current department decides two lists, chosen and available categories, and
 * its buttons move a category between them by statement. Changes made by statement bypass the
 * datasets, so the code reads them again afterwards.
 */
#include "priceregisters.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::ui;

namespace {

// Takes the standard mark from the category's other countries. If SE is marked in category 3 and
// NO is then posted as marked, SE is set to 0 and NO is kept. The last condition leaves rows
// without the mark untouched.
const TStatement kEnesteStandardLand{
    {.Name = "TfraPriskategori.EnesteStandardLand",
     .SQL = "update PriskategoriLand set Pila_Dg_StandardValg = 0 "
            "where Pila_Pi_Id = :Pi and Pila_La_Id <> :La and Pila_Dg_StandardValg <> 0",
     .Params = {{"Pi", TParamType::Integer}, {"La", TParamType::Text}}}};
// Chooses a category for a department. The department is given by its customer id, Ik_ku_ID, and
// not by the department number the user sees.
const TStatement kLeggTilKalkylePriskategori{
    {.Name = "TfraInternkundeKalkylePriskategori.LeggTil",
     .SQL = "insert into InternkundeKalkylePriskategori (Ikp_Ik_Ku_Id, Ikp_Pi_ID) values (:Avd, :Pi)",
     .Params = {{"Avd", TParamType::Integer}, {"Pi", TParamType::Integer}}}};
// Undoes the insert above with the same pair of ids.
const TStatement kFjernKalkylePriskategori{
    {.Name = "TfraInternkundeKalkylePriskategori.Fjern",
     .SQL = "delete from InternkundeKalkylePriskategori where Ikp_Ik_Ku_Id = :Avd and Ikp_Pi_ID = :Pi",
     .Params = {{"Avd", TParamType::Integer}, {"Pi", TParamType::Integer}}}};

// Other windows price with the shared lists: they see a saved category at once.
void rereadSharedCategories(TDataSet&)
{
    // The data module may be gone or not yet made when a category is saved; then there are no
    // shared lists to refresh.
    if (!dmDataModul)
        return;
    // A list that is closed is left closed, since it will read the new rows when it is opened.
    for (TDataSet* d : {dmDataModul->Priskategori, dmDataModul->PriskategoriValuta})
        if (d && d->Active())
            d->Refresh();
}

// The frame edits a dataset of its own, separate from the shared lists, which is why both saving
// and deleting end in rereadSharedCategories. Categories without a sort number count as 99999 and
// so come after those with lower numbers: 10, none and 20 are listed as 10, 20, none. The
// countries are a detail of the chosen category, and the two names that come from joins are
// read-only.
TRegisterDecl priskategori()
{
    return {.DataSet = QStringLiteral("qryPriskategori"),
            .Own = {{.Name = QStringLiteral("qryPriskategori"),
                     .SQL = QStringLiteral("select * from dbo.Priskategori order by coalesce(Pi_Sortering, 99999), Pi_ID"),
                     .UpdatingTable = QStringLiteral("dbo.Priskategori"), .KeyFields = {QStringLiteral("Pi_ID")},
                     .Events = {.AfterPost = rereadSharedCategories, .AfterDelete = rereadSharedCategories}},
                    {.Name = QStringLiteral("qryPriskategoriLand"),
                     .SQL = QStringLiteral("select pl.*, la.La_Navn, pk.Pi_Navn from PriskategoriLand pl\n"
                                           "left join Land la on la.La_ID = pl.Pila_La_Id\n"
                                           "left join Priskategori pk on pk.Pi_ID = pl.Pila_Pi_Id\n"
                                           "where pl.Pila_Pi_Id = :Pi_ID order by pl.Pila_La_Id"),
                     .UpdatingTable = QStringLiteral("dbo.PriskategoriLand"),
                     .KeyFields = {QStringLiteral("Pila_Pi_Id"), QStringLiteral("Pila_La_Id")},
                     .Master = QStringLiteral("qryPriskategori"), .MasterFields = {QStringLiteral("Pi_ID")},
                     .ReadOnlyFields = {QStringLiteral("La_Navn"), QStringLiteral("Pi_Navn")}}},
            .Columns = {{QStringLiteral("Pi_ID"), QStringLiteral("Id")}, {QStringLiteral("Pi_Navn"), QStringLiteral("Navn")}},
            .Fields = {TextField("Pi_ID", "Id"), TextField("Pi_Navn", "Navn"), TextField("Pi_KostprisPaaslag", "Kostpris multiplikator"),
                       LookupField("Pi_Grunn_Pi_ID", "Prisen følger priskategori:", "PriskategoriSortert"),
                       TextField("Pi_GrunnPaaslag", "Påslag på priskategorien den er basert på"),
                       LookupField("Pi_Db_Sammenligne_Pi_ID", "Sammenligne DB med følgende priskategori:", "PriskategoriSortert"),
                       LookupField("Pi_Vu_ID", "Valutakode", "ValutaKodeNavn"),
                       LookupField("Pi_Vakt_ID", "Kostpris type", "Varekostpristype"),
                       TextField("Pi_Sortering", "Sortering"), TextField("Pi_TPP", "Internpris-påslag"),
                       CheckField("Pi_InklMva", "Prisen er inkl. mva."), CheckField("Pi_BrukPsykologiskPris", "Bruk psykologisk pris"),
                       LookupField("Pi_Mal_Pi_Id", "Priskategori:", "PriskategoriSortert"),
                       TextField("Pi_Mal_Forhold", "Forhold mellom mal og denne priskategorien"),
                       TextField("Pi_Mal_FastDesimalverdi", "Fast desmalverdi")}};
}
} // namespace

// Adds the country grid below the fields that the base class has laid out from the declaration.
TfraPriskategori::TfraPriskategori(QWidget* parent) : TfraRegister(priskategori(), QStringLiteral("fraPriskategori"), parent)
{
    // The base constructor has already built this dataset from the declaration, so it is looked up
    // and not made again.
    qryPriskategoriLand = FindDataSetOf(this, QStringLiteral("qryPriskategoriLand"));
    FieldsLayout()->addRow(new QLabel(QStringLiteral("Du kan definere en mal på priskategorien. Kalkylen vil endres hvis du endrer "
                                                     "mal-priskategorien."),
                                      this));
    FieldsLayout()->addRow(new QLabel(QStringLiteral("Oppgi hvilke land denne priskategorien benyttes"), this));
    auto* grid = new TGrid(this, QStringLiteral("cxGridLand"));
    viewLand = grid->AddView(QStringLiteral("viewLand"));
    viewLand->SetDataSet(qryPriskategoriLand);
    // A country recurs under several categories, so it takes both fields to tell the rows apart.
    viewLand->KeyFieldNames = QStringLiteral("Pila_Pi_Id;Pila_La_Id");
    TGridColumn* land = viewLand->CreateColumn(QStringLiteral("viewLandPila_La_Id"), QStringLiteral("Pila_La_Id"));
    land->SetCaption(QStringLiteral("Land"));
    TGridColumn* navn = viewLand->CreateColumn(QStringLiteral("viewLandLa_Navn"), QStringLiteral("La_Navn"));
    navn->SetCaption(QStringLiteral("Landnavn"));
    // The name comes from the joined country table and follows the code in the column before it.
    navn->SetEditing(false);
    viewLand->CreateColumn(QStringLiteral("viewLandPila_Dg_StandardValg"), QStringLiteral("Pila_Dg_StandardValg"))
        ->SetCaption(QStringLiteral("Standard (for visning av DG)"));
    FieldsLayout()->addRow(grid);

    // Set here and not in the declaration because it needs this frame to reach the current
    // category.
    qryPriskategoriLand->OnNewRecord = [this](TDataSet& d) {
        d.FieldByName(QStringLiteral("Pila_Pi_Id"))->SetValue(DataSet()->FieldByName(QStringLiteral("Pi_ID"))->Value());
        // A new country starts unmarked, so posting it as it is leaves the present standard
        // country alone.
        d.FieldByName(QStringLiteral("Pila_Dg_StandardValg"))->SetValue(0);
    };
    // The country just marked as the standard is the category's only one.
    qryPriskategoriLand->AfterPost = [](TDataSet& d) {
        // Posting an unmarked row changes nothing for the other countries, so a category may also
        // be left with no standard country.
        if (d.FieldByName(QStringLiteral("Pila_Dg_StandardValg"))->AsInteger() == 0)
            return;
        // Runs after the post, when the newly marked row is already stored, and spares that row by
        // its country code.
        kEnesteStandardLand.Exec({{QStringLiteral("Pi"), d.FieldByName(QStringLiteral("Pila_Pi_Id"))->Value()},
                                  {QStringLiteral("La"), d.FieldByName(QStringLiteral("Pila_La_Id"))->Value()}},
                                 d.ConnectionName());
        // The country is noted before the refresh, as the row in focus may change when the rows
        // are read again.
        const QVariant current = d.FieldByName(QStringLiteral("Pila_La_Id"))->Value();
        // The marks were cleared by statement; without the refresh the grid would go on showing
        // the former standard country as marked.
        d.Refresh();
        d.Locate(QStringLiteral("Pila_La_Id"), current);
    };
}

// A plain register over a named dataset; currency, delivery terms and customs area are chosen from
// lookups. The object name is spelt "fraKostpristype" with a small t, which matters when it is
// searched for, since object names are case-sensitive.
TfraKostprisType::TfraKostprisType(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qryKostprisType"),
                    .Columns = {{QStringLiteral("Vakt_ID"), QStringLiteral("ID")}, {QStringLiteral("Vakt_Navn"), QStringLiteral("Navn")}},
                    .Fields = {TextField("Vakt_ID", "Id"), TextField("Vakt_Navn", "Navn"),
                               LookupField("Vakt_Vu_ID", "Valuta", "ValutaAktiv"),
                               LookupField("Vakt_Lb_ID", "Leveringsbetingelse", "LeveringsbetingelseEtterNr"),
                               LookupField("Vakt_To_ID", "Tollområde", "Tollomrade")}},
                   QStringLiteral("fraKostpristype"), parent)
{
}

// One row per pair of currencies, and the direction counts: from NOK to EUR and from EUR to NOK
// are two rows with different keys.
TfraValutaForhold::TfraValutaForhold(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qryValutaForhold"),
                    .Own = {{.Name = QStringLiteral("qryValutaForhold"),
                             .SQL = QStringLiteral("select * from dbo.ValutaForhold order by Vaf_Fra_Vu_ID, Vaf_Til_Vu_ID"),
                             .UpdatingTable = QStringLiteral("dbo.ValutaForhold"),
                             .KeyFields = {QStringLiteral("Vaf_Fra_Vu_ID"), QStringLiteral("Vaf_Til_Vu_ID")},
                             .Events = {.BeforePost = [](TDataSet& d) {
                                 // Fills in the ratio just before the row is stored, whichever way
                                 // the row was entered.
                                 TField* forhold = d.FieldByName(QStringLiteral("Vaf_Forhold"));
                                 // A missing or zero ratio becomes 1, which leaves an amount
                                 // unchanged when multiplied or divided by it. A ratio of 100 is
                                 // stored as typed.
                                 if (forhold->IsNull() || forhold->AsFloat() == 0)
                                     forhold->SetValue(1);
                             }}}},
                    .Columns = {{QStringLiteral("Vaf_Fra_Vu_ID"), QStringLiteral("Fra Valuta"), QStringLiteral("ValutaKodeNavn")},
                                {QStringLiteral("Vaf_Til_Vu_ID"), QStringLiteral("Til Valuta"), QStringLiteral("ValutaKodeNavn")},
                                {QStringLiteral("Vaf_Forhold"), QStringLiteral("Forhold")},
                                {QStringLiteral("Vaf_Kurs"), QStringLiteral("Kurs")},
                                {QStringLiteral("Vaf_KursVedKalkyle"), QStringLiteral("Kurs ved kalkyle")}}},
                   QStringLiteral("fraValutaForhold"), parent)
{
    // The from currency alone repeats over several rows, so the view needs both halves of the key.
    view->KeyFieldNames = QStringLiteral("Vaf_Fra_Vu_ID;Vaf_Til_Vu_ID");
}

// ---- calculation price categories per department ---------------------------------------------

TfraInternkundeKalkylePriskategori::TfraInternkundeKalkylePriskategori(QWidget* parent) : TfraGeneric(parent)
{
    // Builds the datasets, then the three lists with the buttons between the last two, and
    // connects the signals at the end. Nothing is opened here; that waits for Execute.
    setObjectName(QStringLiteral("fraInternkundeKalkylePriskategori"));
    // The chosen and available lists both take the department as a parameter and have no master,
    // so Reread has to set it. A category is in one list or the other, as the available ones are
    // those without a row for the department; category -1 is kept out of them. In the department
    // name, coalesce keeps a missing address from making the whole text null.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = QStringLiteral("qryAvdelinger"),
          .SQL = QStringLiteral("select ik.Ik_ku_ID, ik.Ik_Avdelingsnummer, coalesce(ku.Ku_Navn, '') || ' ' || coalesce(ku.Ku_Adresse1, '') as Navn\n"
                                "from Internkunde ik join Kunde ku on ku.Ku_ID = ik.Ik_Ku_ID\n"
                                "order by ik.Ik_Sortering, ik.Ik_Avdelingsnummer")},
         {.Name = QStringLiteral("qryValgte"),
          .SQL = QStringLiteral("select ikp.Ikp_Ik_Ku_Id, ikp.Ikp_Pi_ID, pk.Pi_Navn from InternkundeKalkylePriskategori ikp\n"
                                "join Priskategori pk on pk.Pi_ID = ikp.Ikp_Pi_ID\n"
                                "where ikp.Ikp_Ik_Ku_Id = :Avdeling order by pk.Pi_Sortering, pk.Pi_Navn")},
         {.Name = QStringLiteral("qryTilgjengelige"),
          .SQL = QStringLiteral("select pk.Pi_ID, pk.Pi_Navn from Priskategori pk\n"
                                "where pk.Pi_ID <> -1 and not exists (select 1 from InternkundeKalkylePriskategori ikp\n"
                                "  where ikp.Ikp_Ik_Ku_Id = :Avdeling and ikp.Ikp_Pi_ID = pk.Pi_ID)\n"
                                "order by pk.Pi_Sortering, pk.Pi_Navn")}});
    // Taken in the order in which the datasets are declared above.
    qryAvdelinger = sets[0];
    qryValgte = sets[1];
    qryTilgjengelige = sets[2];

    auto* layout = new QGridLayout(this);
    // Makes one list in the given column of the layout. The name gives both object names: "Valgte"
    // becomes "grdValgte" and "viewValgte".
    const auto list = [this, layout](const char* name, TDataSet* d, int column,
                                     const QList<QPair<const char*, const char*>>& columns) {
        auto* grid = new TGrid(this, QStringLiteral("grd") + QString::fromLatin1(name));
        TGridView* v = grid->AddView(QStringLiteral("view") + QString::fromLatin1(name));
        v->SetDataSet(d);
        v->AddColumns(columns);
        layout->addWidget(grid, 0, column);
        return v;
    };
    viewAvdelinger = list("Avdelinger", qryAvdelinger, 0, {{"Ik_ku_ID", "ID"}, {"Ik_Avdelingsnummer", "Avd. nr."}, {"Navn", "Navn"}});
    viewValgte = list("Valgte", qryValgte, 1, {{"Ikp_Pi_ID", "Id"}, {"Pi_Navn", "Priskategori"}});
    auto* buttons = new QVBoxLayout;
    // The arrows show the way a category moves: the chosen list is to the left of the buttons and
    // the available one to the right.
    btnAdd = new QPushButton(QStringLiteral("<<"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral(">>"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // A stretch above and one below keep the two buttons centred beside the lists.
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 2);
    viewTilgjengelige = list("Tilgjengelige", qryTilgjengelige, 3, {{"Pi_ID", "Id"}, {"Pi_Navn", "Priskategori"}});

    // Stops a click that has no department or no category to work on. The department is checked
    // first, so its message is the one shown when both are missing.
    const auto require = [this](TDataSet* d) {
        if (Avdeling() < 0)
            throw Exception(QStringLiteral("Du må velge en avdeling."));
        if (!d->Active() || d->IsEmpty())
            throw Exception(QStringLiteral("Du må velge en priskategori"));
    };
    // The handler copies require, a local of the constructor, because clicks come long after the
    // constructor has returned.
    connect(btnAdd, &QPushButton::clicked, this, ostrel::ui::Guarded([this, require] {
                require(qryTilgjengelige);
                kLeggTilKalkylePriskategori.Exec({{QStringLiteral("Avd"), Avdeling()},
                                                  {QStringLiteral("Pi"), qryTilgjengelige->FieldByName(QStringLiteral("Pi_ID"))->Value()}},
                                                 qryTilgjengelige->ConnectionName());
                // One statement changes both lists: the category leaves the available ones and
                // appears among the chosen.
                Reread();
            }));
    // The mirror of adding. The category is taken from the chosen list, where its id is called
    // Ikp_Pi_ID and not Pi_ID.
    connect(btnDelete, &QPushButton::clicked, this, ostrel::ui::Guarded([this, require] {
                require(qryValgte);
                kFjernKalkylePriskategori.Exec({{QStringLiteral("Avd"), Avdeling()},
                                                {QStringLiteral("Pi"), qryValgte->FieldByName(QStringLiteral("Ikp_Pi_ID"))->Value()}},
                                               qryValgte->ConnectionName());
                Reread();
            }));
    // Moving to another department gives both lists new contents.
    connect(qryAvdelinger, &TDataSet::currentChanged, this, [this] { ostrel::ui::RunGuarded([this] { Reread(); }); });
}

// The customer id of the current department, or -1 when the departments are closed or there are
// none. The check in require and the parameter in Reread both rely on -1 for none.
int TfraInternkundeKalkylePriskategori::Avdeling() const
{
    return qryAvdelinger->Active() && !qryAvdelinger->IsEmpty() ? qryAvdelinger->FieldByName(QStringLiteral("Ik_ku_ID"))->AsInteger()
                                                                 : -1;
}

void TfraInternkundeKalkylePriskategori::Execute()
{
    Reread();
}

// Brings both lists and the buttons into line with the current department. It runs when the frame
// is shown, on a change of department and after each add or remove.
void TfraInternkundeKalkylePriskategori::Reread()
{
    // The departments are opened the first time only. Later calls leave that dataset alone, so the
    // chosen department is still current after a click on a button.
    if (!qryAvdelinger->Active()) {
        qryAvdelinger->Open();
        qryAvdelinger->First();
    }
    // The parameter is set while the dataset is closed, so that opening it runs the query for the
    // right department.
    for (TDataSet* d : {qryValgte, qryTilgjengelige}) {
        d->Close();
        d->ParamByName(QStringLiteral("Avdeling")).SetValue(Avdeling());
        d->Open();
    }
    // A button is enabled when the list it takes from has rows. With no department the available
    // list can still be filled, and then require stops the click.
    btnAdd->setEnabled(!qryTilgjengelige->IsEmpty());
    btnDelete->setEnabled(!qryValgte->IsEmpty());
}
