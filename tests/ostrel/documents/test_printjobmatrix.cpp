// The size matrix of an order as print forms see it, as a plain user: orders printed through
// a layout that shows the matrix rows (a table of cases: lines adding up, comments, lines the
// matrix cannot show, product texts, shelves, every size of the group or only the carried ones,
// more sizes than columns, a long size name, rows without quantities), and the matrix built
// directly for the options that leave products out and sort by shelf.
#include "printjobtest.h"

#include "ostrel/documents/printjobmatrix.h"

namespace {

// One text per matrix row with its product, colour, shelf and text, one with the first four
// size columns and one with columns 15, 16 and 20.
const QString kMatrixLayout = QStringLiteral(R"orl(ostrel-rapport 1
report title="Matrise" page=A4
band kind=title name=Tittel height=8
  expr x=0 y=0 w=100 h=6 expr="'Ordre ' + STR(qryOrdre.Or_ID)" font="DejaVu Sans 10"
end
band kind=detail name=Matrise dataset=memOrdreLinjerMatrise height=18
  expr x=0 y=0 w=190 h=5 expr="ProduktId + ' ' + FargeNavn + ' hylle:' + Plassering + ' tekst:' + Opi_Tekst" font="DejaVu Sans 8"
  expr x=0 y=6 w=190 h=5 expr="StrNavn01 + ' ' + STR(Bestillt01) + '/' + STR(Levert01) + ' ' + Kommentar01 + '|' + StrNavn02 + ' ' + STR(Bestillt02) + '/' + STR(Levert02) + ' ' + Kommentar02 + '|' + StrNavn03 + ' ' + STR(Bestillt03) + '/' + STR(Levert03) + '|' + StrNavn04" font="DejaVu Sans 8"
  expr x=0 y=12 w=190 h=5 expr="'K15 ' + StrNavn15 + ' ' + STR(Bestillt15) + ' K16 ' + STR(Bestillt16) + ' K20 ' + STR(Bestillt20) + '/' + STR(Lervert20)" font="DejaVu Sans 8"
end
)orl");

class PrintMatrixTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        // Group 900: colours red and blue, sizes S, M, L and XL (no article in XL). TS-R-M has no
        // stock in the main department, TS-B-X no size; Genser is marked not produced.
        // Group 930: 22 sizes N01..N22, N15 with a name of 25 characters.
        Sql(QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn) values (901, 'Farge'), (902, 'Str'), (903, 'Nr');
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_Sortering) values
              (9011, 901, 'Rød', 1), (9012, 901, 'Blå', 2), (9023, 902, 'S', 1), (9022, 902, 'M', 2), (9021, 902, 'L', 3),
              (9024, 902, 'XL', 4);
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_Sortering)
              select 9300 + n, 903, CASE WHEN n = 15 THEN 'Femtende størrelse lang25' ELSE 'N' || lpad(n::text, 2, '0') END, n
                from generate_series(1, 22) n;
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (900, 'Tekstil'), (930, 'Mange');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values
              (900, 901, 0), (900, 902, 1), (930, 901, 0), (930, 903, 1);
            insert into Produkt (P_Id, P_Navn, P_Agr_Id, P_IkkeProdusert) values
              ('TS', 'T-skjorte', 900, 0), ('GE', 'Genser', 900, 1), ('BIG', 'Mange størrelser', 930, 0);
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_P_ID, Va_KostPris) values
              ('TS-R-S', 'T-skjorte rød S', 10, 'TS', 40), ('TS-R-M', 'T-skjorte rød M', 10, 'TS', 40),
              ('TS-R-L', 'T-skjorte rød L', 10, 'TS', 41), ('TS-B-M', 'T-skjorte blå M', 10, 'TS', 40),
              ('TS-B-X', 'T-skjorte blå', 10, 'TS', 40), ('GE-R-M', 'Genser rød M', 10, 'GE', 90),
              ('BIG-15', 'Stor 15', 10, 'BIG', 1), ('BIG-16', 'Stor 16', 10, 'BIG', 1), ('BIG-20', 'Stor 20', 10, 'BIG', 1),
              ('BIG-22', 'Stor 22', 10, 'BIG', 1), ('BIG-B-01', 'Stor blå 01', 10, 'BIG', 1);
            insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values
              (90001, 'TS-R-S', 9011), (90002, 'TS-R-S', 9023), (90003, 'TS-R-M', 9011), (90004, 'TS-R-M', 9022),
              (90005, 'TS-R-L', 9011), (90006, 'TS-R-L', 9021), (90007, 'TS-B-M', 9012), (90008, 'TS-B-M', 9022),
              (90009, 'TS-B-X', 9012), (90010, 'GE-R-M', 9011), (90011, 'GE-R-M', 9022),
              (90012, 'BIG-15', 9011), (90013, 'BIG-15', 9315), (90014, 'BIG-16', 9011), (90015, 'BIG-16', 9316),
              (90016, 'BIG-20', 9011), (90017, 'BIG-20', 9320), (90018, 'BIG-22', 9011), (90019, 'BIG-22', 9322),
              (90020, 'BIG-B-01', 9012), (90021, 'BIG-B-01', 9301);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
              select Va_ID, 1000, 10 from Vare where (Va_ID like 'TS-%' or Va_ID like 'GE-%' or Va_ID like 'BIG-%') and Va_ID <> 'TS-R-M'
              on conflict do nothing;
            insert into VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID) values
              ('B-02', 1000, 'TS-R-S'), ('A-01', 1000, 'TS-B-M'), ('0-00', 1001, 'TS-R-L'), ('C-01', 1000, 'GE-R-M');
            update Innstillinger set In_BrukMatriserVedUtskrift = 1, In_AlleStrVedMatriseutskrift = 0;
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_Id, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Pi_ID, Or_Vu_ID,
                               Or_Ordretype, Or_Status, Or_MvaBeregnes, Or_MvaSats)
              select n, 10002, 1000, 1000, 2, 1, 'ADM', 1, 'NOK', 1, 0, 1, 25 from unnest(array[700, 701, 702]) n;
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris) values
              (70001, 700, 'TS-R-S', 'T-skjorte rød S', 2, 0, 100), (70002, 700, 'TS-R-S', 'Ekstra trykk', 3, 1, 100),
              (70003, 700, 'TS-R-M', 'T-skjorte rød M', 4, 0, 100), (70004, 700, 'TS-B-X', 'T-skjorte blå', 5, 0, 100),
              (70005, 700, 'TS-B-M', 'T-skjorte blå M', 1, 1, 100), (70006, 700, 'TS-R-L', 'T-skjorte rød L', 0, 0, 100),
              (70007, 700, 'GE-R-M', 'Genser rød M', 2.4, 0, 300),
              (70101, 701, 'BIG-15', 'Stor 15', 1, 0, 1), (70102, 701, 'BIG-16', 'Stor 16', 2, 0, 1),
              (70103, 701, 'BIG-20', 'Stor 20', 0, 3, 1), (70104, 701, 'BIG-22', 'Stor 22', 4, 0, 1),
              (70105, 701, 'BIG-B-01', 'Stor blå 01', 0, 0, 1);
            insert into OrdreProduktInfo (Opi_Or_ID, Opi_P_Id, Opi_Av_Id, Opi_Tekst) values
              (700, 'TS', 9012, 'Blå med logo'), (700, 'XX', 9011, 'Uten rad');
            -- The order's lines book stock; TS-R-M is left without a row in the main department.
            delete from Beholdning where Bh_Va_Id = 'TS-R-M' and Bh_Ik_Ku_Id = 1000;
)"));
        RefreshSettings();
        AddForm(QStringLiteral("OBK"), kMatrixLayout);
    }
    // The printed lines of the order after its title.
    QStringList PrintOrder(int orderId)
    {
        Printed.clear();
        auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {orderId});
        job->DefaultPrint = true;
        Run(*job);
        EXPECT_EQ(Printed.size(), 1) << job->GetLog().join(u'\n').toStdString();
        QStringList lines = Printed.value(0).split(u'\n');
        EXPECT_EQ(lines.value(0), QStringLiteral("Ordre %1").arg(orderId));
        return lines.mid(1);
    }
    QStringList Boxes() const
    {
        return (*TPlainUserWindowTest::Boxes)->Texts();
    }
};

