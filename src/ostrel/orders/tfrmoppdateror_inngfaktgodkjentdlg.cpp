/*
 * Asks for the approval date of an order's incoming invoice and saves it. Execute must set FOrId
 * before the dialog is shown, because the OK handler saves the date on that order.
 */
#include "tfrmoppdateror_inngfaktgodkjentdlg.h"

#include "orderpagerules.h"

#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOppdaterOr_InngFaktGodkjentDlg::TfrmOppdaterOr_InngFaktGodkjentDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmOppdaterOr_InngFaktGodkjentDlg"));
    setWindowTitle(QStringLiteral("Oppdater dato for inngående faktura"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    deDato = new QDateEdit(this);
    deDato->setObjectName(QStringLiteral("deDato"));
    deDato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    deDato->setCalendarPopup(true);
    form->addRow(QStringLiteral("Inngående faktura godkjent:"), deDato);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    // The date is saved before the result is set, so a save that throws leaves the dialog open and
    // Execute does not report true.
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                ostrel::orders::OppdaterInngFaktGodkjent(FOrId, deDato->date());
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmOppdaterOr_InngFaktGodkjentDlg::Execute(int orId, const QDate& dato)
{
    FOrId = orId;
    // QDateEdit ignores an invalid date; without the fallback a reused dialog would go on showing
    // the previous order's date.
    deDato->setDate(dato.isValid() ? dato : QDate::currentDate());
    return ShowModal() == TModalResult::mrOk;
}
