/*
 * Builds a window for maintaining attributes, their values, the names of both per language, and
 * groups of attributes. The constructor creates seven linked datasets and then has the page built
 * on top of them, so Build can bind each grid to a dataset that already exists; FormCreate opens
 * them later, masters before details. Edits flow from a grid into its dataset, whose events hand
 * out keys, set defaults, add main-language names and stamp linked articles as changed. Entering
 * an editable grid runs WorkIn, which posts the pending master row first and then makes that
 * grid's dataset the window's main one.
 */
#include "tfrmattributt.h"

#include "vareattributter.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

// Exec on this statement gives the number of articles touched, which VerdiAfterPost shows to the
// user. An article counts once even if several links match, because the links are only used in a
// subselect.
const TStatement kStampArticlesWithValue{{.Name = "TfrmAttributt.EndringsstempelVarerMedVerdi",
                                          .SQL = "update Vare set Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser()\n"
                                                 "where Va_ID in (select Vat_Va_Id from VareAttributt where Vat_Av_ID = :V)",
                                          .Params = {{"V", TParamType::Integer}}}};
const TStatement kAttributeChoices{{.Name = "TfrmAttributt.Attributtvalg",
                                    .SQL = "select A_Id, A_Navn from Attributt order by A_Navn"}};
// Av_Sortering decides the order of the drop-down and the name only breaks ties, so values such as
// sizes can be listed in a chosen order rather than alphabetically.
const TStatement kValueChoices{{.Name = "TfrmAttributt.Verdivalg",
                                .SQL = "select Av_Id, Av_Navn from AttributtVerdi where Av_A_Id = :A order by Av_Sortering, Av_Navn",
                                .Params = {{"A", TParamType::Integer}}}};
// An existing name in that language wins: on a conflict the row is left as it is and the post of
// the attribute still succeeds. The corresponding statement for values overwrites instead.
const TStatement kAttributeMainLanguage{{.Name = "TfrmAttributt.NavnPaaHovedspraak",
                                         .SQL = "insert into AttributtSpraak (As_A_ID, As_Spr_Id, As_Navn) values (:A, :S, :N) "
                                                "on conflict do nothing",
                                         .Params = {{"A", TParamType::Integer}, {"S", TParamType::Text}, {"N", TParamType::Text}}}};
const TStatement kAttributeName{{.Name = "TfrmAttributt.Attributtnavn",
                                 .SQL = "select A_Navn from Attributt where A_Id = :A",
                                 .Params = {{"A", TParamType::Integer}}}};
const TStatement kValueName{{.Name = "TfrmAttributt.Verdinavn",
                             .SQL = "select Av_Navn from AttributtVerdi where Av_Id = :V",
                             .Params = {{"V", TParamType::Integer}}}};
const TStatement kLanguages{{.Name = "TfrmAttributt.Spraak", .SQL = "select Spr_ID, Spr_Navn from Spraak order by Spr_ID"}};
// A count gives one row even when nothing is linked, so VerdiBeforeEdit reads 0 then and asks
// nothing.
const TStatement kArticlesWithValue{{.Name = "TfrmAttributt.VarerMedVerdi",
                                     .SQL = "select count(*) from VareAttributt where Vat_Av_ID = :V",
                                     .Params = {{"V", TParamType::Integer}}}};
// The name is cut to 30 characters before it is stored here: a value name of 34 characters keeps
// its first 30 in this table, while AttributtVerdi keeps what was posted there. A row that already
// exists for the language is overwritten.
const TStatement kValueMainLanguage{{.Name = "TfrmAttributt.VerdinavnPaaHovedspraak",
                                     .SQL = R"(insert into AttributtverdiSpraak (Avs_Av_ID, Avs_Spr_Id, Avs_Navn) values (:V, :S, left(:N, 30))
on conflict (Avs_Av_ID, Avs_Spr_Id) do update set Avs_Navn = excluded.Avs_Navn)",
                                     .Params = {{"V", TParamType::Integer}, {"S", TParamType::Text}, {"N", TParamType::Text}}}};

