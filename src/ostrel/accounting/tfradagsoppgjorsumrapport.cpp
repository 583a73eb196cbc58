/*
 * Shows a summary of till settlements, one row per normal settlement in a period. The constructor
 * builds the frame and ties a closed query to the grid; nothing is read until btnRefreshClick
 * binds the period and opens it. The figures are worked out in the SQL, and the grid adds column
 * totals.
 */
#include "tfradagsoppgjorsumrapport.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The change money of a settlement is what its drawer held when it was counted; the opening
// amount is the previous settlement's of the same till.
const char* const kSumRapportSql = R"(
with o as (
  select p.Pos_Op_Id, p.Pos_Op_Ik_Ku_ID, p.Pos_Op_KasseNr, p.Pos_Op_Tidspunkt, p.Pos_Op_Ika_Id
    from PosOppgjor p
   where p.Pos_Op_Type = 'NORMAL' and p.Pos_Op_Tidspunkt >= :fra and p.Pos_Op_Tidspunkt < :til and p.Pos_Op_KasseNr <> '99'
), veksel as (
  select l.Pos_Opl_Op_Id, l.Pos_Opl_Op_Ik_Ku_ID, l.Pos_Opl_Op_KasseNr,
         sum(l.Pos_Opl_Vekslepenger * e.Pos_Pe_Verdi)::numeric(18, 4) as Verdi
    from PosOppgjorLinje l join PosPengeenhet e on e.Pos_Pe_Id = l.Pos_Opl_Pe_Id
   group by 1, 2, 3
), bet as (
  select b.Pos_Ob_Op_Id, b.Pos_Ob_Op_Ik_Ku_ID, b.Pos_Ob_Op_KasseNr,
         sum(b.Pos_Ob_Opptalt) filter (where b.Pos_Ob_Bf_Id = 1) as Kontant,
         sum(b.Pos_Ob_Opptalt) filter (where b.Pos_Ob_Bf_Id = 3) as Tilgodelapp,
         sum(b.Pos_Ob_Opptalt) filter (where b.Pos_Ob_Bf_Id = 4) as Gavekort,
         sum(b.Pos_Ob_Opptalt) filter (where b.Pos_Ob_Bf_Id = 11) as Uttak,
         sum(b.Pos_Ob_Opptalt - b.Pos_Ob_Belop) filter (where b.Pos_Ob_Bf_Id = 1) as DiffKontant,
         sum(b.Pos_Ob_Opptalt) filter (where b.Pos_Ob_Bf_Id in (2, 10)) as Bank,
         sum(b.Pos_Ob_Opptalt - b.Pos_Ob_Belop) filter (where b.Pos_Ob_Bf_Id in (2, 10)) as DiffBank,
         sum(b.Pos_Ob_Opptalt) filter (where f.Pos_Bf_Paavirkersalg = 1) as Salg
    from PosOppgjorBetaling b join PosBetalingform f on f.Pos_Bf_Id = b.Pos_Ob_Bf_Id
   group by 1, 2, 3
), faktura as (
  select r.Or_Eier_Ik_Ku_ID, r.Or_Fakturadato::date as Dag, sum(v.SumLevertInklMva) as Faktura
    from Ordre r
    join vOrdreSum v on v.vOl_Or_Id = r.Or_ID
    join Kunde kk on kk.Ku_ID = r.Or_Ku_ID
    join Betalingsbetingelse bb on bb.Bb_ID = r.Or_Bb_ID
   where r.Or_Fakturadato >= :fra and r.Or_Fakturadato < :til and kk.Ku_Type <> 0 and bb.Bb_DagerKreditt > 0
   group by 1, 2
)
select ik.Ik_Avdelingsnummer as AvdNr, k.Ku_Navn as AvdNavn, o.Pos_Op_KasseNr as Pos_Op_Kassenr, o.Pos_Op_Id,
       to_char(o.Pos_Op_Tidspunkt, 'DD.MM.YYYY') as Dato, ib.Verdi as IB_Kontant, b.Kontant, b.Tilgodelapp, b.Gavekort,
       b.Uttak, b.Kontant - (ub.Verdi - ib.Verdi) as TilBank, b.DiffKontant, ub.Verdi as UB_Kontant, b.Bank, b.DiffBank,
       f.Faktura, coalesce(b.Salg, 0) + coalesce(f.Faktura, 0) as SumSalg, a.Ika_Navn as OppgjortAv
  from o
  join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
  join Kunde k on k.Ku_ID = o.Pos_Op_Ik_Ku_ID
  left join bet b on b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
        and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr
  left join veksel ub on ub.Pos_Opl_Op_Id = o.Pos_Op_Id and ub.Pos_Opl_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
        and ub.Pos_Opl_Op_KasseNr = o.Pos_Op_KasseNr
  left join veksel ib on ib.Pos_Opl_Op_Id = o.Pos_Op_Id - 1 and ib.Pos_Opl_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
        and ib.Pos_Opl_Op_KasseNr = o.Pos_Op_KasseNr
  left join faktura f on f.Or_Eier_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID and f.Dag = o.Pos_Op_Tidspunkt::date
  left join InternkundeAnsatt a on a.Ika_ID::text = o.Pos_Op_Ika_Id
 order by ik.Ik_Avdelingsnummer, o.Pos_Op_KasseNr, o.Pos_Op_Id desc)";

} // namespace

