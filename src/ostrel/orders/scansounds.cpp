/*
 * Builds a warning as a wave in memory and pipes it to a player process, whose signals do the rest
 * after the call has returned. A replaced player takes over before any wave is built. The
 * processes delete themselves through deleteLater, which needs a running event loop.
 */
#include "scansounds.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <numbers>

namespace ostrel::orders {

namespace {

TScanSoundPlayer& Player()
{
    static TScanSoundPlayer player;
    return player;
}

// 16-bit mono PCM of tones one after the other, in a RIFF wave.
QByteArray Wave(std::initializer_list<std::pair<double, int>> tones)
{
    constexpr int rate = 22050;
    QByteArray pcm;
    for (const auto& [hz, ms] : tones) {
        const int n = rate * ms / 1000;
        for (int i = 0; i < n; ++i) {
            // Ramps the first and last 200 samples, about 9 ms, to avoid clicks between tones. A
            // tone of 0 Hz comes out as silence, which makes the pause.
            const double fade = std::min(1.0, std::min(i, n - i) / 200.0);
            const auto s = qint16(std::sin(2 * std::numbers::pi * hz * i / rate) * 12000 * fade);
            const qint16 le = qToLittleEndian(s);
            pcm.append(reinterpret_cast<const char*>(&le), 2);
        }
    }
    QByteArray w;
    const auto u32 = [&w](quint32 v) { v = qToLittleEndian(v); w.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&w](quint16 v) { v = qToLittleEndian(v); w.append(reinterpret_cast<const char*>(&v), 2); };
    w.append("RIFF");
    // The size of what follows this field: the 44 header bytes less the first 8, plus the samples.
    u32(36 + quint32(pcm.size()));
    w.append("WAVEfmt ");
    u32(16);
    // Format 1 is PCM; then come channels, rate, bytes per second, bytes per sample and bits per
    // sample, in the order the wave format fixes.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w.append("data");
    u32(quint32(pcm.size()));
    return w + pcm;
}

void PlayDefault(const QString& name)
{
    const QByteArray wave = ScanSoundWave(name);
    // The first program found is used; the beep is reached only when none is installed.
    for (const char* program : {"paplay", "pw-play", "aplay"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (path.isEmpty())
            continue;
        auto* p = new QProcess;
        // No parent owns the process. A failed start emits no finished, so errorOccurred must
        // delete it too.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        QObject::connect(p, &QProcess::errorOccurred, p, &QObject::deleteLater);
        // The wave is captured by value, as the local may be gone by then; closing the channel
        // tells the player that the sound has ended.
        QObject::connect(p, &QProcess::started, p, [p, wave] {
            p->write(wave);
            p->closeWriteChannel();
        });
        // Each reads the wave from its standard input.
        const QString prog = QString::fromLatin1(program);
        const QStringList args = prog == QLatin1String("aplay")     ? QStringList{QStringLiteral("-q"), QStringLiteral("-")}
                                 : prog == QLatin1String("pw-play") ? QStringList{QStringLiteral("-")}
                                                                    : QStringList{};
        p->start(path, args);
        return;
    }
    QApplication::beep();
}

} // namespace

QByteArray ScanSoundWave(const QString& name)
{
    // Falling tones for an unknown code, two short high ones for an article not on the order.
    if (name == QLatin1String("item_not_found"))
        return Wave({{880, 150}, {440, 300}});
    if (name == QLatin1String("item_not_in_order"))
        return Wave({{1320, 120}, {0, 60}, {1320, 120}});
    return {};
}

void PlayScanSound(const QString& name)
{
    if (Player())
        Player()(name);
    else
        PlayDefault(name);
}

TScanSoundPlayer SetScanSoundPlayer(TScanSoundPlayer player)
{
    // Passing the result back in later restores the earlier player.
    return std::exchange(Player(), std::move(player));
}

} // namespace ostrel::orders
