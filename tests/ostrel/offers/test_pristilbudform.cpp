// The offer window driven as a user drives it, as a plain user: a new offer is saved through
// its fields with its period code and whole days, a wrong period is refused, countries and
// departments are added and cleaned, an offer is copied with its lines and a grouped offer is
// deleted with its group after two questions; lines typed into the grid, the group kept in
// step, campaign codes, the statistics and the dynamic selection's filter.
#include "offersfixture.h"

#include "ostrel/offers/pristilbudmodel.h"
#include "ostrel/offers/pristilbudrules.h"
#include "ostrel/offers/tdlgpristilbudpriskategori.h"
#include "ostrel/offers/tfrmpristilbudimport.h"
#include "ostrel/offers/tfrmpristilbudprodukter.h"
#include "ostrel/offers/tfrmpristilbudvissomtilbud.h"
#include "ostrel/offers/tpristilbudform.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/calcedit.h"
#include "core/ui/gridview.h"
#include "../../support/windowfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using ostrel::offers::PeriodCode;

namespace {

// Opens the offer window, fills in a new offer through its fields and reads back what was stored.
// The tests check the database besides the window, because a value shown in a field need not have
// been saved.
class PristilbudFormTest : public OffersTest {
protected:
    // Without a number the window is opened by its class, with one it is opened at that offer. The
    // cast gives null when no such window comes back, which is why callers assert the result
    // before using it.
    static TPristilbudForm* Open(const QVariant& prId = QVariant())
    {
        auto& context = TApplicationContext::Instance();
        return qobject_cast<TPristilbudForm*>(prId.isNull() ? context.OpenMdiClass(QStringLiteral("TPristilbudForm"))
                                                            : context.MDILocate(QStringLiteral("TPristilbudForm"), prId));
    }
    void NewOffer(TPristilbudForm* form, const QString& name, const QDate& from, const QDate& to)
    {
        // The record must be in insert state before the fields are filled, and it is left there:
        // the caller decides when to post. Category 2 is chosen for every offer made this way.
        form->MainDataSet()->Insert();
        Type(Child<QLineEdit>(form, "edtPr_Navn"), name);
        Choose(Child<QComboBox>(form, "cbPr_Pi_ID"), 2);
        Child<QDateEdit>(form, "edtPr_FraDato")->setDate(from);
        Child<QDateEdit>(form, "edtPr_TilDato")->setDate(to);
    }
    // Reads one column of the stored offer, so edits not yet posted don't show. The column name is
    // put into the text because SQL cannot bind a name as a parameter; the number is bound.
    QVariant Of(const char* column, int prId)
    {
        return Value(QStringLiteral("select %1 from Pristilbud where Pr_Id = :Pr").arg(QLatin1String(column)),
                     {{QStringLiteral("Pr"), prId}});
    }
};

} // namespace

TEST_F(PristilbudFormTest, ANewOfferIsSavedWithItsPeriodCodeAndWholeDays)
{
    TPristilbudForm* form = Open();
    ASSERT_TRUE(form);
    NewOffer(form, QStringLiteral("Vårkampanje"), QDate(2024, 1, 1), QDate(2024, 1, 14));
    // The number is read before Post, so it must already have been given when the record was
    // inserted.
    const int prId = form->model->Pristilbud->FieldByName(QStringLiteral("Pr_Id"))->AsInteger();
    form->MainDataSet()->Post();
    // Back in browse state means that the post went through; if not, the texts of the boxes tell
    // why.
    ASSERT_EQ(form->MainDataSet()->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Of("Pr_Navn", prId).toString(), QStringLiteral("Vårkampanje"));
    // The code is the year and the week: 1 January 2024 is the Monday of week 1, hence 2401.
    EXPECT_EQ(Of("Pr_Periode", prId).toString(), QStringLiteral("2401"));
    // The end is stored as the last second of the day typed, so that the 14th counts in full.
    EXPECT_EQ(Of("Pr_TilDato", prId).toDateTime(), QDateTime(QDate(2024, 1, 14), QTime(23, 59, 59)));
    EXPECT_EQ(Of("Pr_Pst_ID", prId).toInt(), 0);
    EXPECT_EQ(Of("Pr_InsBruker", prId).toString(), FRole);

    // A start in another week asks before the code changes; No keeps it.
    (*Boxes)->Answers = {TModalResult::mrNo};
    form->MainDataSet()->Edit();
    // 8 January 2024 is the Monday of week 2, so the suggested code is 2402.
    Child<QDateEdit>(form, "edtPr_FraDato")->setDate(QDate(2024, 1, 8));
    form->MainDataSet()->Post();
    EXPECT_EQ((*Boxes)->Texts().last(),
              QStringLiteral("Startdatoen for tilbudsperioden ligger utenfor valgte periode. Vil du endre perioden fra 2401 til 2402?"));
    EXPECT_EQ(Of("Pr_Periode", prId).toString(), QStringLiteral("2401"));

    // An end before the start is refused and nothing is written.
    form->MainDataSet()->Edit();
    // 2 January lies before the start of 8 January set above.
    Child<QDateEdit>(form, "edtPr_TilDato")->setDate(QDate(2024, 1, 2));
    // The refusal comes as an exception and leaves the record in edit state, so the user can
    // correct it. The database still has the 14th.
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ(form->MainDataSet()->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Of("Pr_TilDato", prId).toDate(), QDate(2024, 1, 14));
    // Drops the refused edit, so that the window is not left with a change it cannot post.
    form->MainDataSet()->Cancel();
}

