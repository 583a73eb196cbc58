// Icons made from PNG files give the pixmaps, sizes and looks Qt's own engine gives for the
// same pictures, for every size, mode and state asked, and read a file only when a pixmap is
// first asked at a size that picture serves.
#include "core/ui/lazypngicon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LazyPngIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ostrel::ui::InstallLazyPngIcons();
        ASSERT_TRUE(FDir.isValid());
    }

    // A picture of one colour with a mark in a corner, so that scaling and the disabled look show.
    QString Picture(const QString& name, int side, QColor colour)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        QPainter p(&image);
        p.fillRect(0, 0, side / 2, side / 4, Qt::black);
        p.end();
        const QString file = FDir.filePath(name);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }

    QTemporaryDir FDir;
};

TEST_F(LazyPngIconTest, GivesWhatQtsEngineGivesForEverySizeModeAndState)
{
    struct File {
        QString Path;
        int Side;
        QIcon::State State;
        bool SizeGiven;
    };
    const QList<File> files = {
        {Picture("liten.png", 16, Qt::red), 16, QIcon::Off, true},
        {Picture("middels.png", 32, Qt::green), 32, QIcon::Off, false}, // its size from the file
        {Picture("stor.png", 128, Qt::blue), 128, QIcon::Off, true},
        {Picture("paa.png", 24, Qt::yellow), 24, QIcon::On, true},
    };
    QIcon lazy, decoded; // decoded: Qt's engine, given the pictures themselves
    for (const File& f : files) {
        lazy.addFile(f.Path, f.SizeGiven ? QSize(f.Side, f.Side) : QSize(), QIcon::Normal, f.State);
        decoded.addPixmap(QPixmap(f.Path), QIcon::Normal, f.State);
    }
    for (QIcon::State state : {QIcon::Off, QIcon::On}) {
        EXPECT_EQ(lazy.availableSizes(QIcon::Normal, state), decoded.availableSizes(QIcon::Normal, state));
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (int side : {8, 16, 20, 24, 32, 48, 128, 200}) {
                const QSize size(side, side);
                SCOPED_TRACE(testing::Message() << "side " << side << " mode " << mode << " state " << state);
                EXPECT_EQ(lazy.actualSize(size, mode, state), decoded.actualSize(size, mode, state));
                EXPECT_EQ(lazy.pixmap(size, mode, state).toImage(), decoded.pixmap(size, mode, state).toImage());
                // For a device of its own ratio, whatever the program's.
                for (const qreal ratio : {1.0, 2.0}) {
                    const QPixmap drawn = lazy.pixmap(size, ratio, mode, state);
                    const QPixmap wanted = decoded.pixmap(size, ratio, mode, state);
                    EXPECT_EQ(drawn.toImage(), wanted.toImage()) << "at " << ratio;
                    EXPECT_EQ(drawn.devicePixelRatio(), wanted.devicePixelRatio()) << "at " << ratio;
                }
            }
    }
    // Painted into a rectangle, as a tool button draws it, on devices of either ratio.
    for (const qreal ratio : {1.0, 2.0}) {
        QImage a(80, 80, QImage::Format_ARGB32_Premultiplied);
        a.setDevicePixelRatio(ratio);
        a.fill(Qt::white);
        QImage b = a;
        QPainter pa(&a), pb(&b);
        lazy.paint(&pa, QRect(4, 4, 20, 20), Qt::AlignCenter, QIcon::Disabled);
        decoded.paint(&pb, QRect(4, 4, 20, 20), Qt::AlignCenter, QIcon::Disabled);
        pa.end();
        pb.end();
        EXPECT_EQ(a, b) << ratio;
    }
}

TEST_F(LazyPngIconTest, ReadsAFileOnlyWhenItsSizeIsFirstDrawn)
{
    // Sizes in the pixels drawn: at twice the scale, an icon of 8 is 16 of them.
    const auto drawn = [](const QIcon& icon, int pixels) {
        return icon.pixmap(QSize(pixels, pixels) / qGuiApp->devicePixelRatio());
    };
    const QString small = Picture("liten.png", 16, Qt::red), large = Picture("stor.png", 128, Qt::blue);
    QIcon icon;
    icon.addFile(small, QSize(16, 16));
    icon.addFile(large, QSize(128, 128));
    EXPECT_EQ(drawn(icon, 16).toImage().pixelColor(15, 15), QColor(Qt::red));
    // The large picture was never read: gone now, the small one serves in its place.
    ASSERT_TRUE(QFile::remove(large));
    const QPixmap asked = drawn(icon, 128);
    EXPECT_EQ(asked.size(), QSize(16, 16));
    EXPECT_EQ(asked.toImage().pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});

    // A file that is not there, or is no picture, makes no icon.
    QIcon missing;
    missing.addFile(FDir.filePath("finnes-ikke.png"), QSize(16, 16));
    EXPECT_TRUE(missing.isNull());
    QFile text(FDir.filePath("tekst.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("ikke et bilde");
    text.close();
    QIcon noPicture(text.fileName());
    EXPECT_TRUE(noPicture.isNull());
    EXPECT_TRUE(noPicture.pixmap(16).isNull());

    // A picture of another format under a PNG's name is read as what it is.
    QImage bmp(16, 16, QImage::Format_RGB32);
    bmp.fill(Qt::green);
    const QString named = FDir.filePath("egentlig-bmp.png");
    ASSERT_TRUE(bmp.save(named, "BMP"));
    QIcon mislabelled;
    mislabelled.addFile(named, QSize(16, 16));
    EXPECT_EQ(mislabelled.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::green));
}

} // namespace
