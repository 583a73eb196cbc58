// The generated file a reader's throughput is measured on, and the figures of such a run.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include "benchratio.h"

namespace ostrel::bench {

// A file beside the program (in the build tree) for the run; it goes with the object.
struct TBenchFile {
    QTemporaryDir Dir;
    QString Path;
    qint64 Size = 0;

    TBenchFile(const QString& program, const QString& name, const QByteArray& bytes)
        : Dir(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program + QStringLiteral("-XXXXXX")),
          Path(Dir.filePath(name)), Size(bytes.size())
    {
        QFile f(Path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
            std::exit(2);
        }
    }
};

// Compares the reader with its floor on the file, prints both and the reader's throughput
// against the goal in MB/s; returns whether it is met.
inline bool CompareThroughput(const std::string& label, const TBenchFile& file, const TSide& reader, const TSide& bare,
                              double goalMbs)
{
    const int rounds = Rounds(7);
    const TComparison c = CompareInterleaved(reader, bare, rounds, 1);
    Report(label + " on " + std::to_string(file.Size / 1000000) + " MB", reader, bare, c, 0, rounds, 1);
    const double mbs = double(file.Size) / 1e6 / (c.SubjectMs / 1000);
    const bool met = mbs >= goalMbs;
    std::printf("  reader %.0f MB/s, floor %.0f MB/s (goal at least %.0f MB/s: %s)\n", mbs,
                double(file.Size) / 1e6 / (c.BaselineMs / 1000), goalMbs, met ? "met" : "NOT met");
    std::fflush(stdout);
    return met;
}

} // namespace ostrel::bench
