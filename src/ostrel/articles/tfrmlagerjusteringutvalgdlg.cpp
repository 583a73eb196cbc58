/*
 * Collects the articles and departments for a stock adjustment, together with a text to mark it
 * with, and tells the caller whether the choice was accepted. The articles are held in memVare, a
 * dataset without SQL that the grid displays and that AddVarer fills, whether the rows come from a
 * caller or from the search panel. Execute loads the department frame and then runs the modal
 * loop, which OKBtnClick ends with mrOk once its checks have passed. This code writes no
 * adjustment itself: the caller reads Varer(), fraLager and teLjl_Beskrivelse after Execute has
 * returned true, so the dialog object has to be alive until then.
 */
#include "tfrmlagerjusteringutvalgdlg.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lagerframe.h"
#include "core/ui/searchenginevare.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

// The widgets get the dialog or one of its children as parent, so Qt destroys them with it and the
// plain pointer members own nothing. Signals are connected last, when the members that the lambdas
// use have been set.
TfrmLagerjusteringUtvalgDlg::TfrmLagerjusteringUtvalgDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmLagerjusteringUtvalgDlg"));
    setWindowTitle(QStringLiteral("Velg varer som skal lagerjusteres"));
    // With no SQL to take fields from, the structure is just what DeclareField adds, so both
    // declarations stand before Open.
    memVare = BuildDataSet(this, {.Name = "memVare"});
    memVare->DeclareField(QStringLiteral("Va_ID"));
    memVare->DeclareField(QStringLiteral("Va_Navn"));
    memVare->Open();

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lay->addLayout(top, 1);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 2);
    cxgrVare = new TGrid(this, QStringLiteral("cxgrVare"));
    viewVare = cxgrVare->AddView(QStringLiteral("viewVare"));
    viewVare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The field name serves twice, as the column's field and as the tail of its object name: Va_ID
    // gives the column viewVareVa_ID.
    for (const auto& [field, caption] : {std::pair{"Va_ID", "Varenummer"}, std::pair{"Va_Navn", "Varenavn"}}) {
        TGridColumn* c = viewVare->CreateColumn(QStringLiteral("viewVare") + QString::fromLatin1(field), QString::fromLatin1(field));
        c->SetCaption(QString::fromLatin1(caption));
        c->SetEditing(false);
    }
    // After the columns: an open dataset given to a view without columns would add one per field.
    viewVare->SetDataSet(memVare);
    left->addWidget(cxgrVare, 1);
    auto* vareKnapper = new QHBoxLayout;
    btnLeggTilVarer = new QPushButton(QStringLiteral("Legg til varer..."), this);
    btnLeggTilVarer->setObjectName(QStringLiteral("btnLeggTilVarer"));
    btnTomVareliste = new QPushButton(QStringLiteral("Tøm vareliste"), this);
    btnTomVareliste->setObjectName(QStringLiteral("btnTomVareliste"));
    vareKnapper->addWidget(btnLeggTilVarer);
    vareKnapper->addWidget(btnTomVareliste);
    vareKnapper->addStretch();
    left->addLayout(vareKnapper);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    fraLager = CreateFrame<TfraLager>(this);
    right->addWidget(fraLager, 1);
    auto* lagerKnapper = new QHBoxLayout;
    btnVelgAlle = new QPushButton(QStringLiteral("Velg alle"), this);
    btnVelgAlle->setObjectName(QStringLiteral("btnVelgAlle"));
    btnVelgIngen = new QPushButton(QStringLiteral("Velg ingen"), this);
    btnVelgIngen->setObjectName(QStringLiteral("btnVelgIngen"));
    lagerKnapper->addWidget(btnVelgAlle);
    lagerKnapper->addWidget(btnVelgIngen);
    right->addLayout(lagerKnapper);

    auto* merk = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("Merk lagerjusteringen med:"), this);
    teLjl_Beskrivelse = new QLineEdit(this);
    teLjl_Beskrivelse->setObjectName(QStringLiteral("teLjl_Beskrivelse"));
    // QLineEdit cuts typed, pasted and assigned text at this length, so a caller never reads more
    // than 100 characters from it.
    teLjl_Beskrivelse->setMaxLength(100);
    lbl->setBuddy(teLjl_Beskrivelse);
    merk->addWidget(lbl);
    merk->addWidget(teLjl_Beskrivelse, 1);
    lay->addLayout(merk);

    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    knapper->addWidget(OKBtn);
    knapper->addWidget(CancelBtn);
    lay->addLayout(knapper);

    using ostrel::ui::Guarded;
    // Both buttons go through the frame's own handlers, so the selection stays in the frame, where
    // OKBtnClick counts it.
    connect(btnVelgAlle, &QPushButton::clicked, this, [this] { fraLager->pmiSelectAllClick(); });
    connect(btnVelgIngen, &QPushButton::clicked, this, [this] { fraLager->pmiDeselectAllClick(); });
    connect(btnLeggTilVarer, &QPushButton::clicked, this, Guarded([this] { LeggTilVarer(); }));
    connect(btnTomVareliste, &QPushButton::clicked, this, Guarded([this] {
                // Closing drops the rows, and since there is no query to read again the reopened
                // dataset is empty.
                memVare->Close();
                memVare->Open();
            }));
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmLagerjusteringUtvalgDlg::~TfrmLagerjusteringUtvalgDlg() = default;

