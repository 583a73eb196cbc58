// "Kampanje" as a plain user on the suite's copy of the demo shop: a new campaign's number and
// flag, the customer selection with its criteria (run twice it adds nobody; internet customers
// who want no catalogue are taken out), the refused postcode interval, emptying the list, the
// customer file, the result of the orders placed under the campaign, and two users selecting
// into one campaign at once.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tkampanjeform.h"
#include "ostrel/customers/tkampanjeformrules.h"
#include "ostrel/customers/tkampanjekundeform.h"
#include "ostrel/customers/tfrmetikettutskrift.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/shellservice.h"
#include "../../support/loglines.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"
#include "customersfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace ostrel::customers;

namespace {

// The two rules are checked here without window or database, so a fault in the text handling shows
// up apart from the dialog and the file writing that the window tests go through.
TEST(KampanjeRules, PostcodeIntervalAndFileLines)
{
    // The bounds are compared without surrounding blanks and both ends belong to the interval, so
    // " 0150 " to "0150" holds as a single postcode. "5000" to "500" is refused, and two empty
    // bounds count as valid.
    const struct {
        const char* fra;
        const char* til;
        bool gyldig;
    } cases[] = {{"0150", "0190", true}, {"0190", "0150", false}, {" 0150 ", "0150", true}, {"5000", "500", false}, {"", "", true}};
    // The pair is added to the failure text because EXPECT lets the loop go on, so several cases
    // can fail in one run and still be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(KampanjePostnrIntervallGyldig(QLatin1String(c.fra), QLatin1String(c.til)), c.gyldig) << c.fra << " - " << c.til;
    // A tab follows each field, the last one included, so three fields give three tabs before the
    // line end. The empty second field keeps its tab; dropping it would shift the later columns to
    // the left.
    EXPECT_EQ(KampanjeFilLinje({QStringLiteral("7"), QString(), QStringLiteral("Ås")}), QStringLiteral("7\t\tÅs\t\r\n"));
    // The suffix is added only where the name has none: "kunder" becomes "kunder.TXT", while
    // "kunder.csv" on the next line is left as it is.
    EXPECT_EQ(KampanjeFilnavn(QStringLiteral("/srv/butikk/kunder")), QStringLiteral("/srv/butikk/kunder.TXT"));
    EXPECT_EQ(KampanjeFilnavn(QStringLiteral("/srv/butikk/kunder.csv")), QStringLiteral("/srv/butikk/kunder.csv"));
}

// Holds one campaign with a small customer group in which each member is let in or kept out for a
// different reason, so the list of members after a selection tells which criterion worked. Members
// reads the table itself, which keeps the checks independent of what the window shows.
class KampanjeTest : public TPlainUserWindowTest {
protected:
    // Campaign 8801 starts without customers and with costs of 1500, which the result test counts
    // on. 880101 lives at postcode 0150 and the three internet customers at 0190, so a postcode
    // criterion can separate the firm from them. Customer 1000 is not inserted here but only
    // linked to the group.
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        // Group 8801: a firm, two internet customers (one wants no catalogue), a blocked
        // internet customer and a department.
        Sql(QStringLiteral(R"(
          insert into Kampanje (Ka_ID, Ka_Beskrivelse, Ka_Start, Ka_Slutt, Ka_Aktiv, Ka_Kostnader)
            values (8801, 'Vårkampanje', '2026-03-01', '2026-03-31', 1, 1500);
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Po_ID, Ku_La_ID, Ku_Type, Ku_Sperret) values
            (880101, 'Firma Vår AS', 'Gate 1', '0150', 'NO', 1, 0),
            (880102, 'Kari Katalog', 'Vei 2', '0190', 'NO', 2, 0),
            (880103, 'Ola Ingenkatalog', 'Vei 3', '0190', 'NO', 2, 0),
            (880104, 'Sperret Person', 'Vei 4', '0190', 'NO', 2, 1);
          insert into PostordreKunde (Pk_Ku_Id, Pk_SendeKatalog) values (880102, 1), (880103, 0), (880104, 1);
          insert into Kundegruppe (Kg_ID, Kg_Navn) values (8801, 'Kampanjegruppe');
          insert into KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_Id) values (880101, 8801), (880102, 8801), (880103, 8801), (880104, 8801), (1000, 8801);
        )"));
    }

    TKampanjeForm* OpenCampaign(int kaId) { return LocateRecordWindow(kaId, &TKampanjeForm::qryKampanje, "Ka_ID"); }
    // A key that is not in the list ticks nothing and reports nothing. The criterion would then
    // have no chosen item and be left out, so a wrong key shows up later as too many customers.
    static void Tick(QListWidget* list, const QVariant& key)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole) == key)
                list->item(i)->setCheckState(Qt::Checked);
    }
    // Runs the selection dialog from the window; fill sets the criteria and presses the button.
    void Select(TKampanjeForm* form, const std::function<void(TKampanjeKundeForm*)>& fill)
    {
        // The handler is set up before the click because the dialog is modal and the click does
        // not return until it closes. If fill leaves the dialog open, as a refused interval does,
        // Avbryt is pressed so that the test cannot hang.
        WhenModalOf<TKampanjeKundeForm>([fill](TKampanjeKundeForm* d) {
            fill(d);
            if (d->ModalResult() == TModalResult::mrNone)
                d->btnAvbryt->click();
        });
        form->btnLeggTilKunder->click();
        Settle();
    }
    // The numbers are sorted in the query, so the text does not depend on the order in which
    // customers were added. With no rows string_agg gives null, which becomes an empty string
    // here.
    QString Members(int kaId)
    {
        return Value(QStringLiteral("select string_agg(Kal_Ku_ID::text, ',' order by Kal_Ku_ID) from KampanjeLinje where Kal_Ka_ID = :Ka"),
                     {{QStringLiteral("Ka"), kaId}})
            .toString();
    }
};

