/*
 * Feeds mail files built in memory to the reader and compares the message it gives: sender,
 * recipients, subject, body, attachments and the original bytes. Internet messages written out as
 * text and Outlook files built from a TMsgSpec go through the same ReadMailBytes call. Embedded
 * messages come back as attachments that hold a message of the same type, so the tests walk down
 * through Attachments and Message. Later tests pin the limits: a long body is cut and a too deep
 * embedded message is only named, while too deep parts, too large files and unreadable bytes raise
 * an Exception with the reason.
 */
#include "archive/mailmessage.h"
#include "core/exception.h"
#include "msgfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ostrel::archive;

namespace {

// The outer multipart YTRE holds an alternative of plain text and HTML, a PDF with a folder in its
// file name, and a whole message with a text and an attachment of its own. Sender, subject, body
// and PDF are each encoded differently (Q words, B words, quoted-printable in ISO-8859-1, base64),
// so a fault in one decoder shows in one field. The boundaries must all differ, or an inner part
// would end an outer one.
QByteArray Eml()
{
    return QByteArray(
        "From: =?UTF-8?Q?Kari_N=C3=B8stvold?= <kari@example.org>\r\n"
        "To: Ola <ola@example.org>, per@example.org\r\n"
        "Cc: \"Regnskap\" <regnskap@example.org>\r\n"
        "Subject: =?UTF-8?B?VGlsYnVkIHDDpSBzdMOlbA==?=\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"YTRE\"\r\n"
        "\r\n"
        "--YTRE\r\n"
        "Content-Type: multipart/alternative; boundary=\"ALT\"\r\n"
        "\r\n"
        "--ALT\r\n"
        "Content-Type: text/plain; charset=iso-8859-1\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "Hei, her er tilbudet p=E5 st=E5l.\r\n"
        "--ALT\r\n"
        "Content-Type: text/html; charset=utf-8\r\n"
        "\r\n"
        "<p>Hei, <b>HTML</b></p>\r\n"
        "--ALT--\r\n"
        "--YTRE\r\n"
        "Content-Type: application/pdf; name=\"../tilbud.pdf\"\r\n"
        "Content-Disposition: attachment; filename=\"../tilbud.pdf\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "JVBERi0xLjQKJcOkw7zDtsOfCg==\r\n"
        "--YTRE\r\n"
        "Content-Type: message/rfc822\r\n"
        "\r\n"
        "From: Per <per@example.org>\r\n"
        "Subject: Opprinnelig melding\r\n"
        "Content-Type: multipart/mixed; boundary=\"INNER\"\r\n"
        "\r\n"
        "--INNER\r\n"
        "Content-Type: text/plain\r\n"
        "\r\n"
        "Indre tekst\r\n"
        "--INNER\r\n"
        "Content-Type: text/plain; name=\"notat.txt\"\r\n"
        "Content-Disposition: attachment; filename=\"notat.txt\"\r\n"
        "\r\n"
        "notat\r\n"
        "--INNER--\r\n"
        "--YTRE--\r\n");
}

} // namespace

TEST(MailMessage, InternetMessageGivesHeadersBodyAndAttachmentsWithEmbeddedMessages)
{
    const TMailMessage m = ReadMailBytes(Eml(), QStringLiteral("test.eml"));
    EXPECT_EQ(m.SenderName, QString::fromUtf8("Kari Nøstvold"));
    EXPECT_EQ(m.SenderAddress, QStringLiteral("kari@example.org"));
    EXPECT_EQ(m.Subject, QString::fromUtf8("Tilbud på stål"));
    // The plain text alternative is taken before the HTML one, and =E5 becomes å through the
    // charset of that part. Trimming makes the check independent of line breaks at the end.
    EXPECT_EQ(m.Body.trimmed(), QString::fromUtf8("Hei, her er tilbudet på stål."));
    // The two To addresses come first and the Cc address last; the entry without a display name is
    // checked by its address.
    ASSERT_EQ(m.Recipients.size(), 3);
    EXPECT_EQ(m.Recipients[0].Name, QStringLiteral("Ola"));
    EXPECT_EQ(m.Recipients[1].Address, QStringLiteral("per@example.org"));
    EXPECT_EQ(m.Recipients[2].Name, QStringLiteral("Regnskap"));
    ASSERT_EQ(m.Attachments.size(), 2);
    EXPECT_EQ(m.Attachments[0].Method, TAttachMethod::amByValue);
    // The file name is handed on as sent, folder included, so it must be reduced to a plain name
    // before a path is built from it.
    EXPECT_EQ(m.Attachments[0].FileName, QStringLiteral("../tilbud.pdf"));
    EXPECT_TRUE(m.Attachments[0].Data.startsWith("%PDF-1.4"));
    EXPECT_EQ(m.Attachments[1].Method, TAttachMethod::amEmbeddedMessage);
    ASSERT_TRUE(m.Attachments[1].Message);
    EXPECT_EQ(m.Attachments[1].DisplayName, QStringLiteral("Opprinnelig melding"));
    EXPECT_EQ(m.Attachments[1].Message->Body.trimmed(), QStringLiteral("Indre tekst"));
    // The note belongs to the inner message alone and is not counted among the two outer
    // attachments.
    ASSERT_EQ(m.Attachments[1].Message->Attachments.size(), 1);
    EXPECT_EQ(m.Attachments[1].Message->Attachments[0].Data.trimmed(), QByteArray("notat"));
    EXPECT_EQ(m.FileContent, Eml());
    EXPECT_EQ(m.FileExtension, QStringLiteral(".eml"));
}

