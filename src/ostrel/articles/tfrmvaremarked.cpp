/*
 * Keeps the list of markets an article is barred from, as two grids with buttons that move one
 * market at a time. Load stores the article number and reruns both queries; Move sends the change
 * to the database and calls Load again, so the grids show what is stored there. Each move takes
 * effect at once, which leaves the closing button nothing to save or undo. Load must come before
 * Move, which takes the article from FVaId.
 */
#include "tfrmvaremarked.h"

#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A database function makes the change and is called through a select. Ut carries the direction,
// the same flag that Move gets.
const TStatement kSet{{.Name = "TfrmVareMarked.Sett",
                       .SQL = "select dbo.VareMarkedSett(:Va_ID, :Ma_ID, :Ut)",
                       .Params = {{"Va_ID", TParamType::Text}, {"Ma_ID", TParamType::Integer}, {"Ut", TParamType::Boolean}}}};

// Returns the view, not the grid; the constructor reaches the grid through Grid() to place it in
// the layout. The dataset must supply Ma_ID and Ma_Navn.
TGridView* MakeGrid(QWidget* owner, const char* grid, const char* view, TDataSet* data)
{
    auto* g = new TGrid(owner);
    g->setObjectName(QString::fromLatin1(grid));
    auto* v = new TGridView(g, QString::fromLatin1(view));
    v->SetDataSet(data);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AddViewColumns(v, {{"Ma_ID", "ID"}, {"Ma_Navn", "Marked"}});
    return v;
}

} // namespace

TfrmVareMarked::TfrmVareMarked(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVareMarked"));
    setWindowTitle(QStringLiteral("Varemarked"));
    // The two queries are opposites on VareMarked: a market with a row for the article goes to the
    // right, one without to the left, so none is in both. With markets 1, 2 and 3 and a row for 2,
    // the left holds 1 and 3. The left sorts by name, the right by ID.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryTilgjengelige",
                .SQL = "select m.Ma_ID, m.Ma_Navn from Marked m\n"
                       "where not exists (select 1 from VareMarked x where x.Vm_Ma_Id = m.Ma_ID and x.Vm_Va_ID = :Va_ID)\n"
                       "order by m.Ma_Navn, m.Ma_ID"},
               {.Name = "qryValgte",
                .SQL = "select m.Ma_ID, m.Ma_Navn from Marked m join VareMarked x on x.Vm_Ma_Id = m.Ma_ID\n"
                       "where x.Vm_Va_ID = :Va_ID order by m.Ma_ID"}});
    qryTilgjengelige = sets[0];
    qryValgte = sets[1];
    auto* lay = new QVBoxLayout(this);
    auto* info = new QLabel(QStringLiteral("Oppgi de markeder hvor denne varen IKKE skal distribueres/selges"), this);
    info->setObjectName(QStringLiteral("lblInfo"));
    lay->addWidget(info);
    auto* info2 = new QLabel(QStringLiteral("Dersom ingen  markeder er oppgitt vil varen distribueres fritt"), this);
    info2->setObjectName(QStringLiteral("lblInfo2"));
    lay->addWidget(info2);
    auto* lists = new QGridLayout;
    lay->addLayout(lists, 1);
    auto* left = new QLabel(QStringLiteral("Tilgjengelige marked:"), this);
    left->setObjectName(QStringLiteral("lblTilgjengelige"));
    auto* right = new QLabel(QStringLiteral("Varen vil IKKE distribueres til disse markedene:"), this);
    right->setObjectName(QStringLiteral("lblValgte"));
    viewTilgjengelige = MakeGrid(this, "cxgrTilgjengelige", "viewTilgjengelige", qryTilgjengelige);
    viewValgte = MakeGrid(this, "cxgrValgte", "viewValgte", qryValgte);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    btnLeggTil = ostrel::ui::AddButton(this, buttons, "btnLeggTil", QStringLiteral(">>"));
    btnFjern = ostrel::ui::AddButton(this, buttons, "btnFjern", QStringLiteral("<<"));
    buttons->addStretch();
    lists->addWidget(left, 0, 0);
    lists->addWidget(right, 0, 2);
    lists->addWidget(viewTilgjengelige->Grid(), 1, 0);
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(viewValgte->Grid(), 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnLukk = ostrel::ui::AddButton(this, bottom, "btnLukk", QStringLiteral("Lukk"));
    lay->addLayout(bottom);
    connect(btnLeggTil, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Move(true); }));
    connect(btnFjern, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Move(false); }));
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    for (TDataSet* d : sets) {
        connect(d, &TDataSet::dataReset, this, [this] { UpdateButtons(); });
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateButtons(); });
    }
    resize(640, 400);
}

TfrmVareMarked::~TfrmVareMarked() = default;

void TfrmVareMarked::Execute(const QString& vaId)
{
    Load(vaId);
    ShowModal();
}

void TfrmVareMarked::Load(const QString& vaId)
{
    // Kept for Move, which has no article argument. Move passes this very member back in, so the
    // assignment can be to itself, which leaves a QString as it was.
    FVaId = vaId;
    for (TDataSet* d : {qryTilgjengelige, qryValgte}) {
        d->Close();
        d->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
        d->Open();
    }
    UpdateButtons();
}

void TfrmVareMarked::Move(bool out)
{
    // With market 2 focused on the left, Move(true) sends the article, 2 and true; Move(false)
    // takes the market from the right list. A closed or empty list ends the call without a
    // message.
    TDataSet* from = out ? qryTilgjengelige : qryValgte;
    if (!from->Active() || from->IsEmpty())
        return;
    kSet.Exec({{QStringLiteral("Va_ID"), FVaId},
                    {QStringLiteral("Ma_ID"), from->FieldByName(QStringLiteral("Ma_ID"))->Value()},
                    {QStringLiteral("Ut"), out}});
    Load(FVaId);
}

void TfrmVareMarked::UpdateButtons()
{
    // A closed dataset counts as empty, so both buttons are off until Load has run.
    btnLeggTil->setEnabled(qryTilgjengelige->Active() && !qryTilgjengelige->IsEmpty());
    btnFjern->setEnabled(qryValgte->Active() && !qryValgte->IsEmpty());
}
