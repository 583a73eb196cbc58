/*
 * Edits an article's own description in one language and links general descriptions to it. Execute
 * sets the article and fills the language list the first time; Load then reads the article's text
 * and its linked descriptions for the chosen language. FLoading marks the time when the code
 * itself fills the fields, so that their change signals are not taken for the user's typing.
 * FLoadedText holds the text as last read or saved, and SavememVareProduktbeskrivelse writes only
 * when the editor differs from it. Links, in contrast, are written at once by Velg and Fjern,
 * which then read the linked list again.
 */
#include "tfravarebeskrivelse.h"

#include "viewcolumns.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowregistry.h"
#include "core/statements.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QSignalBlocker>

using ostrel::db::kMainConnection;

namespace {

// Pbs_Type 1 separates the article's own text from the general descriptions, which the lists below
// select with type 0. Should several texts match, the one with the lowest Pbs_ID is taken, so the
// choice is the same at each load.
const TStatement kText{{.Name = "TfraVarebeskrivelse.Tekst",
                        .SQL = "select p.Pbs_Tekst from Produktbeskrivelse p join ProduktVare pv on pv.Pv_Pbs_Id = p.Pbs_ID "
                               "and pv.Pv_Pbs_Spr_Id = p.Pbs_Spr_ID where pv.Pv_Va_Id = :Va and p.Pbs_Type = 1 and "
                               "p.Pbs_Spr_ID = :Spr order by p.Pbs_ID limit 1",
                        .Params = {{"Va", TParamType::Text}, {"Spr", TParamType::Text}}}};
const TStatement kSaveText{{.Name = "TfraVarebeskrivelse.LagreTekst",
                            .SQL = "select dbo.LagreVareProduktbeskrivelse(:Va, :Spr, :Tekst, :Id)",
                            .Params = {{"Va", TParamType::Text}, {"Spr", TParamType::Text}, {"Tekst", TParamType::Text},
                                       {"Id", TParamType::Integer}}}};
// Choosing a description that is already linked runs into the existing row and changes nothing, so
// Velg need not check for duplicates.
const TStatement kChoose{{.Name = "TfraVarebeskrivelse.Velg",
                          .SQL = "insert into ProduktVare (Pv_Va_Id, Pv_Pbs_Id, Pv_Pbs_Spr_Id) values (:Va, :Pbs, :Spr) on "
                                 "conflict do nothing",
                          .Params = {{"Va", TParamType::Text}, {"Pbs", TParamType::Integer}, {"Spr", TParamType::Text}}}};
// Deletes the link only; the general description itself remains for other articles. The language
// is part of the condition because a description is identified by its id and language together.
const TStatement kRemove{{.Name = "TfraVarebeskrivelse.Fjern",
                          .SQL = "delete from ProduktVare where Pv_Va_Id = :Va and Pv_Pbs_Id = :Pbs and Pv_Pbs_Spr_Id = :Spr",
                          .Params = {{"Va", TParamType::Text}, {"Pbs", TParamType::Integer}, {"Spr", TParamType::Text}}}};

const QString kStartSpraak = QStringLiteral("NO"); // the programs' language

// Serves both lists, so each of their queries must return Pbs_Navn and Pbs_Spr_ID. The caller gets
// the view and reaches the grid to lay out through Grid().
TGridView* MakeView(QWidget* owner, const char* grid, const char* view, TDataSet* data)
{
    auto* g = new TGrid(owner);
    g->setObjectName(QString::fromLatin1(grid));
    auto* v = new TGridView(g, QString::fromLatin1(view));
    v->SetDataSet(data);
    AddViewColumns(v, {{"Pbs_Navn", "Navn"}, {"Pbs_Spr_ID", "Språk"}});
    return v;
}

QLabel* Label(QWidget* owner, const char* name, const QString& text)
{
    auto* l = new QLabel(text, owner);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TfraVarebeskrivelse::TfraVarebeskrivelse(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraVarebeskrivelse"));
    // The available list has no parameters and covers every language, while the chosen list is
    // bound to one article and one language. Load therefore reopens only the second when either of
    // them changes.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryTilgjengelig",
                .SQL = "select Pbs_ID, Pbs_Navn, Pbs_Spr_ID, Pbs_Tekst from Produktbeskrivelse where Pbs_Type = 0 "
                       "order by Pbs_Navn, Pbs_ID"},
               {.Name = "qryValgte",
                .SQL = "select pv.Pv_Pbs_Id, p.Pbs_Navn, p.Pbs_Tekst, p.Pbs_Spr_ID from ProduktVare pv\n"
                       "join Produktbeskrivelse p on p.Pbs_ID = pv.Pv_Pbs_Id and p.Pbs_Spr_ID = pv.Pv_Pbs_Spr_Id\n"
                       "where pv.Pv_Va_Id = :Va_ID and p.Pbs_Type = 0 and p.Pbs_Spr_ID = :Spr_ID order by p.Pbs_Navn"}});
    // BuildDataSets returns the sets in the order of the definitions above, so these indexes must
    // follow any reordering there.
    qryTilgjengelig = sets[0];
    qryValgte = sets[1];

    auto* lay = new QGridLayout(this);
    lay->addWidget(Label(this, "lblSpraak", QStringLiteral("Språk:")), 0, 0);
    cbSpraak = new QComboBox(this);
    cbSpraak->setObjectName(QStringLiteral("cbSpraak"));
    lay->addWidget(cbSpraak, 0, 1);
    lay->addWidget(Label(this, "lblVareProduktbeskrivelse", QStringLiteral("Beskrivelser som gjelder kun denne varen")), 1, 0, 1, 2);
    memVareProduktbeskrivelse = new QPlainTextEdit(this);
    memVareProduktbeskrivelse->setObjectName(QStringLiteral("memVareProduktbeskrivelse"));
    lay->addWidget(memVareProduktbeskrivelse, 2, 0, 1, 2);
    lay->addWidget(Label(this, "lblValgte", QStringLiteral("Generelle beskrivelser knyttet til varen")), 3, 0, 1, 2);
    viewValgte = MakeView(this, "cxgrValgte", "viewValgte", qryValgte);
    lay->addWidget(viewValgte->Grid(), 4, 0, 1, 2);
    memValgt = new QPlainTextEdit(this);
    memValgt->setObjectName(QStringLiteral("memValgt"));
    memValgt->setReadOnly(true);
    lay->addWidget(memValgt, 5, 0, 1, 2);
    lay->addWidget(Label(this, "lblTilgjengelig", QStringLiteral("Generelle beskrivelser")), 0, 3);
    viewTilgjengelig = MakeView(this, "cxgrTilgjengelig", "viewTilgjengelig", qryTilgjengelig);
    lay->addWidget(viewTilgjengelig->Grid(), 1, 3, 5, 1);
    auto* buttons = new QVBoxLayout;
    btnVelg = new QPushButton(QStringLiteral("Velg"), this);
    btnVelg->setObjectName(QStringLiteral("btnVelg"));
    btnFjern = new QPushButton(QStringLiteral("Fjern"), this);
    btnFjern->setObjectName(QStringLiteral("btnFjern"));
    buttons->addStretch();
    buttons->addWidget(btnVelg);
    buttons->addWidget(btnFjern);
    buttons->addStretch();
    lay->addLayout(buttons, 1, 2, 5, 1);

    connect(cbSpraak, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] {
                if (!FLoading)
                    Load();
            }));
    // Typing puts the article into edit state, although the text is no field of the article data
    // set. The FLoading test is essential: setPlainText emits the same signal, and without the
    // test merely showing an article would start an edit.
    connect(memVareProduktbeskrivelse, &QPlainTextEdit::textChanged, this, ostrel::ui::Guarded([this] {
                if (FLoading || !ArticleDataSet || !ArticleDataSet->Active() || ArticleDataSet->IsEmpty())
                    return;
                // An article already being edited or inserted is left as it is; only one in browse
                // state needs the call.
                if (ArticleDataSet->State() == TDataSetState::dsBrowse)
                    ArticleDataSet->Edit();
            }));
    connect(btnVelg, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Velg(); }));
    connect(btnFjern, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Fjern(); }));
    // Both signals are needed: one follows the focus from row to row, the other covers opening and
    // closing, when the rows are replaced as a whole.
    connect(qryValgte, &TDataSet::currentChanged, this, [this] { ShowChosenText(); });
    connect(qryValgte, &TDataSet::dataReset, this, [this] { ShowChosenText(); });
    connect(viewTilgjengelig, &QAbstractItemView::doubleClicked, this, ostrel::ui::Guarded([this] {
                // The register of general descriptions, where it is built.
                if (qryTilgjengelig->Active() && !qryTilgjengelig->IsEmpty() &&
                    TWindowRegistry::Contains(QStringLiteral("TProduktbeskrivelseForm")))
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TProduktbeskrivelseForm"),
                                                              qryTilgjengelig->FieldByName(QStringLiteral("Pbs_ID"))->Value());
            }));
}

