/*
 * Shows and edits one stock count at a time, with a dialog to find a count and one that asks how
 * uncounted articles are treated. Varetelling holds at most the row asked for by :Vis, and
 * Varetellinglinje and qryAvvik follow it through Vt_ID. FindByPK loads a count, ReadHeader loads
 * the same one again, and ShowCount sets labels and buttons from the datasets. Commands that
 * change the count or the stock work in the database, behind the datasets: they require Stored(),
 * ask the user, run their statements and reread through ReadHeader.
 */
#include "tvaretellingform.h"

#include "tbehtiltellform.h"
#include "tvaretellingrapportform.h"

#include "varetellingrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/valuetext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/gridview.h"
#include "core/ui/handterminalinterfaces.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using ostrel::ui::Guarded;
using namespace ostrel::store;

namespace {

// The aliases are the field names used by the dataset, the grid and the searches below. Where an
// article can have several shelves or bar codes, min picks one, as a subquery in a select list may
// return one row at most. VektetKostpris takes the first that is not null: the cost price of the
// department's accounting unit, that of the type tied to the count's price category, the article's
// own. The joins to Vare, Varegruppe and Priskategori are inner, so a count without a price
// category would show no lines.
const char* const kLinjerSql = R"(select l.VL_ID, l.VL_Vt_ID, l.VL_Va_ID::text as VL_Va_ID, l.VL_Navn::text as VL_Navn,
       l.VL_Antall::float8 as VL_Antall, l.VL_Pris::float8 as VL_Pris, l.VL_TeoretiskAntall::float8 as VL_TeoretiskAntall,
       l.VL_Korrigert::float8 as VL_Korrigert, l.VL_Nedskrivning::float8 as VL_Nedskrivning, l.VL_Reol::text as VL_Reol,
       l.VL_Status, l.Vl_Soner::text as Vl_Soner, l.Vl_Lagerkasse::text as Vl_Lagerkasse,
       (select min(r.Ro_ID)::text from VareReol vr
          join Reoler r on r.Ro_ID = vr.Vr_Ro_ID and r.Ro_Ik_Ku_ID = vr.Vr_Ro_Ik_Ku_Id
         where vr.Vr_Va_ID = l.VL_Va_ID and vr.Vr_Ro_Ik_Ku_Id = t.Vt_Ik_Ku_ID and r.Ro_Ret_ID = 2) as Lokasjon,
       va.Va_AntPrEnhet, rtrim(g.Vg_Navn)::text as Varegruppe,
       (select min(a.Vr_ID)::text from Varealias a where a.Vr_Va_ID = l.VL_Va_ID and a.Vr_Navn = 'EAN13') as EAN13,
       coalesce((select rk.Rko_VektetKostpris from RegnskapsenhetKostpris rk join Internkunde ik on ik.Ik_Ren_Id = rk.Rko_Ren_Id
                  where ik.Ik_Ku_ID = t.Vt_Ik_Ku_ID and rk.Rko_Va_Id = l.VL_Va_ID order by rk.Rko_Id limit 1),
                (select k.Vak_Kostpris from Varekostpris k join Varekostpristype kt on kt.Vakt_ID = k.Vak_Vakt_id
                  where k.Vak_Va_Id = l.VL_Va_ID and kt.Vakt_Vu_ID = p.Pi_Vu_ID order by k.Vak_Vakt_id limit 1),
                va.Va_KostPris)::float8 as VektetKostpris
  from varetellinglinje l
  join varetelling t on t.Vt_ID = l.VL_Vt_ID
  join Vare va on va.Va_ID = l.VL_Va_ID
  join Varegruppe g on g.Vg_ID = va.Va_Vg_ID
  join Priskategori p on p.Pi_ID = t.Vt_Pi_ID
 where l.VL_Vt_ID = :Vt_ID
 order by l.VL_ID)";

// Here and in kOpphev the function's answer is read as a boolean; Close and Reopen report success
// just when it is true.
const TStatement kAvslutt{{.Name = "TVaretellingForm.Avslutt", .SQL = "select dbo.SettVaretellingAvsluttet(:Vt)",
                           .Params = {{"Vt", TParamType::Integer}}}};
const TStatement kOpphev{{.Name = "TVaretellingForm.Opphev", .SQL = "select dbo.OpphevVaretellingAvsluttet(:Vt)",
                          .Params = {{"Vt", TParamType::Integer}}}};
// The casts take the flags as 0 or 1 and hand them to the function as booleans. Alle is the choice
// to set articles outside the count to 0, Igjen tells that the count has been transferred before.
const TStatement kBrukSomBeholdning{
    {.Name = "TVaretellingForm.BrukSomBeholdning",
     .SQL = "select dbo.MakeBeholdningFromVaretelling(:Vt, cast(:Alle as integer) <> 0, cast(:Igjen as integer) <> 0)",
     .Params = {{"Vt", TParamType::Integer}, {"Alle", TParamType::Boolean}, {"Igjen", TParamType::Boolean}}}};
const TStatement kKorriger{{.Name = "TVaretellingForm.Korriger", .SQL = "select dbo.MakeBeholdningCorrectionFromVaretelling(:Vt)",
                            .Params = {{"Vt", TParamType::Integer}}}};
const TStatement kTeoretisk{{.Name = "TVaretellingForm.Teoretisk", .SQL = "select dbo.OppdaterVaretellingTeoretisk(:Vt)",
                             .Params = {{"Vt", TParamType::Integer}}}};
const TStatement kKorrigerTeoretisk{{.Name = "TVaretellingForm.KorrigerTeoretisk",
                                     .SQL = "select dbo.KorrigerVaretellingTeoretiskAntall(:Vt)",
                                     .Params = {{"Vt", TParamType::Integer}}}};
// Run when a posted header has another price category than the one the count was loaded with.
const TStatement kHentPris{{.Name = "TVaretellingForm.HentPris", .SQL = "select dbo.HentVaretellPris(:Vt, :Pi)",
                            .Params = {{"Vt", TParamType::Integer}, {"Pi", TParamType::Integer}}}};
// Labels take whole positive quantities; a line counted 0 or less orders none.
const TStatement kPrislapper{{.Name = "TVaretellingForm.Prislapper",
                              .SQL = "insert into Prislapp (Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Or_Fakturanummer, Pp_Antall, Pp_FoerPris)"
                                     " select l.VL_Va_ID, 0, '01', null, ceil(l.VL_Antall)::integer, 0"
                                     "   from varetellinglinje l where l.VL_Vt_ID = :Vt and l.VL_Antall > 0 order by l.VL_ID",
                              .Params = {{"Vt", TParamType::Integer}}}};
