/*
 * Searches projects by one text, read either as a number or code, or as words from the name or
 * description. SelectionChanged picks the radio button from the text's first character before the
 * base class reacts, and ModifySQL then builds the where clause for the checked button.
 */
#include "core/ui/searchengineprosjekt.h"

#include <QHBoxLayout>
#include <QRadioButton>

using ostrel::search::LikeCondition;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineProsjekt::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineProsjekt"));
    setWindowTitle(QStringLiteral("Prosjekt"));
    QHBoxLayout* row = AddCriteriaRow();
    rbProsjektNr = AddRadio(row, "rbProsjektNr", QStringLiteral("&Nummer"));
    rbProsjektNavn = AddRadio(row, "rbProsjektNavn", QStringLiteral("Na&vn"));
    row->addStretch();
    TfrmSearchEngine::FormCreate();
    LimitRows = false;
    SetSearchEngineID(QStringLiteral("PKT_"));
    KeyFieldName = QStringLiteral("Pkt_Id");
    GenericMDIClass = QStringLiteral("TfrmProsjekt");
    ImageIndex = 9;
    VisibleGridFieldNames = {QStringLiteral("Pkt_id"), QStringLiteral("Pkt_navn")};
    TitlesMap = {QStringLiteral("pkt_id=Prosjektnr."), QStringLiteral("pkt_navn=Navn")};
}

void TfrmSearchEngineProsjekt::SelectionChanged(QObject* sender)
{
    ChooseByFirstCharacter(rbProsjektNr, rbProsjektNavn);
    TfrmSearchEngine::SelectionChanged(sender);
}

void TfrmSearchEngineProsjekt::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {QStringLiteral("select *"), QStringLiteral(" from Prosjekt")};
}

// Empty text leaves sql as it came; otherwise the template replaces its lines, so conditions from
// an earlier build cannot pile up.
void TfrmSearchEngineProsjekt::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    if (rbProsjektNr->isChecked()) {
        // The id is cast to text because LIKE does not work on a number in PostgreSQL.
        sql.Add(QStringLiteral("where ") + LikeCondition(sql, text, QStringLiteral("Pkt_id::text"), false) + QStringLiteral(" or ")
                + LikeCondition(sql, text, QStringLiteral("Pkt_Kode"), false));
        return;
    }
    // The parentheses keep each TextLike result together, whatever operators it contains.
    sql.Add(QStringLiteral(" where (") + TextLike(sql, text, QStringLiteral("Pkt_Navn")) + QStringLiteral(") or (")
            + TextLike(sql, text, QStringLiteral("Pkt_Beskrivelse")) + QStringLiteral(")"));
}