// The language of the main department's profile.
QString MainLanguage()
{
    // Empty when there is no data module. Both AfterPost handlers test for that and then skip the
    // main-language name, so no row is written with an empty language key.
    return dmDataModul ? dmDataModul->Hoved_Spr_Id : QString();
}

// A grid of one view on a page, read-only unless editing.
TGridView* Grid(QWidget* parent, QLayout* layout, const char* name, TDataSet* dataSet,
                const QList<std::pair<const char*, const char*>>& columns, bool editing)
{
    // The object names are put together from the short name: "Attributt" gives "grAttributt" and
    // "viewAttributt". Renaming the argument therefore renames both objects.
    auto* grid = new TGrid(parent, QStringLiteral("gr") + QString::fromLatin1(name));
    TGridView* view = grid->AddView(QStringLiteral("view") + QString::fromLatin1(name));
    view->AddColumns(columns, editing);
    // The columns are already told through AddColumns whether they can be edited; this also keeps
    // the view from opening an editor by click or key.
    if (!editing)
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->SetDataSet(dataSet);
    layout->addWidget(grid);
    return view;
}

// Word wrap is switched on because the explanatory texts are long sentences; without it a label
// would ask for the width of its whole text.
QLabel* Label(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

// Entering a grid makes its dataset the window's main one.
class TFocusWatch : public QObject {
public:
    // The watched view is also passed as the parent, so the filter lives exactly as long as the
    // view it is installed on and needs no deletion elsewhere.
    TFocusWatch(QObject* parent, std::function<void()> entered) : QObject(parent), FEntered(std::move(entered)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The callback can post a master row, and that can fail. It therefore runs through
        // RunGuarded instead of being called directly from Qt's event delivery.
        if (event->type() == QEvent::FocusIn)
            ostrel::ui::RunGuarded(FEntered);
        // Returning false lets the focus event go on to the grid; returning true would swallow it
        // and the grid would never handle getting the focus.
        return false;
    }

private:
    std::function<void()> FEntered;
};

} // namespace

// The window's page, built by the base's form set-up.
struct TAttributtSide {
    // Must be set before setupUi is called, since the whole page is built through this pointer.
    // The struct does not own the form.
    TfrmAttributt* Form;
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("Attributter og attributtgrupper"));
        Form->Build(page);
    }
};

