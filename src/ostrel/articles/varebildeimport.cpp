/*
 * Copies picture files into per-picture folders and keeps the Varebilde rows in step with them.
 * The database can roll back but the file system cannot, so Import and Replace list each file they
 * copy and delete those files when something raises before the commit is done. Import adds new
 * rows and files, while Replace stages the new files under temporary names and moves them into
 * place after the commit. Both rely on FreeFileName to avoid names already taken.
 */
#include "varebildeimport.h"

#include "core/dataset.h"
#include "core/datamodul.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/utilities.h"
#include "core/statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel::articles {

bool IsPictureFile(const QString& fileName)
{
    // Only the part after the last dot counts, in any case: "stol.JPG" is accepted, "stol.jpg.txt"
    // is not.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("gif") ||
           suffix == QLatin1String("jpeg");
}

QStringList PictureFilesOf(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (IsPictureFile(f.fileName()))
            files << f.absoluteFilePath();
    return files;
}

QString SmallPictureFor(const QString& smallFolder, const QString& largeName)
{
    const QDir dir(smallFolder);
    const QString base = QFileInfo(largeName).completeBaseName();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    // The outer loop sets the priority: for "sofa.bmp" a small "sofa.bmp" wins over "sofa.gif",
    // and that over "sofa.jpg". Comparing against the listing ignores case on any file system and
    // returns the name as it is on disk.
    for (const QString& wanted : {largeName, base + QStringLiteral(".GIF"), base + QStringLiteral(".JPG")})
        for (const QString& name : names)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(name);
    return {};
}

QString FreeFileName(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!dir.exists(name))
        return name;
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // With "stol.jpg" and "stol_2.jpg" present the result is "stol_3.jpg". The name is only
    // checked, not reserved, so the file should be created right after.
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(base).arg(n).arg(ext);
        if (!dir.exists(candidate))
            return candidate;
    }
}

TVarebildeImport::TVarebildeImport(const QString& connectionName, const QString& bildeSti, bool bildeStiErKomplett)
    : FConnection(connectionName), FBildeSti(bildeSti), FKomplett(bildeStiErKomplett)
{
}

namespace {

const TStatement kNewId{{.Name = "TVarebildeImport.NyId", .SQL = "select GetID('Vbl_Id')"}};
const TStatement kAdd{{.Name = "TVarebildeImport.Legg",
                       .SQL = "insert into Varebilde (Vbl_Id, Vbl_FilNavn, Vbl_Vbm_Id, Vbl_Vbt_Id) values (:Id, :Navn, :Meny, "
                              ":Type)",
                       .Params = {{"Id", TParamType::Integer}, {"Navn", TParamType::Text}, {"Meny", TParamType::Integer},
                                  {"Type", TParamType::Integer}}}};
const TStatement kFileName{{.Name = "TVarebildeImport.Filnavn",
                            .SQL = "select Vbl_FilNavn from Varebilde where Vbl_Id = :Id",
                            .Params = {{"Id", TParamType::Integer}}}};
const TStatement kSetFileName{{.Name = "TVarebildeImport.SettFilnavn",
                               .SQL = "update Varebilde set Vbl_FilNavn = :Navn where Vbl_Id = :Id",
                               .Params = {{"Navn", TParamType::Text}, {"Id", TParamType::Integer}}}};

void MakeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Kan ikke oprette katalogen ") + folder);
}

// QFile::copy does not overwrite: it fails when the target exists. The target is listed only after
// a successful copy, so the cleanup never deletes a file that was there before.
void CopyFile(const QString& from, const QString& to, QStringList& copied)
{
    if (!QFile::copy(from, to))
        throw Exception(QStringLiteral("Klarte ikke å kopiere %1 til %2.").arg(QDir::toNativeSeparators(from),
                                                                             QDir::toNativeSeparators(to)));
    copied << to;
}

} // namespace