// Both dates start at today. They are public because the settlement window puts its own period in
// them after making the frame.
TfraDagsoppgjorSumRapport::TfraDagsoppgjorSumRapport(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraDagsoppgjorSumRapport"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Dagsoppgjør summeringsrapport"), this);
    auto* form = new QFormLayout(box);
    deOppgjorFraDato = new QDateEdit(QDate::currentDate(), box);
    deOppgjorFraDato->setObjectName(QStringLiteral("deOppgjorFraDato"));
    deOppgjorTilDato = new QDateEdit(QDate::currentDate(), box);
    deOppgjorTilDato->setObjectName(QStringLiteral("deOppgjorTilDato"));
    for (QDateEdit* d : {deOppgjorFraDato, deOppgjorTilDato}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    form->addRow(QStringLiteral("Oppgjørsdato fra og med"), deOppgjorFraDato);
    form->addRow(QStringLiteral("Oppgjørsdato til og med"), deOppgjorTilDato);
    btnRefresh = new QPushButton(QStringLiteral("Oppfrisk"), box);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    form->addRow(btnRefresh);
    // The exclusion itself sits in the query, which drops till '99' in its first part. This text
    // and that condition have to change together.
    form->addRow(new QLabel(QStringLiteral("Merk! Kassenummer 99 er ikke med i denne rapporten."), box));
    layout->addWidget(box);

    qrySumRapport = new TDataSet(this, QStringLiteral("qrySumRapport"));
    qrySumRapport->SetConnectionName(ostrel::db::kMainConnection);
    // Change money, payments and invoices are each summed in a part of their own before they are
    // joined, so several payment lines do not multiply a settlement's row. TilBank is the counted
    // cash less the growth in change money: with 5000 counted, 1000 opening and 1200 closing it is
    // 5000 - (1200 - 1000) = 4800. The opening amount is looked up under Pos_Op_Id - 1 for the
    // same department and till; when that finds nothing, IB_Kontant and TilBank are both empty.
    // SumSalg counts a missing part as zero and so has a value on each row.
    qrySumRapport->SetSQL(QString::fromLatin1(kSumRapportSql));
    grSumRapport = new TGrid(this, QStringLiteral("grSumRapport"));
    viewSumRapport = grSumRapport->AddView(QStringLiteral("viewSumRapport"));
    // The first text must be a result column of the query, since the grid column is bound by it.
    // The order here is the order on screen.
    const std::pair<const char*, const char*> columns[] = {
        {"AvdNr", "Avd nr."}, {"AvdNavn", "Avdeling"}, {"Pos_Op_Kassenr", "Kassenr."}, {"Pos_Op_Id", "Oppgjør nr."},
        {"Dato", "Dato"}, {"IB_Kontant", "IB kontant"}, {"Kontant", "Kontant"}, {"Tilgodelapp", "Tilgodelapp"},
        {"Gavekort", "Gavekort"}, {"Uttak", "Uttak"}, {"TilBank", "Til bank"}, {"DiffKontant", "Diff. kontant"},
        {"UB_Kontant", "UB kontant"}, {"Bank", "Bank"}, {"DiffBank", "Diff. bank"}, {"Faktura", "Faktura (kredittsalg)"},
        {"SumSalg", "Sum salg"}, {"OppgjortAv", "Oppgjort av"}};
    // The fields that get a total. Tilgodelapp and Gavekort are amounts too but are shown without
    // one. The names must match those in columns exactly, as contains compares with case.
    const QStringList summed{QStringLiteral("IB_Kontant"), QStringLiteral("Kontant"), QStringLiteral("Uttak"),
                             QStringLiteral("TilBank"), QStringLiteral("DiffKontant"), QStringLiteral("UB_Kontant"),
                             QStringLiteral("Bank"), QStringLiteral("DiffBank"), QStringLiteral("Faktura"), QStringLiteral("SumSalg")};
    for (const auto& [field, caption] : columns) {
        TGridColumn* c = viewSumRapport->CreateColumn(QStringLiteral("col%1").arg(QLatin1String(field)), QLatin1String(field));
        // The captions hold letters outside ASCII, such as the ø in "Oppgjør nr.", which take two
        // bytes in UTF-8; fromLatin1 would turn each into two wrong characters.
        c->SetCaption(QString::fromUtf8(caption));
        c->SetEditing(false);
        if (summed.contains(QLatin1String(field)))
            c->SetSummary(TGridColumn::skSum);
    }
    // Bound while the query is still closed and its parameters unset; opening it later fills the
    // view.
    viewSumRapport->SetDataSet(qrySumRapport);
    layout->addWidget(grSumRapport, 1);
    connect(btnRefresh, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnRefreshClick(); }));
}

// The query is closed before its parameters change and opened again with the new ones. The same
// two bounds select both the settlements and the invoices. A from date after the to date gives an
// empty report, not an error.
void TfraDagsoppgjorSumRapport::btnRefreshClick()
{
    qrySumRapport->Close();
    // The lower bound is included and the upper one is not. For 1 to 3 March the query takes times
    // from 1 March 00:00 up to, but not including, 4 March 00:00, so a settlement at 23:59:59.7 on
    // 3 March is still in.
    qrySumRapport->ParamByName(QStringLiteral("fra")).SetValue(deOppgjorFraDato->date().startOfDay());
    // The times carry fractions of a second: the days end where the next one starts.
    qrySumRapport->ParamByName(QStringLiteral("til")).SetValue(deOppgjorTilDato->date().addDays(1).startOfDay());
    qrySumRapport->Open();
}
