/*
 * Gives Qt's built-in widgets Norwegian texts from lists compiled into the program, and sets the
 * application up to use them. The lists become one hash on the first lookup, keyed by context and
 * source text, and TQtTextsNb::translate answers from it when Qt asks its translators.
 * InstallNorwegianQtTexts installs that translator and then, if it loads, the qtbase catalogue,
 * which Qt asks before it. It needs an existing application object and belongs before the first
 * widget is made.
 */
#include "core/ui/qttexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// One translation. The source must equal Qt's English text exactly, with its ampersands, dots and
// line breaks; otherwise the lookup misses and the English text stays.
struct Text {
    // Null in kFileKinds, whose contexts are supplied by table().
    const char* context;
    const char* source;
    const char* norwegian;
};

// A text needs a row for each context that asks for it: "Select All" stands under both QLineEdit
// and QWidgetTextControl. Case counts too, so "All Files (*)" and "All files (*)" are separate
// rows. Keep placeholders such as %1, which are filled in after translation; the ampersand marks
// the shortcut letter and may move, as from "Cu&t" to "Klipp &ut". Row order has no effect unless
// a pair is repeated, when the later row wins.
const Text kTexts[] = {
    // Standard buttons of dialogs and message boxes.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Lagre"},
    {"QPlatformTheme", "Save All", "Lagre alle"},
    {"QPlatformTheme", "Open", "Åpne"},
    {"QPlatformTheme", "&Yes", "&Ja"},
    {"QPlatformTheme", "Yes to &All", "Ja til &alle"},
    {"QPlatformTheme", "&No", "&Nei"},
    {"QPlatformTheme", "N&o to All", "N&ei til alle"},
    {"QPlatformTheme", "Abort", "Avbryt"},
    {"QPlatformTheme", "Retry", "Prøv igjen"},
    {"QPlatformTheme", "Ignore", "Ignorer"},
    {"QPlatformTheme", "Close", "Lukk"},
    {"QPlatformTheme", "Cancel", "Avbryt"},
    {"QPlatformTheme", "Discard", "Forkast"},
    {"QPlatformTheme", "Don't Save", "Ikke lagre"},
    {"QPlatformTheme", "Close without Saving", "Lukk uten å lagre"},
    {"QPlatformTheme", "Help", "Hjelp"},
    {"QPlatformTheme", "Apply", "Bruk"},
    {"QPlatformTheme", "Reset", "Tilbakestill"},
    {"QPlatformTheme", "Restore Defaults", "Gjenopprett standard"},
    {"QMessageBox", "Show Details...", "Vis detaljer..."},
    {"QMessageBox", "Hide Details...", "Skjul detaljer..."},
    {"QMessageBox", "OK", "OK"},
    {"QInputDialog", "Enter a value:", "Skriv inn en verdi:"},
    // Edit menus of text fields.
    {"QLineEdit", "&Undo", "&Angre"},
    {"QLineEdit", "&Redo", "&Gjør om"},
    {"QLineEdit", "Cu&t", "Klipp &ut"},
    {"QLineEdit", "&Copy", "&Kopier"},
    {"QLineEdit", "&Paste", "&Lim inn"},
    {"QLineEdit", "Delete", "Slett"},
    {"QLineEdit", "Select All", "Merk alt"},
    {"QWidgetTextControl", "&Undo", "&Angre"},
    {"QWidgetTextControl", "&Redo", "&Gjør om"},
    {"QWidgetTextControl", "Cu&t", "Klipp &ut"},
    {"QWidgetTextControl", "&Copy", "&Kopier"},
    {"QWidgetTextControl", "Copy &Link Location", "Kopier &lenkeadresse"},
    {"QWidgetTextControl", "&Paste", "&Lim inn"},
    {"QWidgetTextControl", "Delete", "Slett"},
    {"QWidgetTextControl", "Select All", "Merk alt"},
    {"QAbstractSpinBox", "&Select All", "&Merk alt"},
    {"QAbstractSpinBox", "&Step up", "Steg &opp"},
    {"QAbstractSpinBox", "Step &down", "Steg &ned"},
    // Tabs, sub-windows and scroll bars.
    {"QTabBar", "Close Tab", "Lukk fanen"},
    {"QTabBar", "Scroll Left", "Rull til venstre"},
    {"QTabBar", "Scroll Right", "Rull til høyre"},
    {"QMdiSubWindow", "Close", "Lukk"},
    {"QMdiSubWindow", "Minimize", "Minimer"},
    {"QMdiSubWindow", "Maximize", "Maksimer"},
    {"QMdiSubWindow", "Restore Down", "Gjenopprett"},
    {"QMdiSubWindow", "&Restore", "&Gjenopprett"},
    {"QMdiSubWindow", "&Move", "&Flytt"},
    {"QMdiSubWindow", "&Size", "&Størrelse"},
    {"QMdiSubWindow", "Mi&nimize", "Mi&nimer"},
    {"QMdiSubWindow", "Ma&ximize", "Ma&ksimer"},
    {"QMdiSubWindow", "Stay on &Top", "Alltid &øverst"},
    {"QMdiSubWindow", "&Close", "&Lukk"},
    {"QMdiSubWindow", "Menu", "Meny"},
    {"QMdiSubWindow", "Help", "Hjelp"},
    {"QDockWidget", "Float", "Løsne"},
    {"QDockWidget", "Close", "Lukk"},
    {"QScrollBar", "Scroll here", "Rull hit"},
    {"QScrollBar", "Left edge", "Venstre kant"},
    {"QScrollBar", "Top", "Øverst"},
    {"QScrollBar", "Right edge", "Høyre kant"},
    {"QScrollBar", "Bottom", "Nederst"},
    {"QScrollBar", "Page left", "Side til venstre"},
    {"QScrollBar", "Page up", "Side opp"},
    {"QScrollBar", "Page right", "Side til høyre"},
    {"QScrollBar", "Page down", "Side ned"},
    {"QScrollBar", "Scroll left", "Rull til venstre"},
    {"QScrollBar", "Scroll up", "Rull opp"},
    {"QScrollBar", "Scroll right", "Rull til høyre"},
    {"QScrollBar", "Scroll down", "Rull ned"},
    // File dialogs.
    {"QFileDialog", "Look in:", "Se i:"},
    {"QFileDialog", "File &name:", "Fil&navn:"},
    {"QFileDialog", "Files of type:", "Filtype:"},
    {"QFileDialog", "&Open", "&Åpne"},
    {"QFileDialog", "&Save", "&Lagre"},
    {"QFileDialog", "&Choose", "&Velg"},
    {"QFileDialog", "Open", "Åpne"},
    {"QFileDialog", "Save As", "Lagre som"},
    {"QFileDialog", "Find Directory", "Finn mappe"},
    {"QFileDialog", "Directory:", "Mappe:"},
    {"QFileDialog", "Directories", "Mapper"},
    {"QFileDialog", "Back", "Tilbake"},
    {"QFileDialog", "Forward", "Fremover"},
    {"QFileDialog", "Parent Directory", "Overordnet mappe"},
    {"QFileDialog", "Create New Folder", "Opprett ny mappe"},
    {"QFileDialog", "New Folder", "Ny mappe"},
    {"QFileDialog", "&New Folder", "&Ny mappe"},
    {"QFileDialog", "List View", "Listevisning"},
    {"QFileDialog", "Detail View", "Detaljvisning"},
    {"QFileDialog", "All Files (*)", "Alle filer (*)"},
    {"QFileDialog", "&Rename", "&Gi nytt navn"},
    {"QFileDialog", "&Delete", "&Slett"},
    {"QFileDialog", "Show &hidden files", "Vis &skjulte filer"},
    {"QFileDialog", "Recent Places", "Nylig brukte steder"},
    {"QFileDialog", "My Computer", "Min datamaskin"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 finnes allerede.\nVil du erstatte den?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Er du sikker på at du vil slette «%1»?"},
    {"QFileDialog", "Could not delete directory.", "Klarte ikke å slette mappen."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "«%1» er skrivebeskyttet.\nVil du slette den likevel?"},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFant ikke mappen.\nKontroller at mappenavnet er riktig."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFant ikke filen.\nKontroller at filnavnet er riktig."},
    {"QFileDialog", "All files (*)", "Alle filer (*)"},
    {"QFileDialog", "Files", "Filer"},
    {"QFileDialog", "Delete", "Slett"},
    {"QFileDialog", "Remove", "Fjern"},
    {"QFileDialog", "Sidebar", "Sidepanel"},
    {"QFileDialog", "List of places and bookmarks", "Steder og bokmerker"},
    {"QFileDialog", "Go back", "Gå tilbake"},
    {"QFileDialog", "Go forward", "Gå fremover"},
    {"QFileDialog", "Go to the parent directory", "Gå til overordnet mappe"},
    {"QFileDialog", "Create a New Folder", "Opprett en ny mappe"},
    {"QFileDialog", "Change to list view mode", "Vis som liste"},
    {"QFileDialog", "Change to detail view mode", "Vis med detaljer"},
    {"QFileDialog", "Show ", "Vis "},
    {"QFileSystemModel", "Invalid filename", "Ugyldig filnavn"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
     "<b>Navnet «%1» kan ikke brukes.</b><p>Prøv et annet navn, med færre tegn eller uten skilletegn."},
    {"QFileSystemModel", "Name", "Navn"},
    {"QFileSystemModel", "Size", "Størrelse"},
    {"QFileSystemModel", "Type", "Type"},
    {"QFileSystemModel", "Kind", "Type"},
    {"QFileSystemModel", "Date Modified", "Endret"},
    {"QFileSystemModel", "My Computer", "Min datamaskin"},
    {"QFileSystemModel", "Computer", "Datamaskin"},
    // Wizards.
    {"QWizard", "< &Back", "< &Tilbake"},
    {"QWizard", "&Back", "&Tilbake"},
    {"QWizard", "&Next", "&Neste"},
    {"QWizard", "&Next >", "&Neste >"},
    {"QWizard", "&Finish", "&Fullfør"},
    {"QWizard", "Cancel", "Avbryt"},
    {"QWizard", "Help", "Hjelp"},
    {"QWizard", "&Help", "&Hjelp"},
    {"QWizard", "Go Back", "Gå tilbake"},
    {"QWizard", "Continue", "Fortsett"},
    {"QWizard", "Commit", "Utfør"},
    {"QWizard", "Done", "Ferdig"},
};

