/*
 * Shows the rows of a dataset lent by the caller in a read-only grid and returns the article
 * number of the row chosen. OK and a double click on a row end the dialog alike, and the number is
 * then read from the dataset's current row.
 */
#include "tfrmvelgvare2.h"

#include "core/dataset.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/dialogbuttons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVelgVare2::TfrmVelgVare2(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmVelgVare2"));
    setWindowTitle(QStringLiteral("Velg  vare:"));
    auto* layout = new QVBoxLayout(this);
    auto* tekst = new QLabel(QStringLiteral("Flere varer funnet. Velg den varen som er korrekt."), this);
    tekst->setObjectName(QStringLiteral("lblTekst"));
    layout->addWidget(tekst);
    grVarer = new TGrid(this, QStringLiteral("grVarer"));
    viewVarer = grVarer->AddView(QStringLiteral("viewVarer"));
    for (TGridColumn* c : viewVarer->AddColumns({{"va_id", "Varenr"}, {"va_navn", "Navn"}}))
        c->SetEditing(false);
    layout->addWidget(grVarer, 1);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(viewVarer, &TGridView::RowDoubleClicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    resize(420, 300);
}

std::optional<QString> TfrmVelgVare2::Execute(TDataSet* varer)
{
    FVarer = varer;
    viewVarer->SetDataSet(varer);
    // An empty or closed dataset gives no number, even when OK was pressed.
    const bool ok = ShowModal() == TModalResult::mrOk && varer->Active() && !varer->IsEmpty();
    // The grid lets go of the dataset on OK and cancel alike, as the dataset belongs to the
    // caller. The field below is read from the dataset and needs no grid.
    viewVarer->SetDataSet(nullptr);
    if (!ok)
        return std::nullopt;
    return varer->FieldByName(QStringLiteral("va_id"))->AsString().trimmed();
}
