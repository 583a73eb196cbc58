/*
 * Carries out FTP steps over a single libcurl handle, which Connect creates and Disconnect frees;
 * the steps in between need that handle. A step sets its options and calls Perform, which runs the
 * transfer and throws with a Norwegian reason on failure. ChangeDirectory records the folder in
 * FDir, and later steps build their URLs from it. Options stay on the handle from one step to the
 * next, so steps that point libcurl at local variables or add commands undo that before they
 * return or throw.
 */
#include "core/ftpupload.h"

#include "core/curlfunctions.h"
#include "core/exception.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// A name that would carry a line break or another control character into an FTP command.
void RequirePlainName(const QString& text, const QString& what)
{
    // The message uses simplified(), which turns line breaks into spaces so that the text stays on
    // one line.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw Exception(QStringLiteral("Ugyldig tegn i %1: %2").arg(what, text.simplified()));
}

// Each segment of a path percent-encoded, the slashes kept.
QString EncodePath(const QString& path)
{
    // Encoding the whole path at once would also encode the slashes that separate the folders. "a
    // b/c#1" becomes "a%20b/c%231", and a slash at the end survives as an empty last segment.
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString& p : parts)
        p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(QLatin1Char('/'));
}

// The reason of a failed step as the user is told it: the server's own words (and libcurl's)
// are English and say little to an operator.
QString Reason(CURLcode rc)
{
    switch (rc) {
    // The result when Progress returns 1 because the caller's function said stop.
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Avbrutt av brukeren");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("brukernavnet eller passordet ble ikke godtatt av serveren");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("finner ikke serveren");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("fikk ikke kontakt med serveren");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("serveren svarte ikke i tide");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("serveren nektet tilgang (finnes katalogen, og har brukeren rett til den?)");
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("filen finnes ikke på serveren");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("serveren tok ikke imot filen");
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("serveren avviste kommandoen");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("overføringen ble brutt før hele filen var kommet fram");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("den krypterte forbindelsen kunne ikke opprettes (sertifikatet godtas ikke)");
    default:
        return QStringLiteral("uventet feil i FTP-forbindelsen (feilkode %1)").arg(int(rc));
    }
}

// Reports everything as received. A smaller number would make libcurl end the transfer with a
// write error.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Notes that the control connection went over TLS. Only libcurl's own information lines are
// looked at; the commands and answers (with the password) are neither kept nor printed.
int WatchTls(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // The data has no terminating zero, so the size must go along. fromRawData only wraps the
    // buffer, which is enough for a comparison made on the spot.
    if (type == CURLINFO_TEXT && QByteArray::fromRawData(data, qsizetype(size)).startsWith("SSL connection using"))
        *static_cast<bool*>(user) = true;
    return 0;
}

} // namespace

struct TFtpUpload::Impl {
    CURL* curl = nullptr;
    QString user, password, caFile;
    bool passive = true;
    // Lets RemoteSize tell a missing file from other failures, as the exception is thrown with
    // text alone.
    CURLcode code = CURLE_OK; // of the last step
    // libcurl keeps a pointer to this from Connect on, so it has to live as long as the handle.
    char error[CURL_ERROR_SIZE] = {};
};

TFtpUpload::TFtpUpload(const QString& server, const QString& userName, const QString& password)
    : FImpl(std::make_unique<Impl>()), FServer(server.trimmed())
{
    // A static local, so the global set-up of libcurl runs once per process, when the first object
    // is made.
    static const bool initialised = libcurl::curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
    RequirePlainName(FServer, QStringLiteral("servernavnet"));
    FImpl->user = userName;
    FImpl->password = password;
}

TFtpUpload::~TFtpUpload()
{
    Disconnect();
}

void TFtpUpload::SetCaFile(const QString& caFile)
{
    // Only stored; Connect reads it, so a change takes effect at the next Connect. The same goes
    // for SetPassive.
    FImpl->caFile = caFile;
}

void TFtpUpload::SetPassive(bool passive)
{
    FImpl->passive = passive;
}

