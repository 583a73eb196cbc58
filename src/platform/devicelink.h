// The docked hand terminal as a device folder: the terminal's storage, mounted over USB, is a
// folder of the workstation set per user. A device path such as "\My Documents\data.txt"
// names a file below that folder and never one outside it. One TDeviceLink serves one
// transfer: Connect, one to three file operations, then it is dropped.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace ostrel::platform {

// Progress of a copy to the device, after every block: the bytes written so far and the
// file's size.
using TCopyProgress = std::function<void(std::uint32_t bytesCopied, std::uint32_t bytesTotal)>;

class TDeviceLink {
public:
    // The largest block written to the device at once.
    static constexpr std::uint32_t BlockSize = 65535;

    // folder: where the terminal's storage is mounted; waitMs: how long Connect waits for it.
    explicit TDeviceLink(QString folder, int waitMs = 5000);

    // Waits until the device folder is there; fails with "Klarte ikke å koble til terminalen".
    void Connect();
    bool Connected() const { return FConnected; }
    QString Folder() const { return FFolder; }

    // The local file a device path names: its parts below the device folder, each matched to
    // an existing entry without regard to case, as the terminal's file system does. Fails
    // with "Ugyldig filnavn på terminalen (%s)" for a path that would leave the folder.
    QString LocalPath(const QString& devicePath) const;

    // Copies the device file whole to the local file, replacing it; a missing device file is
    // made empty first, so the local file is then empty.
    void CopyFileFromTerminal(const QString& sourceFile, const QString& targetFile);
    // Copies the local file to the device, replacing it, in blocks of BlockSize with progress
    // after each; an empty file makes one pass and one callback (0, 0).
    void CopyFileToTerminal(const QString& sourceFile, const QString& targetFile, const TCopyProgress& callback);
    // Deletes the device file; fails with "Eg feil oppstod ved sletting av filen %s".
    void DeleteFileOnTerminal(const QString& fileName);

private:
    void RequireConnected() const;
    QString FFolder;
    int FWaitMs;
    bool FConnected = false;
};

} // namespace ostrel::platform
