/*
 * Reads and writes the planner's events, invitations and messages through named SQL statements,
 * and polls for news with a timer. Rows become TAvtale in readEvent, Items turns those into what
 * the view draws, and Save sends a TAvtale back to a database function. TPlanleggerRules keeps no
 * state of its own; the listener holds a timer and a tick counter. Its Tick reads through the
 * rules class and shows the results in modal dialogs. The timer stands still until StartListener
 * is called.
 */
#include "planleggerdata.h"

#include "tfrmmeldingdlg.h"
#include "tfrmplanleggerinvitasjon.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/recurrence.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/utilities.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace ostrel::orders {

namespace {

using ostrel::ui::TSchedulerEvent;
using ostrel::ui::TSchedulerItem;

constexpr int kAllDay = 1;

// The cast to citext compares the login without regard to case. Should several employees share a
// login, the lowest An_ID is taken, so the answer doesn't vary between calls.
const TStatement kCurrentEmployee{{.Name = "TPlanlegger.Ansatt", .SQL = R"(select An_ID from Ansatt
 where An_Bruker_ID = current_user::citext
 order by An_ID
 limit 1)"}};
const TStatement kResourceOfEmployee{{.Name = "TPlanlegger.AnsattRessurs",
                                      .SQL = "select min(Res_ID) from Ressurs where Res_An_ID = :An",
                                      .Params = {{"An", TParamType::Text}}}};
// Shared start of the three event queries; readEvent depends on these column names. The left joins
// keep events without an order. In PrintInfo a null address makes the part with its comma null,
// and concat_ws skips it, so no stray comma is left; nullif turns an empty result into null.
// Fjernet gathers the indices of the pattern's type 3 rows as text such as "2,5".
const QString kEventColumns = QStringLiteral(R"(select p.Pla_ID, p.Pla_Type, p.Pla_Res_ID, p.Pla_Start, p.Pla_Slutt, p.Pla_Opsjoner,
       p.Pla_Overskrift, p.Pla_GjentagelseInfo, p.Pla_Sted, p.Pla_Melding, p.Pla_Paaminnelse, p.Pla_Tilstand,
       p.Pla_Etikettfarge, p.Pla_Inviterte, p.Pla_Or_Id, k.Ku_Navn,
       nullif(concat_ws(' ', k.Ku_Adresse1 || ',', k.Ku_Po_ID, po.Po_Navn), '') as PrintInfo,
       (select string_agg(x.Pla_GjentagelseIndeks::text, ',') from Planlegger x
         where x.Pla_Hoved_Pla_ID = p.Pla_ID and x.Pla_Type = 3) as Fjernet
  from Planlegger p
  left join Ordre o on o.Or_ID = p.Pla_Or_Id
  left join Kunde k on k.Ku_ID = o.Or_Ku_ID
  left join Poststed po on po.Po_ID = k.Ku_Po_ID and po.Po_La_ID = k.Ku_La_ID
)");
// For a view of one day, a single event ending at 00:00 that day is left out, as is one starting
// at the next 00:00. Patterns skip the end test because their row holds the first occurrence, and
// later ones may still fall in the view.
const TStatement kEvents{{.Name = "TPlanlegger.Avtaler",
                          .SQL = kEventColumns + QStringLiteral(R"( where p.Pla_Type in (0, 1) and p.Pla_Start < :Til
   and (p.Pla_Type = 1 or p.Pla_Slutt > :Fra)
 order by p.Pla_Start, p.Pla_ID)"),
                          .Params = {{"Fra", TParamType::Timestamp}, {"Til", TParamType::Timestamp}}}};
const TStatement kEvent{{.Name = "TPlanlegger.Avtale",
                         .SQL = kEventColumns + QStringLiteral(" where p.Pla_ID = :Pla and p.Pla_Type in (0, 1)"),
                         .Params = {{"Pla", TParamType::Integer}}}};
const TStatement kEventsOfResource{{.Name = "TPlanlegger.RessursAvtaler",
                                    .SQL = kEventColumns + QStringLiteral(R"( where p.Pla_Type in (0, 1) and p.Pla_Res_ID = :Res
 order by p.Pla_Start, p.Pla_ID)"),
                                    .Params = {{"Res", TParamType::Integer}}}};
// A plain = is not true for null, so "is not distinct from" is what lets an event without a
// resource match another without one. coalesce makes a null subject equal to an empty one.
const TStatement kSameEvent{{.Name = "TPlanlegger.SammeAvtale", .SQL = R"(select count(*) from Planlegger
 where Pla_Type in (0, 1) and Pla_Start = :Start and Pla_Slutt = :Slutt
   and coalesce(Pla_Overskrift, '') = coalesce(:Tema, '') and Pla_Res_ID is not distinct from :Res)",
                             .Params = {{"Res", TParamType::Integer}, {"Start", TParamType::Timestamp},
                                        {"Slutt", TParamType::Timestamp}, {"Tema", TParamType::Text}}}};
const TStatement kSave{{.Name = "TPlanlegger.Lagre",
                        .SQL = R"(select dbo.LagreAvtale(:Pla, :Res, :Start, :Slutt, :Overskrift, :Sted, :Melding, :Type, :Opsjoner,
                       :Gjentagelse, :Paaminnelse, :Tilstand, :Etikett, :Inviterte, :Or))",
                        .Params = {{"Pla", TParamType::Integer},       {"Res", TParamType::Integer},
                                   {"Start", TParamType::Timestamp},   {"Slutt", TParamType::Timestamp},
                                   {"Overskrift", TParamType::Text},   {"Sted", TParamType::Text},
                                   {"Melding", TParamType::Text},      {"Type", TParamType::Integer},
                                   {"Opsjoner", TParamType::Integer},  {"Gjentagelse", TParamType::Text},
                                   {"Paaminnelse", TParamType::Integer}, {"Tilstand", TParamType::Integer},
                                   {"Etikett", TParamType::Integer},   {"Inviterte", TParamType::Text},
                                   {"Or", TParamType::Integer}}}};
