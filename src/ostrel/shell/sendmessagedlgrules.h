// Internal messages: who can be chosen as recipient, and sending one message to several
// colleagues. The text is scrambled into bytes (bytea); the table lets only the sender and
// the recipient read a row, and refuses a row in another sender's name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel::shell {

struct TAnsatt {
    QString An_Id;
    QString An_Navn;
};

class TMessageRules {
public:
    explicit TMessageRules(QString connectionName) : FConnection(std::move(connectionName)) {}

    // Active employees with a login, by name; only those logged in now when asked.
    QList<TAnsatt> Recipients(bool onlyLoggedIn) const;
    // Validates, then inserts one row per recipient (each once) in one transaction. Throws
    // "Du må først skrive inn en meldingstekst." or "Du må velge minst en person å sende
    // meldingen til.".
    void Send(const QString& fromAnId, const QStringList& toAnIds, const QString& text);
    // The confirmation shown after sending.
    static QString SentText(const QStringList& names);

private:
    QString FConnection;
};

} // namespace ostrel::shell