// Run once for each scanned line. Accumulate carries the user's answer on whether the quantity is
// added when the article is already in the count.
const TStatement kFraHaandterminal{
    {.Name = "TVaretellingForm.qryFraHaandterminal",
     .SQL = "select dbo.VaretellingFraHaandterminal(cast(:Accumulate as integer) <> 0, :Vt_Id, :Va_Id, :Antall, :Reol, :Sone)",
     .Params = {{"Accumulate", TParamType::Boolean}, {"Vt_Id", TParamType::Integer}, {"Va_Id", TParamType::Text},
                {"Antall", TParamType::Float}, {"Reol", TParamType::Text}, {"Sone", TParamType::Text}}}};
// exists gives one row with true or false even when the table is empty, so the value can be read
// directly.
const TStatement kHarLagerkasser{{.Name = "TVaretellingForm.HarLagerkasser", .SQL = "select exists (select 1 from LagerKasse)"}};

QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Null gives empty text, so that a missing percentage is not mistaken for 0.0.
QString Percent(const QVariant& v)
{
    return v.isNull() ? QString() : ostrel::FormatFixed(v, 1);
}

} // namespace

// ---------------------------------------------------------------------------------------

TfrmVaretellingTilBeholdning::TfrmVaretellingTilBeholdning(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmVaretellingTilBeholdning"));
    setWindowTitle(QStringLiteral("Bruk som lagerbeholdning"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Ved oppdatering av beholdning kan du velge om varer som ikke er med på varetellingen skal "
                                           "settes til 0, eller forbli uendret."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    // Neither button is checked to begin with. The choice decides whether stock is set to 0, so
    // the user has to make it, and OK stays disabled until then.
    rbOppdaterAlle = new QRadioButton(QStringLiteral("Varer som ikke er med i telling settes beholdning til 0."), this);
    rbOppdaterAlle->setObjectName(QStringLiteral("rbOppdaterAlle"));
    rbOppdaterKunTalte =
        new QRadioButton(QStringLiteral("Varer som ikke er med i telling forblir uendret (lik dagens beholdning)"), this);
    rbOppdaterKunTalte->setObjectName(QStringLiteral("rbOppdaterKunTalte"));
    layout->addWidget(rbOppdaterAlle);
    layout->addWidget(rbOppdaterKunTalte);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setEnabled(false);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    btnHjelp = new QPushButton(QStringLiteral("Hjelp"), this);
    btnHjelp->setObjectName(QStringLiteral("btnHjelp"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    buttons->addWidget(btnHjelp);
    layout->addLayout(buttons);
    // Checking one button unchecks the other, so this can run twice for one click; it works from
    // the state of both and ends with the same result.
    const auto chosen = [this] { btnOK->setEnabled(rbOppdaterAlle->isChecked() || rbOppdaterKunTalte->isChecked()); };
    connect(rbOppdaterAlle, &QRadioButton::toggled, this, chosen);
    connect(rbOppdaterKunTalte, &QRadioButton::toggled, this, chosen);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// ---------------------------------------------------------------------------------------

TVaretellingSokForm::TVaretellingSokForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("VaretellingSokForm"));
    setWindowTitle(QStringLiteral("Søk etter varetelling"));
    // Left joins keep a count in the list even if its department is not found. Descending ids put
    // the highest id first, which is the row FormShow goes to.
    VaretellingQ = BuildDataSet(this, {.Name = "VaretellingQ",
                                       .SQL = "select t.Vt_ID, t.Vt_Periode, t.Vt_Ik_Ku_ID, ik.Ik_Avdelingsnummer, k.Ku_Adresse1::text as Avdeling,"
                                              "       t.Vt_Status"
                                              "  from varetelling t"
                                              "  left join Internkunde ik on ik.Ik_Ku_ID = t.Vt_Ik_Ku_ID"
                                              "  left join Kunde k on k.Ku_ID = t.Vt_Ik_Ku_ID"
                                              " order by t.Vt_ID desc",
                                       .CalcFields = {{.Name = "Status", .Type = TFieldType::ftString}},
                                       .Events = {.OnCalcFields = [](TDataSet& d) {
                                           // Vt_Status is a set of bits, and entry i of the text
                                           // list belongs to bit 1 << i. Status 5 is 1 + 4, so it
                                           // gives entries 0 and 2, each followed by a comma;
                                           // status 0 gives empty text.
                                           QString text;
                                           const int status = d.FieldByName(QStringLiteral("Vt_Status"))->AsInteger();
                                           const QStringList bits = VaretellingStatusTekster();
                                           for (int i = 0; i < bits.size(); ++i)
                                               if (status & (1 << i))
                                                   text += bits.at(i) + QLatin1Char(',');
                                           d.FieldByName(QStringLiteral("Status"))->SetValue(text);
                                       }}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Velg en varetelling, og klikk OK for å vise denne, eller klikk avbryt."), this));
    auto* grid = new TGrid(this, QStringLiteral("grdVaretelling"));
    viewVaretelling = grid->AddView(QStringLiteral("viewVaretelling"));
    viewVaretelling->AddColumns({{"Vt_ID", "Id"}, {"Vt_Periode", "Periode"}, {"Vt_Ik_Ku_ID", "Kundenr."},
                                 {"Ik_Avdelingsnummer", "Avd.nr."}, {"Avdeling", "Avdeling"}, {"Status", "Status"}});
    viewVaretelling->SetDataSet(VaretellingQ);
    // Without edit triggers a double-click does not open a cell editor and can mean OK instead.
    viewVaretelling->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    resize(700, 450);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // Follows the OK button, so a double-click cannot close the dialog with mrOk when there is
    // nothing to choose.
    connect(viewVaretelling, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnOK->isEnabled())
            SetModalResult(TModalResult::mrOk);
    });
}

// Rereads the counts each time the dialog is shown, as some may have been added meanwhile, and
// starts on the first row. With no counts OK is disabled.
void TVaretellingSokForm::FormShow()
{
    TGenericDlgForm::FormShow();
    VaretellingQ->Close();
    VaretellingQ->Open();
    VaretellingQ->First();
    btnOK->setEnabled(!VaretellingQ->IsEmpty());
}

// The choice is the dataset's current row, so it can still be read after the dialog has closed.
// Null when the list is closed or empty, which Search tests for.
QVariant TVaretellingSokForm::ChosenId() const
{
    if (!VaretellingQ->Active() || VaretellingQ->IsEmpty())
        return {};
    return VaretellingQ->FieldByName(QStringLiteral("Vt_ID"))->Value();
}

// ---------------------------------------------------------------------------------------

struct TVaretellingSide {
    TVaretellingForm* Form;
    // Gives SetupForm an object with a setupUi, as Qt's generated form classes have, and passes
    // the page on to Build, which stores the widgets in the form's own members.
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("Vareopptelling"));
        Form->Build(page);
    }
};

// The order matters: the datasets come first because Build connects the grid to Varetellinglinje,
// then SetupForm builds the page, and the state signals are connected last.
TVaretellingForm::TVaretellingForm(QWidget* parent) : TfrmGenericMDIForm(parent)
{
    setObjectName(QStringLiteral("VaretellingForm"));
    const auto sets = BuildDataSets(
        this,
        {{.Name = "Varetelling",
          .SQL = "select * from varetelling where Vt_ID = :Vis",
          .UpdatingTable = "varetelling",
          .KeyFields = {"Vt_ID"},
          .ReadOnlyFields = {"Vt_Status", "Vt_AntallKorrigert", "Vt_OverTilBeholdning", "Vt_InsDato", "Vt_InsBruker",
                             "Vt_UpdDato", "Vt_UpdBruker"},
          .Events = {.BeforePost = [this](TDataSet& d) {
                         // The database checks the same; here the focus goes to the field.
                         const struct {
                             const char* Field;
                             // Read when the event runs; the widgets do not exist yet when this
                             // handler is declared.
                             QWidget* Editor;
                             const char* Message;
                         } required[] = {
                             {"Vt_Ik_Ku_ID", cbAvdeling, "Du må oppgi en avdeling for denne varetellingen"},
                             {"Vt_Pi_ID", cbPriskategori, "Du må oppgi en priskategori for denne varetellingen"},
                             {"Vt_Periode", edtPeriode, "Du må oppgi en periode for denne varetellingen"},
                         };
                         // Stops at the first missing field, in the order department, price
                         // category, period, so the user gets one message at a time. The focus is
                         // set before the exception because the throw ends the handler and the
                         // post.
                         for (const auto& r : required)
                             if (d.FieldByName(QString::fromLatin1(r.Field))->IsNull()) {
                                 r.Editor->setFocus();
                                 throw Exception(QString::fromUtf8(r.Message));
                             }
                         // Runs after the loop, so a missing period gets its own message and not
                         // this one.
                         if (!VaretellingPeriodeGyldig(d.FieldByName(QStringLiteral("Vt_Periode"))->AsString())) {
                             edtPeriode->setFocus();
                             throw Exception(QStringLiteral("Perioden er feil."));
                         }
                     },
                     .AfterPost = [this](TDataSet&) {
                         // FShownPi is the category at the last FindByPK. Prices are fetched again
                         // when it was set, has changed and there are lines: going from 2 to 3
                         // runs kHentPris with 3. A new count has no lines, so it is left alone
                         // whatever FShownPi holds from the count shown before.
                         const QVariant pi = Varetelling->FieldByName(QStringLiteral("Vt_Pi_ID"))->Value();
                         if (FShownPi.isValid() && !FShownPi.isNull() && pi != FShownPi && !Varetellinglinje->IsEmpty())
                             kHentPris.Exec({{QStringLiteral("Vt"), VaretellingVt_ID()}, {QStringLiteral("Pi"), pi}});
                         // Needed even when no price changed: a new count has to be loaded under
                         // its own id in :Vis, and FindByPK also moves FShownPi on to the saved
                         // category.
                         ReadHeader();
                     },
                     .BeforeDelete = [](TDataSet&) {
                         // Deleting takes two answers; a no to the first skips the second. Abort
                         // throws, which stops the delete before it reaches the database.
                         if (!Confirm(QStringLiteral("Vil du slette varetellingen ?")) ||
                             !Confirm(QStringLiteral("ER DU HELT SIKKER PÅ AT DU VIL SLETTE VARETELLINGEN ?")))
                             Abort();
                     },
                     .AfterDelete = [this](TDataSet&) { ShowCount(); },
                     .OnNewRecord = [](TDataSet& d) {
                         // The key is drawn when the record starts, not when it is saved.
                         // VaretellingVt_ID therefore has a value for an unsaved count, and Stored
                         // has to look at the dataset state as well.
                         d.FieldByName(QStringLiteral("Vt_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("VT_ID")));
                     },
                     .AfterScroll = [this](TDataSet&) { ShowCount(); }}},
         {.Name = "Varetellinglinje",
          .SQL = QString::fromLatin1(kLinjerSql),
          .UpdatingTable = "varetellinglinje",
          .KeyFields = {"VL_ID"},
          .Master = "Varetelling",
          .MasterFields = {"Vt_ID"},
          .ReadOnlyFields = {"VL_ID", "VL_Navn", "VL_Pris", "VL_TeoretiskAntall", "VL_Status", "Vl_Lagerkasse", "Lokasjon",
                             "Va_AntPrEnhet", "Varegruppe", "EAN13", "VektetKostpris"},
          .CalcFields = {{.Name = "Avvik"}, {.Name = "Avvikkr"}, {.Name = "OpptaltVerdi"}, {.Name = "TeoretiskVerdi"},
                         {.Name = "OpptaltVerdiEtterNedskrivning"}, {.Name = "AbsAvvikProsent"}},
          .Events = {.BeforeInsert = [this](TDataSet&) {
                         // A line refers to its count by VL_Vt_ID, so the header must be in the
                         // database first.
                         if (!Stored())
                             throw Exception(QStringLiteral("Du må lagre varetellingen før du legger inn linjer"));
                     },
                     .AfterPost = [this](TDataSet& d) {
                         // The database gave the line its name, price and expected stock.
                         const QVariant id = d.FieldByName(QStringLiteral("VL_ID"))->Value();
                         // ReadLines closes this dataset and loses the position, so the id is
                         // taken beforehand and used to find the line again.
                         ReadLines();
                         Varetellinglinje->Locate(QStringLiteral("VL_ID"), id);
                     },
                     .OnNewRecord = [this](TDataSet& d) {
                         // Ties the line to the shown count and gives the quantities a number to
                         // calculate with. The shelf is left unset when there is no default shelf.
                         d.FieldByName(QStringLiteral("VL_Vt_ID"))->SetValue(VaretellingVt_ID());
                         d.FieldByName(QStringLiteral("VL_Antall"))->SetValue(0);
                         d.FieldByName(QStringLiteral("VL_Korrigert"))->SetValue(0);
                         d.FieldByName(QStringLiteral("VL_Nedskrivning"))->SetValue(0);
                         if (!DefaultVL_Reol.isEmpty())
                             d.FieldByName(QStringLiteral("VL_Reol"))->SetValue(DefaultVL_Reol);
                     },
                     .OnCalcFields = [](TDataSet& d) {
                         // The calculated fields are not stored: they are worked out by one
                         // function of the rules from quantity, expected stock, price and
                         // write-down percentage.
                         const auto v = VaretellingLinjeVerdier(d.FieldByName(QStringLiteral("VL_Antall"))->AsFloat(),
                                                                d.FieldByName(QStringLiteral("VL_TeoretiskAntall"))->AsFloat(),
                                                                d.FieldByName(QStringLiteral("VL_Pris"))->AsFloat(),
                                                                d.FieldByName(QStringLiteral("VL_Nedskrivning"))->AsFloat());
                         d.FieldByName(QStringLiteral("Avvik"))->SetValue(v.Avvik);
                         d.FieldByName(QStringLiteral("Avvikkr"))->SetValue(v.Avvikkr);
                         d.FieldByName(QStringLiteral("OpptaltVerdi"))->SetValue(v.OpptaltVerdi);
                         d.FieldByName(QStringLiteral("TeoretiskVerdi"))->SetValue(v.TeoretiskVerdi);
                         d.FieldByName(QStringLiteral("OpptaltVerdiEtterNedskrivning"))->SetValue(v.OpptaltVerdiEtterNedskrivning);
                         d.FieldByName(QStringLiteral("AbsAvvikProsent"))->SetValue(v.AbsAvvikProsent);
                     }}},
         {.Name = "qryAvvik",
          .SQL = "select Avvik, AntLinjer, AbsProsentavvik::float8 as AbsProsentavvik, ProsentMedAvvik::float8 as ProsentMedAvvik"
                 "  from dbo.VaretellingAvvik(:Vt_ID)",
          .Master = "Varetelling",
          .MasterFields = {"Vt_ID"}}});
    Varetelling = sets.at(0);
    Varetellinglinje = sets.at(1);
    qryAvvik = sets.at(2);
    TVaretellingSide side{this};
    SetupForm(side);
    SetDescription({.MainDataSet = "Varetelling", .MainTable = "varetelling", .IdFieldname = "Vt_ID", .LookupFieldname = "VT_ID",
                    .ArticleNumbers = true, .KeptGridViews = {"viewLinjer"}});
    // Held in a member, so UseAsStock does not depend on the dialog itself. No value means
    // cancelled, true sets uncounted articles to 0, false leaves them alone. OK needs one of the
    // two buttons checked, so testing rbOppdaterAlle is enough.
    ChooseUseAsStock = [this]() -> std::optional<bool> {
        TfrmVaretellingTilBeholdning dlg(this);
        if (dlg.ShowModal() != TModalResult::mrOk)
            return std::nullopt;
        return dlg.rbOppdaterAlle->isChecked();
    };
    // An edit in the header or in the lines blocks the stock commands, so a state change in either
    // must refresh the buttons.
    connect(Varetelling, &TDataSet::stateChanged, this, [this] { ShowCount(); });
    connect(Varetellinglinje, &TDataSet::stateChanged, this, [this] { ShowCount(); });
}

TVaretellingForm::~TVaretellingForm() = default;

// Creates header, command row and line grid, top to bottom. The input widgets name their field in
// the property dataField; the value labels have no field and are filled by ShowCount.
// Varetellinglinje must exist before this runs.
void TVaretellingForm::Build(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* head = new QGridLayout;
    const auto edit = [page](const char* name, const char* field) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setProperty("dataField", QString::fromLatin1(field));
        return e;
    };
    edtVt_ID = edit("edtVt_ID", "Vt_ID");
    edtVt_ID->setReadOnly(true);
    cbAvdeling = new QComboBox(page);
    cbAvdeling->setObjectName(QStringLiteral("cbAvdeling"));
    cbAvdeling->setProperty("dataField", QStringLiteral("Vt_Ik_Ku_ID"));
    edtPeriode = edit("edtPeriode", "Vt_Periode");
    cbPriskategori = new QComboBox(page);
    cbPriskategori->setObjectName(QStringLiteral("cbPriskategori"));
    cbPriskategori->setProperty("dataField", QStringLiteral("Vt_Pi_ID"));
    lblStatus = ValueLabel(page, "lblStatus");
    lblOpprettetAv = ValueLabel(page, "lblOpprettetAv");
    lblOverfort = ValueLabel(page, "lblOverfort");
    lblAntallKorrigert = ValueLabel(page, "lblAntallKorrigert");
    lblAvvik = ValueLabel(page, "lblAvvik");
    lblAntLinjer = ValueLabel(page, "lblAntLinjer");
    lblAbsProsentavvik = ValueLabel(page, "lblAbsProsentavvik");
    lblProsentMedAvvik = ValueLabel(page, "lblProsentMedAvvik");
    int row = 0;
    // Takes row by reference, so ++row moves the calls that follow. With col 0 caption and widget
    // go in columns 0 and 1, with col 2 in columns 2 and 3. The buddy makes the & in a caption
    // work: Alt+P goes to the period.
    const auto add = [&](const QString& caption, QWidget* w, int col = 0) {
        auto* label = new QLabel(caption, page);
        label->setBuddy(w);
        head->addWidget(label, row, col);
        head->addWidget(w, row, col + 1);
    };
    add(QStringLiteral("Id:"), edtVt_ID);
    add(QStringLiteral("Status:"), lblStatus, 2);
    ++row;
    add(QStringLiteral("Avdeling:"), cbAvdeling);
    add(QStringLiteral("Opprettet av:"), lblOpprettetAv, 2);
    ++row;
    add(QStringLiteral("&Periode (ÅÅÅÅ-MM-løpenr):"), edtPeriode);
    add(QStringLiteral("Overført til beholdning:"), lblOverfort, 2);
    ++row;
    add(QStringLiteral("Beregn etter:"), cbPriskategori);
    add(QStringLiteral("Antall linjer korrigert:"), lblAntallKorrigert, 2);
    ++row;
    add(QStringLiteral("Antall linjer med avvik:"), lblAvvik);
    // Has no caption because it continues the label before it, as in "12" and "av 120".
    head->addWidget(lblAntLinjer, row, 2);
    ++row;
    add(QStringLiteral("Absolutt prosentavvik:"), lblAbsProsentavvik);
    add(QStringLiteral("Linjer med avvik (%):"), lblProsentMedAvvik, 2);
    layout->addLayout(head);

    auto* commands = new QHBoxLayout;
    btnVaretelling = new QToolButton(page);
    btnVaretelling->setObjectName(QStringLiteral("btnVaretelling"));
    btnVaretelling->setText(QStringLiteral("Varetelling"));
    btnVaretelling->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnVaretelling);
    // Makes a command of the form and adds it to the Varetelling menu. Some commands throw, and
    // exceptions must not pass out through Qt's event handling, so each runs inside Guarded.
    const auto action = [this, menu](const char* name, const QString& caption, std::function<void()> run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, Guarded([run] { run(); }));
        menu->addAction(a);
        return a;
    };
    actiLagFraBeholdning = action("actiLagFraBeholdning", QStringLiteral("Lag varetelling fra beholdning..."), [this] {
        TBehTilTellForm dlg(this);
        dlg.Execute(this);
    });
    actiSok = action("actiSok", QStringLiteral("Søk etter varetelling..."), [this] { Search(); });
    actiOppdaterTeoretisk = action("actiOppdaterTeoretisk", QStringLiteral("Oppdater teoretiske verdier..."), [this] { RefreshExpected(); });
    actiKorrigerTeoretisk = action("actiKorrigerTeoretisk", QStringLiteral("Korriger teoretisk ved telling på flere lokasjoner..."),
                                   [this] { CorrectExpected(); });
    actiBestillPrislapper = action("actiBestillPrislapper", QStringLiteral("Bestill prislapper..."), [this] { OrderPriceLabels(); });
    actiAvslutt = action("actiAvslutt", QStringLiteral("Sett status Avsluttet"), [this] { Close(); });
    actiOpphevAvslutt = action("actiOpphevAvslutt", QStringLiteral("Opphev \"Avsluttet\" status"), [this] { Reopen(); });
    btnVaretelling->setMenu(menu);
    actiImportFraHaandTerminal = action("actiImportFraHaandTerminal", QStringLiteral("Les fra håndterminal"),
                                        [this] { ImportFromHandTerminal(); });
    // Taken out of this menu again and added to the lines' context menu further down, like the
    // next two. The form is the action's parent, so removing it does not delete it.
    menu->removeAction(actiImportFraHaandTerminal);
    actiEndreReol = action("actiEndreReol", QStringLiteral("Endre reol..."), [this] { EditShelf(); });
    actiEndreReol->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    menu->removeAction(actiEndreReol);
    actiGaaTilVarenummer = action("actiGaaTilVarenummer", QStringLiteral("Gå til tellelinje med varenummer..."), [this] { GoToArticle(); });
    menu->removeAction(actiGaaTilVarenummer);
    commands->addWidget(btnVaretelling);
    btnBrukSomLagerbeholdning = new QPushButton(QStringLiteral("Bruk som lagerbeholdning"), page);
    btnBrukSomLagerbeholdning->setObjectName(QStringLiteral("btnBrukSomLagerbeholdning"));
    btnBrukSomLagerbeholdning->setToolTip(QStringLiteral("Bruker denne varetellingen som gjeldende lagerbeholdning"));
    btnOppdaterKorrigert = new QPushButton(QStringLiteral("Oppdater korrigert til lagerbeholdning"), page);
    btnOppdaterKorrigert->setObjectName(QStringLiteral("btnOppdaterKorrigert"));
    btnLesFraHaandterminal = new QPushButton(QStringLiteral("Les fra håndterminal"), page);
    btnLesFraHaandterminal->setObjectName(QStringLiteral("btnLesFraHaandterminal"));
    connect(btnBrukSomLagerbeholdning, &QPushButton::clicked, this, Guarded([this] { UseAsStock(); }));
    connect(btnOppdaterKorrigert, &QPushButton::clicked, this, Guarded([this] { CorrectStock(); }));
    // Triggers the action instead of calling the import, so the button and the context menu share
    // one Guarded handler.
    connect(btnLesFraHaandterminal, &QPushButton::clicked, actiImportFraHaandTerminal, &QAction::trigger);
    commands->addWidget(btnBrukSomLagerbeholdning);
    commands->addWidget(btnOppdaterKorrigert);
    commands->addWidget(btnLesFraHaandterminal);
    commands->addStretch();
    pBarHandTerminal = new QProgressBar(page);
    pBarHandTerminal->setObjectName(QStringLiteral("pBarHandTerminal"));
    pBarHandTerminal->hide();
    commands->addWidget(pBarHandTerminal);
    layout->addLayout(commands);

    auto* grid = new TGrid(page, QStringLiteral("grdLinjer"));
    viewLinjer = grid->AddView(QStringLiteral("viewLinjer"));
    // Each name must be an alias in kLinjerSql or a calculated field of Varetellinglinje.
    viewLinjer->AddColumns({{"VL_Va_ID", "Varenummer"},
                            {"VL_Navn", "Varenavn"},
                            {"VL_Antall", "Antall"},
                            {"VL_Pris", "Pris"},
                            {"VL_TeoretiskAntall", "Teoretisk"},
                            {"Avvik", "Avvik"},
                            {"Avvikkr", "Avvik verdi"},
                            {"AbsAvvikProsent", "% Avvik (abs.)"},
                            {"OpptaltVerdi", "Opptalt verdi"},
                            {"TeoretiskVerdi", "Teoretisk verdi"},
                            {"VL_Korrigert", "Korrigert"},
                            {"VL_Nedskrivning", "Ukurans %"},
                            {"OpptaltVerdiEtterNedskrivning", "Opptalt verdi etter ukurans"},
                            {"VL_Reol", "Reol"},
                            {"Vl_Soner", "Soner"},
                            {"Vl_Lagerkasse", "Lagerkasse"},
                            {"Lokasjon", "Lokasjon"},
                            {"Varegruppe", "Varegruppe"},
                            {"EAN13", "EAN13"},
                            {"VektetKostpris", "Vektet kostpris"}},
                           true);
    viewLinjer->SetDataSet(Varetellinglinje);
    auto* linjer = new QMenu(page);
    linjer->setObjectName(QStringLiteral("pmLinjer"));
    const auto item = [this, linjer](const char* name, const QString& caption, bool checkable, std::function<void()> run) {
        auto* a = linjer->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, Guarded([run] { run(); }));
        return a;
    };
    linjer->addAction(actiImportFraHaandTerminal);
    item("pmiAapneVare", QStringLiteral("Åpne vare"), false, [this] {
        if (Varetellinglinje->Active() && !Varetellinglinje->IsEmpty())
            TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"),
                                                      Varetellinglinje->FieldByName(QStringLiteral("VL_Va_ID"))->AsString());
    });
    linjer->addAction(actiGaaTilVarenummer);
    actiGaaTilLokasjon = item("actiGaaTilLokasjon", QStringLiteral("Gå til tellelinje med lokasjon..."), false, [this] { GoToLocation(); });
    linjer->addAction(actiEndreReol);
    const auto columns = [this](const QStringList& names, bool visible) {
        for (const QString& n : names)
            if (TGridColumn* c = viewLinjer->ColumnByFieldName(n))
                c->SetVisible(visible);
    };
    const QStringList ukurans{QStringLiteral("VL_Nedskrivning"), QStringLiteral("OpptaltVerdiEtterNedskrivning")};
    // Qt changes the check mark before it emits triggered, so isChecked already gives the new
    // state. The member is read through this when the handler runs, after the assignment.
    actiVisUkurans = item("actiVisUkurans", QStringLiteral("Vis ukurans"), true, [this, columns, ukurans] {
        columns(ukurans, actiVisUkurans->isChecked());
    });
    actiVisEAN13 = item("actiVisEAN13", QStringLiteral("Vis EAN13"), true, [this, columns] {
        columns({QStringLiteral("EAN13")}, actiVisEAN13->isChecked());
    });
    item("pmiExcel", QStringLiteral("Åpne i Excel..."), false, [grid] {
        std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
        dialog->setWindowTitle(QStringLiteral("Lagre/vise varetelling"));
        dialog->Execute(grid);
    });
    viewLinjer->SetPopupMenu(linjer);
    // Both menu items start unchecked, so their columns start hidden to match.
    columns(ukurans, false);
    columns({QStringLiteral("EAN13")}, false);
    layout->addWidget(grid, 1);
}

