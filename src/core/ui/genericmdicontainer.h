// The container of one record-window class: a window in the main window's client area that
// holds the open record windows of its class as tabs along its bottom edge. The last tab is
// an empty new-window tab; selecting it opens another record window of the class. The
// container keeps its placement per class, asks before a window with unsaved changes is
// closed (by "Lukk", a tab's close button or closing the container), and closes itself when
// its last record window has gone. Containers are made by the application context.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QTabWidget;
class TfrmGenericMDIForm;

// Posted by a record window that closes itself (the message its container closes it on),
// so the closing happens after the window's own handler has finished.
class TCloseMDIEvent : public QEvent {
public:
    static const QEvent::Type Type;
    explicit TCloseMDIEvent(TfrmGenericMDIForm* form);
    QPointer<TfrmGenericMDIForm> Form;
};

class TfrmGenericMDIContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int NewTabTag = 512;

    explicit TfrmGenericMDIContainer(const QString& genericMDIClass, QWidget* parent = nullptr);
    ~TfrmGenericMDIContainer() override;

    QTabWidget* pcMain;
    QMenu* pmMain;
    QAction* pmiLukk;
    QAction* actiNewTab; // Shift+F11

    bool IsClosingTab = false;
    const QString& GenericMDIClass() const { return FGenericMDIClass; }
    bool NewTabVisible() const { return FNewTabVisible; }
    void SetNewTabVisible(bool visible);

    // The window on the active tab, else the first one; a new tab when there is none or
    // ForceNew (its main dataset's pending insert or edit is cancelled).
    TfrmGenericMDIForm* GetMDIInstance(bool ForceNew, bool BringToFront);
    TfrmGenericMDIForm* CreateNewTab();
    void ActivateMDI(TfrmGenericMDIForm* AGenericMDIForm);
    QWidget* GetTabSheet(const TfrmGenericMDIForm* AGenericMDIForm) const;
    TfrmGenericMDIForm* GetMDIFromTabsheet(QWidget* ATabsheet) const;
    int GetGenericMDICount() const;
    void SetCaption(const QString& ACaption, const TfrmGenericMDIForm* AGenericMDIForm);
    void CloseMDI(TfrmGenericMDIForm* AGenericMDIForm, bool FreeTab);
    // Closes every tab and stores the placement (the context calls it when the container closes).
    void CloseMDIContainer();
    void UpdateMessage(const QString& s);

    // The window the container is shown in: its MDI frame, or itself.
    QWidget* FrameWindow() const;
    // Closes the container through its frame, asking for unsaved changes.
    bool CloseWindow();
    // Position, size and state from the per-class settings, fitted to the client area.
    void RestorePlacement();
    void StorePlacement();
    // True once the container has agreed to close (it is freed soon after).
    bool IsClosed() const { return FClosed; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // F9 and Ctrl+Alt+F2 pressed where the focus is in the container but outside its record
    // window (its tab bar, or no focusable field) go to the active tab's record window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsNewTab(int index) const;
    int NewTabIndex() const;
    bool MayCloseTab(int index);
    void CloseTabAsked(int index);
    void pcMainChange(int index);
    void AddNewTab();

    QString FGenericMDIClass;
    bool FNewTabVisible = true;
    bool FBuildingTab = false;
    bool FClosingAll = false;
    bool FClosed = false;
    int FTabsMade = 0;
    QPointer<QAction> FWindowListEntry;
};
