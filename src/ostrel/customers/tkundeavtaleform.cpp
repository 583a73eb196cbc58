/*
 * Shows and edits customer agreements with their offers, customers, customer groups and article
 * rules, and on a separate page the agreement types with their bonus percentages. The constructor
 * declares the datasets with their rules as event handlers, builds the pages, connects the signals
 * and opens the agreements last. KavId is the key the member lists hang on: it is null until the
 * current agreement is saved, which blocks new member rows. The page host loads, leaves and
 * cancels the list on the shown tab. Checks refuse by throwing, so a step placed after a check
 * runs only when the check has passed.
 */
#include "tkundeavtaleform.h"

#include "kundeavtalerapporter.h"
#include "kundegridhelpers.h"
#include "tkundeavtaleformrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/fieldform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/uiutilities.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using ostrel::customers::AddGridTo;
using ostrel::customers::NewTabPage;
using ostrel::ui::Guarded;

namespace {

const TStatement kSlett{{.Name = "TKundeAvtaleForm.Slett", .SQL = "select dbo.SlettKundeavtale(:Kav)", .Params = {{"Kav", TParamType::Integer}}}};
const TStatement kHarPristilbud{{.Name = "TKundeAvtaleForm.HarPristilbud",
                                 .SQL = "select count(*) from KundeAvtalePristilbud where Kapt_Kav_Id = :Kav",
                                 .Params = {{"Kav", TParamType::Integer}}}};
// The -1 separates an offer without a type from one that does not exist: a null result can then
// only mean that no row was found.
const TStatement kPristilbudType{{.Name = "TKundeAvtaleForm.PristilbudType", .SQL = "select coalesce(Pr_Type, -1) from Pristilbud where Pr_Id = :Pr",
                                  .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kKundeType{{.Name = "TKundeAvtaleForm.KundeType", .SQL = "select Ku_Type from Kunde where Ku_ID = :Ku",
                             .Params = {{"Ku", TParamType::Integer}}}};
// The left join and the coalesce make an agreement without a type answer 0, so the restriction
// does not apply to it.
const TStatement kKunPaaEnkeltOrdre{{.Name = "TKundeAvtaleForm.KunPaaEnkeltOrdre", .SQL = R"(
select coalesce(t.Kavt_KunPaaEnkeltOrdre, 0) from KundeAvtale a left join KundeAvtaleType t on t.Kavt_Id = a.Kav_Kavt_Id
 where a.Kav_Id = :Kav)",
                                     .Params = {{"Kav", TParamType::Integer}}}};
// Compared as text, so whatever stands in the employee field needs no conversion to the column's
// type. An employee whose active flag is null counts as inactive.
const TStatement kAnsattInaktiv{{.Name = "TKundeAvtaleForm.AnsattInaktiv",
                                 .SQL = "select count(*) from InternkundeAnsatt where Ika_ID::text = :Ika and coalesce(Ika_Aktiv, 0) <> 1",
                                 .Params = {{"Ika", TParamType::Text}}}};
// The agreements of a type that still have customers: as main agreement, customer rows or groups.
const TStatement kAvtalerMedKunder{{.Name = "TKundeAvtaleForm.AvtalerMedKunder", .SQL = R"(
select string_agg(a.Kav_Navn::text, E'\n' order by a.Kav_Id) from KundeAvtale a
 where a.Kav_Kavt_Id = :Kavt
   and (exists (select 1 from Kunde k where k.Ku_Kav_Id = a.Kav_Id)
        or exists (select 1 from KundeAvtaleKunde c where c.Kak_Kav_Id = a.Kav_Id)
        or exists (select 1 from KundeAvtaleKundegruppe g where g.Kakg_Kav_Id = a.Kav_Id)))",
                                    .Params = {{"Kavt", TParamType::Integer}}}};

// The offers an agreement may take: those of type "Kundeavtale" and those already linked.
const TStatement kPristilbudValg{{.Name = "TKundeAvtaleForm.PristilbudValg", .SQL = R"(
select p.Pr_ID, p.Pr_ID::text || ' ' || coalesce(p.Pr_Navn::text, '') from Pristilbud p
 where p.Pr_Type = 6 or exists (select 1 from KundeAvtalePristilbud k where k.Kapt_Pr_ID = p.Pr_ID)
 order by p.Pr_ID)"}};

// A refused member row is cancelled once the refusal has been shown.
[[noreturn]] void CancelAndRefuse(TDataSet& d, const QString& message)
{
    // Cancelling at once would change the dataset in the middle of its own post. The zero timer
    // runs the cancel after the exception below has unwound the post and control is back in an
    // event loop. With the dataset as context the call is dropped if the dataset is destroyed
    // first, and the state is tested again because the row may have been cancelled in the
    // meantime.
    QTimer::singleShot(0, &d, [p = &d] {
        if (p->State() != TDataSetState::dsBrowse)
            p->Cancel();
    });
    // Callers rely on this not returning: their next check reads a value that this refusal has
    // just found to be missing or wrong.
    throw Exception(message);
}

// Entering an empty member list of a saved agreement starts its first row.
class TStartRowOnEnter : public QObject {
public:
    // The view is the parent, so the filter is destroyed along with the grid it watches.
    TStartRowOnEnter(QWidget* view, TDataSet* list, std::function<bool()> saved) : QObject(view), FList(list), FSaved(std::move(saved))
    {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt does not support exceptions thrown through its event delivery, and Append can throw
        // from the list's BeforeInsert, so the work is wrapped in RunGuarded.
        if (event->type() == QEvent::FocusIn)
            ostrel::ui::RunGuarded([this] {
                // FSaved is asked first: on an unsaved agreement Append would raise the refusal
                // message merely because the grid got focus. The browse test stops a second row
                // from being started when focus returns to one already begun.
                if (FSaved() && FList->Active() && FList->State() == TDataSetState::dsBrowse && FList->IsEmpty())
                    FList->Append();
            });
        // False lets the focus event go on to the grid, which needs it for its own handling.
        return false;
    }

private:
    // Borrowed, not owned; the dataset has to stay alive as long as the grid can receive focus.
    TDataSet* FList;
    // A callback instead of a stored flag, because the answer changes as the user moves between
    // agreements and saves them.
    std::function<bool()> FSaved;
};

void AskBeforeDelete(const QString& question)
{
    // Used from BeforeDelete handlers: a plain return lets the delete go on, while Abort ends it
    // before the row is touched.
    if (!Confirm(question, TModalResult::mrNo))
        Abort();
}


// Lays out the main page and hands the widgets made here back through Form. SetupForm has to be
// given this object before BuildBottom runs, since the member tabs are added to the pcBottom
// created here. The tab widget is left empty at this stage.
struct TKundeAvtaleUi {
    TKundeAvtaleForm* Form;
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("Kundeavtale"));
        auto* layout = new QVBoxLayout(page);
        TFieldForm f(page, layout, QStringLiteral("qryKundeAvtale"));
        // Read-only because the number is drawn from a sequence when the record is begun.
        f.Text(QStringLiteral("Kav_Id"), QStringLiteral("Id:"))->setReadOnly(true);
        Form->edtKav_Navn = f.Text(QStringLiteral("Kav_Navn"), QStringLiteral("Navn på avtale:"), 255);
        f.Lookup(QStringLiteral("Kav_Kavt_Id"), QStringLiteral("Avtaletype:"), QStringLiteral("KundeAvtaleType"));
        f.Memo(QStringLiteral("Kav_Beskrivelse"), QStringLiteral("Beskrivelse:"));
        f.Text(QStringLiteral("Kav_FraDato"), QStringLiteral("Aktiv fra og med:"));
        f.Text(QStringLiteral("Kav_TilDato"), QStringLiteral("Aktiv til og med:"));
        f.Lookup(QStringLiteral("Kav_Status"), QStringLiteral("Status:"), QStringLiteral("KundeAvtaleStatus"));
        f.Lookup(QStringLiteral("Kav_Ansvarlig_Ika_Id"), QStringLiteral("Ansvarlig:"), QStringLiteral("InternkundeAnsatt"));
        f.Lookup(QStringLiteral("Kav_Bb_Id"), QStringLiteral("Standard betalingsbetingelse"), QStringLiteral("Betalingsbetingelse"));
        f.Lookup(QStringLiteral("Kav_Lb_Id"), QStringLiteral("Standard leveringsbetingelse"), QStringLiteral("Leveringsbetingelse"));
        f.Lookup(QStringLiteral("Kav_Frs_ID"), QStringLiteral("Forsendelse regelsett"), QStringLiteral("ForsendelseRegelSett"));
        f.Check(QStringLiteral("Kav_GjelderOgForPartner"), QStringLiteral("Gjelder også for partnere"));
        f.Check(QStringLiteral("Kav_OverstyrerBestePris"), QStringLiteral("Overstyrer beste pris"));
        auto* bar = new QHBoxLayout;
        Form->btnNy = new QPushButton(QStringLiteral("&Ny"), page);
        Form->btnNy->setObjectName(QStringLiteral("btnNy"));
        Form->btnSlett = new QPushButton(QStringLiteral("&Slett"), page);
        Form->btnSlett->setObjectName(QStringLiteral("btnSlett"));
        bar->addWidget(Form->btnNy);
        bar->addWidget(Form->btnSlett);
        bar->addStretch();
        layout->addLayout(bar);
        Form->pcBottom = new QTabWidget(page);
        Form->pcBottom->setObjectName(QStringLiteral("pcBottom"));
        layout->addWidget(Form->pcBottom, 1);
    }
};

} // namespace