// Runs its body once; a later call returns at once. It leaves the form with an open but empty
// header dataset, ready for FindByPK or NewMainRecord.
void TVaretellingForm::FormCreate()
{
    if (IsCreated())
        return;
    ostrel::ui::BindLookup(cbAvdeling, QStringLiteral("Avdeling"));
    ostrel::ui::BindLookup(cbPriskategori, QStringLiteral("Priskategori"));
    TfrmGenericMDIForm::FormCreate();
    Varetelling->Close();
    // A comparison with null is never true in SQL, so no count is read. The dataset must still be
    // open for NewMainRecord to append to it.
    Varetelling->ParamByName(QStringLiteral("Vis")).SetValue(QVariant());
    Varetelling->Open();
    // Shown just when at least one storage box is registered. This is read once here, so a first
    // box added later makes the column appear in windows opened after that.
    if (auto* c = viewLinjer->ColumnByFieldName(QStringLiteral("Vl_Lagerkasse")))
        c->SetVisible(kHarLagerkasser.Value().toBool());
    ShowCount();
}

// Loads the count with this Vt_ID and shows it. CheckBrowseMode deals with a pending edit before
// the dataset is closed. An unknown or null id leaves the form empty and returns false. The second
// parameter is not used.
bool TVaretellingForm::FindByPK(const QVariant& SearchValue, int)
{
    Varetelling->CheckBrowseMode();
    Varetelling->Close();
    Varetelling->ParamByName(QStringLiteral("Vis")).SetValue(SearchValue);
    Varetelling->Open();
    // Notes the price category as loaded, for AfterPost to compare with.
    FShownPi = Varetelling->IsEmpty() ? QVariant() : Varetelling->FieldByName(QStringLiteral("Vt_Pi_ID"))->Value();
    ShowCount();
    return !Varetelling->IsEmpty();
}

