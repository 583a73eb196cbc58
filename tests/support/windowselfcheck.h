// The self-check of registered classes: each window class is created and shown offscreen and
// every page of its record-page hosts visited (so the frames made on a first visit are made
// too); each dialog and part class is made for an owner and shown. Component names must be
// unique per owner (rights rows and layouts address components by name), and every statement
// of every dataset is prepared on the database of its connection (prepared, not run), so a
// typo in any window's, page's, dialog's or part's SQL fails the tests. The look-ups of the
// catalogue and the named statements are prepared the same way.
#pragma once

#include <QStringList>

struct TSelfCheckCounts {
    int Windows = 0;
    int Parts = 0; // dialogs, frames and tool windows made by class name
    int Pages = 0; // pages of record-page hosts visited
    int DataSets = 0;
    int Lookups = 0;    // declarations of the look-up catalogue prepared
    int Statements = 0; // named statements prepared
};

// Checks the window classes (all registered ones when empty); one line per fault,
// "<class>: ...". Needs the datasets' connections open on a test database.
QStringList CheckRegisteredWindows(const QStringList& classNames = {}, TSelfCheckCounts* counts = nullptr);
// The same for the dialog and part classes of TPartRegistry (all when empty).
QStringList CheckRegisteredParts(const QStringList& classNames = {}, TSelfCheckCounts* counts = nullptr);
// Prepares every declaration of the look-up catalogue on the main connection and every named
// statement registered in the process on its own connection; one line per fault.
QStringList CheckDeclaredStatements(TSelfCheckCounts* counts = nullptr);