// The order matters: the datasets exist before the pages that show them, the pages before the
// signals whose handlers use them, and the agreements are opened last so that the first current
// record already reaches those handlers.
TKundeAvtaleForm::TKundeAvtaleForm()
{
    // Writes the current agreement's key into a new member row. The lists' BeforeInsert has
    // refused unsaved agreements by then, so the key is not null here.
    const auto kav = [this](TDataSet& d, const char* field) { d.FieldByName(QLatin1String(field))->SetValue(KavId()); };
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryKundeAvtale",
          .SQL = "select a.Kav_Id, a.Kav_Kavt_Id, a.Kav_Navn, a.Kav_Beskrivelse, a.Kav_FraDato, a.Kav_TilDato, a.Kav_Status,\n"
                 "  a.Kav_Ansvarlig_Ika_Id, a.Kav_Bb_Id, a.Kav_Lb_Id, a.Kav_GjelderOgForPartner, a.Kav_Frs_ID,\n"
                 "  a.Kav_OverstyrerBestePris, t.Kavt_Navn\n"
                 "from KundeAvtale a left join KundeAvtaleType t on t.Kavt_Id = a.Kav_Kavt_Id order by a.Kav_Id",
          .UpdatingTable = "KundeAvtale",
          .KeyFields = {"Kav_Id"},
          .ReadOnlyFields = {"Kavt_Navn"},
          .Events = {.AfterInsert = [this](TDataSet&) {
                         // Focus is moved only when the name field exists and is on screen; a new
                         // record can be started while another top page is shown.
                         if (edtKav_Navn && edtKav_Navn->isVisible())
                             edtKav_Navn->setFocus();
                     },
                     .BeforeDelete = [this](TDataSet& d) {
                         // The agreement goes with its members in one function; the
                         // dataset's own delete is not performed.
                         const QVariant id = d.FieldByName(QStringLiteral("Kav_Id"))->Value();
                         // The id is read before the questions and used for both the count and the
                         // delete, so all steps concern the same agreement.
                         if (!Confirm(QStringLiteral("Vil du slette denne kundeavtalen?"), TModalResult::mrNo))
                             Abort();
                         // The count is evaluated first, so an agreement with no linked offers
                         // gives 0 and the second question is skipped.
                         if (kHarPristilbud.Value({{QStringLiteral("Kav"), id}}).toInt() > 0 &&
                             !Confirm(QStringLiteral("Avtalen er knyttet til et eller flere pristilbud. Vil du likevel slette kundeavtalen?"),
                                      TModalResult::mrNo))
                             Abort();
                         kSlett.Exec({{QStringLiteral("Kav"), id}});
                         // Has to come before Abort, which leaves the handler. Without it the
                         // window would go on showing an agreement that the function has already
                         // removed.
                         d.Refresh();
                         Abort();
                     },
                     .OnNewRecord = [](TDataSet& d) {
                         // The key is drawn when the record is begun, not when it is saved, so
                         // cancelling a new agreement leaves a gap in the numbers. Having an id is
                         // therefore no sign that the agreement is stored; KavId looks at the
                         // dataset state for that.
                         d.FieldByName(QStringLiteral("Kav_Id"))
                             ->SetValue(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select nextval('kundeavtale_kav_id_seq')")));
                         d.FieldByName(QStringLiteral("Kav_Status"))->SetValue(0);
                         d.FieldByName(QStringLiteral("Kav_GjelderOgForPartner"))->SetValue(0);
                         d.FieldByName(QStringLiteral("Kav_OverstyrerBestePris"))->SetValue(0);
                     }}},
         {.Name = "qryPristilbud",
          .SQL = "select k.Kapt_Kav_Id, k.Kapt_Pr_ID, k.Kapt_Status, k.Kapt_Rangering, k.Kapt_KanIkkeRabatteres,\n"
                 "  p.Pr_Navn, p.Pr_FraDato, p.Pr_TilDato\n"
                 "from KundeAvtalePristilbud k left join Pristilbud p on p.Pr_Id = k.Kapt_Pr_ID\n"
                 "where k.Kapt_Kav_Id = :Kav_Id order by k.Kapt_Rangering, k.Kapt_Pr_ID",
          .UpdatingTable = "KundeAvtalePristilbud",
          .KeyFields = {"Kapt_Kav_Id", "Kapt_Pr_ID"},
          .ReadOnlyFields = {"Pr_Navn", "Pr_FraDato", "Pr_TilDato"},
          .RefreshSQL = "select Pr_Navn, Pr_FraDato, Pr_TilDato from Pristilbud where Pr_Id = :Kapt_Pr_ID",
          .Events = {.BeforeInsert = [this](TDataSet&) { RequireSavedAgreement(QStringLiteral("Du må lagre avtalen før du kan legge til pristilbud")); },
                     .BeforePost = [](TDataSet& d) {
                         // Offer numbers can also arrive by drag and drop, past the picker's list,
                         // so the type is checked when the row is posted. Null means that the
                         // offer does not exist.
                         const QVariant type = kPristilbudType.Value({{QStringLiteral("Pr"), d.FieldByName(QStringLiteral("Kapt_Pr_ID"))->Value()}});
                         if (type.isNull())
                             CancelAndRefuse(d, QStringLiteral("Kunne ikke finne valgt pristilbud"));
                         // An offer of type 6 passes. One without a type comes back as -1 and is
                         // refused here, with the message about the type and not the one about a
                         // missing offer.
                         if (type.toInt() != 6)
                             CancelAndRefuse(d, QStringLiteral("Du kan kun legge til pristilbud som er av typen \"Kundeavtale\""));
                     },
                     .BeforeDelete = [](TDataSet&) { AskBeforeDelete(QStringLiteral("Vil du fjerne tilbudet fra denne kundeavtalen?")); },
                     .OnNewRecord = [kav](TDataSet& d) {
                         // The offer number is left for the user to choose; the other half of the
                         // key comes from the current agreement.
                         kav(d, "Kapt_Kav_Id");
                         d.FieldByName(QStringLiteral("Kapt_Status"))->SetValue(0);
                         d.FieldByName(QStringLiteral("Kapt_KanIkkeRabatteres"))->SetValue(0);
                     }}},
         {.Name = "qryKunder",
          .SQL = "select c.Kak_Kav_Id, c.Kak_Ku_ID, c.Kak_FraDato, c.Kak_TilDato, c.Kak_Ika_Id, k.Ku_Navn\n"
                 "from KundeAvtaleKunde c join Kunde k on k.Ku_ID = c.Kak_Ku_ID and k.Ku_Type <> 0\n"
                 "where c.Kak_Kav_Id = :Kav_Id order by c.Kak_Ku_ID",
          .UpdatingTable = "KundeAvtaleKunde",
          .KeyFields = {"Kak_Ku_ID", "Kak_Kav_Id"},
          .ReadOnlyFields = {"Ku_Navn"},
          .RefreshSQL = "select Ku_Navn from Kunde where Ku_ID = :Kak_Ku_ID",
          .Events = {.BeforeInsert = [this](TDataSet&) { RequireSavedAgreement(QStringLiteral("Du må lagre avtalen før du kan legge til kunder")); },
                     .BeforePost = [](TDataSet& d) {
                         // The agreement is read from the row itself, not from the current
                         // agreement, so the check holds for the agreement the row will be saved
                         // under.
                         const QVariant avtale = d.FieldByName(QStringLiteral("Kak_Kav_Id"))->Value();
                         if (kKunPaaEnkeltOrdre.Value({{QStringLiteral("Kav"), avtale}}).toInt() == 1)
                             throw Exception(QStringLiteral("Du kan ikke legge til kunder på denne avtalen, fordi den er knyttet til en "
                                                            "avtaletype som ikke tillater dette."));
                         const QVariant type = kKundeType.Value({{QStringLiteral("Ku"), d.FieldByName(QStringLiteral("Kak_Ku_ID"))->Value()}});
                         if (type.isNull())
                             CancelAndRefuse(d, QStringLiteral("Kunne ikke finne valgt kunde"));
                         // Type 0 is a department. The list's own query leaves such customers out,
                         // so a saved row would disappear the next time the list is read.
                         if (type.toInt() == 0)
                             CancelAndRefuse(d, QStringLiteral("En avdeling kan ikke knyttes til en kundeavtale"));
                         // The employee is optional: an empty or blank field skips the lookup.
                         const QString ansatt = d.FieldByName(QStringLiteral("Kak_Ika_Id"))->AsString().trimmed();
                         // Thrown without cancelling the row, unlike the two customer refusals
                         // above, so the customer and dates already entered stay while another
                         // employee is chosen.
                         if (!ansatt.isEmpty() && kAnsattInaktiv.Value({{QStringLiteral("Ika"), ansatt}}).toInt() > 0)
                             throw Exception(QStringLiteral("Den ansatte er ikke aktiv og kan ikke knyttes til kundeavtalen"));
                     },
                     .BeforeDelete = [](TDataSet&) { AskBeforeDelete(QStringLiteral("Vil du fjerne kunden fra denne kundeavtalen?")); },
                     .OnNewRecord = [kav](TDataSet& d) { kav(d, "Kak_Kav_Id"); }}},
         {.Name = "qryKundegrupper",
          .SQL = "select c.Kakg_Kav_Id, c.Kakg_Kg_ID, c.Kakg_FraDato, c.Kakg_TilDato, g.Kg_Navn\n"
                 "from KundeAvtaleKundegruppe c left join Kundegruppe g on g.Kg_ID = c.Kakg_Kg_ID\n"
                 "where c.Kakg_Kav_Id = :Kav_Id order by c.Kakg_Kg_ID",
          .UpdatingTable = "KundeAvtaleKundegruppe",
          .KeyFields = {"Kakg_Kav_Id", "Kakg_Kg_ID"},
          .ReadOnlyFields = {"Kg_Navn"},
          .RefreshSQL = "select Kg_Navn from Kundegruppe where Kg_ID = :Kakg_Kg_ID",
          .Events = {.BeforeInsert = [this](TDataSet&) { RequireSavedAgreement(QStringLiteral("Du må lagre avtalen før du kan legge til kundegrupper")); },
                     .BeforeDelete = [](TDataSet&) { AskBeforeDelete(QStringLiteral("Vil du fjerne kundegruppen fra denne kundeavtalen?")); },
                     .OnNewRecord = [kav](TDataSet& d) { kav(d, "Kakg_Kav_Id"); }}},
         {.Name = "qryVarer",
          .SQL = "select c.Kava_Kav_Id, c.Kava_Va_ID, c.Kava_IkkeInkluderFraUnderVare, c.Kava_SperretForSalg, c.Kava_AdvarselVedSalg,\n"
                 "  v.Va_Navn\n"
                 "from KundeAvtaleVare c left join Vare v on v.Va_ID = c.Kava_Va_ID\n"
                 "where c.Kava_Kav_Id = :Kav_Id order by c.Kava_Va_ID",
          .UpdatingTable = "KundeAvtaleVare",
          .KeyFields = {"Kava_Kav_Id", "Kava_Va_ID"},
          .ReadOnlyFields = {"Va_Navn"},
          .RefreshSQL = "select Va_Navn from Vare where Va_ID = btrim(:Kava_Va_ID)",
          .Events = {.BeforeInsert = [this](TDataSet&) { RequireSavedAgreement(QStringLiteral("Du må lagre avtalen før du kan legge til varer")); },
                     .BeforeDelete = [](TDataSet&) { AskBeforeDelete(QStringLiteral("Vil du fjerne varen fra denne kundeavtalen?")); },
                     .OnNewRecord = [kav](TDataSet& d) {
                         kav(d, "Kava_Kav_Id");
                         // The flags start at 0 instead of null, so a new rule has no effect until
                         // one of them is ticked.
                         for (const char* f : {"Kava_IkkeInkluderFraUnderVare", "Kava_SperretForSalg", "Kava_AdvarselVedSalg"})
                             d.FieldByName(QLatin1String(f))->SetValue(0);
                     }}},
         {.Name = "qryAvtaletype",
          .SQL = "select Kavt_Id, Kavt_Navn, Kavt_Status, Kavt_KreverIkkeTilknytning, Kavt_BonusAvBrutto, Kavt_KunPaaEnkeltOrdre\n"
                 "from KundeAvtaleType order by Kavt_Id",
          .UpdatingTable = "KundeAvtaleType",
          .KeyFields = {"Kavt_Id"},
          .Events = {.BeforePost = [](TDataSet& d) {
                         TField* kun = d.FieldByName(QStringLiteral("Kavt_KunPaaEnkeltOrdre"));
                         // Only a change to 1 on an existing type needs the lookup. A change from
                         // 0 to 1 goes on to it, while 1 kept as 1 and 1 changed to 0 return here.
                         // A type being inserted is let through, since no agreement can have
                         // customers under it yet.
                         if (d.State() != TDataSetState::dsEdit || kun->AsInteger() != 1 || kun->OldValue().toInt() == 1)
                             return;
                         // string_agg over no rows gives null, which turns into an empty string,
                         // so an empty result means that no agreement of this type has customers
                         // and the change may be saved. Otherwise the names come back one per line
                         // and go straight into the message.
                         const QString names = kAvtalerMedKunder.Value({{QStringLiteral("Kavt"), d.FieldByName(QStringLiteral("Kavt_Id"))->Value()}}).toString();
                         if (!names.isEmpty())
                             throw Exception(QStringLiteral("Du må fjerne alle kundetilknytninger før du kan endre avtaletypen til \"Kun på "
                                                            "enkeltordre\". Gjelder følgende kundeavtaler: \n") +
                                             names);
                     },
                     .OnNewRecord = [](TDataSet& d) {
                         // As with agreements, the sequence number is taken when the row is begun,
                         // and a cancelled row leaves its number unused.
                         d.FieldByName(QStringLiteral("Kavt_Id"))
                             ->SetValue(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select nextval('kundeavtaletype_kavt_id_seq')")));
                         for (const char* f : {"Kavt_Status", "Kavt_KreverIkkeTilknytning", "Kavt_BonusAvBrutto", "Kavt_KunPaaEnkeltOrdre"})
                             d.FieldByName(QLatin1String(f))->SetValue(0);
                     }}},
         // Every article group with the type's percentage, if any; a saved row is made when
         // the group has none. The groups stand as the tree of their main groups, each under
         // its main group and indented by its depth; a group whose main group is missing or
         // leads back to itself stands at the top.
         {.Name = "qryBonus",
          .SQL = R"(with recursive tre (Vg_ID, Niva, Sti) as (
  select g.Vg_ID, 0, array[g.Vg_ID] from Varegruppe g
   where g.Vg_Hoved_Vg_Id is null or g.Vg_Hoved_Vg_Id = g.Vg_ID
      or not exists (select 1 from Varegruppe h where h.Vg_ID = g.Vg_Hoved_Vg_Id)
  union all
  select g.Vg_ID, t.Niva + 1, t.Sti || g.Vg_ID from tre t
    join Varegruppe g on g.Vg_Hoved_Vg_Id = t.Vg_ID and g.Vg_ID <> all (t.Sti))
select g.Vg_ID, repeat('    ', coalesce(t.Niva, 0)) || coalesce(g.Vg_Navn::text, '') as Gruppe, g.Vg_Navn, g.Vg_Hoved_Vg_Id,
  b.Kavtvg_BonusProsent
from Varegruppe g left join tre t on t.Vg_ID = g.Vg_ID
left join KundeAvtaleTypeVaregruppe b on b.Kavtvg_Vg_Id = g.Vg_ID and b.Kavtvg_Kavt_ID = :Kavt_Id
order by coalesce(t.Sti, array[g.Vg_ID]))",
          .KeyFields = {"Vg_ID"},
          .Master = "qryAvtaletype",
          .MasterFields = {"Kavt_Id"},
          .ReadOnlyFields = {"Vg_ID", "Gruppe", "Vg_Navn", "Vg_Hoved_Vg_Id"},
          .UpdateSQL = "select dbo.LagreAvtaletypeBonus(:Kavt_Id, :Vg_ID, :Kavtvg_BonusProsent)",
          .DeleteSQL = "delete from KundeAvtaleTypeVaregruppe where Kavtvg_Kavt_ID = :Kavt_Id and Kavtvg_Vg_Id = :Vg_ID",
          .Events = {.BeforeInsert = [](TDataSet&) { Abort(); },
                     .BeforePost = [](TDataSet& d) {
                         TField* prosent = d.FieldByName(QStringLiteral("Kavtvg_BonusProsent"));
                         // An empty optional means that the percentage is refused; otherwise it
                         // holds the value to store.
                         const std::optional<QVariant> stored = ostrel::customers::KundeavtaleBonusProsent(prosent->Value());
                         if (!stored)
                             throw Exception(QStringLiteral("Bonus% må ligge mellom 0 og 100%"));
                         // Only a field left empty is filled in with the rule's value; a number
                         // the user typed is saved as entered. Testing the optional first makes
                         // the dereference valid.
                         if (prosent->IsNull())
                             prosent->SetValue(*stored);
                     }}}});
    // The positions follow the order of the declarations above. A dataset inserted among them
    // shifts all those after it, and the compiler cannot notice because the pointers have the same
    // type.
    qryKundeAvtale = sets[0];
    qryPristilbud = sets[1];
    qryKunder = sets[2];
    qryKundegrupper = sets[3];
    qryVarer = sets[4];
    qryAvtaletype = sets[5];
    qryBonus = sets[6];

    TKundeAvtaleUi ui{this};
    // Fills edtKav_Navn, the two buttons and pcBottom, all of which are used further down.
    SetupForm(ui);
    SetDescription({.MainDataSet = QStringLiteral("qryKundeAvtale"), .MainTable = QStringLiteral("KundeAvtale"),
                    .IdFieldname = QStringLiteral("Kav_Id"), .LookupFieldname = QStringLiteral("Kav_Navn")});
    BuildBottom();
    BuildTypes();
    // Has to exist before the signals below are connected, because the handlers for tab changes
    // and record changes both call it.
    Rapporter = new ostrel::customers::TKundeavtaleRapporter(this, cxpcGenericTop, pcBottom, qryKundeAvtale);
    // The bar's buttons act on the member lists; the report pages read again when shown or
    // when another agreement becomes current while one is shown.
    connect(pcBottom, &QTabWidget::currentChanged, this, Guarded([this](int) {
                // BottomList is null on a report page, so the New and Delete buttons disappear
                // where there is no list for them to act on.
                btnNy->setVisible(BottomList() != nullptr);
                btnSlett->setVisible(BottomList() != nullptr);
                Rapporter->Vist(pcBottom->currentWidget());
            }));
    connect(qryKundeAvtale, &TDataSet::currentChanged, this, Guarded([this] {
                // The key is null for a new agreement or an empty table; the loaders in
                // BuildBottom turn that into a list without rows.
                Pages->Load(KavId());
                if (Rapporter->IsReportPage(pcBottom->currentWidget()))
                    Rapporter->Vist(pcBottom->currentWidget());
            }));
    // Read again, or saved for the first time: the shown list follows.
    connect(qryKundeAvtale, &TDataSet::dataReset, this, Guarded([this] { Pages->Load(KavId()); }));
    // When a new agreement is saved, the current record stays the same but KavId goes from null to
    // the stored id, so the shown list has to be loaded on the return to browse state. After an
    // ordinary save the key is unchanged and the loader leaves the list as it is.
    connect(qryKundeAvtale, &TDataSet::stateChanged, this, Guarded([this] {
                if (qryKundeAvtale->State() == TDataSetState::dsBrowse)
                    Pages->Load(KavId());
            }));
    connect(btnNy, &QPushButton::clicked, this, Guarded([this] { NyClick(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] { SlettClick(); }));
    // Opened last, when the pages, the reports and the connections are in place.
    qryKundeAvtale->Open();
}

