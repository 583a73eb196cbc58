/*
 * Links shelves to an article within one warehouse, by buttons or by scanned shelf codes. Typing
 * an article number sets FVa_id and restarts a timer; after a pause LoadArticle looks the article
 * up, sets FFound and opens the shelf lists. Moving in a shelf list runs FollowShelf, which shows
 * the other articles on that shelf. Changes go through database functions run by
 * RunShelfStatement, and the affected lists are then read again. The steps share the chosen
 * warehouse, FVa_id and FFound: the shelf lists need a warehouse other than 0 and a found article.
 */
#include "tvelgreolform.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/articletoolinterfaces.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using ostrel::ui::Guarded;

namespace {

const char* const kLagerkasser = "TLagerKasseForm";
const char* const kHistorikk = "TfrmPlasseringshistorikk";
const char* const kEtikett = "TfrmVareEtikett";

const TStatement kHovedlager{{.Name = "TVelgReolForm.Hovedlager", .SQL = "select In_Hoved_Ik_Ku_ID from Innstillinger limit 1"}};
// The article by its number, else by one of its aliases (barcodes).
const TStatement kFinnVare{{.Name = "TVelgReolForm.FinnVare",
                            .SQL = R"(select x.Va_ID, x.Va_Navn, x.Va_P_ID from (
  select v.Va_ID::text as Va_ID, v.Va_Navn::text as Va_Navn, v.Va_P_ID, 0 as Rekkefolge from Vare v where v.Va_ID = :Va
  union all
  select v.Va_ID::text, v.Va_Navn::text, v.Va_P_ID, 1 from Varealias a join Vare v on v.Va_ID = a.Vr_Va_ID where a.Vr_ID = :Va) x
 order by x.Rekkefolge limit 1)",
                            .Params = {{"Va", TParamType::Text}}}};
// Leaves out the article itself, because GetArticleIdList puts that one first on its own; listed
// here too, it could be sent twice to the database function.
const TStatement kVarianter{{.Name = "TVelgReolForm.Varianter",
                             .SQL = "select Va_ID::text as Va_ID, Va_Navn::text as Va_Navn from Vare where Va_P_ID = :P and Va_ID <> :Va order by Va_ID",
                             .Params = {{"P", TParamType::Text}, {"Va", TParamType::Text}}}};
// The article numbers travel as one text parameter, an array literal cast to citext[], so one call
// handles any number of variants. citext compares without regard to case.
const TStatement kKoble{{.Name = "TVelgReolForm.Koble",
                         .SQL = "select dbo.VareReolKoble(:Ro, :Lager, cast(:Varer as citext[]))",
                         .Params = {{"Ro", TParamType::Text}, {"Lager", TParamType::Integer}, {"Varer", TParamType::Text}}}};
const TStatement kFrakoble{{.Name = "TVelgReolForm.Frakoble",
                            .SQL = "select dbo.VareReolFrakoble(:Ro, :Lager, cast(:Varer as citext[]))",
                            .Params = {{"Ro", TParamType::Text}, {"Lager", TParamType::Integer}, {"Varer", TParamType::Text}}}};
// The article goes in :Va and the ticked variants separately in :Varianter. The answer is read as
// a number, and Skann reloads when it is above 0.
const TStatement kSkann{{.Name = "TVelgReolForm.Skann",
                         .SQL = "select dbo.VareReolSkann(:Lager, :Va, :Ro, cast(:Varianter as citext[]))",
                         .Params = {{"Lager", TParamType::Integer}, {"Va", TParamType::Text}, {"Ro", TParamType::Text},
                                    {"Varianter", TParamType::Text}}}};

// The search is a prefix match without regard to case. It uses left() instead of like, so % and _
// are ordinary characters: "a1" finds "A1-03" but not "BA1", and an empty search field matches
// every shelf of the warehouse. :Ledige is 1 to leave out shelves that have a VareReol row and 0
// to switch that test off.
const char* const kAlleReolerSql = R"(select r.Ro_ID::text as Ro_ID, t.Ret_Navn::text as Ret_Navn, r.Ro_Ret_ID, r.Ro_Ik_Ku_ID
  from Reoler r
  left join ReolType t on t.Ret_ID = r.Ro_Ret_ID
 where r.Ro_Ik_Ku_ID = :Lager
   and lower(left(r.Ro_ID::text, length(cast(:Sok as text)))) = lower(cast(:Sok as text))
   and (:Ledige = 0 or not exists (select 1 from VareReol v where v.Vr_Ro_ID = r.Ro_ID and v.Vr_Ro_Ik_Ku_Id = r.Ro_Ik_Ku_ID))
 order by r.Ro_Ret_ID desc nulls last, r.Ro_ID)";