TfrmAttributt::TfrmAttributt()
{
    // Insert or edit can only be told apart before the post, while the dataset is still in its
    // insert state. The BeforePost handlers therefore save the answer in FVerdiNy for AfterPost to
    // read.
    const auto isInsert = [](TDataSet& d) { return d.State() == TDataSetState::dsInsert; };
    // The datasets come back in the order they are declared here, and the assignments after the
    // list pick them by index. A dataset added or moved in the list needs the indexes changed to
    // match. Each detail names a master declared before it.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "tblAttributt",
          .SQL = "select * from Attributt order by A_Id",
          .UpdatingTable = "Attributt",
          .KeyFields = {"A_Id"},
          .Events = {.OnNewRecord = [](TDataSet& d) {
                         // The key is fetched as soon as the row is created, not when it is
                         // posted, so it is known before the user has typed anything.
                         d.FieldByName(QStringLiteral("A_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("A_Id")));
                         d.FieldByName(QStringLiteral("A_TillatFlereVerdier"))->SetValue(0);
                     }}},
         {.Name = "qryAttributtSpraak",
          .SQL = "select * from AttributtSpraak where As_A_ID = :A_Id order by As_Spr_Id",
          .UpdatingTable = "AttributtSpraak",
          .KeyFields = {"As_A_ID", "As_Spr_Id"},
          .Master = "tblAttributt",
          .MasterFields = {"A_Id"},
          .Events = {.OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("As_A_ID"))->SetValue(tblAttributt->FieldByName(QStringLiteral("A_Id"))->Value()); }}},
         {.Name = "tblAttributtverdi",
          .SQL = "select * from AttributtVerdi where Av_A_Id = :A_Id order by Av_Sortering, Av_Id",
          .UpdatingTable = "AttributtVerdi",
          .KeyFields = {"Av_Id"},
          .Master = "tblAttributt",
          .MasterFields = {"A_Id"},
          // A value goes with every article's link to it (its names go by the key's cascade).
          .DeleteSQL = "with links as (delete from VareAttributt where Vat_Av_ID = :Old_Av_Id)\n"
                       "delete from AttributtVerdi where Av_Id = :Old_Av_Id",
          .Events = {.BeforeEdit = [this](TDataSet&) { VerdiBeforeEdit(); },
                     .BeforePost = [this, isInsert](TDataSet& d) { FVerdiNy = isInsert(d); },
                     .AfterPost = [this](TDataSet&) { VerdiAfterPost(FVerdiNy); },
                     .OnNewRecord = [this](TDataSet& d) {
                         // The value gets its own key and the key of the attribute it stands
                         // under. Without the second, the row would fall outside the query's
                         // Av_A_Id filter and belong to no attribute.
                         d.FieldByName(QStringLiteral("Av_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("Av_Id")));
                         d.FieldByName(QStringLiteral("Av_A_Id"))->SetValue(tblAttributt->FieldByName(QStringLiteral("A_Id"))->Value());
                     }}},
         // Every language with the value's name in it; storing a name creates it when missing and
         // marks the value's articles as changed.
         {.Name = "qryVerdiSpraak",
          .SQL = "select s.Spr_ID, s.Spr_Navn, cast(:Av_Id as integer) as Avs_Av_ID, n.Avs_Navn\n"
                 "from Spraak s left join AttributtverdiSpraak n on n.Avs_Spr_Id = s.Spr_ID and n.Avs_Av_ID = cast(:Av_Id as integer)\n"
                 "order by s.Spr_ID",
          .KeyFields = {"Spr_ID"},
          .Master = "tblAttributtverdi",
          .MasterFields = {"Av_Id"},
          .ReadOnlyFields = {"Spr_Navn"},
          .UpdateSQL = "insert into AttributtverdiSpraak (Avs_Av_ID, Avs_Spr_Id, Avs_Navn) values (:Avs_Av_ID, :Spr_ID, :Avs_Navn)\n"
                       "on conflict (Avs_Av_ID, Avs_Spr_Id) do update set Avs_Navn = excluded.Avs_Navn;\n"
                       "update Vare set Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser()\n"
                       "where Va_ID in (select Vat_Va_Id from VareAttributt where Vat_Av_ID = :Avs_Av_ID)"},
         {.Name = "qryVarerMedVerdi",
          .SQL = "select v.Va_ID, v.Va_Navn from VareAttributt vat join Vare v on v.Va_ID = vat.Vat_Va_Id\n"
                 "where vat.Vat_Av_ID = :Av_Id order by v.Va_ID",
          .Master = "tblAttributtverdi",
          .MasterFields = {"Av_Id"}},
         {.Name = "tblAttributtGruppe",
          .SQL = "select * from AttributtGruppe order by Agr_ID",
          .UpdatingTable = "AttributtGruppe",
          .KeyFields = {"Agr_ID"},
          .Events = {.OnNewRecord = [](TDataSet& d) {
                         d.FieldByName(QStringLiteral("Agr_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("Agr_Id")));
                     }}},
         {.Name = "tblAttributtGruppeMedlem",
          .SQL = "select * from AttributtGruppeMedlem where Agm_Agr_Id = :Agr_ID order by Agm_VarenrPrioritet, Agm_A_Id",
          .UpdatingTable = "AttributtGruppeMedlem",
          .KeyFields = {"Agm_Agr_Id", "Agm_A_Id"},
          .Master = "tblAttributtGruppe",
          .MasterFields = {"Agr_ID"},
          .Events = {.OnNewRecord = [this](TDataSet& d) {
                         // The link to the group is taken from the current group row, so that row
                         // must have its key. WorkIn posts a pending group when the member grid is
                         // entered, before a member is added there.
                         d.FieldByName(QStringLiteral("Agm_Agr_Id"))->SetValue(tblAttributtGruppe->FieldByName(QStringLiteral("Agr_ID"))->Value());
                         for (const char* f : {"Agm_Varenavn", "Agm_Paakrevd"})
                             d.FieldByName(QString::fromLatin1(f))->SetValue(0);
                     }}}});
    // The event handlers above use these members through the captured this and read them only when
    // an event fires. The members must therefore be assigned before a dataset is opened or edited.
    tblAttributt = sets[0];
    qryAttributtSpraak = sets[1];
    tblAttributtverdi = sets[2];
    qryVerdiSpraak = sets[3];
    qryVarerMedVerdi = sets[4];
    tblAttributtGruppe = sets[5];
    tblAttributtGruppeMedlem = sets[6];
    // A new attribute gets its name in the main language once.
    tblAttributt->BeforePost = [this](TDataSet& d) { FVerdiNy = d.State() == TDataSetState::dsInsert; };
    // FVerdiNy is shared with the value table. That works because each table's BeforePost sets it
    // anew right before its own AfterPost reads it. An ordinary edit leaves it false, so renaming
    // an attribute does not touch its language names here.
    tblAttributt->AfterPost = [this](TDataSet& d) {
        if (!FVerdiNy || MainLanguage().isEmpty())
            return;
        kAttributeMainLanguage.Exec({{QStringLiteral("A"), d.FieldByName(QStringLiteral("A_Id"))->Value()},
                        {QStringLiteral("S"), MainLanguage()},
                        {QStringLiteral("N"), d.FieldByName(QStringLiteral("A_Navn"))->Value()}});
        // The name was inserted directly in the database, past the dataset, so the language grid
        // shows it only after a refresh.
        if (qryAttributtSpraak->Active())
            qryAttributtSpraak->Refresh();
    };
    // Another attribute leaves the member without a default value.
    connect(tblAttributtGruppeMedlem, &TDataSet::fieldChanged, this, [this](TField* f) {
        // The default value belongs to the old attribute's list, so it must go when Agm_A_Id
        // changes. Clearing it cannot set this handler off in a loop, because the field cleared
        // has another name and fails the test. A null field is ignored.
        if (f && f->FieldName().compare(QLatin1String("Agm_A_Id"), Qt::CaseInsensitive) == 0)
            tblAttributtGruppeMedlem->FieldByName(QStringLiteral("Agm_Standard_Av_Id"))->Clear();
    });
    // This has to come after the datasets are assigned: Build binds the grids to them and hands
    // their pointers to the focus watchers.
    TAttributtSide side{this};
    SetupForm(side);
    SetDescription({.MainDataSet = "tblAttributt", .MainTable = "Attributt", .IdFieldname = "A_Id", .LookupFieldname = "A_Navn"});
}

// Lays out two main pages, one for attributes with their names and values, one for groups with
// their members. Nothing here opens a dataset; drop-down lists are given as functions that are
// evaluated when needed, since the data is not loaded yet.
void TfrmAttributt::Build(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    pcMain = new QTabWidget(page);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain);

    tsAttributt = new QWidget(pcMain);
    tsAttributt->setObjectName(QStringLiteral("tsAttributt"));
    auto* attrLayout = new QHBoxLayout(tsAttributt);
    auto* left = new QWidget(tsAttributt);
    auto* leftLayout = new QVBoxLayout(left);
    Label(left, leftLayout, "lblAttributtForklaring1", QStringLiteral("Attributter beskriver variantene av et produkt, f.eks. farge og størrelse."));
    Label(left, leftLayout, "lblAttributtForklaring2", QStringLiteral("Hver attributt har en liste over mulige verdier."));
    viewAttributt = Grid(left, leftLayout, "Attributt", tblAttributt,
                         {{"A_Id", "Id"}, {"A_Navn", "Navn"}, {"A_TillatFlereVerdier", "Tillat flere verdier"}}, true);
    // The grid is editable as a whole, but the key is locked: it comes from GetID in OnNewRecord,
    // and detail rows refer to it.
    viewAttributt->ColumnByFieldName(QStringLiteral("A_Id"))->SetEditing(false);
    attrLayout->addWidget(left, 1);
    pcAttributter = new QTabWidget(tsAttributt);
    pcAttributter->setObjectName(QStringLiteral("pcAttributter"));
    auto* tsSpraak = new QWidget(pcAttributter);
    tsSpraak->setObjectName(QStringLiteral("tsAttributtSpraak"));
    auto* spraakLayout = new QVBoxLayout(tsSpraak);
    viewAttributtSpraak = Grid(tsSpraak, spraakLayout, "AttributtSpraak", qryAttributtSpraak,
                               {{"As_Spr_Id", "Språk"}, {"As_Navn", "Navn"}, {"As_Beskrivelse", "Beskrivelse"}}, true);
    // The function returns the list as it is when asked. FSpraak is still empty while the page is
    // built and is filled in FormCreate, so a copy taken here would stay empty.
    viewAttributtSpraak->ColumnByFieldName(QStringLiteral("As_Spr_Id"))->LookupItems = [this] { return FSpraak; };
    pcAttributter->addTab(tsSpraak, QStringLiteral("Attributtnavn pr. språk"));
    tsAttributtverdi = new QWidget(pcAttributter);
    tsAttributtverdi->setObjectName(QStringLiteral("tsAttributtverdi"));
    auto* verdiLayout = new QVBoxLayout(tsAttributtverdi);
    viewAttributtverdi = Grid(tsAttributtverdi, verdiLayout, "Attributtverdi", tblAttributtverdi,
                              {{"Av_Id", "Id"},
                               {"Av_Navn", "Navn på verdi"},
                               {"Av_Bilde", "Bilde sti"},
                               {"Av_VarenrTekst", "Verdi ved varenr. oppb."},
                               {"Av_Sortering", "Sortering"}},
                              true);
    viewAttributtverdi->ColumnByFieldName(QStringLiteral("Av_Id"))->SetEditing(false);
    viewVerdiSpraak = Grid(tsAttributtverdi, verdiLayout, "VerdiSpraak", qryVerdiSpraak, {{"Spr_Navn", "Språk"}, {"Avs_Navn", "Verdi"}}, true);
    // The language name is read from Spraak only to label the row. The dataset's UpdateSQL writes
    // Avs_Navn alone, and Spr_Navn is declared read-only there as well.
    viewVerdiSpraak->ColumnByFieldName(QStringLiteral("Spr_Navn"))->SetEditing(false);
    Label(tsAttributtverdi, verdiLayout, "lblVarerMedVerdi", QStringLiteral("Varer som er knyttet til denne attributtverdien"));
    viewVarerMedVerdi = Grid(tsAttributtverdi, verdiLayout, "VarerMedVerdi", qryVarerMedVerdi, {{"Va_ID", "Varenummer"}, {"Va_Navn", "Varenavn"}}, false);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmVarerMedVerdi"));
    actiAapneVare = menu->addAction(QStringLiteral("Åpne vare..."));
    actiAapneVare->setObjectName(QStringLiteral("actiAapneVare"));
    viewVarerMedVerdi->SetPopupMenu(menu);
    // Evaluated each time the menu opens, because the article list follows the selected value and
    // may be empty for one value and filled for the next.
    connect(menu, &QMenu::aboutToShow, this, [this] { actiAapneVare->setEnabled(qryVarerMedVerdi->Active() && !qryVarerMedVerdi->IsEmpty()); });
    // The check for a row is made again here, since the enabled state only reflects the moment the
    // menu was opened.
    connect(actiAapneVare, &QAction::triggered, this, Guarded([this] {
                if (qryVarerMedVerdi->Active() && !qryVarerMedVerdi->IsEmpty())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), viewVarerMedVerdi, QStringLiteral("Va_ID"));
            }));
    pcAttributter->addTab(tsAttributtverdi, QStringLiteral("Verdier"));
    attrLayout->addWidget(pcAttributter, 2);
    pcMain->addTab(tsAttributt, QStringLiteral("Attributter"));

    tsAttributtGruppe = new QWidget(pcMain);
    tsAttributtGruppe->setObjectName(QStringLiteral("tsAttributtGruppe"));
    auto* groupLayout = new QVBoxLayout(tsAttributtGruppe);
    auto* split = new QSplitter(Qt::Horizontal, tsAttributtGruppe);
    split->setObjectName(QStringLiteral("splAttributtGruppe"));
    auto* groups = new QWidget(split);
    auto* groupsLayout = new QVBoxLayout(groups);
    viewAttributtGruppe = Grid(groups, groupsLayout, "AttributtGruppe", tblAttributtGruppe, {{"Agr_ID", "Id"}, {"Agr_Navn", "Navn"}}, true);
    viewAttributtGruppe->ColumnByFieldName(QStringLiteral("Agr_ID"))->SetEditing(false);
    auto* members = new QWidget(split);
    auto* membersLayout = new QVBoxLayout(members);
    viewAttributtGruppeMedlem = Grid(members, membersLayout, "AttributtGruppeMedlem", tblAttributtGruppeMedlem,
                                     {{"Agm_A_Id", "Attributt"},
                                      {"Agm_VarenrPrioritet", "Prioritet ved varenr. oppbygging"},
                                      {"Agm_Type", "Type"},
                                      {"Agm_Varenavn", "Inkluderes i varenavn"},
                                      {"Agm_VarenavnPrioriet", "Varenavn prioritet"},
                                      {"Agm_Paakrevd", "Påkrevd"},
                                      {"Agm_Standard_Av_Id", "Standardverdi"}},
                                     true);
    TGridColumn* attribute = viewAttributtGruppeMedlem->ColumnByFieldName(QStringLiteral("Agm_A_Id"));
    // The choices are read from the database on each call, so an attribute added on the other page
    // can be picked without reopening the window.
    attribute->LookupItems = [] {
        return ostrel::articles::ValgListe(kAttributeChoices);
    };
    // The member row stores only the attribute's id, so the name is looked up for display with a
    // query per call. A null id gives an empty text without asking the database.
    attribute->OnGetDisplayText = [](const QVariant& v) {
        return v.isNull() ? QString()
                          : kAttributeName.Value({{QStringLiteral("A"), v}})
                                .toString();
    };
    TGridColumn* type = viewAttributtGruppeMedlem->ColumnByFieldName(QStringLiteral("Agm_Type"));
    // "Ingen" is stored as null, not as a number, while 0 is a real choice, "Farge". The two must
    // be kept apart wherever the type is read.
    type->LookupItems = [] {
        return QList<std::pair<QVariant, QString>>{{QVariant(), QStringLiteral("Ingen")},
                                                   {0, QStringLiteral("Farge")},
                                                   {1, QStringLiteral("Størrelse")},
                                                   {2, QStringLiteral("Kun informasjon")}};
    };
    // Null is compared before the number because a null variant also converts to 0. For 0, the
    // "Ingen" entry fails the null test and "Farge" matches; for null, "Ingen" matches at once. A
    // number outside the list, say 7, is shown as "7".
    type->OnGetDisplayText = [type](const QVariant& v) {
        for (const auto& [value, text] : type->LookupItems())
            if (value.isNull() == v.isNull() && (v.isNull() || value.toInt() == v.toInt()))
                return text;
        return v.toString();
    };
    // The default value is one of the member's own attribute's values.
    TGridColumn* standard = viewAttributtGruppeMedlem->ColumnByFieldName(QStringLiteral("Agm_Standard_Av_Id"));
    // The list depends on the member row that is current when the drop-down asks for it. A row
    // where no attribute is chosen yet gets an empty list from VerdierAv.
    standard->LookupItems = [this] { return VerdierAv(tblAttributtGruppeMedlem->FieldByName(QStringLiteral("Agm_A_Id"))->Value()); };
    standard->OnGetDisplayText = [](const QVariant& v) {
        return v.isNull() ? QString()
                          : kValueName.Value({{QStringLiteral("V"), v}})
                                .toString();
    };
    Label(members, membersLayout, "lblMatrisevisning",
          QStringLiteral("Hvis du ønsker å bruke matrisevisning av ordre-og bestillingslinjer, så må du oppgi type på attributtgruppe."));
    groupLayout->addWidget(split);
    pcMain->addTab(tsAttributtGruppe, QStringLiteral("Attributt grupper"));

    // The article list is left out: it is read-only, so entering it must not make it the dataset
    // that the window's commands work on. A new editable grid has to be added here to get its
    // master posted on entry.
    const QList<std::pair<TGridView*, TDataSet*>> grids = {
        {viewAttributt, tblAttributt},           {viewAttributtSpraak, qryAttributtSpraak},
        {viewAttributtverdi, tblAttributtverdi}, {viewVerdiSpraak, qryVerdiSpraak},
        {viewAttributtGruppe, tblAttributtGruppe}, {viewAttributtGruppeMedlem, tblAttributtGruppeMedlem}};
    for (const auto& [view, dataSet] : grids)
        view->installEventFilter(new TFocusWatch(view, [this, d = dataSet] { WorkIn(d); }));
    // Connected after the pages are added, because adding the first page to an empty tab widget
    // already changes the current page and would run the handler during the build.
    connect(pcMain, &QTabWidget::currentChanged, this, Guarded([this] { pcMainChange(); }));
    // Returning to the values page reads the linked articles again, as links may have changed
    // elsewhere while the window was open.
    connect(pcAttributter, &QTabWidget::currentChanged, this, Guarded([this] {
                if (pcAttributter->currentWidget() == tsAttributtverdi && qryVarerMedVerdi->Active())
                    qryVarerMedVerdi->Refresh();
            }));
}

