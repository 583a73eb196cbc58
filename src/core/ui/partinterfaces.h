// What a window, frame or dialog made by class name (TWindowRegistry, TPartRegistry) offers
// the code that made it. The caller knows the class only by its name, so it reaches these
// through dynamic_cast on what the registry made; a class that lacks one is not offered the
// call. A method named in a string would fail only when the call is made; these fail to compile.
//
//   if (auto* target = dynamic_cast<IExecuteByKey*>(TPartRegistry::Create("TfraKundeVare", page)))
//       target->Execute(vaId);
#pragma once

#include <QVariant>
#include <functional>

class QObject;
class QProgressBar;
class QString;
class TDataSet;

// Loads itself for the caller's record key.
class IExecuteByKey {
public:
    virtual ~IExecuteByKey() = default;
    virtual void Execute(const QVariant& key) = 0;
};

// A frame with several lists that says which one the host's record commands (new, delete,
// first, last) act on, whenever that changes.
class IDetailListSource {
public:
    virtual ~IDetailListSource() = default;
    // Calls changed, for as long as receiver lives, with the list the commands act on.
    virtual void ConnectDetailListChanged(QObject* receiver, std::function<void(TDataSet*)> changed) = 0;
};

// Sends an article's or product's document to the web shops (the web-shop area).
class IDocumentPublisher {
public:
    virtual ~IDocumentPublisher() = default;
    // Progress is reported in the caller's bar from now on.
    virtual void LinkProgressBar(QProgressBar* bar) = 0;
    // True when every active shop got the document.
    virtual bool FtpDocument(int documentId, int categoryId, const QString& relativePath, const QString& vaId, int mode) = 0;
};

// A record window that can list the company's own departments as its records.
class IOwnDepartmentsList {
public:
    virtual ~IOwnDepartmentsList() = default;
    virtual void ListOwnDepartments() = 0;
};

// The order print dialog (the documents area) as an order window runs it: the order it is
// opened for, read from the window, and the packing slip printed without the dialog.
struct TOrderPrintFacts {
    int Or_ID = 0;
    int Or_Ku_ID = 0;
    QString Or_Fakturanummer; // empty when the order has no invoice
    int Or_Status = 0;
    int Or_Ordretype = 0;
    int Or_Eier_Ik_Ku_ID = 0;
    int Ku_Type = 0;         // the order's customer's type
    bool Inserting = false;  // the order is not saved yet
};
class IOrderPrintDialog {
public:
    virtual ~IOrderPrintDialog() = default;
    // Preselects from the order (none: no calling order) and shows the dialog when display is set.
    virtual void Execute(const TOrderPrintFacts* order, bool display) = 0;
    // Prints the packing slip of one order and gives it status bit 2.
    virtual void PrintPakkseddel(int orId) = 0;
};
