/*
 * Builds the payment window of one order and keeps it in step with its TBetaleModel, which holds
 * the payment rows, the summary and the operations. Execute either hands the order to the model
 * without showing anything, or loads it through Prepare and then runs the window modally. The
 * buttons call the model, those that move money or delete a row after a check and a question.
 * ShowPayments copies the model's state back into labels, buttons and check boxes; it is called
 * directly or through the model's paymentsReloaded signal. The window keeps no payment figures of
 * its own beyond the text typed in the amount fields.
 */
#include "tfrmbetaledlg.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/exception.h"
#include "core/valuetext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Creates a widget and gives it its object name in one step, passing the remaining arguments on to
// the constructor. A widget created without a parent, as the two tab pages are, belongs to nobody
// until addTab takes it over.
template <typename T, typename... Args>
T* named(const char* name, Args&&... args)
{
    T* w = new T(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Formats an amount for labels and messages with a decimal comma: "1234.50" from ToString(2)
// becomes "1234,50". For display only; typed amounts go the other way through EnteredAmount.
QString amountText(TCurrency v)
{
    return v.ToString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TfrmBetaleDlg::TfrmBetaleDlg(QWidget* parent)
    : TGenericDlgForm(parent),
      Model(new TBetaleModel(this))
{
    setObjectName(QStringLiteral("frmBetaleDlg"));
    setWindowTitle(QStringLiteral("Betale"));
    auto* main = new QHBoxLayout(this);

    pcBetaling = named<QTabWidget>("pcBetaling", this);
    auto* betalinger = named<QWidget>("tsBetalinger");
    auto* pageLayout = new QVBoxLayout(betalinger);
    grBetaling = new TGrid(betalinger, QStringLiteral("grBetaling"));
    viewBetaling = grBetaling->AddView(QStringLiteral("viewBetaling"));
    // The grid reads the model's dataset directly, so ShowPayments only has to handle what stands
    // around the rows.
    viewBetaling->SetDataSet(Model->qryOrdreBetaling);
    // Each pair is a field name of the dataset and the heading shown for it; the first half must
    // match the query, the second is free text.
    viewBetaling->AddColumns({{"Status", "Status"},
                              {"Or_Vu_Id", "Valuta"},
                              {"Orb_AutorisertBelop", "Autorisert beløp"},
                              {"Orb_BekreftetBelop", "Bekreftet beløp"},
                              {"Orb_InsDato", "Dato"},
                              {"Orb_Referanse1", "Referanse"},
                              {"Orb_Referanse2", "Referanse 2"}});
    viewBetaling->SetColumnAutoWidth(true);
    pageLayout->addWidget(grBetaling);
    lblIngenBetalinger = named<QLabel>("lblIngenBetalinger", QStringLiteral("<Ingen betalinger registrert>"), betalinger);
    lblIngenBetalinger->setAlignment(Qt::AlignCenter);
    pageLayout->addWidget(lblIngenBetalinger);
    lblInternStatus = named<QLabel>("lblInternStatus",
                                    QStringLiteral("Knappene nedenfor setter kun intern status i Ostrel uten å endre hos betalingstilbyder"),
                                    betalinger);
    pageLayout->addWidget(lblInternStatus);
    auto* buttons = new QHBoxLayout();
    btnSlett = named<QPushButton>("btnSlett", QStringLiteral("Slett"), betalinger);
    btnTrukket = named<QPushButton>("btnTrukket", QStringLiteral("Trukket"), betalinger);
    btnReservert = named<QPushButton>("btnReservert", QStringLiteral("Reservert"), betalinger);
    buttons->addWidget(btnSlett);
    buttons->addWidget(btnTrukket);
    buttons->addWidget(btnReservert);
    buttons->addStretch();
    pageLayout->addLayout(buttons);
    pcBetaling->addTab(betalinger, QStringLiteral("Betalinger"));
    auto* historikk = named<QWidget>("tsHistorikk");
    auto* historikkLayout = new QVBoxLayout(historikk);
    memHistorikk = named<QPlainTextEdit>("memHistorikk", historikk);
    memHistorikk->setReadOnly(true);
    historikkLayout->addWidget(memHistorikk);
    pcBetaling->addTab(historikk, QStringLiteral("Historikk på valgt betaling"));
    // No provider's history of a payment is read in this build: the page is not offered.
    pcBetaling->setTabEnabled(pcBetaling->indexOf(historikk), false);
    main->addWidget(pcBetaling, 1);

    auto* right = new QVBoxLayout();
    btnLukk = named<QPushButton>("btnLukk", QStringLiteral("Lukk"), this);
    right->addWidget(btnLukk);
    gbBetalingstilbyder = named<QGroupBox>("gbBetalingstilbyder", QStringLiteral("Betalingstilbyder"), this);
    auto* summary = new QFormLayout(gbBetalingstilbyder);
    lblReservert = named<QLabel>("lblReservert", gbBetalingstilbyder);
    lblTrukket = named<QLabel>("lblTrukket", gbBetalingstilbyder);
    lblKreditert = named<QLabel>("lblKreditert", gbBetalingstilbyder);
    lblRest = named<QLabel>("lblRest", gbBetalingstilbyder);
    summary->addRow(QStringLiteral("Reservert:"), lblReservert);
    summary->addRow(QStringLiteral("Trukket:"), lblTrukket);
    summary->addRow(QStringLiteral("Kreditert:"), lblKreditert);
    summary->addRow(QStringLiteral("Rest:"), lblRest);
    cbAnnulert = named<QCheckBox>("cbAnnulert", QStringLiteral("Annulert"), gbBetalingstilbyder);
    cbAutorisert = named<QCheckBox>("cbAutorisert", QStringLiteral("Autorisert"), gbBetalingstilbyder);
    // Both boxes only display the provider's state. Disabled, they cannot be clicked, while
    // setChecked in ShowPayments still works.
    cbAnnulert->setEnabled(false);
    cbAutorisert->setEnabled(false);
    summary->addRow(cbAnnulert);
    summary->addRow(cbAutorisert);
    right->addWidget(gbBetalingstilbyder);
    gbKlarna = named<QGroupBox>("gbKlarna", QStringLiteral("Klarna Checkout funksjoner"), this);
    auto* klarna = new QFormLayout(gbKlarna);
    meCaptureAmount = named<QLineEdit>("meCaptureAmount", gbKlarna);
    meRefundAmount = named<QLineEdit>("meRefundAmount", gbKlarna);
    btnCapture = named<QPushButton>("btnCapture", QStringLiteral("Trekk"), gbKlarna);
    btnRefund = named<QPushButton>("btnRefund", QStringLiteral("Krediter"), gbKlarna);
    btnCancel = named<QPushButton>("btnCancel", QStringLiteral("Annuler"), gbKlarna);
    btnOpphev = named<QPushButton>("btnOpphev", QStringLiteral("Opphev"), gbKlarna);
    btnOpphev->setToolTip(QStringLiteral("Opphever reservasjonen på resterende beløp"));
    klarna->addRow(QStringLiteral("Beløp:"), meCaptureAmount);
    klarna->addRow(btnCapture);
    klarna->addRow(QStringLiteral("Beløp:"), meRefundAmount);
    klarna->addRow(btnRefund);
    klarna->addRow(btnCancel);
    klarna->addRow(btnOpphev);
    right->addWidget(gbKlarna);
    right->addStretch();
    main->addLayout(right);
    // Room for the payment rows' seven columns beside the provider's summary.
    resize(960, 440);

    // The button handlers go through Guarded because they can throw, as EnteredAmount does on bad
    // input, and Qt does not support exceptions leaving a slot.
    connect(btnLukk, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SetModalResult(TModalResult::mrOk); }));
    // The first argument is what separates "Trukket" (true) from "Reservert" (false). Neither
    // handler calls ShowPayments, nor does Slett, so after them the window is refreshed only
    // through paymentsReloaded.
    connect(btnTrukket, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Model->SetPaymentStatus(true, false); }));
    connect(btnReservert, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Model->SetPaymentStatus(false, false); }));
    connect(btnSlett, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Slett(); }));
    connect(btnCapture, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { KlarnaCapture(); }));
    connect(btnRefund, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { KlarnaRefund(); }));
    connect(btnCancel, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { KlarnaCancel(); }));
    connect(btnOpphev, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Opphev(); }));
    connect(Model, &TBetaleModel::paymentsReloaded, this, [this] { ShowPayments(); });
    // Puts the window in a defined state before Prepare has loaded an order; ShowPayments accepts
    // a dataset that is not open.
    ShowPayments();
}

