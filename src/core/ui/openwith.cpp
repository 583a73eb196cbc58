/*
 * Finds the programs that say they open a file's type, and starts the one the user picks.
 * DesktopProgramsFor reads the desktop entries in the system's application folders and keeps those
 * whose type list meets the file's type names. DesktopCommand turns an entry's Exec line into a
 * program and its arguments, splitting it into words first and filling in the file afterwards. The
 * dialog at the end lists the programs, and both its ways of choosing, from the list or by
 * browsing, end in Start. Failures there are thrown as exceptions before a modal result is set.
 */
#include "core/ui/openwith.h"

#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/shellservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace ostrel::ui {

namespace {

// A value of a desktop entry with its escapes (\s, \n, \t, \r, \\) undone.
QString Unescaped(const QString& value)
{
    // An unknown pair keeps its backslash, and so does a lone one at the end. Exec lines need
    // this, as they are unescaped twice: \\$ in the file becomes \$ here, and inside quotes
    // SplitCommandLine makes that a plain $.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: out += QLatin1Char('\\'); out += next; break;
        }
    }
    return out;
}

// The keys of a desktop entry file's "Desktop Entry" group.
QHash<QString, QString> EntryKeys(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    // A file that can't be opened gives no keys, and DesktopProgramsFor then drops it for lacking
    // the right Type.
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inEntry = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as "[Desktop Action new-window]", have Name and Exec keys of
            // their own, which must not be taken for the program's.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Passes over lines without "=" as well as those with nothing before it.
        if (!inEntry || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first of two equal keys counts. A translated name keeps its suffix in the key, as in
        // "Name[nb]".
        if (!keys.contains(key))
            keys.insert(key, Unescaped(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

bool IsTrue(const QString& value) { return value == QLatin1String("true") || value == QLatin1String("1"); }

// The type names a program may list to open the file: the type itself, its other names and
// the types it is a kind of (not "any file", which every type is).
QSet<QString> TypeNamesOf(const QString& fileName)
{
    // A CSV file, for instance, is also a kind of text/plain, so a text editor that lists just
    // text/plain is offered for it.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName);
    QSet<QString> names{type.name()};
    for (const QString& alias : type.aliases())
        names.insert(alias);
    for (const QString& ancestor : type.allAncestors())
        if (ancestor != QLatin1String("application/octet-stream"))
            names.insert(ancestor);
    return names;
}

// The command line split into words as the desktop entry format quotes them; nothing when
// a quote does not close.
std::optional<QStringList> SplitCommandLine(const QString& line)
{
    // Reads the line one character at a time, with spaces and tabs parting words outside quotes.
    // "/opt/my app/run" --open %f, with the path in quotes, gives three words: /opt/my app/run,
    // --open and %f.
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes just the quote, backtick, dollar sign and
            // backslash; before another character it stands for itself.
            if (c == QLatin1Char('\\') && i + 1 < line.size() && QStringLiteral("\"`$\\").contains(line[i + 1]))
                word += line[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                word += c;
        }
    }
    if (quoted)
        return std::nullopt;
    // The last word has no blank after it to end it, so it is added here.
    if (inWord)
        words << word;
    return words;
}

} // namespace

// Walks the application folders in the order Qt gives them, the user's own before the system's,
// and returns the matching programs sorted by name. An empty list means that no usable entry names
// the file's type.
QList<TDesktopProgram> DesktopProgramsFor(const QString& fileName)
{
    const QSet<QString> types = TypeNamesOf(fileName);
    QList<TDesktopProgram> programs;
    QSet<QString> seen; // an entry of the user's own folder stands in for the system's of the same id
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the folder with dashes for slashes: kde/viewer.desktop
            // becomes kde-viewer.desktop. It must be formed alike in each folder for the
            // duplicates to be recognised.
            const QString id = path.mid(root.size()).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // Noted before the entry is judged, so that a user's entry marked Hidden also
            // suppresses the system's entry of the same id.
            seen.insert(id);
            const QHash<QString, QString> keys = EntryKeys(path);
            if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") || IsTrue(keys.value(QStringLiteral("Hidden"))))
                continue;
            const QString exec = keys.value(QStringLiteral("Exec"));
            const QString tryExec = keys.value(QStringLiteral("TryExec"));
            // TryExec names a file that shows whether the program is installed. It may be a bare
            // name looked up in the search path or a path to an executable.
            if (exec.isEmpty() || (!tryExec.isEmpty() && QStandardPaths::findExecutable(tryExec).isEmpty()
                                   && !QFileInfo(tryExec).isExecutable()))
                continue;
            const QStringList listed = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // An entry that lists no types is skipped too, as none_of is true for an empty list.
            if (std::none_of(listed.begin(), listed.end(), [&types](const QString& t) { return types.contains(t.trimmed()); }))
                continue;
            QString name;
            // Takes the first name that isn't empty, Norwegian ones ahead of the untranslated; an
            // entry without a name is shown by its id.
            for (const char* key : {"Name[nb]", "Name[no]", "Name[nn]", "Name"}) {
                name = keys.value(QString::fromLatin1(key));
                if (!name.isEmpty())
                    break;
            }
            programs.append({id, name.isEmpty() ? id : name, exec, path});
        }
    }
    std::sort(programs.begin(), programs.end(), [](const TDesktopProgram& a, const TDesktopProgram& b) {
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    });
    return programs;
}

