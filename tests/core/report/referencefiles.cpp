/*
 * Compares a test's output with a stored reference, as text or as rendered PDF pages. Both
 * comparisons answer an empty string for a match and otherwise describe the first difference
 * found, so a test can show the answer as its failure message. When references are being updated,
 * the output is saved first and then compared through the same code, so one that could not be
 * saved is still reported.
 */
#include "referencefiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString DataPath(const QString& name)
{
    return qEnvironmentVariable("OSTREL_TEST_DATA") + u'/' + name;
}

bool Updating()
{
    return qEnvironmentVariable("OSTREL_UPDATE_REFERENCES") == QStringLiteral("1");
}

} // namespace

// A program that cannot start, runs past a minute, crashes or ends with another code gives a
// recorded failure and an empty text; the caller goes on.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString CompareText(const QString& name, const QString& actual)
{
    const QString path = DataPath(name);
    if (Updating()) {
        QDir().mkpath(QFileInfo(path).path());
        // This file is closed at the end of the block, so the text is on disk before it is opened
        // again for reading.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(actual.toUtf8());
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("reference %1 is missing").arg(path);
    const QString expected = QString::fromUtf8(f.readAll());
    if (expected == actual)
        return {};
    const QStringList e = expected.split(u'\n'), a = actual.split(u'\n');
    // value() answers an empty string past the end, so texts of unequal length can be compared. If
    // they differ only by a final line break, no line differs and the general message below is
    // used.
    for (int i = 0; i < std::max(e.size(), a.size()); ++i)
        if (e.value(i) != a.value(i))
            return QStringLiteral("%1 line %2: expected «%3», got «%4»").arg(name).arg(i + 1).arg(e.value(i), a.value(i));
    return QStringLiteral("%1 differs").arg(name);
}

QString ComparePdfPages(const QString& name, const QString& pdfFile)
{
    QTemporaryDir dir;
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), pdfFile, dir.filePath(QStringLiteral("p"))});
    // pdftoppm pads page numbers to equal width, so order by name is page order. The references
    // are numbered without padding.
    QStringList pages = QDir(dir.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    if (pages.isEmpty())
        return QStringLiteral("no pages rendered from %1").arg(pdfFile);
    for (int i = 0; i < pages.size(); ++i) {
        const QString ref = DataPath(QStringLiteral("%1-%2.png").arg(name).arg(i + 1));
        const QImage actual = QImage(dir.filePath(pages[i])).convertToFormat(QImage::Format_Grayscale8);
        if (Updating())
            actual.save(ref, "PNG");
        const QImage expected = QImage(ref).convertToFormat(QImage::Format_Grayscale8);
        if (expected.isNull())
            return QStringLiteral("reference %1 is missing").arg(ref);
        if (expected.size() != actual.size())
            return QStringLiteral("page %1 has another size").arg(i + 1);
        // Small differences in edge smoothing are let through: a pixel counts when its grey
        // differs by more than 96 of 255. On a page of 165 by 234 pixels, 386 such pixels pass and
        // 387 fail.
        qint64 far = 0;
        for (int y = 0; y < actual.height(); ++y) {
            const uchar* a = actual.constScanLine(y);
            const uchar* b = expected.constScanLine(y);
            for (int x = 0; x < actual.width(); ++x)
                far += std::abs(int(a[x]) - int(b[x])) > 96;
        }
        if (far * 100 > qint64(actual.width()) * actual.height())
            return QStringLiteral("page %1: %2 pixels differ").arg(i + 1).arg(far);
    }
    // Extra pages were caught above as missing references. Here a reference for the page after the
    // last means the output has become shorter; updating does not delete it.
    if (!QFile::exists(DataPath(QStringLiteral("%1-%2.png").arg(name).arg(pages.size() + 1))))
        return {};
    return QStringLiteral("fewer pages than the reference");
}