// Recomputes everything from the model on each call, so it can be called at any time and in any
// state of the dataset.
void TfrmBetaleDlg::ShowPayments()
{
    // Active is tested before IsEmpty, and the result guards the field access below: no field is
    // read without a current row.
    const bool empty = !Model->qryOrdreBetaling->Active() || Model->qryOrdreBetaling->IsEmpty();
    lblIngenBetalinger->setVisible(empty);
    btnSlett->setVisible(Model->CanDeletePayment());
    // "Reservert" on a row of any order but a Vipps order; "Trukket" by the row's product: the
    // card products 1 and 2, the invoice products 3 to 5 (as "Faktura sendt"), no other.
    btnReservert->setEnabled(!empty && !Model->IsVippsOrder());
    // 0 stands for "no row" and falls outside 1 to 5, which disables the button. Product 4 enables
    // it as "Faktura sendt"; product 6 disables it and leaves the caption as it was.
    const int product = empty ? 0 : Model->qryOrdreBetaling->FieldByName(QStringLiteral("Btp_Id"))->AsInteger();
    btnTrukket->setEnabled(product >= 1 && product <= 5);
    if (product == 1 || product == 2)
        btnTrukket->setText(QStringLiteral("Trukket"));
    else if (product >= 3 && product <= 5)
        btnTrukket->setText(QStringLiteral("Faktura sendt"));
    const TBetalingSammendrag& s = Model->memBetaling;
    lblReservert->setText(amountText(s.Amount));
    lblTrukket->setText(amountText(s.AmountCaptured));
    lblKreditert->setText(amountText(s.AmountRefunded));
    lblRest->setText(amountText(s.AmountLeft));
    cbAnnulert->setChecked(s.Annulled);
    cbAutorisert->setChecked(s.Authorized);
    // btnOpphev lies inside this group, so it is seen only when the group is visible and
    // CanReleaseKlarna also holds.
    gbKlarna->setVisible(!empty && Model->IsKlarnaCheckoutOrder());
    btnOpphev->setVisible(Model->CanReleaseKlarna());
}

