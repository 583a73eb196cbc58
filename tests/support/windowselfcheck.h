// The self-check of registered windows: each class is created and shown offscreen, its
// component names are unique (rights rows and layouts address components by name), and
// every statement of its datasets is prepared on the database of its connection (prepared,
// not run), so a typo in any window's SQL fails the tests.
#pragma once

#include <QStringList>

// Checks the classes (all registered ones when empty); one line per fault, "<class>: ...".
// Needs the datasets' connections open on a test database.
QStringList CheckRegisteredWindows(const QStringList& classNames = {});