TEST_F(KampanjeTest, ANewCampaignTakesItsNumberAndIsActive)
{
    auto* form = qobject_cast<TKampanjeForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TKampanjeForm")));
    ASSERT_TRUE(form);
    // The next free number is read before Append, since taking a number may move the counter on.
    const int next = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'KA_ID'")).toInt();
    form->qryKampanje->Append();
    // The number is in the field as soon as the row is appended, before anything is posted.
    EXPECT_EQ(form->qryKampanje->FieldByName(QStringLiteral("Ka_ID"))->AsInteger(), next);
    EXPECT_TRUE(Child<QCheckBox>(form, "chkKa_Aktiv")->isChecked());
    EXPECT_FALSE(form->btnLeggTilKunder->isEnabled()) << "no customers before the campaign is saved";
    // A campaign needs its description.
    EXPECT_THROW(form->qryKampanje->Post(), Exception);
    // The refused Post both throws and shows a message. The row stays in edit, so the description
    // can be typed and the same row posted again, still under the number it took at the start.
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Beskrivelse må fylles ut.")));
    Type(Child<QLineEdit>(form, "edtKa_Beskrivelse"), QStringLiteral("Høstsalg"));
    form->qryKampanje->Post();
    // Description and flag are joined into one value, so a single comparison covers both, and the
    // lookup by the number proves that the row was stored under it.
    EXPECT_EQ(Value(QStringLiteral("select Ka_Beskrivelse || '|' || Ka_Aktiv from Kampanje where Ka_ID = :Id"), {{QStringLiteral("Id"), next}})
                  .toString(),
              QStringLiteral("Høstsalg|1"));
    // Saving the row is enough to open the button; the window is not reopened in between.
    EXPECT_TRUE(form->btnLeggTilKunder->isEnabled());
    EXPECT_FALSE(form->btnSlettKunder->isEnabled()) << "nothing to delete in an empty list";
}

