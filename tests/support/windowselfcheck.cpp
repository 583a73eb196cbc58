#include "windowselfcheck.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/rightsrows.h"
#include "core/statements.h"
#include "core/ui/components.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <functional>
#include <memory>

namespace {

// Qt's own inner widgets are no components: "qt_..." and the scroll buttons of tab bars.
bool isQtInner(const QString& name)
{
    return name.startsWith(QStringLiteral("qt_")) || name == QStringLiteral("ScrollLeftButton") ||
           name == QStringLiteral("ScrollRightButton");
}

// Names that occur more than once among the components one owner owns.
QStringList duplicateNames(QObject* owner)
{
    QHash<QString, int> seen;
    QStringList twice;
    for (const QObject* o : ostrel::ui::OwnedComponents(owner)) {
        const QString name = o->objectName();
        if (name.isEmpty() || isQtInner(name))
            continue;
        if (++seen[name] == 2)
            twice << name;
    }
    return twice;
}

// Shows every page of every record-page host below top, the hosts of frames made on a visit
// included; returns how many pages were shown.
int visitPages(QWidget* top)
{
    QSet<TRecordPageHost*> visited;
    int pages = 0;
    for (bool more = true; more;) {
        more = false;
        for (TRecordPageHost* host : top->findChildren<TRecordPageHost*>()) {
            if (visited.contains(host))
                continue;
            visited.insert(host);
            more = true;
            QStringList shown;
            for (const TRecordPage& row : host->Rows()) {
                QWidget* page = host->Page(row.Page);
                if (!page || shown.contains(row.Page))
                    continue;
                shown << row.Page;
                host->PageControl()->setCurrentWidget(page);
                QCoreApplication::processEvents();
                ++pages;
            }
        }
    }
    return pages;
}

// A label's "&" before a letter marks the key that moves to its field; a label without a field
// shows the "&" itself.
bool showsItsMnemonic(const QLabel* label)
{
    const QString text = label->text();
    if (label->buddy() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&'))
            ++i;
        else if (text[i + 1].isLetterOrNumber())
            return true;
    }
    return false;
}

// Visits the pages of top, then checks the names of top and its frames, its labels and the
// statements of every dataset below it.
void checkMade(QWidget* top, const std::function<void(const QString&)>& fault, TSelfCheckCounts* counts)
{
    const int pages = visitPages(top);
    QList<QObject*> owners{top};
    for (TfraGeneric* frame : top->findChildren<TfraGeneric*>())
        owners << frame;
    for (QObject* owner : owners)
        for (const QString& name : duplicateNames(owner))
            fault(QStringLiteral("komponentnavnet %1 finnes flere ganger i %2")
                      .arg(name, QString::fromLatin1(owner->metaObject()->className())));
    for (const QLabel* label : top->findChildren<QLabel*>())
        if (showsItsMnemonic(label))
            fault(QStringLiteral("etiketten %1 viser \"%2\" med &-tegnet: den mangler feltet den hører til")
                      .arg(label->objectName(), label->text()));
    const QList<TDataSet*> dataSets = top->findChildren<TDataSet*>();
    for (const TDataSet* d : dataSets)
        for (const QString& refused : CheckDataSetStatements(*d))
            fault(refused);
    if (counts) {
        counts->Pages += pages;
        counts->DataSets += dataSets.size();
    }
}

QStringList checkOne(const QString& className, TSelfCheckCounts* counts)
{
    QStringList faults;
    const auto fault = [&](const QString& text) { faults << className + QStringLiteral(": ") + text; };
    TDialogRecorderScope boxes;
    std::unique_ptr<TfrmGenericMDIForm> form;
    try {
        form.reset(TWindowRegistry::Create(className));
        form->resize(1000, 700);
        form->show();
        QCoreApplication::processEvents();
        checkMade(form.get(), fault, counts);
    } catch (const std::exception& e) {
        fault(ExceptionLogText(e));
        return faults;
    }
    for (const TRecordingDialogService::Box& box : boxes->Shown)
        fault(QStringLiteral("viser \"%1\"").arg(box.text));
    form->close();
    if (counts)
        ++counts->Windows;
    return faults;
}

QStringList checkPart(const QString& className, TSelfCheckCounts* counts)
{
    QStringList faults;
    const auto fault = [&](const QString& text) { faults << className + QStringLiteral(": ") + text; };
    TDialogRecorderScope boxes;
    QWidget owner;
    owner.resize(1000, 700);
    try {
        QWidget* part = TPartRegistry::Create(className, &owner);
        if (!part->isWindow() && !part->parentWidget())
            part->setParent(&owner);
        owner.show();
        part->show();
        QCoreApplication::processEvents();
        checkMade(part, fault, counts);
        part->close();
        delete part;
    } catch (const std::exception& e) {
        fault(ExceptionLogText(e));
        return faults;
    }
    for (const TRecordingDialogService::Box& box : boxes->Shown)
        fault(QStringLiteral("viser \"%1\"").arg(box.text));
    if (counts)
        ++counts->Parts;
    return faults;
}

} // namespace

QStringList CheckRegisteredWindows(const QStringList& classNames, TSelfCheckCounts* counts)
{
    QStringList faults;
    for (const QString& className : classNames.isEmpty() ? TWindowRegistry::ClassNames() : classNames)
        faults << checkOne(className, counts);
    return faults;
}

QStringList CheckRegisteredParts(const QStringList& classNames, TSelfCheckCounts* counts)
{
    QStringList faults;
    for (const QString& className : classNames.isEmpty() ? TPartRegistry::ClassNames() : classNames)
        faults << checkPart(className, counts);
    return faults;
}

QStringList CheckDeclaredStatements(TSelfCheckCounts* counts)
{
    QStringList faults;
    const QSqlDatabase db = QSqlDatabase::database(ostrel::db::kMainConnection);
    for (const TLookupDecl& decl : ostrel::lookups::Catalogue()) {
        faults << ostrel::lookups::CheckLookup(decl, db);
        if (counts)
            ++counts->Lookups;
    }
    faults << CheckRegisteredStatements();
    if (counts)
        counts->Statements += TStatement::Registered().size();
    return faults;
}