TEST(MailMessage, OutlookFileGivesHeadersBodyAndAttachmentsWithEmbeddedMessages)
{
    auto inner = std::make_shared<TMsgSpec>();
    inner->Subject = QStringLiteral("Videresendt");
    inner->Body = QStringLiteral("Indre");
    // A null third field makes an ordinary attachment. A spec in its place makes an embedded
    // message, whose name and bytes can then be empty.
    inner->Attachments.append({QStringLiteral("vedlegg.txt"), QByteArray("indre vedlegg"), nullptr});
    TMsgSpec spec;
    spec.Subject = QString::fromUtf8("Ordrebekreftelse – æøå");
    spec.SenderName = QStringLiteral("Kari");
    spec.SenderAddress = QStringLiteral("kari@example.org");
    spec.Body = QStringLiteral("Takk for bestillingen.");
    spec.Recipients = {{QStringLiteral("Ola"), QStringLiteral("ola@example.org")}, {QStringLiteral("Per"), QStringLiteral("per@example.org")}};
    spec.Attachments.append({QStringLiteral("bilde.png"), QByteArray(2048, 'x'), nullptr});
    spec.Attachments.append({QString(), QByteArray(), inner});
    const QByteArray file = BuildMsg(spec);

    const TMailMessage m = ReadMailBytes(file, QStringLiteral("test.msg"));
    EXPECT_EQ(m.Subject, spec.Subject);
    EXPECT_EQ(m.SenderName, QStringLiteral("Kari"));
    EXPECT_EQ(m.SenderAddress, QStringLiteral("kari@example.org"));
    EXPECT_EQ(m.Body, spec.Body);
    ASSERT_EQ(m.Recipients.size(), 2);
    EXPECT_EQ(m.Recipients[1].Name, QStringLiteral("Per"));
    EXPECT_EQ(m.Recipients[1].Address, QStringLiteral("per@example.org"));
    ASSERT_EQ(m.Attachments.size(), 2);
    EXPECT_EQ(m.Attachments[0].DisplayName, QStringLiteral("bilde.png"));
    EXPECT_EQ(m.Attachments[0].Size, 2048);
    EXPECT_EQ(AttachmentSizeText(m.Attachments[0].Size), QStringLiteral("2Kb"));
    EXPECT_EQ(m.Attachments[1].Method, TAttachMethod::amEmbeddedMessage);
    // The attachment was given no name, so the subject of the inner message plus .msg takes its
    // place.
    EXPECT_EQ(m.Attachments[1].FileName, QStringLiteral("Videresendt.msg"));
    ASSERT_TRUE(m.Attachments[1].Message);
    ASSERT_EQ(m.Attachments[1].Message->Attachments.size(), 1);
    EXPECT_EQ(m.Attachments[1].Message->Attachments[0].Data, QByteArray("indre vedlegg"));
    EXPECT_EQ(m.FileContent, file);

    // 8-bit text properties read as well.
    TMsgSpec ansi;
    ansi.Unicode = false;
    ansi.Subject = QStringLiteral("Gammel klient");
    EXPECT_EQ(ReadMailBytes(BuildMsg(ansi), QStringLiteral("a.msg")).Subject, QStringLiteral("Gammel klient"));
}

TEST(MailMessage, BodyIsCutAfterTheChunkThatPassesTheLimit)
{
    // A body of up to 131072 characters (128 * 1024) is kept whole, and 300000 characters are cut
    // to that length. The last check shows that the reader applies the same cut itself.
    EXPECT_EQ(CutBody(QString(1000, QLatin1Char('a'))).size(), 1000);
    EXPECT_EQ(CutBody(QString(131072, QLatin1Char('a'))).size(), 131072);
    EXPECT_EQ(CutBody(QString(300000, QLatin1Char('a'))).size(), 131072);
    TMsgSpec spec;
    spec.Body = QString(200000, QLatin1Char('b'));
    EXPECT_EQ(ReadMailBytes(BuildMsg(spec), QStringLiteral("stor.msg")).Body.size(), 131072);
}

TEST(MailMessage, SizesAndSaveNames)
{
    // A larger unit starts only when the border is passed, not when it is reached: 1024 stays in
    // bytes and 1048576 is still 1024Kb. The remainder is dropped, so 1025 gives 1Kb. Size 0 gives
    // an empty text.
    const struct {
        qint64 size;
        const char* text;
    } sizes[] = {{0, ""}, {1, "1 bytes"}, {1024, "1024 bytes"}, {1025, "1Kb"}, {1048576, "1024Kb"}, {2097152, "2Mb"}};
    for (const auto& s : sizes)
        EXPECT_EQ(AttachmentSizeText(s.size), QString::fromLatin1(s.text)) << s.size;
    EXPECT_EQ(MessageSaveName(QString()), QStringLiteral("Melding"));
    // Each character that is replaced becomes one blank, so the colon and the blank after it leave
    // two.
    EXPECT_EQ(MessageSaveName(QStringLiteral("Re: a/b?c*d\\e")), QStringLiteral("Re  a b c d e"));
}