TEST_F(KampanjeTest, TheSelectionAddsTheCustomersOfTheCriteriaOnce)
{
    auto* form = OpenCampaign(8801);
    ASSERT_TRUE(form);
    // Starts at -1 so that a dialog that never opened cannot be mistaken for a selection that
    // added nobody, which gives 0.
    int added = -1;
    // Group 8801 with the default boxes: internet customers that are not blocked; the one who
    // wants no catalogue is taken out again, the firm and the department never come in.
    const auto group = [&added](TKampanjeKundeForm* d) {
        // These checks run each time the dialog opens with this lambda, so they also show that the
        // second opening starts from the defaults and not from what was ticked the first time.
        EXPECT_TRUE(d->cbPostordre->isChecked());
        EXPECT_FALSE(d->cbFirma->isChecked());
        EXPECT_TRUE(d->cbIkkeSperrede->isChecked());
        EXPECT_EQ(d->deTil->date(), QDate::currentDate());
        EXPECT_EQ(d->deFra->date(), QDate::currentDate().addDays(-90));
        d->cbKundegruppe->setChecked(true);
        Tick(d->clbKundegruppe, 8801);
        // A ticked criterion without a chosen item is left out.
        d->cbLand->setChecked(true);
        d->btnLeggTil->click();
        // The count is read inside the callback, while the dialog still exists.
        added = d->LagtTil;
    };
    // Of the five members of the group only 880102 passes: 880101 is a firm, 880103 wants no
    // catalogue, 880104 is blocked and 1000 is the department.
    Select(form, group);
    EXPECT_EQ(Members(8801), QStringLiteral("880102"));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(form->lblAntallKunder->text(), QStringLiteral("1"));
    Select(form, group);
    EXPECT_EQ(Members(8801), QStringLiteral("880102"));
    EXPECT_EQ(added, 0) << "the same selection again adds nobody";

    // Firms too, the blocked ones as well, and only postcode 0150 to 0150.
    Select(form, [](TKampanjeKundeForm* d) {
        // The postcode lets in only 880101, as the other customers of the group inserted here live
        // at 0190. 880102 stays in the list although it does not meet these criteria, because a
        // selection adds to the list and does not replace it.
        d->cbFirma->setChecked(true);
        d->cbIkkeSperrede->setChecked(false);
        d->cbKundegruppe->setChecked(true);
        Tick(d->clbKundegruppe, 8801);
        d->cbPostnr->setChecked(true);
        d->edPostnrFra->setText(QStringLiteral("0150"));
        d->edPostnrTil->setText(QStringLiteral("0150"));
        d->btnLeggTil->click();
    });
    EXPECT_EQ(Members(8801), QStringLiteral("880101,880102"));
    // With firms off again and no postcode, 880104 is the only newcomer, let in because blocked
    // customers are no longer held back. 880103 is still missing: the wish for no catalogue counts
    // whatever boxes are ticked here.
    Select(form, [](TKampanjeKundeForm* d) {
        d->cbIkkeSperrede->setChecked(false);
        d->cbKundegruppe->setChecked(true);
        Tick(d->clbKundegruppe, 8801);
        d->btnLeggTil->click();
    });
    EXPECT_EQ(Members(8801), QStringLiteral("880101,880102,880104"));

    // A from-postcode after the to-postcode is refused and adds nobody.
    (*Boxes)->Shown.clear();
    Select(form, [](TKampanjeKundeForm* d) {
        d->cbPostnr->setChecked(true);
        d->edPostnrFra->setText(QStringLiteral("0190"));
        d->edPostnrTil->setText(QStringLiteral("0150"));
        d->btnLeggTil->click();
        // The result has to be checked inside the callback, because Select presses Avbryt right
        // after it and the result is then no longer mrNone.
        EXPECT_EQ(d->ModalResult(), TModalResult::mrNone) << "the dialog stays open";
    });
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Ugyldig postnummer intervall")));
    EXPECT_EQ(Members(8801), QStringLiteral("880101,880102,880104"));
}

