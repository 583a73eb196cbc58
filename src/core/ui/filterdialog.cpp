/*
 * Lets the user build a filter from rows of field, operator and value, and turns them into an
 * SQL-like condition text. TFilterControl keeps the rows in FRows and fills each field list from
 * the dataset when the row is added, so SetDataSet has to come before AddCondition. FilterText
 * sends each row through ConditionText, skips the unfinished ones and joins the rest by the choice
 * in FMatch. TfrmFilter wraps the control in a modal dialog and applies nothing to the dataset
 * itself.
 */
#include "core/ui/filterdialog.h"
#include "core/valuetext.h"
#include "core/dataset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct OperatorText {
    TFilterControl::TOperator op;
    const char* caption;
};
// The order here is the order in the operator list. The operator travels as item data, so captions
// and order can change without touching the code that reads it.
const OperatorText kOperators[] = {
    {TFilterControl::opEqual, "er lik"},
    {TFilterControl::opNotEqual, "er ikke lik"},
    {TFilterControl::opLess, "er mindre enn"},
    {TFilterControl::opLessOrEqual, "er mindre enn eller lik"},
    {TFilterControl::opGreater, "er større enn"},
    {TFilterControl::opGreaterOrEqual, "er større enn eller lik"},
    {TFilterControl::opContains, "inneholder"},
    {TFilterControl::opBeginsWith, "begynner med"},
    {TFilterControl::opIsEmpty, "er tom"},
    {TFilterControl::opIsNotEmpty, "er ikke tom"},
};

// Decides whether a typed number may stand without quotes in the filter; types not listed, dates
// included, are compared with a quoted literal.
bool IsNumeric(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
        return true;
    default:
        return false;
    }
}

// Doubles the quotes inside the text so it stays one literal: O'Brien becomes 'O''Brien'. The
// parameter is a copy because replace changes it in place.
QString Quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

TFilterControl::TFilterControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxDBFilter"));
    auto* layout = new QVBoxLayout(this);
    auto* matchRow = new QHBoxLayout;
    FMatch = new QComboBox(this);
    FMatch->setObjectName(QStringLiteral("cbKobling"));
    // The item data is what the filter reads, but SetMatchAll selects by position, so "alle" must
    // stay at index 0.
    FMatch->addItem(QStringLiteral("alle"), true);
    FMatch->addItem(QStringLiteral("minst én"), false);
    matchRow->addWidget(new QLabel(QStringLiteral("Vis poster der"), this));
    matchRow->addWidget(FMatch);
    matchRow->addWidget(new QLabel(QStringLiteral("av betingelsene holder:"), this));
    matchRow->addStretch();
    layout->addLayout(matchRow);
    FRowsLayout = new QVBoxLayout;
    layout->addLayout(FRowsLayout);
    layout->addStretch();
}

void TFilterControl::SetDataSet(TDataSet* dataSet)
{
    // The old rows offer the fields of the former dataset, so they go before the new one is set.
    while (!FRows.isEmpty())
        RemoveCondition(0);
    FDataSet = dataSet;
}

int TFilterControl::AddCondition(const QString& fieldName, TOperator op, const QString& value)
{
    Row row;
    row.box = new QWidget(this);
    auto* layout = new QHBoxLayout(row.box);
    layout->setContentsMargins(0, 0, 0, 0);
    row.field = new QComboBox(row.box);
    // The user sees the display label, or the field name where there is none; the item data holds
    // the field name used in the filter.
    if (FDataSet)
        for (const TField* f : FDataSet->Fields())
            row.field->addItem(f->DisplayLabel.isEmpty() ? f->FieldName() : f->DisplayLabel, f->FieldName());
    // Matches the whole name without regard to case. An unknown or empty name leaves the list at
    // its first field.
    const int at = row.field->findData(fieldName, Qt::UserRole, Qt::MatchFixedString);
    if (at >= 0)
        row.field->setCurrentIndex(at);
    row.op = new QComboBox(row.box);
    for (const OperatorText& o : kOperators)
        row.op->addItem(QString::fromUtf8(o.caption), int(o.op));
    row.op->setCurrentIndex(row.op->findData(int(op)));
    row.value = new QLineEdit(value, row.box);
    auto* remove = new QToolButton(row.box);
    remove->setText(QStringLiteral("Fjern"));
    layout->addWidget(row.field, 2);
    layout->addWidget(row.op, 1);
    layout->addWidget(row.value, 2);
    layout->addWidget(remove);
    // The row is identified by its box, not by its index, because indices shift when an earlier
    // row is removed.
    QWidget* box = row.box;
    connect(remove, &QToolButton::clicked, this, [this, box] {
        for (int i = 0; i < FRows.size(); ++i)
            if (FRows[i].box == box)
                RemoveCondition(i);
    });
    // A condition on emptiness takes no value.
    QLineEdit* edit = row.value;
    QComboBox* ops = row.op;
    const auto follow = [edit, ops] {
        const int o = ops->currentData().toInt();
        edit->setEnabled(o != opIsEmpty && o != opIsNotEmpty);
    };
    connect(row.op, &QComboBox::currentIndexChanged, this, follow);
    // The operator was selected before the connect, so the first state of the value edit has to be
    // set by hand.
    follow();
    FRowsLayout->addWidget(row.box);
    FRows << row;
    return int(FRows.size()) - 1;
}

