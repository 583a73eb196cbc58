/*
 * Builds and edits an article filter in three steps: choose a field, choose an operator, give a
 * value. The filter itself lives in FFilter; the list widget is only a picture of it, rebuilt by
 * ShowConditions after a change. The add and remove handlers change FFilter and then call Changed,
 * which redraws the list and emits FilterChanged. Choosing a field runs FieldChosen, which queries
 * the values of that field and decides whether the value is picked from a list or typed, and
 * AddCondition follows that same choice. SetJsonStr loads a filter without emitting the signal.
 */
#include "core/ui/varefiltercontrol.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first text is stored with the condition as the operator's key, the second is what the user
// reads. The captions hold non-ASCII letters, so they are read as UTF-8.
const std::pair<const char*, const char*> kOperators[] = {
    {"foEqual", "er lik"}, {"foNotEqual", "er ulik"}, {"foLess", "er mindre enn"}, {"foGreater", "er større enn"},
    {"foContains", "inneholder"}, {"foNotContains", "inneholder ikke"}, {"foBeginsWith", "begynner med"},
    {"foEndsWith", "slutter med"}, {"foToday", "er i dag"}, {"foLast30Days", "de siste 30 dager"}};

// The values a field picks from: its register's rows, or yes and no.
const TStatement kVerdier{{.Name = "VareFilterControl.Verdier",
                           .SQL = "select Id, Navn from dbo.VareFilterVerdier(:Felt)",
                           .Params = {{"Felt", TParamType::Text}}}};

} // namespace

// FieldChosen touches both value editors, so they are created before it is connected and first
// called.
TVareFilterControl::TVareFilterControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VareFilterControl"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cbFilterBinding = new QComboBox(this);
    cbFilterBinding->setObjectName(QStringLiteral("cbFilterBinding"));
    cbFilterBinding->addItem(QStringLiteral("Alle vilkår"), QStringLiteral("fboAnd"));
    cbFilterBinding->addItem(QStringLiteral("Minst ett vilkår"), QStringLiteral("fboOr"));
    lstFilter = new QListWidget(this);
    lstFilter->setObjectName(QStringLiteral("lstFilter"));
    auto* add = new QHBoxLayout;
    cbFilterFelt = new QComboBox(this);
    cbFilterFelt->setObjectName(QStringLiteral("cbFilterFelt"));
    ostrel::ui::BindLookup(cbFilterFelt, QStringLiteral("VareFilterFelt"));
    cbFilterOperator = new QComboBox(this);
    cbFilterOperator->setObjectName(QStringLiteral("cbFilterOperator"));
    for (const auto& [op, caption] : kOperators)
        cbFilterOperator->addItem(QString::fromUtf8(caption), QLatin1String(op));
    edFilterVerdi = new QLineEdit(this);
    edFilterVerdi->setObjectName(QStringLiteral("edFilterVerdi"));
    cbFilterVerdi = new QComboBox(this);
    cbFilterVerdi->setObjectName(QStringLiteral("cbFilterVerdi"));
    cbFilterVerdi->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFilterVerdi->setMinimumContentsLength(16);
    cbFilterVerdi->hide();
    btnLeggTilVilkaar = new QPushButton(QStringLiteral("Legg til"), this);
    btnLeggTilVilkaar->setObjectName(QStringLiteral("btnLeggTilVilkaar"));
    btnFjernVilkaar = new QPushButton(QStringLiteral("Fjern"), this);
    btnFjernVilkaar->setObjectName(QStringLiteral("btnFjernVilkaar"));
    for (QWidget* w : std::initializer_list<QWidget*>{cbFilterFelt, cbFilterOperator, edFilterVerdi, cbFilterVerdi, btnLeggTilVilkaar,
                                                                  btnFjernVilkaar})
        add->addWidget(w);
    layout->addWidget(cbFilterBinding);
    layout->addWidget(lstFilter, 1);
    layout->addLayout(add);
    // Connected after BindLookup has run; the direct call that follows brings the value editors in
    // line with the field selected at the start.
    connect(cbFilterFelt, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this](int) { FieldChosen(); }));
    FieldChosen();
    connect(btnLeggTilVilkaar, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { AddCondition(); }));
    connect(btnFjernVilkaar, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { RemoveCondition(); }));
    // The activated signal comes from the user's own choice and not from setCurrentIndex, so
    // SetJsonStr can set this box without a FilterChanged.
    connect(cbFilterBinding, &QComboBox::activated, this, ostrel::ui::Guarded([this](int) {
                FFilter.SetRootOperator(cbFilterBinding->currentData().toString());
                Changed();
            }));
}

