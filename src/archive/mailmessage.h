// Mail messages dropped on or picked for the archive: Internet messages (.eml, read with
// GMime) and Outlook message files (.msg, compound files read with libgsf). A message
// gives its sender, recipients, subject, plain-text body (cut at 262,144 bytes of UTF-16,
// the size the view shows) and attachments; an attached message is read as a message of
// its own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace ostrel::archive {

// Attachment methods as Outlook numbers them.
enum class TAttachMethod { amNone = 0, amByValue = 1, amByReference = 2, amByRefResolve = 3, amByRefOnly = 4,
                           amEmbeddedMessage = 5, amOle = 6 };

struct TMailMessage;

struct TMailRecipient {
    QString Name;
    QString Address;
};

struct TMailAttachment {
    int Index = 0;
    TAttachMethod Method = TAttachMethod::amByValue;
    QString DisplayName;
    QString FileName;  // as the message names it; reduce before writing it anywhere
    qint64 Size = 0;   // bytes; 0 when unknown
    QByteArray Data;   // the content of an attachment by value
    QString PathName;  // the file an attachment by reference points to
    std::shared_ptr<TMailMessage> Message; // an embedded message (null when it cannot be read)
};

struct TMailMessage {
    QString SenderName;
    QString SenderAddress;
    QString Subject;
    QString Body;
    QList<TMailRecipient> Recipients;
    QList<TMailAttachment> Attachments;
    // The message as a file: its bytes and extension (".eml" or ".msg"). Empty for a
    // message embedded in an Outlook file, which cannot be saved on its own.
    QByteArray FileContent;
    QString FileExtension;
};

// The largest message file that is read, and the deepest an embedded message is read (the
// file's own message is level 0); one deeper is listed under the name "Innebygd melding i mer
// enn 8 nivåer (åpnes ikke)" and not read.
constexpr qint64 kMaxMailFileSize = 50 * 1048576;
constexpr int kMaxMessageDepth = 8;

// Reads a message file of either kind (by its content, not its name). Throws Exception
// "Klarte ikke å lese meldingen <file>: <reason>" when it is neither, when it is larger than
// kMaxMailFileSize (checked before it is read) or when its parts nest deeper than 64 levels.
TMailMessage ReadMailFile(const QString& fileName);
TMailMessage ReadMailBytes(const QByteArray& content, const QString& nameForMessages);

// The body as the view shows it: read in chunks of 65,536 bytes of UTF-16 until more than
// 262,143 bytes are read.
QString CutBody(const QString& body);

// "2 Mb", "1024 Kb", "512 bytes"; empty below 1 byte.
QString AttachmentSizeText(qint64 size);

// The name a message is saved under by default: the subject with * / : ? \ as blanks,
// "Melding" when there is none.
QString MessageSaveName(const QString& subject);

// A new, unsent Internet message (draft) to one recipient with a subject and a body.
QByteArray NewMailDraft(const QString& recipient, const QString& subject, const QString& body);

} // namespace ostrel::archive
