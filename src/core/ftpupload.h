// Uploads one file to an FTP server over libcurl, step by step so that a dialog can show
// each step: connect and log in, change to the folder, send the file, and optionally move it
// into a final folder. The same session lists, fetches and deletes the files of a folder. TLS is used whenever the server offers it (AUTH TLS); the password
// goes only to the server and never into a log or a message.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TFtpUpload {
public:
    // Server: a host name or address, optionally with ":port".
    TFtpUpload(const QString& server, const QString& userName, const QString& password);
    ~TFtpUpload();
    TFtpUpload(const TFtpUpload&) = delete;
    TFtpUpload& operator=(const TFtpUpload&) = delete;

    // A certificate authority file trusted beside the system's (a site's own CA).
    void SetCaFile(const QString& caFile);
    // Passive mode (the default: the client opens the data connections) or active mode (the
    // server connects back to the client); set before Connect.
    void SetPassive(bool passive);

    // Each step throws an Exception with the step and the reason in Norwegian when it fails.
    void Connect();
    // With createMissing the folders of the path that are missing are made on the way.
    void ChangeDirectory(const QString& dir, bool createMissing = false);
    // Sends the local file under its own name into the current folder. Progress gets the
    // bytes sent so far; it returns false to cancel, which fails the upload with
    // "Avbrutt av brukeren".
    void Upload(const QString& localFile, const std::function<bool(qint64 sent)>& progress);
    // Moves the uploaded file (by its name in the current folder) into finalDir.
    void MoveTo(const QString& fileName, const QString& finalDir);
    // The names in the current folder, as the server lists them (names only).
    QStringList List();
    // Fetches a file of the current folder into localFile; a local file of that name is
    // resumed from its size.
    void Download(const QString& fileName, const QString& localFile);
    // Deletes a file of the current folder.
    void Delete(const QString& fileName);
    // The size of a file of the current folder as the server tells it (SIZE); -1 when the
    // server has no such file.
    qint64 RemoteSize(const QString& fileName);
    void Disconnect();
    // True when the control connection is protected by TLS (after Connect).
    bool UsesTls() const { return FTls; }

private:
    void Perform(const QString& path, const char* step);
    QString Url(const QString& path) const;
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    QString FServer;
    QString FDir;
    bool FTls = false;
};
