/*
 * Adds a menu command that opens the current row's record, testing the window class and the list
 * both when the menu opens and when the command runs.
 */
#include "aapnepost.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QMenu>

namespace ostrel::articles {

QAction* AddOpenRecordCommand(QMenu* menu, const char* name, const QString& text, const QString& className, TDataSet* list,
                              const QString& keyField)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    // The action is the context object, so the connection ends with it. The list is held as a
    // plain pointer and must live as long as the action.
    QObject::connect(menu, &QMenu::aboutToShow, a, [a, className, list] {
        a->setVisible(TWindowRegistry::Contains(className));
        a->setEnabled(list->Active() && !list->IsEmpty());
    });
    QObject::connect(a, &QAction::triggered, a, ostrel::ui::Guarded([className, list, keyField] {
                         // Tested again because an action can be triggered without its menu having
                         // been shown, and the list may have changed since.
                         if (!TWindowRegistry::Contains(className) || !list->Active() || list->IsEmpty())
                             return;
                         const QVariant key = list->FieldByName(keyField)->Value();
                         if (!key.isNull())
                             TApplicationContext::Instance().MDILocate(className, key);
                     }));
    return a;
}

} // namespace ostrel::articles
