// The one service for user-facing boxes: information, warning, error, confirmation and
// input prompts. Nothing else shows a message box. Programs install the window backend
// (core/ui); tests install a recorder that answers questions and keeps what was shown.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

enum class TMsgDlgType { mtInformation, mtWarning, mtError, mtConfirmation };

enum class TModalResult { mrNone, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo, mrAll };

// Buttons of a question, as a set of TModalResult values.
using TMsgDlgButtons = QList<TModalResult>;

class IDialogService {
public:
    virtual ~IDialogService() = default;
    virtual void Show(TMsgDlgType type, const QString& text) = 0;
    virtual TModalResult Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons& buttons,
                             TModalResult defaultButton) = 0;
    // Returns the text entered, or nothing when the user cancelled.
    virtual std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value,
                                         bool password) = 0;
    // A box with a caption of its own in place of the standard one; services without
    // captions show the caption as the first line.
    virtual void ShowCaptioned(TMsgDlgType type, const QString& caption, const QString& text)
    {
        Show(type, caption + QLatin1Char('\n') + text);
    }
    // A captioned box whose detail (the server's text of a database error, say) is there for
    // whoever wants it, behind the box's "details"; services without that show it below.
    virtual void ShowDetailed(TMsgDlgType type, const QString& caption, const QString& text, const QString& detail)
    {
        ShowCaptioned(type, caption, detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail);
    }
};

// The installed service; without one, boxes go to the log and questions get their default.
IDialogService& Dialogs();
void SetDialogService(std::shared_ptr<IDialogService> service);

// Shorthands.
void ShowInformation(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
// An error box captioned as given, such as "Følgende er feil:" above an exception's message.
void ShowError(const QString& caption, const QString& text);
// The same with a detail behind the message.
void ShowError(const QString& caption, const QString& text, const QString& detail);
bool Confirm(const QString& text, TModalResult defaultButton = TModalResult::mrYes); // Yes/No: true for Yes

// A recorder for tests: keeps every box and answers questions from a queue (or a default).
class TRecordingDialogService : public IDialogService {
public:
    struct Box {
        TMsgDlgType type;
        QString text;
        QString caption; // empty: the standard caption of its type
        QString detail;  // shown behind the box's details
        TModalResult defaultButton = TModalResult::mrNone; // of a question: the button Enter takes
    };
    QList<Box> Shown;
    QList<TModalResult> Answers;         // taken from the front, one per question
    QList<std::optional<QString>> Inputs; // taken from the front, one per input prompt
    TModalResult DefaultAnswer = TModalResult::mrYes;

    void Show(TMsgDlgType type, const QString& text) override;
    TModalResult Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons& buttons,
                     TModalResult defaultButton) override;
    std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value,
                                 bool password) override;
    void ShowCaptioned(TMsgDlgType type, const QString& caption, const QString& text) override;
    void ShowDetailed(TMsgDlgType type, const QString& caption, const QString& text, const QString& detail) override;
    QStringList Texts() const;
};

// Installs a recorder for the life of the object and restores the previous service.
class TDialogRecorderScope {
public:
    TDialogRecorderScope();
    ~TDialogRecorderScope();
    TRecordingDialogService& operator*() { return *FRecorder; }
    TRecordingDialogService* operator->() { return FRecorder.get(); }

private:
    std::shared_ptr<TRecordingDialogService> FRecorder;
    std::shared_ptr<IDialogService> FPrevious;
};
