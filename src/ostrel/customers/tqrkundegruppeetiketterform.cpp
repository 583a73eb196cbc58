/*
 * Prints the address labels of one customer group by letting the query fold three customers into
 * each row, so that one detail band makes one line of labels. The columns of the query and the
 * fields of the layout meet by name, each ending in the label's column 1 to 3; a rename must be
 * made in both. FormCreate installs the layout, and OpenGroup then binds the group and runs the
 * query.
 */
#include "tqrkundegruppeetiketterform.h"

#include "core/dataset.h"
#include "core/dbconnection.h"

using namespace ostrel::report;

namespace {

// Three labels a row, by customer number. A stored "surname, first name" prints as "first
// name surname" (split at the first comma); address and postcode lines keep what is there.
const char* const kLabelSql = R"(
with k as (
  select k.Ku_ID,
         trim(case when strpos(k.Ku_Navn, ',') > 0
                   then trim(substr(k.Ku_Navn, strpos(k.Ku_Navn, ',') + 1)) || ' ' || trim(left(k.Ku_Navn, strpos(k.Ku_Navn, ',') - 1))
                   else k.Ku_Navn::text end) as Ku_Navn,
         trim(coalesce(k.Ku_Adresse1, '') || ' ' || coalesce(k.Ku_Adresse2, '')) as Ku_Adresse,
         trim(coalesce(k.Ku_Po_ID, '') || '  ' || coalesce(p.Po_Navn, '')) as Ku_Poststed,
         row_number() over (order by k.Ku_ID) - 1 as Nr
    from Kunde k
    join KundeKundeGruppe g on g.Kk_Ku_ID = k.Ku_ID and g.Kk_Kg_ID = :kg_id
    left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID)
select Nr / 3 as Rad,
       max(Ku_ID) filter (where Nr % 3 = 0) as Ku_ID1, max(Ku_Navn) filter (where Nr % 3 = 0) as Ku_Navn1,
       max(Ku_Adresse) filter (where Nr % 3 = 0) as Ku_Adresse1, max(Ku_Poststed) filter (where Nr % 3 = 0) as Ku_Poststed1,
       max(Ku_ID) filter (where Nr % 3 = 1) as Ku_ID2, max(Ku_Navn) filter (where Nr % 3 = 1) as Ku_Navn2,
       max(Ku_Adresse) filter (where Nr % 3 = 1) as Ku_Adresse2, max(Ku_Poststed) filter (where Nr % 3 = 1) as Ku_Poststed2,
       max(Ku_ID) filter (where Nr % 3 = 2) as Ku_ID3, max(Ku_Navn) filter (where Nr % 3 = 2) as Ku_Navn3,
       max(Ku_Adresse) filter (where Nr % 3 = 2) as Ku_Adresse3, max(Ku_Poststed) filter (where Nr % 3 = 2) as Ku_Poststed3
  from k
 group by Nr / 3
 order by Rad)";

// Three widths make 209.55 mm, which just fits the 210 mm of A4 without side margins.
constexpr double kLabelWidth = 69.85;
constexpr double kLabelHeight = 25.4;

TReportLayout LabelLayout()
{
    TReportLayout layout;
    layout.PageSize = QStringLiteral("A4");
    // Eleven labels of 25.4 mm and both margins fill the 297 mm exactly (279.4 + 17.6); a larger
    // margin would cost a line of labels.
    layout.MarginTop = layout.MarginBottom = 8.8;
    layout.MarginLeft = layout.MarginRight = 0;
    TReportBand band{TBandKind::Detail, QStringLiteral("DetailBand1"), kLabelHeight};
    band.DataSet = QStringLiteral("qryKunde");
    for (int column = 1; column <= 3; ++column) {
        const double left = (column - 1) * kLabelWidth;
        // x and y count from the label's own corner: Ku_Navn in column 2 reads Ku_Navn2 and starts
        // at 69.85 + 6.35 = 76.2 mm.
        const auto field = [&](const char* name, double x, double y, double width) {
            TReportItem item;
            item.Kind = TItemKind::Field;
            item.Name = QStringLiteral("qrdb%1%2").arg(QLatin1String(name)).arg(column);
            item.Field = QStringLiteral("%1%2").arg(QLatin1String(name)).arg(column);
            item.Rect = QRectF(left + x, y, width, 5);
            item.Font.Size = 10;
            band.Items.push_back(item);
        };
        field("Ku_ID", 55.03, 2.12, kLabelWidth - 55.03);
        // The 15 mm taken off end the name at 54.85 mm, just before the customer number at 55.03,
        // whose height it partly shares.
        field("Ku_Navn", 6.35, 4.23, kLabelWidth - 6.35 - 15);
        field("Ku_Adresse", 6.35, 10.58, kLabelWidth - 6.35);
        field("Ku_Poststed", 6.35, 16.93, kLabelWidth - 6.35);
    }
    layout.Bands.push_back(band);
    return layout;
}

} // namespace

TQRKundeGruppeEtiketterForm::TQRKundeGruppeEtiketterForm(QWidget* parent) : TGenericQRForm(parent)
{
    qryKunde = new TDataSet(this, QStringLiteral("qryKunde"));
    qryKunde->SetConnectionName(ostrel::db::kMainConnection);
    // With four customers the second row holds one label; the fields of its columns 2 and 3 are
    // null.
    qryKunde->SetSQL(QString::fromLatin1(kLabelSql));
}

void TQRKundeGruppeEtiketterForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    // Assigned after the base's FormCreate, so this layout replaces whatever that one has set up.
    Report() = LabelLayout();
}

void TQRKundeGruppeEtiketterForm::OpenGroup(int kgId)
{
    // qrlblGruppe: the caption of the preview and of the print job.
    SetTitle(QStringLiteral("Kundegruppe %1").arg(kgId));
    // Closed first, so the form can be opened again for another group and the query runs with the
    // new number.
    qryKunde->Close();
    qryKunde->ParamByName(QStringLiteral("kg_id")).SetValue(kgId);
    qryKunde->Open();
}