TEST_F(PristilbudFormTest, CountriesAndDepartmentsAreAddedAndCleaned)
{
    // Must be in place before the button adds the departments, as it is what keeps 1001 out.
    Sql(QStringLiteral("update Internkunde set Ik_PristilbudKandidat = 0 where Ik_Ku_ID = 1001"));
    Offer(930, 2);
    TPristilbudForm* form = Open(930);
    ASSERT_TRUE(form);
    form->btnLeggTilAlleLand->click();
    form->btnLeggTilAlleAvd->click();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Prl_La_ID, ',' order by Prl_La_ID) from PristilbudLand where Prl_Pr_ID = 930"))
                  .toString(),
              QStringLiteral("NO"));
    // 1001 is no offer candidate.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Pb_Ik_Ku_ID::text, ',') from PristilbudInternkunde where Pb_Pr_ID = 930"))
                  .toString(),
              QStringLiteral("1000"));
    // The window's own list must show the new row as well, without being opened again.
    EXPECT_EQ(form->model->qryPristilbudInternkunde->RecordCount(), 1);
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PristilbudFormTest, ACopyIsShownWithItsLines)
{
    Offer(940, 2);
    Line(940, "100001", 150);
    Line(940, "100010", 500);
    TPristilbudForm* form = Open(940);
    ASSERT_TRUE(form);
    // The copy is made after one question, and the window then moves from the original to the
    // copy. That is why the number read below must differ from 940.
    form->LagKopiAvPost();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Vil du kopiere pristilbud nummer 940 ?"));
    const int copy = form->model->PrId();
    EXPECT_NE(copy, 940);
    EXPECT_EQ(form->model->qryPristilbudlinje->RecordCount(), 2);
    // 150 + 500 = 650 shows that the prices came along and not just the number of lines.
    EXPECT_EQ(Value(QStringLiteral("select sum(Pl_Pris) from Pristilbudlinje where Pl_Pr_Id = :Pr"), {{QStringLiteral("Pr"), copy}})
                  .toInt(),
              650);
}

TEST_F(PristilbudFormTest, LinesTypedIntoTheGridKeepTheGroupInStep)
{
    Offer(950, 2);
    TPristilbudForm* form = Open(950);
    ASSERT_TRUE(form);
    // The categories the offer's group does not use, the chosen one added: the same campaign in
    // "Utsalg"; then that one is offered no more.
    QStringList offered;
    // Opens the category dialog, notes what it offers and picks the wanted category if it is
    // there. When Locate does not find it, the dialog is cancelled, so the same call serves both
    // for adding and for showing that nothing is left to add.
    const auto addCategory = [&](int piId) {
        offered.clear();
        // The handler has to be registered before the click, because the click does not return
        // until the modal dialog has closed.
        WhenModalOf<TdlgPristilbudPriskategori>([&](TdlgPristilbudPriskategori* dialog) {
            TDataSet& list = *dialog->qryPriskategori;
            for (list.First(); !list.Eof(); list.Next())
                offered << list.FieldByName(QStringLiteral("Pi_Navn"))->AsString();
            if (list.Locate(QStringLiteral("Pi_ID"), piId))
                dialog->btnOK->click();
            else
                dialog->btnCancel->click();
        });
        form->btnNyPriskategori->click();
    };
    addCategory(1);
    // The offer's own category 2 is missing from the list, since the group already uses it.
    EXPECT_EQ(offered, (QStringList{"Utsalg", "Sverige"}));
    ASSERT_EQ(form->model->qryGruppe->RecordCount(), 1) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    addCategory(1);
    // Category 1 is now taken by the companion, so this call ended in Cancel and the group keeps
    // its single row.
    EXPECT_EQ(offered, QStringList{"Sverige"});
    EXPECT_EQ(form->model->qryGruppe->RecordCount(), 1);
    // Finds the companion by its category and by its belonging to a group.
    const int companion = Value(QStringLiteral("select Pr_Id from Pristilbud where Pr_Pi_ID = 1 and Pr_Prg_ID is not null")).toInt();
    TDataSet& lines = *form->model->qryPristilbudlinje;
    // The second round posts the same article again. It must pass without an exception and still
    // leave one line.
    for (const char* va : {"100001", "100001"}) { // a second line for the article is left out
        SCOPED_TRACE(va);
        lines.Append();
        lines.FieldByName(QStringLiteral("Pl_Va_Id"))->SetValue(QLatin1String(va));
        lines.FieldByName(QStringLiteral("Pl_Pris"))->SetValue(QStringLiteral("159.20"));
        try {
            lines.Post();
        } catch (const std::exception& e) {
            // The failure is recorded and the line cancelled, so that the dataset is out of insert
            // state before the next round or check.
            ADD_FAILURE() << e.what();
            lines.Cancel();
        }
    }
    EXPECT_EQ(lines.RecordCount(), 1);
    // Both columns follow from the typed price: the ordinary price is 199, and (159.20 - 199) /
    // 199 is -20 %. The companion gets the percentage and not the amount, so 399 becomes 319.20.
    EXPECT_EQ(lines.FieldByName(QStringLiteral("OpprinneligPris"))->AsCurrency(), TCurrency(199));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Prisendring"))->AsCurrency(), TCurrency(-20));
    // The companion's line takes the same change against its own price 399.
    EXPECT_EQ(TCurrency::FromVariant(Value(QStringLiteral("select Pl_Pris from Pristilbudlinje where Pl_Pr_Id = :Pr"),
                                           {{QStringLiteral("Pr"), companion}})),
              TCurrency::Parse(QStringLiteral("319.20")));
    // Deleting the line in one offer must take the companion's line with it, so both are counted
    // below.
    lines.Delete();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbudlinje where Pl_Pr_Id in (950, :Pr)"),
                    {{QStringLiteral("Pr"), companion}})
                  .toInt(),
              0);

    // Deleting the offer takes the group: two questions once it has lines.
    Line(950, "100010", 500);
    (*Boxes)->Shown.clear();
    // The boxes were cleared just before, so the list holds only this deletion's questions. The
    // second one appears because the offer has a line again, and it names the number of lines.
    form->btnSlettPristilbud->click();
    EXPECT_EQ((*Boxes)->Texts(), QStringList({"Vil du slette pristilbudet ?",
                                              "NB! Dette pristilbudet inneholder 1 varelinjer. Vil du virkelig slette det likevel?"}));
    // Counting the whole table covers the offer and its companion in one check.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbud")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbudgruppe")).toInt(), 0);
}

