/*
 * Maintains descriptions by category, with their translations and the articles that use them. Four
 * datasets form a chain: the focused category decides the descriptions, and the focused
 * description decides both articles and languages. SetCurrentVA_ID and the check box lead to
 * Reload, which closes the chain, sets the filter and opens it again from the top. Each memo edits
 * the same field as a grid column, and pending edits are stored when a memo loses the focus or the
 * dialog is closed with its button. Deletion goes past the datasets with statements of its own in
 * one transaction.
 */
#include "tfrmendrevarebeskrivelserdlg.h"

#include "viewcolumns.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/transaction.h"
#include "core/ui/dbbinding.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;

namespace {

const TStatement kArticleName{{.Name = "TfrmEndreVarebeskrivelserDlg.Varenavn",
                               .SQL = "select Va_Navn from Vare where Va_ID = :Va",
                               .Params = {{"Va", TParamType::Text}}}};
// Counts distinct articles, so an article linked twice to the same description counts once in the
// warning.
const TStatement kLinked{{.Name = "TfrmEndreVarebeskrivelserDlg.Koblede",
                          .SQL = "select count(distinct Vab_Va_ID) from Varebeskrivelse where Vab_B_ID = :B",
                          .Params = {{"B", TParamType::Integer}}}};
const TStatement kDeleteLinks{{.Name = "TfrmEndreVarebeskrivelserDlg.SlettKoblinger",
                               .SQL = "delete from Varebeskrivelse where Vab_B_ID = :B",
                               .Params = {{"B", TParamType::Integer}}}};
const TStatement kDeleteLanguages{{.Name = "TfrmEndreVarebeskrivelserDlg.SlettSpraak",
                                   .SQL = "delete from BeskrivelseSpraak where Bs_B_ID = :B",
                                   .Params = {{"B", TParamType::Integer}}}};
const TStatement kDelete{{.Name = "TfrmEndreVarebeskrivelserDlg.Slett",
                          .SQL = "delete from Beskrivelse where B_Id = :B",
                          .Params = {{"B", TParamType::Integer}}}};

// Returns the view; callers reach the grid around it through Grid() to place it in a layout. With
// editable set, the view keeps its default edit triggers, and the caller still turns on editing
// for the columns that should have it.
TGridView* MakeView(QWidget* owner, const char* grid, const char* view, TDataSet* data,
                    std::initializer_list<TViewColumn> columns, bool editable)
{
    auto* g = new TGrid(owner, QString::fromLatin1(grid));
    TGridView* v = g->AddView(QString::fromLatin1(view));
    v->SetDataSet(data);
    AddViewColumns(v, columns);
    if (!editable)
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return v;
}

} // namespace

