// Rules of the contact persons of business partners (customers "ku", suppliers "le",
// agents "ag", carriers "bf"): one table for all partners, told apart by the partner code;
// roles from a shared list (those below 100 are built in) and recorded consents.
#pragma once

#include <QString>
#include <QVariant>

class TDataSet;

namespace ostrel::kontaktperson {

// Raises "Missing property in TfraKontaktperson: ..." for the first missing argument.
void CheckInitialize(const TDataSet* masterSource, const QString& tabellId, const QString& primaryId);
// The code stored in Pe_Tabell_ID: the first two characters, lower case.
QString PartnerCode(const QString& tabellId);
// A partner key that is saved (above 0).
bool PartnerSaved(const QVariant& key);
// Roles below 100 are built in.
bool CanDeleteRole(int roleId);

// Each runs on the main connection; errors propagate with the server's text.
void SetPersonRole(int personId, int roleId, bool chosen);
void SetPersonConsent(int personId, int consentTypeId, bool given);
// A new role from a typed name; -1 (nothing inserted) for a name that is blank.
int NewRole(const QString& name);
// Deletes a role that is not built in; false for a built-in one.
bool DeleteRole(int roleId);

} // namespace ostrel::kontaktperson
