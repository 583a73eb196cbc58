/*
 * Lets the user maintain a table of payment accounts in a grid, with buttons to add, delete and
 * close. The constructor declares the dataset and binds the grid to it, and FormCreate opens it if
 * it is not open yet. The buttons act directly on the dataset, and closing posts a pending edit
 * first.
 */
#include "tfrminnbetalingkonto.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInnbetalingKonto::TfrmInnbetalingKonto(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Innbetalingskontoer"));
    BuildDataSets(this, {{.Name = "qryInnbetalingKonto",
                          .SQL = "select * from InnbetalingKonto order by Ibk_Konto",
                          .UpdatingTable = "InnbetalingKonto",
                          .KeyFields = {"Ibk_Konto"},
                          .Fields = {{.Name = "Ibk_Konto", .DisplayLabel = "Kontonummer", .Required = true},
                                     {.Name = "Ibk_Kontonr", .DisplayLabel = "Kontonr."}}}});
    // BuildDataSets makes the dataset a child of this dialog, found here by the name declared
    // above. The grid and the button handlers use this pointer, so the lookup comes before them.
    qryInnbetalingKonto = findChild<TDataSet*>(QStringLiteral("qryInnbetalingKonto"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Her registreres de konti som det betales til."), this));
    layout->addWidget(new QLabel(QStringLiteral("Du kan også opprette f.eks. Kasse hvis det betales kontant."), this));
    auto* grid = new TGrid(this, QStringLiteral("grdKonto"));
    viewKonto = grid->AddView(QStringLiteral("viewKonto"));
    viewKonto->SetDataSet(qryInnbetalingKonto);
    viewKonto->AddColumns({{"Ibk_Konto", "Kontonummer"}, {"Ibk_Kontonr", "Kontonr."}}, true);
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    // b is taken by reference, so the call fills the member itself. Buttons line up in call order,
    // and the stretch between Slett and Lukk pushes Lukk to the right.
    const auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(btnNy, "btnNy", "&Ny");
    button(btnSlett, "btnSlett", "&Slett");
    buttons->addStretch();
    button(btnLukk, "btnLukk", "Lukk");
    layout->addLayout(buttons);
    using ostrel::ui::Guarded;
    connect(btnNy, &QPushButton::clicked, this, Guarded([this] { qryInnbetalingKonto->Append(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] {
        if (!qryInnbetalingKonto->IsEmpty())
            qryInnbetalingKonto->Delete();
    }));
    // "Lukk" saves what is being typed.
    connect(btnLukk, &QPushButton::clicked, this, Guarded([this] {
        // Outside dsBrowse a row is being typed. If Post throws, the modal result is not set and
        // the dialog stays open with that row.
        if (qryInnbetalingKonto->State() != TDataSetState::dsBrowse)
            qryInnbetalingKonto->Post();
        SetModalResult(TModalResult::mrOk);
    }));
}

void TfrmInnbetalingKonto::FormCreate()
{
    TGenericDlgForm::FormCreate();
    if (!qryInnbetalingKonto->Active())
        qryInnbetalingKonto->Open();
}
