// Brings files into the archive folder: copies local files and downloads web addresses
// (http and https), one row per file with its progress and status, resolving name
// conflicts by numbering (" (n)") or by asking the user for another name. Runs on the
// user-interface thread and lets the message loop run between chunks, so the window stays
// responsive and "Avbryt" is heard.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace ostrel::archive {

struct TProcessRow {
    QString FileName; // without folder
    int Progress = 0; // percent
    QString Status;
};

class TDocumentProcessor : public QObject {
    Q_OBJECT
public:
    explicit TDocumentProcessor(QObject* parent = nullptr);
    ~TDocumentProcessor() override;

    // Copies or downloads every entry into folder. False when the user aborted.
    bool AddDocuments(const QStringList& entries, const QString& folder, bool autoRename);
    // Destinations of the files copied or downloaded, and the entry each came from.
    const QStringList& FinalFileList() const { return FFinal; }
    const QStringList& FinalSources() const { return FSources; }
    const QList<TProcessRow>& Rows() const { return FRows; }

    // "Avbryt": the running transfer stops and the remaining entries are skipped.
    void SetAbort();
    bool Abort() const { return FAbort; }
    QString ActiveFile;
    qint64 ActiveFileSize = -1;

    // The free path for a file: numbered when autoRename, else after asking the user
    // ("Gi nytt navn til fil?"); nothing when the user declined. Raises when all numbered
    // names are taken.
    static std::optional<QString> ResolveNameConflict(const QString& path, bool autoRename);

    // The size a HEAD request reports for a web address; -1 when it fails or is not told.
    qint64 RemoteSize(const QString& address) { return HeadSize(address); }

Q_SIGNALS:
    void RowAdded(int row);
    void RowChanged(int row);

private:
    int AddRow(const QString& fileName, const QString& status);
    void NotifyOnFileAddProgress(int row, const QString& message, int percent);
    bool CopyFile(const QString& source, const QString& destination, int row);
    bool Download(const QString& address, const QString& destination, int row);
    qint64 HeadSize(const QString& address);
    void ProcessEntry(const QString& entry, const QString& folder, bool autoRename);

    QList<TProcessRow> FRows;
    QStringList FFinal;
    QStringList FSources;
    bool FAbort = false;
    QNetworkAccessManager* FNetwork;
    QPointer<QNetworkReply> FReply;
};

} // namespace ostrel::archive