TEST_F(PristilbudFormTest, CampaignCodesNeedTheOfferToTakeCodes)
{
    Offer(960, 2);
    TPristilbudForm* form = Open(960);
    ASSERT_TRUE(form);
    TDataSet& codes = *form->model->qryKampanjeKode;
    codes.Append();
    codes.FieldByName(QStringLiteral("Prk_Kode"))->SetValue(QStringLiteral("VÅR24"));
    // The offer does not take codes yet, so the post is refused and the new row has to be
    // cancelled before another can be appended.
    EXPECT_ANY_THROW(codes.Post());
    codes.Cancel();
    Sql(QStringLiteral("update Pristilbud set Pr_BrukKampanjeKode = 1 where Pr_Id = 960"));
    // The flag was changed in the database behind the window's back; the refresh makes the model
    // see it before the same code is tried again.
    form->model->Pristilbud->Refresh();
    codes.Append();
    codes.FieldByName(QStringLiteral("Prk_Kode"))->SetValue(QStringLiteral("VÅR24"));
    codes.Post();
    // The text is the code «VÅR24» followed by two zeros: a new code is stored neither as active
    // nor as a one-time code.
    EXPECT_EQ(Value(QStringLiteral("select Prk_Kode || Prk_Aktiv || Prk_EngangsKode from PristilbudKampanjeKode where Prk_Pr_Id = 960"))
                  .toString(),
              QStringLiteral("VÅR2400"));
}

TEST_F(PristilbudFormTest, StatisticsAndTheDynamicSelection)
{
    Offer(970, 2);
    Line(970, "100001", 150);
    // The row may exist already, so it is either inserted or overwritten. In both cases department
    // 1000 has 7 in stock.
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100001', 1000, 7) "
                       "on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 7"));
    TPristilbudForm* form = Open(970);
    ASSERT_TRUE(form);
    form->cxbOppdater->click();
    // Compared with the sum over the departments and not with 7, because other departments may
    // have stock of the article too.
    EXPECT_EQ(TCurrency::FromVariant(Value(QStringLiteral("select PL_Beholdning from Pristilbudlinje where Pl_Pr_Id = 970"))),
              TCurrency::FromVariant(Value(QStringLiteral("select sum(Bh_Antall) from Beholdning where Bh_Va_Id = '100001'"))));
    // The update also records when the statistics were fetched.
    EXPECT_FALSE(Of("Pr_SisteStatistikkDato", 970).isNull());

    form->pcBottom->setCurrentWidget(form->findChild<QWidget*>(QStringLiteral("tsDynamiskUtvalg")));
    // Adds a condition as the user does: field, operator, value, then the button. The two lists
    // are chosen by the stored names and not by the captions.
    const auto condition = [form](const char* field, const char* op, const QString& value) {
        Choose(form->cbFilterFelt, QLatin1String(field));
        Choose(form->cbFilterOperator, QLatin1String(op));
        Type(form->edFilterVerdi, value);
        form->btnLeggTilVilkaar->click();
    };
    // Both conditions must hold. The numbers beginning with 10000 are those of 100001 and 100002
    // among the demo articles, and only 100002 has a name ending in «blå».
    condition("Vare_va_navn", "foEndsWith", QStringLiteral("blå"));
    condition("Vare_va_id", "foBeginsWith", QStringLiteral("10000"));
    EXPECT_EQ(form->lstFilter->count(), 2);
    // The preview shows the articles of the filter before the lines are made.
    EXPECT_EQ(form->model->qryForhandsvisning->RecordCount(), 1);
    EXPECT_EQ(form->model->qryForhandsvisning->FieldByName(QStringLiteral("Va_Id"))->AsString(), QStringLiteral("100002"));
    (*Boxes)->Shown.clear();
    form->btnOppdaterDynamisk->click();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // Article 100001 keeps the flag 0 of a hand-made line, while 100002 is added with the flag 1.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Pl_Va_Id || ':' || Pl_Dynamisk, ',' order by Pl_Va_Id) from Pristilbudlinje "
                                   "where Pl_Pr_Id = 970"))
                  .toString(),
              QStringLiteral("100001:0,100002:1"));
    EXPECT_TRUE(Of("Pr_DynamiskFilter", 970).toString().contains(QStringLiteral("\"foEndsWith\"")));
    // Both conditions gone, the filter is empty and the dynamic line leaves.
    for (int i = 0; i < 2; ++i) {
        // Removing a row moves the next one up, so row 0 is the right one both times.
        form->lstFilter->setCurrentRow(0);
        form->btnFjernVilkaar->click();
    }
    form->btnOppdaterDynamisk->click();
    // An emptied selection is stored as null and not as a list without conditions. Updating then
    // removes the dynamic line and leaves the hand-made one.
    EXPECT_TRUE(Of("Pr_DynamiskFilter", 970).isNull());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbudlinje where Pl_Pr_Id = 970")).toInt(), 1);
}

