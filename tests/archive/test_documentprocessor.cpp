/*
 * Runs a document processor against real folders, recorded dialogs and local web servers, and
 * checks what ends up in the target folder. Tests of name clashes put the taken names there before
 * the AddDocuments call. Afterwards the final file list is compared with the rows: the list holds
 * only documents that arrived, while failed ones still keep a row with the reason.
 */
#include "archive/documentprocessor.h"
#include "core/dialogs.h"
#include "../fakes/fakehttpserver.h"
#include "../support/testutil.h"
#include "../support/tlsfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::archive;

// Gives each test its own empty source and target folder, which vanish with the fixture. Boxes
// lives as long as the test, so answers can be queued before a call and the dialogs shown can be
// checked after it.
class DocumentProcessorTest : public ::testing::Test {
protected:
    // Writes the file at once and returns its full path, so a call inside an entry list both
    // creates the document and names it.
    QString Source(const QString& name, const QByteArray& content = "innhold")
    {
        WriteFile(FSource.path() + QLatin1Char('/') + name, content);
        return FSource.path() + QLatin1Char('/') + name;
    }
    QString Target() const { return FTarget.path() + QLatin1Char('/'); }
    QStringList Statuses(const TDocumentProcessor& p) const
    {
        // A row becomes name, progress and status joined by blanks, such as b (0).txt 100 OK, so
        // one list comparison checks the order of the rows too.
        QStringList s;
        for (const TProcessRow& r : p.Rows())
            s << QStringLiteral("%1 %2 %3").arg(r.FileName, QString::number(r.Progress), r.Status);
        return s;
    }

    TDialogRecorderScope Boxes;
    QTemporaryDir FSource, FTarget;
};

TEST_F(DocumentProcessorTest, CopiesWithAutomaticNumberingOfTakenNames)
{
    WriteFile(Target() + QStringLiteral("b.txt"), "arkivert");
    WriteFile(Target() + QStringLiteral("LESMEG"), "arkivert");
    TDocumentProcessor p;
    const QStringList entries{Source(QStringLiteral("a.txt")), Source(QStringLiteral("b.txt"), "ny b"), Source(QStringLiteral("LESMEG"))};
    ASSERT_TRUE(p.AddDocuments(entries, FTarget.path(), true));
    EXPECT_EQ(p.FinalFileList(), (QStringList{Target() + QStringLiteral("a.txt"), Target() + QStringLiteral("b (0).txt"),
                                              Target() + QStringLiteral("LESMEG (0)")}));
    // The sources run parallel to the final files: b.txt at index 1 belongs to b (0).txt at index
    // 1.
    EXPECT_EQ(p.FinalSources(), entries);
    EXPECT_EQ(ReadFile(Target() + QStringLiteral("b (0).txt")), QByteArray("ny b"));
    EXPECT_EQ(ReadFile(Target() + QStringLiteral("b.txt")), QByteArray("arkivert"));
    EXPECT_EQ(Statuses(p), (QStringList{QStringLiteral("a.txt 100 OK"), QStringLiteral("b (0).txt 100 OK"), QStringLiteral("LESMEG (0) 100 OK")}));
    EXPECT_TRUE(Boxes->Shown.isEmpty());
}

TEST_F(DocumentProcessorTest, WithoutNumberingTheUserNamesTheFileOrLeavesItOut)
{
    WriteFile(Target() + QStringLiteral("a.txt"), "arkivert");
    WriteFile(Target() + QStringLiteral("b.txt"), "arkivert");
    TDocumentProcessor p;
    // a.txt: Cancel leaves it out. b.txt: OK, and a typed name with folders is kept to its name.
    Boxes->Answers = {TModalResult::mrCancel, TModalResult::mrOk};
    // Only the clash answered with OK uses a typed name, so one input serves the two answers. The
    // name c.txt is free in the target and needs neither.
    Boxes->Inputs = {QStringLiteral("../../utenfor.txt")};
    ASSERT_TRUE(p.AddDocuments({Source(QStringLiteral("a.txt")), Source(QStringLiteral("b.txt")), Source(QStringLiteral("c.txt"))},
                               FTarget.path(), false));
    EXPECT_EQ(p.FinalFileList(), (QStringList{Target() + QStringLiteral("utenfor.txt"), Target() + QStringLiteral("c.txt")}));
    EXPECT_FALSE(QFileInfo::exists(FTarget.path() + QStringLiteral("/../utenfor.txt")));
    EXPECT_EQ(ReadFile(Target() + QStringLiteral("a.txt")), QByteArray("arkivert"));
}

