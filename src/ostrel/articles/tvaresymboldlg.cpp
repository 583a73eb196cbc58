/*
 * Hosts a symbol chooser frame in a modal dialog with a save and a cancel button. Execute hands
 * the article to the frame before the dialog opens, and the save button lets the frame write
 * before the modal result is set.
 */
#include "tvaresymboldlg.h"

#include "tfrasymbolvelger.h"

#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QPushButton>
#include <QVBoxLayout>

TVareSymbolDlg::TVareSymbolDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("VareSymbolDlg"));
    setWindowTitle(QStringLiteral("Symboler på valgt vare"));
    auto* lay = new QVBoxLayout(this);
    fraSymbolVelger = CreateFrame<TfraSymbolVelger>(this);
    lay->addWidget(fraSymbolVelger, 1);
    lay->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    btnOK->setText(QStringLiteral("Lagre"));
    // SaveVare comes first: when it raises, mrOk is not set, so a failed save does not close the
    // dialog as saved.
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                fraSymbolVelger->SaveVare();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    resize(640, 420);
}

TVareSymbolDlg::~TVareSymbolDlg() = default;

bool TVareSymbolDlg::Execute(const QString& vaId)
{
    fraSymbolVelger->Execute(vaId);
    return ShowModal() == TModalResult::mrOk;
}