// Ignores an index out of range. Deleting the box also deletes the lists, edit and button inside
// it and takes it out of the layout.
void TFilterControl::RemoveCondition(int index)
{
    if (index < 0 || index >= FRows.size())
        return;
    delete FRows.takeAt(index).box;
}

void TFilterControl::SetMatchAll(bool all)
{
    FMatch->setCurrentIndex(all ? 0 : 1);
}

// Builds the text of one condition, or an empty text when the field or a needed value is missing.
// The emptiness tests come before the check on the value, since they need none and ignore any text
// left in the edit.
QString TFilterControl::ConditionText(const QString& fieldName, bool numericField, TOperator op, const QString& value)
{
    if (fieldName.isEmpty())
        return QString();
    if (op == opIsEmpty)
        return fieldName + QStringLiteral(" IS NULL");
    if (op == opIsNotEmpty)
        return fieldName + QStringLiteral(" IS NOT NULL");
    if (value.isEmpty())
        return QString();
    // The wildcards are added before quoting, so they lie inside the literal: ab gives LIKE
    // '%ab%'.
    if (op == opContains)
        return fieldName + QStringLiteral(" LIKE ") + Quoted(QLatin1Char('%') + value + QLatin1Char('%'));
    if (op == opBeginsWith)
        return fieldName + QStringLiteral(" LIKE ") + Quoted(value + QLatin1Char('%'));
    // Indexed by the operator's enum value, so the six comparisons must have the values 0 to 5 in
    // this order. The other four operators have returned above.
    static const char* const comparisons[] = {"=", "<>", "<", "<=", ">", ">="};
    // A number typed in Norwegian is written bare, as the exact decimal with a point.
    QString literal = Quoted(value);
    // Text that does not parse as a number stays quoted. For a numeric field Pris and "er større
    // enn", 12,5 gives Pris > 12.5, while abc gives Pris > 'abc'.
    if (numericField)
        if (const std::optional<QString> number = ostrel::ParseDecimal(value))
            literal = *number;
    return fieldName + QLatin1Char(' ') + QLatin1String(comparisons[int(op)]) + QLatin1Char(' ') + literal;
}

// Returns every row as it stands, including those without a value that FilterText leaves out.
QList<TFilterControl::TCondition> TFilterControl::Conditions() const
{
    QList<TCondition> conditions;
    for (const Row& row : FRows)
        conditions.append({row.field->currentData().toString(), TOperator(row.op->currentData().toInt()), row.value->text()});
    return conditions;
}

bool TFilterControl::MatchAll() const
{
    return FMatch->currentData().toBool();
}

QString TFilterControl::FilterText() const
{
    QStringList parts;
    for (const Row& row : FRows) {
        const QString name = row.field->currentData().toString();
        // Without a dataset, or with a field it does not have, the value is treated as text and
        // quoted.
        const TField* f = FDataSet ? FDataSet->FindField(name) : nullptr;
        const QString text = ConditionText(name, f && IsNumeric(f->DataType()),
                                           TOperator(row.op->currentData().toInt()), row.value->text());
        if (!text.isEmpty())
            parts << text;
    }
    // A single condition needs no parentheses. With none at all, the join below gives an empty
    // text.
    if (parts.size() == 1)
        return parts.first();
    // Parentheses keep each condition whole when joined, as in (Navn LIKE 'A%') OR (Postnr IS
    // NULL).
    for (QString& p : parts)
        p = QLatin1Char('(') + p + QLatin1Char(')');
    return parts.join(FMatch->currentData().toBool() ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

TfrmFilter::TfrmFilter(TDataSet* dataSet, QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("Filter"));
    auto* layout = new QVBoxLayout(this);
    cxDBFilter = new TFilterControl(this);
    cxDBFilter->SetDataSet(dataSet);
    // The dialog opens with one row ready to fill in; left without a value under a comparing
    // operator, it adds nothing to the filter.
    cxDBFilter->AddCondition();
    layout->addWidget(cxDBFilter, 1);
    auto* buttons = new QHBoxLayout;
    btnLeggTil = new QPushButton(QStringLiteral("Legg til betingelse"), this);
    btnLeggTil->setObjectName(QStringLiteral("btnLeggTil"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnLeggTil);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    connect(btnLeggTil, &QPushButton::clicked, this, [this] { cxDBFilter->AddCondition(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    resize(640, 300);
}
