/*
 * Moves layout text between files, built-in resources and the tables Formular and Rapport. New
 * text goes through CheckLayout before an insert or update, so text that does not parse raises
 * before its row is touched; CopyRapport is the exception and copies stored columns as they are.
 * Lookups of stored reports go through ReadRapport, which picks the current or the older column,
 * and FoundRapport, which turns a missing row into an exception. The functions share no state
 * beyond the database, and each runs on the connection it is given.
 */
#include "core/report/reportstore.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/standardlayouts.h"
#include "core/report/reportlayoutformat.h"
#include "core/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The built-in layouts travel in the report library's resources.
static void initLayoutResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this helper stands outside
    // ostrel::report. It must run before a ":/ostrel/report/" path is opened, which is why the
    // functions that open one call it first.
    Q_INIT_RESOURCE(layouts);
}

namespace ostrel::report {

// Serves both as parser and as plain check: most callers here drop the returned layout and keep
// the text. Only ELayoutError gets the source put before its message, as in "Rapporten X: ...";
// other exceptions pass through unchanged.
TReportLayout CheckLayout(const QString& text, const QString& source)
{
    try {
        return ParseLayout(text);
    } catch (const ELayoutError& e) {
        throw Exception(source + QStringLiteral(": ") + e.Message());
    }
}

QString ReadLayoutFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1: %2").arg(fileName, f.errorString()));
    const QString text = QString::fromUtf8(f.readAll());
    // Parsed only to raise on a bad layout. The caller gets the text as read, because that is what
    // the tables store.
    CheckLayout(text, QStringLiteral("Filen %1").arg(QFileInfo(fileName).fileName()));
    return text;
}

void WriteLayoutFile(const QString& fileName, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing layout file as it was. Leaving out commit would discard the output.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, f.errorString()));
}

QString LoadFormular(int foId, const QString& connection)
{
    TDataSet q(nullptr, QStringLiteral("qryFormular"));
    q.SetConnectionName(connection);
    q.SetSQL(QStringLiteral("select Fo_Formular from Formular where Fo_ID = :Fo_ID"));
    q.ParamByName(QStringLiteral("Fo_ID")).SetValue(foId);
    q.Open();
    if (q.IsEmpty())
        throw Exception(QStringLiteral("Klarte ikke laste formular id %1").arg(foId));
    return q.FieldByName(QStringLiteral("Fo_Formular"))->AsString();
}

void SaveFormular(int foId, const QString& text, const QString& connection)
{
    // The check comes before the query is built, so a form being edited keeps its stored layout
    // when the new text does not parse.
    CheckLayout(text, QStringLiteral("Formular %1").arg(foId));
    TDataSet q(nullptr, QStringLiteral("qryFormular"));
    q.SetConnectionName(connection);
    q.SetSQL(QStringLiteral("update Formular set Fo_Formular = :Tekst where Fo_ID = :Fo_ID"));
    q.ParamByName(QStringLiteral("Tekst")).SetValue(text);
    q.ParamByName(QStringLiteral("Fo_ID")).SetValue(foId);
    // The update's row count tells whether the form exists: no row changed means that no form has
    // this Fo_ID.
    if (q.ExecSQL() == 0)
        throw Exception(QStringLiteral("Klarte ikke laste formular id %1").arg(foId));
}

int AddFormular(const QString& fotId, const QString& description, const QString& text, const QString& connection)
{
    CheckLayout(text, QStringLiteral("Formularet %1").arg(description));
    // The id is fetched and used in one transaction. If the insert throws, Commit is not reached,
    // the transaction is rolled back as the scope ends, and no id is returned.
    TScopedTransaction tx(connection);
    const int id = TDataSet::SelectValue(connection, QStringLiteral("select dbo.GetID('Fo_ID')")).toInt();
    TDataSet::Exec(connection,
                   QStringLiteral("insert into Formular (Fo_ID, Fo_Formular, Fo_Fot_ID, Fo_TilFil, Fo_Beskrivelse) "
                                  "values (:Fo_ID, :Tekst, :Fot, 0, :Beskrivelse)"),
                   {{QStringLiteral("Fo_ID"), id}, {QStringLiteral("Tekst"), text}, {QStringLiteral("Fot"), fotId},
                    {QStringLiteral("Beskrivelse"), description}});
    tx.Commit();
    return id;
}