// SistTildelt is the newest VareReolEndring date with Vre_Handling 0 for this article and shelf,
// or null when there is none. Ro_ID and Vr_Ro_Ik_Ku_Id must keep these names in the result,
// because the data set's UpdateSQL finds the shelf by them.
const char* const kValgteReolerSql = R"(select v.Vr_Ro_ID::text as Ro_ID, t.Ret_Navn::text as Ret_Navn, r.Ro_Ret_ID,
       v.Vr_Ro_Ik_Ku_Id,
       (select max(e.Vre_UpdDato) from VareReolEndring e
         where e.Vre_Va_ID = v.Vr_Va_ID and e.Vre_Ro_ID = v.Vr_Ro_ID and e.Vre_Ro_Ik_Ku_Id = v.Vr_Ro_Ik_Ku_Id
           and e.Vre_Handling = 0) as SistTildelt,
       r.Re_Sortering
  from VareReol v
  join Reoler r on r.Ro_ID = v.Vr_Ro_ID and r.Ro_Ik_Ku_ID = v.Vr_Ro_Ik_Ku_Id
  left join ReolType t on t.Ret_ID = r.Ro_Ret_ID
 where v.Vr_Va_ID = :Va and v.Vr_Ro_Ik_Ku_Id = :Lager
 order by r.Ro_Ret_ID desc nulls last, v.Vr_Ro_ID, r.Re_Sortering)";
// One text serves two data sets, one beside each shelf list. The left join keeps a linked number
// that has no row in Vare, with an empty name.
const char* const kAndreVarerSql = R"(select v.Vr_Va_ID::text as Va_ID, a.Va_Navn::text as Va_Navn
  from VareReol v
  left join Vare a on a.Va_ID = v.Vr_Va_ID
 where v.Vr_Ro_ID = :Ro and v.Vr_Ro_Ik_Ku_Id = :Lager and v.Vr_Va_ID <> :Va
 order by v.Vr_Va_ID)";
// Vr_Status is read as Tom, the name from which the update statement takes the new value. As rows
// with status 1 are selected, one whose Tom has been changed drops out at the next opening.
const char* const kPlukkreolerSql = R"(select v.Vr_Ro_ID::text as Ro_ID, v.Vr_Va_ID::text as Va_ID, v.Vr_Status as Tom, v.Vr_Ro_Ik_Ku_Id
  from VareReol v
  join Reoler r on r.Ro_ID = v.Vr_Ro_ID and r.Ro_Ik_Ku_ID = v.Vr_Ro_Ik_Ku_Id
 where r.Ro_Ret_ID = 2 and v.Vr_Ro_Ik_Ku_Id = :Lager and v.Vr_Status = 1
 order by v.Vr_Ro_ID, v.Vr_Va_ID)";

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

TGridView* AddGrid(QWidget* parent, QLayout* layout, const char* grid, const char* view, TDataSet* data,
                   const QList<std::pair<const char*, const char*>>& columns)
{
    auto* g = new TGrid(parent, QString::fromLatin1(grid));
    TGridView* v = g->AddView(QString::fromLatin1(view));
    v->AddColumns(columns);
    v->SetDataSet(data);
    layout->addWidget(g);
    return v;
}

// Closes first so that the new parameters apply to a fresh query. It does not itself end an edit
// in the data set; that is up to the caller.
void Reopen(TDataSet* ds, const QVariantHash& params)
{
    ds->Close();
    for (auto it = params.begin(); it != params.end(); ++it)
        ds->ParamByName(it.key()).SetValue(it.value());
    ds->Open();
}

// Gives an empty string for a closed or empty data set, so callers can test the text instead of
// the data set's state.
QString Field(const TDataSet* ds, const char* name)
{
    return ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QString::fromLatin1(name))->AsString().trimmed() : QString();
}

QString SettingsGroup()
{
    return ostrel::ui::WindowKey(QStringLiteral("VelgReolForm"));
}

} // namespace