void TVaretellingForm::Print()
{
    TVaretellingRapportForm dlg(this);
    dlg.Execute(this);
}

// Deals with a pending edit first. Append runs OnNewRecord, which sets the key, and the focus goes
// to the first field that BeforePost requires.
void TVaretellingForm::NewMainRecord()
{
    Varetelling->CheckBrowseMode();
    Varetelling->Append();
    cbAvdeling->setFocus();
}

// Null when no count is shown. An unsaved new count does have an id here, so use Stored to know
// whether it is in the database.
QVariant TVaretellingForm::VaretellingVt_ID() const
{
    if (!Varetelling->Active() || Varetelling->IsEmpty())
        return {};
    return Varetelling->FieldByName(QStringLiteral("Vt_ID"))->Value();
}

// True for a count that is shown and whose header is not being edited. In dsInsert the id is set,
// but the state makes this false. The state of the lines is not looked at.
bool TVaretellingForm::Stored() const
{
    return !VaretellingVt_ID().isNull() && Varetelling->State() == TDataSetState::dsBrowse;
}

// The status bits of the shown count, 0 when there is none. Bit 16 means finished and bit 4
// transferred to stock, so the tests for status < 16 ask whether the count is open: 5 = 4 + 1 is
// open and transferred, 21 = 16 + 4 + 1 is finished.
int TVaretellingForm::Status() const
{
    return Varetelling->Active() && !Varetelling->IsEmpty() ? Varetelling->FieldByName(QStringLiteral("Vt_Status"))->AsInteger() : 0;
}

