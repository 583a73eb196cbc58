/*
 * Works on plain values only, so no window or dataset is needed to use it. The save check runs
 * through to its end and gathers every fault instead of stopping at the first. The VAT functions
 * work in pairs: one picks the question, the other gives its text. Nothing here keeps state
 * between calls, so the functions may be called in any order.
 */
#include "tkundeformrules.h"

#include "core/utilities.h"

namespace ostrel::customers {

// Only the space character goes; tabs and line breaks stay. "a, b" becomes "a,b".
QString WithoutSpaces(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

TFaultList CheckCustomerBeforeSave(const TKundeSaveInput& k)
{
    TFaultList faults;
    const bool department = k.Type == ktIntern;
    // A department's number is typed by the user, so it is checked on every save and must be 1 or
    // higher; 0 means not given.
    faults.Check(!department || k.KuId >= 1, QStringLiteral("Du må gi kunden et kundenummer"), QStringLiteral("Ku_ID"));
    faults.Check(!k.Navn.trimmed().isEmpty(), QStringLiteral("Du må velge et navn på kunden."), QStringLiteral("Ku_Navn"));
    faults.Check(!k.LaId.trimmed().isEmpty(), QStringLiteral("Du må velge land."), QStringLiteral("Ku_La_ID"));
    // The caller has already looked the postcode up; PoId itself is not read here.
    faults.Check(k.PoststedFound, QStringLiteral("Du må velge et poststed, eller opprette et nytt."), QStringLiteral("Ku_Po_ID"));
    faults.Check(!k.PiId.trimmed().isEmpty(), QStringLiteral("Du må oppgi en priskategori"), QStringLiteral("Ku_Pi_ID"));
    faults.Check(!k.BbId.trimmed().isEmpty(), QStringLiteral("Du må legge inn en betalingsbetingelse for denne kunden."),
                 QStringLiteral("Ku_Bb_ID"));
    faults.Check(!k.LbId.trimmed().isEmpty(), QStringLiteral("Du må legge inn en leveringsbetingelse for denne kunden."),
                 QStringLiteral("Ku_Lb_Id"));
    faults.Check(!k.ProId.trimmed().isEmpty(), QStringLiteral("Du må oppgi en profil"), QStringLiteral("Ku_Pro_ID"));
    // Departments are refused above already when they have no number.
    if (k.Inserting && !k.AutoNumber && !department)
        faults.Check(k.KuId != 0,
                     QStringLiteral("Du må oppgi et kundenummer, eller slå på auto-nummerering i Innstillinger->Nummerserier"),
                     QStringLiteral("Ku_ID"));
    const std::pair<const QString*, const char*> lists[] = {{&k.EpostFaktura, "Ku_Epost_Faktura"},
                                                            {&k.EpostPakkseddel, "Ku_Epost_Pakkseddel"},
                                                            {&k.EpostOrdrebekreftelse, "Ku_Epost_Ordrebekreftelse"}};
    for (const auto& [value, field] : lists) {
        // The three lists are optional: blank text is no fault.
        if (value->trimmed().isEmpty())
            continue;
        const QString list = WithoutSpaces(*value);
        // The message shows the list without its spaces, just as it was tested.
        faults.Check(IsValidEmailList(list), QStringLiteral("Ugyldig(e) e-postadresse(r) er oppgitt (%1)").arg(list),
                     QString::fromLatin1(field));
    }
    faults.Check(!k.AgreementSingleOrdersOnly,
                 QStringLiteral("Du kan ikke legge til kunder på denne avtalen, fordi den er knyttet til en avtaletype som "
                                "ikke tillater dette."),
                 QStringLiteral("Ku_Kav_Id"));
    if (k.OneInvoiceFormatOnly) {
        const QString f = k.FakturaFormat.trimmed();
        // The stored value is a sum of bits, so one choice is 0 or a single power of two. "2"
        // passes; "3" is 1 + 2, two formats, and is refused.
        faults.Check(f.isEmpty() || QStringList{"0", "1", "2", "4", "8"}.contains(f),
                     QStringLiteral("Du kan kun velge et alternativ som E-post Filformat"),
                     QStringLiteral("Ku_Epost_Faktura_Format"));
    }
    return faults;
}

QString CustomerCounter(int type)
{
    // Departments and unknown types share the empty result, so a caller must test for it before
    // drawing a number.
    switch (type) {
    case ktEkstern: return QStringLiteral("KU_ID_TYPE_1");
    case ktInternett: return QStringLiteral("KU_ID_TYPE_2");
    default: return QString();
    }
}

TVatQuestion VatQuestion(int type, const QString& country, const QString& homeCountry, bool vatOn, bool vatPresent)
{
    const QString c = country.trimmed();
    const QString home = homeCountry.trimmed();
    // A blank country never counts as abroad. Case is ignored: "no" equals "NO", while "SE"
    // against "NO" with VAT on gives TurnOff, for departments too.
    if (!c.isEmpty() && c.compare(home, Qt::CaseInsensitive) != 0 && vatOn)
        return TVatQuestion::TurnOff;
    // The opposite question is never put for a department, and only when vatPresent is set.
    if (type != ktIntern && c.compare(home, Qt::CaseInsensitive) == 0 && !vatOn && vatPresent)
        return TVatQuestion::TurnOn;
    return TVatQuestion::None;
}

QString VatQuestionText(TVatQuestion question)
{
    switch (question) {
    case TVatQuestion::TurnOff: return QStringLiteral("Vil du slå AV moms for denne kunden siden den har adresse i utlandet?");
    case TVatQuestion::TurnOn: return QStringLiteral("Vil du slå PÅ moms for denne kunden siden den har adresse i dette landet?");
    default: return QString();
    }
}

QString CustomerCaption(bool inserting, int kuId, const QString& navn)
{
    if (inserting)
        return QStringLiteral("<Ny>");
    // 1204 and "Hansen Bygg" give "1204  Hansen"; with an empty name the trim takes away the two
    // blanks left after the number.
    return QStringLiteral("%1  %2").arg(kuId).arg(navn.left(6)).trimmed();
}

std::optional<QDate> BirthDate(const QString& text)
{
    const QString t = text.trimmed();
    // Blank is allowed and gives an invalid QDate inside the optional; callers must keep that
    // apart from nullopt, which means unreadable text. "5.3.62" fails the two four-digit formats
    // and is read by the last one as 5 March 1962.
    if (t.isEmpty())
        return QDate();
    // Two-digit years are read as 1900-1999.
    for (const char* format : {"d.M.yyyy", "yyyy-MM-dd", "d.M.yy"})
        if (const QDate date = QDate::fromString(t, QString::fromLatin1(format)); date.isValid())
            return date;
    return std::nullopt;
}

QString BirthDateFault(const QString& text)
{
    return QStringLiteral("Ugyldig fødselsdato: %1 (skriv dag.måned.år)").arg(text.trimmed());
}

bool CardReadOnly(bool remoteUpdates, int type, bool inserting, bool administrator)
{
    // All four conditions must hold; a single exception, such as inserting, leaves the card open
    // for editing.
    return remoteUpdates && type == ktIntern && !inserting && !administrator;
}

} // namespace ostrel::customers