TVelgReolForm::TVelgReolForm(QWidget* parent) : TfrmGenericMDIForm(parent)
{
    setObjectName(QStringLiteral("VelgReolForm"));
    // The assignments below pick from the result by index, so a data set added in the middle of
    // this list shifts those after it. memAndreVarer has no SQL: its fields are declared below and
    // LoadOtherVariants fills its rows.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "memAndreVarer"},
               {.Name = "qryAlleReoler", .SQL = QString::fromLatin1(kAlleReolerSql)},
               {.Name = "qryValgteReoler", .SQL = QString::fromLatin1(kValgteReolerSql),
                .Fields = {{.Name = "SistTildelt", .DisplayFormat = "dd.mm.yyyy hh:nn"}}},
               {.Name = "qryAndreVarerAlle", .SQL = QString::fromLatin1(kAndreVarerSql)},
               {.Name = "qryAndreVarerValgte", .SQL = QString::fromLatin1(kAndreVarerSql)},
               {.Name = "qryPlukkreoler", .SQL = QString::fromLatin1(kPlukkreolerSql)}});
    memAndreVarer = sets[0];
    qryAlleReoler = sets[1];
    qryValgteReoler = sets[2];
    qryAndreVarerAlle = sets[3];
    qryAndreVarerValgte = sets[4];
    qryPlukkreoler = sets[5];
    memAndreVarer->DeclareField(QStringLiteral("Va_Id"), TFieldType::ftString)->Size = 15;
    memAndreVarer->DeclareField(QStringLiteral("Va_Navn"), TFieldType::ftString)->Size = 100;
    memAndreVarer->DeclareField(QStringLiteral("Valgt"), TFieldType::ftBoolean);
    // "Sortering" is the shelf's own: 0 stores none.
    qryValgteReoler->UpdateSQL = QStringLiteral(
        "update Reoler set Re_Sortering = nullif(cast(:Re_Sortering as integer), 0) where Ro_ID = :Ro_ID and Ro_Ik_Ku_ID = :Vr_Ro_Ik_Ku_Id");
    // "Tom": the pick location reported empty, stored at once.
    qryPlukkreoler->UpdateSQL = QStringLiteral(
        "update VareReol set Vr_Status = cast(:Tom as smallint) where Vr_Ro_ID = :Ro_ID and Vr_Ro_Ik_Ku_Id = :Vr_Ro_Ik_Ku_Id and Vr_Va_ID = :Va_ID");

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    splTop = new QSplitter(Qt::Vertical, body);
    splTop->setObjectName(QStringLiteral("splTop"));
    layout->addWidget(splTop, 1);

    // The upper part: warehouse, article, scan field and the other variants.
    auto* upper = new QWidget(splTop);
    upper->setObjectName(QStringLiteral("pnlTop"));
    auto* head = new QGridLayout(upper);
    head->addWidget(new QLabel(QStringLiteral("Lager:"), upper), 0, 0);
    cbLager = new QComboBox(upper);
    cbLager->setObjectName(QStringLiteral("cbLager"));
    ostrel::ui::BindLookup(cbLager, QStringLiteral("AvdelingUtenTom"));
    head->addWidget(cbLager, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Varenummer:"), upper), 1, 0);
    edtVarenummer = new QLineEdit(upper);
    edtVarenummer->setObjectName(QStringLiteral("edtVarenummer"));
    head->addWidget(edtVarenummer, 1, 1);
    edtVarenavn = new QLineEdit(upper);
    edtVarenavn->setObjectName(QStringLiteral("edtVarenavn"));
    edtVarenavn->setReadOnly(true);
    head->addWidget(edtVarenavn, 1, 2);
    lblIkkeFunnet = new QLabel(QStringLiteral("Ikke funnet"), upper);
    lblIkkeFunnet->setObjectName(QStringLiteral("lblIkkeFunnet"));
    lblIkkeFunnet->setStyleSheet(QStringLiteral("color: red"));
    lblIkkeFunnet->hide();
    head->addWidget(lblIkkeFunnet, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Skann:"), upper), 2, 0);
    edtSkann = new QLineEdit(upper);
    edtSkann->setObjectName(QStringLiteral("edtSkann"));
    head->addWidget(edtSkann, 2, 1);
    auto* forklaring = new QLabel(
        QStringLiteral("Skann strekkoden på reolen. Hvis reolen er koblet til varen så fjernes koblingen, ellers legges den til."), upper);
    forklaring->setWordWrap(true);
    head->addWidget(forklaring, 2, 2, 1, 2);
    auto* varianter = new QGroupBox(QStringLiteral("Velg andre varianter som skal kobles/frakobles samtidig som valgt vare"), upper);
    varianter->setObjectName(QStringLiteral("gbAndreVarianter"));
    auto* varLayout = new QVBoxLayout(varianter);
    viewAndreVarer = AddGrid(varianter, varLayout, "grdAndreVarer", "viewAndreVarer", memAndreVarer,
                             {{"Va_Id", "Varenummer"}, {"Va_Navn", "Navn"}});
    viewAndreVarer->AddColumns({{"Valgt", "Valgt"}}, true);
    auto* varButtons = new QHBoxLayout;
    btnVelgAlle = Button(varianter, "btnVelgAlle", QStringLiteral("Velg alle"));
    btnVelgIngen = Button(varianter, "btnVelgIngen", QStringLiteral("Velg ingen"));
    varButtons->addWidget(btnVelgAlle);
    varButtons->addWidget(btnVelgIngen);
    varButtons->addStretch();
    varLayout->addLayout(varButtons);
    head->addWidget(varianter, 3, 0, 1, 4);
    head->setColumnStretch(2, 1);

    // The lower part: all shelves, the buttons, the article's shelves, the empty pick shelves.
    auto* lower = new QGroupBox(QStringLiteral("Koble/frakoble reol"), splTop);
    lower->setObjectName(QStringLiteral("gbKobleReol"));
    auto* lowLayout = new QHBoxLayout(lower);
    auto* alle = new QGroupBox(QStringLiteral("Alle reoler"), lower);
    auto* alleLayout = new QVBoxLayout(alle);
    auto* sok = new QHBoxLayout;
    sok->addWidget(new QLabel(QStringLiteral("Søk"), alle));
    edtSok = new QLineEdit(alle);
    edtSok->setObjectName(QStringLiteral("edtSok"));
    sok->addWidget(edtSok);
    cbKunLedige = new QCheckBox(QStringLiteral("Vi&s kun ledige"), alle);
    cbKunLedige->setObjectName(QStringLiteral("cbKunLedige"));
    sok->addWidget(cbKunLedige);
    alleLayout->addLayout(sok);
    viewAlleReoler = AddGrid(alle, alleLayout, "grdAlleReoler", "viewAlleReoler", qryAlleReoler, {{"Ro_ID", "Reol"}, {"Ret_Navn", "Reoltype"}});
    alleLayout->addWidget(new QLabel(QStringLiteral("Andre varer på denne reol"), alle));
    viewAndreVarerAlle = AddGrid(alle, alleLayout, "grdAndreVarerAlle", "viewAndreVarerAlle", qryAndreVarerAlle,
                                 {{"Va_ID", "Varenummer"}, {"Va_Navn", "Navn"}});
    actFjernVare = new QAction(QStringLiteral("Fjern vare fra denne reol"), viewAndreVarerAlle);
    actFjernVare->setObjectName(QStringLiteral("actFjernVare"));
    auto* fjernMeny = new QMenu(viewAndreVarerAlle);
    fjernMeny->addAction(actFjernVare);
    viewAndreVarerAlle->SetPopupMenu(fjernMeny);
    lowLayout->addWidget(alle, 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    btnLeggTil = Button(lower, "btnLeggTil", QStringLiteral(">>"));
    btnLeggTil->setToolTip(QStringLiteral("Knytte en reol til en vare"));
    btnFjern = Button(lower, "btnFjern", QStringLiteral("<<"));
    btnFjern->setToolTip(QStringLiteral("Fjerne en reol fra en vare"));
    middle->addWidget(btnLeggTil);
    middle->addWidget(btnFjern);
    middle->addStretch();
    lowLayout->addLayout(middle);

    auto* valgte = new QGroupBox(QStringLiteral("Valgte reoler"), lower);
    auto* valgteLayout = new QVBoxLayout(valgte);
    viewValgteReoler = AddGrid(valgte, valgteLayout, "grdValgteReoler", "viewValgteReoler", qryValgteReoler,
                               {{"Ret_Navn", "Reoltype"}, {"Ro_ID", "Reol"}, {"SistTildelt", "Sist tildelt"}});
    viewValgteReoler->AddColumns({{"Re_Sortering", "Sortering"}}, true);
    viewValgteReoler->GroupBy(viewValgteReoler->ColumnByFieldName(QStringLiteral("Ret_Navn")));
    valgteLayout->addWidget(new QLabel(QStringLiteral("Andre varer på denne reol"), valgte));
    viewAndreVarerValgte = AddGrid(valgte, valgteLayout, "grdAndreVarerValgte", "viewAndreVarerValgte", qryAndreVarerValgte,
                                   {{"Va_ID", "Varenummer"}, {"Va_Navn", "Navn"}});
    lowLayout->addWidget(valgte, 1);

    auto* plukk = new QGroupBox(QStringLiteral("Plukkreoler"), lower);
    auto* plukkLayout = new QVBoxLayout(plukk);
    viewPlukkreoler = AddGrid(plukk, plukkLayout, "grdPlukkreoler", "viewPlukkreoler", qryPlukkreoler,
                              {{"Ro_ID", "Reol"}, {"Va_ID", "Varenummer"}});
    viewPlukkreoler->AddColumns({{"Tom", "Tom"}}, true);
    btnOppfrisk = Button(plukk, "btnOppfrisk", QStringLiteral("&Oppfrisk"));
    plukkLayout->addWidget(btnOppfrisk);
    lowLayout->addWidget(plukk, 1);

    // The upper part keeps its height when the window grows; the lists take the rest.
    splTop->setStretchFactor(0, 0);
    splTop->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    btnOK = Button(body, "btnOK", QStringLiteral("&OK"));
    btnOK->hide();
    btnLagerkasser = Button(body, "btnLagerkasser", QStringLiteral("Lagerkasser"));
    btnLagEtikett = Button(body, "btnLagEtikett", QStringLiteral("Lag etikett"));
    btnHistorikk = Button(body, "btnHistorikk", QStringLiteral("Plasseringshistorikk..."));
    btnHjelp = Button(body, "btnHjelp", QStringLiteral("&Hjelp"));
    for (QPushButton* b : {btnOK, btnLagerkasser, btnLagEtikett, btnHistorikk})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnHjelp);
    layout->addLayout(buttons);
    // The windows these buttons open are offered where they are there.
    btnLagerkasser->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kLagerkasser)) ||
                               TPartRegistry::Contains(QString::fromLatin1(kLagerkasser)));
    btnHistorikk->setVisible(TPartRegistry::Contains(QString::fromLatin1(kHistorikk)));
    btnLagEtikett->setVisible(TPartRegistry::Contains(QString::fromLatin1(kEtikett)));
    SetupFrame(body, QStringLiteral("Tildeling av lokasjon"));
    resize(1200, 800);

    tmrSok = new QTimer(this);
    tmrSok->setObjectName(QStringLiteral("tmrSok"));
    connect(tmrSok, &QTimer::timeout, this, Guarded([this] { Tick(); }));
    connect(edtVarenummer, &QLineEdit::textChanged, this, [this](const QString& text) { ArticleChanged(text); });
    // The pick shelves depend on the warehouse alone and are read at once; the article's lists go
    // through the same pause as typing.
    connect(cbLager, &QComboBox::currentIndexChanged, this, Guarded([this] {
                OpenPlukkreoler();
                ArticleChanged(edtVarenummer->text());
            }));
    // Searches at each keystroke without a pause, but not before an article is found, since the
    // shelf lists belong to an article.
    connect(edtSok, &QLineEdit::textChanged, this, Guarded([this] {
                if (FFound)
                    Reopen(qryAlleReoler, {{QStringLiteral("Lager"), Lager()}, {QStringLiteral("Sok"), edtSok->text()},
                                           {QStringLiteral("Ledige"), cbKunLedige->isChecked() ? 1 : 0}});
            }));
    // Sends the search field's signal with unchanged text, so the tick box runs the search handler
    // and both filters are applied in one place.
    connect(cbKunLedige, &QCheckBox::toggled, edtSok, [this] { emit edtSok->textChanged(edtSok->text()); });
    connect(btnVelgAlle, &QPushButton::clicked, this, Guarded([this] { SetAllOtherVariants(true); }));
    connect(btnVelgIngen, &QPushButton::clicked, this, Guarded([this] { SetAllOtherVariants(false); }));
    connect(btnLeggTil, &QPushButton::clicked, this, Guarded([this] { LeggTil(); }));
    connect(btnFjern, &QPushButton::clicked, this, Guarded([this] { Fjern(); }));
    connect(actFjernVare, &QAction::triggered, this, Guarded([this] { FjernVareFraReol(); }));
    // Enter makes QLineEdit send returnPressed and then editingFinished. Skann empties the field
    // before it calls the database, so the second signal finds no text. Otherwise one scan would
    // run twice, and the second run would undo what the first had done.
    connect(edtSkann, &QLineEdit::returnPressed, this, Guarded([this] { Skann(edtSkann->text()); }));
    // Leaving the field empty sets FScanLeft, after which LoadAfterPause no longer moves the focus
    // here, and the user can go on in the other fields.
    connect(edtSkann, &QLineEdit::editingFinished, this, Guarded([this] {
                if (edtSkann->text().trimmed().isEmpty())
                    FScanLeft = true;
                else
                    Skann(edtSkann->text());
            }));
    connect(btnOppfrisk, &QPushButton::clicked, this, Guarded([this] {
                qryPlukkreoler->CheckBrowseMode();
                OpenPlukkreoler();
            }));
    connect(viewPlukkreoler, &TGridView::RowDoubleClicked, this, [this] {
        const QString va = Field(qryPlukkreoler, "Va_ID");
        if (!va.isEmpty())
            edtVarenummer->setText(va);
    });
    // Two signals are needed: currentChanged for a move to another row, and dataReset for a newly
    // read list.
    connect(qryAlleReoler, &TDataSet::currentChanged, this, Guarded([this] { FollowShelf(qryAlleReoler, qryAndreVarerAlle); }));
    connect(qryAlleReoler, &TDataSet::dataReset, this, Guarded([this] { FollowShelf(qryAlleReoler, qryAndreVarerAlle); }));
    connect(qryValgteReoler, &TDataSet::currentChanged, this, Guarded([this] { FollowShelf(qryValgteReoler, qryAndreVarerValgte); }));
    connect(qryValgteReoler, &TDataSet::dataReset, this, Guarded([this] { FollowShelf(qryValgteReoler, qryAndreVarerValgte); }));
    // Stops the timer so that no waiting lookup runs while the dialog closes, and ends an edit of
    // Sortering before the result is set.
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                tmrSok->stop();
                qryValgteReoler->CheckBrowseMode();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnHjelp, &QPushButton::clicked, this, [this] {
        if (IsModal())
            SetModalResult(TModalResult::mrCancel);
    });
    connect(btnLagEtikett, &QPushButton::clicked, this, Guarded([this] {
                std::unique_ptr<QWidget> made(TPartRegistry::Create(QString::fromLatin1(kEtikett), this));
                if (auto* etikett = dynamic_cast<IArticleLabel*>(made.get()))
                    etikett->ExecuteArticle(FVa_id);
            }));
    connect(btnHistorikk, &QPushButton::clicked, this, Guarded([this] {
                std::unique_ptr<QWidget> made(TPartRegistry::Create(QString::fromLatin1(kHistorikk), this));
                if (auto* historikk = dynamic_cast<IArticleInDepartment*>(made.get()))
                    historikk->ShowMe(edtVarenummer->text().trimmed(), Lager());
            }));
    connect(btnLagerkasser, &QPushButton::clicked, this, Guarded([this] {
                const QString cls = QString::fromLatin1(kLagerkasser);
                // In the main window the class is opened as a window of its own, with no article
                // passed. From the modal dialog a part is made when one is registered, given the
                // article and warehouse, and destroyed when the handler ends.
                if (IsModeless || !TPartRegistry::Contains(cls)) {
                    TApplicationContext::Instance().OpenMdiClass(cls);
                    return;
                }
                std::unique_ptr<QWidget> made(TPartRegistry::Create(cls, this));
                if (auto* kasser = dynamic_cast<IArticleInDepartment*>(made.get()))
                    kasser->ShowMe(edtVarenummer->text().trimmed(), Lager());
            }));
}