// Loads the shown count anew after the database has changed it. The id is taken before FindByPK
// closes the dataset. Commands that close Varetellinglinje rely on this to bring the lines back
// along with the header. Does nothing when no count is shown.
void TVaretellingForm::ReadHeader()
{
    const QVariant id = VaretellingVt_ID();
    if (!id.isNull())
        FindByPK(id, 0);
}

// The lighter reread after a line is posted: the header stays as it is. qryAvvik must follow
// because a changed quantity changes the deviation figures.
void TVaretellingForm::ReadLines()
{
    Varetellinglinje->Close();
    Varetellinglinje->Open();
    qryAvvik->Close();
    qryAvvik->Open();
}

// Works from the current state of the datasets and changes no data, so it can be called from any
// of their events, in any order and more than once.
void TVaretellingForm::ShowCount()
{
    // Dataset events can come before Build has made the widgets.
    if (!lblStatus)
        return;
    const bool editing = Varetelling->State() == TDataSetState::dsEdit || Varetelling->State() == TDataSetState::dsInsert ||
                         Varetellinglinje->State() == TDataSetState::dsEdit || Varetellinglinje->State() == TDataSetState::dsInsert;
    const int status = Status();
    const bool shown = !VaretellingVt_ID().isNull();
    // The two commands that write stock work from what is saved, so an open edit in header or
    // lines blocks them, as does a finished count.
    btnBrukSomLagerbeholdning->setEnabled(shown && !editing && status < 16);
    btnOppdaterKorrigert->setEnabled(btnBrukSomLagerbeholdning->isEnabled());
    // An open edit does not disable this action or the next three; their handlers call Stored and
    // return if the header is unsaved.
    actiAvslutt->setEnabled(shown && status < 16);
    actiOppdaterTeoretisk->setEnabled(shown && status < 16);
    actiKorrigerTeoretisk->setEnabled(shown && status < 16);
    actiOpphevAvslutt->setEnabled(shown && status >= 16);
    // The insert state is passed along because the bits alone cannot tell a new record from a
    // saved count.
    const QString text = VaretellingStatusTekst(status, Varetelling->State() == TDataSetState::dsInsert);
    lblStatus->setText(text);
    // Works on a copy, as replace changes the string in place. "A,B" becomes two lines in the
    // tooltip.
    lblStatus->setToolTip(QString(text).replace(QLatin1Char(','), QLatin1Char('\n')));
    if (!shown) {
        for (QLabel* l : {lblOpprettetAv, lblOverfort, lblAntallKorrigert, lblAvvik, lblAntLinjer, lblAbsProsentavvik, lblProsentMedAvvik})
            l->clear();
        return;
    }
    lblOpprettetAv->setText(Varetelling->FieldByName(QStringLiteral("Vt_InsBruker"))->AsString());
    lblOverfort->setText(Varetelling->FieldByName(QStringLiteral("Vt_OverTilBeholdning"))->DisplayText());
    lblAntallKorrigert->setText(Varetelling->FieldByName(QStringLiteral("Vt_AntallKorrigert"))->AsString());
    // qryAvvik may be closed in the middle of a reread, so its fields are read just when it has a
    // row.
    if (qryAvvik->Active() && !qryAvvik->IsEmpty()) {
        lblAvvik->setText(qryAvvik->FieldByName(QStringLiteral("Avvik"))->AsString());
        lblAntLinjer->setText(QStringLiteral("av ") + qryAvvik->FieldByName(QStringLiteral("AntLinjer"))->AsString());
        lblAbsProsentavvik->setText(Percent(qryAvvik->FieldByName(QStringLiteral("AbsProsentavvik"))->Value()));
        lblProsentMedAvvik->setText(Percent(qryAvvik->FieldByName(QStringLiteral("ProsentMedAvvik"))->Value()));
    }
}

