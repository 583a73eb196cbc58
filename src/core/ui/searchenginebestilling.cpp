/*
 * Builds a purchase-order search from three exclusive text criteria and three filters that narrow
 * any of them. FormCreate() fills the two popups and routes their closing through
 * SelectionChanged(), the same handler that settles the radio buttons. ModifySQL() starts from the
 * joined template, adds one text condition and then the filters as further "and" lines. The sort
 * order goes into szOrderBy instead of the query text, since lines are still added after it is
 * chosen.
 */
#include "core/ui/searchenginebestilling.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/checkpopup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

const TStatement kOrderTypes{
    {.Name = "TfrmSearchEngineBestilling.Bestillingstyper", .SQL = "select bet_id as Id, bet_navn as Navn from bestillingstype order by bet_id"}};

} // namespace

using ostrel::search::BuildCheckedIdFilter;
using ostrel::search::IsDigitsOnly;
using ostrel::search::LikeCondition;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineBestilling::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineBestilling"));
    setWindowTitle(QStringLiteral("Bestilling"));
    QHBoxLayout* row = AddCriteriaRow();
    Be_IdRB = AddRadio(row, "Be_IdRB", QStringLiteral("&Best.nr."));
    LeverandorNavnRB = AddRadio(row, "LeverandorNavnRB", QStringLiteral("Leverandør n&avn"));
    AvdelingRB = AddRadio(row, "AvdelingRB", QStringLiteral("Avdeling"));
    row->addStretch();
    row = AddCriteriaRow();
    IkkeLeverteCheckBox = AddCheck(row, "IkkeLeverteCheckBox", QStringLiteral("Kun ikke leverte"));
    // cxGroupBox1 and qryResult are used here ahead of the base's FormCreate(), so both must exist
    // before this method is called.
    pedBestillingstype = new TCheckPopup(QStringLiteral("Alle bestillingstyper"), cxGroupBox1);
    pedBestillingstype->setObjectName(QStringLiteral("pedBestillingstype"));
    pedStatus = new TCheckPopup(QStringLiteral("Alle statuser"), cxGroupBox1);
    pedStatus->setObjectName(QStringLiteral("pedStatus"));
    pedStatus->SetItems({{0, QStringLiteral("Under registrering")}, {1, QStringLiteral("I bestilling")},
                         {2, QStringLiteral("Restbestilling")}, {3, QStringLiteral("Levert")}, {4, QStringLiteral("Avbestilt")}});
    for (TCheckPopup* popup : {pedBestillingstype, pedStatus}) {
        row->addWidget(popup, 1);
        // The popup pointer is captured by value because the loop variable is gone when the signal
        // arrives. The popup itself is passed on as the sender.
        connect(popup, &TCheckPopup::Closed, this, [this, popup] { SelectionChanged(popup); });
    }
    const std::unique_ptr<TDataSet> types = kOrderTypes.Open({}, qryResult->ConnectionName());
    // This entry has no row in bestillingstype; its id shares the number space of bet_id, so no
    // real type may use -1.
    QList<QPair<int, QString>> items = {{-1, QStringLiteral("Bestillinger uten type")}};
    for (types->First(); !types->Eof(); types->Next())
        items << qMakePair(types->FieldByName(QStringLiteral("Id"))->AsInteger(), types->FieldByName(QStringLiteral("Navn"))->AsString());
    pedBestillingstype->SetItems(items);
    TfrmSearchEngine::FormCreate();
    SetSearchEngineID(QStringLiteral("BE_"));
    KeyFieldName = QStringLiteral("BE_ID");
    GenericMDIClass = QStringLiteral("TBestillingForm");
    ImageIndex = 24;
    VisibleGridFieldNames = {QStringLiteral("be_id"), QStringLiteral("le_navn"), QStringLiteral("be_dato"), QStringLiteral("status"),
                             QStringLiteral("Be_InsDato")};
    TitlesMap = {QStringLiteral("be_id=Best.nr"), QStringLiteral("le_navn=Leverandør"), QStringLiteral("Be_InsDato=Registrert"),
                 QStringLiteral("be_dato=Bestilling sendt"), QStringLiteral("status=Status"), QStringLiteral("tillager=Avdeling")};
}

void TfrmSearchEngineBestilling::SelectionChanged(QObject* sender)
{
    ChooseByFirstCharacter(Be_IdRB, LeverandorNavnRB);
    TfrmSearchEngine::SelectionChanged(sender);
}

