/*
 * Sets up the agent search and turns its text into a query on the agent table. SelectionChanged()
 * hands both radio buttons to ChooseByFirstCharacter() before the base handler runs. ModifySQL()
 * reads the number button to decide between a condition on the id and one over names and e-mail
 * addresses, and an empty text leaves the query as it came in.
 */
#include "core/ui/searchengineagent.h"

#include <QHBoxLayout>
#include <QRadioButton>

using ostrel::search::LikeCondition;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineAgent::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineAgent"));
    setWindowTitle(QStringLiteral("Agent"));
    QHBoxLayout* row = AddCriteriaRow();
    AgentNrRB = AddRadio(row, "AgentNrRB", QStringLiteral("&Nummer"));
    AgentNavnRB = AddRadio(row, "AgentNavnRB", QStringLiteral("N&avn/Epost"));
    row->addStretch();
    AddDetail("lblAg_Email", QStringLiteral("E-post:"), {QStringLiteral("Ag_Email")});
    AddDetail("lblAg_Navn", QStringLiteral("Navn:"), {QStringLiteral("Ag_Navn")});
    // The controls are added before the base's FormCreate() and the settings below are made after
    // it, so they win over any value the base gives them.
    TfrmSearchEngine::FormCreate();
    LimitRows = false;
    SetSearchEngineID(QStringLiteral("AG_"));
    KeyFieldName = QStringLiteral("AG_ID");
    GenericMDIClass = QStringLiteral("TAgentForm");
    ImageIndex = 52;
    VisibleGridFieldNames = {QStringLiteral("ag_id"), QStringLiteral("ag_navn")};
    TitlesMap = {QStringLiteral("ag_id=Agentnr."), QStringLiteral("ag_navn=Navn")};
}

void TfrmSearchEngineAgent::SelectionChanged(QObject* sender)
{
    ChooseByFirstCharacter(AgentNrRB, AgentNavnRB);
    TfrmSearchEngine::SelectionChanged(sender);
}

void TfrmSearchEngineAgent::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {QStringLiteral("select *"), QStringLiteral(" from agent")};
}

void TfrmSearchEngineAgent::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    if (AgentNrRB->isChecked()) {
        sql.Add(QStringLiteral("where ") + LikeCondition(sql, text, QStringLiteral("ag_id::text"), false));
        return;
    }
    sql.Add(QStringLiteral(" where (") + TextLike(sql, text, QStringLiteral("ag_navn")) + QStringLiteral(") or (")
            + TextLike(sql, text, QStringLiteral("ag_email")) + QStringLiteral(") or "));
    // With exists instead of a join, an agent with several matching contact persons still gives
    // one row. Pe_Tabell_ID has to be tested along with Pe_Fk_ID, or a person with the same key
    // under another table code would count too.
    sql.Add(QStringLiteral(" exists (select * from person where Pe_Tabell_ID = 'AG' and Pe_Fk_ID = Ag_Id and ")
            + TextLike(sql, text, QStringLiteral("Pe_Email")) + QStringLiteral(") order by ag_navn"));
}
