// Bringing picture files into the picture archive: one row per picture (Varebilde) in the
// archive menu and of the picture type given, the file copied into the picture's folder and
// its small picture into that folder's "thumb" subfolder. All of one run is one transaction;
// when anything fails the rows are rolled back, the files this run copied are removed again and
// the reason is raised. A picture never takes the place of another one's file: when the name is
// taken in the folder, the copy gets a free name ("navn_2.jpg") and the row records that name.
// Source files are not touched here: the caller may delete them once the run has committed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace ostrel::articles {

// Whether a file name has one of the accepted picture extensions (.bmp, .jpg, .gif, .jpeg).
bool IsPictureFile(const QString& fileName);
// The picture files of a folder (no subfolders), in name order.
QStringList PictureFilesOf(const QString& folder);
// The small picture of a large one in a folder of small pictures: the same name, else with
// ".GIF", else with ".JPG" (any case); empty when none is there.
QString SmallPictureFor(const QString& smallFolder, const QString& largeName);
// A name not yet taken in folder: the name itself, else "<base>_2.<ext>", "<base>_3.<ext>", ...
QString FreeFileName(const QString& folder, const QString& name);

struct TVarebildeKilde {
    QString Large; // full path
    QString Small; // full path; empty: none
};

struct TVarebildeImportResultat {
    QList<int> Ids;
    QStringList FileNames; // as stored, one per id
};

class TVarebildeImport {
public:
    // The picture root and whether it is complete come from the settings row.
    TVarebildeImport(const QString& connectionName, const QString& bildeSti, bool bildeStiErKomplett);

    // Imports the pictures, each with its small picture when it has one. progress is called
    // after each picture with the number done.
    TVarebildeImportResultat Import(const QList<TVarebildeKilde>& pictures, const QVariant& menuId, const QVariant& typeId,
                                    const std::function<void(int done)>& progress = {});

    // Gives the archive picture id the file large in place of its present one, and the small
    // picture small (none when empty) in its "thumb" folder under the stored name, where it is
    // looked for first. A file of the same name replaces the picture's own
    // file; a name another file holds in the folder gets a free one. The row changes in one
    // transaction; the old file is removed only once it has committed. Returns the stored name.
    QString Replace(int id, const QString& large, const QString& small);

private:
    QString FConnection;
    QString FBildeSti;
    bool FKomplett;
};

} // namespace ostrel::articles
