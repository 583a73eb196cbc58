#include "possyncmainwindow.h"
#include "possyncstandalone.h"
#include "syncpreferencestore.h"

#include "core/applicationpath.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/genericform.h"

#include <QSaveFile>

namespace ostrel::possync {

QWidget* CreatePosSyncMainWindow()
{
    std::optional<TSyncWindowContext> context;
    try {
        context = StandAloneContext(UdlFileName(), GetApplicationFolder() + QStringLiteral("OstrelPosSync.ini"));
    } catch (const Exception& e) {
        ShowError(e.Message());
        throw;
    }
    if (!context)
        return nullptr;
    context->LogFolder = GetApplicationFolder();
    std::unique_ptr<TfrmOstrelPosSyncMain> window(CreateForm<TfrmOstrelPosSyncMain>(*context, nullptr));
    TfrmOstrelPosSyncMain* w = window.get();
    // The closing logs in the same rich text as the runs' copies, the error lines red.
    w->LogWriter = [w](const QString& path, const QStringList& lines) {
        QSaveFile f(path);
        const bool errorLog = path.endsWith(QStringLiteral("OstrelPosError.log"));
        if (f.open(QIODevice::WriteOnly))
            f.write(RtfDocument(errorLog ? RichTextLines(lines, true) : MarkedLog(lines, w->ErrorLogLines())));
        f.commit();
    };
    auto* runLogs = new TPosSyncRunLogs(GetApplicationFolder(), w);
    runLogs->SetPreferences([] {
        TSyncPreferenceValues v;
        LoadSyncPreferences(*SyncSettings(), v);
        return v;
    });
    runLogs->Follow(*w);
    QObject::connect(w, &TfrmOstrelPosSyncMain::QuitRequested, w, &QWidget::close);
    return window.release();
}

} // namespace ostrel::possync
