#include "core/ui/nyvalutakurs.h"
#include "core/ui/calcedit.h"
#include "core/dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmNyValutaKurs::TfrmNyValutaKurs(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmNyValutaKurs"));
    setWindowTitle(QStringLiteral("Oppgi valutakurs"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    edValutaNavn = new QLineEdit(this);
    edValutaNavn->setObjectName(QStringLiteral("edValutaNavn"));
    edValutaNavn->setReadOnly(true);
    edValutaNavn->setFocusPolicy(Qt::NoFocus);
    caKurs = new TCalcEdit(this);
    caKurs->setObjectName(QStringLiteral("caKurs"));
    form->addRow(QStringLiteral("Valuta:"), edValutaNavn);
    form->addRow(QStringLiteral("&Valutakurs:"), caKurs);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(caKurs, &QLineEdit::returnPressed, this, [this] { Confirm(); });
}

TCurrency TfrmNyValutaKurs::Execute(const QString& ValutaNavn, std::optional<TCurrency> GammelKurs)
{
    edValutaNavn->setText(ValutaNavn);
    caKurs->setText(GammelKurs ? GammelKurs->ToPlainString().replace(QLatin1Char('.'), QLocale().decimalPoint())
                               : QStringLiteral("0"));
    caKurs->selectAll();
    caKurs->setFocus();
    FKurs = -1;
    adjustSize();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    return ShowModal() == TModalResult::mrOk ? FKurs : -1;
}

void TfrmNyValutaKurs::Confirm()
{
    // A rate is a positive number; anything else keeps the dialog open.
    // The user's number format: group separators go, the decimal point becomes ".".
    const QLocale locale;
    QString text = caKurs->text().trimmed();
    text.remove(locale.groupSeparator()).remove(QChar(0xa0)).remove(QLatin1Char(' '));
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    TCurrency kurs;
    if (!TCurrency::TryParse(text, kurs) || !(kurs > TCurrency())) {
        ShowError(QStringLiteral("Kursen må være et tall større enn 0"));
        caKurs->setFocus();
        return;
    }
    FKurs = kurs;
    SetModalResult(TModalResult::mrOk);
}