// Builds the command that opens the file with the program. An Exec line with an open quote, or
// with nothing left after filling, gives a command whose Program is empty, which callers must test
// before starting it.
TCommand DesktopCommand(const TDesktopProgram& program, const QString& fileName)
{
    const std::optional<QStringList> words = SplitCommandLine(program.Exec);
    if (!words || words->isEmpty())
        return {};
    // The absolute path keeps its meaning whatever working directory the program runs in.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Encoded for the URL codes: a space in the path becomes %20 here, while the path itself keeps
    // it.
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    bool fileGiven = false;
    QStringList filled;
    // Filling in after the split keeps a path with spaces in one argument. For "/tmp/a b.pdf", the
    // line viewer %i --open %f gives the program viewer with the arguments --open and /tmp/a
    // b.pdf; the word %i is gone.
    for (const QString& word : *words) {
        QString out;
        bool onlyEmptyCodes = true; // a word that was nothing but codes without a value goes
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A percent sign at the end of a word has no code after it and is kept as text.
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                out += word[i];
                onlyEmptyCodes = false;
                continue;
            }
            const QChar code = word[++i];
            switch (code.unicode()) {
            case '%': out += QLatin1Char('%'); onlyEmptyCodes = false; break;
            // The capital codes accept a list of files in the format; here the list is this one
            // file.
            case 'f': case 'F': out += path; fileGiven = true; onlyEmptyCodes = false; break;
            case 'u': case 'U': out += url; fileGiven = true; onlyEmptyCodes = false; break;
            case 'c': out += program.Name; onlyEmptyCodes = false; break;
            case 'k': out += program.EntryFile; onlyEmptyCodes = false; break;
            default: break; // %i (no icon is passed) and the codes the format has given up
            }
        }
        if (!onlyEmptyCodes)
            filled << out;
    }
    if (filled.isEmpty())
        return {};
    // An Exec line without a file code would start the program with nothing to open, so the path
    // goes last.
    if (!fileGiven)
        filled << path;
    TCommand command;
    // Taking the program out first leaves just its arguments in the list.
    command.Program = filled.takeFirst();
    command.Arguments = filled;
    return command;
}

} // namespace ostrel::ui