// No dataset is opened here. The lists stay empty until SetCurrentVA_ID is called or the check box
// is toggled, as both go through Reload.
TfrmEndreVarebeskrivelserDlg::TfrmEndreVarebeskrivelserDlg(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmEndreVarebeskrivelserDlg"));
    setWindowTitle(QStringLiteral("Endre varebeskrivelser"));
    setWindowFlag(Qt::Dialog);
    // :Kun narrows categories and values to those the article :Va_ID uses.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryKategorier",
          .SQL = "select k.Bk_Id, k.Bk_Navn, k.Bk_Sortering from BeskrivelseKategori k\n"
                 "where k.Bk_Bkt_Id = 1 and (not cast(:Kun as boolean) or exists (\n"
                 "  select 1 from Beskrivelse b join Varebeskrivelse v on v.Vab_B_ID = b.B_Id\n"
                 "  where b.B_Bk_Id = k.Bk_Id and v.Vab_Va_ID = :Va_ID))\n"
                 "order by k.Bk_Sortering, k.Bk_Navn, k.Bk_Id"},
         {.Name = "qryBeskrivelser",
          .SQL = "select b.B_Id, b.B_Bk_Id, b.B_Navn, b.B_Sortering from Beskrivelse b\n"
                 "where b.B_Bk_Id = :Bk_Id and (not cast(:Kun as boolean) or exists (\n"
                 "  select 1 from Varebeskrivelse v where v.Vab_B_ID = b.B_Id and v.Vab_Va_ID = :Va_ID))\n"
                 "order by b.B_Sortering, b.B_Id",
          .UpdatingTable = "Beskrivelse",
          .KeyFields = {"B_Id"},
          .Master = "qryKategorier",
          .MasterFields = {"Bk_Id"},
          .Events = {.BeforePost = [this](TDataSet& d) {
                         // A new description belongs to the category focused when it is stored.
                         // The test for dsInsert keeps an edit of an existing description from
                         // touching its category.
                         if (d.State() == TDataSetState::dsInsert)
                             d.FieldByName(QStringLiteral("B_Bk_Id"))->SetValue(qryKategorier->FieldByName(QStringLiteral("Bk_Id"))->Value());
                     },
                     .OnNewRecord = [](TDataSet& d) {
                         // The key is fetched when the record is begun, so it is already in place
                         // when the row is posted.
                         d.FieldByName(QStringLiteral("B_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("B_Id")));
                     }}},
         {.Name = "qryVarer",
          .SQL = "select distinct va.Va_ID, va.Va_Navn from Varebeskrivelse v join Vare va on va.Va_ID = v.Vab_Va_ID\n"
                 "where v.Vab_B_ID = :B_Id order by va.Va_ID limit 1000",
          .Master = "qryBeskrivelser",
          .MasterFields = {"B_Id"}},
         // Every language, with the value's name in it where it has one; storing a name
         // creates the row when the language had none.
         {.Name = "qrySpraak",
          .SQL = "select s.Spr_Id, s.Spr_Navn, bs.Bs_Navn, cast(:B_Id as integer) as Bs_B_ID from Spraak s\n"
                 "left join BeskrivelseSpraak bs on bs.Bs_Spr_Id = s.Spr_Id and bs.Bs_B_ID = :B_Id\n"
                 "order by s.Spr_Id",
          .Master = "qryBeskrivelser",
          .MasterFields = {"B_Id"},
          .ReadOnlyFields = {"Spr_Navn"},
          .UpdateSQL = "insert into BeskrivelseSpraak (Bs_B_ID, Bs_Spr_Id, Bs_Navn) values (:Bs_B_ID, :Spr_Id, :Bs_Navn)\n"
                       "on conflict (Bs_B_ID, Bs_Spr_Id) do update set Bs_Navn = excluded.Bs_Navn"}});
    // Taken by position, so these indexes must follow the order of the declarations above.
    qryKategorier = sets[0];
    qryBeskrivelser = sets[1];
    // The query stops at 1000 articles, so for a widely used description the grid can show fewer
    // than the number in the deletion warning.
    qryVarer = sets[2];
    // Bs_B_ID is selected from the parameter and not from the joined table, so it is filled even
    // for a language without a translation. Description 7 without a name in language 2 comes as
    // Bs_B_ID 7 and Bs_Navn null; storing a name inserts the pair (7, 2), and storing it again
    // updates that row.
    qrySpraak = sets[3];

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    chkKunGjeldendeVare = new QCheckBox(QStringLiteral("Vis kun kategorier og beskrivelser for gjeldende vare"), this);
    chkKunGjeldendeVare->setObjectName(QStringLiteral("chkKunGjeldendeVare"));
    lblGjeldendeVare = new QLabel(this);
    lblGjeldendeVare->setObjectName(QStringLiteral("lblGjeldendeVare"));
    top->addWidget(chkKunGjeldendeVare);
    top->addWidget(lblGjeldendeVare, 1);
    lay->addLayout(top);

    auto* grids = new QGridLayout;
    viewKategorier = MakeView(this, "cxgrKategorier", "viewKategorier", qryKategorier, {{"Bk_Navn", "Kategori"}}, false);
    grids->addWidget(viewKategorier->Grid(), 0, 0, 2, 1);
    viewBeskrivelser =
        MakeView(this, "cxgrBeskrivelser", "viewBeskrivelser", qryBeskrivelser, {{"B_Navn", "Navn"}, {"B_Sortering", "Sortering"}}, true);
    for (TGridColumn* c : viewBeskrivelser->Columns())
        c->SetEditing(true);
    grids->addWidget(viewBeskrivelser->Grid(), 0, 1);
    auto* valueButtons = new QHBoxLayout;
    btnNy = ostrel::ui::AddButton(this, valueButtons, "btnNy", QStringLiteral("Ny"));
    btnSlett = ostrel::ui::AddButton(this, valueButtons, "btnSlett", QStringLiteral("Slett"));
    valueButtons->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addLayout(valueButtons);
    memBeskrivelse = new QPlainTextEdit(this);
    memBeskrivelse->setObjectName(QStringLiteral("memBeskrivelse"));
    middle->addWidget(memBeskrivelse);
    grids->addLayout(middle, 1, 1);
    viewVarer = MakeView(this, "cxgrVarer", "viewVarer", qryVarer, {{"Va_ID", "Varenummer"}, {"Va_Navn", "Varenavn"}}, false);
    grids->addWidget(viewVarer->Grid(), 0, 2, 2, 1);
    lay->addLayout(grids, 3);

    auto* bottom = new QHBoxLayout;
    viewSpraak = MakeView(this, "cxgrSpraak", "viewSpraak", qrySpraak, {{"Spr_Navn", "Språk"}, {"Bs_Navn", "Navn"}}, true);
    // Only the translated name is opened for editing; the name of the language is listed as
    // read-only in the dataset.
    viewSpraak->ColumnByFieldName(QStringLiteral("Bs_Navn"))->SetEditing(true);
    bottom->addWidget(viewSpraak->Grid(), 1);
    memOversettelse = new QPlainTextEdit(this);
    memOversettelse->setObjectName(QStringLiteral("memOversettelse"));
    bottom->addWidget(memOversettelse, 1);
    lay->addLayout(bottom, 2);

    auto* close = new QHBoxLayout;
    close->addStretch();
    btnLukk = ostrel::ui::AddButton(this, close, "btnLukk", QStringLiteral("Lukk"));
    lay->addLayout(close);

    // The memo and the grid's name column are bound to the same field of the same record, which
    // gives long texts room without a second copy to keep in step.
    FValueBinding = new TDBBinding(qryBeskrivelser, this);
    FValueBinding->Bind(memBeskrivelse, QStringLiteral("B_Navn"));
    FTranslationBinding = new TDBBinding(qrySpraak, this);
    FTranslationBinding->Bind(memOversettelse, QStringLiteral("Bs_Navn"));
    // Installed after both memos exist, because eventFilter compares the sender with both
    // pointers.
    memBeskrivelse->installEventFilter(this);
    memOversettelse->installEventFilter(this);

    connect(chkKunGjeldendeVare, &QCheckBox::toggled, this, ostrel::ui::Guarded([this] { Reload(); }));
    connect(btnNy, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { NyBeskrivelse(); }));
    connect(btnSlett, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettBeskrivelse(); }));
    // Pending edits are stored before the dialog closes, the description before its translation.
    // If either call throws, SetModalResult is not reached and the dialog stays open with the
    // edit.
    connect(btnLukk, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                qryBeskrivelser->CheckBrowseMode();
                qrySpraak->CheckBrowseMode();
                SetModalResult(TModalResult::mrOk);
            }));
    resize(900, 600);
}