// Parses the text that ParseDecimal returns, not the raw field text, and throws with the user's
// own text when there is none. Sign and size are not checked here; the callers do that against
// their own limits.
TCurrency TfrmBetaleDlg::EnteredAmount(const QLineEdit* field)
{
    const std::optional<QString> text = ostrel::ParseDecimal(field->text());
    if (!text)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig beløp").arg(field->text()));
    return TCurrency::Parse(*text);
}

namespace {

// Only an explicit mrYes counts as consent; any other result is taken as no.
bool askYes(TMsgDlgType type, const QString& text)
{
    return Dialogs().Ask(type, text, {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) == TModalResult::mrYes;
}

} // namespace

// The order of the steps matters: parse, check against what is left, require a positive amount,
// ask, and only then call the model. Each earlier step leaves without having changed anything.
void TfrmBetaleDlg::KlarnaCapture()
{
    const TCurrency amount = EnteredAmount(meCaptureAmount);
    const TCurrency left = Model->memBetaling.AmountLeft;
    // Both sides are rounded to two decimals, so a difference further down does not reject an
    // amount. With 99.996 left, 100 is accepted, since both round to 100.00; 100.01 throws.
    if (left.Rounded(2) < amount.Rounded(2))
        throw Exception(QStringLiteral("Du kan maksimalt trekke %1").arg(amountText(left)));
    // A negative amount passes the limit above, so it is caught here: -5 with 100 left gives this
    // warning, not the exception.
    if (amount <= TCurrency(0)) {
        Dialogs().Show(TMsgDlgType::mtWarning, QStringLiteral("Du må trekke et beløp som er større enn 0"));
        return;
    }
    if (!askYes(TMsgDlgType::mtConfirmation,
                QStringLiteral("Vil du trekke %1 på ordre %2 ?").arg(amountText(amount)).arg(Model->CurrentOr_Id())))
        return;
    Model->KlarnaManualCapture(amount);
    ShowPayments();
}

// Same steps as KlarnaCapture, but the limit is AmountLeftToRefund, which the window does not
// display; "Rest" shows AmountLeft. The amount goes to the model as a positive number, unlike the
// credit given to a silent Execute, which is negative.
void TfrmBetaleDlg::KlarnaRefund()
{
    const TCurrency amount = EnteredAmount(meRefundAmount);
    const TCurrency left = Model->memBetaling.AmountLeftToRefund;
    if (left.Rounded(2) < amount.Rounded(2))
        throw Exception(QStringLiteral("Du kan maksimalt kreditere %1").arg(amountText(left)));
    if (amount <= TCurrency(0)) {
        Dialogs().Show(TMsgDlgType::mtWarning, QStringLiteral("Du må kreditere et beløp som er større enn 0"));
        return;
    }
    if (!askYes(TMsgDlgType::mtConfirmation,
                QStringLiteral("Vil du kreditere %1 på ordre %2 ?").arg(amountText(amount)).arg(Model->CurrentOr_Id())))
        return;
    Model->KlarnaManualRefund(amount);
    ShowPayments();
}

// Takes no amount, so the question is the only step before the model is called. The button sits in
// gbKlarna, which ShowPayments shows only for a Klarna Checkout order with payment rows.
void TfrmBetaleDlg::KlarnaCancel()
{
    if (!askYes(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du kansellere betaling på ordre %1 ?").arg(Model->CurrentOr_Id())))
        return;
    Model->KlarnaManualCancel();
    ShowPayments();
}

// Tests the order type itself because the method is public and can be called without the button.
// The amount appears in the question only; KlarnaRelease is given none.
void TfrmBetaleDlg::Opphev()
{
    if (!Model->IsKlarnaCheckoutOrder())
        return;
    if (!askYes(TMsgDlgType::mtWarning, QStringLiteral("Vil du oppheve reservasjonen på resten av beløpet (%1)?")
                                            .arg(amountText(Model->memBetaling.AmountLeft))))
        return;
    // The summary stays as it was until the next refresh.
    Model->KlarnaRelease();
}

void TfrmBetaleDlg::Slett()
{
    TDataSet* rows = Model->qryOrdreBetaling;
    // Checked again here, not just through the button's visibility: the question below reads
    // fields of the current row, which must exist.
    if (!Model->CanDeletePayment() || rows->IsEmpty())
        return;
    const QString text = QStringLiteral("Vil du slette denne ordrebetalingen (automisert beløp=%1, bekreftet beløp=%2) ?")
                             .arg(amountText(rows->FieldByName(QStringLiteral("Orb_AutorisertBelop"))->AsCurrency()),
                                  amountText(rows->FieldByName(QStringLiteral("Orb_BekreftetBelop"))->AsCurrency()));
    if (Dialogs().Ask(TMsgDlgType::mtWarning, text, {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) !=
        TModalResult::mrYes)
        return;
    // Acts on the model's current row, the same one whose amounts were quoted in the question, so
    // the dataset must not be moved in between.
    Model->DeleteCurrentPayment();
}

// The payments must be loaded first, since Provider and ShowPayments both read from the model. The
// visibility of the summary group is set only here; ShowPayments fills its labels but never shows
// or hides it.
void TfrmBetaleDlg::Prepare(int orId)
{
    Model->LoadOrderPayments(orId);
    // An invoice provider's order has the invoice panel in this place, not the payment's
    // summary; this build has no invoice operations, so the place stays empty.
    const TBetalingstilbyder provider = Model->Provider();
    gbBetalingstilbyder->setVisible(provider != TBetalingstilbyder::Arvato && provider != TBetalingstilbyder::AfterPay);
    ShowPayments();
}

// creditAmount and chargeDeliveredAmountOnly matter only to a silent run, whose result is the
// model's own. When the window is shown they are ignored, and the result is read after ShowModal
// has returned, so it covers what was done while it was open.
bool TfrmBetaleDlg::Execute(int orId, bool silent, TCurrency creditAmount, bool chargeDeliveredAmountOnly)
{
    if (silent)
        return Model->ExecuteSilent(orId, creditAmount, chargeDeliveredAmountOnly);
    // Only the loading runs inside LoggedForOrder; the time the window stays open is outside it.
    TBetaleModel::LoggedForOrder(orId, [&] { Prepare(orId); });
    ShowModal();
    return Model->IsUpdated();
}
