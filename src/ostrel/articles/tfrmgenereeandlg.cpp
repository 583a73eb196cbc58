/*
 * Lets the user edit the EAN prefix and the next running number and see at once what code they
 * give. The constructor loads the prefix from the settings and the number from LedigID, and each
 * text change runs UpdateSample, which stores nothing. Ok validates the number, writes both values
 * in one transaction and closes the dialog with mrOk; Cancel closes it without storing.
 */
#include "tfrmgenereeandlg.h"

#include "ui_tfrmgenereeandlg.h"

#include "ean13rules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/statements.h"

#include <QLineEdit>
#include <QPushButton>

using ostrel::db::kMainConnection;

namespace {

const TStatement kNext{{.Name = "TfrmGenererEanDlg.Neste",
                        .SQL = "select LI_NesteLedigeID from LedigID where LI_Attributt = 'EAN13'"}};
const TStatement kSetStem{{.Name = "TfrmGenererEanDlg.SettStamme",
                           .SQL = "update Innstillinger set In_EanStamme = :Stamme",
                           .Params = {{"Stamme", TParamType::Text}}}};
const TStatement kSetNext{{.Name = "TfrmGenererEanDlg.SettNeste",
                           .SQL = "update LedigID set LI_NesteLedigeID = :Neste where LI_Attributt = 'EAN13'",
                           .Params = {{"Neste", TParamType::Integer}}}};

} // namespace

TfrmGenererEanDlg::TfrmGenererEanDlg(QWidget* parent) : TfrmGenericForm(parent), ui(new Ui::TfrmGenererEanDlg)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    ui->teIn_EanStamme->setText(dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_EanStamme")).toString() : QString());
    const QVariant next = kNext.Value();
    // Without a stored number the field starts at 1, so a first sample can be shown.
    ui->meNeste->setText(next.isNull() ? QStringLiteral("1") : next.toString());
    connect(ui->teIn_EanStamme, &QLineEdit::textChanged, this, [this] { UpdateSample(); });
    connect(ui->meNeste, &QLineEdit::textChanged, this, [this] { UpdateSample(); });
    connect(ui->OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Ok(); }));
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // The fields were filled before textChanged was connected, so the first sample has to be asked
    // for here.
    UpdateSample();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// forward-declares that class.
TfrmGenererEanDlg::~TfrmGenererEanDlg() = default;

void TfrmGenererEanDlg::UpdateSample()
{
    bool ok = false;
    const qint64 next = ui->meNeste->text().trimmed().toLongLong(&ok);
    // Text that is no whole number, or a negative one such as -1, gives "Ugyldig" instead of a
    // code; 0 is accepted.
    ui->teSample->setText(ok && next >= 0 ? ostrel::articles::Ean13Sample(ui->teIn_EanStamme->text().trimmed(), next)
                                          : QStringLiteral("Ugyldig"));
}

void TfrmGenererEanDlg::Ok()
{
    // The running number is checked before anything is stored, so a typing error keeps the
    // dialog open with nothing changed.
    bool ok = false;
    const int next = ui->meNeste->text().trimmed().toInt(&ok);
    if (!ok || next < 0)
        throw Exception(QStringLiteral("Neste løpenummer må være et heltall"));
    TScopedTransaction transaction(kMainConnection);
    kSetStem.Exec({{QStringLiteral("Stamme"), ui->teIn_EanStamme->text().trimmed()}});
    kSetNext.Exec({{QStringLiteral("Neste"), next}});
    transaction.Commit();
    // Done after the commit, so that an open settings dataset reads the new prefix instead of
    // keeping the old one.
    if (dmDataModul && dmDataModul->Innstillinger && dmDataModul->Innstillinger->Active())
        dmDataModul->Innstillinger->Refresh();
    SetModalResult(TModalResult::mrOk);
}

void TfrmGenererEanDlg::Execute()
{
    std::unique_ptr<TfrmGenererEanDlg> form(CreateForm<TfrmGenererEanDlg>());
    form->ShowModal();
}
