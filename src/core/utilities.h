// Small routines shared by all three programs: check digits and EAN-13 barcode text,
// folders and file names, text and date helpers, e-mail checks, the scrambler of internal
// messages and a few probes of the database server. Plain values in, plain values out;
// nothing here shows a box. Errors are Exceptions carrying the user's message.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// ---------------------------------------------------------------- check digits, barcodes

// MOD10 (Luhn) check digit, as used in KID numbers. Weights 2, 1, 2, ... from the right;
// characters other than digits are skipped and do not advance the weights.
QString GetMod10CheckDigit(const QString& Digits);

// MOD11 check digit, as used in KID and account numbers. Weights 2..7 repeating from the
// right. "-" when no check digit exists (remainder 1). Throws Exception on a non-digit.
QString GetMod11CheckDigit(const QString& Digits);

// The EAN-13 check digit of the first 12 digits of a 13-character code; -1 when Code does
// not have 13 characters or its first 12 are not all digits.
int GetEan13CheckDigit(const QString& Code);

// The GS1 modulus-10 check digit of a string of digits of any length (GTIN, SSCC, shipment
// numbers): weights 3, 1, 3, ... from the rightmost digit. -1 when Digits is empty or holds
// anything but digits.
int GetGs1CheckDigit(const QString& Digits);

// The text that an EAN-13 barcode font draws as the barcode of Digits (12 digits, or 13
// with the check digit). Throws "Parameteren til EAN13 må være numerisk (%s)",
// "Du må oppgi 12 eller 13 siffer" or "Det er oppgitt feil sjekksiffer (%d)".
QString Ean13BarcodeText(const QString& Digits);

bool IsDigitChar(QChar Ch);             // '0' to '9' only
bool IsNumeric(const QString& Text);    // only '0' to '9'; true for empty text
bool IsDigitsOnly(const QString& Text); // not empty and only '0' to '9'

// A scanned SSCC carries its application identifier "00" in front: a 20-character code
// starting with "00" becomes its last 18 characters, anything else is returned as it is.
QString StripSsccPrefix(const QString& Code);

// ---------------------------------------------------------------- folders and files
// Folders are returned with a trailing "/".

// The user's folder of that kind (XDG user directories); the application folder when the
// desktop has none or it does not exist.
QString GetKnownFolder(QStandardPaths::StandardLocation FolderId);
QString GetDocumentsFolder();

// The folder for temporary files ($TMPDIR or /tmp). Throws "Klarer ikke å finne katalogen
// for temporære filer" when there is none.
QString GetTempFolder();

// The first "OST<n><Extension>" (n = 0, 1, ...) not yet in the Documents folder, full path.
// A "." is put in front of Extension when missing.
QString GetUniqueExportFileName(const QString& Extension);

// Size in bytes; -1 when the file does not exist or cannot be read.
qint64 GetFileSize(const QString& FileName);

// The thumbnail of a picture in the "thumb" folder beside it: the same file name, else the
// name with ".gif" (".jpg" for a GIF picture); empty text when neither exists.
QString GetThumbnailPath(const QString& PictureFile);

// The folder of an article picture: BildeSti itself when the setting says the folder is
// complete, else its subfolder of at most 255 pictures (PictureId div 255). With a "/" at the
// end; empty when BildeSti is empty.
QString PictureFolder(const QString& BildeSti, bool BildeStiErKomplett, int PictureId);
// The full path of picture PictureId (VareBilde) after the settings row; empty when there is
// no such picture or no picture folder is set.
QString GetPicturePath(int PictureId, const QSqlDatabase& Connection);

// Entries of Folder (hidden ones included) ending in .BMP, .JPG, .GIF or .JPEG, any case.
int CountPictureFiles(const QString& Folder);

// Every "/" and "\" becomes the chosen separator and one is appended when missing; empty
// text stays empty. The backslash form is for paths handed to Windows shares and servers.
QString IncludeTrailingSeparator(const QString& Path, bool ForwardSlash);

// Keeps blank, "$", "-", ".", "0" to ":" and the characters from "A" to "å" (code 229).
QString FilterPathChars(const QString& Text);

// Drops control characters and " * / : < > ? \ |, so the name is valid on Windows shares too.
QString RemoveInvalidFileNameChars(const QString& Text);

// Keeps "-", "_", "0" to "9", "A" to "Z" and "a" to "z".
QString KeepNameChars(const QString& Text);

// Opens a file with the desktop's program for it (xdg-open, detached). False when it could
// not be started.
bool ShellOpen(const QString& FileName);
// Replaces how ShellOpen opens files: the window framework may route it through the desktop
// services, tests record the calls. An empty handler restores xdg-open.
void SetShellOpenHandler(std::function<bool(const QString&)> handler);

// The change log that the program carries as the resource ":/TEXT/change_log", as lines.
// Throws when the program has none.
QStringList GetChangeLog();
// Writes the change log to "Endringslogg.txt" in the temporary folder and opens it.
void ShowChangeLog();
// Starts the program file again without arguments and ends this instance's event loop.
void RestartProgram();

// ---------------------------------------------------------------- text and dates