TEST_F(KampanjeTest, OnlyMailOrderCustomersWithoutOtherCriteria)
{
    auto* form = OpenCampaign(8801);
    ASSERT_TRUE(form);
    // No box is touched, so the defaults alone decide and the selection runs over the whole
    // customer table, not just the group of the fixture.
    Select(form, [](TKampanjeKundeForm* d) { d->btnLeggTil->click(); });
    // The two counts complete each other. This one finds customers who are in the list but should
    // not be: another type, blocked, or marked as wanting no catalogue. On its own it would also
    // pass for an empty list.
    EXPECT_EQ(Value(QStringLiteral(R"(
      select count(*) from KampanjeLinje l join Kunde k on k.Ku_ID = l.Kal_Ku_ID
       where l.Kal_Ka_ID = 8801 and (k.Ku_Type <> 2 or k.Ku_Sperret = 1
          or exists (select 1 from PostordreKunde p where p.Pk_Ku_Id = k.Ku_ID and p.Pk_SendeKatalog = 0)))"))
                  .toInt(),
              0);
    // The other direction: customers who belong in the list but are missing. A null Ku_Sperret
    // counts as not blocked, and a customer without a row in PostordreKunde counts as wanting
    // catalogues, since only Pk_SendeKatalog = 0 keeps anyone out.
    EXPECT_EQ(Value(QStringLiteral(R"(
      select count(*) from Kunde k
       where k.Ku_Type = 2 and coalesce(k.Ku_Sperret, 0) <> 1
         and not exists (select 1 from PostordreKunde p where p.Pk_Ku_Id = k.Ku_ID and p.Pk_SendeKatalog = 0)
         and not exists (select 1 from KampanjeLinje l where l.Kal_Ka_ID = 8801 and l.Kal_Ku_ID = k.Ku_ID))"))
                  .toInt(),
              0)
        << "every internet customer who is not blocked and wants catalogues is in";
}

TEST_F(KampanjeTest, TheListIsEmptiedOnlyOnYesAndWrittenToAFile)
{
    // The rows go in before the window opens, so its first read already finds them. 880102 is
    // inserted first on purpose of order: the file below still has to start with 880101.
    Sql(QStringLiteral("insert into KampanjeLinje (Kal_Ka_ID, Kal_Ku_ID) values (8801, 880102), (8801, 880101)"));
    auto* form = OpenCampaign(8801);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->btnSlettKunder->isEnabled());
    EXPECT_EQ(form->lblAntallKunder->text(), QStringLiteral("2"));
    // Only the postcode and the blank after it are compared, because the place name comes from the
    // shop's own data.
    EXPECT_EQ(form->qryKunder->FieldByName(QStringLiteral("PostnrOgSted"))->AsString().left(5), QStringLiteral("0150 "));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kunder"));
    auto& shell = ostrel::ui::Shell();
    // The shell object is shared, so the function it had is kept and put back at the end of the
    // test.
    const auto saved = shell.SaveFileName;
    // The answer has no suffix, so the window has to write to "kunder.TXT", the name that is
    // opened below.
    shell.SaveFileName = [&file](QWidget*, const QString& caption, const QString&, const QString&) {
        EXPECT_EQ(caption, QStringLiteral("Lagre til tekstfil"));
        return std::optional<QString>(file);
    };
    form->btnSkrivTilFil->click();
    QFile written(file + QStringLiteral(".TXT"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Place and country names are read from the database instead of being written into the test,
    // so the expected lines hold whatever names the shop has for 0150 and NO.
    const QString place = Value(QStringLiteral("select coalesce(Po_Navn, '') from Poststed where Po_ID = '0150' and Po_La_ID = 'NO'")).toString();
    const QString country = Value(QStringLiteral("select La_Navn from Land where La_ID = 'NO'")).toString();
    // The file is UTF-8 without a heading, one line per customer. The empty column between street
    // and postcode keeps its tab. Both names go into one arg call, so a percent sign in the first
    // could not be taken for the place of the second.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("8801\t880101\tFirma Vår AS\tGate 1\t\t0150\t%1\t%2\t\r\n").arg(place, country) +
                  QStringLiteral("8801\t880102\tKari Katalog\tVei 2\t\t0190\t%1\t%2\t\r\n")
                      .arg(Value(QStringLiteral("select coalesce(Po_Navn, '') from Poststed where Po_ID = '0190' and Po_La_ID = 'NO'")).toString(),
                           country));
    // Closed here because the same QFile object is opened again after the window has written the
    // file a second time.
    written.close();

    // No has to come first, since Yes leaves nothing to keep. The question must be the same and be
    // asked once in both rounds, while the table changes only in the second.
    for (const TModalResult answer : {TModalResult::mrNo, TModalResult::mrYes}) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {answer};
        form->btnSlettKunder->click();
        EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Vil du slette alle kunder fra kampanjen ?")});
        EXPECT_EQ(Members(8801), answer == TModalResult::mrNo ? QStringLiteral("880101,880102") : QString());
    }
    EXPECT_EQ(form->lblAntallKunder->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->btnSlettKunder->isEnabled());
    // The file of an empty list is made, empty.
    form->btnSkrivTilFil->click();
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Size 0 shows two things: an empty list writes no heading, and the two lines from the first
    // writing are gone.
    EXPECT_EQ(written.size(), 0);
    shell.SaveFileName = saved;
}

// Emptying the list reads the shown page again, not the campaigns.
TEST_F(KampanjeTest, EmptyingTheListReadsOnlyTheShownPageAgain)
{
    Sql(QStringLiteral("insert into KampanjeLinje (Kal_Ka_ID, Kal_Ku_ID) values (8801, 880102), (8801, 880101)"));
    auto* form = OpenCampaign(8801);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->lblAntallKunder->text(), QStringLiteral("2"));
    int campaignReads = 0, listReads = 0;
    // The counters are connected after the window has opened, so the reads of the opening are not
    // counted. With the form as context the connections end when it is destroyed.
    QObject::connect(form->qryKampanje, &TDataSet::dataReset, form, [&campaignReads] { ++campaignReads; });
    // A reset counts only when it leaves the dataset open, so a reset signalled while it is closed
    // is not taken for a read.
    QObject::connect(form->qryKunder, &TDataSet::dataReset, form, [&listReads, form] { listReads += form->qryKunder->Active() ? 1 : 0; });
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->btnSlettKunder->click();
    EXPECT_EQ(Members(8801), QString());
    EXPECT_EQ(campaignReads, 0) << "the campaigns were read again";
    EXPECT_EQ(listReads, 1);
    EXPECT_EQ(form->lblAntallKunder->text(), QStringLiteral("0"));
    // The window must still stand on the campaign whose list was emptied.
    EXPECT_EQ(form->qryKampanje->FieldByName(QStringLiteral("Ka_ID"))->AsInteger(), 8801);
}