// "from #vareetikett" becomes "from (select * from VareEtikett where ...) as VareEtikett". The
// replacement does not contain "#VareEtikett" itself, so running the function again on its own
// result changes nothing.
QString UpgradeLayoutText(const QString& older)
{
    QString text = older;
    text.replace(QStringLiteral("#VareEtikett"),
                 QStringLiteral("(select * from VareEtikett where Vet_User = dbo.GetCurrentUser()) as VareEtikett"),
                 Qt::CaseInsensitive);
    return text;
}

namespace {

// The report's row: whether it is there, its current layout and its older one.
struct TRapportRow {
    bool Found = false;
    bool Current = false; // Ra_Rapport_Sdac holds the layout
    QString Text;         // the layout, upgraded when only the older one is there
    QString Category;
};

// A missing report is not an error here: the row comes back with Found false and the other fields
// at their defaults. rtrim takes off trailing blanks only, so a leading blank in the name still
// counts.
TRapportRow ReadRapport(const QString& name, const QString& connection)
{
    TDataSet q(nullptr, QStringLiteral("qryRapport"));
    q.SetConnectionName(connection);
    q.SetSQL(QStringLiteral("select Ra_Kategori::text as Ra_Kategori, Ra_Rapport, Ra_Rapport_Sdac from Rapport where Ra_Navn = rtrim(:Navn)"));
    q.ParamByName(QStringLiteral("Navn")).SetValue(name);
    q.Open();
    TRapportRow row;
    if (q.IsEmpty())
        return row;
    row.Found = true;
    row.Category = q.FieldByName(QStringLiteral("Ra_Kategori"))->AsString();
    const TField* current = q.FieldByName(QStringLiteral("Ra_Rapport_Sdac"));
    // The choice rests on null, not on empty text: a Ra_Rapport_Sdac that is not null wins, and
    // Ra_Rapport is then neither read nor upgraded.
    row.Current = !current->IsNull();
    row.Text = row.Current ? current->AsString() : UpgradeLayoutText(q.FieldByName(QStringLiteral("Ra_Rapport"))->AsString());
    return row;
}

// A report's name, trimmed, as the table takes it with its category.
QString CheckedName(const QString& name, const QString& category)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw Exception(QStringLiteral("Rapporten må ha et navn"));
    // The limit applies to the trimmed name but to the category as given, blanks included.
    if (trimmed.size() > 50 || category.size() > 50)
        throw Exception(QStringLiteral("Navn og kategori på en rapport kan ha høyst 50 tegn"));
    return trimmed;
}

// For callers that need the report to exist. The checks for a name already taken call ReadRapport
// directly, since there a missing row is the good outcome.
TRapportRow FoundRapport(const QString& name, const QString& connection)
{
    TRapportRow row = ReadRapport(name, connection);
    if (!row.Found)
        throw Exception(QStringLiteral("Finner ikke rapporten %1").arg(name));
    return row;
}

} // namespace

QString LoadRapport(const QString& name, const QString& connection)
{
    // The text is not parsed here, so a caller that needs a layout must pass it through
    // CheckLayout, as TReportRunner::PrepareReport does.
    return FoundRapport(name, connection).Text;
}

bool RapportIsOlderForm(const QString& name, const QString& connection)
{
    return !FoundRapport(name, connection).Current;
}

void UpgradeRapport(const QString& name, const QString& connection)
{
    const TRapportRow row = FoundRapport(name, connection);
    // Without this return, a report that already has a current layout would be written again for
    // nothing.
    if (row.Current)
        return;
    // row.Text is already upgraded by ReadRapport, so the check covers exactly the text that is
    // stored. Ra_Rapport keeps the older form.
    CheckLayout(row.Text, QStringLiteral("Rapporten %1").arg(name.trimmed()));
    TDataSet::Exec(connection, QStringLiteral("update Rapport set Ra_Rapport_Sdac = :Tekst where Ra_Navn = rtrim(:Navn)"),
                   {{QStringLiteral("Navn"), name}, {QStringLiteral("Tekst"), row.Text}});
}

