/*
 * Compares the packaging of one purchase-order line with its article and lets the user copy the
 * line's values to the article one at a time. Execute stores the line id, and Read fills
 * FPackaging, the labels and the enabled state of the two update buttons from the database. Those
 * enabled states are also the test for whether the dialog is shown at all. Update asks, writes and
 * calls Read again, so the screen follows what is stored.
 */
#include "tfrmbestillingendreforpakning.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/valuetext.h"
#include "core/ui/eventguard.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace ostrel::purchasing;

namespace {

// The inner join gives no row when the line does not exist or has no article, and Read then leaves
// both update buttons disabled.
const TStatement kForpakning{{.Name = "TfrmBestillingEndreForpakning.Forpakning",
                              .SQL = "select v.Va_AntPrEnhet, l.Bl_AntPrEnhet, v.Va_MengdePrKartong, l.Bl_MengdePrKartong\n"
                                     "from Bestillingslinje l join Vare v on v.Va_ID = l.Bl_Va_Id where l.Bl_Id = :Bl",
                              .Params = {{"Bl", TParamType::Integer}}}};
// The new value is taken from the line inside the database, so no number is sent from the dialog,
// only the line id.
const TStatement kOppdaterAntPrEnhet{{.Name = "TfrmBestillingEndreForpakning.OppdaterAntPrEnhet",
                                      .SQL = "update Vare v set Va_AntPrEnhet = l.Bl_AntPrEnhet\n"
                                             "from Bestillingslinje l where l.Bl_Id = :Bl and v.Va_ID = l.Bl_Va_Id",
                                      .Params = {{"Bl", TParamType::Integer}}}};
const TStatement kOppdaterMengdePrKartong{{.Name = "TfrmBestillingEndreForpakning.OppdaterMengdePrKartong",
                                           .SQL = "update Vare v set Va_MengdePrKartong = l.Bl_MengdePrKartong\n"
                                                  "from Bestillingslinje l where l.Bl_Id = :Bl and v.Va_ID = l.Bl_Va_Id",
                                           .Params = {{"Bl", TParamType::Integer}}}};

// Null stays an empty optional instead of becoming 0, so that Text can show it as blank. The
// comparison in the rules still counts it as 0, so blank against 0 leaves the button disabled.
std::optional<TCurrency> Amount(const TDataSet& d, const char* field)
{
    const QVariant v = d.FieldByName(QString::fromLatin1(field))->Value();
    return v.isNull() ? std::nullopt : std::optional(TCurrency::FromVariant(v));
}

QString Text(const std::optional<TCurrency>& v)
{
    return v ? ostrel::FormatFixed(QVariant::fromValue(*v), 2, false) : QString();
}

} // namespace

TfrmBestillingEndreForpakning::TfrmBestillingEndreForpakning(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmBestillingEndreForpakning"));
    setWindowTitle(QStringLiteral("Ulik forpakning"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ant. pr. enhet:"), this), 0, 0);
    lblAntPrEnhet = new QLabel(this);
    lblAntPrEnhet->setObjectName(QStringLiteral("lblAntPrEnhet"));
    layout->addWidget(lblAntPrEnhet, 0, 1);
    btnOppdaterAntPrEnhet = new QPushButton(QStringLiteral("Oppdater varekort"), this);
    btnOppdaterAntPrEnhet->setObjectName(QStringLiteral("btnOppdaterAntPrEnhet"));
    layout->addWidget(btnOppdaterAntPrEnhet, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Mengde pr. kartong:"), this), 1, 0);
    lblMengdePrKartong = new QLabel(this);
    lblMengdePrKartong->setObjectName(QStringLiteral("lblMengdePrKartong"));
    layout->addWidget(lblMengdePrKartong, 1, 1);
    btnOppdaterMengdePrKartong = new QPushButton(QStringLiteral("Oppdater varekort"), this);
    btnOppdaterMengdePrKartong->setObjectName(QStringLiteral("btnOppdaterMengdePrKartong"));
    layout->addWidget(btnOppdaterMengdePrKartong, 1, 2);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    layout->addWidget(btnLukk, 2, 2);
    using ostrel::ui::Guarded;
    connect(btnOppdaterAntPrEnhet, &QPushButton::clicked, this, Guarded([this] { Update(true); }));
    connect(btnOppdaterMengdePrKartong, &QPushButton::clicked, this, Guarded([this] { Update(false); }));
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

bool TfrmBestillingEndreForpakning::Execute(int blId)
{
    FBlId = blId;
    Read();
    // Read has just set these states, so it must run before this test. With both disabled there is
    // nothing to copy and the caller gets false without a window having opened.
    if (!btnOppdaterAntPrEnhet->isEnabled() && !btnOppdaterMengdePrKartong->isEnabled())
        return false;
    ShowModal();
    return true;
}

void TfrmBestillingEndreForpakning::Read()
{
    const std::unique_ptr<TDataSet> d = kForpakning.Open({{QStringLiteral("Bl"), FBlId}});
    // Cleared first, so that values of a line read earlier do not remain when the query finds no
    // row.
    FPackaging = {};
    if (!d->IsEmpty())
        FPackaging = {Amount(*d, "Va_AntPrEnhet"), Amount(*d, "Bl_AntPrEnhet"), Amount(*d, "Va_MengdePrKartong"), Amount(*d, "Bl_MengdePrKartong")};
    lblAntPrEnhet->setText(QStringLiteral("Vare: %1  Linje: %2").arg(Text(FPackaging.VaAntPrEnhet), Text(FPackaging.BlAntPrEnhet)));
    lblMengdePrKartong->setText(
        QStringLiteral("Vare: %1  Linje: %2").arg(Text(FPackaging.VaMengdePrKartong), Text(FPackaging.BlMengdePrKartong)));
    // The two values are judged separately. With 10 on the article and 12 on the line this button
    // is enabled, even if the quantity per carton agrees.
    btnOppdaterAntPrEnhet->setEnabled(!d->IsEmpty() && AntPrEnhetDiffers(FPackaging));
    btnOppdaterMengdePrKartong->setEnabled(!d->IsEmpty() && MengdePrKartongDiffers(FPackaging));
}

void TfrmBestillingEndreForpakning::Update(bool antPrEnhet)
{
    const QString question = antPrEnhet ? AntPrEnhetQuestion(FPackaging) : MengdePrKartongQuestion(FPackaging);
    // No is the default answer, and anything other than Yes leaves the article as it is.
    if (Dialogs().Ask(TMsgDlgType::mtWarning, question, {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) !=
        TModalResult::mrYes)
        return;
    (antPrEnhet ? kOppdaterAntPrEnhet : kOppdaterMengdePrKartong).Exec({{QStringLiteral("Bl"), FBlId}});
    // After 10 has been replaced by 12 both sides read 12, so the button just used goes grey. The
    // dialog stays open for the other value, and FPackaging is fresh for its question.
    Read();
}
