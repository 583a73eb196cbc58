/*
 * Builds the rate dialog in code and runs it. Execute fills the fields, centres the window and
 * blocks until a modal result is set; the OK button and Enter in the rate box both go to Confirm,
 * which checks the text, leaves the rate in FKurs and closes the dialog. Execute then reads FKurs,
 * so it must be set before the modal result.
 */
#include "core/ui/nyvalutakurs.h"
#include "core/ui/calcedit.h"
#include "core/dialogs.h"
#include "core/valuetext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmNyValutaKurs::TfrmNyValutaKurs(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmNyValutaKurs"));
    setWindowTitle(QStringLiteral("Oppgi valutakurs"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    // Ties the window to its layout's size, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    edValutaNavn = new QLineEdit(this);
    edValutaNavn->setObjectName(QStringLiteral("edValutaNavn"));
    edValutaNavn->setReadOnly(true);
    // The currency is there to be read; without focus it also stays out of the tab order, which
    // leads from the rate to the buttons.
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
    // Norwegian, whatever the process's locale: the exact rate with a decimal comma.
    caKurs->setText(GammelKurs ? GammelKurs->ToPlainString().replace(QLatin1Char('.'), QLatin1Char(',')) : QStringLiteral("0"));
    caKurs->selectAll();
    caKurs->setFocus();
    // Drops the rate of an earlier run, as the same dialog may be executed again.
    FKurs = -1;
    // The size must be final before centring, since rect() below is taken from it.
    adjustSize();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    return ShowModal() == TModalResult::mrOk ? FKurs : -1;
}

void TfrmNyValutaKurs::Confirm()
{
    // A rate is a positive number; anything else keeps the dialog open.
    const std::optional<QString> tekst = ostrel::ParseDecimal(caKurs->text());
    TCurrency kurs;
    // The tests run in this order because kurs holds a parsed value only after TryParse. Zero and
    // negative rates are refused, so the -1 that Execute returns for a cancelled dialog can't be
    // mistaken for a typed rate.
    if (!tekst || !TCurrency::TryParse(*tekst, kurs) || !(kurs > TCurrency())) {
        ShowError(QStringLiteral("Kursen må være et tall større enn 0"));
        caKurs->setFocus();
        return;
    }
    FKurs = kurs;
    SetModalResult(TModalResult::mrOk);
}
