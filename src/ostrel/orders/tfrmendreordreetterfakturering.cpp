/*
 * Lets the user edit an order's internal note, and nothing else on the order. Execute stores the
 * order number and shows the present text; the OK button writes the whole text back through
 * EndreInternInfo.
 */
#include "tfrmendreordreetterfakturering.h"

#include "orderdialogrules.h"

#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEndreOrdreEtterFakturering::TfrmEndreOrdreEtterFakturering(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEndreOrdreEtterFakturering"));
    setWindowTitle(QStringLiteral("Endre ordre etter fakturering"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Intern informasjon:"), this));
    memOr_InternInfo = new QPlainTextEdit(this);
    memOr_InternInfo->setObjectName(QStringLiteral("memOr_InternInfo"));
    layout->addWidget(memOr_InternInfo, 1);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // The write comes before SetModalResult, so an exception from it leaves the dialog
                // without a result and the typed text in place.
                ostrel::orders::EndreInternInfo(fCurrentOr_Id, memOr_InternInfo->toPlainText());
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    resize(420, 260);
}

bool TfrmEndreOrdreEtterFakturering::Execute(int orId, const QString& internInfo)
{
    // Must be set before ShowModal, because the OK handler reads the number when clicked, not when
    // it was connected.
    fCurrentOr_Id = orId;
    memOr_InternInfo->setPlainText(internInfo);
    return ShowModal() == TModalResult::mrOk;
}