// Makes the four member tabs with their grids, then registers each with the page host through
// three small factories: load, leave and cancel. Each factory captures its dataset pointer by
// value, so the returned functions stay valid after this method has ended.
void TKundeAvtaleForm::BuildBottom()
{
    tsPristilbud = NewTabPage(pcBottom, "tsPristilbud", QStringLiteral("Inkluderte pristilbud/kampanjer"));
    viewPristilbud = AddGridTo(tsPristilbud, "grdPristilbud", "viewPristilbud", qryPristilbud,
                             {{"Kapt_Pr_ID", "Pristilbud"},
                              {"Pr_Navn", "Navn"},
                              {"Pr_FraDato", "Fra dato"},
                              {"Pr_TilDato", "Til dato"},
                              {"Kapt_Status", "Status"},
                              {"Kapt_Rangering", "Rangering"},
                              {"Kapt_KanIkkeRabatteres", "Kan ikke rabatteres"}});
    tsKunder = NewTabPage(pcBottom, "tsKunder", QStringLiteral("Kunder knyttet til denne avtalen"));
    viewKunder = AddGridTo(tsKunder, "grdKunder", "viewKunder", qryKunder,
                         {{"Kak_Ku_ID", "Kundenr."},
                          {"Ku_Navn", "Navn"},
                          {"Kak_FraDato", "Fra dato"},
                          {"Kak_TilDato", "Til dato"},
                          {"Kak_Ika_Id", "Ansatt som har referert kunden til avtalen"}});
    tsKundegrupper = NewTabPage(pcBottom, "tsKundegrupper", QStringLiteral("Kundegrupper knyttet til denne avtalen"));
    viewKundegrupper = AddGridTo(tsKundegrupper, "grdKundegrupper", "viewKundegrupper", qryKundegrupper,
                               {{"Kakg_Kg_ID", "Kundegruppe"}, {"Kg_Navn", "Navn"}, {"Kakg_FraDato", "Fra dato"}, {"Kakg_TilDato", "Til dato"}});
    tsVarer = NewTabPage(pcBottom, "tsVarer", QStringLiteral("Vare-regler"));
    viewVarer = AddGridTo(tsVarer, "grdVarer", "viewVarer", qryVarer,
                        {{"Kava_Va_ID", "Varenr"},
                         {"Va_Navn", "Varenavn"},
                         {"Kava_IkkeInkluderFraUnderVare", "Ikke inkluder fra undervare"},
                         {"Kava_SperretForSalg", "Sperret for salg"},
                         {"Kava_AdvarselVedSalg", "Advarsel ved salg"}});

    // Only the member list shown is read, when its page is shown or another agreement becomes
    // current while it is; the hidden ones are closed and read nothing.
    const auto load = [](TDataSet* d) {
        return [d](QWidget*, const QVariant& kav) {
            // -1 stands for no saved agreement. The list is then open but without rows, so the
            // grid still shows its columns and New still reaches BeforeInsert, which explains why
            // a row cannot be added.
            const QVariant key = kav.isNull() ? QVariant(-1) : kav;
            TParam& p = d->ParamByName(QStringLiteral("Kav_Id"));
            // A list already showing this key is left alone, which keeps its current row and any
            // row being edited. Agreement 12 loaded again with 12 in the parameter returns here;
            // after a first save the parameter still holds -1, so the list is read under the new
            // id.
            if (d->Active() && p.Value() == key)
                return;
            d->CheckBrowseMode(); // a pending row is saved before the list shows another agreement
            // If the post above is refused, its exception skips these lines and the list stays on
            // the old agreement with the row still open. After a successful post the query is
            // closed, given the new key and run again.
            d->Close();
            p.SetValue(key);
            d->Open();
        };
    };
    const auto leave = [](TDataSet* d) {
        return [d](QWidget*) {
            // A row begun on the page is saved before the list closes. Since the list is then
            // inactive, the loader's same-key test fails on the way back and the rows are read
            // afresh.
            d->CheckBrowseMode();
            d->Close();
        };
    };
    // The member lists follow the agreement through the page host, not as its details: a row
    // begun on the shown list goes with the agreement's cancelled edit, as a detail's would,
    // instead of being saved when the list shows another agreement.
    const auto cancel = [](TDataSet* d) {
        return [d](QWidget*) {
            // Tested first because a list that is closed or just browsing has no row to give up.
            if (d->State() == TDataSetState::dsInsert || d->State() == TDataSetState::dsEdit)
                d->Cancel();
        };
    };
    QList<TRecordPage> pages;
    // The names have to be the same as those given to NewTabPage above, since they are what ties a
    // page to its dataset here.
    for (const auto& [page, list] : std::initializer_list<std::pair<const char*, TDataSet*>>{
             {"tsPristilbud", qryPristilbud}, {"tsKunder", qryKunder}, {"tsKundegrupper", qryKundegrupper}, {"tsVarer", qryVarer}})
        pages.append({.Page = QLatin1String(page), .Load = load(list), .Leave = leave(list), .Cancel = cancel(list)});
    Pages = new TRecordPageHost(pcBottom, pages);
    // Lets the host fetch the key when it needs it, so a tab change gets the agreement that is
    // current at that moment.
    Pages->SetKeySource([this] { return KavId(); });

    // The offer list is not included, so entering it while empty starts no row; offers are added
    // with the New button or by dropping them.
    for (const auto& [view, list] : std::initializer_list<std::pair<TGridView*, TDataSet*>>{
             {viewKunder, qryKunder}, {viewKundegrupper, qryKundegrupper}, {viewVarer, qryVarer}})
        new TStartRowOnEnter(view, list, [this] { return !KavId().isNull(); });
    // The offer picker reads its offers each time it drops down.
    viewPristilbud->ColumnByFieldName(QStringLiteral("Kapt_Pr_ID"))->LookupItems = [] {
        QList<std::pair<QVariant, QString>> items;
        const auto rows = kPristilbudValg.Open();
        // The first column is the value and the second the text that goes with it: offer 12 named
        // Sommer gives 12 and "12 Sommer".
        for (rows->First(); !rows->Eof(); rows->Next())
            items.append({rows->Fields().at(0)->Value(), rows->Fields().at(1)->AsString()});
        return items;
    };
    // Offers, customers and articles dragged from other grids become rows of their lists.
    AcceptDroppedValues(viewPristilbud, qryPristilbud, QStringLiteral("Kapt_Pr_ID"));
    AcceptDroppedValues(viewKunder, qryKunder, QStringLiteral("Kak_Ku_ID"));
    AcceptDroppedValues(viewVarer, qryVarer, QStringLiteral("Kava_Va_ID"));

    // Gives a grid a context menu with a single action. The action and the menu have the form as
    // parent, so they live as long as the form that the handlers capture.
    const auto open = [this](const char* name, const QString& text, TGridView* view, auto handler) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, Guarded(handler));
        auto* menu = new QMenu(this);
        menu->addAction(action);
        view->SetPopupMenu(menu);
        return action;
    };
    actApnePristilbud = open("actApnePristilbud", QStringLiteral("Åpne pristilbud/kampanje"), viewPristilbud, [this] {
        // The null test covers a row that has just been begun and has no offer number yet; opening
        // the offer window needs a number to locate.
        if (!qryPristilbud->Active() || qryPristilbud->IsEmpty() || qryPristilbud->FieldByName(QStringLiteral("Kapt_Pr_ID"))->IsNull()) {
            ShowInformation(QStringLiteral("Du må velge et pristilbud først"));
            return;
        }
        TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), qryPristilbud->FieldByName(QStringLiteral("Kapt_Pr_ID"))->Value());
    });
    actApneKunde = open("actApneKunde", QStringLiteral("Åpne kunde"), viewKunder, [this] {
        // With no row there is no customer to open, and the action does nothing.
        if (qryKunder->Active() && !qryKunder->IsEmpty())
            TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), qryKunder->FieldByName(QStringLiteral("Kak_Ku_ID"))->Value());
    });
    actApneVare = open("actApneVare", QStringLiteral("Åpne vare"), viewVarer, [this] {
        if (qryVarer->Active() && !qryVarer->IsEmpty())
            TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), qryVarer->FieldByName(QStringLiteral("Kava_Va_ID"))->Value());
    });
}