TfrmEndreVarebeskrivelserDlg::~TfrmEndreVarebeskrivelserDlg() = default;

// The number is trimmed before use. An empty one clears the label without a lookup and also
// switches off the narrowing in Reload, whatever the check box says.
void TfrmEndreVarebeskrivelserDlg::SetCurrentVA_ID(const QString& vaId)
{
    FVaId = vaId.trimmed();
    QString shown;
    if (!FVaId.isEmpty())
        shown = FVaId + QLatin1Char(' ') +
                kArticleName.Value({{QStringLiteral("Va"), FVaId}})
                    .toString();
    lblGjeldendeVare->setText(shown);
    Reload();
}

void TfrmEndreVarebeskrivelserDlg::Reload()
{
    // Without an article the exists tests in the queries would match nothing and leave both lists
    // blank, so the filter needs the check box as well as a number.
    const bool kun = chkKunGjeldendeVare->isChecked() && !FVaId.isEmpty();
    // Closed from the details up to the master, so no detail set is left open on a master that has
    // gone.
    qrySpraak->Close();
    qryVarer->Close();
    qryBeskrivelser->Close();
    qryKategorier->Close();
    // Only these two queries have the filter parameters. Bk_Id is not set here, as it comes from
    // the focused category through the master link.
    for (TDataSet* d : {qryKategorier, qryBeskrivelser}) {
        d->ParamByName(QStringLiteral("Kun")).SetValue(kun);
        d->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
    }
    // Only the top of the chain is opened here; the other three sets depend on the Master each was
    // declared with.
    qryKategorier->Open();
}