// The kinds in a file dialog's type column: Qt 6 asks its icon provider, older Qt the dialog.
const Text kFileKinds[] = {
    {nullptr, "Folder", "Mappe"},     {nullptr, "Drive", "Stasjon"},       {nullptr, "File", "Fil"},
    {nullptr, "%1 File", "%1-fil"},   {nullptr, "File Folder", "Filmappe"}, {nullptr, "Shortcut", "Snarvei"},
    {nullptr, "Alias", "Alias"},      {nullptr, "Unknown", "Ukjent"},
};

// C++ runs the initialiser of a local static once even when threads race for it, and the hash is
// not changed afterwards, so lookups need no lock.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> h;
        // Takes the context apart from the row, because the rows of kFileKinds carry none.
        const auto add = [&h](const char* context, const Text& t) {
            // The control character keeps the two parts of the key distinct: without it, "AB" with
            // "C" and "A" with "BC" would be the same key. translate() must build its key in
            // exactly this way. The texts are read as UTF-8 so that letters such as å and «
            // survive.
            h.insert(QLatin1String(context) + QLatin1Char('\x1f') + QString::fromUtf8(t.source), QString::fromUtf8(t.norwegian));
        };
        for (const Text& t : kTexts)
            add(t.context, t);
        // Each kind is entered once per context, so the 8 rows give 16 entries; "Folder" is found
        // both for the icon provider and for the dialog.
        for (const Text& t : kFileKinds)
            for (const char* context : {"QAbstractFileIconProvider", "QFileDialog"})
                add(context, t);
        return h;
    }();
    return texts;
}

} // namespace