void TKundeAvtaleForm::BuildTypes()
{
    tsAvtaletyper = NewTabPage(cxpcGenericTop, "tsAvtaletyper", QStringLiteral("Avtaletyper"));
    viewAvtaletype = AddGridTo(tsAvtaletyper, "grdAvtaletype", "viewAvtaletype", qryAvtaletype,
                             {{"Kavt_Id", "Id"},
                              {"Kavt_Navn", "Navn"},
                              {"Kavt_Status", "Aktiv"},
                              {"Kavt_KreverIkkeTilknytning", "Krever ikke tilknytning"},
                              {"Kavt_BonusAvBrutto", "Bonus av bruttobeløp"},
                              {"Kavt_KunPaaEnkeltOrdre", "Kun på enkeltordre"}});
    viewBonus = AddGridTo(tsAvtaletyper, "grdBonus", "viewBonus", qryBonus,
                        {{"Gruppe", "Varegruppe"}, {"Vg_ID", "Id"}, {"Vg_Hoved_Vg_Id", "Hovedgruppe"}, {"Kavtvg_BonusProsent", "Bonus %"}});
    // The types page reads its lists again each time it is shown.
    connect(cxpcGenericTop, &QTabWidget::currentChanged, this, Guarded([this](int) {
                // The signal comes for all the top pages, so the others are filtered out to avoid
                // reading the types needlessly.
                if (cxpcGenericTop->currentWidget() != tsAvtaletyper)
                    return;
                // Closing first makes Open run the query again, which brings in types changed
                // elsewhere. The bonus list is declared as a detail of this dataset through
                // Kavt_Id and follows the type that becomes current.
                qryAvtaletype->Close();
                qryAvtaletype->Open();
            }));
}

