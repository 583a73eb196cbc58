// The PDF form layer on small forms made by hand, with a classic cross-reference table and with
// a compressed cross-reference stream and object stream: fields found by their full names,
// filled and moved, the update appended to the untouched original and read back by our own
// reader, by Qt's PDF reader and by the viewer's renderer; missing fields, and files that are not readable forms.
#include "core/pdfform.h"

#include "../support/handmadepdf.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::pdf;
using ostrel::testing::HandMadeForm;
using ostrel::testing::THandField;
using ostrel::testing::THandMadePdf;
using ostrel::testing::TXrefKind;

namespace {

// Builds small one-page forms in memory, changes them through TPdfForm and checks the saved bytes
// from several sides. The usual path is Load, SetFieldValue or MoveField, Save, and then a fresh
// TPdfForm that loads the result, so values are read from the file and not from the form that
// wrote them. Two helpers write the bytes to a temporary file for Qt's reader and for pdftoppm,
// and DarkPixels tells whether a field's area has ink. The tests refer to these fields by index,
// and the third has a parent, which makes its full name etikett.navn.
const std::vector<THandField> kFields{{"description1", {20, 120, 160, 20}, {}},
                                      {"name1", {20, 90, 160, 20}, {}},
                                      {"navn", {20, 40, 160, 20}, "etikett"}};

// The page as the window's viewer draws it (poppler's renderer, widgets from their
// appearances), at twice its size on white.
QImage Rendered(const QByteArray& bytes)
{
    // The directory and its files are removed when the function returns; the picture is in memory
    // by then.
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("f.pdf")));
    // A file that cannot be opened or fully written gives a null image, as does a missing result
    // from pdftoppm.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    // Closing flushes the bytes to disk before the other process reads them.
    out.close();
    QProcess p;
    // At 144 dots per inch one page unit of 1/72 inch becomes two pixels, the factor 2 in
    // DarkPixels. With -singlefile the output gets no page number and is called side.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-singlefile"),
                                         out.fileName(), dir.filePath(QStringLiteral("side"))});
    p.waitForFinished(30000);
    return QImage(dir.filePath(QStringLiteral("side.png"))).convertToFormat(QImage::Format_RGB32);
}

// Dark pixels inside a rectangle given in page units (y upwards).
int DarkPixels(const QImage& page, const QRectF& r)
{
    // The page is 200 units high and image rows run downwards, so y is flipped. QRectF's bottom()
    // is the larger y and thus the upper edge here: {20, 120, 160, 20} covers rows 120 to 159 and
    // columns 40 to 359. Pixels outside the image, or in a null image, count as none.
    int n = 0;
    for (int y = int(2 * (200 - r.bottom())); y < int(2 * (200 - r.top())); ++y)
        for (int x = int(2 * r.left()); x < int(2 * r.right()); ++x)
            n += page.valid(x, y) && qGray(page.pixel(x, y)) < 128;
    return n;
}

// Qt's reader on the bytes: whether it takes the file, and the text of its page.
QString QtPageText(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.pdf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    out.close();
    QPdfDocument doc;
    // A file Qt cannot read gives a marker text, which lacks the word the tests look for and shows
    // in a failure why.
    if (doc.load(file) != QPdfDocument::Error::None || doc.status() != QPdfDocument::Status::Ready || doc.pageCount() != 1)
        return QStringLiteral("<ikke lest>");
    return doc.getAllText(0).text();
}

// The parameter is the kind of cross-reference, so each TEST_P below runs once with a table and
// once with a stream.
class PdfFormTest : public ::testing::TestWithParam<TXrefKind> {};