QString TFtpUpload::Url(const QString& path) const
{
    // Expects a path that is already encoded. With no leading slash in it, libcurl takes it
    // relative to the folder the login lands in.
    return QStringLiteral("ftp://") + FServer + QLatin1Char('/') + path;
}

// Common to all steps. Whatever options a step needs must be set before this call, as this is
// where libcurl acts on them.
void TFtpUpload::Perform(const QString& path, const char* step)
{
    CURL* c = FImpl->curl;
    const QByteArray url = Url(path).toUtf8();
    libcurl::curl_easy_setopt(c, CURLOPT_URL, url.constData());
    FImpl->error[0] = 0;
    const CURLcode rc = libcurl::curl_easy_perform(c);
    // Stored before the throw, so a caller that catches the exception can still look at the code.
    FImpl->code = rc;
    if (rc != CURLE_OK)
        throw Exception(QString::fromUtf8(step) + QStringLiteral(": ") + Reason(rc));
}

void TFtpUpload::Connect()
{
    // Connecting again starts with a new handle, free of options left by earlier steps.
    Disconnect();
    FImpl->curl = libcurl::curl_easy_init();
    if (!FImpl->curl)
        throw Exception(QStringLiteral("Klarte ikke å starte FTP-klienten"));
    CURL* c = FImpl->curl;
    const QByteArray user = FImpl->user.toUtf8();
    const QByteArray password = FImpl->password.toUtf8();
    // libcurl copies string options, so these local byte arrays may go out of scope after Connect.
    libcurl::curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    libcurl::curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    libcurl::curl_easy_setopt(c, CURLOPT_ERRORBUFFER, FImpl->error);
    // Keeps libcurl from using signals for its timeouts, which would not do in a program with
    // several threads.
    libcurl::curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (FImpl->passive)
        libcurl::curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    else
        libcurl::curl_easy_setopt(c, CURLOPT_FTPPORT, "-"); // the address of the control connection
    // TLS is requested, but the session goes on without it if the server does not offer it. FTls
    // tells which of the two happened.
    libcurl::curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    libcurl::curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    libcurl::curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    libcurl::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
    // No file data is wanted while connecting or changing folder. Steps that do transfer data
    // switch this off themselves.
    libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!FImpl->caFile.isEmpty()) {
        const QByteArray ca = FImpl->caFile.toLocal8Bit();
        libcurl::curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    }
    // Cleared for each new connection, and set by WatchTls through the pointer given below. The
    // object must therefore stay at the same address while the handle lives.
    FTls = false;
    libcurl::curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &WatchTls);
    libcurl::curl_easy_setopt(c, CURLOPT_DEBUGDATA, &FTls);
    // libcurl calls the debug function only in verbose mode, so without this FTls would stay
    // false.
    libcurl::curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    FDir.clear();
    // An empty path just logs in, so a wrong name, password or server is reported here and not at
    // the first transfer.
    Perform(QString(), "Tilkobling");
}

void TFtpUpload::ChangeDirectory(const QString& dir, bool createMissing)
{
    RequirePlainName(dir, QStringLiteral("katalognavnet"));
    QString d = dir;
    // Leading slashes are dropped, which makes the folder relative to the login folder: "/inn/ny"
    // is used as "inn/ny/".
    while (d.startsWith(QLatin1Char('/')))
        d.remove(0, 1);
    // The final slash tells libcurl that the last part is a folder; without it, it would be taken
    // for a file name.
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    libcurl::curl_easy_setopt(FImpl->curl, CURLOPT_NOBODY, 1L);
    // Folders are made one by one, so the walk goes into each in turn.
    libcurl::curl_easy_setopt(FImpl->curl, CURLOPT_FTP_FILEMETHOD, long(createMissing ? CURLFTPMETHOD_MULTICWD : CURLFTPMETHOD_SINGLECWD));
    // Set on every change of folder; the later steps only go into the folder reached here.
    libcurl::curl_easy_setopt(FImpl->curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(createMissing ? CURLFTP_CREATE_DIR : CURLFTP_CREATE_DIR_NONE));
    Perform(EncodePath(d), "Endring av katalog");
    // Set only after success, so a failed change leaves the former folder in force. It is kept
    // unencoded and encoded on each use.
    FDir = d;
}