void TfrmAttributt::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    const std::unique_ptr<TDataSet> languagesRows = kLanguages.Open();
    TDataSet& languages = *languagesRows;
    for (languages.First(); !languages.Eof(); languages.Next())
        FSpraak.append({languages.FieldByName(QStringLiteral("Spr_ID"))->Value(), languages.FieldByName(QStringLiteral("Spr_Navn"))->AsString()});
    // The masters are opened before the details, which take their parameters from the current
    // master row. In the loop below, the value table likewise comes before the two queries that
    // depend on it.
    TDataSet::OpenAll({tblAttributt, tblAttributtGruppe});
    // A detail may already have been opened along with its master, so only those still closed are
    // opened.
    for (TDataSet* d : {qryAttributtSpraak, tblAttributtverdi, qryVerdiSpraak, qryVarerMedVerdi, tblAttributtGruppeMedlem})
        if (!d->Active())
            d->Open();
}

// Limits the attribute list to the members of one group, or shows all attributes for 0 or a
// negative id. With 5, only attributes that are members of group 5 are listed, the attribute page
// is shown and the group page is disabled; a later call with 0 undoes the limit and enables the
// group page again.
void TfrmAttributt::SetAttributtGruppe(int groupId)
{
    // The query is replaced while the dataset is closed, and the parameter can be set only after
    // the SQL that contains it. The dataset is opened again at the end in both cases.
    tblAttributt->Close();
    if (groupId > 0) {
        tblAttributt->SetSQL(QStringLiteral("select a.* from Attributt a join AttributtGruppeMedlem m on m.Agm_A_Id = a.A_Id\n"
                                            "where m.Agm_Agr_Id = :Agr_Id order by a.A_Id"));
        tblAttributt->ParamByName(QStringLiteral("Agr_Id")).SetValue(groupId);
        // Moves to the attribute page before the group page is disabled below, so the user is not
        // left on a page being switched off.
        pcMain->setCurrentWidget(tsAttributt);
    } else {
        tblAttributt->SetSQL(QStringLiteral("select * from Attributt order by A_Id"));
    }
    pcMain->setTabEnabled(pcMain->indexOf(tsAttributtGruppe), groupId <= 0);
    tblAttributt->Open();
}