// A file system that takes only part of the list (a limit on the size of files written, as a
// full disk would): the file the user had stays whole, and the user is told.
TEST_F(KampanjeTest, AFailedWriteOfTheCustomerFileLeavesTheOldFile)
{
    Sql(QStringLiteral("insert into KampanjeLinje (Kal_Ka_ID, Kal_Ku_ID) values (8801, 880102), (8801, 880101)"));
    auto* form = OpenCampaign(8801);
    ASSERT_TRUE(form);
    QTemporaryDir dir;
    // The name already has a suffix, so it is used unchanged and the window writes to the very
    // file that holds the old list.
    const QString file = dir.filePath(QStringLiteral("kunder.txt"));
    const QByteArray old = "8801\t1\tForrige liste\t\r\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    auto& shell = ostrel::ui::Shell();
    const auto saved = shell.SaveFileName;
    shell.SaveFileName = [&file](QWidget*, const QString&, const QString&, const QString&) { return std::optional<QString>(file); };
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard limit stays, because an ordinary process may raise
    // its soft limit again up to the hard one but cannot raise the hard one. The first customer
    // line alone passes 30 bytes before its postcode, so the list cannot be written whole.
    const rlimit small{.rlim_cur = 30, .rlim_max = limit.rlim_max};
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal ignored
    // the write fails with an error instead, so this has to be done before the limit is lowered.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QFile probe(dir.filePath(QStringLiteral("probe")));
    // The 100 bytes may only land in the buffer of QFile, so the result of write says nothing and
    // the comma operator drops it. It is flush that meets the limit, and its failure shows that
    // the limit works.
    const bool limited = probe.open(QIODevice::WriteOnly) && (probe.write(QByteArray(100, 'x')), !probe.flush());
    probe.close();
    probe.remove();
    (*Boxes)->Shown.clear();
    if (limited)
        form->btnSkrivTilFil->click();
    // Limit, signal handler and shell function are put back before the outcome is checked. They
    // hold for the whole process, and a failing ASSERT would leave the test at once and pass them
    // on to the tests that follow.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    shell.SaveFileName = saved;
    ASSERT_TRUE(limited) << "the file size limit is not kept here";
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old) << "the old list was cut short";
    ASSERT_EQ((*Boxes)->Texts().size(), 1);
    EXPECT_TRUE((*Boxes)->Texts().first().contains(QStringLiteral("Klarte ikke å skrive filen %1").arg(file)))
        << (*Boxes)->Texts().first().toStdString();
    // The probe file was removed above, so anything else in the directory would come from the
    // failed writing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kunder.txt")}) << "no temporary file is left";
}