// Makes the counted quantities the stock of the department. The user chooses the treatment of
// uncounted articles, confirms that choice, confirms a repeated transfer if there was one, and
// confirms once more; a no at any step ends it before anything is changed.
void TVaretellingForm::UseAsStock()
{
    if (!Stored() || Status() >= 16)
        return;
    // !alle asks whether there is a value, which is missing on cancel; *alle is the answer itself.
    // A chosen false is valid and goes on.
    const std::optional<bool> alle = ChooseUseAsStock();
    if (!alle)
        return;
    const QString question =
        *alle ? QStringLiteral("Du er i ferd med å slette alle lagerbeholdninger på denne avdeling, og bruke denne vareopptellingen som "
                               "ny lagerbeholdning. Er det dette du vil ?")
              : QStringLiteral("Opptalt antall i blir brukt som ny lagerbeholdning.\nBeholdningen for varer som ikke er med i denne "
                               "tellingen forblir uendret. Er det dette du vil?");
    if (!Confirm(question))
        return;
    // Status 5 contains bit 4 (5 & 4 = 4), so the count has been transferred before and the user
    // gets an extra question; status 1 gives 0 and no question. The result also goes to the
    // database as Igjen.
    const bool igjen = (Status() & 4) != 0;
    if (igjen && !Confirm(QStringLiteral("Denne tellingen er allerede overført tidligere. Overføre igjen?")))
        return;
    if (!Confirm(QStringLiteral("ER DU HELT SIKKER ?")))
        return;
    try {
        // One statement does the whole transfer. A failure is shown here and not thrown on, and
        // the count is reread in either case so that status and buttons match the database.
        kBrukSomBeholdning.Exec({{QStringLiteral("Vt"), VaretellingVt_ID()}, {QStringLiteral("Alle"), *alle}, {QStringLiteral("Igjen"), igjen}});
    } catch (const Exception& e) {
        ShowError(e.Message());
        ShowError(QStringLiteral("En feil oppstod under oppdateringen. Ingen data er oppdatert."));
        ReadHeader();
        return;
    }
    ShowInformation(QStringLiteral("Alle data er oppdatert."));
    ReadHeader();
}