TVelgReolForm::~TVelgReolForm() = default;

// ShowMe calls this directly, so a further call must do nothing. The base class runs first because
// OpenPlukkreoler returns early until IsCreated() is true. The buttons start disabled as no
// article is loaded yet.
void TVelgReolForm::FormCreate()
{
    if (IsCreated())
        return;
    TfrmGenericMDIForm::FormCreate();
    memAndreVarer->Open();
    btnLagEtikett->setEnabled(false);
    btnHistorikk->setEnabled(false);
    btnVelgAlle->setEnabled(false);
    btnVelgIngen->setEnabled(false);
    btnLeggTil->setEnabled(false);
    btnFjern->setEnabled(false);
    actFjernVare->setEnabled(false);
    const QVariant hoved = kHovedlager.Value();
    if (!hoved.isNull())
        SetLager(hoved.toInt());
    // Needed even after SetLager: without a main warehouse, or when the combo already stood on it,
    // no change of index is signalled and the list would stay closed.
    OpenPlukkreoler();
    LoadSplitterHeight();
}

// Without a warehouse LoadAfterPause refuses to load, so the focus starts where one can be chosen.
void TVelgReolForm::showEvent(QShowEvent* event)
{
    TfrmGenericMDIForm::showEvent(event);
    if (Lager() == 0)
        cbLager->setFocus();
}

