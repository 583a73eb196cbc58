// The article import: the file's lines read as a table of cases, and the window run as the
// main window runs it: a file with faults lists them and changes nothing, a sound file creates
// and updates articles with their group, supplier, barcode, supplier number, prices and
// measures; "Tilpass..." shows the server function's text to administrators only.
#include "../../support/plainuserwindowtest.h"

#include "core/dialogs.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"
#include "core/ui/windowregistry.h"
#include "ostrel/shell/registerwindows.h"
#include "ostrel/shell/vareimport.h"
#include "ostrel/shell/vareimportrules.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrel::shell;

// Tests the import at two levels: ParseVareImportLines on lines held in memory, then the
// TVareimportForm dialog against the database. Fields builds one row of 19 values, Line joins it
// with tabs, Write puts the rows behind a heading line in varer.txt, and RunWindow opens the
// dialog with a file chooser that answers with that path. The two import tests read the outcome
// back through Articles, which sees only numbers starting with TSTIMP, so their articles must keep
// that prefix. PrintTo stands outside the anonymous namespace because googletest finds it by
// argument-dependent lookup, in the namespace of QString.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace {

// Nothing is quoted or escaped, so a tab inside a value would raise the field count of the line.
QString Line(const QStringList& fields)
{
    return fields.join(QLatin1Char('\t'));
}

// The values must stay 19 and in the order listed below, since tests also replace some by index: 2
// is the name, 15 to 18 are the measures. One number feeds three fields: "A1" also gives "LEV-A1"
// and "Importert A1". Prices are passed as text so that a test can hand in an unreadable one.
QStringList Fields(const QString& va, const QString& innpris, const QString& pris, const QString& ean,
                   const QString& vg = QStringLiteral("9001"), const QString& le = QStringLiteral("9001"))
{
    // Varenr, LevVarenr, Varenavn, Momskode, Innpris, Pris1, Varegruppe, InternettkategoriId, Kreditor, Ean,
    // Prislapp, AntPrEnhet, Varetype, Utgaatt, Internett, Lengde, Bredde, Hogde, Vekt
    return {va, QStringLiteral("LEV-") + va, QStringLiteral("Importert ") + va, QStringLiteral("1"), innpris, pris, vg,
            QString(), le, ean, QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("1,5")};
}

} // namespace