// Text padded with PadChar to Length characters: in front when Alignment has
// Qt::AlignRight, else behind. With Truncate the result is cut to Length characters.
// A negative Length gives empty text.
QString PadText(const QString& Text, QChar PadChar, int Length, bool Truncate, Qt::Alignment Alignment);

// Every occurrence of Find in Source replaced by Replace, in one pass from left to right:
// replaced text is never searched again, so Replace may contain Find. With WholeWord only
// occurrences not joined to a letter, digit or "_" on either side are replaced.
QString ReplaceWord(const QString& Find, const QString& Replace, const QString& Source, bool WholeWord = false);

QString ReplaceChar(const QString& Text, QChar FromChar, QChar ToChar);

// "a,b" becomes "'a','b'" with apostrophes inside an item doubled, a literal list for an
// IN (...) of a statement that cannot take a parameter. Values from users belong in bound
// parameters (= ANY(:list)) instead.
QString QuoteCommaList(const QString& List);

// Æ Ø Å æ ø å become [ \ ] { | } of the Norwegian 7-bit character set (ISO 646-NO).
QString ToNorwegian7Bit(const QString& Text);

// Windows-1252 ("ANSI") bytes of the text, control characters kept; a character the code
// page lacks becomes "?".
QByteArray EncodeWindows1252(const QString& Text);

// Splits at the first character that is neither a digit nor a blank: Head before it, Tail
// from it. False, outputs untouched, when there is no such character.
bool SplitAtFirstNonDigit(const QString& Text, QString& Head, QString& Tail);

// 'yyyymmdd' or, WithTime, 'yyyymmdd hh:mm:ss.zzz' with the apostrophes, the same under
// every locale. Value must be valid (std::invalid_argument otherwise: a programming error).
QString SqlDateLiteral(bool WithTime, const QDateTime& Value);

// The start of Value's day, or its last second (23:59:59.000).
QDateTime DayBoundary(bool StartOfDay, const QDateTime& Value);

// ---------------------------------------------------------------- e-mail and patterns

// One address, optionally as a display name with the address in angle brackets; the domain
// is a name or an address literal in brackets (IPv4 or tagged). The whole text must match.
bool IsValidEmail(const QString& Address);
// Every part of List split at ";" is a valid address (parts are not trimmed).
bool IsValidEmailList(const QString& List);
// True when Pattern (PCRE) matches somewhere in Text. Throws on an invalid pattern.
bool RegexMatches(const QString& Text, const QString& Pattern);

// ---------------------------------------------------------------- text scrambler

// Reversible scrambling of internal messages. It hides the text from a casual look at the
// table; it is not encryption. Every byte value survives, and the result is bytes that may
// hold zero or any other byte: store it as bytea (bind the QByteArray), never in a text
// column.
QByteArray ScrambleBytes(const QByteArray& Data, quint16 Key);
QByteArray UnscrambleBytes(const QByteArray& Data, quint16 Key);
// Text is scrambled as UTF-8, so every character survives and there is no length limit.
QByteArray ScrambleText(const QString& Text, quint16 Key);
QString UnscrambleText(const QByteArray& Scrambled, quint16 Key);

// The key of the messages in table melding; the sender and the reader must use the same.
inline constexpr quint16 MessageScrambleKey = 0x6B2D;

// ---------------------------------------------------------------- database server probes
// Each runs its own query on Connection and throws Exception with the server's text when it
// fails.

// The login name of the session.
QString GetSystemUser(const QSqlDatabase& Connection);
// The server's version text.
QString GetSqlServerVersionText(const QSqlDatabase& Connection);

// A database of that name (any case) exists on the server and, with RequireErpTables, holds
// the system's tables.
bool DatabaseExists(const QSqlDatabase& Connection, const QString& DatabaseName, bool RequireErpTables);
// The database holds the system's tables (a table internkundekasse). Connects to it with the
// login of Connection; false when that login may not connect.
bool IsErpDatabase(const QSqlDatabase& Connection, const QString& DatabaseName);
// The server's databases that the login may connect to, by name; only those holding the
// system's tables when asked.
QStringList GetDatabaseList(const QSqlDatabase& Connection, bool OnlyErpDatabases);

// An object of that kind and name (any case, any schema but the server's own) exists in the
// connected database. XType takes the classic type letters: "U" table, "V" view, "P"
// procedure or function (our procedures are functions), "FN"/"IF"/"TF" function, "TR"
// trigger, "PK" primary key, "UQ" unique, "F" foreign key, "C" check. Other letters: false.
bool DbObjectExists(const QString& Name, const QString& XType, const QSqlDatabase& Connection);

// Some VAT code or department has a rate above zero.
bool IsVatPresent(const QSqlDatabase& Connection);
// The postal code exists in that country.
bool PostalCodeExists(const QString& CountryId, const QString& PostalCode, const QSqlDatabase& Connection);
// DepartmentId may see the customers of OwnerId: it is OwnerId itself, the main department,
// or a department that OwnerId owns.
bool IsCustomerOfDepartment(const QSqlDatabase& Connection, int OwnerId, int DepartmentId);
// The currency of the main department's profile; empty when there is none.
QString GetMainCurrencyId(const QSqlDatabase& Connection);
// The payment a payment line belongs to; -1 when there is no such line.
int GetPaymentIdOfLine(int LineId, const QSqlDatabase& Connection);