void TVelgReolForm::FormClose()
{
    SaveSplitterHeight();
    TfrmGenericMDIForm::FormClose();
}

// FormCreate comes first so that the main warehouse is chosen before the text starts the lookup.
// IsModeless steers what the Lagerkasser button does. The window flags are set before showing
// because Qt hides a widget whose flags change. The article is loaded by the timer, once the
// dialog is running.
void TVelgReolForm::ShowMe(const QString& vaId, int /*ikKuId*/)
{
    FormCreate();
    IsModeless = false;
    btnOK->show();
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    edtVarenummer->setText(vaId.trimmed());
    ShowModal();
}

// 0 stands for no warehouse chosen; showEvent, LoadAfterPause and Skann test for it.
int TVelgReolForm::Lager() const
{
    return cbLager->currentData().isNull() ? 0 : cbLager->currentData().toInt();
}

void TVelgReolForm::SetLager(int ikKuId)
{
    const int at = cbLager->findData(ikKuId);
    if (at >= 0)
        cbLager->setCurrentIndex(at);
}

// FVa_id follows the text at once, while FFound and the lists follow later, in LoadArticle.
// LeggTil and the warehouse combo call this with unchanged text to get a delayed reload.
void TVelgReolForm::ArticleChanged(const QString& text)
{
    FVa_id = text.trimmed();
    lblIkkeFunnet->hide();
    FSearch.Changed(tmrSok, TickInterval);
}

