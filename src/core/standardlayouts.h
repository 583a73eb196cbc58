// The standard print forms and stored reports of a new installation, and how they are stored:
// ostreldb stores them when it creates a database, an administrator's first login stores them
// where a database has none.
#pragma once

#include "core/dbconnection.h"

#include <QList>
#include <QString>
#include <functional>

namespace ostrel::report {

struct TStandardLayout {
    const char* File;        // the layout file's name without extension
    const char* Description; // Fo_Beskrivelse, or the report's name
    const char* Code;        // the print-form type (Fo_Fot_ID), or the report's category
};
const QList<TStandardLayout>& StandardForms();
const QList<TStandardLayout>& StandardReports();
// Whether a form type is one of the invoice kinds (internal, external, mail-order).
bool IsInvoiceFormType(const QString& code);

// Stores the standard forms and reports whose text read gives (an empty text: the layout is
// left out), in one transaction. Every text is read first, so a read that raises stores
// nothing. With linkEverything each form is linked to every payment term, delivery term,
// department, profile and order type that exists; without, a form has no links and so serves
// every order. Forms are added on each call; reports whose name exists are left as they are.
void StoreStandardLayouts(const std::function<QString(const TStandardLayout&, bool isForm)>& read, bool linkEverything,
                          const QString& connection = db::kMainConnection);

} // namespace ostrel::report
