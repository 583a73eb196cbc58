// "Last ned EDI faktura filer...": the files of a server's incoming folder are fetched into
// the download folder, each read into invoice controls on its own, then, when the user
// wants it, deleted from the server, and those still in the download folder moved to the
// backup folder. Every step reports through the dialog service. The fetch and the deletion
// are jobs of the REST service ("FtpHenting", "FtpSletting"), which alone reads the server's
// password; it reads the server's address and folders from the row itself.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::receivables {

class TFakturakontrollImport;

// An EdiServer row as the program's side of the fetch uses it: the local folders.
struct TEdiServerFil {
    QString Id, NedlastKatalog, BackupKatalog;
};

struct TFakturakontrollHentingResultat {
    QStringList Listed, Read, Deleted;
};

// Runs the fetch; raises the error of a file that could not be read after the summary, the
// deletion and the moves of those read before it.
TFakturakontrollHentingResultat HentFakturafiler(const TEdiServerFil& server, TFakturakontrollImport& import,
                                                 const std::function<void(const QString&)>& status);

} // namespace ostrel::receivables
