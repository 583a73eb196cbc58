/*
 * Finds trade licences through one of four radio buttons, each leading to its own where clause
 * over the same short select. The three number criteria accept digits only, and the supplier
 * criterion takes either a number or a name. ModifySQL() tests the button and the digits together,
 * so a text that does not suit the chosen button reaches the last branch and finds nothing.
 */
#include "core/ui/searchenginehandelslisens.h"

#include <QHBoxLayout>
#include <QRadioButton>

using ostrel::search::IsDigitsOnly;
using ostrel::search::LikeCondition;
using ostrel::search::NumberEquals;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineHandelslisens::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineHandelslisens"));
    setWindowTitle(QStringLiteral("Handelslisens"));
    QHBoxLayout* row = AddCriteriaRow();
    HandelslisensnrRB = AddRadio(row, "HandelslisensnrRB", QStringLiteral("&Handelslisens nr."));
    HandelslisensnrRB->setChecked(true);
    BestnrRB = AddRadio(row, "BestnrRB", QStringLiteral("&Best.nr."));
    OrdrenrRB = AddRadio(row, "OrdrenrRB", QStringLiteral("&Ordrenr"));
    LeverandorRB = AddRadio(row, "LeverandorRB", QStringLiteral("&Leverandør"));
    row->addStretch();
    TfrmSearchEngine::FormCreate();
    SetSearchEngineID(QStringLiteral("HL_"));
    KeyFieldName = QStringLiteral("HL_ID");
    GenericMDIClass = QStringLiteral("TfrmHandelslisens");
    SetMinSearchLength(1);
    VisibleGridFieldNames = {QStringLiteral("hl_id"), QStringLiteral("le_navn"), QStringLiteral("hl_kvantum")};
    TitlesMap = {QStringLiteral("hl_id=Handelslisens"), QStringLiteral("le_navn=Leverandør"), QStringLiteral("hl_kvantum=Kvantum")};
}

// The inner join leaves out a licence whose supplier row is missing, whichever criterion is used.
void TfrmSearchEngineHandelslisens::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {QStringLiteral("select hl_id, le_navn, hl_kvantum from handelslisens join leverandor on (hl_le_id = le_id)")};
}

void TfrmSearchEngineHandelslisens::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    const bool digits = IsDigitsOnly(text);
    // The supplier criterion keeps the licences of a supplier that has a purchase order with
    // a licence.
    const QString supplierOrders = QStringLiteral(
        " where exists (select 1 from BestillingHandelslisens, Bestilling, Leverandor where Bhl_Be_ID = Be_Id and Be_Le_Id = Le_Id "
        "and hl_le_id = le_id and %1)");
    if (HandelslisensnrRB->isChecked() && digits) {
        // Compared with the export and import numbers, not with hl_id, the column the grid titles
        // "Handelslisens".
        const QString number = sql.Bind(text);
        sql.Add(QStringLiteral(" where Hl_EksportlisensNr = %1 or Hl_ImportlisensNr = %1").arg(number));
    } else if (BestnrRB->isChecked() && digits) {
        sql.Add(QStringLiteral(" where exists (select 1 from BestillingHandelslisens where Bhl_Hl_ID = Hl_Id and %1)")
                    .arg(NumberEquals(sql, QStringLiteral("Bhl_Be_ID"), text)));
    } else if (OrdrenrRB->isChecked() && digits) {
        // Licences are tied to order lines, so the path runs from the licence over its link row to
        // the line, which holds the order number.
        sql.Add(QStringLiteral(" where exists (select 1 from OrdrelinjeHandelslisens, Ordrelinje where Olh_Hl_ID = Hl_Id and "
                               "Olh_Ol_ID = Ol_ID and %1)").arg(NumberEquals(sql, QStringLiteral("Ol_Or_ID"), text)));
    } else if (LeverandorRB->isChecked()) {
        sql.Add(supplierOrders.arg(digits ? NumberEquals(sql, QStringLiteral("Be_Le_Id"), text)
                                          : LikeCondition(sql, text, QStringLiteral("Le_Navn"), false)));
    } else {
        // A text such as 12a under a number criterion gives an empty result; without this line the
        // bare template would list all licences.
        sql.Add(QStringLiteral("where 1=2"));
    }
}
