// Base of frames, the panels that windows embed. A frame is made with CreateFrame<T>(),
// which runs FrameCreate once the descendant's constructor has built its components (a
// frame made otherwise runs it when first shown): the binding of its Designer form's
// editors and grid views (core/ui/formbinding.h), the role rights of its class, the
// observer list, component normalisation, the layouts of its marked grid views and the
// standard popup commands of its grids. The layouts are stored again when it is destroyed.
#pragma once

#include "core/ui/grantaccess.h"
#include "core/ui/observer.h"

#include <QFrame>

class TfraGeneric : public QFrame, public IGrantAccess, public IObserver {
    Q_OBJECT
public:
    explicit TfraGeneric(QWidget* parent = nullptr);
    ~TfraGeneric() override;

    virtual void FrameCreate();
    bool IsCreated() const { return !FClassName.isEmpty(); }

    // Applies the rights rows of the frame's class.
    void GrantAccess() override;
    // Sets the read-only flag of the data fields below AComponent.
    virtual void SetReadOnly(QObject* AComponent, bool ReadOnly);
    void UpdateObserver(QObject* UpdatedObject) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString FClassName; // kept for the destructor, where the descendant is gone
    bool FAttached = false;
};

template <typename T, typename... Args>
T* CreateFrame(Args&&... args)
{
    T* frame = new T(std::forward<Args>(args)...);
    frame->FrameCreate();
    return frame;
}