const TStatement kDelete{{.Name = "TPlanlegger.Slett", .SQL = "select dbo.SlettAvtaler(:Ider)",
                          .Params = {{"Ider", TParamType::IntegerArray}}}};
const TStatement kDeleteOccurrence{{.Name = "TPlanlegger.SlettForekomst", .SQL = "select dbo.SlettForekomst(:Pla, :Indeks)",
                                    .Params = {{"Pla", TParamType::Integer}, {"Indeks", TParamType::Integer}}}};
// A null :Res differs from any non-null Res_ID, so the owners of all resources are then listed.
// exists keeps an employee with several resources to a single row.
const TStatement kInvitable{{.Name = "TPlanlegger.KanInviteres", .SQL = R"(select a.An_ID, a.An_Navn from Ansatt a
 where exists (select 1 from Ressurs r where r.Res_An_ID = a.An_ID and r.Res_ID is distinct from :Res)
 order by a.An_Navn, a.An_ID)",
                             .Params = {{"Res", TParamType::Integer}}}};
const TStatement kResources{{.Name = "TPlanlegger.Ressurser",
                             .SQL = "select Res_ID, Res_Navn, Res_Farge, Res_An_ID from Ressurs order by Res_Navn, Res_ID"}};
// The inviter is the employee who owns the event's resource; the left joins keep invitations to
// events without a resource or owner, then with a null inviter name. Inviterte repeats the whole
// list of names on each row, whatever the status of those invited.
const QString kInvitationColumns = QStringLiteral(R"(select pa.PlaAn_Pla_ID, pa.PlaAn_An_ID, pa.PlaAn_Status, p.Pla_Overskrift,
       p.Pla_Sted, p.Pla_Melding, p.Pla_Start, p.Pla_Slutt,
       inv.An_Navn as InvitertAvAnsatt_An_Navn, a.An_Navn as InnkaltAnsatt_An_Navn,
       (select string_agg(x.An_Navn, ', ' order by x.An_Navn) from PlanleggerAnsatt y
          join Ansatt x on x.An_ID = y.PlaAn_An_ID where y.PlaAn_Pla_ID = p.Pla_ID) as Inviterte
  from PlanleggerAnsatt pa
  join Planlegger p on p.Pla_ID = pa.PlaAn_Pla_ID
  join Ansatt a on a.An_ID = pa.PlaAn_An_ID
  left join Ressurs r on r.Res_ID = p.Pla_Res_ID
  left join Ansatt inv on inv.An_ID = r.Res_An_ID
)");
// A row without a reminder time is not due, since comparing null with the clock is not true.
const TStatement kDueInvitations{{.Name = "TdmPlanleggerData.Invitasjoner",
                                  .SQL = kInvitationColumns + QStringLiteral(R"( where a.An_Bruker_ID = current_user::citext
   and pa.PlaAn_Status <= 1 and pa.PlaAn_Rolle = 1 and pa.PlaAn_PaaminnelseTid <= localtimestamp
 order by pa.PlaAn_PaaminnelseTid, pa.PlaAn_Pla_ID)")}};
// From 2 to 7 at least one of the bits 2 and 4 is set, so each row has an answer AnswerText can
// name. The condition on inv also drops events whose resource has no owner, in spite of the left
// join.
const TStatement kAnswers{{.Name = "TdmPlanleggerData.Svar",
                           .SQL = kInvitationColumns + QStringLiteral(R"( where inv.An_Bruker_ID = current_user::citext
   and pa.PlaAn_Rolle = 1 and pa.PlaAn_Status between 2 and 7
 order by p.Pla_Start, pa.PlaAn_Pla_ID, pa.PlaAn_An_ID)")}};
const TStatement kAnswer{{.Name = "TdmPlanleggerData.SvarInvitasjon", .SQL = "select dbo.SvarInvitasjon(:Pla, :An, :Svar, :Minutter)",
                          .Params = {{"Pla", TParamType::Integer},
                                     {"An", TParamType::Text},
                                     {"Svar", TParamType::Integer},
                                     {"Minutter", TParamType::Integer}}}};
const TStatement kAnswerShown{{.Name = "TdmPlanleggerData.SvarVist", .SQL = "select dbo.InvitasjonSvarVist(:Pla, :An)",
                               .Params = {{"Pla", TParamType::Integer}, {"An", TParamType::Text}}}};
const TStatement kMessages{{.Name = "TdmPlanleggerData.Meldinger", .SQL = R"(select m.Me_ID, m.Me_Tekst, m.Me_Tidspunkt,
       f.An_Navn as FraNavn, t.An_Navn as TilNavn
  from melding m
  join Ansatt t on t.An_ID = m.Me_Til_An_Id
  left join Ansatt f on f.An_ID = m.Me_Fra_An_Id
 where t.An_Bruker_ID = current_user::citext
 order by m.Me_Tidspunkt, m.Me_ID)"}};
const TStatement kDeleteMessages{{.Name = "TdmPlanleggerData.SlettMeldinger", .SQL = "delete from melding where Me_ID = any(:Ider)",
                                  .Params = {{"Ider", TParamType::IntegerArray}}}};

QString text(TDataSet& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsString().trimmed(); }
QVariant value(TDataSet& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->Value(); }

TAvtale readEvent(TDataSet& q)
{
    TAvtale a;
    a.Pla_Id = value(q, "Pla_ID").toInt();
    a.Type = value(q, "Pla_Type").toInt();
    TSchedulerEvent& e = a.Event;
    e.Id = a.Pla_Id;
    e.Start = value(q, "Pla_Start").toDateTime();
    e.Finish = value(q, "Pla_Slutt").toDateTime();
    e.Caption = text(q, "Pla_Overskrift");
    e.Location = text(q, "Pla_Sted");
    // Read without text(), which would trim blanks and line breaks at the ends of the note.
    e.Message = q.FieldByName(QStringLiteral("Pla_Melding"))->AsString();
    e.AllDay = (value(q, "Pla_Opsjoner").toInt() & kAllDay) != 0;
    e.State = value(q, "Pla_Tilstand").toInt();
    e.Label = value(q, "Pla_Etikettfarge");
    e.Resource = value(q, "Pla_Res_ID");
    e.Reminder = value(q, "Pla_Paaminnelse");
    // Save decides the type from this text, so a single event must come back with an empty one or
    // it would be saved as a pattern.
    e.Recurrence = a.Type == 1 ? text(q, "Pla_GjentagelseInfo") : QString();
    a.Or_Id = value(q, "Pla_Or_Id");
    a.Ku_Navn = text(q, "Ku_Navn");
    a.PrintInfo = text(q, "PrintInfo");
    a.Inviterte = text(q, "Pla_Inviterte");
    // Without SkipEmptyParts an empty text would split into one empty part, which toInt() reads as
    // 0, and a pattern with nothing removed would lose the occurrence with index 0.
    for (const QString& i : text(q, "Fjernet").split(QLatin1Char(','), Qt::SkipEmptyParts))
        a.Fjernet.append(i.toInt());
    return a;
}

QList<TInvitasjon> readInvitations(const TStatement& statement)
{
    QList<TInvitasjon> list;
    const std::unique_ptr<TDataSet> q = statement.Open();
    for (q->First(); !q->Eof(); q->Next())
        list.append({.Pla_Id = value(*q, "PlaAn_Pla_ID").toInt(),
                     .An_Id = text(*q, "PlaAn_An_ID"),
                     .InvitertAv = text(*q, "InvitertAvAnsatt_An_Navn"),
                     .Innkalt = text(*q, "InnkaltAnsatt_An_Navn"),
                     .Tema = text(*q, "Pla_Overskrift"),
                     .Sted = text(*q, "Pla_Sted"),
                     .Melding = q->FieldByName(QStringLiteral("Pla_Melding"))->AsString(),
                     .Start = value(*q, "Pla_Start").toDateTime(),
                     .Slutt = value(*q, "Pla_Slutt").toDateTime(),
                     .Inviterte = text(*q, "Inviterte"),
                     .Status = value(*q, "PlaAn_Status").toInt(),
                     .Svar = TPlanleggerRules::AnswerText(value(*q, "PlaAn_Status").toInt())});
    return list;
}

// Folds an invalid variant and a typed null into one invalid QVariant, so callers can test
// isValid() alone.
QVariant orNull(const QVariant& v) { return v.isValid() && !v.isNull() ? v : QVariant(); }

} // namespace

QString TPlanleggerRules::CurrentEmployee() { return kCurrentEmployee.Value().toString().trimmed(); }

QVariant TPlanleggerRules::ResourceOfEmployee(const QString& anId)
{
    if (anId.isEmpty())
        return {};
    return orNull(kResourceOfEmployee.Value({{QStringLiteral("An"), anId}}));
}

QList<TAvtale> TPlanleggerRules::Events(const QDateTime& from, const QDateTime& to)
{
    QList<TAvtale> list;
    const std::unique_ptr<TDataSet> q = kEvents.Open({{QStringLiteral("Fra"), from}, {QStringLiteral("Til"), to}});
    for (q->First(); !q->Eof(); q->Next())
        list.append(readEvent(*q));
    return list;
}

// The id of a row that marks a removed occurrence (type 3) gives nothing, just like an unknown id.
std::optional<TAvtale> TPlanleggerRules::Event(int plaId)
{
    const std::unique_ptr<TDataSet> q = kEvent.Open({{QStringLiteral("Pla"), plaId}});
    if (q->IsEmpty())
        return std::nullopt;
    return readEvent(*q);
}

QString TPlanleggerRules::EventText(const TAvtale& a)
{
    QString caption = a.Event.Caption;
    // Order 1001 for "Kunde A" turns "Levering" into "Levering (Ordre 1001, Kunde A)". The name is
    // filled in last, so a "%1" inside it is not taken for a placeholder.
    if (orNull(a.Or_Id).isValid())
        caption += QStringLiteral(" (Ordre %1, %2)").arg(a.Or_Id.toInt()).arg(a.Ku_Navn);
    return caption;
}

// Single events pass straight through without a check against the view, so the list should be what
// Events read for the same period. A pattern becomes one item per remaining occurrence, with the
// pattern's id, text and colour.
QList<TSchedulerItem> TPlanleggerRules::Items(const QList<TAvtale>& events, const QDateTime& from, const QDateTime& to,
                                              const QHash<int, QColor>& resourceColours)
{
    QList<TSchedulerItem> items;
    for (const TAvtale& a : events) {
        const TSchedulerEvent& e = a.Event;
        TSchedulerItem item{.Id = a.Pla_Id, .Start = e.Start, .Finish = e.Finish, .Caption = EventText(a),
                            .Resource = e.Resource, .AllDay = e.AllDay, .Recurring = a.Type == 1};
        // The event's own label wins over the resource's colour; a resource that resourceColours
        // lacks gives an invalid QColor. fromRgb ignores the alpha bits, so a stored number
        // without them still gives a solid colour.
        if (orNull(e.Label).isValid())
            item.Colour = QColor::fromRgb(QRgb(e.Label.toInt()));
        else if (orNull(e.Resource).isValid())
            item.Colour = resourceColours.value(e.Resource.toInt());
        if (a.Type != 1) {
            items.append(item);
            continue;
        }
        const std::optional<TRecurrence> rule = TRecurrence::FromRule(e.Recurrence);
        // The seconds an occurrence lasts, taken from the first. An event from 22:00 to 02:00
        // gives 14400, so for a view from 00:00 the search begins at 20:00 the day before and
        // finds the occurrence that started at 22:00.
        const qint64 length = e.Start.secsTo(e.Finish);
        if (!rule) {
            items.append(item); // a rule we cannot read shows its first occurrence
            continue;
        }
        // An occurrence that began before the view and still runs shows too.
        for (const TOccurrence& o : Occurrences(*rule, e.Start, from.addSecs(-length), to)) {
            // An occurrence ending exactly at from doesn't overlap the view and is dropped, the
            // same limit as in kEvents.
            if (a.Fjernet.contains(o.Index) || !(o.Start.addSecs(length) > from) )
                continue;
            TSchedulerItem occurrence = item;
            // The items of one pattern share an Id, so this index is what tells them apart; it
            // counts in the same way as Fjernet.
            occurrence.Occurrence = o.Index;
            occurrence.Start = o.Start;
            occurrence.Finish = o.Start.addSecs(length);
            items.append(occurrence);
        }
    }
    return items;
}

// The type follows the recurrence text and not a.Type, so clearing the text turns a pattern into a
// single event. An id of 0, as in a new TAvtale, is sent as null.
int TPlanleggerRules::Save(const TAvtale& a)
{
    const TSchedulerEvent& e = a.Event;
    const bool recurring = !e.Recurrence.trimmed().isEmpty();
    return kSave
        .Value({{QStringLiteral("Pla"), a.Pla_Id > 0 ? QVariant(a.Pla_Id) : QVariant()},
                {QStringLiteral("Res"), orNull(e.Resource)},
                {QStringLiteral("Start"), e.Start},
                {QStringLiteral("Slutt"), e.Finish},
                {QStringLiteral("Overskrift"), e.Caption},
                {QStringLiteral("Sted"), e.Location},
                {QStringLiteral("Melding"), e.Message},
                {QStringLiteral("Type"), recurring ? 1 : 0},
                {QStringLiteral("Opsjoner"), e.AllDay ? kAllDay : 0},
                {QStringLiteral("Gjentagelse"), recurring ? QVariant(e.Recurrence) : QVariant()},
                {QStringLiteral("Paaminnelse"), orNull(e.Reminder)},
                {QStringLiteral("Tilstand"), e.State},
                {QStringLiteral("Etikett"), orNull(e.Label)},
                {QStringLiteral("Inviterte"), a.Inviterte},
                {QStringLiteral("Or"), orNull(a.Or_Id)}})
        .toInt();
}

int TPlanleggerRules::Delete(const QList<int>& plaIds)
{
    return kDelete.Value({{QStringLiteral("Ider"), QVariant::fromValue(plaIds)}}).toInt();
}

// The query compares with a plain =, so a null resource finds nothing here, while in HasSameEvent
// null matches events without a resource.
QList<TAvtale> TPlanleggerRules::EventsOfResource(const QVariant& resource)
{
    QList<TAvtale> list;
    const std::unique_ptr<TDataSet> q = kEventsOfResource.Open({{QStringLiteral("Res"), resource}});
    for (q->First(); !q->Eof(); q->Next())
        list.append(readEvent(*q));
    return list;
}

bool TPlanleggerRules::HasSameEvent(const QVariant& resource, const QDateTime& start, const QDateTime& finish, const QString& caption)
{
    return kSameEvent
               .Value({{QStringLiteral("Res"), orNull(resource)},
                       {QStringLiteral("Start"), start},
                       {QStringLiteral("Slutt"), finish},
                       {QStringLiteral("Tema"), caption}})
               .toInt()
           > 0;
}

void TPlanleggerRules::DeleteOccurrence(int plaId, int index)
{
    kDeleteOccurrence.Value({{QStringLiteral("Pla"), plaId}, {QStringLiteral("Indeks"), index}});
}

QList<QPair<QString, QString>> TPlanleggerRules::Invitable(const QVariant& resource)
{
    QList<QPair<QString, QString>> list;
    const std::unique_ptr<TDataSet> q = kInvitable.Open({{QStringLiteral("Res"), orNull(resource)}});
    for (q->First(); !q->Eof(); q->Next())
        list.append({text(*q, "An_ID"), text(*q, "An_Navn")});
    return list;
}

QList<TPlanleggerRules::TRessurs> TPlanleggerRules::Resources()
{
    QList<TRessurs> list;
    const std::unique_ptr<TDataSet> q = kResources.Open();
    for (q->First(); !q->Eof(); q->Next()) {
        // A null colour must stay an invalid QColor; read as a number it would become 0, which is
        // black.
        const QVariant colour = value(*q, "Res_Farge");
        list.append({value(*q, "Res_ID").toInt(), text(*q, "Res_Navn"),
                     orNull(colour).isValid() ? QColor::fromRgb(QRgb(colour.toInt())) : QColor(), text(*q, "Res_An_ID")});
    }
    return list;
}

QList<TInvitasjon> TPlanleggerRules::DueInvitations() { return readInvitations(kDueInvitations); }
QList<TInvitasjon> TPlanleggerRules::Answers() { return readInvitations(kAnswers); }

// The numbers of TSvar go to the database as they are, so they must not be renumbered. They are
// not the status bits AnswerText reads: Avslaa is 2, while bit 2 in a status means accepted.
int TPlanleggerRules::Answer(int plaId, const QString& anId, TSvar svar, int minutes)
{
    return kAnswer
        .Value({{QStringLiteral("Pla"), plaId},
                {QStringLiteral("An"), anId},
                {QStringLiteral("Svar"), int(svar)},
                {QStringLiteral("Minutter"), minutes}})
        .toInt();
}

int TPlanleggerRules::AnswerShown(int plaId, const QString& anId)
{
    return kAnswerShown.Value({{QStringLiteral("Pla"), plaId}, {QStringLiteral("An"), anId}}).toInt();
}

// Status 3 counts as accepted through bit 2 and 5 as declined through bit 4. Acceptance is tested
// first and wins when both are set, as in 6.
QString TPlanleggerRules::AnswerText(int status)
{
    if (status & 2)
        return QStringLiteral("Akseptert invitasjon");
    if (status & 4)
        return QStringLiteral("Avslått invitasjon");
    return QStringLiteral("Ukjent svar");
}

// The stored text is scrambled, so it is fetched as bytes and not through text(), whose conversion
// and trimming could change it before UnscrambleText sees it.
QList<TMelding> TPlanleggerRules::Messages()
{
    QList<TMelding> list;
    const std::unique_ptr<TDataSet> q = kMessages.Open();
    for (q->First(); !q->Eof(); q->Next())
        list.append({.Me_Id = value(*q, "Me_ID").toLongLong(),
                     .Fra = text(*q, "FraNavn"),
                     .Til = text(*q, "TilNavn"),
                     .Tidspunkt = value(*q, "Me_Tidspunkt").toDateTime(),
                     .Tekst = UnscrambleText(value(*q, "Me_Tekst").toByteArray(), MessageScrambleKey)});
    return list;
}

void TPlanleggerRules::DeleteMessages(const QList<qint64>& ids)
{
    if (!ids.isEmpty())
        kDeleteMessages.Exec({{QStringLiteral("Ider"), QVariant::fromValue(ids)}});
}

// --- the listener ------------------------------------------------------------------------

TdmPlanleggerData& TdmPlanleggerData::Instance()
{
    // QPointer turns null when the application deletes the module, so a later call makes a new one
    // and no dangling pointer is followed.
    static QPointer<TdmPlanleggerData> module;
    if (!module)
        module = new TdmPlanleggerData(QCoreApplication::instance());
    return *module;
}

TdmPlanleggerData::TdmPlanleggerData(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmPlanleggerData"));
    timAktivitet = new QTimer(this);
    timAktivitet->setObjectName(QStringLiteral("timAktivitet"));
    timAktivitet->setInterval(6000);
    connect(timAktivitet, &QTimer::timeout, this, [this] { Tick(); });
}

void TdmPlanleggerData::StartListener() { timAktivitet->start(); }
bool TdmPlanleggerData::ListenerActive() const { return timAktivitet->isActive(); }

// The state is read in the initialiser list, before the body stops the timer. Guards can therefore
// be nested: an inner one finds the timer stopped and leaves it so, and the outermost restarts it.
// The guard keeps a reference, so the module must outlive it.
TdmPlanleggerData::TPause::TPause(TdmPlanleggerData& module) : FModule(module), FWasActive(module.timAktivitet->isActive())
{
    module.timAktivitet->stop();
}

TdmPlanleggerData::TPause::~TPause()
{
    if (FWasActive)
        FModule.timAktivitet->start();
}

void TdmPlanleggerData::Tick()
{
    // A tick skipped here leaves FTicks alone, so time without a connection or inside a
    // transaction doesn't bring the next invitations nearer.
    if (!dmDataModul || !dmDataModul->Connected() || TScopedTransaction::InTransaction(ostrel::db::kMainConnection))
        return;
    // Modal dialogs still let timers fire, so without the pause a new tick could open a second
    // dialog on top of the first.
    const TPause pause(*this);
    // A failing read (a lost connection) must not stop the listener nor show a box every 6 s.
    try {
        // FTicks starts at 0, so the seventh tick is the first to see 6; it resets to 0 and leaves
        // at 1, which makes the next ones the 13th and the 19th. The reset comes before the reads:
        // if one throws, the next try waits six ticks instead of coming at the next.
        if (FTicks > 5) {
            FTicks = 0;
            ShowInvitations();
            ShowAnswers();
        }
        ShowMessages();
    } catch (const std::exception&) {
    }
    // Stands outside the try block, so a tick whose read failed counts too.
    ++FTicks;
}

void TdmPlanleggerData::ShowInvitations()
{
    // The list is read once, before the first dialog opens. An invitation may stop applying while
    // earlier dialogs wait, and Answer then returns 0 for it.
    for (const TInvitasjon& invitation : TPlanleggerRules::DueInvitations()) {
        TfrmPlanleggerInvitasjon dialog(invitation);
        dialog.ShowModal();
    }
}

void TdmPlanleggerData::ShowAnswers()
{
    for (const TInvitasjon& answer : TPlanleggerRules::Answers()) {
        TfrmPlanleggerInvitasjonSvar dialog(answer);
        dialog.ShowModal();
    }
}

void TdmPlanleggerData::ShowMessages()
{
    // Messages share one dialog, unlike invitations and answers, which get one each. Without the
    // early return an empty box would open every 6 seconds.
    const QList<TMelding> messages = TPlanleggerRules::Messages();
    if (messages.isEmpty())
        return;
    TfrmMeldingDlg dialog(messages);
    dialog.ShowModal();
}

} // namespace ostrel::orders
