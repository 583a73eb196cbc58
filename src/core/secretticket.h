// The password of an outside service that the program itself must use is handed out by the
// database only inside the step that uses it: the step asks for its ticket, then fetches the
// password with it in a later statement of the same transaction (the ticket functions of
// db/erp, HemmelighetBillett). Each ticket gives each password once and is recorded.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantHash>

class TStatement;

// Runs ticket with args, then secret with args and the ticket as "Billett", in one transaction
// of the connection (the ticket's declared one when empty); returns the secret's value.
QVariant SecretByTicket(const TStatement& ticket, const TStatement& secret, const QVariantHash& args,
                        const QString& connection = {});
