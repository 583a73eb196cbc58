#include "core/ui/varefiltercontrol.h"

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

const std::pair<const char*, const char*> kOperators[] = {
    {"foEqual", "er lik"}, {"foNotEqual", "er ulik"}, {"foLess", "er mindre enn"}, {"foGreater", "er større enn"},
    {"foContains", "inneholder"}, {"foNotContains", "inneholder ikke"}, {"foBeginsWith", "begynner med"},
    {"foEndsWith", "slutter med"}, {"foToday", "er i dag"}, {"foLast30Days", "de siste 30 dager"}};

} // namespace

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
    btnLeggTilVilkaar = new QPushButton(QStringLiteral("Legg til"), this);
    btnLeggTilVilkaar->setObjectName(QStringLiteral("btnLeggTilVilkaar"));
    btnFjernVilkaar = new QPushButton(QStringLiteral("Fjern"), this);
    btnFjernVilkaar->setObjectName(QStringLiteral("btnFjernVilkaar"));
    for (QWidget* w : std::initializer_list<QWidget*>{cbFilterFelt, cbFilterOperator, edFilterVerdi, btnLeggTilVilkaar, btnFjernVilkaar})
        add->addWidget(w);
    layout->addWidget(cbFilterBinding);
    layout->addWidget(lstFilter, 1);
    layout->addLayout(add);
    connect(btnLeggTilVilkaar, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { AddCondition(); }));
    connect(btnFjernVilkaar, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { RemoveCondition(); }));
    connect(cbFilterBinding, &QComboBox::activated, this, ostrel::ui::Guarded([this](int) {
                FFilter.SetRootOperator(cbFilterBinding->currentData().toString());
                Changed();
            }));
}

void TVareFilterControl::SetJsonStr(const QString& json)
{
    FFilter.FromJsonStr(json);
    lstFilter->clear();
    lstFilter->addItems(FFilter.Describe());
    cbFilterBinding->setCurrentIndex(qMax(0, cbFilterBinding->findData(FFilter.RootOperator())));
}

void TVareFilterControl::AddCondition()
{
    if (cbFilterFelt->currentData().isNull())
        return;
    const QString text = edFilterVerdi->text().trimmed();
    bool number = false;
    const int n = text.toInt(&number);
    FFilter.AddCondition(cbFilterFelt->currentData().toString(), cbFilterOperator->currentData().toString(),
                         number ? QJsonValue(n) : QJsonValue(text), text);
    Changed();
}

void TVareFilterControl::RemoveCondition()
{
    if (lstFilter->currentRow() < 0)
        return;
    FFilter.RemoveAt(lstFilter->currentRow());
    Changed();
}

void TVareFilterControl::Changed()
{
    lstFilter->clear();
    lstFilter->addItems(FFilter.Describe());
    Q_EMIT FilterChanged();
}