TEST_F(PristilbudFormTest, AnArticleTypedOnALineTakesItsNameAndOrdinaryPrice)
{
    Offer(980, 2);
    // Set before the window opens, so the offer is loaded with this rounding.
    Sql(QStringLiteral("update Pristilbud set Pr_Avrunding = 0 where Pr_Id = 980"));
    TPristilbudForm* form = Open(980);
    ASSERT_TRUE(form);
    TDataSet& lines = *form->model->qryPristilbudlinje;
    lines.Append();
    // Giving the article number fills in the name and both prices at once, before anything is
    // posted. The offer price starts equal to the ordinary price of 52.
    lines.FieldByName(QStringLiteral("Pl_Va_Id"))->SetValue(QStringLiteral("200001"));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Kaffe 500 g"));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("OpprinneligPris"))->AsCurrency(), TCurrency(52));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Pl_Pris"))->AsCurrency(), TCurrency(52));
    lines.FieldByName(QStringLiteral("Pl_Pris"))->SetValue(39);
    // The change follows the price typed: (39 - 52) / 52 = -25 %.
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Prisendring"))->AsCurrency(), TCurrency(-25));
    lines.Post();
    EXPECT_EQ(TCurrency::FromVariant(Value(QStringLiteral("select Pl_Pris from Pristilbudlinje where Pl_Pr_Id = 980"))), TCurrency(39));
    // The cost price was not typed; it is stored along with the line.
    EXPECT_EQ(TCurrency::FromVariant(Value(QStringLiteral("select Pl_KostPris from Pristilbudlinje where Pl_Pr_Id = 980"))),
              TCurrency(45));

    // An article kept out of the only market the offer's department is in cannot be added.
    Sql(QStringLiteral("insert into Marked (Ma_ID, Ma_Navn) values (1, 'Norge'); "
                       "insert into InternkundeMarked (Im_Ik_Ku_ID, Im_Ma_ID) values (1000, 1); "
                       "insert into VareMarked (Vm_Ma_Id, Vm_Va_ID) values (1, '100010')"));
    lines.Append();
    // The refusal comes when the field is set and does not wait for Post. Cancel then removes the
    // half-made line.
    EXPECT_ANY_THROW(lines.FieldByName(QStringLiteral("Pl_Va_Id"))->SetValue(QStringLiteral("100010")));
    lines.Cancel();
}

TEST_F(PristilbudFormTest, WhatTheTypeMethodAndPermanenceAllow)
{
    Offer(990, 2);
    TPristilbudForm* form = Open(990);
    ASSERT_TRUE(form);
    // isVisible is true only for a widget whose window is shown, so without this the visibility
    // checks below would say nothing.
    form->show();
    // The stored days, whatever the time zones of program and server.
    EXPECT_EQ(Child<QDateEdit>(form, "edtPr_FraDato")->date(), Value(QStringLiteral("select current_date")).toDate());
    EXPECT_EQ(Child<QDateEdit>(form, "edtPr_TilDato")->date(), Value(QStringLiteral("select current_date")).toDate());
    auto* discount = Child<QLineEdit>(form, "edtPr_Fast_Rabatt");
    EXPECT_FALSE(discount->isVisible());
    form->MainDataSet()->Edit();
    // The discount field appears once type 4 is combined with method 1. For type 6 the choice of
    // method itself is hidden.
    Choose(Child<QComboBox>(form, "cbPr_Type"), 4);
    Choose(Child<QComboBox>(form, "cbPr_Beregningsmetode"), 1);
    EXPECT_TRUE(discount->isVisible());
    Choose(Child<QComboBox>(form, "cbPr_Type"), 6);
    EXPECT_FALSE(Child<QComboBox>(form, "cbPr_Beregningsmetode")->isVisible());
    Choose(Child<QComboBox>(form, "cbPr_Type"), 0);
    Choose(Child<QComboBox>(form, "cbPr_Beregningsmetode"), 0); // an ordinary offer may be a quantity offer
    // This code is refused when the offer is posted, not while it is typed. The record stays in
    // edit state, so the next line can put a valid code in its place.
    Type(Child<QLineEdit>(form, "edtPr_Periode"), QStringLiteral("5301"));
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    Type(Child<QLineEdit>(form, "edtPr_Periode"), PeriodCode(QDate::currentDate()));

    // A permanent reduction holds every department, and its end date is not typed.
    Child<QCheckBox>(form, "chkPr_Permanent")->setChecked(true);
    // While the offer is permanent, neither the end date nor the departments are the user's to
    // choose, so the date field and the button are both disabled.
    EXPECT_FALSE(Child<QDateEdit>(form, "edtPr_TilDato")->isEnabled());
    EXPECT_FALSE(form->btnLeggTilAlleAvd->isEnabled());
    form->MainDataSet()->Post();
    // The permanent offer gets a fixed end far ahead, again at the last second of the day. No
    // department rows are stored, as it holds for all of them.
    EXPECT_EQ(Of("Pr_TilDato", 990).toDateTime(), QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PristilbudInternkunde where Pb_Pr_ID = 990")).toInt(), 0);
}

TEST_F(PristilbudFormTest, LinesImportedFromAFileAllOrNothing)
{
    Offer(985, 2);
    Line(985, "100001", 150);
    // A value that the file does not contain, so that it shows whether an import keeps the rest of
    // an existing line.
    Sql(QStringLiteral("update Pristilbudlinje set PL_EstSalgsvolum = 40 where Pl_Pr_Id = 985"));
    TPristilbudForm* form = Open(985);
    ASSERT_TRUE(form);
    QTemporaryDir dir;
    // Writes the file and takes it through the import dialog. The format is the name of the radio
    // button: number 3 reads prices and number 2 reads discounts.
    const auto importFile = [&](const QByteArray& content, const char* format, bool deleteFirst) {
        const QString name = dir.path() + QStringLiteral("/import.txt");
        QFile file(name);
        // Truncating matters because each import writes to the same file name; otherwise the end
        // of a longer, earlier file could remain.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closed before the dialog opens, so that the content is written out when the import reads
        // it.
        file.close();
        WhenModalOf<TfrmPristilbudImport>([&](TfrmPristilbudImport* dialog) {
            Type(dialog->beFileName, name);
            Child<QRadioButton>(dialog, format)->setChecked(true);
            dialog->cbDeleteFirst->setChecked(deleteFirst);
            dialog->btnOK->click();
            if (dialog->ModalResult() == TModalResult::mrNone) // the import was refused
                dialog->btnCancel->click();
        });
        form->pmiImport->click();
    };
    // Each line as article=price/estimated volume. A missing volume counts as 0, since a null
    // would make the line vanish from the text.
    const auto lines = [this] {
        return Value(QStringLiteral("select string_agg(Pl_Va_Id || '=' || Pl_Pris::numeric(12,2) || '/' || coalesce(PL_EstSalgsvolum, 0), "
                                    "' ' order by Pl_Va_Id) from Pristilbudlinje where Pl_Pr_Id = 985"))
            .toString();
    };
    // Windows-1252 text, a price with a comma, an article twice (the lower price wins), an
    // unknown article left out; the existing line keeps its other columns.
    importFile(QByteArray("100001\t120,50\n100002\t99\n100002\t95\nUKJENT\t1\n"), "rbFileFormat3", false);
    // The comma is read as a decimal sign, giving 120.50, and the volume of 40 is kept. Of 99 and
    // 95 for the same article, 95 is used.
    EXPECT_EQ(lines(), QStringLiteral("100001=120.50/40 100002=95.00/0")) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->model->qryPristilbudlinje->RecordCount(), 2);

    // A bad line anywhere: the box names it and nothing changes.
    importFile(QByteArray("100001\t10\n100010\ttolv\n"), "rbFileFormat3", true);
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Linje 2: «tolv» er ikke et tall.")));
    EXPECT_EQ(lines(), QStringLiteral("100001=120.50/40 100002=95.00/0"));

    // Discounts against the category's prices, after the old lines are deleted.
    importFile(QByteArray("100010\t10\n"), "rbFileFormat2", true);
    // The 10 is now a percentage: 620 less 10 % is 558. Article 100010 is the only line left,
    // since this time the deletion took effect.
    EXPECT_EQ(lines(), QStringLiteral("100010=558.00/0"));
}

