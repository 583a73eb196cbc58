// The files handed to accounting systems: text in Windows-1252 ("ANSI"), written whole under a
// temporary name beside the final one and put in place only after the transfer that recorded
// them has committed, so a failure leaves no half file behind and a crash never leaves a
// complete file whose invoices are not marked as transferred.
#pragma once

#include "core/utilities.h" // EncodeWindows1252

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::accounting {

// ISO-8859-1 bytes of the text; a character it lacks becomes "?".
QByteArray EncodeLatin1(const QString& text);
// The file of one part of a run: C:/Eksport/Dagsoppgjor.txt and 110 give
// C:/Eksport/Dagsoppgjor_110.txt (an M3 division, a DI owner department).
QString NumberedFileName(const QString& baseName, int number);

class TRegnskapsfil {
public:
    // latin1: the file is ISO-8859-1 rather than Windows-1252.
    explicit TRegnskapsfil(QString fileName, bool latin1 = false);
    ~TRegnskapsfil(); // removes the temporary file unless it was put in place
    TRegnskapsfil(const TRegnskapsfil&) = delete;
    TRegnskapsfil& operator=(const TRegnskapsfil&) = delete;

    const QString& FileName() const { return FFileName; }
    void Append(const QString& text) { FText += text; }
    const QString& Text() const { return FText; }
    bool IsBlank() const { return FText.trimmed().isEmpty(); }
    // Writes the text to the temporary name; raises "En feil oppstod ved oppretting av filen
    // %s (%d)" when it cannot.
    void Write();
    // Replaces the final file with the written one.
    void PutInPlace();
    // Removes the final file again (the transfer failed after it was put in place).
    void Withdraw();
    QString TempName() const;

private:
    friend void CommitAndPutInPlace(const std::function<void()>&, const QList<TRegnskapsfil*>&);
    QString FFileName;
    QString FText;
    bool FWritten = false, FInPlace = false, FLatin1 = false, FKept = false;
};

// Commits the run that recorded the written files, and only then puts them in place. A
// failed commit leaves no file. A file that cannot be put in place after the commit stays
// under its temporary name, which the raised message gives.
void CommitAndPutInPlace(const std::function<void()>& commit, const QList<TRegnskapsfil*>& files);

} // namespace ostrel::accounting
