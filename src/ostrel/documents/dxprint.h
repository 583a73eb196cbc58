// A label printer opened as a raw job: the bytes written go to the printer unchanged, past
// any driver. Where a printer's bytes go is the workstation's setting of that printer's name
// (group "Etikettskrivere" of the user's settings): a file, a serial device or a network
// socket. An empty printer name means the workstation's standard label printer.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

namespace ostrel::documents {

// The address of a label printer as the settings hold it:
//   "tcp://host:port"  a network printer's raw port (port 9100 when none is given)
//   "file:/path"       a file that each job replaces
//   "serial:/dev/tty"  a serial device, written as it is set up by the system
struct TLabelPrinterAddress {
    enum TKind { None, File, Serial, Socket };
    TKind Kind = None;
    QString Path; // File and Serial
    QString Host; // Socket
    quint16 Port = 0;
};
// None for text of another form.
TLabelPrinterAddress ParseLabelPrinterAddress(const QString& text);

// The label printers the settings name, in their order, and the standard one.
QStringList LabelPrinterNames(QSettings& settings);
QString DefaultLabelPrinterName(QSettings& settings);
// The address of a printer by its name; the serial ports COM1 to COM9 are the serial devices
// /dev/ttyS0 to /dev/ttyS8 unless the settings name them. None for any other name.
TLabelPrinterAddress LabelPrinterAddress(QSettings& settings, const QString& name);

} // namespace ostrel::documents

class TDxPrinter {
public:
    TDxPrinter();
    ~TDxPrinter(); // closes an open job

    QString Printer; // empty: the standard label printer
    QString Title;   // the job's document name
    std::function<void()> OnOpen;

    // Opens the printer as a raw job; false when the printer is unknown or cannot be reached.
    bool Open();
    // False for empty bytes, no open job or a failed write.
    bool Write(const QByteArray& s);
    // Ends the open job; nothing when none is open.
    void Close();
    bool Active() const { return FHandle != nullptr; }
    void SetActive(bool active);

    // The settings the printer names are looked up in; the user's settings when unset.
    static void SetSettings(QSettings* settings);

private:
    std::unique_ptr<QIODevice> FHandle;
};