TfraVarebeskrivelse::~TfraVarebeskrivelse() = default;

void TfraVarebeskrivelse::Execute(const QString& vaId)
{
    FVaId = vaId;
    // The languages are bound once, at the first article. Later articles keep the language the
    // user has selected.
    if (ostrel::ui::LookupOf(cbSpraak).isEmpty()) {
        // Filling the list and selecting the start language would each fire currentIndexChanged
        // and load too early. With the signals blocked, the single Load below does the work.
        const QSignalBlocker block(cbSpraak);
        ostrel::ui::BindLookup(cbSpraak, QStringLiteral("SpraakNavnUtenTom"));
        // MatchFixedString compares without regard to case, so a key stored as "no" is found too.
        cbSpraak->setCurrentIndex(cbSpraak->findData(kStartSpraak, Qt::UserRole, Qt::MatchFixedString));
    }
    Load();
}

void TfraVarebeskrivelse::Load()
{
    FLoading = true;
    // The guard resets the flag on every way out, also when a query throws. A flag left on would
    // make the page ignore both typing and language changes.
    const auto done = qScopeGuard([this] { FLoading = false; });
    const QString spraak = cbSpraak->currentData().toString();
    // Opened at the first load and then kept, as its rows depend on neither article nor language.
    if (!qryTilgjengelig->Active())
        qryTilgjengelig->Open();
    qryValgte->Close();
    // Cleared before the read, so without an article the editor is emptied and does not keep the
    // previous article's text.
    FLoadedText.clear();
    if (!FVaId.isEmpty()) {
        qryValgte->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
        qryValgte->ParamByName(QStringLiteral("Spr_ID")).SetValue(spraak);
        qryValgte->Open();
        FLoadedText = kText.Value({{QStringLiteral("Va"), FVaId}, {QStringLiteral("Spr"), spraak}})
                          .toString();
    }
    memVareProduktbeskrivelse->setPlainText(FLoadedText);
}

