/*
 * Keeps one shared pointer to the current dialog service behind a mutex and sends the shorthand
 * functions through it. Until another service is installed, one that logs boxes and answers
 * questions by itself is in place. The recorder appends what it is given to Shown and answers from
 * its queues, and the scope class swaps a recorder in and out under the same mutex.
 */
#include "core/dialogs.h"
#include "core/logging.h"

#include <QMutex>

namespace {

// Without windows (a service, a tool) boxes become log entries.
class TLogDialogService : public IDialogService {
public:
    void Show(TMsgDlgType type, const QString& text) override
    {
        Logger().Log(type == TMsgDlgType::mtError ? llError : type == TMsgDlgType::mtWarning ? llWarning : llInformation,
                     nullptr, QStringLiteral("{Message}"), {text});
    }
    // Nobody can answer, so the default is returned at once; Confirm(text) called without a
    // default of its own is therefore true here.
    TModalResult Ask(TMsgDlgType, const QString& text, const TMsgDlgButtons&, TModalResult defaultButton) override
    {
        Logger().LogWarning(QStringLiteral("Spørsmål uten bruker: {Message}"), {text});
        return defaultButton;
    }
    std::optional<QString> Input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

QMutex gMutex;
// Callers hold gMutex while they read or replace the pointer. It is never null, since
// SetDialogService puts a log service in place of null.
std::shared_ptr<IDialogService>& current()
{
    static std::shared_ptr<IDialogService> service = std::make_shared<TLogDialogService>();
    return service;
}

} // namespace

IDialogService& Dialogs()
{
    QMutexLocker lock(&gMutex);
    return *current();
}

void SetDialogService(std::shared_ptr<IDialogService> service)
{
    QMutexLocker lock(&gMutex);
    current() = service ? std::move(service) : std::make_shared<TLogDialogService>();
}

void ShowInformation(const QString& text) { Dialogs().Show(TMsgDlgType::mtInformation, text); }
void ShowWarning(const QString& text) { Dialogs().Show(TMsgDlgType::mtWarning, text); }
void ShowError(const QString& text) { Dialogs().Show(TMsgDlgType::mtError, text); }
void ShowError(const QString& caption, const QString& text) { Dialogs().ShowCaptioned(TMsgDlgType::mtError, caption, text); }
void ShowError(const QString& caption, const QString& text, const QString& detail)
{
    Dialogs().ShowDetailed(TMsgDlgType::mtError, caption, text, detail);
}

// Any answer but mrYes, such as mrNone or mrCancel, counts as no.
bool Confirm(const QString& text, TModalResult defaultButton)
{
    return Dialogs().Ask(TMsgDlgType::mtConfirmation, text, {TModalResult::mrYes, TModalResult::mrNo}, defaultButton) ==
           TModalResult::mrYes;
}

void TRecordingDialogService::Show(TMsgDlgType type, const QString& text) { Shown.append({type, text, QString(), QString()}); }

void TRecordingDialogService::ShowCaptioned(TMsgDlgType type, const QString& caption, const QString& text)
{
    Shown.append({type, text, caption, QString()});
}

void TRecordingDialogService::ShowDetailed(TMsgDlgType type, const QString& caption, const QString& text,
                                           const QString& detail)
{
    Shown.append({type, text, caption, detail});
}

// An empty queue gives DefaultAnswer, not the caller's defaultButton: with Answers holding only
// mrNo, two calls return mrNo and then mrYes, unless DefaultAnswer was changed.
TModalResult TRecordingDialogService::Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons&,
                                          TModalResult defaultButton)
{
    Shown.append({type, text, QString(), QString(), defaultButton});
    return Answers.isEmpty() ? DefaultAnswer : Answers.takeFirst();
}

// With no input queued, the prompt counts as cancelled.
std::optional<QString> TRecordingDialogService::Input(const QString&, const QString& prompt, const QString&, bool)
{
    Shown.append({TMsgDlgType::mtConfirmation, prompt, QString(), QString()});
    return Inputs.isEmpty() ? std::nullopt : Inputs.takeFirst();
}

QStringList TRecordingDialogService::Texts() const
{
    QStringList out;
    for (const auto& b : Shown)
        out << b.text;
    return out;
}

TDialogRecorderScope::TDialogRecorderScope() : FRecorder(std::make_shared<TRecordingDialogService>())
{
    QMutexLocker lock(&gMutex);
    FPrevious = current();
    current() = FRecorder;
}

// Puts back what the constructor found, whatever was installed since, so nested scopes must end in
// reverse order.
TDialogRecorderScope::~TDialogRecorderScope()
{
    QMutexLocker lock(&gMutex);
    current() = FPrevious;
}
