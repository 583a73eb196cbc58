// The hand-terminal window (TfrmHaandTerminal, store operations) as other windows use its
// scanned lines: the sales-order, purchase-order and goods-receipt windows read them, after
// letting the window check them, and empty the window when they have used them.
#pragma once

#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <QList>
#include <QString>

struct THandTerminalLine {
    QString VaId;      // the article number; empty when the scan did not resolve to one
    double Antall = 0; // the quantity
};

class IHandTerminal {
public:
    virtual ~IHandTerminal() = default;
    // The scanned lines, in list order.
    virtual QList<THandTerminalLine> ScannedLines() const = 0;
    virtual int LineCount() const = 0;
    // Asks "Varelinjer uten varenr. blir ikke med. Fortsett likevel?" at the first line without
    // an article number; false when the user answered No: the caller then stops silently.
    virtual bool CheckData() = 0;
    // Empties the list and deletes its files, asking first when confirmation is true; false
    // when the user answered No.
    virtual bool DeleteData(bool confirmation) = 0;
    // Brings the window's page to the front.
    virtual void BringToFront() = 0;
};

// The hand-terminal window, its page made when it is not open; nullptr when the window is not
// part of the program or cannot be opened now.
inline IHandTerminal* OpenHandTerminal()
{
    return dynamic_cast<IHandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")));
}

// Brings a record window's page to the front of the main window.
inline void BringRecordWindowToFront(TfrmGenericMDIForm* form)
{
    TfrmGenericMDIContainer* container = form ? form->MDIContainer() : nullptr;
    if (!container)
        return;
    container->ActivateMDI(form);
    QWidget* frame = container->FrameWindow();
    frame->show();
    frame->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}