namespace {

// Borrows both pointers from Upload, and is valid only during that call.
struct TUploadState {
    QFile* file;
    const std::function<bool(qint64)>* progress;
};

size_t ReadChunk(char* buffer, size_t size, size_t count, void* user)
{
    auto* s = static_cast<TUploadState*>(user);
    const qint64 n = s->file->read(buffer, qint64(size * count));
    // Zero means the end of the file to libcurl, so a read error needs its own code to avoid
    // passing for a complete file.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    auto* s = static_cast<TUploadState*>(user);
    // An empty function means nobody follows the progress, and the transfer runs on. Otherwise it
    // gets the bytes sent so far and stops the upload by returning false.
    if (*s->progress && !(*s->progress)(qint64(ulnow)))
        return 1;
    return 0;
}

} // namespace

void TFtpUpload::Upload(const QString& localFile, const std::function<bool(qint64)>& progress)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Finner ikke filen %1").arg(localFile));
    // The file gets its local name on the server, without the local folders.
    const QString name = QFileInfo(localFile).fileName();
    RequirePlainName(name, QStringLiteral("filnavnet"));
    TUploadState state{&file, &progress};
    CURL* c = FImpl->curl;
    libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    libcurl::curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    libcurl::curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadChunk);
    libcurl::curl_easy_setopt(c, CURLOPT_READDATA, &state);
    libcurl::curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    libcurl::curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    libcurl::curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    libcurl::curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    // Runs on return and on exception alike. It is declared after file and state and so destroyed
    // before them, which means the handle never keeps pointers to dead variables.
    struct Reset {
        CURL* c;
        ~Reset()
        {
            libcurl::curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
            libcurl::curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
            libcurl::curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
            libcurl::curl_easy_setopt(c, CURLOPT_XFERINFODATA, nullptr);
        }
    } reset{c};
    Perform(EncodePath(FDir) + QString::fromLatin1(QUrl::toPercentEncoding(name)), "Sending av filen");
}

void TFtpUpload::MoveTo(const QString& fileName, const QString& finalDir)
{
    RequirePlainName(fileName, QStringLiteral("filnavnet"));
    RequirePlainName(finalDir, QStringLiteral("katalognavnet"));
    // The target goes to the server as it stands, so a leading slash counts from the server's
    // root, unlike in ChangeDirectory. "/ferdig" and "a.txt" give "/ferdig/a.txt".
    QString target = finalDir;
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    target += fileName;
    // FTP commands take the plain name; percent-encoding belongs in the URL only.
    const QByteArray from = (QStringLiteral("RNFR ") + fileName).toUtf8();
    const QByteArray to = (QStringLiteral("RNTO ") + target).toUtf8();
    // The order matters: the server accepts RNTO only straight after RNFR. The list holds its own
    // copies of the strings.
    curl_slist* commands = libcurl::curl_slist_append(nullptr, from.constData());
    commands = libcurl::curl_slist_append(commands, to.constData());
    CURL* c = FImpl->curl;
    libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    // These commands are sent after libcurl has gone into FDir, which is why RNFR can do with the
    // bare file name.
    libcurl::curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands);
    try {
        Perform(EncodePath(FDir), "Flytting av filen");
    } catch (...) {
        // The handle only points at the list, so the option is cleared before the list is freed.
        // Left in place, it would also repeat the move at the next step.
        libcurl::curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
        libcurl::curl_slist_free_all(commands);
        throw;
    }
    libcurl::curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    libcurl::curl_slist_free_all(commands);
}

void TFtpUpload::Disconnect()
{
    // Does nothing without a handle, so it can be called repeatedly, as Connect and the destructor
    // do.
    if (FImpl && FImpl->curl) {
        libcurl::curl_easy_cleanup(FImpl->curl);
        FImpl->curl = nullptr;
    }
}