// Writes under the language now selected in the combo. If "A" was loaded and the editor holds "B",
// "B" is saved and a second call does nothing. Emptying the editor counts as a change as well and
// is saved as an empty text.
void TfraVarebeskrivelse::SavememVareProduktbeskrivelse()
{
    const QString text = memVareProduktbeskrivelse->toPlainText();
    if (FVaId.isEmpty() || text == FLoadedText)
        return;
    // An id is fetched for every save, since nothing here records whether the article already has
    // a text of its own.
    kSaveText.Exec({{QStringLiteral("Va"), FVaId},
                    {QStringLiteral("Spr"), cbSpraak->currentData().toString()},
                    {QStringLiteral("Tekst"), text},
                    {QStringLiteral("Id"), dmDataModul->GetID(QStringLiteral("Pbs_ID"))}});
    // Updated only after the statement has succeeded. If it throws, the text still counts as
    // changed and the next call tries again.
    FLoadedText = text;
}

void TfraVarebeskrivelse::Velg()
{
    if (FVaId.isEmpty() || !qryTilgjengelig->Active() || qryTilgjengelig->IsEmpty())
        return;
    // The language comes from the description's own row and not from the combo, because the
    // available list mixes languages and the link needs the matching pair.
    kChoose.Exec({{QStringLiteral("Va"), FVaId},
                    {QStringLiteral("Pbs"), qryTilgjengelig->FieldByName(QStringLiteral("Pbs_ID"))->Value()},
                    {QStringLiteral("Spr"), qryTilgjengelig->FieldByName(QStringLiteral("Pbs_Spr_ID"))->Value()}});
    qryValgte->Refresh();
}

// Takes its key from the focused row of the chosen list, where the id is called Pv_Pbs_Id; the
// available list plays no part.
void TfraVarebeskrivelse::Fjern()
{
    if (FVaId.isEmpty() || !qryValgte->Active() || qryValgte->IsEmpty())
        return;
    kRemove.Exec({{QStringLiteral("Va"), FVaId},
                    {QStringLiteral("Pbs"), qryValgte->FieldByName(QStringLiteral("Pv_Pbs_Id"))->Value()},
                    {QStringLiteral("Spr"), qryValgte->FieldByName(QStringLiteral("Pbs_Spr_ID"))->Value()}});
    qryValgte->Refresh();
}

// Shows an empty text when the list is closed or has no rows, so the description of a removed link
// does not linger in the field.
void TfraVarebeskrivelse::ShowChosenText()
{
    memValgt->setPlainText(qryValgte->Active() && !qryValgte->IsEmpty()
                               ? qryValgte->FieldByName(QStringLiteral("Pbs_Tekst"))->AsString()
                               : QString());
}