void TVelgReolForm::Tick()
{
    FSearch.Tick(tmrSok, LookupTicks, [this] { LoadAfterPause(); });
}

// The order of the tests matters: an emptied field just closes the lists, and the message about
// the warehouse comes only when there is an article to look up. The focus moves to the scan field
// until that field has been left once, and not while the window is hidden.
void TVelgReolForm::LoadAfterPause()
{
    if (FVa_id.isEmpty()) {
        // Nothing typed: no article, no lists.
        CloseShelves();
        return;
    }
    if (Lager() == 0)
        throw Exception(QStringLiteral("Du må velge det lageret du vil vise reoler for"));
    LoadArticle();
    if (!FScanLeft && isVisible())
        edtSkann->setFocus();
}

// Ends an edit in the article's shelves before closing, so a Sortering being typed is dealt with
// while its row is still there. The pick shelves stay open because they do not depend on the
// article.
void TVelgReolForm::CloseShelves()
{
    qryValgteReoler->CheckBrowseMode();
    for (TDataSet* ds : {qryAlleReoler, qryValgteReoler, qryAndreVarerAlle, qryAndreVarerValgte})
        ds->Close();
}

// Expects a found article in FVa_id and a chosen warehouse. The signals of the two shelf lists
// lead to FollowShelf, which fills the lists of other articles, so there is no call for them here.
void TVelgReolForm::OpenShelves()
{
    Reopen(qryAlleReoler, {{QStringLiteral("Lager"), Lager()}, {QStringLiteral("Sok"), edtSok->text()},
                           {QStringLiteral("Ledige"), cbKunLedige->isChecked() ? 1 : 0}});
    Reopen(qryValgteReoler, {{QStringLiteral("Lager"), Lager()}, {QStringLiteral("Va"), FVa_id}});
    viewValgteReoler->FullExpand();
    btnLeggTil->setEnabled(!qryAlleReoler->IsEmpty());
    btnFjern->setEnabled(!qryValgteReoler->IsEmpty());
}

// Keeps a list of other articles in step with its shelf list. If the shelf holds 100 and 200 and
// 100 is shown, the list has 200 and actFjernVare is enabled; if it holds 100 alone, the list is
// empty and the action is off. The list of all shelves governs adding and that action, the
// article's own list governs removing.
void TVelgReolForm::FollowShelf(TDataSet* shelves, TDataSet* others)
{
    if (!FFound || !shelves->Active() || shelves->IsEmpty()) {
        others->Close();
    } else {
        Reopen(others, {{QStringLiteral("Ro"), Field(shelves, "Ro_ID")}, {QStringLiteral("Lager"), Lager()},
                        {QStringLiteral("Va"), FVa_id}});
    }
    if (shelves == qryAlleReoler) {
        btnLeggTil->setEnabled(shelves->Active() && !shelves->IsEmpty());
        actFjernVare->setEnabled(others->Active() && !others->IsEmpty());
    } else {
        btnFjern->setEnabled(shelves->Active() && !shelves->IsEmpty());
    }
}

