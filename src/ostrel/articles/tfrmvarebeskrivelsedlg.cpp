/*
 * Edits one article's description lines in memory and writes them back in one transaction. Load
 * fills memVarebeskrivelse from the database, the grid and the memo both work on its current row,
 * and Lagre copies the lines that have text into a staging table before one database function
 * applies them. Adding, deleting, converting and ticking the check box change only the in-memory
 * rows, so nothing is stored until Lagre commits. Load also sets FVaId, which Lagre and
 * EndreVarebeskrivelser read, so it has to run before them.
 */
#include "tfrmvarebeskrivelsedlg.h"

#include "tfrmendrevarebeskrivelserdlg.h"
#include "varebeskrivelserules.h"
#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/dbbinding.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

using ostrel::db::kMainConnection;

namespace {

// Load reads the result by column name, so the function has to return Bk_Id, Vab_Info, B_Navn,
// Vab_Gruppe, Bk_Sortering and B_Sortering. Vab_Info is the one that changes name on the way, to
// P_Vab_Info.
const TStatement kValues{{.Name = "TfrmVarebeskrivelseDlg.Verdier",
                          .SQL = "select * from dbo.VareBeskrivelseVerdier(:Va_ID)",
                          .Params = {{"Va_ID", TParamType::Text}}}};
const TStatement kProduct{{.Name = "TfrmVarebeskrivelseDlg.Produkt",
                           .SQL = "select Va_P_ID from Vare where Va_ID = :Va",
                           .Params = {{"Va", TParamType::Text}}}};
const TStatement kMakeStaging{{.Name = "TfrmVarebeskrivelseDlg.LagStaging", .SQL = "select dbo.LagVarebeskrivelseStaging()"}};
// Takes only the article; the lines themselves travel in the staging table, which has to be filled
// on the same connection first.
const TStatement kSave{{.Name = "TfrmVarebeskrivelseDlg.Lagre",
                        .SQL = "select dbo.sp_EditVarebeskrivelse(:Va)",
                        .Params = {{"Va", TParamType::Text}}}};

// The in-memory dataset has no SQL to give it columns, so a field must be listed here before
// FieldByName, a grid column or the memo binding can use it.
const char* const kFields[] = {"Bk_Id", "P_Vab_Info", "B_Navn", "Vab_Gruppe", "Bk_Sortering", "B_Sortering",
                               "EndreAlleVarianter"};

} // namespace