TEST_F(DocumentProcessorTest, AFileWithAllNumberedNamesTakenIsLeftOutWithAnErrorRow)
{
    WriteFile(Target() + QStringLiteral("x.txt"), "");
    // With x.txt and its numbered names 0 to 255 taken, numbering has nothing left to offer.
    for (int n = 0; n <= 255; ++n)
        WriteFile(Target() + QStringLiteral("x (%1).txt").arg(n), "");
    TDocumentProcessor p;
    // A failing entry must not stop the rest: y.txt stands between two that fail, is still copied,
    // and the call returns true.
    ASSERT_TRUE(p.AddDocuments({Source(QStringLiteral("x.txt")), Source(QStringLiteral("y.txt")), QStringLiteral("/finnes/ikke.txt")},
                               FTarget.path(), true));
    EXPECT_EQ(p.FinalFileList(), QStringList{Target() + QStringLiteral("y.txt")});
    ASSERT_EQ(p.Rows().size(), 3);
    EXPECT_EQ(p.Rows()[0].Status, QStringLiteral("En feil oppstod: Fant ikke et ledig filnavn for x.txt"));
    EXPECT_TRUE(p.Rows()[2].Status.startsWith(QStringLiteral("En feil oppstod: Finner ikke filen")));
    EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("ikke.txt")));
}

TEST_F(DocumentProcessorTest, DownloadsOverHttpAndHttpsUnderTheDecodedName)
{
    TTestCertificates certs;
    certs.TrustInThisProcess();
    const QByteArray pdf("%PDF-1.4 tilbud");
    // Serves both servers alike: a path ending in mangler.pdf gets a 404, other paths get the same
    // PDF bytes.
    auto responder = [&](const TFakeHttpServer::Request& r) {
        TFakeHttpServer::Response a;
        if (r.path.endsWith(QLatin1String("mangler.pdf"))) {
            a.status = 404;
            return a;
        }
        a.status = 200;
        a.body = r.method == "HEAD" ? QByteArray() : pdf;
        a.headers = {{"Content-Type", "application/pdf"}};
        // A HEAD answer carries no body to measure, so the length that a GET would deliver is
        // stated here.
        if (r.method == "HEAD")
            a.headers.append({"Content-Length", QByteArray::number(pdf.size())});
        return a;
    };
    TFakeHttpServer http;
    http.SetResponder(responder);
    TFakeHttpServer https(certs.Server(), certs.ServerKey());
    https.SetResponder(responder);

    TDocumentProcessor p;
    ASSERT_TRUE(p.AddDocuments({http.BaseUrl() + QStringLiteral("/dok/Mitt%20tilbud.pdf"),
                                http.BaseUrl() + QStringLiteral("/dok/mangler.pdf"),
                                https.BaseUrl() +
                                    QStringLiteral("/dok/sikker%C3%A5.pdf")},
                               FTarget.path(), true));
    // The names show the decoding: %20 becomes a blank and the UTF-8 pair %C3%A5 becomes å. The
    // 404 between the two leaves no gap in the list.
    EXPECT_EQ(p.FinalFileList(), (QStringList{Target() + QStringLiteral("Mitt tilbud.pdf"), Target() + QString::fromUtf8("sikkerå.pdf")}));
    EXPECT_EQ(ReadFile(Target() + QStringLiteral("Mitt tilbud.pdf")), pdf);
    EXPECT_EQ(ReadFile(Target() + QString::fromUtf8("sikkerå.pdf")), pdf);
    ASSERT_EQ(p.Rows().size(), 3);
    EXPECT_EQ(p.Rows()[0].Status, QStringLiteral("OK"));
    EXPECT_TRUE(p.Rows()[1].Status.startsWith(QStringLiteral("En feil oppstod: "))) << p.Rows()[1].Status.toStdString();
    // A failed download stays at progress 0, and no file may be left under its name.
    EXPECT_EQ(p.Rows()[1].Progress, 0);
    EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("mangler.pdf")));
}
