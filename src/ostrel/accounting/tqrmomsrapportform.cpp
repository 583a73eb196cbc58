/*
 * Lays out a printed VAT table and feeds it from one grouped SQL query. The constructor sets up
 * the query and the two date edits, FormCreate() proposes a period and builds the header, detail
 * and summary bands, and OnValidateSelection() turns the chosen dates into the query's parameters
 * and the printed selection text. The detail band finds the query by the name "qryData", and the
 * fields find their columns by the aliases in the SQL, so a renamed alias must be changed in the
 * column table too. The class itself closes the data set but does not open it.
 */
#include "tqrmomsrapportform.h"

#include "momsrapportrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

using namespace ostrel::report;
using namespace ostrel::accounting;

namespace {

// Per invoicing department's country, customer's country, customer type and rate; internal
// customers (type 0) are left out.
const char* const kDataSql = R"(
select fra.Ku_La_ID as mr_fra_la_id, lf.La_Navn as fra_la_navn, til.Ku_La_ID as mr_til_la_id, lt.La_Navn as til_la_navn,
       case til.Ku_Type when 0 then 'Intern' when 1 then 'Ekstern' when 2 then 'Postordre' else 'Ukjent' end as ku_type_navn,
       m.vOl_Mvasats as mr_mvasats, sum(m.vMvaGruppeMvaSum) as mr_mvasum, sum(m.vMvaGruppeGrunnlag) as mr_grunnlag,
       sum(m.vMvaGruppeInklMvaSum) as mr_inklmva
  from vOrdreMomsPrSats m
  join Ordre o on o.Or_ID = m.vOl_Or_Id
  join Kunde til on til.Ku_ID = o.Or_Ku_ID
  left join Kunde fra on fra.Ku_ID = o.Or_Fra_Ik_Ku_ID
  left join Land lf on lf.La_ID = fra.Ku_La_ID
  left join Land lt on lt.La_ID = til.Ku_La_ID
 where til.Ku_Type <> 0 and o.Or_Fakturadato between :fra and :til
 group by fra.Ku_La_ID, lf.La_Navn, til.Ku_La_ID, lt.La_Navn, til.Ku_Type, m.vOl_Mvasats
 order by fra.Ku_La_ID, til.Ku_La_ID, til.Ku_Type, m.vOl_Mvasats)";

const QString kAmount = QStringLiteral("#,##0.00;-#,##0.00;");

// The kind decides where value goes: a label prints it as it stands, a field takes it as a column
// name, and other kinds take it as an expression. Right alignment doubles as the mark of a number,
// so a right-aligned field or expression gets the amount format unless the caller replaces it.
TReportItem Item(TItemKind kind, const QString& name, double x, double width, const QString& value, THAlign align = THAlign::Left)
{
    TReportItem item;
    item.Kind = kind;
    item.Name = name;
    item.Rect = QRectF(x, 0.5, width, 4.5);
    item.Font.Size = 9;
    item.Align = align;
    if (kind == TItemKind::Label)
        item.Text = value;
    else if (kind == TItemKind::Field)
        item.Field = value;
    else
        item.Expression = value;
    if (kind != TItemKind::Label && align == THAlign::Right)
        item.Format = kAmount;
    return item;
}

} // namespace

TQRMomsrapportForm::TQRMomsrapportForm(QWidget* parent) : TGenericQRForm(parent)
{
    qryData = new TDataSet(this, QStringLiteral("qryData"));
    qryData->SetConnectionName(ostrel::db::kMainConnection);
    qryData->SetSQL(QString::fromLatin1(kDataSql));
    auto* label = new QLabel(QStringLiteral("Fakturadato intervall:"), pnlSelection);
    dtpFraFakturadato = new QDateEdit(pnlSelection);
    dtpFraFakturadato->setObjectName(QStringLiteral("dtpFraFakturadato"));
    dtpTilFakturadato = new QDateEdit(pnlSelection);
    dtpTilFakturadato->setObjectName(QStringLiteral("dtpTilFakturadato"));
    pnlSelection->layout()->addWidget(label);
    pnlSelection->layout()->addWidget(dtpFraFakturadato);
    pnlSelection->layout()->addWidget(dtpTilFakturadato);
    // The end date follows each change of the start date, so an end date of the user's own has to
    // be set after the start date.
    connect(dtpFraFakturadato, &QDateEdit::dateChanged, this,
            [this](const QDate& fra) { dtpTilFakturadato->setDate(MomsrapportTilDato(fra)); });
}

void TQRMomsrapportForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    SetTitle(QStringLiteral("Momsrapport"));
    const auto [fra, til] = MomsrapportForslag(QDate::currentDate());
    // The start date goes first: setting it may fire the handler that rewrites the end date, and
    // the next line then puts the proposed end date in place.
    dtpFraFakturadato->setDate(fra);
    dtpTilFakturadato->setDate(til);
    TReportLayout& layout = Report();
    TReportBand header{TBandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 11};
    header.Items.push_back(Item(TItemKind::Expression, QStringLiteral("qrlUtvalg"), 0, 120, QStringLiteral("'Utvalg'")));
    // Caption, column, left edge, width and whether it is a number. Each column starts 1 after the
    // end of the one before: 0 + 32 gives 33, 33 + 32 gives 66, and the last ends at 158 + 28 =
    // 186. A changed width moves the columns after it.
    const std::tuple<const char*, const char*, double, double, bool> columns[] = {
        {"Fakturert fra land", "fra_la_navn", 0, 32, false},     {"Fakturert til land", "til_la_navn", 33, 32, false},
        {"Kundetype", "ku_type_navn", 66, 22, false},            {"Momssats", "mr_mvasats", 89, 16, true},
        {"Grunnlag", "mr_grunnlag", 106, 26, true},              {"Moms", "mr_mvasum", 133, 24, true},
        {"Inkl. moms", "mr_inklmva", 158, 28, true}};
    TReportBand detail{TBandKind::Detail, QStringLiteral("DetailBand1"), 5};
    detail.DataSet = QStringLiteral("qryData");
    TReportBand summary{TBandKind::Summary, QStringLiteral("SummaryBand1"), 7};
    // Stands in the rate column (89, 16), which gets no sum and so leaves the place free.
    summary.Items.push_back(Item(TItemKind::Label, QStringLiteral("qrlTotal"), 89, 16, QStringLiteral("TOTAL:")));
    for (const auto& [caption, field, x, width, number] : columns) {
        const THAlign align = number ? THAlign::Right : THAlign::Left;
        TReportItem head = Item(TItemKind::Label, QStringLiteral("qrl%1").arg(QLatin1String(field)), x, width,
                                QString::fromUtf8(caption), align);
        // Moves the caption below the selection text, which takes 0.5 to 5; with its height of 4.5
        // it ends at 10.5, inside the band's 11.
        head.Rect.moveTop(6);
        header.Items.push_back(head);
        TReportItem value = Item(TItemKind::Field, QStringLiteral("qrdb%1").arg(QLatin1String(field)), x, width,
                                 QLatin1String(field), align);
        // A rate is no amount, so the format that Item() gave it for being right-aligned is
        // replaced.
        if (QLatin1String(field) == QLatin1String("mr_mvasats"))
            value.Format = QStringLiteral("0.##");
        detail.Items.push_back(value);
        // Sums of rates mean nothing, so the rate column is passed over; mr_grunnlag, for one,
        // gets SUM(mr_grunnlag) under its own column.
        if (number && QLatin1String(field) != QLatin1String("mr_mvasats"))
            summary.Items.push_back(Item(TItemKind::Expression, QStringLiteral("qrSum%1").arg(QLatin1String(field)), x, width,
                                         QStringLiteral("SUM(%1)").arg(QLatin1String(field)), THAlign::Right));
    }
    TReportItem logo;
    logo.Kind = TItemKind::Image;
    logo.Name = QStringLiteral("qrImage1");
    logo.ImageSource = QStringLiteral("company");
    logo.Rect = QRectF(0, 0.5, 30, 6);
    summary.Items.push_back(logo);
    // The bands are added when complete, since push_back takes a copy and later changes to the
    // local ones would not reach the layout.
    layout.Bands.push_back(header);
    layout.Bands.push_back(detail);
    layout.Bands.push_back(summary);
}

void TQRMomsrapportForm::OnValidateSelection(QObject* Sender)
{
    Q_UNUSED(Sender);
    const auto [fra, til] = MomsrapportIntervall(dtpFraFakturadato->date(), dtpTilFakturadato->date(), QDateTime::currentDateTime());
    qryData->Close();
    qryData->ParamByName(QStringLiteral("fra")).SetValue(fra);
    qryData->ParamByName(QStringLiteral("til")).SetValue(til);
    UtvalgLabel = QStringLiteral("Fakturadato %1 og %2")
                      .arg(dtpFraFakturadato->date().toString(QStringLiteral("dd.MM.yy")),
                           dtpTilFakturadato->date().toString(QStringLiteral("dd.MM.yy")));
    // Finds the item by the name FormCreate() gave it and replaces the placeholder 'Utvalg'. The
    // text is an expression, hence the quotes: 1 January to 29 February 2024 gives 'Fakturadato
    // 01.01.24 og 29.02.24'.
    for (TReportBand& band : Report().Bands)
        for (TReportItem& item : band.Items)
            if (item.Name == QLatin1String("qrlUtvalg"))
                item.Expression = QLatin1Char('\'') + UtvalgLabel + QLatin1Char('\'');
}
