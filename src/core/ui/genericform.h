// Base of the system's windows and tool windows. It joins the application context's
// observer list while it is open, normalises the components it was built with and binds
// the editors and grid views of its Designer form (core/ui/formbinding.h). A
// window is made with CreateForm<T>(), which runs FormCreate once the descendant's
// constructor has built its components (as a window whose resource is loaded); a window
// made otherwise runs it when it is first shown. Descendants override FormCreate to finish
// their set-up after the base's part, and FormClose/FormKeyDown likewise.
//
// Any window can run modally with ShowModal(): SetModalResult ends it; Esc cancels it.
#pragma once

#include "core/dialogs.h"
#include "core/ui/observer.h"

#include <QWidget>
#include <memory>

class QEventLoop;
class TDataSet;

class TfrmGenericForm : public QWidget, public IObserver {
    Q_OBJECT
public:
    explicit TfrmGenericForm(QWidget* parent = nullptr);
    ~TfrmGenericForm() override;

    // Runs the creation steps once: observer registration, component normalisation and the
    // binding of the form's "dataField" editors and "dataSet" grid views.
    virtual void FormCreate();
    // The dataset of editors whose form names none; a record window's main dataset.
    virtual TDataSet* FormDataSet() const { return nullptr; }
    bool IsCreated() const { return FCreated; }

    TModalResult ShowModal();
    bool IsModal() const { return FModalLoop != nullptr; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);

    void UpdateObserver(QObject* UpdatedObject) override;

    // Normalisation of the components a window or frame owns (labels, check boxes and
    // radio buttons drawn transparent, page controls with a background of their own).
    static void PrepareComponents(QObject* owner);

protected:
    // Detaches from the observer list.
    virtual void FormClose();
    // Esc in a modal window cancels it. Returns true when the key was handled.
    virtual bool FormKeyDown(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Detach();
    bool FCreated = false;
    bool FAttached = false;
    TModalResult FModalResult = TModalResult::mrNone;
    QEventLoop* FModalLoop = nullptr;
};

// Makes a window and runs its creation steps; a window whose creation fails (a refused read,
// say) is freed again rather than left with no owner.
template <typename T, typename... Args>
T* CreateForm(Args&&... args)
{
    std::unique_ptr<T> form(new T(std::forward<Args>(args)...));
    form->FormCreate();
    return form.release();
}