TVarebildeImportResultat TVarebildeImport::Import(const QList<TVarebildeKilde>& pictures, const QVariant& menuId,
                                                  const QVariant& typeId, const std::function<void(int)>& progress)
{
    if (FBildeSti.trimmed().isEmpty())
        throw Exception(QStringLiteral("Bildekatalogen er ikke satt i innstillingene."));
    TVarebildeImportResultat result;
    QStringList copied;
    try {
        TScopedTransaction tx(FConnection);
        for (const TVarebildeKilde& p : pictures) {
            // The id is fetched before the row is inserted because the folder depends on it.
            const int id = kNewId.Value({}, FConnection).toInt();
            // File names are appended directly to this path, so it has to end with a separator.
            const QString folder = PictureFolder(FBildeSti, FKomplett, id);
            MakeFolder(folder);
            MakeFolder(folder + QStringLiteral("thumb"));
            const QString name = FreeFileName(folder, QFileInfo(p.Large).fileName());
            CopyFile(p.Large, folder + name, copied);
            if (!p.Small.isEmpty()) {
                // The small picture keeps its own name, beside the large one's new name when that changed.
                const QString smallName = QFileInfo(p.Small).fileName();
                const QString thumb = folder + QStringLiteral("thumb/");
                // When "sofa.jpg" was stored as "sofa_2.jpg", the small "sofa.gif" becomes
                // "sofa_2.gif", keeping its own extension. FreeFileName then still steps aside for
                // a name taken in the thumb folder.
                const QString wanted = name == QFileInfo(p.Large).fileName()
                                           ? smallName
                                           : QFileInfo(name).completeBaseName() + QLatin1Char('.') + QFileInfo(smallName).suffix();
                CopyFile(p.Small, thumb + FreeFileName(thumb, wanted), copied);
            }
            kAdd.Exec({{QStringLiteral("Id"), id}, {QStringLiteral("Navn"), name},
                            {QStringLiteral("Meny"), menuId}, {QStringLiteral("Type"), typeId}}, FConnection);
            result.Ids << id;
            result.FileNames << name;
            // Called before the commit, so an exception from the callback undoes the whole run.
            if (progress)
                progress(result.Ids.size());
        }
        tx.Commit();
    } catch (...) {
        // Removes the copies of all pictures in the run, not just the failing one, since none of
        // their rows are committed. Folders made on the way stay.
        for (const QString& f : copied)
            QFile::remove(f);
        throw;
    }
    return result;
}

QString TVarebildeImport::Replace(int id, const QString& large, const QString& small)
{
    if (FBildeSti.trimmed().isEmpty())
        throw Exception(QStringLiteral("Bildekatalogen er ikke satt i innstillingene."));
    const QString oldName =
        kFileName.Value({{QStringLiteral("Id"), id}}, FConnection)
            .toString();
    const QString folder = PictureFolder(FBildeSti, FKomplett, id);
    const QString thumbs = folder + QStringLiteral("thumb/");
    MakeFolder(folder);
    MakeFolder(thumbs);
    const QString wanted = QFileInfo(large).fileName();
    // Without this test FreeFileName would find the picture's own file and turn "sofa.jpg" into
    // "sofa_2.jpg". A new name, say "stol.jpg", still gives way to another file and becomes
    // "stol_2.jpg".
    const bool sameName = !oldName.isEmpty() && wanted == oldName;
    const QString name = sameName ? wanted : FreeFileName(folder, wanted);
    // The small picture under the picture's own name, the first place it is looked for; names
    // are one picture's each in a folder, so it takes no other picture's small one.
    const QString thumbName = name;

    // New files go in under names of their own first, and take their places only after the
    // commit, so a failure leaves the picture as it was.
    const QString stage = QStringLiteral(".erstatt-%1-").arg(id);
    QStringList copied;
    try {
        TScopedTransaction tx(FConnection);
        kSetFileName.Exec({{QStringLiteral("Navn"), name}, {QStringLiteral("Id"), id}}, FConnection);
        // A staged file left from an earlier attempt would make CopyFile fail.
        QFile::remove(folder + stage + name);
        CopyFile(large, folder + stage + name, copied);
        if (!small.isEmpty()) {
            QFile::remove(thumbs + stage + thumbName);
            CopyFile(small, thumbs + stage + thumbName, copied);
        }
        tx.Commit();
    } catch (...) {
        for (const QString& f : copied)
            QFile::remove(f);
        throw;
    }
    const auto place = [&stage](const QString& dir, const QString& file) {
        // QFile::rename does not replace an existing file, so the old one has to go first.
        QFile::remove(dir + file);
        if (!QFile::rename(dir + stage + file, dir + file))
            throw Exception(QStringLiteral("Klarte ikke å flytte %1 på plass.").arg(QDir::toNativeSeparators(dir + file)));
    };
    place(folder, name);
    if (!small.isEmpty())
        place(thumbs, thumbName);
    // With an unchanged name this path already holds the new file, so it is deleted only when the
    // names differ.
    if (!oldName.isEmpty() && oldName != name)
        QFile::remove(folder + oldName);
    return name;
}

} // namespace ostrel::articles