// A label report whose layout cannot be read: the user is told which report, and why behind
// the details; the log keeps the cause as well.
TEST_F(KampanjeTest, ALabelReportThatCannotBeReadKeepsItsCause)
{
    Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) values ('Kampanjeetikett ødelagt', 'Etiketter', 'ikke et oppsett')"));
    auto* form = OpenCampaign(8801);
    ASSERT_TRUE(form);
    // Set up before Print is called, because the label dialog is modal and would otherwise wait
    // for an answer.
    WhenModalOf<TfrmEtikettUtskrift>([](TfrmEtikettUtskrift* dialog) {
        dialog->cbRapport->setCurrentText(QStringLiteral("Kampanjeetikett ødelagt"));
        dialog->btnOK->click();
    });
    // The sink is held by a shared pointer, so its lines can still be read after ClearSinks has
    // taken it out of the logger.
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    (*Boxes)->Shown.clear();
    // Print is called directly and not through a button, so RunGuarded is what stands around it to
    // turn the exception into the message box checked below.
    ostrel::ui::RunGuarded([form] { form->Print(); });
    Logger().ClearSinks();
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    const auto& box = (*Boxes)->Shown.first();
    EXPECT_EQ(box.type, TMsgDlgType::mtError);
    EXPECT_EQ(box.text, QStringLiteral("Klarte ikke å laste formularet Kampanjeetikett ødelagt"));
    EXPECT_TRUE(box.detail.startsWith(QStringLiteral("Rapportoppsettet kan ikke leses, linje 1"))) << box.detail.toStdString();
    // Other lines may be logged meanwhile, so only those that name the report are counted. There
    // must be exactly one, and it must hold the same detail text as the box.
    const QStringList lines = sink->Lines().filter(QStringLiteral("Kampanjeetikett ødelagt"));
    ASSERT_EQ(lines.size(), 1) << sink->Lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines.first().contains(box.detail)) << lines.first().toStdString();
}