// The supplier, InternKunde and Kunde joins are inner, so an order lacking one of these rows is
// never found, while a missing employee or receipt control only leaves its columns null. The
// receipt controls are grouped per order before the join, which keeps one row per order: controls
// with status 2 and 0 give min 0, "Under registrering", and an order without controls falls to
// "Ingen mottak".
void TfrmSearchEngineBestilling::InitSelectSQLTemplate()
{
    // The responsible employee, else the one who registered the order; the receipt status is
    // the lowest of the order's receipt controls.
    fSelectSQLTemplate = {
        QStringLiteral("select "),
        QStringLiteral(" be_id, "),
        QStringLiteral(" cast(be_dato as date) as be_dato, "),
        QStringLiteral(" cast(Be_InsDato as date) as Be_InsDato, "),
        QStringLiteral(" An_Navn as Ansvarlig,"),
        QStringLiteral(" le_navn, "),
        QStringLiteral(" case be_status when 0 then 'Under registrering' when 1 then 'I bestilling' when 2 then 'Rest bestilling' "
                       "when 3 then 'Levert' end as Status, "),
        QStringLiteral(" case mk_status when 0 then 'Under registrering' when 1 then 'Klart for kontroll' when 2 then 'Kontrollert' "
                       "else 'Ingen mottak' end as Mottakstatus, "),
        QStringLiteral(" coalesce(TilLager.Ik_Butikknavn, TilKunde.Ku_Adresse1) as TilLager "),
        QStringLiteral(" from "),
        QStringLiteral("   bestilling"),
        QStringLiteral("   left outer join ansatt on An_Id = coalesce(Be_Ansvarlig_An_ID, Be_An_Id)"),
        QStringLiteral("   join leverandor on (be_le_id = le_id) "),
        QStringLiteral("   join InternKunde TilLager on (Be_Ik_Ku_Id = TilLager.Ik_Ku_Id) "),
        QStringLiteral("   join Kunde TilKunde on (Be_Ik_Ku_Id = TilKunde.Ku_Id) "),
        QStringLiteral("   left outer join (select mk_be_id, min(Mk_Status) as mk_status "),
        QStringLiteral("     from MottaksKontroll group by Mk_Be_ID) MKstatus on be_id = mk_be_id ")};
}

void TfrmSearchEngineBestilling::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    // Gives each later line a where clause to extend. The template ends in the "on" of a left
    // outer join, so without this line the "and" conditions would join that "on" and no longer
    // remove orders.
    sql.Add(QStringLiteral("where 1 = 1 "));
    if (Be_IdRB->isChecked()) {
        // The brackets hold the "or" alternatives together. Without them the filters added further
        // down would bind to the last alternative only, and an order matching by be_id would slip
        // past the status filter.
        sql.Add(QStringLiteral(" and ("));
        sql.Add(QStringLiteral(" ") + LikeCondition(sql, text, QStringLiteral("be_id::text"), false) + QStringLiteral(" "));
        // The alias is compared with "=", so a "%" in the text is no wildcard here.
        sql.Add(QStringLiteral("or exists (select 1 from bestillingalias where Beal_Be_Id = Be_Id and Beal_Id = %1)").arg(sql.Bind(text)));
        sql.Add(QStringLiteral(") "));
        // Kept apart from sql because the filters below still add "and" lines, which would be
        // invalid after an "order by".
        szOrderBy = QStringLiteral("order by be_id");
    } else if (LeverandorNavnRB->isChecked()) {
        sql.Add(QStringLiteral(" and ") + TextLike(sql, text, QStringLiteral("le_navn")) + QStringLiteral(" "));
        szOrderBy = QStringLiteral("order by le_navn ");
    } else {
        // The department by its name, and by its customer or department number.
        sql.Add(QStringLiteral(" and ("));
        sql.Add(TextLike(sql, text, QStringLiteral("coalesce(TilLager.Ik_Butikknavn, TilKunde.Ku_Adresse1)")) + QStringLiteral(" "));
        // Nine digits reach at most 999999999, which fits a 32-bit int. Ten digits may not: for
        // 9999999999 toInt() would fail and return 0, and the search would look for department 0.
        // Longer or non-numeric texts are matched against the name alone.
        if (IsDigitsOnly(text) && text.size() <= 9) {
            const QString number = sql.Bind(text.toInt());
            sql.Add(QStringLiteral("or Be_Ik_Ku_Id = %1 ").arg(number));
            sql.Add(QStringLiteral("or TilLager.Ik_Avdelingsnummer = %1 ").arg(number));
        }
        sql.Add(QStringLiteral(") "));
        szOrderBy = QStringLiteral("order by le_navn ");
    }
    // A status of 4 passes this test, but a null status does not, since null <> 3 is not true in
    // SQL.
    if (IkkeLeverteCheckBox->isChecked())
        sql.Add(QStringLiteral("and be_status <> 3 "));
    // An empty string means there is nothing to restrict. Any other result is added as it stands,
    // so it must bring its own leading "and".
    if (const QString line = BuildCheckedIdFilter(QStringLiteral("Be_Bet_Id"), pedBestillingstype->CheckedIds()); !line.isEmpty())
        sql.Add(line);
    if (const QString line = BuildCheckedIdFilter(QStringLiteral("Be_Status"), pedStatus->CheckedIds()); !line.isEmpty())
        sql.Add(line);
}
