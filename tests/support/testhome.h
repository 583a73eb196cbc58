// A home of the test program's own for settings, data and caches: a folder made before the
// application object and removed when the program ends. No test then reads the settings of
// the user who runs the suite, or what an earlier run left there, and none writes into them;
// programs a test starts inherit it. Made first in main, before anything asks Qt for a path.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

class TTestHome {
public:
    TTestHome() : FDir(QDir::tempPath() + QStringLiteral("/ostrel-testhome-XXXXXX"))
    {
        if (!FDir.isValid()) {
            std::fprintf(stderr, "Fant ingen plass til testprogrammets hjemmemappe: %s\n",
                         qPrintable(FDir.errorString()));
            std::exit(1);
        }
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QByteArray folder = QFile::encodeName(FDir.filePath(QString::fromLatin1(name).toLower()));
            setenv(name, folder.constData(), 1);
        }
    }

    TTestHome(const TTestHome&) = delete;
    TTestHome& operator=(const TTestHome&) = delete;

private:
    QTemporaryDir FDir;
};
