// The import of an OCR giro file into a payment batch: every transaction is matched to an
// invoice by its KID and becomes a payment line by the line rules, with the bank's details
// beside it. The lines are written by one database call, so a file is imported whole or not
// at all, and a transmission already imported is refused. The file then moves to the folder
// Backup beside it under a time-stamped name.
#pragma once

#include "innbetalingrules.h"
#include "ocr.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel::receivables {

struct TOcrImportResultat {
    TCurrency Importert;
    TCurrency Forkastet;
    QList<int> Linjer;    // the new line ids, in file order
    QStringList Meldinger; // the notes of the run, in order, for the user
    QString Backup;       // where the file went; empty when it could not be moved
};

class TOcrImport {
public:
    TOcrImport(const QString& connectionName, const TSpor& spor) : FConnection(connectionName), FSpor(spor) {}

    // Reads fileName and imports it into batch ibId. Returns false when a question was
    // declined (nothing imported). Throws Exception when the file or the import is refused.
    bool Importer(int ibId, const QString& fileName, TOcrImportResultat& resultat);
    // The import of a transmission already read (the part that needs no file).
    bool Importer(int ibId, const TForsendelse& forsendelse, const QString& fileName, TOcrImportResultat& resultat);

    // The clock of the date checks and of the backup name.
    QDateTime Now = QDateTime::currentDateTime();

private:
    QString FConnection;
    TSpor FSpor;
};

} // namespace ostrel::receivables
