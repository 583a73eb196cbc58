// The files handed to accounting systems: text in Windows-1252 ("ANSI"), written whole under a
// temporary name beside the final one and put in place only when the transfer succeeds, so a
// failure leaves no half file behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ostrel::accounting {

// Windows-1252 bytes of the text; a character the code page lacks becomes "?".
QByteArray EncodeWindows1252(const QString& text);
// ISO-8859-1 bytes of the text; a character it lacks becomes "?".
QByteArray EncodeLatin1(const QString& text);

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

private:
    QString TempName() const;
    QString FFileName;
    QString FText;
    bool FWritten = false, FInPlace = false, FLatin1 = false;
};

} // namespace ostrel::accounting
