/*
 * Moves markets between two lists for one department by inserting or deleting rows in
 * InternkundeMarked. Load stores the department id and fills both lists; Execute does the same and
 * then shows the dialog. The two arrow buttons write the current row of their list straight to the
 * database and reload both queries, whose signals in turn enable or disable the buttons. Closing
 * the dialog saves nothing further, as the changes are already made.
 */
#include "tfrminternkundemarked.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// A pair that is already in the table is passed over instead of raising an error, for instance
// when someone else excluded the same market after this list was read.
const TStatement kEkskluder{{.Name = "TfrmInternkundeMarked.Ekskluder",
                             .SQL = "insert into InternkundeMarked (Im_Ma_ID, Im_Ik_Ku_ID) values (:Ma, :Ku) on conflict do nothing",
                             .Params = {{"Ma", TParamType::Integer}, {"Ku", TParamType::Integer}}}};
// If the pair has been removed in the meantime, the delete matches no row and is not an error.
const TStatement kInkluder{{.Name = "TfrmInternkundeMarked.Inkluder",
                            .SQL = "delete from InternkundeMarked where Im_Ma_ID = :Ma and Im_Ik_Ku_ID = :Ku",
                            .Params = {{"Ma", TParamType::Integer}, {"Ku", TParamType::Integer}}}};

} // namespace

TfrmInternkundeMarked::TfrmInternkundeMarked(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmInternkundeMarked"));
    setWindowTitle(QStringLiteral("Ekskluder fra marked"));
    // The two queries complement each other on the same condition, so a market is in one list or
    // the other. With markets 1, 2 and 3 and a row for market 2, the left list holds 1 and 3 and
    // the right list holds 2. A change to one condition must be matched in the other.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryTilgjengelig",
                .SQL = "select Ma_ID, Ma_Navn from Marked m\nwhere not exists (select 1 from InternkundeMarked i where "
                       "i.Im_Ma_ID = m.Ma_ID and i.Im_Ik_Ku_ID = :Ku)\norder by Ma_Navn"},
               {.Name = "qryEkskludert",
                .SQL = "select m.Ma_ID, m.Ma_Navn from Marked m join InternkundeMarked i on i.Im_Ma_ID = m.Ma_ID\n"
                       "where i.Im_Ik_Ku_ID = :Ku\norder by m.Ma_ID"}});
    // The datasets come back in the order they were declared above. Swapping the declarations
    // would swap the lists, and with them what the buttons act on.
    qryTilgjengelig = sets[0];
    qryEkskludert = sets[1];

    auto* layout = new QVBoxLayout(this);
    for (const QString& text : {QStringLiteral("Oppgi de markeder denne avdelingen skal EKSKLUDERES fra."),
                                QStringLiteral("Varer forbeholdt disse markedene vil ikke bli distribuert.")})
        layout->addWidget(new QLabel(text, this));
    auto* lists = new QGridLayout;
    // Builds one of the two grids, so that both have the same columns and settings and differ only
    // in names and data.
    const auto grid = [this](const char* name, const char* view, TDataSet* data) {
        auto* g = new TGrid(this, QString::fromLatin1(name));
        TGridView* v = g->AddView(QString::fromLatin1(view));
        v->SetGridMode(false);
        // Cells cannot be edited; markets change place only through the buttons.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The view's name is put in front of the field name, which keeps the column names of the
        // two grids apart.
        v->CreateColumn(v->objectName() + QStringLiteral("Ma_ID"), QStringLiteral("Ma_ID"))->SetCaption(QStringLiteral("Ma_ID"));
        v->CreateColumn(v->objectName() + QStringLiteral("Ma_Navn"), QStringLiteral("Ma_Navn"))->SetCaption(QStringLiteral("Marked"));
        v->SetDataSet(data);
        return std::pair{g, v};
    };
    auto [gridLeft, left] = grid("grdTilgjengelig", "viewTilgjengelig", qryTilgjengelig);
    auto [gridRight, right] = grid("grdEkskludert", "viewEkskludert", qryEkskludert);
    viewTilgjengelig = left;
    viewEkskludert = right;
    lists->addWidget(new QLabel(QStringLiteral("Tilgjengelige marked:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Marked avdelingen er EKSLUDERT fra."), this), 0, 2);
    lists->addWidget(gridLeft, 1, 0);
    auto* buttons = new QVBoxLayout;
    btnEkskluder = new QPushButton(QStringLiteral(">>"), this);
    btnEkskluder->setObjectName(QStringLiteral("btnEkskluder"));
    btnInkluder = new QPushButton(QStringLiteral("<<"), this);
    btnInkluder->setObjectName(QStringLiteral("btnInkluder"));
    buttons->addStretch();
    buttons->addWidget(btnEkskluder);
    buttons->addWidget(btnInkluder);
    buttons->addStretch();
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(gridRight, 1, 2);
    layout->addLayout(lists, 1);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    layout->addWidget(btnLukk, 0, Qt::AlignRight);

    connect(btnEkskluder, &QPushButton::clicked, this, Guarded([this] { Ekskluder(); }));
    connect(btnInkluder, &QPushButton::clicked, this, Guarded([this] { Inkluder(); }));
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    // Both datasets are watched, since a reload or a move of the current row in either list can
    // change what the buttons may do.
    for (TDataSet* d : {qryTilgjengelig, qryEkskludert}) {
        connect(d, &TDataSet::dataReset, this, [this] { UpdateButtons(); });
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateButtons(); });
    }
    // Neither query has been opened at this point, so both buttons start out disabled until Load
    // has run.
    UpdateButtons();
}

