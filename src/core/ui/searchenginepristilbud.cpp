/*
 * Searches price offers by department, date, name, period or id. FormCreate builds the criteria
 * and the grid setup, and SelectionChanged guesses the search field from the first character
 * typed. InitSelectSQLTemplate reduces each group of offers to one row, and ModifySQL adds the
 * condition for the selected button and also chooses the grid columns that suit it. PristilbudDate
 * reads the typed date for the date search.
 */
#include "core/ui/searchenginepristilbud.h"

#include "core/exception.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using ostrel::search::IsDigitsOnly;
using ostrel::search::NumberEquals;
using ostrel::search::TSqlBuilder;

// Accepts day and month with one or two digits and a year of four or two. "5.3.24" fails the first
// format, is read by the second as 1924 and becomes 5 March 2024. Other text gives an invalid
// date, which callers must check for.
QDate PristilbudDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!date.isValid()) {
        date = QDate::fromString(t, QStringLiteral("d.M.yy"));
        if (date.isValid())
            date = date.addYears(100); // "yy" reads as 19yy
    }
    return date;
}

void TfrmSearchEnginePristilbud::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEnginePristilbud"));
    setWindowTitle(QStringLiteral("Pristilbud"));
    QHBoxLayout* row = AddCriteriaRow();
    AvdelingsnavnRB = AddRadio(row, "AvdelingsnavnRB", QStringLiteral("&Avdelingsnavn"));
    AvdelingsnavnRB->setChecked(true);
    DatoRB = AddRadio(row, "DatoRB", QStringLiteral("&Dato"));
    NavnRB = AddRadio(row, "NavnRB", QStringLiteral("&Navn"));
    PeriodeRB = AddRadio(row, "PeriodeRB", QStringLiteral("&Periode"));
    IdRB = AddRadio(row, "IdRB", QStringLiteral("&Id"));
    row->addStretch();
    row = AddCriteriaRow();
    cbIkkeUtlopte = AddCheck(row, "cbIkkeUtlopte", QStringLiteral("Ikke vis utløpte"));
    row->addStretch();
    cxDBMemo1 = AddDetail("cxDBMemo1", QString(), {QStringLiteral("Pr_Info")});
    TfrmSearchEngine::FormCreate();
    LimitRows = false;
    SetSearchEngineID(QStringLiteral("PR_"));
    KeyFieldName = QStringLiteral("PR_ID");
    GenericMDIClass = QStringLiteral("TPristilbudForm");
    ImageIndex = 21;
    VisibleGridFieldNames = {QStringLiteral("Pr_Id"), QStringLiteral("Pr_Navn"), QStringLiteral("Pr_Periode"),
                             QStringLiteral("Pr_FraDato"), QStringLiteral("Pr_TilDato")};
    TitlesMap = {QStringLiteral("Pr_Id=Id"), QStringLiteral("Pr_Navn=Navn"), QStringLiteral("Pr_Periode=Periode"),
                 QStringLiteral("Pr_FraDato=Fra dato"), QStringLiteral("Pr_TilDato=Til dato"), QStringLiteral("Ku_Adresse1=Avdeling")};
}

// Only a single character moves the choice: "7" selects id and "H" selects department name. Longer
// text leaves the button alone, so a field the user picks afterwards stays picked while typing
// goes on.
void TfrmSearchEnginePristilbud::SelectionChanged(QObject* sender)
{
    const QString text = edSearchText->text();
    if (text.size() == 1) {
        if (PristilbudDate(text).isValid())
            DatoRB->setChecked(true);
        else if (text.at(0).isDigit())
            IdRB->setChecked(true);
        else
            AvdelingsnavnRB->setChecked(true);
    }
    TfrmSearchEngine::SelectionChanged(sender);
}

