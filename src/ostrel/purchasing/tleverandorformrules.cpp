/*
 * Stateless functions on plain values: the save check collects its faults in one list, and the
 * others build a column number, a title, a data line and a search pattern.
 */
#include "tleverandorformrules.h"

namespace ostrel::purchasing {

TFaultList CheckLeverandorBeforeSave(const TLeverandorSaveInput& input)
{
    TFaultList faults;
    faults.Check(!input.LeId.isNull() && !input.LeId.toString().trimmed().isEmpty(),
                 QStringLiteral("Du må oppgi leverandørnummer før du kan lagre"), QStringLiteral("Le_ID"));
    faults.Check(!input.Navn.trimmed().isEmpty(), QStringLiteral("Du må oppgi navn før du kan lagre"), QStringLiteral("Le_Navn"));
    faults.Check(!input.ProId.isNull() && !input.ProId.toString().trimmed().isEmpty(),
                 QStringLiteral("Du må oppgi profil før du kan lagre"), QStringLiteral("Le_Pro_ID"));
    return faults;
}

int StatistikkKolonne(int year, int currentYear)
{
    if (year == 0)
        return 6;
    if (year > currentYear)
        return 0;
    // Seen in 2024, the year 2024 gives 1 and 2020 gives 5; 2019 would give 6, the column for no
    // date, and so becomes -1.
    const int column = currentYear - year + 1;
    return column <= 5 ? column : -1;
}

QString LeverandorOpplysningerTittel(const QString& typeNavn)
{
    return typeNavn.trimmed() + QStringLiteral(" opplysninger");
}

QString DokumentDatalinje(const QString& navn, const QString& adresse, const QString& postnr, const QString& sted)
{
    return QStringList{navn.trimmed(), adresse.trimmed(), postnr.trimmed(), sted.trimmed()}.join(QLatin1Char('\t'));
}

QString InneholderMonster(const QString& text)
{
    QString escaped = text;
    // Backslashes go first: later, this step would double the ones added before % and _. The text
    // 5%_a becomes %5\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace ostrel::purchasing