TfrmVarebeskrivelseDlg::TfrmVarebeskrivelseDlg(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVarebeskrivelseDlg"));
    setWindowTitle(QStringLiteral("Beskrivelser på denne varen"));
    setWindowFlag(Qt::Dialog);
    // The columns are read by position elsewhere: 0 is the id, 1 the name shown in the lookup, 2
    // the sort key copied to empty lines. A changed select order must be followed in LookupItems
    // and Load. Categories without a sort key are not offered at all.
    qryKategorier = BuildDataSet(this, {.Name = "qryKategorier",
                                        .SQL = "select Bk_Id, Bk_Navn, Bk_Sortering from BeskrivelseKategori\n"
                                               "where Bk_Sortering is not null and Bk_Bkt_Id = 1 order by Bk_Sortering, Bk_Navn"});
    memVarebeskrivelse = BuildDataSet(this, {.Name = "memVarebeskrivelse"});
    for (const char* f : kFields)
        memVarebeskrivelse->DeclareField(QString::fromLatin1(f));

    auto* lay = new QVBoxLayout(this);
    auto* info = new QLabel(QStringLiteral("En variant uten egen verdi bruker verdien som er gitt på produktet. "
                                           "\"Endre alle varianter\" gir beskrivelsen til alle varianter."),
                            this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    lay->addWidget(info);
    auto* bar = new QHBoxLayout;
    btnLeggTil = ostrel::ui::AddButton(this, bar, "btnLeggTil", QStringLiteral("Legg til beskrivelse"));
    btnSlett = ostrel::ui::AddButton(this, bar, "btnSlett", QStringLiteral("Slett beskrivelse"));
    btnEndreVarebeskrivelser = ostrel::ui::AddButton(this, bar, "btnEndreVarebeskrivelser", QStringLiteral("Endre varebeskrivelser"));
    chkEndreAlleVarianter = new QCheckBox(QStringLiteral("Endre alle varianter"), this);
    chkEndreAlleVarianter->setObjectName(QStringLiteral("chkEndreAlleVarianter"));
    bar->addWidget(chkEndreAlleVarianter);
    bar->addStretch();
    lay->addLayout(bar);
    auto* grid = new TGrid(this);
    grid->setObjectName(QStringLiteral("cxgrBeskrivelser"));
    viewBeskrivelser = new TGridView(grid, QStringLiteral("viewBeskrivelser"));
    viewBeskrivelser->SetDataSet(memVarebeskrivelse);
    AddViewColumns(viewBeskrivelser, {{"Bk_Id", "Kategori"},
                                      {"Vab_Gruppe", "Gruppe"},
                                      {"B_Navn", "Beskrivelse"},
                                      {"P_Vab_Info", "Info"},
                                      {"EndreAlleVarianter", "Endre alle varianter"}});
    for (TGridColumn* c : viewBeskrivelser->Columns())
        c->SetEditing(true);
    // Built on each call, so the choices follow the query when Load reopens it; while the query is
    // closed the list is just empty.
    viewBeskrivelser->ColumnByFieldName(QStringLiteral("Bk_Id"))->LookupItems = [this] {
        QList<std::pair<QVariant, QString>> items;
        for (int r = 0; qryKategorier->Active() && r < qryKategorier->RecordCount(); ++r)
            items.append({qryKategorier->CellValue(r, 0), qryKategorier->CellValue(r, 1).toString()});
        return items;
    };
    // The keys are real booleans because Load, LeggTil and the check box store booleans in this
    // field.
    viewBeskrivelser->ColumnByFieldName(QStringLiteral("EndreAlleVarianter"))->LookupItems = [] {
        return QList<std::pair<QVariant, QString>>{{false, QStringLiteral("Nei")}, {true, QStringLiteral("Ja")}};
    };
    lay->addWidget(grid, 2);
    memBeskrivelse = new QPlainTextEdit(this);
    memBeskrivelse->setObjectName(QStringLiteral("memBeskrivelse"));
    memBeskrivelse->setTabChangesFocus(false);
    // With this policy Qt emits customContextMenuRequested instead of showing the standard edit
    // menu, so pmMemo is the menu the user gets here.
    memBeskrivelse->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(memBeskrivelse, 1);
    // The memo edits the same field as the grid column "Beskrivelse", so a half-finished edit may
    // be pending when a button is pressed. That is why LeggTil, Lagre and the check box call
    // CheckBrowseMode first.
    FBinding = new TDBBinding(memVarebeskrivelse, this);
    FBinding->Bind(memBeskrivelse, QStringLiteral("B_Navn"));
    pmMemo = new QMenu(this);
    pmMemo->setObjectName(QStringLiteral("pmMemo"));
    pmiKonverterTilHtml = pmMemo->addAction(QStringLiteral("Konverter til HTML usortert liste"));
    pmiKonverterTilHtml->setObjectName(QStringLiteral("pmiKonverterTilHtml"));
    connect(memBeskrivelse, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmMemo->popup(memBeskrivelse->mapToGlobal(at)); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnLagre = ostrel::ui::AddButton(this, bottom, "btnLagre", QStringLiteral("Lagre"));
    btnAvbryt = ostrel::ui::AddButton(this, bottom, "btnAvbryt", QStringLiteral("Avbryt"));
    lay->addLayout(bottom);

    auto* scNew = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+N")), this);
    auto* scDelete = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+D")), this);
    connect(scNew, &QShortcut::activated, this, ostrel::ui::Guarded([this] { LeggTil(); }));
    connect(scDelete, &QShortcut::activated, this, ostrel::ui::Guarded([this] { Slett(); }));
    connect(btnLeggTil, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { LeggTil(); }));
    connect(btnSlett, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Slett(); }));
    connect(btnEndreVarebeskrivelser, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { EndreVarebeskrivelser(); }));
    connect(pmiKonverterTilHtml, &QAction::triggered, this, ostrel::ui::Guarded([this] { KonverterTilHtml(); }));
    // Connected to clicked, which Qt emits for a user's click but not for setChecked from code.
    // The new state is written to every row present now; rows added later start at false whatever
    // the box shows.
    connect(chkEndreAlleVarianter, &QCheckBox::clicked, this, ostrel::ui::Guarded([this](bool on) {
                TDataSet* m = memVarebeskrivelse;
                m->CheckBrowseMode();
                // The loop leaves the dataset past its last row, so the position is remembered and
                // the user returns to the line that was selected.
                const int keep = m->RecNo();
                for (m->First(); !m->Eof(); m->Next()) {
                    m->Edit();
                    m->FieldByName(QStringLiteral("EndreAlleVarianter"))->SetValue(on);
                    m->Post();
                }
                if (keep > 0)
                    m->SetRecNo(keep);
            }));
    // The order matters: when Lagre raises, SetModalResult is not reached, so the dialog stays
    // open with the lines still in it. mrOk therefore means that the commit went through.
    connect(btnLagre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                Lagre();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    resize(760, 520);
}

