/*
 * Asks the user which of several articles a number stands for. The constructor builds a read-only
 * grid over an in-memory dataset, and the two buttons only set the modal result. Velg does the
 * rest: it keeps the candidates in FValg, writes one row for each in the same order, shows the
 * dialog and turns the current row's position back into an entry of FValg.
 */
#include "tfrmhaandterminalvelgvare.h"

#include "core/dataset.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::store;

TfrmHaandTerminalVelgVare::TfrmHaandTerminalVelgVare(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmHaandTerminalVelgVare"));
    setWindowTitle(QStringLiteral("Velg vare"));
    memVarer = new TDataSet(this, QStringLiteral("memVarer"));
    for (const char* f : {"Varenummer", "Strekkode", "Varenavn", "Leverandør"})
        memVarer->DeclareField(QString::fromUtf8(f), TFieldType::ftString);
    auto* layout = new QVBoxLayout(this);
    auto* tekst = new QLabel(QStringLiteral("Kan ikke avgjøre hvilken vare som skal brukes. Vennligst velg en."), this);
    tekst->setObjectName(QStringLiteral("lblTekst"));
    layout->addWidget(tekst);
    auto* grid = new TGrid(this, QStringLiteral("grVarer"));
    viewVarer = grid->AddView(QStringLiteral("viewVarer"));
    viewVarer->SetDataSet(memVarer);
    viewVarer->AddColumns({{"Varenummer", "Varenummer"}, {"Strekkode", "Strekkode"}, {"Varenavn", "Varenavn"}, {"Leverandør", "Leverandør"}});
    viewVarer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = ostrel::ui::AddButton(this, bottom, "btnOK", QStringLiteral("OK"));
    btnAvbryt = ostrel::ui::AddButton(this, bottom, "btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(bottom);
    resize(640, 320);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// Row n of memVarer must stay FValg[n - 1], since the answer is found by position alone. Adding,
// skipping or reordering rows here without doing the same to FValg would return another article
// than the one marked.
std::optional<TVareValg> TfrmHaandTerminalVelgVare::Velg(const QList<TVareValg>& valg)
{
    FValg = valg;
    memVarer->Close();
    memVarer->Open();
    for (const TVareValg& v : valg) {
        memVarer->Append();
        memVarer->FieldByName(QStringLiteral("Varenummer"))->SetValue(v.Varenummer);
        memVarer->FieldByName(QStringLiteral("Strekkode"))->SetValue(v.Strekkode);
        memVarer->FieldByName(QStringLiteral("Varenavn"))->SetValue(v.Varenavn);
        memVarer->FieldByName(QString::fromUtf8("Leverandør"))->SetValue(v.Leverandor);
        memVarer->Post();
    }
    // Makes the first candidate current, so OK without moving in the grid chooses it.
    memVarer->First();
    // An empty list still shows the dialog, but OK then gives nullopt just as Avbryt does.
    if (ShowModal() != TModalResult::mrOk || memVarer->IsEmpty())
        return std::nullopt;
    // RecNo counts from 1 and FValg from 0: with the second row current, RecNo 2 gives index 1.
    const int rad = memVarer->RecNo() - 1;
    return rad >= 0 && rad < FValg.size() ? std::optional(FValg[rad]) : std::nullopt;
}