TEST_F(PristilbudFormTest, TheLineToolsWorkOnTheWholeGroup)
{
    Offer(995, 2);
    Line(995, "100001", 150);
    Line(995, "100010", 500);
    TPristilbudForm* form = Open(995);
    ASSERT_TRUE(form);
    // The companion gets the offer's lines too, with prices in its own category and currency.
    form->model->AddPriceCategory(3); // "Sverige", in SEK
    const int companion = Value(QStringLiteral("select Pr_Id from Pristilbud where Pr_Pi_ID = 3")).toInt();
    // Each line as article=price/currency price/net-price flag, with a dash where there is no
    // currency price.
    const auto prices = [this](int prId) {
        return Value(QStringLiteral("select string_agg(Pl_Va_Id || '=' || Pl_Pris::numeric(12,2) || '/' || "
                                    "coalesce(Pl_ValutaPris::numeric(12,2)::text, '-') || '/' || Pl_BrukNettoPris, ' ' "
                                    "order by Pl_Va_Id) from Pristilbudlinje where Pl_Pr_Id = :Pr"),
                     {{QStringLiteral("Pr"), prId}})
            .toString();
    };
    Type(form->cxceProsent, QStringLiteral("10"));
    // The percentage is taken off the ordinary prices and not off the 150 and 500 on the lines:
    // 199 becomes 179.10 and 620 becomes 558.
    form->cxbProsent->click();
    EXPECT_EQ(prices(995), QStringLiteral("100001=179.10/-/0 100010=558.00/-/0"));
    // The companion reckons from its own prices, in kroner and in SEK: 210 and 215 become 189 and
    // 193.50, 650 and 660 become 585 and 594.
    EXPECT_EQ(prices(companion), QStringLiteral("100001=189.00/193.50/0 100010=585.00/594.00/0"));
    form->cxbNettoPris->click();
    // Marking the lines as net prices reaches the companion as well and leaves the amounts alone.
    EXPECT_EQ(prices(companion), QStringLiteral("100001=189.00/193.50/1 100010=585.00/594.00/1"));
    form->pmiAvrundHeltall->click();
    // Only 179.10 has decimals to lose; the net-price flag from the step before is kept.
    EXPECT_EQ(prices(995), QStringLiteral("100001=179.00/-/1 100010=558.00/-/1"));

    // A newly typed article starts at the percentage off its ordinary price.
    TDataSet& lines = *form->model->qryPristilbudlinje;
    lines.Append();
    lines.FieldByName(QStringLiteral("Pl_Va_Id"))->SetValue(QStringLiteral("200001"));
    // The 10 typed above is still in the percentage field, so the ordinary price of 52 gives
    // 46.80.
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Pl_Pris"))->AsCurrency(), TCurrency::Parse(QStringLiteral("46.8")));
    // The line served only to show the price and must not be stored, because the remaining lines
    // are counted below.
    lines.Cancel();

    Sql(QStringLiteral("update Vare set Va_Utgaatt = 1 where Va_ID = '100010'"));
    (*Boxes)->Answers = {TModalResult::mrOk};
    form->btnFjernUtgatteVarer->click();
    // Counts across all offers, so the discontinued article must be gone from the companion too.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(distinct Pl_Va_Id, ',') from Pristilbudlinje")).toString(),
              QStringLiteral("100001"));
    EXPECT_EQ(form->model->qryPristilbudlinje->RecordCount(), 1);
}