namespace {

// Appends, because libcurl may deliver a listing in several pieces.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

size_t WriteChunk(char* data, size_t size, size_t count, void* user)
{
    const qint64 n = static_cast<QFile*>(user)->write(data, qint64(size * count));
    // Zero instead of the byte count makes libcurl break off, so a failed write to disk ends as a
    // failed download.
    return n < 0 ? 0 : size_t(n);
}

} // namespace

QStringList TFtpUpload::List()
{
    QByteArray listing;
    CURL* c = FImpl->curl;
    libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    // Asks for bare names, one per line, without sizes and dates.
    libcurl::curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    libcurl::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    libcurl::curl_easy_setopt(c, CURLOPT_WRITEDATA, &listing);
    // Puts Discard back, so that later steps do not write into listing after it is gone.
    struct Reset {
        CURL* c;
        ~Reset()
        {
            libcurl::curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
            libcurl::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
            libcurl::curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
            libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        }
    } reset{c};
    Perform(EncodePath(FDir), "Liste over filer");
    QStringList names;
    // Lines may end in CR LF; the CR is removed, and the empty piece after the last line break is
    // skipped.
    for (const QByteArray& line : listing.split('\n')) {
        const QString name = QString::fromUtf8(line).remove(QLatin1Char('\r'));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void TFtpUpload::Download(const QString& fileName, const QString& localFile)
{
    RequirePlainName(fileName, QStringLiteral("filnavnet"));
    QFile file(localFile);
    // Append keeps what an earlier, broken download left behind, and the transfer continues from
    // there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Kan ikke skrive filen %1").arg(localFile));
    CURL* c = FImpl->curl;
    libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    // With 1000 bytes already on disk the server is asked to start at byte 1000; a new file has
    // size 0 and is fetched whole.
    libcurl::curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(file.size()));
    libcurl::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteChunk);
    libcurl::curl_easy_setopt(c, CURLOPT_WRITEDATA, &file);
    struct Reset {
        CURL* c;
        ~Reset()
        {
            // An offset left on the handle would make a later transfer start in the middle of its
            // file.
            libcurl::curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0));
            libcurl::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
            libcurl::curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
            libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        }
    } reset{c};
    Perform(EncodePath(FDir) + QString::fromLatin1(QUrl::toPercentEncoding(fileName)), "Henting av filen");
}

void TFtpUpload::Delete(const QString& fileName)
{
    RequirePlainName(fileName, QStringLiteral("filnavnet"));
    const QByteArray command = (QStringLiteral("DELE ") + fileName).toUtf8();
    curl_slist* commands = libcurl::curl_slist_append(nullptr, command.constData());
    CURL* c = FImpl->curl;
    libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    libcurl::curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands);
    // Clears the option before freeing the list, so the next step does not send the command again.
    struct Reset {
        CURL* c;
        curl_slist* list;
        ~Reset()
        {
            libcurl::curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
            libcurl::curl_slist_free_all(list);
        }
    } reset{c, commands};
    Perform(EncodePath(FDir), "Sletting av filen");
}

qint64 TFtpUpload::RemoteSize(const QString& fileName)
{
    RequirePlainName(fileName, QStringLiteral("filnavnet"));
    CURL* c = FImpl->curl;
    // With no body wanted, libcurl asks for facts about the file and does not fetch it.
    libcurl::curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    try {
        Perform(EncodePath(FDir) + QString::fromLatin1(QUrl::toPercentEncoding(fileName)), "Størrelsen på filen");
    } catch (const Exception&) {
        // A missing file is an ordinary answer here and gives -1; other failures go on to the
        // caller.
        if (FImpl->code == CURLE_REMOTE_FILE_NOT_FOUND)
            return -1;
        throw;
    }
    // libcurl also reports -1 when the size is unknown, so the caller cannot tell that from a
    // missing file.
    curl_off_t size = -1;
    libcurl::curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return qint64(size);
}
