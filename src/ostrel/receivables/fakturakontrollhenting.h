// "Last ned EDI faktura filer...": the files of a server's incoming folder are fetched into
// the download folder, each read into invoice controls on its own, then, when the user
// wants it, deleted from the server, and those still in the download folder moved to the
// backup folder. Every step reports through the dialog service.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::receivables {

class TFakturakontrollImport;

// An EdiServer row as the fetch uses it; the password is read from the database just before
// the connection and kept nowhere else.
struct TEdiServerFil {
    QString Id, Servernavn, Brukernavn, KildeKatalog, NedlastKatalog, BackupKatalog;
    int Portnr = 0;
    bool Passiv = true;
};

struct TFakturakontrollHentingResultat {
    QStringList Listed, Read, Deleted;
};

// Runs the fetch; raises the error of a file that could not be read after the summary, the
// deletion and the moves of those read before it.
TFakturakontrollHentingResultat HentFakturafiler(const TEdiServerFil& server, TFakturakontrollImport& import,
                                                 const std::function<void(const QString&)>& status);

} // namespace ostrel::receivables