TEST_F(PristilbudFormTest, LinesFollowANewPriceCategoryWithTheirChange)
{
    Offer(996, 2);
    Line(996, "100001", QStringLiteral("159.20")); // 20 % off 199
    TPristilbudForm* form = Open(996);
    ASSERT_TRUE(form);
    // The record must be in edit state before the category is changed through its field.
    form->MainDataSet()->Edit();
    Choose(Child<QComboBox>(form, "cbPr_Pi_ID"), 3); // "Sverige": 210 kroner, 215 in SEK
    // The question comes as soon as the category is chosen, before the offer is posted.
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Endring av priskategori kan påvirke prisene. Vil du oppdatere disse nå?"));
    form->MainDataSet()->Post();
    // The 20 % is carried over to the new category: 210 becomes 168 kroner and 215 becomes 172
    // SEK. The ordinary price stored on the line is the one in SEK.
    EXPECT_EQ(Value(QStringLiteral("select Pl_Pris::numeric(12,2) || '/' || Pl_ValutaPris::numeric(12,2) || '/' || "
                                   "Pl_Ordinarpris::numeric(12,2) from Pristilbudlinje where Pl_Pr_Id = 996"))
                  .toString(),
              QStringLiteral("168.00/172.00/215.00"));

    // A category that another offer of the group has is refused.
    form->model->AddPriceCategory(1);
    form->MainDataSet()->Edit();
    (*Boxes)->Answers = {TModalResult::mrNo};
    // With No the prices stay as they are, so the refusal at Post concerns the category alone.
    Choose(Child<QComboBox>(form, "cbPr_Pi_ID"), 1);
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(
        QStringLiteral("Du kan ikke endre til en priskategori som er valgt under pristkategori-fanen.")));
    // Takes the offer back to the category it had before the refused change.
    form->MainDataSet()->Cancel();
}

TEST_F(PristilbudFormTest, OneAdvertisementPerOffer)
{
    Offer(997, 2);
    TPristilbudForm* form = Open(997);
    ASSERT_TRUE(form);
    form->pcBottom->setCurrentWidget(form->findChild<QWidget*>(QStringLiteral("tsAnnonseinfo")));
    Type(Child<QLineEdit>(form, "edtPta_Storrelse"), QStringLiteral("1/2 side"));
    Type(Child<QLineEdit>(form, "edtPta_AnnonseMedium"), QStringLiteral("Avis"));
    // Saving the model also stores the advertisement. Pta_Farger was not filled in and is stored
    // as 0.
    form->model->Save();
    EXPECT_EQ(Value(QStringLiteral("select Pta_Storrelse || '/' || Pta_AnnonseMedium || '/' || Pta_Farger from PristilbudAnnonse "
                                   "where Pta_Pr_ID = 997"))
                  .toString(),
              QStringLiteral("1/2 side/Avis/0"));
    // Shown again, the page edits the same row.
    form->pcBottom->setCurrentIndex(0);
    form->pcBottom->setCurrentWidget(form->findChild<QWidget*>(QStringLiteral("tsAnnonseinfo")));
    Type(Child<QLineEdit>(form, "edtPta_AnnonseMedium"), QStringLiteral("Nett"));
    form->model->Save();
    // The count is part of the text: a second row with the same medium would give «2Nett».
    EXPECT_EQ(Value(QStringLiteral("select count(*) || Pta_AnnonseMedium from PristilbudAnnonse group by Pta_AnnonseMedium")).toString(),
              QStringLiteral("1Nett"));
}

// The dynamic selection's conditions read as the user chose them, by the fields' and
// operators' captions; a field with a register, or a yes/no field, picks its value from a list.
TEST_F(PristilbudFormTest, TheArticleFilterPicksValuesFromListsAndShowsCaptions)
{
    Offer(971, 2);
    TPristilbudForm* form = Open(971);
    ASSERT_TRUE(form);
    form->pcBottom->setCurrentWidget(form->findChild<QWidget*>(QStringLiteral("tsDynamiskUtvalg")));
    auto* verdier = Child<QComboBox>(form, "cbFilterVerdi");
    ASSERT_TRUE(verdier);
    Choose(form->cbFilterFelt, QStringLiteral("VareLookup_Va_Le_Id"));
    // The window is not shown in this test, so visibility is asked relative to the form; plain
    // isVisible would be false for every field.
    ASSERT_TRUE(verdier->isVisibleTo(form));
    EXPECT_FALSE(form->edFilterVerdi->isVisibleTo(form));
    // Sorted by name and then by number so that the first row is the same one the list shows
    // first. The column is left open, and arg returns a new text, so the query serves for both the
    // name and the number.
    const QString first = QStringLiteral("select %1 from Leverandor order by Le_Navn::text, Le_ID limit 1");
    const QString leverandor = Value(first.arg(QStringLiteral("Le_Navn"))).toString();
    const int leId = Value(first.arg(QStringLiteral("Le_ID"))).toInt();
    ASSERT_GT(verdier->count(), 0);
    EXPECT_EQ(verdier->itemText(0), leverandor);
    verdier->setCurrentIndex(0);
    Choose(form->cbFilterOperator, QStringLiteral("foEqual"));
    form->btnLeggTilVilkaar->click();
    Choose(form->cbFilterFelt, QStringLiteral("Vare_Va_Utgaatt"));
    // A yes/no field fills the same list with two choices, replacing the suppliers.
    ASSERT_EQ(verdier->count(), 2);
    EXPECT_EQ(verdier->itemText(1), QStringLiteral("Nei"));
    verdier->setCurrentIndex(1);
    form->btnLeggTilVilkaar->click();
    // Free text is typed.
    Choose(form->cbFilterFelt, QStringLiteral("Vare_va_navn"));
    EXPECT_FALSE(verdier->isVisibleTo(form));
    EXPECT_TRUE(form->edFilterVerdi->isVisibleTo(form));

    QStringList shown;
    for (int i = 0; i < form->lstFilter->count(); ++i)
        shown << form->lstFilter->item(i)->text();
    // The list shows captions and the chosen texts, while the stored filter below has the
    // supplier's number and 0 for «Nei».
    EXPECT_EQ(shown, QStringList({QStringLiteral("Leverandør er lik ") + leverandor, QStringLiteral("Varen er utgått er lik Nei")}));
    // Read from the model's field: adding a condition changes the filter there at once, without a
    // save.
    const QString stored = form->model->Pristilbud->FieldByName(QStringLiteral("Pr_DynamiskFilter"))->AsString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"value\":%1").arg(leId))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"value\":0"))) << stored.toStdString();

    // A stored condition on the group by its id shows the field's caption, not its name.
    Offer(972, 2);
    // Written straight to the database, so the window has to build its list from a stored filter
    // instead of from choices made in it.
    Sql(QStringLiteral(R"(update Pristilbud set Pr_DynamiskFilter = '{"type":"list","operator":"fboAnd","items":[{"type":"item",)"
                       R"("operator":"foEqual","fieldName":"VareGruppeId_Va_Vg_Id","value":11}]}' where Pr_Id = 972)"));
    form = Open(972);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->lstFilter->count(), 1);
    // The value is shown as the number 11, because this field holds the group's id and not its
    // name.
    EXPECT_EQ(form->lstFilter->item(0)->text(), QStringLiteral("Varegruppe inkl. undergrupper (Id) er lik 11"));
}

