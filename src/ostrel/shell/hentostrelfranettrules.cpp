/*
 * Turns the update server's text and bytes into decisions and then into files on disk.
 * VersionNumber and ChangeLines read the version list, DownloadFile fetches bytes into memory,
 * VerifySignature judges such bytes against a key, and InstallPackage unpacks a zip file over a
 * folder. The functions share no state and do not call on each other for these steps, except that
 * ChangeLines relies on VersionNumber. InstallPackage does not look at the signature, so its
 * caller must have had a true result from VerifySignature first. Download and unpacking failures
 * are thrown as Exception, while the version and signature functions answer through their return
 * values.
 */
#include "hentostrelfranettrules.h"

#include "core/exception.h"
#include "core/zipfunctions.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace ostrel::shell {

const char* const kUpdatePublicKeyPem = "-----BEGIN PUBLIC KEY-----\nMCowBQYDK2VwAyEAzp/vzP1V+uabD/fokPDuMcpeuyd2b+xkJfH9CTFNnTA=\n-----END PUBLIC KEY-----\n";

qint64 VersionNumber(const QString& text)
{
    QString digits = text.trimmed();
    // "2025.27.5.0" becomes 20252750. Text with any other character, such as a line describing a
    // change, gives -1, and so does a number too large for 64 bits.
    digits.remove(QLatin1Char('.'));
    if (digits.isEmpty())
        return -1;
    for (QChar c : digits)
        if (!c.isDigit())
            return -1;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : -1;
}

QStringList ChangeLines(const QStringList& versionList, qint64 installedVersion)
{
    QStringList lines;
    // Starting at the installed version means that text above the first version number ends the
    // loop at once, giving an empty list.
    qint64 lastVersion = installedVersion;
    for (const QString& line : versionList) {
        const qint64 v = VersionNumber(line);
        // A line without a version number belongs to the version above it and shares its fate.
        // With 20252740 installed, "2025.27.5.0" and the text below it are kept, and "2025.27.4.0"
        // ends the list.
        if (v >= 0)
            lastVersion = v;
        if (installedVersion >= lastVersion)
            break;
        lines << line;
    }
    return lines;
}

bool VerifySignature(const QByteArray& data, const QByteArray& signatureBase64, const char* publicKeyPem)
{
    const QByteArray signature = QByteArray::fromBase64(signatureBase64.trimmed());
    // A raw Ed25519 signature is exactly 64 bytes, so empty or truncated input ends here.
    if (signature.size() != 64)
        return false;
    // Length -1 makes OpenSSL read up to the terminating NUL, so the key must be a NUL-terminated
    // string.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem, -1), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            &EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes internally, so the digest argument must stay null, and the data is verified
    // in a single call rather than in pieces.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; OpenSSL reports a mismatch as 0 and other errors possibly as negative
    // values, which a plain truth test would accept.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1;
}

QByteArray DownloadFile(const QString& url, const std::function<bool(qint64, qint64)>& progress)
{
    const QUrl u(url);
    if (u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || u.host().isEmpty())
        throw Exception(QStringLiteral("Feil ved nedlasting: oppdateringsserveren må ha en https-adresse (%1)").arg(url));
    QNetworkAccessManager manager;
    QNetworkRequest request(u);
    // Redirects are followed, but not from https down to http, so the scheme check above also
    // holds for the address finally reached.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(60000);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 received, qint64 total) {
            // Qt reports an unknown total as -1, which is passed on as 0. The abort finishes the
            // reply with OperationCanceledError, which is turned into an exception after the loop.
            if (!progress(received, total < 0 ? 0 : total))
                reply->abort();
        });
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw Exception(QStringLiteral("Nedlastingen ble avbrutt."));
    if (reply->error() != QNetworkReply::NoError)
        throw Exception(QStringLiteral("Feil ved nedlasting av %1: %2").arg(u.fileName(), reply->errorString()));
    return reply->readAll();
}

namespace {

// The path of an entry inside the folder, or empty when it would leave it.
QString SafeEntryPath(const QDir& folder, const QString& name)
{
    // Zip names use "/" and are relative, so a leading slash, a backslash or a colon (as in "C:")
    // is refused. Only a whole ".." part counts below: "a/../b" is refused, "a..b" is allowed.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return {};
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    return folder.absoluteFilePath(name);
}

} // namespace

void InstallPackage(const QString& packageFile, const QString& folder, const QString& programFile)
{
    int error = 0;
    const QByteArray path = QFile::encodeName(packageFile);
    std::unique_ptr<zip_t, decltype(&libzip::Discard)> archive(libzip::zip_open(path.constData(), ZIP_RDONLY, &error), &libzip::Discard);
    if (!archive)
        throw Exception(QStringLiteral("Feil ved utpakking av filen %1\r\nFilen er ikke et gyldig zip-arkiv.").arg(packageFile));
    const QDir target(folder);
    const zip_int64_t count = libzip::zip_get_num_entries(archive.get(), 0);
    QStringList names;
    // All names are checked before the first change on disk, so one bad entry refuses the whole
    // package with the folder untouched. The names are kept in index order for the second pass.
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(libzip::zip_get_name(archive.get(), zip_uint64_t(i), 0));
        if (SafeEntryPath(target, name).isEmpty())
            throw Exception(QStringLiteral("Feil ved utpakking av filen %1\r\nPakken har en fil utenfor programmappen: %2")
                                .arg(packageFile, name));
        names << name;
    }

    // The running program file is kept as .OLD; the package brings the new one.
    const QString old = programFile + QStringLiteral(".OLD");
    if (QFile::exists(programFile)) {
        // QFile::rename does not overwrite, so a .OLD left by an earlier update must go first.
        QFile::remove(old);
        if (!QFile::rename(programFile, old))
            throw Exception(QStringLiteral("Klarte ikke å gi programfilen %1 navnet %2").arg(programFile, old));
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = names[int(i)];
        const QString out = SafeEntryPath(target, name);
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(out);
            continue;
        }
        // An archive need not list its folders as entries, so the parent folder is made for each
        // file.
        QDir().mkpath(QFileInfo(out).absolutePath());
        std::unique_ptr<zip_file_t, decltype(&libzip::Close)> entry(libzip::zip_fopen_index(archive.get(), zip_uint64_t(i), 0),
                                                                &libzip::Close);
        if (!entry)
            throw Exception(QStringLiteral("Feil ved utpakking av filen %1\r\n%2").arg(packageFile, name));
        // QSaveFile writes to a temporary file and replaces the target only at commit, so an entry
        // that fails halfway leaves the existing file as it was.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Feil ved utpakking av filen %1\r\n%2").arg(packageFile, file.errorString()));
        char buffer[65536];
        zip_int64_t n;
        while ((n = libzip::zip_fread(entry.get(), buffer, sizeof buffer)) > 0)
            file.write(buffer, n);
        // zip_fread gives 0 at the end of the entry and a negative number on a read error. A
        // failed write is remembered by QSaveFile and makes commit return false.
        if (n < 0 || !file.commit())
            throw Exception(QStringLiteral("Feil ved utpakking av filen %1\r\n%2").arg(packageFile, name));
        zip_stat_t st;
        if (libzip::zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) == 0) {
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            // For entries made on Unix the upper 16 bits hold the file mode. With 0755 the test
            // against 0111 is non-zero, so execute permission is added for owner, group and
            // others; 0644 adds nothing.
            if (libzip::zip_file_get_external_attributes(archive.get(), zip_uint64_t(i), 0, &system, &attributes) == 0 &&
                system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0111))
                QFile::setPermissions(out, QFile::permissions(out) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        }
    }
}

} // namespace ostrel::shell
