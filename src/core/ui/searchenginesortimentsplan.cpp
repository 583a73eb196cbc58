/*
 * Builds the search panel for assortment plans, with one radio button for id and one for name, and
 * writes its SQL. FormCreate adds the buttons and sets the key field, window class and grid
 * titles. On a change of selection the button is chosen from the typed text before the base class
 * reacts. ModifySQL then adds one where condition to the template.
 */
#include "core/ui/searchenginesortimentsplan.h"

#include <QHBoxLayout>
#include <QRadioButton>

using ostrel::search::IsDigitsOnly;
using ostrel::search::NumberEquals;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineSortimentsplan::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineSortimentsplan"));
    setWindowTitle(QStringLiteral("Sortimentsplan"));
    QHBoxLayout* row = AddCriteriaRow();
    IdRB = AddRadio(row, "IdRB", QStringLiteral("&Id"));
    IdRB->setChecked(true);
    NavnRB = AddRadio(row, "NavnRB", QStringLiteral("&Navn"));
    row->addStretch();
    TfrmSearchEngine::FormCreate();
    SetSearchEngineID(QStringLiteral("SOP_"));
    KeyFieldName = QStringLiteral("SOP_ID");
    GenericMDIClass = QStringLiteral("TfrmSortimentsplan");
    ImageIndex = 58;
    SetMinSearchLength(1);
    VisibleGridFieldNames = {QStringLiteral("sop_id"), QStringLiteral("sop_navn"), QStringLiteral("Sop_FraDato"),
                             QStringLiteral("Sop_TilDato")};
    TitlesMap = {QStringLiteral("sop_id=Id"), QStringLiteral("sop_navn=Navn"), QStringLiteral("sop_fradato=Fra dato"),
                 QStringLiteral("sop_tildato=Til dato")};
}

void TfrmSearchEngineSortimentsplan::SelectionChanged(QObject* sender)
{
    ChooseByFirstCharacter(IdRB, NavnRB);
    TfrmSearchEngine::SelectionChanged(sender);
}

void TfrmSearchEngineSortimentsplan::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {QStringLiteral("select * from sortimentsplan ")};
}

void TfrmSearchEngineSortimentsplan::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    // An id search needs digits: "12" compares Sop_Id with 12, while "12a" with the id button
    // checked falls to the last branch, whose 1=2 matches no row. Without that condition the bare
    // template would fetch the whole table.
    if (IdRB->isChecked() && IsDigitsOnly(text))
        sql.Add(QStringLiteral(" where ") + NumberEquals(sql, QStringLiteral("Sop_Id"), text));
    else if (NavnRB->isChecked())
        sql.Add(QStringLiteral(" where ") + TextLike(sql, text, QStringLiteral("Sop_Navn")));
    else
        sql.Add(QStringLiteral("where 1=2"));
}