TEST_P(PdfFormTest, AFilledFormIsAnUpdateOfTheOriginalThatBothReadersShow)
{
    const QByteArray original = HandMadeForm(kFields, GetParam());
    EXPECT_TRUE(QtPageText(original).contains(QStringLiteral("Vaskemal")));
    // With no values the field is blank, so dark pixels found there later come from the filled
    // text.
    EXPECT_EQ(DarkPixels(Rendered(original), kFields[0].Rect), 0);
    TPdfForm form;
    form.Load(original);
    EXPECT_EQ(form.FieldNames(), (QStringList{QStringLiteral("description1"), QStringLiteral("name1"), QStringLiteral("etikett.navn")}));

    const QString description = QStringLiteral("Bomull (100%) \\ æøå");
    form.SetFieldValue(QStringLiteral("description1"), description);
    // Ω lies outside Latin-1, unlike the letters in the description, so this value needs another
    // string encoding than the one checked in the update below.
    form.SetFieldValue(QStringLiteral("etikett.navn"), QStringLiteral("Pute Ω"));
    const QByteArray filled = form.Save();
    // Must hold before the next line, which cuts the original's length off the front to get the
    // appended part alone.
    ASSERT_TRUE(filled.startsWith(original));
    const QByteArray update = filled.mid(original.size());
    // The value as a literal string with its brackets, backslash and letters escaped.
    EXPECT_TRUE(update.contains("/V (Bomull \\(100%\\) \\\\ \\346\\370\\345)")) << update.left(2000).toStdString();
    // The update uses the same kind of cross-reference as the file it extends.
    EXPECT_TRUE(update.contains(GetParam() == TXrefKind::Stream ? "/Type /XRef" : "\nxref\n"));

    TPdfForm back;
    back.Load(filled);
    EXPECT_EQ(back.FieldValue(QStringLiteral("description1")), description);
    EXPECT_EQ(back.FieldValue(QStringLiteral("etikett.navn")), QStringLiteral("Pute Ω"));
    EXPECT_EQ(back.FieldValue(QStringLiteral("name1")), QString());
    const TPdfObject acro = back.Document().Object(4);
    // Get gives a pointer that the next line follows, so a missing entry has to stop the test
    // here.
    ASSERT_TRUE(acro.Get("NeedAppearances"));
    EXPECT_TRUE(acro.Get("NeedAppearances")->AsBool());

    // Qt's reader takes the update and still finds the page; the viewer shows the values.
    EXPECT_TRUE(QtPageText(filled).contains(QStringLiteral("Vaskemal")));
    const QImage page = Rendered(filled);
    EXPECT_GT(DarkPixels(page, kFields[0].Rect), 40);
    EXPECT_GT(DarkPixels(page, kFields[2].Rect), 20);
    // The field left unfilled stays blank, while the checks above show that the same page was
    // drawn.
    EXPECT_EQ(DarkPixels(page, kFields[1].Rect), 0);

    // A second update on top of the first keeps both.
    back.SetFieldValue(QStringLiteral("name1"), QStringLiteral("Standard"));
    // This form was loaded from the filled file, so its update is appended to that one and the
    // bytes of both earlier stages stay in front.
    const QByteArray twice = back.Save();
    ASSERT_TRUE(twice.startsWith(filled));
    TPdfForm third;
    third.Load(twice);
    EXPECT_EQ(third.FieldValue(QStringLiteral("description1")), description);
    EXPECT_EQ(third.FieldValue(QStringLiteral("name1")), QStringLiteral("Standard"));
    EXPECT_TRUE(QtPageText(twice).contains(QStringLiteral("Vaskemal")));
    EXPECT_GT(DarkPixels(Rendered(twice), kFields[1].Rect), 40);
}