TEST_F(PristilbudFormTest, ArticlesOfTickedGroupsAreAddedAtAPercentageOff)
{
    Offer(1720, 2);
    Line(1720, "100001", 150);
    TPristilbudForm* form = Open(1720);
    ASSERT_TRUE(form);
    QStringList groups, told;
    bool listEnabledAtZero = true;
    // The whole visit to the dialog happens in this handler, while the click that opened it waits.
    // Results are kept in variables outside and checked after the dialog has closed.
    WhenModalOf<TfrmPristilbudProdukter>([&](TfrmPristilbudProdukter* dialog) {
        for (int i = 0; i < dialog->clbVaregrupper->count(); ++i)
            groups << dialog->clbVaregrupper->item(i)->text();
        // Read before a percentage is typed: the groups cannot be ticked until there is one.
        listEnabledAtZero = dialog->clbVaregrupper->isEnabled();
        // Each OK is refused for its own reason, first 101 %, then 10 % without a group. The
        // dialog stays open both times, so the same one can be tried again.
        for (const char* percent : {"101", "10"}) { // too much, then no group ticked
            Type(dialog->cxceProsent, QString::fromLatin1(percent));
            dialog->btnOK->click();
            // Takes the newest box. With no box at all, value returns an empty entry and the check
            // of the text fails instead of the program.
            told << (*Boxes)->Shown.value((*Boxes)->Shown.size() - 1).text;
        }
        // Ctrl+A in the list ticks all the groups offered.
        QTest::keyClick(dialog->clbVaregrupper, Qt::Key_A, Qt::ControlModifier);
        dialog->btnOK->click();
        // If the import of groups were refused here as well, the open dialog would keep the test
        // waiting, so it is cancelled.
        if (dialog->ModalResult() == TModalResult::mrNone)
            dialog->btnCancel->click();
    });
    form->cxBVelgProdukt->click();
    EXPECT_TRUE(groups.contains(QStringLiteral("11 Puter")));
    EXPECT_FALSE(groups.contains(QStringLiteral("10 Interiør"))) << "a group without a parent is not offered";
    EXPECT_FALSE(listEnabledAtZero);
    // Asserted because the two texts are read by index next; if the dialog never opened, the list
    // would be empty.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].contains(QStringLiteral("Prosentsats kan ikke overstige 100%"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("Du må velge minst 1 varegruppe"))) << told[1].toStdString();

    // The line already there keeps its price; the group's other article takes its price 199 less 10 %.
    const auto price = [this](const char* va) {
        return TCurrency::FromVariant(Value(QStringLiteral("select Pl_Pris from Pristilbudlinje where Pl_Pr_Id = 1720 and Pl_Va_Id = :Va"),
                                            {{QStringLiteral("Va"), QLatin1String(va)}}));
    };
    EXPECT_EQ(price("100001"), TCurrency(150));
    // The same article as in the filter tests: 199 less 10 % is 179.10, although the offer had no
    // line for it before.
    EXPECT_EQ(price("100002"), TCurrency::Parse(QStringLiteral("179.10")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbudlinje where Pl_Pr_Id = 1720 and Pl_Va_Id = '100010'")).toInt(), 0)
        << "an article of a group that was not listed";
    // Every article of a listed group with a price in the category and not discontinued, and nothing else.
    const int expected = Value(QStringLiteral(R"(
select count(*) from Vare v join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
 where g.Vg_Hoved_Vg_ID is not null and g.Vg_Hoved_Vg_ID <> g.Vg_ID and v.Va_Utgaatt = 0
   and exists (select 1 from Pris p where p.Ps_Va_ID = v.Va_ID and p.Ps_Pi_ID = 2))")).toInt();
    // The expected number is worked out from the article register, so the check does not depend on
    // how many articles the database has.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbudlinje where Pl_Pr_Id = 1720")).toInt(), expected);
    EXPECT_EQ(form->model->qryPristilbudlinje->RecordCount(), expected) << "the lines are shown again";
}

TEST_F(PristilbudFormTest, TheShowAsOfferDateIsSetAndClearedForTheTickedGroupsOnly)
{
    // Gives article 100010 a group of its own with a parent, as groups without one are not listed.
    // The three articles start with the same date, so any change is easy to see.
    Sql(QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID, Vg_Mva_ID) values (9712, 'Pledd', 10, 1);"
                       "update Vare set Va_Vg_ID = 9712 where Va_ID = '100010';"
                       "update Vare set Va_VisSomTilbudFraDato = '2026-03-01' where Va_ID in ('100001', '100002', '100010')"));
    Offer(1721, 2);
    Line(1721, "100001", 150);
    Line(1721, "100010", 500);
    TPristilbudForm* form = Open(1721);
    ASSERT_TRUE(form);
    // One text with the date for each article, and a dash where there is none.
    const auto dates = [this] {
        return Value(QStringLiteral("select string_agg(Va_ID || '=' || coalesce(to_char(Va_VisSomTilbudFraDato, 'YYYY-MM-DD'), '-'), ' '"
                                    " order by Va_ID) from Vare where Va_ID in ('100001', '100002', '100010')"))
            .toString();
    };
    // Ticks the group with exactly this text. A failed ASSERT leaves only this small function, so
    // the handler goes on and can still close the dialog.
    const auto tick = [](QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        found.first()->setCheckState(Qt::Checked);
    };
    // A date for group 11: the offer's article there, not the group's article off the offer.
    QString noGroup;
    WhenModalOf<TfrmPristilbudVisSomTilbud>([&](TfrmPristilbudVisSomTilbud* dialog) {
        dialog->edVa_VisSomTilbudFraDato->setDate(QDate(2026, 5, 4));
        // The first OK is given with a date but no group. It must be refused and leave the dialog
        // open, so that the date is still there for the second OK.
        dialog->btnOK->click();
        noGroup = (*Boxes)->Texts().value(0);
        tick(dialog->clbVaregrupper, QStringLiteral("11 Puter"));
        dialog->btnOK->click();
        if (dialog->ModalResult() == TModalResult::mrNone)
            dialog->btnCancel->click();
    });
    form->pmiVisSomTilbud->click();
    EXPECT_TRUE(noGroup.contains(QStringLiteral("Du må først velge en eller flere varegrupper"))) << noGroup.toStdString();
    // Only 100001 is both on the offer and in group 11. Article 100002 is in the group but not on
    // the offer, and 100010 is on the offer but in another group.
    EXPECT_EQ(dates(), QStringLiteral("100001=2026-05-04 100002=2026-03-01 100010=2026-03-01"));

    // No date: asked first; No changes nothing and leaves the dialog open, Yes clears group 9712 only.
    (*Boxes)->Shown.clear();
    bool stayed = false;
    WhenModalOf<TfrmPristilbudVisSomTilbud>([&](TfrmPristilbudVisSomTilbud* dialog) {
        // Ticking everything and then nothing shows that the second choice really clears the list.
        // A tick left on group 11 would also remove the date of 100001.
        dialog->pmiVelgAlle->trigger();
        dialog->pmiVelgIngen->trigger();
        tick(dialog->clbVaregrupper, QStringLiteral("9712 Pledd"));
        (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
        // The two queued answers are used in turn: No for this OK and Yes for the one after it.
        dialog->btnOK->click();
        // The state is noted between the clicks, since the second one closes the dialog.
        stayed = dialog->ModalResult() == TModalResult::mrNone;
        dialog->btnOK->click();
        if (dialog->ModalResult() == TModalResult::mrNone)
            dialog->btnCancel->click();
    });
    form->pmiVisSomTilbud->click();
    EXPECT_TRUE(stayed);
    EXPECT_EQ((*Boxes)->Texts().value(0),
              QStringLiteral("Du har ikke valgt noen dato. Vil du fjerne \"Vis som pristilbud fra dato\" ?"));
    EXPECT_EQ(dates(), QStringLiteral("100001=2026-05-04 100002=2026-03-01 100010=-"));
}

// The window fits the screen the windows are drawn for beside the search catalogue, whichever
// of its lower pages shows: the row of line tools under the lines too, and the offer's fields
// above them without scrolling.
TEST_F(PristilbudFormTest, TheWindowFitsTheScreenBesideTheCatalogueOnEveryPage)
{
    using namespace ostrel::test;
    TPristilbudForm* form = Open();
    ASSERT_TRUE(form);
    NewOffer(form, QStringLiteral("Sommer"), QDate(2024, 6, 1), QDate(2024, 6, 30));
    // Posted first, so the window is measured with a saved offer and not with a record being
    // inserted.
    form->MainDataSet()->Post();
    auto* pages = Child<QTabWidget>(form, "pcBottom");
    for (int page = 0; page < pages->count(); ++page) {
        // A hidden page cannot be reached by the user, so its size does not matter.
        if (!pages->isTabVisible(page))
            continue;
        pages->setCurrentIndex(page);
        // The window is sized again for each page, after the page has been changed, so that the
        // measurement concerns the page now showing.
        SizeInItsContainer(form, kRoomBesideTheCatalogue);
        EXPECT_TRUE(FitsBesideTheCatalogue(form)) << pages->tabText(page).toStdString();
        // A scroll bar in either direction would mean that the offer's fields had been squeezed to
        // make room for the page below.
        for (const QScrollArea* fields : Child<QWidget>(form, "pnlHode")->findChildren<QScrollArea*>())
            EXPECT_FALSE(fields->verticalScrollBar()->isVisible() || fields->horizontalScrollBar()->isVisible())
                << pages->tabText(page).toStdString();
    }
}