// Adjusts stock by the Korrigert column. The quantities come from the saved lines and not from the
// grid, so the statement needs nothing but the count's id.
void TVaretellingForm::CorrectStock()
{
    if (!Stored() || Status() >= 16)
        return;
    if (!Confirm(QStringLiteral("Vil du justere beholdningene med det antall som er oppført i korrigert \nkolonnen ?")))
        return;
    // The lines are closed while the database works on them; ReadHeader opens them again.
    Varetellinglinje->Close();
    try {
        kKorriger.Exec({{QStringLiteral("Vt"), VaretellingVt_ID()}});
        ShowInformation(QStringLiteral("Endringene er oppdatert.\nVaretellingslinjene blir nå lest inn på nytt"));
    } catch (...) {
        // Without this the lines would stay closed after an error. The throw then passes the same
        // exception on to Guarded.
        ReadHeader();
        throw;
    }
    ReadHeader();
}

// Gives the count the status Avsluttet; the window stays open. The count is reread and the message
// shown just when the database answers true.
void TVaretellingForm::Close()
{
    if (!Stored() || !Confirm(QStringLiteral("Vil du avslutte tellingen ?")))
        return;
    if (kAvslutt.Value({{QStringLiteral("Vt"), VaretellingVt_ID()}}).toBool()) {
        ReadHeader();
        ShowInformation(QStringLiteral("Varetellingen er nå avsluttet"));
    }
}

// The reverse of Close: takes the finished status away so that the count can be changed again.
void TVaretellingForm::Reopen()
{
    if (!Stored() || !Confirm(QStringLiteral("Denne tellingen er avsluttet. Vil du oppheve status slik at du kan foreta endringer på "
                                             "tellingen igjen?")))
        return;
    if (kOpphev.Value({{QStringLiteral("Vt"), VaretellingVt_ID()}}).toBool()) {
        ReadHeader();
        ShowInformation(QStringLiteral("Avsluttet status er nå opphevet."));
    }
}

// Replaces the expected quantities of the lines by the stock as it is now. A finished count is
// refused with an exception, which reaches Guarded, where UseAsStock just returns.
void TVaretellingForm::RefreshExpected()
{
    if (!Stored())
        return;
    if (Status() & 16)
        throw Exception(QStringLiteral("Du kan ikke gjøre dette fordi tellingen er avsluttet"));
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Ønsker du å oppdatere de teoretiske beholdningene (hentes fra beholdning slik de er akkurat nå)?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) != TModalResult::mrYes)
        return;
    Varetellinglinje->Close();
    // Runs ReadHeader when the method is left, also when Exec throws, so the closed lines come
    // back either way. It needs a name: an unnamed guard would run at once.
    const auto reread = qScopeGuard([this] { ReadHeader(); });
    kTeoretisk.Exec({{QStringLiteral("Vt"), VaretellingVt_ID()}});
}

// With 10 in stock and the article counted on two shelves, both lines expect 10 and the sum is 20;
// this has the database correct that for the count. The lines are closed and reread in the same
// way as in RefreshExpected.
void TVaretellingForm::CorrectExpected()
{
    if (!Stored())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Ved telling av samme varenr. på flere lokasjoner, vil teoretisk beholdning telles flere ganger. Vil "
                                     "du rette dette nå?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) != TModalResult::mrYes)
        return;
    Varetellinglinje->Close();
    const auto reread = qScopeGuard([this] { ReadHeader(); });
    kKorrigerTeoretisk.Exec({{QStringLiteral("Vt"), VaretellingVt_ID()}});
}

// A line counted 2.5 orders 3 labels, as the statement rounds up. Each run inserts new rows, so a
// second yes orders the labels again. The count itself does not change and is not reread.
void TVaretellingForm::OrderPriceLabels()
{
    if (!Stored() || !Confirm(QStringLiteral("Rutinen vil bestille prislapper for det antall som er opptalt.\rVil du gjøre dette nå ?")))
        return;
    kPrislapper.Exec({{QStringLiteral("Vt"), VaretellingVt_ID()}});
}

// The dialog is a local variable, so its dataset still has the chosen row after ShowModal returns.
void TVaretellingForm::Search()
{
    TVaretellingSokForm dlg(this);
    if (dlg.ShowModal() != TModalResult::mrOk || dlg.ChosenId().isNull())
        return;
    FindByPK(dlg.ChosenId(), 0);
}

