// The window backend of the dialog service: Qt message boxes and input dialogs with
// Norwegian button texts.
#pragma once

#include "core/dialogs.h"

class TMessageBoxService : public IDialogService {
public:
    void Show(TMsgDlgType type, const QString& text) override;
    void ShowCaptioned(TMsgDlgType type, const QString& caption, const QString& text) override;
    void ShowDetailed(TMsgDlgType type, const QString& caption, const QString& text, const QString& detail) override;
    TModalResult Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons& buttons,
                     TModalResult defaultButton) override;
    std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value,
                                 bool password) override;
};
