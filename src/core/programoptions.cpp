/*
 * Answers help and version requests from the raw argument array. The first match prints its text
 * and hands back an exit code for the caller to end with; no value back means that the program
 * should go on starting. Options and positional arguments go through the same table helper, but
 * each table gets its own column width.
 */
#include "core/programoptions.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

QString OptionNames(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

// Two columns, the descriptions lined up after the widest name.
void AppendTable(QString& text, const QList<std::pair<QString, QString>>& rows)
{
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [name, description] : rows)
        text += QStringLiteral("  ") + name.leftJustified(width + 2) + description + u'\n';
}

void Print(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    // Flushed so the text has left the buffer before the caller goes on to exit.
    std::fflush(stdout);
}

} // namespace

QString ProgramHelpText(const TProgramUsage& usage)
{
    // Each value is filled into its own piece of text, so a "%1" inside a name or description is
    // not replaced by a later value.
    QString text = QStringLiteral("Bruk: %1 [valg]").arg(usage.Program);
    for (const auto& argument : usage.Arguments)
        text += QStringLiteral(" [%1]").arg(argument.first);
    text += QStringLiteral("\n%1\n\nValg:\n").arg(usage.Description);
    QList<std::pair<QString, QString>> options{
        {QStringLiteral("-h, --help"), QStringLiteral("Vis denne hjelpen og avslutt.")},
        {QStringLiteral("-v, --version"), QStringLiteral("Vis versjonen og avslutt.")}};
    for (const QCommandLineOption& option : usage.Options)
        options.append({OptionNames(option), option.description()});
    AppendTable(text, options);
    if (!usage.Arguments.isEmpty()) {
        text += QStringLiteral("\nArgumenter:\n");
        AppendTable(text, usage.Arguments);
    }
    return text;
}

QString ProgramVersionText(const QString& program)
{
    return QStringLiteral("%1 versjon %2\n").arg(program, QStringLiteral(OSTREL_VERSION_STRING));
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const TProgramUsage& usage)
{
    // With FirstArgumentOnly the loop sees argv[1] at most; an argc of 1 gives no pass at all.
    const int last = usage.FirstArgumentOnly ? std::min(argc, 2) : argc;
    for (int i = 1; i < last && argv[i]; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        // Whole arguments are compared, so a combined "-hv" is not recognised.
        if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
            Print(ProgramHelpText(usage));
            return 0;
        }
        if (std::strcmp(argument, "-v") == 0 || std::strcmp(argument, "--version") == 0) {
            Print(ProgramVersionText(usage.Program));
            return 0;
        }
    }
    return std::nullopt;
}