TEST(VareImportLines, TabsSplitTheFieldsAndAWrongCountNamesItsLine)
{
    const QString good = Line(Fields(QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("20"), QString()));
    // mid(1) drops the first value and leaves 18, so the line fails on its count alone.
    const QString short18 = Line(Fields(QStringLiteral("A2"), QStringLiteral("10"), QStringLiteral("20"), QString()).mid(1));
    struct Case {
        QStringList lines;
        bool header;
        int rows;
        QString error;
    };
    const Case cases[] = {
        {{QStringLiteral("Varenummer\tosv"), good, good}, true, 2, {}},
        {{good, QString(), QStringLiteral("  "), good}, false, 2, {}},
        {{QStringLiteral("Varenummer"), good, short18}, true, 0,
         QStringLiteral("Linje 3 har 18 felt, men skal ha 19 felt skilt med tabulator.")},
        {{QStringLiteral("A1;B;C")}, false, 0, QStringLiteral("Linje 1 har 1 felt, men skal ha 19 felt skilt med tabulator.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        const TVareImportFile file = ParseVareImportLines(c.lines, c.header);
        EXPECT_EQ(file.Rows.size(), c.rows);
        EXPECT_EQ(file.Error, c.error);
    }
}

class VareImportTest : public TPlainUserWindowTest {
protected:
    QTemporaryDir dir;
    QString file;

    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        // Only the path is set here; the file exists once Write has run.
        file = dir.filePath(QStringLiteral("varer.txt"));
    }

    void Write(const QList<QStringList>& rows, const QByteArray& encoding = "UTF-8")
    {
        // The heading has three fields only, so it passes only when it is read as a heading.
        QStringList lines{QStringLiteral("Varenummer\tLeverandørens varenummer\t...")};
        for (const QStringList& r : rows)
            lines << Line(r);
        QFile f(file);
        // googletest allows ASSERT_TRUE only in a function returning void, and on failure it
        // leaves just that function.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is opened without QIODevice::Text, so the line ends are spelled out and come
        // out as CR LF on any platform.
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        // Any name other than "UTF-8" selects Latin-1, where "Ø" is the single byte D8 instead of
        // two bytes.
        f.write(encoding == "UTF-8" ? text.toUtf8() : text.toLatin1());
    }

    // Opens the window as the main window's command does and works it through handler.
    void RunWindow(const std::function<void(TVareimportForm*)>& handler)
    {
        const TShellStandIn shellStandIn;
        // The path is read when the window asks for it, and is given whether or not the file
        // exists.
        ostrel::ui::Shell().OpenFileName = [this](QWidget*, const QString&, const QString&) -> std::optional<QString> {
            return file;
        };
        bool ran = false;
        // The handler must be in place before Run, which does not return while the dialog is open.
        // The flag set inside it makes the test fail if no modal window appeared at all.
        WhenModal([&](QWidget* modal) {
            auto* form = qobject_cast<TVareimportForm*>(modal);
            ASSERT_TRUE(form);
            ran = true;
            handler(form);
            // A handler may have closed the dialog itself; one that is still open is cancelled
            // here, or Run would never return.
            if (form->IsModal())
                form->SetModalResult(TModalResult::mrCancel);
        });
        TDialogRegistry::Run(QStringLiteral("TVareimportForm"), nullptr);
        EXPECT_TRUE(ran);
    }

    static QStringList Column(QTableWidget* grid, int column)
    {
        QStringList values;
        // A cell without an item counts as empty text, so the list keeps one entry per grid row.
        for (int r = 0; r < grid->rowCount(); ++r)
            values << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
        return values;
    }

    QString Articles()
    {
        // One string holds the articles in number order, separated by semicolons. concat_ws leaves
        // out nulls, so an article without a dimension row simply ends after its aliases. The
        // float8 casts drop trailing zeros, giving 10.5 and not 10.50. With no matching article
        // string_agg gives null, which is read as an empty string.
        return Value(QStringLiteral(R"(
select string_agg(concat_ws(',', v.Va_ID, v.Va_Navn, v.Va_Vg_ID, v.Va_Le_ID, v.Va_PrisInn::float8, v.Va_Prislapp,
                            v.Va_AntPrEnhet::float8, v.Va_Internettbutikk,
                            (select string_agg(a.Vr_Navn || '=' || a.Vr_ID, '/' order by a.Vr_Navn) from Varealias a where a.Vr_Va_ID = v.Va_ID),
                            (select concat_ws('x', d.Vd_h::float8, d.Vd_b::float8, d.Vd_l::float8, d.Vd_bruttovekt::float8, d.Vd_BruttoDm3::float8)
                               from VareDimensjoner d where d.Vd_Va_ID = v.Va_ID)), ';' order by v.Va_ID)
  from Vare v where v.Va_ID like 'TSTIMP%')")).toString();
    }
};

TEST_F(VareImportTest, AFileWithFaultsIsListedAndChangesNothing)
{
    // The first row has a letter in its purchase price, the second and third share a number, and
    // the fourth has a number of 19 characters and no group.
    Write({Fields(QStringLiteral("TSTIMP1"), QStringLiteral("12x"), QStringLiteral("20"), QString()),
           Fields(QStringLiteral("TSTIMP2"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("7070000000011")),
           Fields(QStringLiteral("TSTIMP2"), QStringLiteral("10"), QStringLiteral("20"), QString()),
           Fields(QStringLiteral("TSTIMP_FOR_LANGT_NR"), QStringLiteral("10"), QStringLiteral("20"), QString(), QString())});
    const QString before = Articles();
    RunWindow([&](TVareimportForm* form) {
        EXPECT_FALSE(form->btnCustomize->isEnabled()) << "administrators only";
        QTest::mouseClick(form->btnVelgFil, Qt::LeftButton);
        EXPECT_EQ(form->edValgtFil->text(), file);
        // Four rows are shown for five written lines: the heading is left out.
        EXPECT_EQ(form->grdEksempel->rowCount(), 4);
        // A faulty file can still be started; its faults are looked for in the result grid after
        // the click.
        ASSERT_TRUE(form->btnStart->isEnabled());
        QTest::mouseClick(form->btnStart, Qt::LeftButton);
        ASSERT_TRUE(form->grdResultat->isVisible()) << (*Boxes)->Texts().join('|').toStdString();
        const QStringList status = Column(form->grdResultat, 2);
        EXPECT_TRUE(status.contains(QStringLiteral("Innpris er ikke et gyldig tall: \"12x\""))) << status.join('|').toStdString();
        EXPECT_TRUE(status.contains(QStringLiteral("Varenr er mer enn 1 gang i filen.")));
        EXPECT_TRUE(status.contains(QStringLiteral("Varenummer er lenger enn 15 tegn")));
        EXPECT_TRUE(status.contains(QStringLiteral("Varegruppe mangler.")));
        EXPECT_FALSE(status.contains(QStringLiteral("IMPORTEN ER UTFØRT.")));
        EXPECT_EQ(form->btnAvbryt->text(), QStringLiteral("Lukk"));
    });
    EXPECT_EQ(Articles(), before);
    // The first three rows name group 9001, which must not be left behind by a refused import.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Varegruppe where Vg_ID = 9001")).toInt(), 0);
}

TEST_F(VareImportTest, ASoundFileCreatesAndUpdatesArticlesWithTheirGroupSupplierNumbersPricesAndMeasures)
{
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    // The article exists beforehand with another name, price, group and supplier, so the result
    // shows whether the import overwrites them.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID, Va_PrisInn) values ('TSTIMP2', 'Gammel', "
                       "(select min(Vg_ID) from Varegruppe), (select min(Le_ID) from Leverandor), 5)"));
    // The price has a space between the thousands and a decimal comma, and must be stored as
    // 1234.5.
    QStringList second = Fields(QStringLiteral("TSTIMP2"), QStringLiteral("1 234,50"), QStringLiteral("2000"), QString());
    second[15] = second[16] = second[17] = second[18] = QStringLiteral("0"); // no measures: no dimension row
    // Windows-1252 text, as spreadsheet programs save it: "Ø" is one byte.
    QStringList first = Fields(QStringLiteral("TSTIMP1"), QStringLiteral("10,5"), QStringLiteral("25"), QStringLiteral("7070000000011"));
    first[2] = QStringLiteral("Øl-glass");
    Write({first, second}, "Latin1");
    RunWindow([&](TVareimportForm* form) {
        QTest::mouseClick(form->btnVelgFil, Qt::LeftButton);
        QTest::mouseClick(form->btnStart, Qt::LeftButton);
        // The whole column is compared: success gives this one line and nothing beside it.
        EXPECT_EQ(Column(form->grdResultat, 2), QStringList{QStringLiteral("IMPORTEN ER UTFØRT.")})
            << (*Boxes)->Texts().join('|').toStdString();
    });
    const QString articles = Articles();
    // The file gives length 200, width 100, height 50 and weight 1,5. They are stored as height x
    // width x length, the weight times 1000 (1500), and the volume 50 * 100 * 200 / 1000 = 1000.
    // TSTIMP2 has no barcode, so only its LEVNR alias is there.
    EXPECT_EQ(articles.toStdString(),
              std::string("TSTIMP1,Øl-glass,9001,9001,10.5,1,6,1,EAN13=7070000000011/LEVNR=LEV-TSTIMP1,50x100x200x1500x1000;"
                             "TSTIMP2,Importert TSTIMP2,9001,9001,1234.5,1,6,1,LEVNR=LEV-TSTIMP2"));
    // Neither name is in the file: group and supplier 9001 are created with names made from their
    // number.
    EXPECT_EQ(Value(QStringLiteral("select Vg_Navn || '/' || (select Le_Navn from Leverandor where Le_ID = 9001) "
                                   "from Varegruppe where Vg_ID = 9001")).toString(),
              QStringLiteral("Varegruppe 9001/Leverandør nummer 9001"));
}

TEST_F(VareImportTest, AdministratorsSeeTheServerFunctionsText)
{
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    RunWindow([&](TVareimportForm* form) {
        ASSERT_TRUE(form->btnCustomize->isEnabled());
        QTest::mouseClick(form->btnCustomize, Qt::LeftButton);
        EXPECT_EQ(form->pcMain->currentWidget(), form->tsTilpass);
        const QString text = form->memProsedyre->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("FUNCTION dbo.importervarer(filnavn text)"), Qt::CaseInsensitive)) << text.left(200).toStdString();
        // This message comes from the function's body, so finding it shows that more than the
        // signature was fetched.
        EXPECT_TRUE(text.contains(QStringLiteral("IMPORTEN ER UTFØRT.")));
        QTest::mouseClick(form->btnTilbake, Qt::LeftButton);
        EXPECT_EQ(form->pcMain->currentWidget(), form->tsMain);
    });
}