// A category must be present, because BeforePost takes the new description's Bk_Id from the
// focused category row.
void TfrmEndreVarebeskrivelserDlg::NyBeskrivelse()
{
    if (!qryKategorier->Active() || qryKategorier->IsEmpty())
        return;
    // Settles an edit in progress before the new record is begun.
    qryBeskrivelser->CheckBrowseMode();
    qryBeskrivelser->Append();
    // With the focus in the memo the user can type at once, and leaving it stores the new record
    // through eventFilter.
    memBeskrivelse->setFocus();
}

// An unlinked description is confirmed once. One linked to 3 articles gets two questions, first
// about the links and then about the deletion itself; any answer but Yes to either leaves
// everything as it was.
void TfrmEndreVarebeskrivelserDlg::SlettBeskrivelse()
{
    TDataSet* b = qryBeskrivelser;
    if (!b->Active() || b->IsEmpty())
        return;
    // A record still being inserted has no row in the table yet, so dropping it needs neither
    // questions nor statements.
    if (b->State() == TDataSetState::dsInsert) {
        b->Cancel();
        return;
    }
    // Stores a pending edit first, so the name quoted in the question is the one in the table.
    b->CheckBrowseMode();
    const QVariant id = b->FieldByName(QStringLiteral("B_Id"))->Value();
    const QVariantHash params{{QStringLiteral("B"), id}};
    const int linked = kLinked.Value(params)
                           .toInt();
    if (linked > 0 &&
        Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Denne beskrivelsen er koblet til %1 varer, vil du likevel slette den?").arg(linked),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Er du helt sikker på at du vil slette beskrivelsen \"%1\" ?")
                          .arg(b->FieldByName(QStringLiteral("B_Navn"))->AsString().trimmed()),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // Links and translations refer to the description by its key, so they go before it. Commit is
    // reached only when all three statements have succeeded, so a description is not left stripped
    // of its links by a later failure.
    TScopedTransaction tx(kMainConnection);
    kDeleteLinks.Exec(params);
    kDeleteLanguages.Exec(params);
    kDelete.Exec(params);
    tx.Commit();
    // The rows were removed by separate statements, which the open dataset does not know of until
    // it is read again.
    b->Refresh();
}

// The memo that loses the focus decides which dataset is stored. The event is then passed on to
// the base class, so the memo still handles its own loss of focus.
bool TfrmEndreVarebeskrivelserDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a memo stores the line it edits.
    if (event->type() == QEvent::FocusOut && (watched == memBeskrivelse || watched == memOversettelse))
        ostrel::ui::RunGuarded([this, watched] {
            (watched == memBeskrivelse ? qryBeskrivelser : qrySpraak)->CheckBrowseMode();
        });
    return TfrmGenericForm::eventFilter(watched, event);
}
