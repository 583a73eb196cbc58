// Reads the version block that the build embeds into every program file (see
// verinfoblock.h). Like a Windows version resource it is read from the file on disk,
// so any program file can be inspected, not only the running one.
#pragma once

#include "core/exception.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

class EVerInfoError : public Exception {
public:
    using Exception::Exception;
};
class ENoVerInfoError : public Exception {
public:
    using Exception::Exception;
};
class eNoFixeVerInfo : public Exception {
public:
    using Exception::Exception;
};

enum class TVerInfoType {
    viCompanyName,
    viFileDescription,
    viFileVersion,
    viInternalName,
    viLegalCopyright,
    viLegalTrademarks,
    viOriginalFilename,
    viProductName,
    viProductVersion,
    viComments
};

class TVerInfoRes {
public:
    // Raises ENoVerInfoError "No Version Info Available." when the file has no block,
    // EVerInfoError when it cannot be read or has no translation, eNoFixeVerInfo when the
    // fixed part is missing or short.
    explicit TVerInfoRes(const QString& aFileName);

    QString GetPreDefKeyString(TVerInfoType aVerKind) const;
    QString GetUserDefKeyString(const QString& aKey) const;
    QString FileVersion() const;
    QString ProductVersion() const;
    QString FileOS() const;
    const QStringList& FileFlags() const { return FFileFlags; }
    QString FileName() const { return FFileName; }

    // Parses a raw block as found in a file; exposed so the reader can be tested on
    // blocks that no build would produce.
    static TVerInfoRes FromBlock(const QByteArray& block);

    // The raw block of the version section of an ELF file; empty when there is none.
    static QByteArray ReadBlockFromFile(const QString& fileName);

private:
    TVerInfoRes() = default;
    void Parse(const QByteArray& block);
    QString QueryString(const QString& path) const;

    QString FFileName;
    QByteArray FBlock;
    std::uint16_t FLanguage = 0;
    std::uint16_t FCodePage = 0;
    std::uint32_t FFixed[13] = {};
    QHash<QString, QString> FStrings;
    QStringList FFileFlags;
};

// The file version of the running program (the splash windows show it); the build's own
// version when the program file carries no version block.
QString ProgramFileVersion();