void TfrmAttributt::pcMainChange()
{
    // The default-value drop-down reads the values when it opens, so it always offers the
    // values added meanwhile.
    if (pcMain->currentWidget() == tsAttributtGruppe && tblAttributtGruppeMedlem->Active())
        viewAttributtGruppeMedlem->viewport()->update();
}

QList<std::pair<QVariant, QString>> TfrmAttributt::VerdierAv(const QVariant& attribute)
{
    // Without an attribute there are no values to offer, so the query is skipped.
    if (attribute.isNull())
        return {};
    return ostrel::articles::ValgListe(kValueChoices, {{QStringLiteral("A"), attribute}});
}

// The grid the user works in acts for the window; its master is stored first.
void TfrmAttributt::WorkIn(TDataSet* dataSet)
{
    // Top-level datasets have no master and go straight on. Only the nearest master is posted:
    // entering the grid of value names with a new value pending posts that value, and its
    // AfterPost then adds the main-language name and refreshes this grid. The detail rows need the
    // master's key stored first. If the post throws, the main dataset stays as it was.
    if (TDataSet* master = dataSet->Master()) {
        if (master->State() == TDataSetState::dsEdit || master->State() == TDataSetState::dsInsert)
            master->Post();
    }
    // Moving in and out of the same grid brings repeated focus events, so nothing is set when the
    // dataset is already the main one.
    if (MainDataSet() != dataSet)
        SetMainDataSet(dataSet);
}