bool TfrmLagerjusteringUtvalgDlg::Execute()
{
    // Runs on each call, while memVare is left alone: articles given to AddVarer before Execute
    // are already listed when the dialog appears.
    fraLager->Execute();
    return ShowModal() == TModalResult::mrOk;
}

void TfrmLagerjusteringUtvalgDlg::AddVarer(const QList<QPair<QString, QString>>& varer)
{
    // Ends a pending edit or insert first, so the appends start from settled rows.
    memVare->CheckBrowseMode();
    for (const auto& [vaId, navn] : varer) {
        // Varer() is built anew for each candidate, so a number repeated within the argument is
        // caught as well as one already listed. With "A10" in the list, the input "a10", "B2",
        // "b2" adds only "B2"; the spelling that came first is kept. An entry without a number is
        // skipped, one without a name is not.
        if (vaId.isEmpty() || Varer().contains(vaId, Qt::CaseInsensitive))
            continue;
        memVare->Append();
        memVare->FieldByName(QStringLiteral("Va_ID"))->SetValue(vaId);
        memVare->FieldByName(QStringLiteral("Va_Navn"))->SetValue(navn);
        memVare->Post();
    }
}

QStringList TfrmLagerjusteringUtvalgDlg::Varer() const
{
    QStringList list;
    // Rows are read by number instead of with First and Next, so AddVarer can ask for the list
    // between two appends without this method stepping through the dataset. The column index is
    // the same for the whole loop and is looked up once.
    const int col = memVare->FieldByName(QStringLiteral("Va_ID"))->Index();
    for (int row = 0; row < memVare->RecordCount(); ++row)
        list << memVare->CellValue(row, col).toString();
    return list;
}

void TfrmLagerjusteringUtvalgDlg::LeggTilVarer()
{
    // The panel is owned here and destroyed on return. The view and columns fetched below belong
    // to it, so the chosen values are copied into a list of their own while it still exists.
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>(btnLeggTilVarer, nullptr));
    if (panel->ExecuteModal() != int(TModalResult::mrOk))
        return;
    TGridView* result = panel->dbgResView;
    const TGridColumn* id = result->ColumnByFieldName(QStringLiteral("Va_ID"));
    const TGridColumn* name = result->ColumnByFieldName(QStringLiteral("Va_Navn"));
    if (!id || !name)
        return; // a result without the two columns adds nothing
    QList<QPair<QString, QString>> varer;
    // Trimming matters for the duplicate test in AddVarer, which compares whole texts: " A10"
    // would otherwise count as different from "A10". A number of blanks only becomes empty here
    // and is skipped there. Callers that use AddVarer directly get no trimming.
    for (int record : result->SelectedRecords())
        varer.append({result->RecordValue(record, id).toString().trimmed(), result->RecordValue(record, name).toString().trimmed()});
    AddVarer(varer);
}

void TfrmLagerjusteringUtvalgDlg::OKBtnClick()
{
    // The two refusals come before the question about the text, so the user is asked to confirm
    // only a choice that is otherwise complete. Each early return sets no modal result, which is
    // what keeps the dialog open.
    if (fraLager->GetSelectedCount() == 0) {
        ShowError(QStringLiteral("Du må velge minst 1 avdeling"));
        return;
    }
    // Settles a row that is still being edited, so that IsEmpty judges the rows the caller will
    // get.
    memVare->CheckBrowseMode();
    if (memVare->IsEmpty()) {
        ShowError(QStringLiteral("Du må velge minst 1 vare"));
        return;
    }
    // The question is put only when the text is blank, because && stops at the first false
    // operand. A text of three spaces counts as blank for this test, but the field itself is not
    // trimmed. An answer other than mrYes goes back to the dialog.
    if (teLjl_Beskrivelse->text().trimmed().isEmpty()
        && Dialogs().Ask(TMsgDlgType::mtWarning,
                         QStringLiteral("Vil du fortsette selv om du ikke har oppgitt noen beskrivelse for lagerjusteringen?"),
                         {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes)
               != TModalResult::mrYes)
        return;
    SetModalResult(TModalResult::mrOk);
}