// Moves to the first line with the article number, ignoring case and blanks around the input. The
// search moves the dataset itself, so a hit is left as the current row; with no hit the former
// line is found again.
void TVaretellingForm::GoToArticle()
{
    const auto answer = Dialogs().Input(QStringLiteral("Søk"), QStringLiteral("Oppgi varenummer"), QString(), false);
    if (!answer || !Varetellinglinje->Active())
        return;
    // VL_ID and not the article number marks the old position, since an article can stand on
    // several lines. Null for an empty count, where the loop does not run.
    const QVariant here = Varetellinglinje->IsEmpty() ? QVariant() : Varetellinglinje->FieldByName(QStringLiteral("VL_ID"))->Value();
    for (Varetellinglinje->First(); !Varetellinglinje->Eof(); Varetellinglinje->Next())
        if (Varetellinglinje->FieldByName(QStringLiteral("VL_Va_ID"))->AsString().compare(answer->trimmed(), Qt::CaseInsensitive) == 0)
            return;
    if (!here.isNull())
        Varetellinglinje->Locate(QStringLiteral("VL_ID"), here);
}

// Searches as GoToArticle does, but in Lokasjon, the shelf registered for the article, and not in
// VL_Reol, the shelf noted on the line.
void TVaretellingForm::GoToLocation()
{
    const auto answer = Dialogs().Input(QStringLiteral("Søk"), QStringLiteral("Oppgi lokasjon"), QString(), false);
    if (!answer || !Varetellinglinje->Active() || Varetellinglinje->IsEmpty())
        return;
    const QVariant here = Varetellinglinje->FieldByName(QStringLiteral("VL_ID"))->Value();
    for (Varetellinglinje->First(); !Varetellinglinje->Eof(); Varetellinglinje->Next())
        if (Varetellinglinje->FieldByName(QStringLiteral("Lokasjon"))->AsString().compare(answer->trimmed(), Qt::CaseInsensitive) == 0)
            return;
    Varetellinglinje->Locate(QStringLiteral("VL_ID"), here);
}

void TVaretellingForm::EditShelf()
{
    if (!Varetellinglinje->Active() || Varetellinglinje->IsEmpty())
        return;
    const QString va = Varetellinglinje->FieldByName(QStringLiteral("VL_Va_ID"))->AsString().trimmed();
    if (va.isEmpty())
        return;
    // The window is created by class name, so this code does not depend on its class. If nothing
    // is created, or it lacks the interface, the cast gives null and nothing happens. The
    // unique_ptr deletes the window on return, so ShowMe has to block until the user is done.
    std::unique_ptr<QWidget> shelves(TPartRegistry::Create(QStringLiteral("TVelgReolForm"), this));
    if (auto* show = dynamic_cast<IArticleInDepartment*>(shelves.get()))
        show->ShowMe(va, 255);
}

// Enters the scanned lines of the hand terminal in the shown count as one unit. The questions come
// first, and a cancel there leaves the count untouched. The grid's lines are closed during the run
// and come back through ReadHeader.
void TVaretellingForm::ImportFromHandTerminal()
{
    Varetelling->CheckBrowseMode();
    // A cancel left over from an earlier run must not stop this one.
    CancelRequested = false;
    if (!Stored())
        return;
    IHandTerminal* terminal = OpenHandTerminal();
    if (!terminal)
        return;
    // Nothing has been transferred from the device yet: yes brings the terminal window forward for
    // that, no returns to this one. The import has to be started again afterwards.
    if (terminal->LineCount() == 0) {
        if (Confirm(QStringLiteral("Du må først overføre fra håndterminalen. Vil du gjøre dette nå?")))
            terminal->BringToFront();
        else
            BringRecordWindowToFront(this);
        return;
    }
    // A list of its own, so the number of lines and their order hold while processEvents lets the
    // user work in other windows.
    const QList<THandTerminalLine> lines = terminal->ScannedLines();
    if (!terminal->CheckData())
        return;
    const auto sone = Dialogs().Input(QStringLiteral("Sone(r)"), QStringLiteral("Oppgi hvilken sone(r) de opptalte varene skal merkes med"),
                                      QString(), false);
    // No value means cancel; an empty text is an answer and goes on without a zone.
    if (!sone)
        return;
    const TModalResult acc = Dialogs().Ask(TMsgDlgType::mtConfirmation,
                                           QStringLiteral("Hvis varen allerede ligger i varetellingen, vil du da akkumulere antallet?"),
                                           {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel}, TModalResult::mrYes);
    if (acc == TModalResult::mrCancel)
        return;
    BringRecordWindowToFront(this);
    const QString caption = windowTitle();
    // Fixed before the loop, so each line goes to the same count even if the window is used during
    // processEvents.
    const QVariant vt = VaretellingVt_ID();
    pBarHandTerminal->setValue(0);
    pBarHandTerminal->show();
    Varetellinglinje->Close();
    try {
        TScopedTransaction tx(kFraHaandterminal.ConnectionName());
        int nr = 0;
        for (const THandTerminalLine& line : lines) {
            ++nr;
            if (nr % 10 == 0) {
                const int pct = nr * 100 / int(lines.size());
                setWindowTitle(QStringLiteral("Vareopptelling, leser inn data. Linje %1 %2").arg(nr).arg(QStringLiteral("(%1 % fullført)").arg(pct)));
                pBarHandTerminal->setValue(pct);
                // Lets the window repaint and take the input that asks for a cancel; without it
                // the loop would block both.
                QApplication::processEvents();
                // The exception leaves the transaction uncommitted and ends in the catch below,
                // which reports it.
                if (CancelRequested && Confirm(QStringLiteral("Vil du avbryte overføringen fra håndterminal til varetelling?")))
                    throw Exception(QStringLiteral("Overføringen ble avbrutt"));
            }
            // Lines without an article number count in the progress but are not sent.
            if (line.VaId.trimmed().isEmpty())
                continue;
            kFraHaandterminal.Exec({{QStringLiteral("Accumulate"), acc == TModalResult::mrYes},
                                    {QStringLiteral("Vt_Id"), vt},
                                    {QStringLiteral("Va_Id"), line.VaId.trimmed()},
                                    {QStringLiteral("Antall"), line.Antall},
                                    {QStringLiteral("Reol"), DefaultVL_Reol},
                                    {QStringLiteral("Sone"), sone->trimmed()}});
        }
        tx.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        // The progress text replaced the title, which is put back before the message waits for the
        // user. ReadHeader then opens the lines that were closed before the transaction.
        setWindowTitle(caption);
        ShowError(QStringLiteral("Reverserer. Ingen data blir oppdatert: ") + e.Message());
        ReadHeader();
        pBarHandTerminal->hide();
        return;
    }
    setWindowTitle(caption);
    ReadHeader();
    pBarHandTerminal->hide();
    // Asked after the commit and on the successful path alone, so after an error the scanned lines
    // are still in the terminal window for another try.
    if (Confirm(QStringLiteral("Dataene er nå lagt inn i tellingen. Skal de slettes fra håndterminal vinduet?"))) {
        terminal->DeleteData(false);
        BringRecordWindowToFront(this);
    }
}