TfrmVarebeskrivelseDlg::~TfrmVarebeskrivelseDlg() = default;

bool TfrmVarebeskrivelseDlg::Execute(const QString& vaId)
{
    Load(vaId);
    return ShowModal() == TModalResult::mrOk;
}

void TfrmVarebeskrivelseDlg::EndreVarebeskrivelser()
{
    {
        // The inner block destroys the editor before the lines are read again.
        std::unique_ptr<TfrmEndreVarebeskrivelserDlg> dlg(CreateForm<TfrmEndreVarebeskrivelserDlg>(this));
        dlg->SetCurrentVA_ID(FVaId);
        dlg->ShowModal();
    }
    // Runs whatever way the editor was closed, and replaces all in-memory rows, including changes
    // not yet stored. Without placeholders only lines with a stored value come back, so the empty
    // category lines disappear.
    Load(FVaId, false);
}

void TfrmVarebeskrivelseDlg::Load(const QString& vaId, bool placeholders)
{
    FVaId = vaId;
    qryKategorier->Close();
    qryKategorier->Open();
    // Closing and reopening empties the in-memory set, so repeated loads do not pile up rows.
    memVarebeskrivelse->Close();
    memVarebeskrivelse->Open();
    const std::unique_ptr<TDataSet> valuesRows = kValues.Open({{QStringLiteral("Va_ID"), vaId}});
    TDataSet& values = *valuesRows;
    // Categories that already have at least one value. With categories 1, 2 and 3 offered and two
    // values in category 2, the set holds just 2; the dialog then shows the two values followed by
    // empty lines for 1 and 3, four rows in all.
    QSet<int> filled;
    // Fields missing from the hash stay unset, which is how an empty line gets only its category
    // and sort key. EndreAlleVarianter starts at false on every load, so the mark has to be set
    // again for each save.
    const auto add = [this](const QVariantHash& v) {
        memVarebeskrivelse->Append();
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            memVarebeskrivelse->FieldByName(it.key())->SetValue(it.value());
        memVarebeskrivelse->FieldByName(QStringLiteral("EndreAlleVarianter"))->SetValue(false);
        memVarebeskrivelse->Post();
    };
    for (values.First(); !values.Eof(); values.Next()) {
        const auto f = [&values](const char* name) { return values.FieldByName(QString::fromLatin1(name))->Value(); };
        filled.insert(f("Bk_Id").toInt());
        add({{QStringLiteral("Bk_Id"), f("Bk_Id")},
             {QStringLiteral("P_Vab_Info"), f("Vab_Info")},
             {QStringLiteral("B_Navn"), f("B_Navn")},
             {QStringLiteral("Vab_Gruppe"), f("Vab_Gruppe")},
             {QStringLiteral("Bk_Sortering"), f("Bk_Sortering")},
             {QStringLiteral("B_Sortering"), f("B_Sortering")}});
    }
    // An empty line for each offered category without a value, to fill in.
    for (int r = 0; placeholders && r < qryKategorier->RecordCount(); ++r)
        if (!filled.contains(qryKategorier->CellValue(r, 0).toInt()))
            add({{QStringLiteral("Bk_Id"), qryKategorier->CellValue(r, 0)},
                 {QStringLiteral("Bk_Sortering"), qryKategorier->CellValue(r, 2)}});
    // Appending leaves the last row current; this puts the grid and the memo on the first line.
    memVarebeskrivelse->First();
}

// Adds an empty line in the same category as the current one. With the current row at Bk_Id 4 and
// Bk_Sortering 20, the new row gets 4 and 20 and no text. In an empty list both stay null and the
// user picks the category in the grid.
void TfrmVarebeskrivelseDlg::LeggTil()
{
    TDataSet* m = memVarebeskrivelse;
    m->CheckBrowseMode();
    // Both values must be read before Append, which makes the new row the current one.
    const QVariant kategori = m->IsEmpty() ? QVariant() : m->FieldByName(QStringLiteral("Bk_Id"))->Value();
    const QVariant sortering = m->IsEmpty() ? QVariant() : m->FieldByName(QStringLiteral("Bk_Sortering"))->Value();
    m->Append();
    m->FieldByName(QStringLiteral("Bk_Id"))->SetValue(kategori);
    m->FieldByName(QStringLiteral("Bk_Sortering"))->SetValue(sortering);
    m->FieldByName(QStringLiteral("EndreAlleVarianter"))->SetValue(false);
    m->Post();
    memBeskrivelse->setFocus();
}

