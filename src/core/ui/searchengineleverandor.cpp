/*
 * Searches suppliers by number, name or e-mail. FormCreate builds the criteria rows and sets up
 * key, columns and titles, and SelectionChanged lets the typed text choose between number and name
 * before the base class handles the change. ModifySQL copies the template, adds a "where" for the
 * selected field and then appends the blocked and type filters.
 */
#include "core/ui/searchengineleverandor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

using ostrel::search::LikeCondition;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineLeverandor::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineLeverandor"));
    setWindowTitle(QStringLiteral("Leverandør"));
    QHBoxLayout* row = AddCriteriaRow();
    LeverandorNrRB = AddRadio(row, "LeverandorNrRB", QStringLiteral("&Nummer"));
    LeverandorNavnRB = AddRadio(row, "LeverandorNavnRB", QStringLiteral("N&avn"));
    LeverandorEMailRB = AddRadio(row, "LeverandorEMailRB", QStringLiteral("&E-post"));
    row->addStretch();
    row = AddCriteriaRow();
    cbSokOgsaaSperret = AddCheck(row, "cbSokOgsaaSperret", QStringLiteral("Søk også etter sperrede leverandører"));
    chSuppliers = AddCheck(row, "chSuppliers", QStringLiteral("Leverandører"));
    chProducers = AddCheck(row, "chProducers", QStringLiteral("Produsenter"));
    row->addStretch();
    AddDetail("lblLe_Email", QStringLiteral("E-post:"), {QStringLiteral("Le_Email")});
    AddDetail("lblLe_Navn", QStringLiteral("Navn:"), {QStringLiteral("Le_Navn")});
    TfrmSearchEngine::FormCreate();
    LimitRows = false;
    SetSearchEngineID(QStringLiteral("LE_"));
    KeyFieldName = QStringLiteral("LE_ID");
    GenericMDIClass = QStringLiteral("TLeverandorForm");
    ImageIndex = 27;
    VisibleGridFieldNames = {QStringLiteral("le_id"), QStringLiteral("le_navn")};
    TitlesMap = {QStringLiteral("le_id=Lev.nr"), QStringLiteral("le_navn=Navn")};
}

// The button is settled first, so that the base class handles the change with the search field
// already chosen.
void TfrmSearchEngineLeverandor::SelectionChanged(QObject* sender)
{
    ChooseByFirstCharacter(LeverandorNrRB, LeverandorNavnRB);
    TfrmSearchEngine::SelectionChanged(sender);
}

void TfrmSearchEngineLeverandor::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {QStringLiteral("select Le_ID, Le_Navn, Le_Adr1_1, Le_Telefon, Le_Telefon2, Le_Telefax, Le_Email"),
                          QStringLiteral(" from leverandor")};
}

// Empty text leaves sql untouched. The template has no "where", so each of the three branches must
// bring one before the filters below can start with "and".
void TfrmSearchEngineLeverandor::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    if (LeverandorNrRB->isChecked()) {
        // The number is cast to text because it is matched with a like condition rather than as an
        // integer.
        sql.Add(QStringLiteral("where ") + LikeCondition(sql, text, QStringLiteral("le_id::text"), false));
    } else if (LeverandorEMailRB->isChecked()) {
        // The supplier's own address or a contact person's.
        sql.Add(QStringLiteral(" where (") + TextLike(sql, text, QStringLiteral("le_email")) + QStringLiteral(" or"));
        sql.Add(QStringLiteral(" exists (select * from person where Pe_Tabell_ID = 'LE'"));
        // The two closing parentheses end the exists and the group opened before "le_email".
        // Without the group, the filters below would bind only to the contact person's side of the
        // "or".
        sql.Add(QStringLiteral(" and Pe_Fk_ID = Le_Id and ") + TextLike(sql, text, QStringLiteral("Pe_Email")) + QStringLiteral("))"));
    } else {
        sql.Add(QStringLiteral(" where ") + TextLike(sql, text, QStringLiteral("le_navn")));
    }
    if (!cbSokOgsaaSperret->isChecked())
        sql.Add(QStringLiteral(" and (Le_Sperret = 0)"));
    // With both boxes ticked, suppliers whose type is null or 0 are found too; with one box ticked
    // only type 1 or type 2 is. With neither ticked the type is not looked at.
    if (chSuppliers->isChecked() && chProducers->isChecked())
        sql.Add(QStringLiteral(" and (coalesce(Le_Let_ID, 0) in (0, 1, 2))"));
    else if (chSuppliers->isChecked())
        sql.Add(QStringLiteral(" and (Le_Let_ID = 1)"));
    else if (chProducers->isChecked())
        sql.Add(QStringLiteral(" and (Le_Let_ID = 2)"));
}