// Qt's disambiguation and plural number are ignored: a text has one translation per context. A
// null QString means that the text is not known here, and lets Qt go on to the next translator and
// in the end to the source text.
QString TQtTextsNb::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return QString();
    // For a missing key value() gives a null QString, as is needed here; an empty but non-null
    // string would count as a translation and leave the widget's text blank. "QMessageBox" with
    // "Show Details..." gives "Vis detaljer...", while the same text under another context gives
    // null.
    return table().value(QLatin1String(context) + QLatin1Char('\x1f') + QString::fromUtf8(sourceText));
}

// Both translators are children of the application object, since installTranslator() takes no
// ownership and they must live as long as Qt may ask them. The flags are plain bools, so call this
// from the application's main thread.
bool InstallNorwegianQtTexts()
{
    static bool installed = false;
    static bool catalogue = false;
    // Without an application object nothing is set up and installed stays false, so a call made
    // too early returns false and a later one still does the work. Once that has run, the
    // remembered result is returned.
    if (installed || !QCoreApplication::instance())
        return catalogue;
    // Set whatever the search below finds: a missing catalogue is not looked for again.
    installed = true;
    // Month and day names, dates and numbers of every widget made from now on (calendars, date
    // editors) in Bokmål; a widget takes its locale when it is made, so this comes before the first.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // The desktop's own file dialogs speak the desktop's language; Qt's own dialog speaks these
    // texts.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Installed first, asked last: Debian's catalogue wins where it has a text.
    QCoreApplication::installTranslator(new TQtTextsNb(QCoreApplication::instance()));
    auto* qtbase = new QTranslator(QCoreApplication::instance());
    // load() joins prefix, separator and language name and tries several forms, among them
    // qtbase_nb, in the directory where Qt keeps its translations.
    if (qtbase->load(QLocale(QLocale::NorwegianBokmal, QLocale::Norway), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtbase);
        catalogue = true;
    } else {
        // A translator that loaded nothing has no texts to give, so it is freed now and not kept
        // until the application ends. The locale, the dialog setting and the built-in texts stay
        // in force; false tells only that the catalogue is absent.
        delete qtbase;
    }
    return catalogue;
}