void TVelgReolForm::OpenPlukkreoler()
{
    if (!IsCreated())
        return;
    Reopen(qryPlukkreoler, {{QStringLiteral("Lager"), Lager()}});
}

void TVelgReolForm::ShowCaption(const QString& caption)
{
    // On the main window's tab, and as the title of the window shown modally.
    SetCaption(caption);
    setWindowTitle(caption);
}

// Reached after the pause and directly from Skann. The lists are closed first, so a number that is
// not found leaves no shelves of the previous article in view. FVa_id ends in the stored form: a
// typed "ab12" becomes "AB12" if the article is stored so, and a barcode becomes its article
// number.
void TVelgReolForm::LoadArticle()
{
    CloseShelves();
    const auto vare = kFinnVare.Open({{QStringLiteral("Va"), FVa_id}});
    // Must be set before OpenShelves, since the signals of the opened lists lead to FollowShelf,
    // which closes its list while FFound is false.
    FFound = !vare->IsEmpty();
    QVariant produkt;
    if (FFound) {
        const QString vaId = vare->FieldByName(QStringLiteral("Va_ID"))->AsString();
        produkt = vare->FieldByName(QStringLiteral("Va_P_ID"))->Value();
        if (vaId.compare(FVa_id, Qt::CaseInsensitive) != 0) {
            // Found by an alias: the field shows the article number (its change starts no lookup).
            FVa_id = vaId;
            const QSignalBlocker quiet(edtVarenummer);
            edtVarenummer->setText(vaId);
        } else {
            FVa_id = vaId;
        }
        lblIkkeFunnet->hide();
        edtVarenavn->setText(vare->FieldByName(QStringLiteral("Va_Navn"))->AsString());
        ShowCaption(QStringLiteral("Velg en eller flere reoler for: %1").arg(FVa_id));
        OpenShelves();
    } else {
        edtVarenavn->setText(QStringLiteral("<>"));
        lblIkkeFunnet->show();
        ShowCaption(QStringLiteral("Velg en eller flere reoler for: %1").arg(QStringLiteral("<Ikke funnet>")));
        btnLeggTil->setEnabled(false);
        btnFjern->setEnabled(false);
    }
    btnHistorikk->setEnabled(FFound);
    btnLagEtikett->setEnabled(FFound);
    // Called in both cases: for an unknown article produkt is still null, which empties the
    // variants and disables their buttons.
    LoadOtherVariants(produkt);
    if (FFound)
        edtVarenummer->selectAll();
}

// The memory data set is closed and reopened to start empty, and new rows begin unticked, so ticks
// do not survive a load. A null product means that there are no variants to offer.
void TVelgReolForm::LoadOtherVariants(const QVariant& productId)
{
    memAndreVarer->Close();
    memAndreVarer->Open();
    if (!productId.isNull() && productId.isValid()) {
        const auto andre = kVarianter.Open({{QStringLiteral("P"), productId}, {QStringLiteral("Va"), FVa_id}});
        for (andre->First(); !andre->Eof(); andre->Next()) {
            memAndreVarer->Append();
            memAndreVarer->FieldByName(QStringLiteral("Va_Id"))->SetValue(andre->FieldByName(QStringLiteral("Va_ID"))->AsString());
            memAndreVarer->FieldByName(QStringLiteral("Va_Navn"))->SetValue(andre->FieldByName(QStringLiteral("Va_Navn"))->AsString());
            memAndreVarer->FieldByName(QStringLiteral("Valgt"))->SetValue(false);
            memAndreVarer->Post();
        }
        memAndreVarer->First();
    }
    btnVelgAlle->setEnabled(!memAndreVarer->IsEmpty());
    btnVelgIngen->setEnabled(!memAndreVarer->IsEmpty());
}

// The shown article comes first, which Skann relies on, followed by the ticked variants: with 100
// shown, 101 ticked and 102 not, the result is 100, 101. CheckBrowseMode ends an edit first, so a
// tick just set counts. Rows are read by index, which leaves the grid's current row where it is.
QStringList TVelgReolForm::GetArticleIdList() const
{
    QStringList ids{FVa_id};
    memAndreVarer->CheckBrowseMode();
    const TField* va = memAndreVarer->FieldByName(QStringLiteral("Va_Id"));
    const TField* valgt = memAndreVarer->FieldByName(QStringLiteral("Valgt"));
    for (int r = 0; r < memAndreVarer->RecordCount(); ++r)
        if (memAndreVarer->CellValue(r, valgt->Index()).toBool())
            ids << memAndreVarer->CellValue(r, va->Index()).toString();
    return ids;
}

void TVelgReolForm::SetAllOtherVariants(bool on)
{
    memAndreVarer->CheckBrowseMode();
    for (memAndreVarer->First(); !memAndreVarer->Eof(); memAndreVarer->Next()) {
        memAndreVarer->Edit();
        memAndreVarer->FieldByName(QStringLiteral("Valgt"))->SetValue(on);
        memAndreVarer->Post();
    }
    memAndreVarer->First();
}

