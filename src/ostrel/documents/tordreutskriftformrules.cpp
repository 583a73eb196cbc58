/*
 * Turns the dialog's choices into a job, the panels to show, a refusal text or an SQL condition
 * with its bound values. A job number is an index into the caption lists and decides the panels
 * through PanelsOfJob. The Check functions return the message to show, and an empty string means
 * that the input passes. They have to run before the matching Condition functions, several of
 * which replace an unreadable number with 0 instead of failing. Nothing is kept between calls
 * except the constant caption lists.
 */
#include "tordreutskriftformrules.h"

#include "core/sqlarray.h"

#include <optional>

namespace ostrel::documents {

namespace {

// Reads a whole decimal number with blanks around it removed. " 12 " gives 12, while "", "12a" and
// a number too large for 64 bits give nullopt. A minus sign is accepted.
std::optional<qlonglong> Number(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// Separate from Number because "abc" is not blank and yet gives no number, and the checks answer
// the two cases with different messages.
bool Blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// An empty or unreadable from, an empty or unreadable to, to before from.
QString CheckRange(const QString& from, const QString& to, const QString& noFrom, const QString& noTo, const QString& order)
{
    const auto f = Number(from);
    if (!f)
        return noFrom;
    const auto t = Number(to);
    if (!t)
        return noTo;
    // Equal ends pass, so 5 to 5 selects a single number.
    return *t < *f ? order : QString();
}

} // namespace

// The order must follow the job constants, since the dialog uses the index as button id. The &
// marks the shortcut letter and is part of the string.
const QStringList& JobCaptions()
{
    static const QStringList captions = {
        QStringLiteral("&Ordrebekreftelse"), QStringLiteral("&Plukkliste"),      QStringLiteral("Plukkliste eks&ternlager"),
        QStringLiteral("Pa&kkseddel"),       QStringLiteral("&Internfaktura"),   QStringLiteral("&Eksternfaktura"),
        QStringLiteral("I&nternettfaktura"), QStringLiteral("Faktura&journal"),  QStringLiteral("&Tilbud")};
    return captions;
}

QString JobSettingsGroup(int job)
{
    // The caption is part of the key, & included, so job 1 gives
    // "Windows/OrdreUtskriftForm/&Plukkliste". Changing a caption or its shortcut therefore leads
    // to another settings group. An unknown job adds nothing after the slash.
    return QStringLiteral("Windows/OrdreUtskriftForm/") + JobCaptions().value(job);
}

// Bit 64 wins over the rest, so status 70 gives the offer. Otherwise the low six bits decide: 0 a
// picking list, 4 a packing slip, 6 an invoice because bit 2 is set, and 8 or more an invoice with
// the second member true.
TJobChoice PreselectJob(int status, int ordretype, int customerType)
{
    if (status & 64)
        return {jobTilbud, false};
    const int s = status & 63;
    if (s == 0)
        return {ordretype == 3 ? jobPlukklisteEksternlager : jobPlukkliste, false};
    // Relies on the three invoice jobs being consecutive. The clamp keeps the result among them:
    // customer type 5 counts as 2, and -1 as 0.
    const int invoices = jobInternfaktura + qBound(0, customerType, 2);
    if (s <= 7)
        return {(s & 2) ? invoices : jobPakkseddel, false};
    return {invoices, true};
}

bool IsTplLogin(const QString& userName)
{
    return userName.toUpper().startsWith(QLatin1String("TPL"));
}

// The sort column is picked from fixed texts because a column name cannot be bound as a value.
// Index 0, and -1 from a box without a choice, fall to the default.
QString LineOrder(int sortIndex)
{
    switch (sortIndex) {
    case 1:
        return QStringLiteral("ORDER BY OL_VA_ID");
    case 2:
        return QStringLiteral("ORDER BY VR_RO_ID");
    default:
        return QStringLiteral("ORDER BY OL_ID");
    }
}

// The count limits the entries read, not the customers returned: {7, 7, 9} with count 2 gives {7}.
// Customers keep the order of their first appearance, and a count of 0 or less gives an empty
// list.
QList<int> FirstCustomers(const QList<int>& customersOfOrders, int count)
{
    QList<int> customers;
    for (int i = 0; i < customersOfOrders.size() && i < count; ++i)
        if (!customers.contains(customersOfOrders[i]))
            customers << customersOfOrders[i];
    return customers;
}

QString CheckPlukkliste(const TPlukklisteUtvalg& u)
{
    if (u.Choice == TPlukklisteUtvalg::None)
        return QStringLiteral("Du må først velge enten kundenummer, ordrenummer eller et antall kunder");
    // Refuses only when both fields are blank. A customer choice with just the order number filled
    // in passes here and is stopped by the next test.
    if (u.Choice != TPlukklisteUtvalg::EtAntall && Blank(u.Kunde) && Blank(u.Ordre))
        return QStringLiteral("Du må enten velge et kundenummer eller et ordrenummer");
    if (u.Choice == TPlukklisteUtvalg::Kundenummer && !Number(u.Kunde))
        return QStringLiteral("Du må taste et kundenummer");
    if (u.Choice == TPlukklisteUtvalg::Ordrenummer && !Number(u.Ordre))
        return QStringLiteral("Du må taste et ordrenummer");
    if (u.Choice == TPlukklisteUtvalg::EtAntall && u.Antall < 0)
        return QStringLiteral("Du må taste et antall ordre");
    return {};
}

// An order number alone selects the order whatever its status or type, while the other choices
// demand status 0 and the given warehouse. The customers list is read only in the default branch.
TCondition PlukklisteCondition(const TPlukklisteUtvalg& u, const QList<int>& customers)
{
    switch (u.Choice) {
    case TPlukklisteUtvalg::Ordrenummer:
        return {QStringLiteral("AND or_id = :Or_ID"), {{QStringLiteral("Or_ID"), Number(u.Ordre).value_or(0)}}};
    case TPlukklisteUtvalg::Kundenummer:
        return {QStringLiteral("AND or_ku_id = :Ku_ID and or_status=0 and or_ordretype=1 AND or_fra_ik_ku_id = :Lager"),
                {{QStringLiteral("Ku_ID"), Number(u.Kunde).value_or(0)}, {QStringLiteral("Lager"), u.Lager}}};
    default: {
        QStringList ids;
        for (int id : customers)
            ids << QString::number(id);
        // The customers travel as one text value, such as {7,9}, which the cast turns into an
        // array. An empty list becomes {}, which matches no order.
        return {QStringLiteral("AND or_ku_id = any(cast(:Kunder as integer[])) and or_status=0 AND or_fra_ik_ku_id = :Lager")
                    + (u.KunInternett ? QStringLiteral(" and or_ordretype=2") : QStringLiteral(" and or_ordretype in (1,2)")),
                {{QStringLiteral("Kunder"), QStringLiteral("{%1}").arg(ids.join(QLatin1Char(',')))}, {QStringLiteral("Lager"), u.Lager}}};
    }
    }
}

// Order type 3 is required in both cases, but status 0 only for a customer. Any choice other than
// customer number is taken as an order number.
TCondition EksternlagerCondition(const TPlukklisteUtvalg& u)
{
    if (u.Choice == TPlukklisteUtvalg::Kundenummer)
        return {QStringLiteral("AND or_status=0 and or_ordretype=3 and or_ku_id = :Ku_ID"),
                {{QStringLiteral("Ku_ID"), Number(u.Kunde).value_or(0)}}};
    return {QStringLiteral("AND or_ordretype=3 and or_id = :Or_ID"), {{QStringLiteral("Or_ID"), Number(u.Ordre).value_or(0)}}};
}

QString CheckPakkseddel(const TPakkseddelUtvalg& u)
{
    switch (u.Choice) {
    case TPakkseddelUtvalg::Ordrenummer:
        return CheckRange(u.FraOrdre, u.TilOrdre, QStringLiteral("Du må velge fra ordrenummer"),
                          QStringLiteral("Du må velge til ordrenummer"),
                          QStringLiteral("Fra ordrenummer må være mindre eller lik til ordrenummer"));
    case TPakkseddelUtvalg::Kundenummer:
        if (!Number(u.Kunde))
            return QStringLiteral("Du må velge et kundenummer");
        return u.Lager == 0 ? QStringLiteral("Du må velge et lager") : QString();
    case TPakkseddelUtvalg::Fakturanummer:
        return CheckRange(u.FraFaktura, u.TilFaktura, QStringLiteral("Du må velge fra fakturanummer"),
                          QStringLiteral("Du må velge til fakturanummer"),
                          QStringLiteral("Fra fakturanummer må være mindre eller lik til fakturanummer"));
    }
    return {};
}

// Goes by which fields are filled and not by Choice, just as PakkseddelCondition does. The
// warehouse is required only when both ranges are blank and the customer number has to select.
// Only CheckPakkseddel compares the two ends of a range.
QString CheckPakkseddelFields(const TPakkseddelUtvalg& u)
{
    if (Blank(u.FraOrdre) && Blank(u.Kunde) && Blank(u.FraFaktura))
        return QStringLiteral("Du må taste inn flere opplysninger for å skrive ut pakkseddel");
    if (!Blank(u.FraOrdre) && Blank(u.TilOrdre))
        return QStringLiteral("Du må taste inn både fra og til ordrenummer");
    if (!Blank(u.FraFaktura) && Blank(u.TilFaktura))
        return QStringLiteral("Du må taste inn både fra og til fakturanummer");
    if (Blank(u.FraFaktura) && Blank(u.FraOrdre) && u.Lager == 0)
        return QStringLiteral("Du må velge et lager");
    // Typed numbers the fields let through but no integer reads.
    for (const QString& n : {u.FraFaktura, u.TilFaktura, u.FraOrdre, u.TilOrdre, u.Kunde})
        if (!Blank(n) && !Number(n))
            return QStringLiteral("%1 er ikke et gyldig nummer").arg(n.trimmed());
    return {};
}

// The first filled field wins, whatever Choice says: invoice range, then order range, then
// customer. Each variant is also limited to status 4 and up.
TCondition PakkseddelCondition(const TPakkseddelUtvalg& u)
{
    const QString effectuated = QStringLiteral(" and or_status>=4");
    if (!Blank(u.FraFaktura))
        return {QStringLiteral("AND or_fakturanummer between :FraFaktura AND :TilFaktura") + effectuated,
                {{QStringLiteral("FraFaktura"), Number(u.FraFaktura).value_or(0)},
                 {QStringLiteral("TilFaktura"), Number(u.TilFaktura).value_or(0)}}};
    if (!Blank(u.FraOrdre))
        return {QStringLiteral("and or_id between :FraOrdre and :TilOrdre") + effectuated,
                {{QStringLiteral("FraOrdre"), Number(u.FraOrdre).value_or(0)},
                 {QStringLiteral("TilOrdre"), Number(u.TilOrdre).value_or(0)}}};
    // PostgreSQL binds & tighter than <=, so this tests that bit 2 is clear. Status 5 passes,
    // while 6 is left out.
    return {QStringLiteral("and or_ku_id = :Ku_ID and or_status&2<=0 and or_fra_ik_ku_id = :Lager") + effectuated,
            {{QStringLiteral("Ku_ID"), Number(u.Kunde).value_or(0)}, {QStringLiteral("Lager"), u.Lager}}};
}

QString CheckOrdreIntervall(const QString& from, const QString& to)
{
    const auto f = Number(from);
    const auto t = Number(to);
    return f && t && *t >= *f ? QString() : QStringLiteral("Du må oppgi et gyldig ordrenummer intervall");
}

QString CheckTilbudOrdre(const QString& text)
{
    if (Blank(text))
        return QStringLiteral("Du må oppgi et ordrenummer");
    return Number(text) ? QString() : QStringLiteral("Du må oppgi et gyldig ordrenummer");
}

// Indexed by job like JobCaptions, so the two lists must keep the same order. Jobs that share a
// panel repeat its caption.
QString PanelCaption(int job)
{
    static const QStringList captions = {
        QStringLiteral("Ordrebekreftelse:"), QStringLiteral("Plukkliste:"), QStringLiteral("Plukkliste:"),
        QStringLiteral("Pakkseddel:"),       QStringLiteral("Faktura:"),    QStringLiteral("Faktura:"),
        QStringLiteral("Faktura:"),          QStringLiteral("Fakturajournal:"), QStringLiteral("Tilbud:")};
    return captions.value(job);
}

// A job of -1 leaves all flags false. The invoice test is a range and so depends on the invoice
// jobs being consecutive; the external invoice sets both Faktura and StdBetingelser.
TJobPanels PanelsOfJob(int job)
{
    TJobPanels p;
    p.CanPrint = job >= 0;
    p.Ordrebekreftelse = job == jobOrdrebekreftelse;
    p.Plukkliste = job == jobPlukkliste || job == jobPlukklisteEksternlager;
    p.Pakkseddel = job == jobPakkseddel;
    p.Tilbud = job == jobTilbud;
    p.Faktura = job >= jobInternfaktura && job <= jobInternettfaktura;
    p.Fakturajournal = job == jobFakturajournal;
    p.StdBetingelser = job == jobEksternfaktura;
    return p;
}

// The optional keeps a typed 0 apart from blank or unreadable text, which gives nullopt. A
// negative number is returned as typed.
std::optional<int> TypedCopies(const QString& text)
{
    bool ok = false;
    const int copies = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(copies) : std::nullopt;
}

// The same order types as PlukklisteCondition uses for a number of customers, here as an array
// literal; the two must be changed together.
QString WorkListOrderTypes(bool kunInternett)
{
    return kunInternett ? QStringLiteral("{2}") : QStringLiteral("{1,2}");
}

TCondition TplPlukklisteCondition(int orId)
{
    return {QStringLiteral("AND or_fra_ik_ku_id=10001 and or_id = :Or_ID"), {{QStringLiteral("Or_ID"), orId}}};
}

QString PakkseddelLineCondition(bool onlyDelivered)
{
    // Both results are complete conditions, so the caller can insert either one without handling
    // an empty text. A negative delivered quantity counts as delivered.
    return onlyDelivered ? QStringLiteral("AND ol_levert<>0") : QStringLiteral("AND true");
}

TCondition OrdreIntervallCondition(const QString& from, const QString& to)
{
    return {QStringLiteral("and or_id between :FraOrdre and :TilOrdre"),
            {{QStringLiteral("FraOrdre"), from.trimmed().toInt()}, {QStringLiteral("TilOrdre"), to.trimmed().toInt()}}};
}

TCondition OrdrerCondition(const QList<int>& orders)
{
    // One bound array keeps the SQL text the same however many orders are given.
    return {QStringLiteral("and or_id = any(cast(:Ordrer as integer[]))"), {{QStringLiteral("Ordrer"), ArrayLiteral(orders)}}};
}

TCondition OrdreCondition(int orId)
{
    return {QStringLiteral("and or_id = :Or_ID"), {{QStringLiteral("Or_ID"), orId}}};
}

QString CheckFakturajournal(const QDate& fom, const QDate& tom, bool utvalg, const QDateTime& now)
{
    // Compares the start of the last day with now, so today is accepted at any hour and tomorrow
    // is refused.
    if (QDateTime(tom, QTime(0, 0)) > now)
        return QStringLiteral("Du kan ikke lage fakturajournal fremover i tid");
    // The from date counts only when utvalg is set; a range of a single day passes.
    if (utvalg && fom > tom)
        return QStringLiteral("Du kan ikke velge et intervall der fra-dato er etter til-dato");
    return {};
}

} // namespace ostrel::documents
