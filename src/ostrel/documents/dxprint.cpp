/*
 * Turns a printer name into an address through the settings, then opens a file, serial device or
 * socket for it. Open resolves the name and stores the device in FHandle, Write sends bytes
 * through it, and Close ends the job and clears it; a non-null FHandle is what counts as an open
 * job. The lookups read from the root of the settings and restore the caller's group afterwards.
 */
#include "dxprint.h"

#include "core/datamodul.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

namespace ostrel::documents {

namespace {
const QString kPrinters = QStringLiteral("Etikettskrivere/Skrivere");
const QString kDefault = QStringLiteral("Etikettskrivere/Standardskriver");
constexpr int kConnectMs = 5000;
constexpr int kWriteMs = 10000;
// The printers are the workstation's, whatever group a caller has open on the settings.
class TRootGroup {
public:
    // Notes the caller's group path before leaving it, since keys such as kPrinters count from the
    // root; the destructor enters that path again.
    explicit TRootGroup(QSettings& settings) : FSettings(settings), FGroup(settings.group())
    {
        while (!FSettings.group().isEmpty())
            FSettings.endGroup();
    }
    ~TRootGroup()
    {
        if (!FGroup.isEmpty())
            FSettings.beginGroup(FGroup);
    }
    TRootGroup(const TRootGroup&) = delete;
    TRootGroup& operator=(const TRootGroup&) = delete;

private:
    QSettings& FSettings;
    QString FGroup;
};
} // namespace

TLabelPrinterAddress ParseLabelPrinterAddress(const QString& text)
{
    TLabelPrinterAddress a;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)) {
        const QUrl url(t);
        if (!url.isValid() || url.host().isEmpty())
            return a;
        // Kind stays None until host and port have passed, so a refused address makes Open return
        // false.
        const int port = url.port(9100);
        if (port <= 0 || port > 65535)
            return a;
        a.Kind = TLabelPrinterAddress::Socket;
        a.Host = url.host();
        a.Port = quint16(port);
    } else if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) && t.size() > 5) {
        a.Kind = TLabelPrinterAddress::File;
        // Cuts the prefix by its length: "file:/tmp/a.prn" gives "/tmp/a.prn".
        a.Path = t.mid(5);
    } else if (t.startsWith(QLatin1String("serial:"), Qt::CaseInsensitive) && t.size() > 7) {
        a.Kind = TLabelPrinterAddress::Serial;
        a.Path = t.mid(7);
    }
    return a;
}

QStringList LabelPrinterNames(QSettings& settings)
{
    const TRootGroup root(settings);
    settings.beginGroup(kPrinters);
    QStringList names = settings.childKeys();
    settings.endGroup();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString DefaultLabelPrinterName(QSettings& settings)
{
    const TRootGroup root(settings);
    return settings.value(kDefault).toString();
}

TLabelPrinterAddress LabelPrinterAddress(QSettings& settings, const QString& name)
{
    if (name.isEmpty())
        return {};
    const TRootGroup root(settings);
    const QString key = kPrinters + QLatin1Char('/') + name;
    // An entry in the settings wins over the COM rule, even when its text parses to None.
    if (settings.contains(key))
        return ParseLabelPrinterAddress(settings.value(key).toString());
    // The serial ports by their usual names: COM1 is the first serial device.
    static const QRegularExpression com(QStringLiteral("^COM([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    // "com3" gives /dev/ttyS2; "COM10" does not match and ends as None.
    if (const auto m = com.match(name.trimmed()); m.hasMatch())
        return ParseLabelPrinterAddress(QStringLiteral("serial:/dev/ttyS%1").arg(m.captured(1).toInt() - 1));
    return {};
}

} // namespace ostrel::documents

using namespace ostrel::documents;

namespace {
QSettings* gSettings = nullptr;

QSettings* Settings()
{
    // A pointer given to SetSettings goes first and is not owned here, so it must outlive its use.
    // Null returns to the data module's settings.
    if (gSettings)
        return gSettings;
    return dmDataModul ? &dmDataModul->OstrelRegistry() : nullptr;
}
} // namespace

void TDxPrinter::SetSettings(QSettings* settings)
{
    gSettings = settings;
}

TDxPrinter::TDxPrinter() = default;

TDxPrinter::~TDxPrinter()
{
    Close();
}

bool TDxPrinter::Open()
{
    // Ends a job still open, so a failure further down leaves FHandle null and Active() false.
    Close();
    QSettings* settings = Settings();
    if (!settings)
        return false;
    const QString name = Printer.isEmpty() ? DefaultLabelPrinterName(*settings) : Printer;
    const TLabelPrinterAddress a = LabelPrinterAddress(*settings, name);
    switch (a.Kind) {
    case TLabelPrinterAddress::None:
        return false;
    case TLabelPrinterAddress::File:
    case TLabelPrinterAddress::Serial: {
        auto file = std::make_unique<QFile>(a.Path);
        // Unbuffered hands the bytes to the serial device as they are written instead of holding
        // them in QFile's buffer.
        const auto mode = a.Kind == TLabelPrinterAddress::File ? QIODevice::WriteOnly | QIODevice::Truncate
                                                               : QIODevice::WriteOnly | QIODevice::Unbuffered;
        if (!file->open(mode))
            return false;
        FHandle = std::move(file);
        break;
    }
    case TLabelPrinterAddress::Socket: {
        auto socket = std::make_unique<QTcpSocket>();
        // This only starts the connection; the wait below blocks for up to kConnectMs.
        socket->connectToHost(a.Host, a.Port, QIODevice::WriteOnly);
        if (!socket->waitForConnected(kConnectMs))
            return false;
        FHandle = std::move(socket);
        break;
    }
    }
    // Called once FHandle is set, so the handler can already write to the job.
    if (OnOpen)
        OnOpen();
    return true;
}

bool TDxPrinter::Write(const QByteArray& s)
{
    if (s.isEmpty() || !FHandle)
        return false;
    if (FHandle->write(s) != s.size())
        return false;
    // A socket's write only queues the bytes. The loop returns true when the queue is empty;
    // kWriteMs limits each wait, not the whole transfer.
    if (auto* socket = qobject_cast<QTcpSocket*>(FHandle.get())) {
        while (socket->bytesToWrite() > 0)
            if (!socket->waitForBytesWritten(kWriteMs))
                return false;
    }
    return true;
}

void TDxPrinter::Close()
{
    if (!FHandle)
        return;
    if (auto* socket = qobject_cast<QTcpSocket*>(FHandle.get())) {
        // Bytes still queued are sent before the connection closes. It may already be closed here,
        // and then there is nothing to wait for.
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(kConnectMs);
    } else if (auto* file = qobject_cast<QFile*>(FHandle.get())) {
        file->close();
    }
    FHandle.reset();
}

void TDxPrinter::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}