TEST_F(PrintMatrixTest, OrdersPrintTheirMatrixRows)
{
    struct Case {
        int Order;
        int AllSizes;
        QStringList Lines;
        QStringList Messages;
    };
    const QString tom = QStringLiteral("K15  0 K16 0 K20 0/0");
    const QList<Case> cases = {
        // Two lines of one article add up, the later line's own name is the comment; TS-R-M
        // (no stock) and TS-B-X (no size) are not there; the sizes are those TS carries.
        {700, 0,
         {QStringLiteral("GE Rød hylle:C-01 tekst:"), QStringLiteral("M 2/0 | 0/0 | 0/0|"), tom,
          QStringLiteral("TS Rød hylle:A-01 tekst:"), QStringLiteral("S 5/1 Ekstra trykk|M 0/0 |L 0/0|"), tom,
          QStringLiteral("TS Blå hylle:A-01 tekst:Blå med logo"), QStringLiteral("S 0/0 |M 1/1 |L 0/0|"), tom},
         {}},
        // Every size of the group: XL too, and GE's columns are the group's.
        {700, 1,
         {QStringLiteral("GE Rød hylle:C-01 tekst:"), QStringLiteral("S 0/0 |M 2/0 |L 0/0|XL"), tom,
          QStringLiteral("TS Rød hylle:A-01 tekst:"), QStringLiteral("S 5/1 Ekstra trykk|M 0/0 |L 0/0|XL"), tom,
          QStringLiteral("TS Blå hylle:A-01 tekst:Blå med logo"), QStringLiteral("S 0/0 |M 1/1 |L 0/0|XL"), tom},
         {}},
        // 22 sizes: the two beyond column 20 are told for each row made, and so is the line in
        // size 22; the long name finds its column; the blue row without quantities is gone.
        {701, 1,
         {QStringLiteral("BIG Rød hylle: tekst:"), QStringLiteral("N01 0/0 |N02 0/0 |N03 0/0|N04"),
          QStringLiteral("K15 Femtende størrelse lang25 1 K16 2 K20 0/3")},
         {QStringLiteral("Fant ikke Str_Navn for fieldInndex 21"), QStringLiteral("Fant ikke Str_Navn for fieldInndex 22"),
          QStringLiteral("Klarte ikke å finne feltindeks for N22"), QStringLiteral("Fant ikke Str_Navn for fieldInndex 21"),
          QStringLiteral("Fant ikke Str_Navn for fieldInndex 22")}},
        // An order without lines has an empty matrix.
        {702, 0, {}, {}},
    };
    for (const Case& c : cases) {
        Sql(QStringLiteral("update Innstillinger set In_AlleStrVedMatriseutskrift = :A"), {{QStringLiteral("A"), c.AllSizes}});
        (*TPlainUserWindowTest::Boxes)->Shown.clear();
        QStringList lines = PrintOrder(c.Order);
        lines.removeAll(QString());
        EXPECT_EQ(lines, c.Lines) << c.Order << " " << c.AllSizes << "\n" << lines.join(u'\n').toStdString();
        EXPECT_EQ(Boxes(), c.Messages) << c.Order;
    }
}