// Offers without a group stand for themselves. If offers 4 and 7 share a group, only 4 is listed.
// The template has no "where", so the search branches supply it.
void TfrmSearchEnginePristilbud::InitSelectSQLTemplate()
{
    // An offer of a group is represented by the group's offer with the lowest id.
    fSelectSQLTemplate = {
        QStringLiteral("select Pr_Id, Pr_Navn, Pr_Periode, Pr_FraDato, Pr_Tildato from Pristilbud Pr join ("),
        QStringLiteral("select Pr_Id as PristilbudID, Pr_Prg_ID as GroupID from PrisTilbud NoGroup where Pr_Prg_ID is null"),
        QStringLiteral("union (select min(Pr_ID) as PristilbudID, Pr_Prg_ID as GroupID from PrisTilbud Grouped where pr_prg_id is not null"),
        QStringLiteral("group by Pr_prg_ID)) as Prg on Pr.Pr_ID = Prg.PristilbudID")};
}

void TfrmSearchEnginePristilbud::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    const QString id = QStringLiteral("Pr_Id"), navn = QStringLiteral("Pr_Navn"), periode = QStringLiteral("Pr_Periode"),
                  fra = QStringLiteral("Pr_FraDato"), til = QStringLiteral("Pr_TilDato"), avdeling = QStringLiteral("Ku_Adresse1");
    // The column list outlives a search, so it is set anew each time before a branch narrows it.
    VisibleGridFieldNames = {id, navn, periode, fra, til};
    // The outer parentheses hold the "or" together, so that the filter on expired offers applies
    // to both sides of it.
    if (AvdelingsnavnRB->isChecked()) {
        VisibleGridFieldNames = {periode, fra, til};
        // Offers for all departments, or for a department whose name or address matches.
        sql.Add(QStringLiteral("where (Pr_GjelderAlleAvd = 1 or exists (select 1 from pristilbudinternkunde join kunde on "
                               "pb_ik_ku_id = ku_id where Pb_Pr_ID = Pr.Pr_Id and (%1 or %2)))")
                    .arg(TextLike(sql, text, QStringLiteral("ku_navn")), TextLike(sql, text, QStringLiteral("ku_adresse1"))));
    } else if (PeriodeRB->isChecked()) {
        VisibleGridFieldNames = {periode, fra, til, avdeling};
        // The period must match exactly, unlike department and name, which use like conditions.
        sql.Add(QStringLiteral(" where Pr_Periode = %1").arg(sql.Bind(text)));
    } else if (IdRB->isChecked()) {
        VisibleGridFieldNames = {navn, periode, fra, til, avdeling};
        // Raises instead of searching, so the user is told that an id must be a number.
        if (!IsDigitsOnly(text))
            throw Exception(QStringLiteral("For å søke på id må du skrive inn et nummer"));
        sql.Add(QStringLiteral(" where ") + NumberEquals(sql, QStringLiteral("Pr.Pr_Id"), text));
    } else if (NavnRB->isChecked()) {
        VisibleGridFieldNames = {navn, periode, fra, til, avdeling};
        sql.Add(QStringLiteral(" where ") + TextLike(sql, text, QStringLiteral("Pr_Navn")));
    } else if (DatoRB->isChecked()) {
        // With a percent sign the text is a pattern over dates written as DD.MM.YYYY: "%.03.2024"
        // finds offers that start or end in March 2024. Day and month need both digits here, since
        // to_char writes them so.
        if (text.contains(QLatin1Char('%'))) {
            const QString pattern = sql.Bind(text);
            sql.Add(QStringLiteral(" where (to_char(Pr_FraDato, 'DD.MM.YYYY') like %1 or to_char(Pr_TilDato, 'DD.MM.YYYY') like %1)")
                        .arg(pattern));
        } else if (const QDate date = PristilbudDate(text); date.isValid()) {
            // Finds offers in force on that date, both ends included: "15.3.2024" finds one
            // running from 1 to 31 March 2024. The bound date counts as midnight.
            sql.Add(QStringLiteral(" where cast(%1 as timestamp) between Pr_FraDato and Pr_TilDato").arg(sql.Bind(date)));
        }
    }
    // An offer without an end date never expires, so the null test keeps it in the list.
    if (cbIkkeUtlopte->isChecked())
        sql.Add(QStringLiteral(" and (Pr_TilDato is null or Pr_TilDato >= localtimestamp)"));
}