namespace {

QVariantList Variants(const QStringList& ids)
{
    QVariantList list;
    for (const QString& id : ids)
        list << id;
    return list;
}

// One statement in its own transaction: the article and its variants move together.
int RunShelfStatement(const TStatement& statement, const QVariantHash& args)
{
    // An exception from the statement skips Commit. The function's answer is read as an int, and a
    // null counts as 0.
    TScopedTransaction tx(statement.ConnectionName());
    const int changed = statement.Value(args).toInt();
    tx.Commit();
    return changed;
}

} // namespace

// Links the current row of the list of all shelves. The reload goes through ArticleChanged and its
// pause, and as a full load it also clears the ticks on the variants.
void TVelgReolForm::LeggTil()
{
    if (!FFound || !qryAlleReoler->Active() || qryAlleReoler->IsEmpty())
        return;
    RunShelfStatement(kKoble, {{QStringLiteral("Ro"), Field(qryAlleReoler, "Ro_ID")},
                               {QStringLiteral("Lager"), Lager()},
                               {QStringLiteral("Varer"), ArrayLiteral(Variants(GetArticleIdList()))}});
    ArticleChanged(edtVarenummer->text());
}

void TVelgReolForm::Fjern()
{
    if (!FFound || !qryValgteReoler->Active() || qryValgteReoler->IsEmpty())
        return;
    // Asked when the shelf type is named exactly Plukk. No is the preset answer, and anything but
    // Yes returns before the database is called.
    if (Field(qryValgteReoler, "Ret_Navn") == QLatin1String("Plukk") &&
        Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Du har valgt å slette en Plukk loksajon. Skal denne lokasjonen slettes?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    RunShelfStatement(kFrakoble, {{QStringLiteral("Ro"), Field(qryValgteReoler, "Ro_ID")},
                                  {QStringLiteral("Lager"), Lager()},
                                  {QStringLiteral("Varer"), ArrayLiteral(Variants(GetArticleIdList()))}});
    // Reads the shelves again at once without a new article lookup, so the ticks on the variants
    // stay, unlike after LeggTil.
    OpenShelves();
}

// Unlinks another article than the shown one, so that number alone is sent and the ticked variants
// are left out. The shown article keeps its shelves, which is why just the list of other articles
// is read again.
void TVelgReolForm::FjernVareFraReol()
{
    const QString va = Field(qryAndreVarerAlle, "Va_ID");
    const QString ro = Field(qryAlleReoler, "Ro_ID");
    if (va.isEmpty() || ro.isEmpty())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du fjerne varenummer %1 fra reol %2?").arg(va, ro),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    RunShelfStatement(kFrakoble, {{QStringLiteral("Ro"), ro}, {QStringLiteral("Lager"), Lager()},
                                  {QStringLiteral("Varer"), ArrayLiteral(QVariantList{va})}});
    FollowShelf(qryAlleReoler, qryAndreVarerAlle);
}

// The database function decides whether the scan adds or removes the link, and gets the ticked
// variants along with the article. Without an article or a warehouse the scan is dropped, after
// the field has been emptied.
void TVelgReolForm::Skann(const QString& roId)
{
    const QString ro = roId.trimmed();
    if (ro.isEmpty())
        return;
    const QSignalBlocker quiet(edtSkann);
    edtSkann->clear();
    const QString va = edtVarenummer->text().trimmed();
    if (va.isEmpty() || Lager() == 0)
        return;
    QStringList varianter = GetArticleIdList();
    // Takes off the shown article, which is sent in :Va. GetArticleIdList puts at least that entry
    // in the list, so there is one to remove.
    varianter.removeFirst();
    const int changed = RunShelfStatement(kSkann, {{QStringLiteral("Lager"), Lager()},
                                                   {QStringLiteral("Va"), va},
                                                   {QStringLiteral("Ro"), ro},
                                                   {QStringLiteral("Varianter"), ArrayLiteral(Variants(varianter))}});
    // With 0 the lists are left as they are. After a change the article is loaded directly, not
    // after the pause, so the result shows at once.
    if (changed > 0) {
        FScanLeft = false;
        LoadArticle();
        FScanLeft = true;
    }
}

void TVelgReolForm::LoadSplitterHeight()
{
    const auto s = ostrel::ui::UserSettings();
    s->beginGroup(SettingsGroup());
    // A missing or non-positive height leaves the splitter as the layout divides it.
    if (const auto height = ostrel::ui::StoredInt(*s, QStringLiteral("splTop")); height && *height > 0) {
        // The total is at least 100 more than the stored height, so the lower part gets room even
        // while the splitter is still small. A stored 300 in a splitter of 480 gives 300 and 180;
        // in one of 350 it gives 300 and 100.
        const int total = std::max(splTop->height(), *height + 100);
        splTop->setSizes({*height, total - *height});
    }
}

void TVelgReolForm::SaveSplitterHeight()
{
    const auto s = ostrel::ui::UserSettings();
    s->beginGroup(SettingsGroup());
    // value(0) gives 0 when there are no sizes; LoadSplitterHeight ignores a stored 0, as it does
    // for an upper part dragged shut.
    ostrel::ui::StoreValue(*s, QStringLiteral("splTop"), splTop->sizes().value(0));
}