TEST_F(PrintMatrixTest, TheMatrixLeavesOutProductsNotProducedAndSortsByShelfWhenAsked)
{
    struct Case {
        TMatrixOptions Options;
        QStringList Rows; // product, colour and shelf in the matrix's order
    };
    const QList<Case> cases = {
        {{}, {QStringLiteral("GE Rød C-01"), QStringLiteral("TS Rød A-01"), QStringLiteral("TS Blå A-01")}},
        {{.ExcludeNonProducedProducts = true}, {QStringLiteral("TS Rød A-01"), QStringLiteral("TS Blå A-01")}},
        {{.SortByLocation = true}, {QStringLiteral("TS Rød A-01"), QStringLiteral("TS Blå A-01"), QStringLiteral("GE Rød C-01")}},
    };
    TDataSet matrix;
    DeclareMatrixFields(matrix);
    for (const Case& c : cases) {
        MakeDatasetAsMatrix(matrix, 700, c.Options);
        QStringList rows;
        for (matrix.First(); !matrix.Eof(); matrix.Next())
            rows << matrix.FieldByName(QStringLiteral("ProduktId"))->AsString() + u' ' + matrix.FieldByName(QStringLiteral("FargeNavn"))->AsString()
                        + u' ' + matrix.FieldByName(QStringLiteral("Plassering"))->AsString();
        EXPECT_EQ(rows, c.Rows);
    }
    // The fields a layout reads, in their order, with the delivered field of column 20 as
    // the layouts spell it.
    QStringList names;
    for (const TField* f : matrix.Fields())
        names << f->FieldName();
    EXPECT_EQ(names.size(), 8 + 4 * 20 + 3);
    EXPECT_EQ(names.mid(0, 9), (QStringList{"Or_Id", "ProduktId", "Produktnavn", "Opi_Tekst", "AttributtGruppeNavn",
                                            "AttributtGruppeId", "FargeNavn", "FargeId", "StrNavn01"}));
    EXPECT_EQ(names.at(8 + 20 + 19), QStringLiteral("Lervert20"));
    EXPECT_EQ(names.at(8 + 60), QStringLiteral("Plassering"));
    EXPECT_EQ(names.last(), QStringLiteral("SumLevertPrProdukt"));
    // The product's sums cover all its lines on the order.
    matrix.First();
    EXPECT_EQ(matrix.FieldByName(QStringLiteral("SumBestiltPrProdukt"))->AsFloat(), 15.0);
}

} // namespace