// Removes the row from memory only. The database learns of it at the next Lagre, because the line
// is then absent from the staging table.
void TfrmVarebeskrivelseDlg::Slett()
{
    TDataSet* m = memVarebeskrivelse;
    if (m->IsEmpty())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Vil du fjerne beskrivelsen som er valgt fra varen?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    m->Delete();
}

void TfrmVarebeskrivelseDlg::KonverterTilHtml()
{
    // Taken from the memo rather than the field, so text just typed counts even if it has not
    // reached the dataset. Blank text returns early and creates no empty list.
    const QString text = memBeskrivelse->toPlainText();
    if (text.trimmed().isEmpty())
        return;
    TDataSet* m = memVarebeskrivelse;
    // A row already being edited or inserted keeps its pending changes; only a row at rest has to
    // be put into edit state before SetValue.
    if (m->State() == TDataSetState::dsBrowse)
        m->Edit();
    m->FieldByName(QStringLiteral("B_Navn"))->SetValue(ostrel::articles::HtmlUnorderedList(text));
    m->Post();
}

void TfrmVarebeskrivelseDlg::Lagre()
{
    TDataSet* m = memVarebeskrivelse;
    // Settles a pending edit first, since the loop below reads the stored cells of each row.
    m->CheckBrowseMode();
    const QVariant product = kProduct.Value({{QStringLiteral("Va"), FVaId}});
    // Everything from here to Commit succeeds or fails together; an exception on the way skips the
    // commit. The delete clears lines left by an earlier save on the same connection, which would
    // otherwise be applied again.
    TScopedTransaction tx(kMainConnection);
    // The lines go to this connection's own staging table, which no other user sees.
    kMakeStaging.Exec();
    // The staging table exists only on this connection once made, so its two statements stay
    // beside the code: the self-check could not prepare them as named statements.
    TDataSet::Exec(kMainConnection, QStringLiteral("delete from pg_temp.insVarebeskrivelse where Vab_P_ID = :P or Vab_Va_Id = :Va"),
                   {{QStringLiteral("P"), product}, {QStringLiteral("Va"), FVaId}});
    // Reads by row number instead of First and Next, so the current row, and with it the memo,
    // does not move during the save.
    for (int r = 0; r < m->RecordCount(); ++r) {
        const auto cell = [m, r](const char* name) { return m->CellValue(r, m->FieldByName(QString::fromLatin1(name))->Index()); };
        // Lines that are empty or only spaces are not sent. Untouched placeholders thus never
        // become values, and blanking a stored text has the same effect as deleting its line. Of
        // five rows with two blank, three are inserted.
        if (cell("B_Navn").toString().trimmed().isEmpty())
            continue;
        // Every line carries both the product and the article. The two sort fields are for the
        // dialog alone and are not sent; an unset EndreAlleVarianter goes in as false.
        TDataSet::Exec(kMainConnection,
                       QStringLiteral("insert into pg_temp.insVarebeskrivelse (Vab_P_ID, Vab_Va_Id, B_Bk_Id, B_Navn, Vab_Info, "
                                      "Vab_Gruppe, Vab_EndreAlleVarianter) values (:P, :Va, :Bk, :Navn, :Info, :Gruppe, :Alle)"),
                       {{QStringLiteral("P"), product},
                        {QStringLiteral("Va"), FVaId},
                        {QStringLiteral("Bk"), cell("Bk_Id")},
                        {QStringLiteral("Navn"), cell("B_Navn")},
                        {QStringLiteral("Info"), cell("P_Vab_Info")},
                        {QStringLiteral("Gruppe"), cell("Vab_Gruppe")},
                        {QStringLiteral("Alle"), cell("EndreAlleVarianter").toBool()}});
    }
    // Only this call is wrapped, so that the database's own reason reaches the user inside the
    // heading "Feil ved lagring (...)". Errors from the earlier statements pass through unchanged.
    // Rethrowing also leaves the function before Commit.
    try {
        kSave.Exec({{QStringLiteral("Va"), FVaId}});
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Feil ved lagring (%1)").arg(e.Message()));
    }
    tx.Commit();
}
