/*
 * Builds the till reset script and holds small file, text and log helpers. The script is assembled
 * as text from conditional pieces, so the decision whether a table or column exists is taken on
 * the till when the block runs. The file helpers differ in how they fail: SyncFileSize throws on
 * an unreadable file, while WriteTraceFile gives up silently.
 */
#include "synchelpers.h"
#include "ostrelpos.h"

#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel::possync {

namespace {

// The name is lowered because PostgreSQL stores unquoted names in lower case: "Reklamasjon" is
// looked up as 'reklamasjon'. PL/pgSQL resolves the table in a statement only when that statement
// is reached, so a DELETE behind a false test does no harm.
QString conditionalDelete(const QString& table)
{
    return QStringLiteral("IF EXISTS (SELECT 1 FROM pg_tables WHERE schemaname = 'dbo' AND tablename = '%1') THEN "
                          "DELETE FROM dbo.%1; END IF;")
        .arg(table.toLower());
}

QString whenColumn(const QString& column, const QString& statement)
{
    // The two-argument arg fills both places in one pass, so a percent sign and digit inside the
    // statement would not be taken for a placeholder.
    return QStringLiteral("IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = 'dbo' "
                          "AND table_name = 'innstillinger' AND column_name = '%1') THEN %2 END IF;")
        .arg(column.toLower(), statement);
}

} // namespace

void BuildResetScript(QStringList& lines, TInitializeItems items)
{
    const auto deletes = [&lines](std::initializer_list<const char*> tables) {
        for (const char* t : tables)
            lines << conditionalDelete(QString::fromLatin1(t));
    };
    lines << QStringLiteral("DO $reset$") << QStringLiteral("BEGIN");
    // Placed before the ResetDB test, so the signature tables are emptied on both branches.
    deletes({"betalingsignatur", "generellsignatur"});
    lines << QStringLiteral("IF EXISTS (SELECT 1 FROM pg_proc WHERE pronamespace = 'dbo'::regnamespace "
                            "AND proname = 'resetdb' AND prokind = 'p') THEN")
          << QStringLiteral("CALL dbo.ResetDB();") << QStringLiteral("ELSE");
    // Every table is cleared only where the till's schema has it, so a till of an older or
    // newer version is reset as far as it goes instead of stopping at the first missing one.
    deletes({"logg", "ordre"});
    deletes({"kasseuttak", "varemottaklinje", "varemottak", "ekstraansattoppgjor", "Reklamasjonlinje", "Reklamasjon",
             "Vedlegg"});
    deletes({"oppgjor", "gavekort", "tilgodelapp", "timer", "melding", "meldingvedlegg"});
    lines << QStringLiteral("END IF;");
    // The choices are bits and combine: items = 6 is nutvVare (2) plus nutvKunde (4), and clears
    // articles and customers but leaves employees.
    if (items & unsigned(TInitializeItem::nutvVare)) {
        deletes({"mersalgvare", "gavekortvare", "varegruppe", "varealias"});
        lines << QStringLiteral("IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = 'dbo' "
                                "AND column_name = 'in_smartkort_va_id') THEN "
                                "update innstillinger set in_smartkort_va_id=null; END IF;");
        deletes({"plumedlem", "plu"});
        for (const char* c : {"IN_FAKTURAGEBYR_VA_ID", "IN_SMARTKORT_VA_ID", "IN_MIFARE_VA_ID", "IN_BONUS_VA_ID",
                              "IN_BETALING_VA_ID"})
            lines << whenColumn(QString::fromLatin1(c),
                                QStringLiteral("UPDATE innstillinger SET %1 = NULL;").arg(QString::fromLatin1(c).toLower()));
        // Comes last in the group, after the dependent tables are emptied and the settings'
        // article references are set to null, so that nothing cleared here still points at an
        // article.
        deletes({"vare"});
    }
    if (items & unsigned(TInitializeItem::nutvKunde))
        deletes({"rabattkortkunde", "kunde"});
    if (items & unsigned(TInitializeItem::nutvAnsatt))
        deletes({"adgangskort", "arbeidsplan", "ansatt"});
    // Outside the choices above, so the flag is set to 0 by every reset on a till that has the
    // column.
    lines << whenColumn(QStringLiteral("IN_NUMMERSERIER_SYNKRONISERT"),
                        QStringLiteral("UPDATE innstillinger SET in_nummerserier_synkronisert = 0;"));
    lines << QStringLiteral("END") << QStringLiteral("$reset$;");
}

qint64 SyncFileSize(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return -1;
    // The file is opened, though QFileInfo knows the size, so that a file that exists but cannot
    // be read gives an exception instead of a number.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese filen %1").arg(fileName));
    return f.size();
}

QString SyncTempFolder()
{
    QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return folder;
    // The separator is added only when missing: "/tmp" becomes "/tmp/", while a root folder "/"
    // stays as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void WriteTraceFile(const QString& folder, const QString& name, int number, const QString& text)
{
    const QString dir = folder.isEmpty() ? SyncTempFolder() : folder;
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    QFile f(QDir(dir).filePath(QStringLiteral("%1.%2.txt").arg(name).arg(number)));
    // An existing file of the same name and number is overwritten, so a caller whose count starts
    // again replaces its earlier files.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        f.write(text.toUtf8());
}

QString SyncReplaceChar(const QString& text, QChar find, QChar replacement)
{
    // QString::replace changes the string it is called on, hence the copy of the constant
    // argument.
    QString copy = text;
    return copy.replace(find, replacement);
}

void LogCancelled(TOstrelPos& engine) { engine.AddLog(QStringLiteral("Avbrutt av bruker"), true); }

// "12,50" becomes "12.50". Every comma is replaced, so the text should hold a single number and no
// list.
QString CommaToPoint(const QString& text) { return SyncReplaceChar(text, QLatin1Char(','), QLatin1Char('.')); }

} // namespace ostrel::possync