TEST_F(KampanjeTest, TheResultOfTheOrdersUnderTheCampaign)
{
    auto* form = OpenCampaign(8801);
    ASSERT_TRUE(form);
    // Without orders only the costs are left: 0 - 1500 = -1500. Turnover and contribution stay
    // blank rather than showing 0,00. The thousands separator is a no-break space, so an ordinary
    // space in the expected text would not match.
    form->btnBeregnResultat->click();
    EXPECT_EQ(form->lblAntallOrdre->text(), QStringLiteral("0"));
    EXPECT_EQ(form->lblOmsetning->text(), QString());
    EXPECT_EQ(form->lblDekningsbidrag->text(), QString());
    EXPECT_EQ(form->lblResultat->text(), QStringLiteral("-1\u00A0500,00"));

    // Two orders: one effectuated (delivered 2 of 3 at 100 with 10 % off, cost 40), one not.
    Sql(QStringLiteral(R"(
      insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Dato, Or_Status, Or_Ka_ID, Or_OrdretypeEx, Or_MvaBeregnes)
        values (880201, 880102, 1000, '2026-03-05', 4, 8801, 1, 0), (880202, 880102, 1000, '2026-03-06', 0, 8801, null, 0);
      insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Kostpris, Ol_MvaBeregnes)
        values (880301, 880201, (select min(Va_ID) from Vare), 3, 2, 100, 10, 40, 0),
               (880302, 880202, (select min(Va_ID) from Vare), 5, 0, 100, 0, 40, 0);
    )"));
    // Money comes from delivered goods only. Turnover is 2 x 100 less 10 % = 180, contribution 180
    // - 2 x 40 = 100, and result 100 - 1500 = -1400. The second order has nothing delivered, so it
    // adds to the number of orders but to none of the amounts.
    form->btnBeregnResultat->click();
    EXPECT_EQ(form->lblAntallOrdre->text(), QStringLiteral("2"));
    EXPECT_EQ(form->lblOmsetning->text(), QStringLiteral("180,00"));
    EXPECT_EQ(form->lblDekningsbidrag->text(), QStringLiteral("100,00"));
    EXPECT_EQ(form->lblResultat->text(), QStringLiteral("-1\u00A0400,00"));
    // Another campaign current clears the result.
    form->qryKampanje->Refresh();
    // The result goes blank although 8801 is still the campaign shown, as its two orders below
    // confirm. A calculated result therefore does not outlive a new read of the campaigns.
    EXPECT_EQ(form->lblResultat->text(), QString());

    form->pcBottom->setCurrentWidget(Child<QWidget>(form, "tsOrdre"));
    ASSERT_EQ(form->qryOrdre->RecordCount(), 2);
    // The row checked is the first one, order 880201, which has Or_OrdretypeEx 1 and status 4; the
    // other order has neither.
    EXPECT_EQ(form->qryOrdre->FieldByName(QStringLiteral("Ordretype2"))->AsString(), QStringLiteral("Suppleringsordre"));
    EXPECT_EQ(form->qryOrdre->FieldByName(QStringLiteral("Effektuert"))->AsInteger(), 1);
    form->pcBottom->setCurrentWidget(Child<QWidget>(form, "tsStatistikk"));
    // Both orders fall into a single row. Unlike the result above, the statistics count an open
    // order by what was ordered: 180 + 500 = 680.
    ASSERT_EQ(form->qryStatistikk->RecordCount(), 1);
    // 90 % of 2 x 100 for the effectuated order, 5 x 100 for the open one.
    EXPECT_EQ(form->qryStatistikk->FieldByName(QStringLiteral("SumVarerEksMva"))->AsInteger(), 680);
    EXPECT_EQ(form->qryStatistikk->FieldByName(QStringLiteral("Antall"))->AsInteger(), 2);
}

TEST_F(KampanjeTest, TwoUsersSelectingIntoOneCampaignAtOnce)
{
    // Each session writes only its own element. A session that never got an answer leaves -1,
    // which spoils the sum checked at the end.
    int gained[2] = {-1, -1};
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("kampanje"), [&](const QString& conn, int i) {
        // The function is called without the window, so both sessions ask for exactly the same
        // customers: types 1 and 2, blocked ones included, group 8801, with the remaining criteria
        // left null. 880103 is still kept out by the catalogue wish.
        gained[i] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.KampanjeLeggTilKunder(8801, '{1,2}', false, "
                                                               "'{8801}', null, null, null, null, null, null, null)"))
                        .toInt();
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(Members(8801), QStringLiteral("880101,880102,880104"));
    // The sum shows that no customer was counted twice: had both sessions reported the same three,
    // it would be 6.
    EXPECT_EQ(gained[0] + gained[1], 3) << "one of them added all three, the other nobody";
}

} // namespace