TEST_P(PdfFormTest, AMovedFieldKeepsItsSizeAndIsDrawnWhereItWentTo)
{
    TPdfForm form;
    form.Load(HandMadeForm(kFields, GetParam()));
    // The distances are relative, in page units with y upwards: x goes from 20 to 17 and y from 40
    // to 50. The move of name1 below takes y from 90 to 150.
    form.MoveField(QStringLiteral("etikett.navn"), -3, 10);
    form.MoveField(QStringLiteral("name1"), 0, 60);
    form.SetFieldValue(QStringLiteral("name1"), QStringLiteral("MMMMMMMM"));
    TPdfForm back;
    back.Load(form.Save());
    // Rectangles are compared as short texts, which hides tiny rounding differences and makes a
    // failure readable.
    const auto text = [](const QRectF& r) { return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
    EXPECT_EQ(text(back.FieldRect(QStringLiteral("etikett.navn"))), "17 50 160 20");
    EXPECT_EQ(text(back.FieldRect(QStringLiteral("name1"))), "20 150 160 20");
    // Save is called a second time on the same form, so the first call must leave its changes in
    // place.
    const QImage page = Rendered(form.Save());
    EXPECT_GT(DarkPixels(page, {20, 150, 160, 20}), 40);
    // The old place must be empty: the appearance follows the field and no copy is left behind.
    EXPECT_EQ(DarkPixels(page, {20, 90, 160, 20}), 0);
}

INSTANTIATE_TEST_SUITE_P(Xref, PdfFormTest, ::testing::Values(TXrefKind::Table, TXrefKind::Stream),
                         [](const auto& info) { return info.param == TXrefKind::Table ? "Table" : "Stream"; });

TEST(PdfForm, AMissingFieldIsAnErrorThatNamesItAndChangesNothing)
{
    const QByteArray original = HandMadeForm(kFields, TXrefKind::Table);
    TPdfForm form;
    form.Load(original);
    EXPECT_FALSE(form.HasField(QStringLiteral("wash1")));
    EXPECT_FALSE(form.HasField(QStringLiteral("navn"))); // only by its full name
    // Each lambda has a type of its own; std::function gives both changes one type so that they
    // fit in one list.
    for (const auto& change : {std::function<void()>([&] { form.SetFieldValue(QStringLiteral("wash1"), QStringLiteral("x")); }),
                               std::function<void()>([&] { form.MoveField(QStringLiteral("wash1"), 0, 10); })}) {
        try {
            change();
            ADD_FAILURE() << "no error";
        } catch (const EPdfError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Feltet «wash1» finnes ikke i PDF-skjemaet."));
        }
    }
    EXPECT_FALSE(form.Document().Changed());
    // With no change there is no update to append, and the file comes back byte for byte.
    EXPECT_EQ(form.Save(), original);
}

// Some programs write tables whose offsets are off: the objects are found by their headers.
TEST(PdfForm, ATableWhoseOffsetsAreOffIsReadThroughTheObjectsHeaders)
{
    QByteArray shifted = HandMadeForm(kFields, TXrefKind::Table);
    const QByteArray comment = "% ekstra linje\n";
    // Every object from the first one on now lies 15 bytes later than the table says.
    shifted.insert(shifted.indexOf("1 0 obj"), comment);
    // Skips the nine letters of startxref and the line break, so that the number can be read.
    const qsizetype at = shifted.lastIndexOf("startxref") + 10;
    const qint64 xref = shifted.mid(at).split('\n').first().toLongLong();
    // The start offset is moved by the same 15 bytes. The table itself is therefore found, and
    // only its entries are off.
    shifted = shifted.left(at) + QByteArray::number(xref + comment.size()) + "\n%%EOF\n";
    TPdfForm form;
    form.Load(shifted);
    form.SetFieldValue(QStringLiteral("etikett.navn"), QStringLiteral("Pute"));
    TPdfForm back;
    back.Load(form.Save());
    EXPECT_EQ(back.FieldValue(QStringLiteral("etikett.navn")), QStringLiteral("Pute"));
}

TEST(PdfForm, FilesThatAreNoReadableFormAreClearErrors)
{
    const QByteArray table = HandMadeForm(kFields, TXrefKind::Table);
    const QByteArray stream = HandMadeForm(kFields, TXrefKind::Stream);
    // The offset of the table, used below as its own /Prev. The trailer comes after the table, so
    // the extra entry does not move it and the chain leads back to where it began.
    const qsizetype xrefAt = table.mid(table.lastIndexOf("startxref") + 10).trimmed().split('\n').first().toLongLong();

    const QByteArray wrongStart = table.left(table.lastIndexOf("startxref")) + "startxref\n17\n%%EOF\n";
    QByteArray brokenZlib = stream;
    const qsizetype xrefData = stream.lastIndexOf("stream\n") + 7;
    for (int i = 2; i < 12; ++i)
        brokenZlib[xrefData + i] = char(0x55 ^ uchar(brokenZlib[xrefData + i]));
    QByteArray lzw = stream;
    lzw.replace("/FlateDecode", "/LZWDecode  "); // the same length: the offsets hold
    // The stream's length refers to the object that holds the stream, so looking it up leads back
    // to itself without end unless the reader notices.
    THandMadePdf selfLength;
    selfLength.Add("<< /Length 1 0 R >>\nstream\nxx\nendstream");
    THandMadePdf deep;
    // A reader that calls itself for each bracket would run out of stack at 100000 levels, so the
    // depth must be limited.
    deep.Add(QByteArray(100000, '['));

    // Each message has to contain the given piece of text; the unknown compression must be named
    // by its filter.
    const struct {
        const char* name;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"no PDF", "Hei, dette er tekst", QStringLiteral("ikke en PDF-fil")},
        {"cut in half", table.left(table.size() / 2), QStringLiteral("skadet")},
        {"startxref points elsewhere", wrongStart, QStringLiteral("skadet")},
        {"encrypted", HandMadeForm(kFields, TXrefKind::Table, "/Encrypt << /Filter /Standard >> "), QStringLiteral("kryptert")},
        {"broken compressed xref", brokenZlib, QStringLiteral("skadet")},
        {"unknown compression", lzw, QStringLiteral("LZWDecode")},
        {"length of itself", selfLength.Save(TXrefKind::Table), QStringLiteral("skadet")},
        {"nesting without end", deep.Save(TXrefKind::Table), QStringLiteral("skadet")},
        {"xref chain in a loop", HandMadeForm(kFields, TXrefKind::Table, "/Prev " + QByteArray::number(xrefAt) + ' '),
         QStringLiteral("skadet")},
    };
    for (const auto& c : cases) {
        TPdfForm form;
        try {
            // The error must come from Load already, not from a later use of the form. Only
            // EPdfError is caught, so an exception of another kind fails the test.
            form.Load(c.bytes);
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const EPdfError& e) {
            EXPECT_TRUE(e.Message().contains(c.says)) << c.name << ": " << e.Message().toStdString();
        }
    }
}

} // namespace