void TVareFilterControl::SetJsonStr(const QString& json)
{
    FFilter.FromJsonStr(json);
    ShowConditions();
    // findData gives -1 for an operator the box does not hold; qMax turns that into 0, the "Alle
    // vilkår" item.
    cbFilterBinding->setCurrentIndex(qMax(0, cbFilterBinding->findData(FFilter.RootOperator())));
}

void TVareFilterControl::AddCondition()
{
    if (cbFilterFelt->currentData().isNull())
        return;
    const QString field = cbFilterFelt->currentData().toString();
    const QString op = cbFilterOperator->currentData().toString();
    // isHidden tells what FieldChosen set. isVisible would also be false while a parent window is
    // not shown, and a picked value would then be ignored.
    if (!cbFilterVerdi->isHidden()) {
        if (cbFilterVerdi->currentIndex() < 0)
            return;
        // The condition keeps the value's integer id for the filter and its caption for display.
        FFilter.AddCondition(field, op, QJsonValue(cbFilterVerdi->currentData().toInt()), cbFilterVerdi->currentText());
        Changed();
        return;
    }
    const QString text = edFilterVerdi->text().trimmed();
    bool number = false;
    const int n = text.toInt(&number);
    // A typed "12" is stored as the number 12, while "12,5" or "abc" stays text. An empty box
    // still adds a condition, with empty text as its value.
    FFilter.AddCondition(field, op, number ? QJsonValue(n) : QJsonValue(text), text);
    Changed();
}

void TVareFilterControl::RemoveCondition()
{
    if (lstFilter->currentRow() < 0)
        return;
    // The list row serves as the condition's index, so list and filter must hold the same
    // conditions in the same order.
    FFilter.RemoveAt(lstFilter->currentRow());
    Changed();
}

void TVareFilterControl::Changed()
{
    // The list is redrawn before the signal, so a receiver finds it matching the filter.
    ShowConditions();
    Q_EMIT FilterChanged();
}

void TVareFilterControl::FieldChosen()
{
    cbFilterVerdi->clear();
    const QVariant field = cbFilterFelt->currentData();
    if (!field.isNull()) {
        const auto values = kVerdier.Open({{QStringLiteral("Felt"), field.toString()}});
        for (values->First(); !values->Eof(); values->Next())
            cbFilterVerdi->addItem(values->FieldByName(QStringLiteral("Navn"))->AsString(),
                                   values->FieldByName(QStringLiteral("Id"))->AsInteger());
    }
    // A field without rows, or no field at all, leaves the list empty, and the line edit takes its
    // place.
    const bool list = cbFilterVerdi->count() > 0;
    cbFilterVerdi->setVisible(list);
    edFilterVerdi->setVisible(!list);
}

// The conditions as the user chose them: the fields' and operators' captions.
void TVareFilterControl::ShowConditions()
{
    // One table serves field keys and operator keys alike, so a key may not occur in both.
    QHash<QString, QString> captions;
    for (int i = 0; i < cbFilterFelt->count(); ++i)
        if (!cbFilterFelt->itemData(i).isNull())
            captions.insert(cbFilterFelt->itemData(i).toString(), cbFilterFelt->itemText(i));
    for (const auto& [op, caption] : kOperators)
        captions.insert(QLatin1String(op), QString::fromUtf8(caption));
    lstFilter->clear();
    lstFilter->addItems(FFilter.Describe(captions));
}
