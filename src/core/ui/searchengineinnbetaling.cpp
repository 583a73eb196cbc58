/*
 * Searches payment batches by their own number or by an invoice number on one of their lines. A
 * "%" in the text switches either criterion from an exact number to a pattern on the number as
 * text. The status boxes work by exclusion: ModifySQL() adds a condition for each box that is not
 * checked, after the where clause and before the sorting.
 */
#include "core/ui/searchengineinnbetaling.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

using ostrel::search::LikeCondition;
using ostrel::search::NumberEquals;
using ostrel::search::TSqlBuilder;

void TfrmSearchEngineInnbetaling::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineInnbetaling"));
    setWindowTitle(QStringLiteral("Innbetaling"));
    QHBoxLayout* row = AddCriteriaRow();
    BuntNrRB = AddRadio(row, "BuntNrRB", QStringLiteral("&Bunt.nr"));
    BuntNrRB->setChecked(true);
    FakturaNrRB = AddRadio(row, "FakturaNrRB", QStringLiteral("&Fakturanr."));
    row->addStretch();
    row = AddCriteriaRow();
    row->addWidget(new QLabel(QStringLiteral("Status"), cxGroupBox1));
    cbStatusRegistrert = AddCheck(row, "cbStatusRegistrert", QStringLiteral("Registrert"), true);
    cbStatusKlarForJournal = AddCheck(row, "cbStatusKlarForJournal", QStringLiteral("Klar for journal"));
    cbStatusJournalKjort = AddCheck(row, "cbStatusJournalKjort", QStringLiteral("Journalført"));
    row->addStretch();
    // Other keys than digits, "%" and "." change nothing.
    edSearchText->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9%.]*")), edSearchText));
    TfrmSearchEngine::FormCreate();
    SetSearchEngineID(QStringLiteral("IB_"));
    KeyFieldName = QStringLiteral("IB_ID");
    GenericMDIClass = QStringLiteral("TInnbetalingForm");
    ImageIndex = 18;
    VisibleGridFieldNames = {QStringLiteral("ib_id"), QStringLiteral("ib_dato"), QStringLiteral("Ib_An_Id")};
    TitlesMap = {QStringLiteral("ib_id=Id nr."), QStringLiteral("ib_dato=Dato"), QStringLiteral("ib_an_id=Ansatt")};
}

void TfrmSearchEngineInnbetaling::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {QStringLiteral("select *"), QStringLiteral(" from innbetaling")};
}

void TfrmSearchEngineInnbetaling::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    // 12% finds 12, 120 and 1234, whereas 12 finds only 12.
    const bool pattern = text.contains(QLatin1Char('%'));
    if (BuntNrRB->isChecked()) {
        sql.Add(pattern ? QStringLiteral("where ib_id::text like %1").arg(sql.Bind(text))
                        : QStringLiteral("where ") + NumberEquals(sql, QStringLiteral("ib_id"), text));
    } else {
        // The batches with a line that pays the invoice.
        sql.Add(QStringLiteral(" where exists (select 1 from innbetalinglinje where Il_Ib_Id = Ib_Id and ")
                + (pattern ? QStringLiteral("Il_KuFa_Id::text like %1").arg(sql.Bind(text))
                           : NumberEquals(sql, QStringLiteral("Il_KuFa_Id"), text))
                + QStringLiteral(") "));
    }
    // Both branches above have added a "where", which these "and" lines extend. With only
    // "Registrert" checked, 2, 3 and 4 are excluded and 1 remains, along with any status outside 1
    // to 4. A null status is lost as soon as one box is unchecked, because comparing it is never
    // true.
    if (!cbStatusRegistrert->isChecked())
        sql.Add(QStringLiteral(" and ib_status <> 1 "));
    if (!cbStatusKlarForJournal->isChecked())
        sql.Add(QStringLiteral(" and ib_status <> 2 "));
    // One box stands for two statuses, so both must be excluded together.
    if (!cbStatusJournalKjort->isChecked())
        sql.Add(QStringLiteral(" and ib_status <> 3 and ib_status <> 4 "));
    // Has to stay the last line, since no condition may follow the sorting.
    sql.Add(QStringLiteral("order by ib_id"));
}