void SaveRapport(const QString& name, const QString& category, const QString& text, const QString& connection)
{
    const QString trimmed = CheckedName(name, category);
    CheckLayout(text, QStringLiteral("Rapporten %1").arg(trimmed));
    // Both columns: a program that reads only the older one finds the same layout.
    TDataSet::Exec(connection,
                   QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport, Ra_Rapport_Sdac) "
                                  "values (:Navn, :Kategori, :Tekst, :Tekst) "
                                  "on conflict (Ra_Navn) do update set Ra_Kategori = excluded.Ra_Kategori, "
                                  "Ra_Rapport = excluded.Ra_Rapport, Ra_Rapport_Sdac = excluded.Ra_Rapport_Sdac"),
                   {{QStringLiteral("Navn"), trimmed}, {QStringLiteral("Kategori"), category}, {QStringLiteral("Tekst"), text}});
}

QString CopyRapport(const QString& name, const QString& connection)
{
    // The prefix takes 8 of the 50 characters: a name of 42 can be copied, one of 43 gives 51 and
    // raises. The category is passed empty because the insert takes it from the copied row.
    const QString copy = CheckedName(QStringLiteral("Kopi av ") + name.trimmed(), QString());
    // Called for its exception alone. Without it, an unknown name would make the insert below
    // select no rows, and the name of a copy that was never made would be returned.
    FoundRapport(name, connection);
    if (ReadRapport(copy, connection).Found)
        throw Exception(QStringLiteral("Rapporten %1 finnes allerede").arg(copy));
    TDataSet::Exec(connection,
                   QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport, Ra_Rapport_Sdac) "
                                  "select :Kopi, Ra_Kategori, Ra_Rapport, Ra_Rapport_Sdac from Rapport where Ra_Navn = rtrim(:Navn)"),
                   {{QStringLiteral("Navn"), name}, {QStringLiteral("Kopi"), copy}});
    return copy;
}

void RenameRapport(const QString& name, const QString& newName, const QString& category, const QString& connection)
{
    const QString trimmed = CheckedName(newName, category);
    FoundRapport(name, connection);
    // The name is looked up only when it changes. Otherwise a change of category alone would find
    // the report's own row and raise that the name is taken.
    if (trimmed != name.trimmed() && ReadRapport(trimmed, connection).Found)
        throw Exception(QStringLiteral("Rapporten %1 finnes allerede").arg(trimmed));
    TDataSet::Exec(connection, QStringLiteral("update Rapport set Ra_Navn = :Ny, Ra_Kategori = :Kategori where Ra_Navn = rtrim(:Navn)"),
                   {{QStringLiteral("Navn"), name}, {QStringLiteral("Ny"), trimmed}, {QStringLiteral("Kategori"), category}});
}

void DeleteRapport(const QString& name, const QString& connection)
{
    // The row is not looked up first, so a name that matches no report deletes nothing and raises
    // nothing here.
    TDataSet::Exec(connection, QStringLiteral("delete from Rapport where Ra_Navn = rtrim(:Navn)"), {{QStringLiteral("Navn"), name}});
}

void ImportRapportFromFile(const QString& name, const QString& category, const QString& fileName, const QString& connection)
{
    // The file is read and checked before SaveRapport starts, so a layout error names the file,
    // not the report.
    SaveRapport(name, category, ReadLayoutFile(fileName), connection);
}

void ExportRapportToFile(const QString& name, const QString& fileName, const QString& connection)
{
    // A report of the older form is written to the file in its upgraded text, while its row stays
    // unchanged.
    WriteLayoutFile(fileName, LoadRapport(name, connection));
}

