/*
 * Searches campaigns by id or by description, with the sort order following the chosen criterion.
 * SelectionChanged() offers both radio buttons to ChooseByFirstCharacter() before the base handler
 * runs. ModifySQL() puts only the template into the query and leaves its condition and sorting in
 * szWhere and szOrderBy.
 */
#include "core/ui/searchenginekampanje.h"

#include <QHBoxLayout>
#include <QRadioButton>

using ostrel::search::LikeCondition;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineKampanje::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineKampanje"));
    setWindowTitle(QStringLiteral("Kampanje"));
    QHBoxLayout* row = AddCriteriaRow();
    Ka_IdRB = AddRadio(row, "Ka_IdRB", QStringLiteral("&Id"));
    Ka_NavnRB = AddRadio(row, "Ka_NavnRB", QStringLiteral("Kampanje &navn"));
    row->addStretch();
    TfrmSearchEngine::FormCreate();
    LimitRows = false;
    SetSearchEngineID(QStringLiteral("KA_"));
    KeyFieldName = QStringLiteral("KA_ID");
    GenericMDIClass = QStringLiteral("TKampanjeForm");
    SetMinSearchLength(1);
    VisibleGridFieldNames = {QStringLiteral("ka_id"), QStringLiteral("ka_beskrivelse"), QStringLiteral("ka_start")};
    TitlesMap = {QStringLiteral("ka_id=ID"), QStringLiteral("ka_beskrivelse=Navn"), QStringLiteral("ka_start=Start dato")};
}

void TfrmSearchEngineKampanje::SelectionChanged(QObject* sender)
{
    ChooseByFirstCharacter(Ka_IdRB, Ka_NavnRB);
    TfrmSearchEngine::SelectionChanged(sender);
}

void TfrmSearchEngineKampanje::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {QStringLiteral("select *"), QStringLiteral(" from kampanje ")};
}

void TfrmSearchEngineKampanje::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    // The base puts both lines in place.
    if (Ka_IdRB->isChecked()) {
        // The id is cast to text because "like" works on strings. The condition is built with sql
        // although its text goes to szWhere, so the two belong to the same query.
        szWhere = QStringLiteral("where ") + LikeCondition(sql, text, QStringLiteral("ka_id::text"), false);
        szOrderBy = QStringLiteral("order by ka_id");
    } else {
        // Both branches set both members, so a change of criterion leaves no condition or sorting
        // from the previous search behind.
        szWhere = QStringLiteral("where ") + TextLike(sql, text, QStringLiteral("ka_beskrivelse"));
        szOrderBy = QStringLiteral("order by ka_beskrivelse");
    }
}
