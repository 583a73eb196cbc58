/*
 * Runs the few statements behind the order window's detail pages and turns planner entries into
 * label text. Planleggeroppforinger reads the entries and KalenderTekst formats such a list
 * without touching the database; the other functions each run one statement. No state is kept
 * between calls.
 */
#include "orderpagerules.h"

#include "core/dataset.h"
#include "core/formatfloat.h"
#include "core/statements.h"

namespace ostrel::orders {

namespace {

// The left join keeps an entry whose resource is gone, with an empty name. Pla_ID settles equal
// starts, so the order is stable.
const TStatement kPlanlegger{{.Name = "TOrdreForm.Planlegger",
                              .SQL = "select p.Pla_ID, p.Pla_Start, r.Res_Navn from Planlegger p "
                                     "left join Ressurs r on r.Res_ID = p.Pla_Res_ID "
                                     "where p.Pla_Or_Id = :Or_Id order by p.Pla_Start, p.Pla_ID",
                              .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kKvitter{{.Name = "TfraOrdrehistorikkFrame.Kvitter",
                           .SQL = "select dbo.KvitterOrdrefeilmeldinger(:Ids::integer[])",
                           .Params = {{"Ids", TParamType::IntegerArray}}}};
const TStatement kInngFakt{{.Name = "TfrmOppdaterOr_InngFaktGodkjentDlg.Lagre",
                            .SQL = "select dbo.OppdaterInngFaktGodkjent(:Or_Id::integer, :Dato::date)",
                            .Params = {{"Or_Id", TParamType::Integer}, {"Dato", TParamType::Date}}}};
// A code the order already has keeps its value, so running this again changes nothing. The
// conflict clause needs a unique index on the order and code pair.
const TStatement kEFakturaKoder{
    {.Name = "TOrdreForm.EFakturaKoder",
     .SQL = "insert into eFakturaOrdre (Efao_Or_Id, Efao_Efa_ID, Efao_Verdi)\n"
            "select o.Or_ID, a.Efa_ID, null from Ordre o join eFakturaKundeAttributt a on a.Efa_Ku_Id = o.Or_Ku_ID\n"
            "where o.Or_ID = :Or_Id and a.Efa_Aktiv = 1\n"
            "on conflict (Efao_Or_Id, Efao_Efa_ID) do nothing",
     .Params = {{"Or_Id", TParamType::Integer}}}};

} // namespace

QString KalenderTekst(const QList<TPlanleggerOppforing>& oppforinger)
{
    QStringList linjer;
    // An entry at 08:30 on 5 March for " Bil 2 " becomes "05.03 08:30 Bil 2 ", trailing space
    // included.
    for (const TPlanleggerOppforing& o : oppforinger)
        linjer << ostrel::FormatDateTime(QStringLiteral("dd.mm hh:nn"), o.Start) + QLatin1Char(' ') + o.Ressurs.trimmed() +
                      QLatin1Char(' ');
    return linjer.join(QLatin1Char('\n'));
}

QList<TPlanleggerOppforing> Planleggeroppforinger(int orId)
{
    QList<TPlanleggerOppforing> result;
    const auto rows = kPlanlegger.Open({{"Or_Id", orId}});
    // Cells are read by position, so the select list of kPlanlegger and these indexes must change
    // together.
    for (int row = 0; row < rows->RecordCount(); ++row)
        result.append({rows->CellValue(row, 0).toInt(), rows->CellValue(row, 1).toDateTime(), rows->CellValue(row, 2).toString()});
    return result;
}

int KvitterFeilmeldinger(const QList<int>& ofIds)
{
    return kKvitter.Value({{"Ids", QVariant::fromValue(ofIds)}}).toInt();
}

int OppdaterInngFaktGodkjent(int orId, const QDate& dato)
{
    return kInngFakt.Value({{"Or_Id", orId}, {"Dato", dato}}).toInt();
}

void ForberedEFakturaKoder(int orId)
{
    kEFakturaKoder.Exec({{"Or_Id", orId}});
}

} // namespace ostrel::orders