// Row i of the list shows FPrograms[i], and StartChosen uses the row as index, so the list widget
// must not be sorted or filtered on its own.
TfrmOpenWith::TfrmOpenWith(const QString& fileName, QWidget* parent)
    : TGenericDlgForm(parent), FFileName(fileName), FPrograms(ostrel::ui::DesktopProgramsFor(fileName))
{
    setObjectName(QStringLiteral("frmOpenWith"));
    setWindowTitle(QStringLiteral("Åpne med"));
    auto* lay = new QVBoxLayout(this);
    lblFil = new QLabel(this);
    lblFil->setObjectName(QStringLiteral("lblFil"));
    lblFil->setWordWrap(true);
    const QString name = QFileInfo(fileName).fileName();
    lblFil->setText(FPrograms.isEmpty()
                        ? QStringLiteral("Ingen programmer på denne maskinen oppgir at de åpner %1. Velg et annet program.").arg(name)
                        : QStringLiteral("Velg programmet som skal åpne %1:").arg(name));
    lay->addWidget(lblFil);
    lbProgrammer = new QListWidget(this);
    lbProgrammer->setObjectName(QStringLiteral("lbProgrammer"));
    for (const ostrel::ui::TDesktopProgram& program : FPrograms) {
        auto* item = new QListWidgetItem(program.Name, lbProgrammer);
        item->setToolTip(program.Exec);
    }
    lay->addWidget(lbProgrammer, 1);
    auto* row = new QHBoxLayout;
    btnAnnetProgram = ostrel::ui::AddButton(this, row, "btnAnnetProgram", QStringLiteral("Annet program..."));
    row->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true), 1);
    lay->addLayout(row);
    // OK follows the current row. The signal is connected before the first row is chosen at the
    // end, so that this choice already enables the button; with no programs it stays disabled.
    btnOK->setEnabled(false);
    connect(lbProgrammer, &QListWidget::currentRowChanged, this, [this](int row) { btnOK->setEnabled(row >= 0); });
    // StartChosen and StartOther report failure by throwing, and Qt does not carry exceptions
    // through its event loop; hence the Guarded wrapper on these slots.
    connect(lbProgrammer, &QListWidget::itemActivated, this, ostrel::ui::Guarded([this] { StartChosen(); }));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { StartChosen(); }));
    connect(btnAnnetProgram, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { StartOther(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    if (!FPrograms.isEmpty())
        lbProgrammer->setCurrentRow(0);
    resize(420, 360);
}

bool TfrmOpenWith::Execute() { return ShowModal() == TModalResult::mrOk; }

void TfrmOpenWith::StartChosen()
{
    const int row = lbProgrammer->currentRow();
    // The current row is -1 when nothing is chosen.
    if (row < 0 || row >= FPrograms.size())
        return;
    const ostrel::ui::TCommand command = ostrel::ui::DesktopCommand(FPrograms[row], FFileName);
    if (command.Program.isEmpty())
        throw Exception(QStringLiteral("Kommandolinjen til %1 kan ikke leses: %2").arg(FPrograms[row].Name, FPrograms[row].Exec));
    Start(command);
}

void TfrmOpenWith::StartOther()
{
    const std::optional<QString> chosen =
        ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Velg programmet som skal åpne filen"), QStringLiteral("Alle filer (*)"));
    // Cancelling the file choice returns to this dialog with its list still open.
    if (!chosen)
        return;
    const QFileInfo info(*chosen);
    // A folder can carry the execute permission as well, so that test alone would let one through.
    if (!info.isFile() || !info.isExecutable())
        throw Exception(QStringLiteral("%1 er ikke et program som kan startes.").arg(*chosen));
    // A program picked by hand has no Exec line to fill; it gets the file's absolute path as its
    // one argument.
    Start({info.absoluteFilePath(), {QFileInfo(FFileName).absoluteFilePath()}});
}

void TfrmOpenWith::Start(const ostrel::ui::TCommand& command)
{
    // The program runs on its own and outlives this process. Its arguments go as a list, without a
    // shell, so spaces and quotes in a file name need no escaping. The dialog closes with mrOk
    // only after the start has succeeded.
    if (!QProcess::startDetached(command.Program, command.Arguments))
        throw Exception(QStringLiteral("Kunne ikke starte %1.").arg(command.Program));
    SetModalResult(TModalResult::mrOk);
}
