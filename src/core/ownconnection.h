// A connection of the data module's login (acting as its RunAsUser role) that lives as long
// as the object: for work that must share neither the main connection's transaction nor the
// second connection's wait, such as an import that may be cancelled or a script that runs
// while the user works on. Its name is purpose followed by a number unique in the program.
#pragma once

#include <QString>

class TOwnConnection {
public:
    // Throws Exception with the server's text when it cannot be opened.
    explicit TOwnConnection(const QString& purpose);
    ~TOwnConnection();
    TOwnConnection(const TOwnConnection&) = delete;
    TOwnConnection& operator=(const TOwnConnection&) = delete;
    const QString& Name() const { return FName; }

private:
    QString FName;
};
