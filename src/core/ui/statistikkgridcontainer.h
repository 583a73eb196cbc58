// The statistics window: one statistics frame (a TfraStatistikkGrid descendant) shown
// modally, its start button and "Lukk" on the right. Where the window stood and how large it
// was is kept per user.
#pragma once

#include "core/ui/genericform.h"

#include <functional>

class QPushButton;
class TfraStatistikkGrid;

class TfrmStatistikkGridContainer : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmStatistikkGridContainer(QWidget* parent = nullptr);

    using TFrameFactory = std::function<TfraStatistikkGrid*(QWidget* owner)>;
    // Makes the frame, runs its OnExecute and Init, shows the window modally and frees the
    // frame afterwards. True when closed with "Lukk", false with the window's close box.
    bool Execute(const TFrameFactory& makeFrame);
    TfraStatistikkGrid* Frame() const { return FFrame; } // while Execute runs

    QWidget* pnlRight;
    QWidget* pnlContainer;
    QPushButton* btnLukk;

private:
    void RestorePlacement();
    void StorePlacement();
    TfraStatistikkGrid* FFrame = nullptr;
};