void LoadPrintJobFormIntoDatabase(const QString& folder, const QString& connection)
{
    const QDir dir(folder);
    // Each file is read and checked before anything is stored.
    StoreStandardLayouts(
        [&dir](const TStandardLayout& l, bool) {
            const QString path = dir.filePath(QString::fromUtf8(l.File) + kLayoutFileExtension);
            // A missing file gives a null string instead of an error, while a file that is there
            // but does not parse raises from ReadLayoutFile.
            return QFileInfo::exists(path) ? ReadLayoutFile(path) : QString();
        },
        true, connection);
}

void LoadReportsFromResourceIntoDatabase(const QString& connection)
{
    initLayoutResources();
    // The file the program carries, the report's name and its category.
    static const struct {
        const char* File;
        const char* Name;
        const char* Category;
    } kCarried[] = {{"Ansattkort", "Ansatt kort", "ANSATTKORT"}, {"Bestilling norsk", "Bestilling norsk", "BESTILLING"}};
    for (const auto& r : kCarried) {
        const QString name = QString::fromUtf8(r.Name);
        QFile f(QStringLiteral(":/ostrel/report/%1.orl").arg(QString::fromUtf8(r.File)));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Programmet mangler rapporten %1").arg(name));
        const QString text = QString::fromUtf8(f.readAll());
        CheckLayout(text, QStringLiteral("Rapporten %1").arg(name));
        // Only Ra_Rapport is filled, so a report added here counts as the older form until
        // UpgradeRapport or SaveRapport writes the other column. An existing report of that name
        // is left alone, also when the user has changed it.
        TDataSet::Exec(connection,
                       QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) "
                                      "values (:Navn, :Kategori, :Tekst) on conflict (Ra_Navn) do nothing"),
                       {{QStringLiteral("Navn"), name}, {QStringLiteral("Kategori"), QString::fromUtf8(r.Category)},
                        {QStringLiteral("Tekst"), text}});
    }
}

// The name becomes part of a resource path: "Faktura" opens ":/ostrel/report/Faktura.orl". The
// text is checked like a layout from a file.
QString BuiltInLayout(const QString& name)
{
    initLayoutResources();
    QFile f(QStringLiteral(":/ostrel/report/%1.orl").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Programmet mangler rapportoppsettet %1").arg(name));
    const QString text = QString::fromUtf8(f.readAll());
    CheckLayout(text, QStringLiteral("Rapportoppsettet %1").arg(name));
    return text;
}

void LoadInvoiceFormsFromResourceIntoDatabase(const QString& connection)
{
    // Read before the transaction opens, so a missing or unparsable layout raises with no
    // transaction begun. The same text serves each form added below.
    const QString text = BuiltInLayout(QStringLiteral("Faktura"));
    TScopedTransaction tx(connection);
    for (const TStandardLayout& f : StandardForms()) {
        const QString code = QString::fromUtf8(f.Code);
        // The type is tested first, so the count runs only for invoice types. One existing form of
        // a type is enough to skip it, which lets a repeated call add just the types still without
        // a form.
        if (!IsInvoiceFormType(code)
            || TDataSet::SelectValue(connection, QStringLiteral("select count(*) from Formular where Fo_Fot_ID = :Fot"),
                                     {{QStringLiteral("Fot"), code}})
                       .toInt()
                   > 0)
            continue;
        const int id = TDataSet::SelectValue(connection, QStringLiteral("select dbo.GetID('Fo_ID')")).toInt();
        TDataSet::Exec(connection,
                       QStringLiteral("insert into Formular (Fo_ID, Fo_Formular, Fo_Fot_ID, Fo_TilFil, Fo_Beskrivelse) "
                                      "values (:Fo_ID, :Tekst, :Fot, 0, :Beskrivelse)"),
                       {{QStringLiteral("Fo_ID"), id}, {QStringLiteral("Tekst"), text}, {QStringLiteral("Fot"), code},
                        {QStringLiteral("Beskrivelse"), QString::fromUtf8(f.Description)}});
    }
    tx.Commit();
}

} // namespace ostrel::report
