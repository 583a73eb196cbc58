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

// A dialog that makes or picks a record: shown modally, the key of the record after OK, null
// when cancelled.
class IChooseKey {
public:
    virtual ~IChooseKey() = default;
    virtual QVariant ChooseKey() = 0;
};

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