void TfrmInternkundeMarked::Load(int Ik_Ku_ID)
{
    // The id must be in place before Reload, which passes it to both queries.
    CurrentIk_Ku_Id = Ik_Ku_ID;
    Reload();
}

void TfrmInternkundeMarked::Execute(int Ik_Ku_ID)
{
    // The lists are filled before the dialog is shown, as ShowModal does not return until it is
    // closed.
    Load(Ik_Ku_ID);
    ShowModal();
}

void TfrmInternkundeMarked::Reload()
{
    // The writes go past the datasets as separate statements, so both have to be reopened to show
    // them: the market leaves one list and turns up in the other.
    for (TDataSet* d : {qryTilgjengelig, qryEkskludert}) {
        d->Close();
        d->ParamByName(QStringLiteral("Ku")).SetValue(CurrentIk_Ku_Id);
        d->Open();
    }
}

void TfrmInternkundeMarked::Ekskluder()
{
    // The test is repeated here although the button is disabled on an empty list, because the
    // method is public and can be called without the button.
    if (!qryTilgjengelig->Active() || qryTilgjengelig->IsEmpty())
        return;
    // One market is excluded per call, the current row of the left list, whatever else may be
    // selected in the grid.
    kEkskluder.Exec({{QStringLiteral("Ma"), qryTilgjengelig->FieldByName(QStringLiteral("Ma_ID"))->Value()},
                     {QStringLiteral("Ku"), CurrentIk_Ku_Id}});
    Reload();
}

void TfrmInternkundeMarked::Inkluder()
{
    // The same test as in Ekskluder, for the right list; without a current row there is no Ma_ID
    // to delete by.
    if (!qryEkskludert->Active() || qryEkskludert->IsEmpty())
        return;
    kInkluder.Exec({{QStringLiteral("Ma"), qryEkskludert->FieldByName(QStringLiteral("Ma_ID"))->Value()},
                    {QStringLiteral("Ku"), CurrentIk_Ku_Id}});
    Reload();
}

void TfrmInternkundeMarked::UpdateButtons()
{
    // Active is asked first, so a closed query counts as empty and is not asked for its rows.
    btnEkskluder->setEnabled(qryTilgjengelig->Active() && !qryTilgjengelig->IsEmpty());
    btnInkluder->setEnabled(qryEkskludert->Active() && !qryEkskludert->IsEmpty());
}
