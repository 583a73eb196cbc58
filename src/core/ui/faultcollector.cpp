/*
 * Gathers faults in the order they are added, each with the widget it concerns if there is one.
 * Show puts the messages in one box, then brings the first faulty widget into view and focuses it;
 * ShowAndAbort also ends the running operation.
 */
#include "core/ui/faultcollector.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"

#include <QStackedWidget>
#include <QTabWidget>

const QString TFaultCollector::Heading = QStringLiteral("Følgende er feil:");

TFaultCollector::TFaultCollector(QWidget* form) : FForm(form) {}

void TFaultCollector::Add(const QString& message, QWidget* widget)
{
    FFaults.append({message, widget});
}

void TFaultCollector::Add(const TFault& fault)
{
    // A fault without a field name, or whose field has no editor on the form, is still listed but
    // takes no focus.
    Add(fault.Message, fault.FieldName.isEmpty() ? nullptr : WidgetOfField(FForm, fault.FieldName));
}

void TFaultCollector::Add(const TFaultList& faults)
{
    for (const TFault& f : faults)
        Add(f);
}

bool TFaultCollector::Check(bool ok, const QString& message, QWidget* widget)
{
    if (!ok)
        Add(message, widget);
    return ok;
}

QStringList TFaultCollector::Messages() const
{
    QStringList out;
    for (const Entry& e : FFaults)
        out << e.Message;
    return out;
}

// Entries hold guarded pointers, so a widget destroyed since it was added reads as null and is
// passed over.
QWidget* TFaultCollector::FirstFaultyWidget() const
{
    for (const Entry& e : FFaults)
        if (e.Widget)
            return e.Widget;
    return nullptr;
}

QWidget* TFaultCollector::WidgetOfField(QWidget* form, const QString& fieldName)
{
    if (!form || fieldName.isEmpty())
        return nullptr;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (TDBBinding::FieldNameOf(w).compare(fieldName, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool TFaultCollector::Show()
{
    if (FFaults.isEmpty())
        return true;
    ShowError(Heading, Messages().join(QLatin1Char('\n')));
    if (QWidget* w = FirstFaultyWidget()) {
        // A widget on a page not shown gets its page shown first, outermost page first.
        QList<QPair<QStackedWidget*, QWidget*>> pages;
        // The walk goes from the widget outwards and prepends, so an inner stack met first ends up
        // behind the outer one.
        for (QWidget* child = w, *parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(parent))
                pages.prepend({stack, child});
        for (const auto& [stack, page] : pages) {
            // A tab widget keeps its pages in an inner stack; switching through the tab widget
            // keeps its tab bar in step.
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(page);
            else
                stack->setCurrentWidget(page);
        }
        w->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void TFaultCollector::ShowAndAbort()
{
    if (!Show())
        Abort();
}
