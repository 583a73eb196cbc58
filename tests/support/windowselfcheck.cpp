#include "windowselfcheck.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/rightsrows.h"
#include "core/ui/components.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/windowregistry.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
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

QStringList checkOne(const QString& className)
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
    } catch (const std::exception& e) {
        fault(ExceptionLogText(e));
        return faults;
    }
    for (const TRecordingDialogService::Box& box : boxes->Shown)
        fault(QStringLiteral("viser \"%1\"").arg(box.text));
    QList<QObject*> owners{form.get()};
    for (TfraGeneric* frame : form->findChildren<TfraGeneric*>())
        owners << frame;
    for (QObject* owner : owners)
        for (const QString& name : duplicateNames(owner))
            fault(QStringLiteral("komponentnavnet %1 finnes flere ganger i %2")
                      .arg(name, QString::fromLatin1(owner->metaObject()->className())));
    for (const TDataSet* d : form->findChildren<TDataSet*>())
        for (const QString& refused : CheckDataSetStatements(*d))
            fault(refused);
    form->close();
    return faults;
}

} // namespace

QStringList CheckRegisteredWindows(const QStringList& classNames)
{
    QStringList faults;
    for (const QString& className : classNames.isEmpty() ? TWindowRegistry::ClassNames() : classNames)
        faults << checkOne(className);
    return faults;
}