QVariant TKundeAvtaleForm::KavId() const
{
    // The insert state has to be tested explicitly: a new agreement already carries an id from the
    // sequence, but no such row is stored yet. If the sequence gave 57, the field says 57 while
    // this returns null until the save, which keeps member rows from pointing at an agreement that
    // is not there.
    if (!qryKundeAvtale->Active() || qryKundeAvtale->IsEmpty() || qryKundeAvtale->State() == TDataSetState::dsInsert)
        return {};
    return qryKundeAvtale->FieldByName(QStringLiteral("Kav_Id"))->Value();
}

// Called from the member lists' BeforeInsert, so the exception stops the new row before it is
// created. The caller supplies the message because each list names what could not be added.
void TKundeAvtaleForm::RequireSavedAgreement(const QString& message) const
{
    if (!KavId().isNull())
        return;
    // Moved before the throw, so that the user ends up in the agreement's name field, where the
    // unsaved record can be completed.
    if (edtKav_Navn && edtKav_Navn->isVisible())
        edtKav_Navn->setFocus();
    throw Exception(message);
}

void TKundeAvtaleForm::CheckRecord(TFaultCollector& faults)
{
    // The general checks run first, so their faults come before those of the agreement.
    TfrmGenericMDIForm::CheckRecord(faults);
    const auto f = [this](const char* n) { return qryKundeAvtale->FieldByName(QLatin1String(n)); };
    // The fault is handed to the collector instead of being thrown, so it can be reported together
    // with those found above. The rule gets plain field values and has no access to the dataset.
    faults.Add(ostrel::customers::KundeavtaleFeil(f("Kav_Navn")->AsString(), f("Kav_FraDato")->AsDate(), f("Kav_TilDato")->AsDate(),
                                                  f("Kav_Kavt_Id")->Value()));
}

// The one place that pairs a tab with its dataset; the New and Delete buttons and their visibility
// depend on it. A new member tab has to be added here as well as in the page host's list.
TDataSet* TKundeAvtaleForm::BottomList() const
{
    QWidget* shown = pcBottom->currentWidget();
    if (shown == tsPristilbud)
        return qryPristilbud;
    if (shown == tsKunder)
        return qryKunder;
    if (shown == tsKundegrupper)
        return qryKundegrupper;
    if (shown == tsVarer)
        return qryVarer;
    // Report pages end up here, as does an empty tab widget, so callers have to test for null.
    return nullptr;
}

void TKundeAvtaleForm::NyClick()
{
    // An unsaved agreement is not tested for here: Append runs into the list's BeforeInsert, which
    // refuses with its own message.
    if (TDataSet* list = BottomList())
        list->Append();
}

void TKundeAvtaleForm::SlettClick()
{
    // The question to the user comes from the list's BeforeDelete handler, so asking here too
    // would show it twice. An empty or closed list is passed over silently.
    if (TDataSet* list = BottomList(); list && list->Active() && !list->IsEmpty())
        list->Delete();
}