void TfrmAttributt::VerdiBeforeEdit()
{
    // Saved before the first change so VerdiAfterPost can tell whether the name was altered. It is
    // trimmed here and compared trimmed there, so added or removed outer spaces do not count as a
    // new name.
    FNavnForEndring = tblAttributtverdi->FieldByName(QStringLiteral("Av_Navn"))->AsString().trimmed();
    const int linked =
        kArticlesWithValue.Value({{QStringLiteral("V"), tblAttributtverdi->FieldByName(QStringLiteral("Av_Id"))->Value()}})
                           .toInt();
    // With 12 linked articles the user must answer yes to go on; anything else, with no as the
    // preselected answer, aborts before the row enters editing. A value without linked articles
    // can be edited without a question.
    if (linked > 0 &&
        Dialogs().Ask(TMsgDlgType::mtInformation,
                      QStringLiteral("Det er %1 varer som er koblet til denne attributtverdien. Vil du likevel endre på den?").arg(linked),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
}

void TfrmAttributt::VerdiAfterPost(bool inserted)
{
    const QVariant id = tblAttributtverdi->FieldByName(QStringLiteral("Av_Id"))->Value();
    const QString name = tblAttributtverdi->FieldByName(QStringLiteral("Av_Navn"))->AsString();
    // A new value gets its name in the main language, and the refresh makes it visible since the
    // insert went past the dataset. It returns here because FNavnForEndring is set only by edits
    // and would hold the name of some earlier row.
    if (inserted) {
        if (!MainLanguage().isEmpty())
            kValueMainLanguage.Exec({{QStringLiteral("V"), id}, {QStringLiteral("S"), MainLanguage()}, {QStringLiteral("N"), name}});
        if (qryVerdiSpraak->Active())
            qryVerdiSpraak->Refresh();
        return;
    }
    // Articles are stamped only when the name changed. Changing just the sorting or the picture
    // path leaves them as they are, so they are not marked as updated without reason.
    if (name.trimmed() == FNavnForEndring)
        return;
    const int changed = kStampArticlesWithValue.Exec({{QStringLiteral("V"), id}});
    // Nothing is reported when no article uses the value, so renaming an unused one is silent.
    if (changed > 0)
        ShowInformation(QStringLiteral("Det er oppdatert %1 varer som er koblet til denne attributtverdien").arg(changed));
}