TEST(MailMessage, OtherFilesAreRefusedWithTheReason)
{
    for (const QByteArray& bad : {QByteArray(), QByteArray("bare tekst uten hode\n"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 skadet", 15)}) {
        try {
            ReadMailBytes(bad, QStringLiteral("x.eml"));
            // Reached only when nothing was thrown; without this line a reader that accepts the
            // bytes would pass the test.
            ADD_FAILURE() << "read " << bad.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Klarte ikke å lese meldingen x.eml"))) << e.Message().toStdString();
        }
    }
}

namespace {
// A message holding a message holding a message ..., levels deep, each with its level as subject.
QByteArray NestedMessages(int levels)
{
    // Each round opens a message whose body is the next one. Two levels give Niva 0, Niva 1 and
    // Innerst, that is two embedded messages below the top one.
    QByteArray eml;
    for (int i = 0; i < levels; ++i)
        eml += "From: per@example.org\r\nSubject: Niva " + QByteArray::number(i) + "\r\nContent-Type: message/rfc822\r\n\r\n";
    return eml + "From: per@example.org\r\nSubject: Innerst\r\nContent-Type: text/plain\r\n\r\nInnerst\r\n";
}

// Multiparts inside multiparts, levels deep.
QByteArray NestedParts(int levels)
{
    QByteArray eml = "From: per@example.org\r\nSubject: Deler\r\n";
    // No blank line has ended the headers yet, so the first multipart line still belongs to the
    // message; each later one is the header of the part just opened.
    for (int i = 0; i < levels; ++i)
        eml += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(i) + "\"\r\n\r\n--b" + QByteArray::number(i) + "\r\n";
    eml += "Content-Type: text/plain\r\n\r\nInnerst\r\n";
    // The boundary opened last must be closed first, so the numbers run backwards.
    for (int i = levels - 1; i >= 0; --i)
        eml += "--b" + QByteArray::number(i) + "--\r\n";
    return eml;
}
} // namespace

TEST(MailMessage, EmbeddedMessagesAreReadEightLevelsDeepAndDeeperOnesAreNamedNotRead)
{
    // On the limit, one past it and far past it: with 9 levels eight embedded messages are read,
    // and the ninth shows up as a name only.
    for (const int levels : {8, 9, 300}) {
        const TMailMessage top = ReadMailBytes(NestedMessages(levels), QStringLiteral("dyp.eml"));
        const TMailMessage* m = &top;
        int read = 0;
        // An embedded message that was not read has a null Message, which ends the walk just as a
        // missing attachment does. The pointer leads into top, which must stay alive meanwhile.
        while (!m->Attachments.isEmpty() && m->Attachments[0].Message) {
            m = m->Attachments[0].Message.get();
            ++read;
        }
        EXPECT_EQ(read, std::min(levels, kMaxMessageDepth)) << levels;
        if (levels > kMaxMessageDepth) {
            ASSERT_EQ(m->Attachments.size(), 1) << levels;
            EXPECT_EQ(m->Attachments[0].DisplayName, QStringLiteral("Innebygd melding i mer enn 8 nivåer (åpnes ikke)"));
        } else {
            EXPECT_EQ(m->Body.trimmed(), QStringLiteral("Innerst")) << levels;
        }
    }
}

TEST(MailMessage, PartsNestedTooDeepAndFilesTooLargeAreRefusedWithTheReason)
{
    // 60 levels stay within the limit of 64, and the text at the bottom is still found.
    EXPECT_EQ(ReadMailBytes(NestedParts(60), QStringLiteral("deler.eml")).Body.trimmed(), QStringLiteral("Innerst"));
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("stor.eml"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Eml());
        ASSERT_TRUE(f.resize(kMaxMailFileSize + 1)); // sparse: nothing of it is written
    }
    // Each read is wrapped in a function so that it throws inside the try below and not while the
    // table is built. The large file is one byte over the limit, and its size is given as 51 MB
    // against 50 MB, so the text rounds up.
    const struct {
        std::function<TMailMessage()> Read;
        QString Reason;
    } cases[] = {
        {[] { return ReadMailBytes(NestedParts(200), QStringLiteral("deler.eml")); },
         QStringLiteral("Klarte ikke å lese meldingen deler.eml: delene ligger mer enn 64 nivåer inni hverandre")},
        {[&] { return ReadMailFile(large); },
         QStringLiteral("Klarte ikke å lese meldingen %1: filen er på 51 MB, og en melding kan være på høyst 50 MB").arg(large)},
    };
    for (const auto& c : cases) {
        try {
            c.Read();
            ADD_FAILURE() << c.Reason.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Reason);
        }
    }
}
