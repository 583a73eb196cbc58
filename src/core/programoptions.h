// --help and --version of the programs. They are answered from the command line alone,
// before the program makes its application object, so neither needs a window system or a
// database.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

struct TProgramUsage {
    QString Program;     // the program file's name, as the user types it
    QString Description; // what the program does
    QList<QCommandLineOption> Options;              // its own options, beside --help and --version
    QList<std::pair<QString, QString>> Arguments;   // positional arguments: name, description
    // The positional arguments may be any text (a password): only the first argument is
    // taken as --help or --version.
    bool FirstArgumentOnly = false;
};

// The usage line, the description, the options and the arguments.
QString ProgramHelpText(const TProgramUsage& usage);

// "<program> versjon <the project's version>".
QString ProgramVersionText(const QString& program);

// When the command line asks for -h/--help or -v/--version (before a lone "--"), prints the
// text on standard output and returns the exit code 0; otherwise returns nothing.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const TProgramUsage& usage);
