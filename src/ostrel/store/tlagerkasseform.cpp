/*
 * Links articles to storage boxes and boxes to shelf locations of the main warehouse, driven by
 * three scan fields. Enter or Tab in a field goes through eventFilter to Confirmed, which loads
 * the box, article or location and, in automatic mode, links or unlinks it. The loaded ids in
 * FKasse, FVare and FLokasjon are the shared state: the link methods and the buttons work on them,
 * and editing a field clears its id until it is confirmed again. A second tab lists the boxes and
 * reads the articles of a box when it is expanded. TLagerKasseForm puts the frame in a window,
 * either as an ordinary form or modally for one article.
 */
#include "tlagerkasseform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// The boxes stand in the main warehouse: the department of the settings row.
#define HOVEDLAGER "(select In_Hoved_Ik_Ku_ID from Innstillinger order by In_ID limit 1)"

// Shared by the grid of the scanned box and by the overview, so both show the same articles in the
// same order. The left join keeps a linked article number that has no row in Vare; its name is
// then null.
const char* const kKasseVarerSql =
    "select v.Valak_Va_Id::text as Valak_Va_Id, a.Va_Navn::text as Va_Navn"
    "  from VareLagerKasse v left join Vare a on a.Va_ID = v.Valak_Va_Id"
    " where v.Valak_Lak_Id = :Kasse order by v.Valak_Va_Id";

// LoadBox takes a returned row as proof that the box exists. The left join is therefore needed: a
// box without a location must still give a row, with both columns null.
const TStatement kKasse{{.Name = "TfraLagerKasse.Kasse",
                         .SQL = "select k.Lak_Ro_Id::text as Lokasjon, d.Ku_Adresse1::text as Lager"
                                "  from LagerKasse k left join Kunde d on d.Ku_ID = k.Lak_Ro_Ik_Ku_Id"
                                " where k.Lak_Id = :Kasse",
                         .Params = {{"Kasse", TParamType::Text}}}};
// A statement of its own, so that expanding a box in the overview leaves qryKasseVarer and the
// scanned box alone.
const TStatement kKasseVarer{
    {.Name = "TfraLagerKasse.KasseVarer", .SQL = kKasseVarerSql, .Params = {{"Kasse", TParamType::Text}}}};
// Va_ID is selected although it is also the search key, because LoadArticle keeps the number as
// the database returns it and not as it was scanned.
const TStatement kVare{{.Name = "TfraLagerKasse.Vare",
                        .SQL = "select Va_ID::text as Va_ID, Va_Navn::text as Va_Navn from Vare where Va_ID = :Va",
                        .Params = {{"Va", TParamType::Text}}}};
// The warehouse is part of the condition, so a shelf with the same id in another department is not
// accepted.
const TStatement kLokasjon{{.Name = "TfraLagerKasse.Lokasjon",
                            .SQL = "select r.Ro_ID::text from Reoler r where r.Ro_ID = :Reol and r.Ro_Ik_Ku_ID = " HOVEDLAGER,
                            .Params = {{"Reol", TParamType::Text}}}};
// LoadOverview reads the columns by position, so their order must follow the headers of
// tvOversikt. Reoler is joined on both shelf id and warehouse; on the id alone, a shelf id used in
// two warehouses would list the box twice.
const TStatement kOversikt{{.Name = "TfraLagerKasse.Oversikt",
                            .SQL = "select k.Lak_Id::text, k.Lak_Ro_Id::text, t.Ret_Navn::text, d.Ku_Adresse1::text"
                                   "  from LagerKasse k"
                                   "  left join Reoler r on r.Ro_ID = k.Lak_Ro_Id and r.Ro_Ik_Ku_ID = k.Lak_Ro_Ik_Ku_Id"
                                   "  left join ReolType t on t.Ret_ID = r.Ro_Ret_ID"
                                   "  left join Kunde d on d.Ku_ID = k.Lak_Ro_Ik_Ku_Id"
                                   " order by k.Lak_Id"}};

// A pair that conflicts with an existing row is skipped without an error, for instance when
// another user has linked it since the box was loaded.
const TStatement kKoble{{.Name = "TfraLagerKasse.Koble",
                         .SQL = "insert into VareLagerKasse (Valak_Lak_Id, Valak_Va_Id) values (:Kasse, :Va) on conflict do nothing",
                         .Params = {{"Kasse", TParamType::Text}, {"Va", TParamType::Text}}}};
const TStatement kFjernVare{{.Name = "TfraLagerKasse.FjernVare",
                             .SQL = "delete from VareLagerKasse where Valak_Lak_Id = :Kasse and Valak_Va_Id = :Va",
                             .Params = {{"Kasse", TParamType::Text}, {"Va", TParamType::Text}}}};
// Shelf id and warehouse together point out the shelf, so both are emptied in the same update.
const TStatement kFjernLokasjon{{.Name = "TfraLagerKasse.FjernLokasjon",
                                 .SQL = "update LagerKasse set Lak_Ro_Id = null, Lak_Ro_Ik_Ku_Id = null where Lak_Id = :Kasse",
                                 .Params = {{"Kasse", TParamType::Text}}}};
// Only onto a shelf of the main warehouse that exists.
const TStatement kTilLokasjon{{.Name = "TfraLagerKasse.TilLokasjon",
                               .SQL = "update LagerKasse k set Lak_Ro_Id = r.Ro_ID, Lak_Ro_Ik_Ku_Id = r.Ro_Ik_Ku_ID"
                                      "  from Reoler r"
                                      " where k.Lak_Id = :Kasse and r.Ro_ID = :Reol and r.Ro_Ik_Ku_ID = " HOVEDLAGER,
                               .Params = {{"Kasse", TParamType::Text}, {"Reol", TParamType::Text}}}};

const QString kVarenrField = QStringLiteral("Valak_Va_Id");

// The mark starts hidden. The Load methods show the "found" marks and the Close methods hide them
// again; the warning mark follows chkAutomatisk.
QLabel* Mark(QWidget* parent, const QString& name, QStyle::StandardPixmap pixmap)
{
    auto* mark = new QLabel(parent);
    mark->setObjectName(name);
    mark->setPixmap(parent->style()->standardIcon(pixmap).pixmap(16, 16));
    mark->hide();
    return mark;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* ScanField(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The grid gets its object name from the view: "viewKasseVarer" gives "grdKasseVarer". The view is
// returned because the data set belongs to it, while the caller places view->Grid() in the layout.
TGridView* ListView(QWidget* parent, const char* name, TDataSet* data,
                    const QList<std::pair<const char*, const char*>>& columns)
{
    auto* grid = new TGrid(parent, QString::fromLatin1(name).replace(QStringLiteral("view"), QStringLiteral("grd")));
    TGridView* view = grid->AddView(QString::fromLatin1(name));
    view->AddColumns(columns);
    view->SetDataSet(data);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// Gives an empty string when the data set is closed or has no rows, so FieldByName is not asked
// without a current row. The remove methods take an empty id as nothing to do.
QString Current(TDataSet* data, const QString& field)
{
    if (!data->Active() || data->RecordCount() == 0)
        return {};
    return data->FieldByName(field)->AsString();
}

} // namespace

TfraLagerKasse::TfraLagerKasse(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraLagerKasse"));
    const auto sets = BuildDataSets(
        this, {{.Name = "qryKasseVarer", .SQL = QString::fromLatin1(kKasseVarerSql)},
               {.Name = "qryVareKasser",
                .SQL = "select v.Valak_Lak_Id::text as Kasse, k.Lak_Ro_Id::text as Lokasjon,"
                       "       (select d.Ku_Adresse1::text from Kunde d where d.Ku_ID = " HOVEDLAGER ") as Lager"
                       "  from VareLagerKasse v join LagerKasse k on k.Lak_Id = v.Valak_Lak_Id"
                       " where v.Valak_Va_Id = :Va order by v.Valak_Lak_Id"},
               {.Name = "qryLokasjonKasser",
                .SQL = "select Lak_Id::text as Lak_Id from LagerKasse"
                       " where Lak_Ro_Id = :Reol and Lak_Ro_Ik_Ku_Id = " HOVEDLAGER " order by Lak_Id"}});
    // The positions follow the order of the declarations above, so a data set inserted there
    // shifts these indexes.
    qryKasseVarer = sets.at(0);
    qryVareKasser = sets.at(1);
    qryLokasjonKasser = sets.at(2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    outer->addWidget(pcMain);

    // --- scanning and linking ---------------------------------------------------------------
    tsAllkoering = new QWidget(pcMain);
    tsAllkoering->setObjectName(QStringLiteral("tsAllkoering"));
    pcMain->addTab(tsAllkoering, QStringLiteral("Koble"));
    auto* page = new QVBoxLayout(tsAllkoering);

    auto* handling = new QGroupBox(QStringLiteral("Handling"), tsAllkoering);
    handling->setObjectName(QStringLiteral("gbHandling"));
    auto* hl = new QHBoxLayout(handling);
    hl->addWidget(new QLabel(QStringLiteral("Velg neste handling"), handling));
    cbHandling = new QComboBox(handling);
    cbHandling->setObjectName(QStringLiteral("cbHandling"));
    // Handling casts the index of the chosen text to THandling, so the order here must follow the
    // values of that enum.
    cbHandling->addItems({QStringLiteral("Manuell"), QStringLiteral("Vare til kasse"), QStringLiteral("Kasse til lokasjon")});
    hl->addWidget(cbHandling);
    btnNyHandling = Button(handling, "btnNyHandling", QStringLiteral("Ny handling"));
    hl->addWidget(btnNyHandling);
    hl->addSpacing(24);
    chkAutomatisk = new QCheckBox(QStringLiteral("Automatisk koble/frakoble ved skanning"), handling);
    chkAutomatisk->setObjectName(QStringLiteral("chkAutomatisk"));
    chkAutomatisk->setChecked(true);
    hl->addWidget(chkAutomatisk);
    imgAutomatiskAv = Mark(handling, QStringLiteral("imgAutomatiskAv"), QStyle::SP_MessageBoxWarning);
    hl->addWidget(imgAutomatiskAv);
    hl->addStretch();
    page->addWidget(handling);

    // Box and location side by side, "Koble kasse til lokasjon" between them.
    auto* upper = new QHBoxLayout;
    auto* kasse = new QGroupBox(QStringLiteral("Kasse"), tsAllkoering);
    kasse->setObjectName(QStringLiteral("gbKasse"));
    auto* kl = new QGridLayout(kasse);
    kl->addWidget(new QLabel(QStringLiteral("Id/Strekkode:"), kasse), 0, 0);
    edtKasse = ScanField(kasse, "edtKasse");
    kl->addWidget(edtKasse, 0, 1);
    imgKasseFunnet = Mark(kasse, QStringLiteral("imgKasseFunnet"), QStyle::SP_DialogApplyButton);
    kl->addWidget(imgKasseFunnet, 0, 2);
    kl->addWidget(new QLabel(QStringLiteral("Lokasjon:"), kasse), 1, 0);
    lblKasseLokasjon = new QLabel(kasse);
    lblKasseLokasjon->setObjectName(QStringLiteral("lblKasseLokasjon"));
    kl->addWidget(lblKasseLokasjon, 1, 1);
    kl->addWidget(new QLabel(QStringLiteral("Lager:"), kasse), 2, 0);
    lblKasseLager = new QLabel(kasse);
    lblKasseLager->setObjectName(QStringLiteral("lblKasseLager"));
    kl->addWidget(lblKasseLager, 2, 1);
    btnKasseFjernLokasjon = Button(kasse, "btnKasseFjernLokasjon", QStringLiteral("Fjern kasse fra lokasjon"));
    kl->addWidget(btnKasseFjernLokasjon, 3, 1, Qt::AlignLeft);
    kl->addWidget(new QLabel(QStringLiteral("Varer i denne kassen"), kasse), 4, 0, 1, 3);
    viewKasseVarer = ListView(kasse, "viewKasseVarer", qryKasseVarer, {{"Valak_Va_Id", "Varenr"}, {"Va_Navn", "Varenavn"}});
    kl->addWidget(viewKasseVarer->Grid(), 5, 0, 1, 3);
    // Spare height goes to the row with the grid; the rows with fields and buttons keep their
    // natural height.
    kl->setRowStretch(5, 1);
    btnKasseFjernVare = Button(kasse, "btnKasseFjernVare", QStringLiteral("Fjern vare fra kasse"));
    kl->addWidget(btnKasseFjernVare, 6, 1, Qt::AlignLeft);
    upper->addWidget(kasse, 1);

    btnKobleKasseTilLokasjon = Button(tsAllkoering, "btnKobleKasseTilLokasjon", QStringLiteral("Koble kasse til lokasjon"));
    upper->addWidget(btnKobleKasseTilLokasjon, 0, Qt::AlignVCenter);

    auto* lokasjon = new QGroupBox(QStringLiteral("Lokasjon"), tsAllkoering);
    lokasjon->setObjectName(QStringLiteral("gbLokasjon"));
    auto* ll = new QGridLayout(lokasjon);
    ll->addWidget(new QLabel(QStringLiteral("Id/Strekkode:"), lokasjon), 0, 0);
    edtLokasjon = ScanField(lokasjon, "edtLokasjon");
    ll->addWidget(edtLokasjon, 0, 1);
    imgLokasjonFunnet = Mark(lokasjon, QStringLiteral("imgLokasjonFunnet"), QStyle::SP_DialogApplyButton);
    ll->addWidget(imgLokasjonFunnet, 0, 2);
    ll->addWidget(new QLabel(QStringLiteral("Kasser på denne lokasjonen:"), lokasjon), 1, 0, 1, 3);
    viewLokasjonKasser = ListView(lokasjon, "viewLokasjonKasser", qryLokasjonKasser, {{"Lak_Id", "Kasse"}});
    ll->addWidget(viewLokasjonKasser->Grid(), 2, 0, 1, 3);
    ll->setRowStretch(2, 1);
    btnLokasjonFjernKasse = Button(lokasjon, "btnLokasjonFjernKasse", QStringLiteral("Fjern kasse fra lokasjon"));
    ll->addWidget(btnLokasjonFjernKasse, 3, 1, Qt::AlignLeft);
    upper->addWidget(lokasjon, 1);
    page->addLayout(upper, 1);

    // "Koble" between the box above and the article below.
    auto* middle = new QHBoxLayout;
    btnKoble = Button(tsAllkoering, "btnKoble", QStringLiteral("Koble"));
    middle->addWidget(btnKoble);
    middle->addStretch();
    page->addLayout(middle);

    auto* lower = new QHBoxLayout;
    auto* vare = new QGroupBox(QStringLiteral("Vare"), tsAllkoering);
    vare->setObjectName(QStringLiteral("gbVare"));
    auto* vl = new QGridLayout(vare);
    vl->addWidget(new QLabel(QStringLiteral("Varenr/Strekkode:"), vare), 0, 0);
    edtVare = ScanField(vare, "edtVare");
    vl->addWidget(edtVare, 0, 1);
    imgVareFunnet = Mark(vare, QStringLiteral("imgVareFunnet"), QStyle::SP_DialogApplyButton);
    vl->addWidget(imgVareFunnet, 0, 2);
    vl->addWidget(new QLabel(QStringLiteral("Varenr:"), vare), 1, 0);
    lblVarenr = new QLabel(vare);
    lblVarenr->setObjectName(QStringLiteral("lblVarenr"));
    vl->addWidget(lblVarenr, 1, 1);
    vl->addWidget(new QLabel(QStringLiteral("Varenavn:"), vare), 2, 0);
    lblVarenavn = new QLabel(vare);
    lblVarenavn->setObjectName(QStringLiteral("lblVarenavn"));
    vl->addWidget(lblVarenavn, 2, 1);
    vl->addWidget(new QLabel(QStringLiteral("Kasser denne varen er i"), vare), 3, 0, 1, 3);
    viewVareKasser = ListView(vare, "viewVareKasser", qryVareKasser, {{"Kasse", "Kasse"}, {"Lokasjon", "Lokasjon"}, {"Lager", "Lager"}});
    vl->addWidget(viewVareKasser->Grid(), 4, 0, 1, 3);
    vl->setRowStretch(4, 1);
    btnVareFjernVare = Button(vare, "btnVareFjernVare", QStringLiteral("Fjern vare fra kasse"));
    vl->addWidget(btnVareFjernVare, 5, 1, Qt::AlignLeft);
    lower->addWidget(vare, 1);

    auto* logg = new QGroupBox(QStringLiteral("Sist utførte handlinger"), tsAllkoering);
    logg->setObjectName(QStringLiteral("gbHistorikk"));
    lvHistorikk = new QTreeWidget(logg);
    lvHistorikk->setObjectName(QStringLiteral("lvHistorikk"));
    lvHistorikk->setHeaderLabels({QStringLiteral("Tidspunkt"), QStringLiteral("Beskrivelse")});
    // The log is a flat list, so no room is set aside for expand arrows in front of the time.
    lvHistorikk->setRootIsDecorated(false);
    lvHistorikk->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    (new QVBoxLayout(logg))->addWidget(lvHistorikk);
    lower->addWidget(logg, 1);
    page->addLayout(lower, 1);

    // --- overview --------------------------------------------------------------------------
    tsOversikt = new QWidget(pcMain);
    tsOversikt->setObjectName(QStringLiteral("tsOversikt"));
    pcMain->addTab(tsOversikt, QStringLiteral("Oversikt"));
    auto* ol = new QVBoxLayout(tsOversikt);
    edtSok = new QLineEdit(tsOversikt);
    edtSok->setObjectName(QStringLiteral("edtSok"));
    edtSok->setPlaceholderText(QStringLiteral("Skriv for å søke"));
    edtSok->setClearButtonEnabled(true);
    ol->addWidget(edtSok);
    tvOversikt = new QTreeWidget(tsOversikt);
    tvOversikt->setObjectName(QStringLiteral("tvOversikt"));
    tvOversikt->setHeaderLabels(
        {QStringLiteral("Lagerkasse"), QStringLiteral("Lokasjon"), QStringLiteral("Reoltype"), QStringLiteral("Lager")});
    ol->addWidget(tvOversikt, 1);

    // A filter is used instead of returnPressed because Tab must confirm a scan too, and QLineEdit
    // has no signal for that.
    for (QLineEdit* e : {edtKasse, edtVare, edtLokasjon})
        e->installEventFilter(this);
    // An edited text no longer matches the loaded box. Clearing the id at once keeps the buttons
    // from working on the previous box until the new text is confirmed. The two connections below
    // do the same for the article and the location.
    connect(edtKasse, &QLineEdit::textChanged, this, [this] { CloseBox(); UpdateActions(); });
    connect(edtVare, &QLineEdit::textChanged, this, [this] { CloseArticle(); UpdateActions(); });
    connect(edtLokasjon, &QLineEdit::textChanged, this, [this] { CloseLocation(); UpdateActions(); });
    // The activated signal comes from a choice by the user, also when the same entry is picked
    // again. The setCurrentIndex in ShowVareInfo does not emit it and so does not start a new
    // round.
    connect(cbHandling, &QComboBox::activated, this, Guarded([this] { StartHandling(); }));
    connect(btnNyHandling, &QPushButton::clicked, this, Guarded([this] { StartHandling(); }));
    // Turning the function off needs a Yes; with another answer the box is ticked again. That
    // setChecked does not emit clicked, so the question is not repeated.
    connect(chkAutomatisk, &QCheckBox::clicked, this, Guarded([this](bool on) {
                if (!on &&
                    Dialogs().Ask(TMsgDlgType::mtWarning,
                                  QStringLiteral("Vil du slå av funksjonen som automatisk kobler/frakobler når du skanner en "
                                                 "vare/lagerkasse?"),
                                  {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
                    chkAutomatisk->setChecked(true);
                // Reads the box and not the argument "on", since the answer to the question may
                // have turned it back on.
                imgAutomatiskAv->setVisible(!chkAutomatisk->isChecked());
                StartHandling();
            }));
    connect(btnKoble, &QPushButton::clicked, this, Guarded([this] { LinkArticle(); }));
    connect(btnKasseFjernVare, &QPushButton::clicked, this, Guarded([this] {
                RemoveArticle(FKasse, Current(qryKasseVarer, kVarenrField));
                LoadBox(edtKasse->text());
            }));
    // The box is taken from the selected row of the article's own list, so it need not be the
    // scanned one. The scanned box is read again as well, because it may be the one that lost the
    // article.
    connect(btnVareFjernVare, &QPushButton::clicked, this, Guarded([this] {
                RemoveArticle(Current(qryVareKasser, QStringLiteral("Kasse")), FVare);
                LoadArticle(edtVare->text());
                LoadBox(edtKasse->text());
            }));
    connect(btnKasseFjernLokasjon, &QPushButton::clicked, this, Guarded([this] {
                RemoveBoxFromLocation(FKasse, FKasseLokasjon);
                LoadBox(edtKasse->text());
                ReloadArticleBoxes();
            }));
    connect(btnLokasjonFjernKasse, &QPushButton::clicked, this, Guarded([this] {
                RemoveBoxFromLocation(Current(qryLokasjonKasser, QStringLiteral("Lak_Id")), FLokasjon);
                LoadLocation(edtLokasjon->text());
                ReloadArticleBoxes();
            }));
    connect(btnKobleKasseTilLokasjon, &QPushButton::clicked, this, Guarded([this] {
                LinkBoxToLocation();
                LoadLocation(edtLokasjon->text());
                ReloadArticleBoxes();
            }));
    // Several buttons depend on whether these lists have rows, so their state is worked out again
    // when one of the lists is reset.
    for (TDataSet* data : {qryKasseVarer, qryVareKasser, qryLokasjonKasser})
        connect(data, &TDataSet::dataReset, this, [this] { UpdateActions(); });
    // The overview is read afresh each time its tab is selected, so it includes links made on the
    // first tab in the meantime.
    connect(pcMain, &QTabWidget::currentChanged, this, Guarded([this](int index) {
                if (pcMain->widget(index) == tsOversikt)
                    LoadOverview();
            }));
    connect(edtSok, &QLineEdit::textChanged, this, [this] { FilterOverview(); });
    connect(tvOversikt, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* item) { ExpandBox(item); }));
    // Nothing is scanned yet, so this first call disables the link and remove buttons.
    UpdateActions();
}

TfraLagerKasse::~TfraLagerKasse() = default;

TfraLagerKasse::THandling TfraLagerKasse::Handling() const
{
    return THandling(cbHandling->currentIndex());
}

// Lines come newest first, since AddHistory inserts at the top. Each joins time and description
// with a space, such as "10:15:00 Koblet vare 100 til kasse K1".
QStringList TfraLagerKasse::History() const
{
    QStringList lines;
    for (int i = 0; i < lvHistorikk->topLevelItemCount(); ++i)
        lines << lvHistorikk->topLevelItem(i)->text(0) + QLatin1Char(' ') + lvHistorikk->topLevelItem(i)->text(1);
    return lines;
}

// Return and Enter are consumed here, so they do not travel on to the surrounding window. Other
// keys and events go to the base class.
bool TfraLagerKasse::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)) {
            // Runs before the Tab decision below, because Confirmed may move the focus. With "Vare
            // til kasse" a found box puts it in edtVare, and letting the Tab through as well would
            // move it one field too far.
            ostrel::ui::RunGuarded([&] { Confirmed(edit); });
            // Tab moves on as usual unless the scan put the focus elsewhere.
            return key != Qt::Key_Tab || !edit->hasFocus();
        }
    }
    return TfraGeneric::eventFilter(watched, event);
}

// Looks up what was scanned and, for an article or a location, toggles its link to the loaded box.
// The box must therefore be confirmed first; without one, the other two fields only show
// information.
void TfraLagerKasse::Confirmed(QLineEdit* edit)
{
    const auto focus = [](QLineEdit* e) {
        e->setFocus();
        e->selectAll();
    };
    if (edit == edtKasse) {
        LoadBox(edtKasse->text());
        // The focus moves on only for a box that was found. After an unknown id it stays, so the
        // scan can be repeated, and under "Manuell" the user chooses the next field.
        if (!FKasse.isEmpty() && Handling() == hVareTilKasse)
            focus(edtVare);
        else if (!FKasse.isEmpty() && Handling() == hKasseTilLokasjon)
            focus(edtLokasjon);
    } else if (edit == edtVare) {
        LoadArticle(edtVare->text());
        // LoadArticle has just set or emptied FVare, so an unknown article stops here. The same
        // happens without a loaded box or with automatic linking off.
        if (!chkAutomatisk->isChecked() || FKasse.isEmpty() || FVare.isEmpty())
            return;
        // The list opened by LoadBox tells whether the article is already in the box. If it is,
        // the scan means removal, which needs a Yes because a repeated scan could otherwise undo a
        // link unnoticed.
        if (qryKasseVarer->Active() && qryKasseVarer->Locate(kVarenrField, FVare, TDataSet::loCaseInsensitive)) {
            if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Vil du virkelig fjerne denne varen fra lagerkassen?"),
                              {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
                return;
            // RemoveArticle only deletes and logs, so both lists are read again here. LinkArticle
            // in the other branch does its own reading.
            RemoveArticle(FKasse, FVare);
            LoadArticle(edtVare->text());
            LoadBox(edtKasse->text());
        } else {
            LinkArticle();
        }
    } else if (edit == edtLokasjon) {
        LoadLocation(edtLokasjon->text());
        if (!chkAutomatisk->isChecked() || FKasse.isEmpty() || FLokasjon.isEmpty())
            return;
        // A box on shelf A1 is taken off when A1 is scanned and moved when B2 is scanned. A box
        // with no location has an empty FKasseLokasjon, which cannot equal the non-empty
        // FLokasjon, so it is linked.
        if (FKasseLokasjon.compare(FLokasjon, Qt::CaseInsensitive) == 0)
            RemoveBoxFromLocation(FKasse, FLokasjon);
        else
            LinkBoxToLocation();
        // The change may show in three places: the boxes on the shelf, the location of the box,
        // and the location column in the article's list.
        LoadLocation(edtLokasjon->text());
        LoadBox(edtKasse->text());
        ReloadArticleBoxes();
    }
}

// Clears the old box first, so that an empty or unknown id leaves no box loaded and the actions
// that need one disabled. A box that is found sets FKasse and its location, and opens the list of
// its articles.
void TfraLagerKasse::LoadBox(const QString& text)
{
    CloseBox();
    const QString id = text.trimmed();
    if (!id.isEmpty()) {
        const auto row = kKasse.Open({{"Kasse", id}});
        if (row->RecordCount() > 0) {
            FKasse = id;
            FKasseLokasjon = row->FieldByName(QStringLiteral("Lokasjon"))->AsString();
            lblKasseLokasjon->setText(FKasseLokasjon);
            lblKasseLager->setText(row->FieldByName(QStringLiteral("Lager"))->AsString());
            imgKasseFunnet->show();
            qryKasseVarer->ParamByName(QStringLiteral("Kasse")).SetValue(id);
            qryKasseVarer->Open();
        }
    }
    UpdateActions();
}

// Tries the text as an article number first and as an alias only when that gives no row, so an
// article number wins over an equal alias.
void TfraLagerKasse::LoadArticle(const QString& text)
{
    CloseArticle();
    const QString scanned = text.trimmed();
    if (!scanned.isEmpty()) {
        auto row = kVare.Open({{"Va", scanned}});
        if (row->RecordCount() == 0) {
            const QString alias = dmDataModul->GetVaIdFromVrId(scanned);
            // An empty answer means no alias was found; row then stays empty and no article is
            // loaded.
            if (!alias.isEmpty())
                row = kVare.Open({{"Va", alias}});
        }
        if (row->RecordCount() > 0) {
            // The number comes from the row, not from the scan. If a scanned barcode is an alias
            // of article 100, FVare becomes 100 while edtVare keeps the barcode, and later calls
            // with the field's text repeat the alias lookup.
            FVare = row->FieldByName(QStringLiteral("Va_ID"))->AsString();
            lblVarenr->setText(FVare);
            lblVarenavn->setText(row->FieldByName(QStringLiteral("Va_Navn"))->AsString());
            imgVareFunnet->show();
            qryVareKasser->ParamByName(QStringLiteral("Va")).SetValue(FVare);
            qryVareKasser->Open();
        }
    }
    UpdateActions();
}

void TfraLagerKasse::LoadLocation(const QString& text)
{
    CloseLocation();
    const QString id = text.trimmed();
    if (!id.isEmpty()) {
        const QVariant found = kLokasjon.Value({{"Reol", id}});
        // A null value means that the main warehouse has no such shelf. FLokasjon then stays
        // empty, which blocks linking a box to it.
        if (!found.isNull()) {
            FLokasjon = found.toString();
            imgLokasjonFunnet->show();
            qryLokasjonKasser->ParamByName(QStringLiteral("Reol")).SetValue(FLokasjon);
            qryLokasjonKasser->Open();
        }
    }
    UpdateActions();
}

// The article's boxes show their locations: read again when a box moved.
void TfraLagerKasse::ReloadArticleBoxes()
{
    // Close and Open run the query again with the parameter LoadArticle set. The scan field and
    // the labels are left as they are, and without a loaded article nothing happens.
    if (!FVare.isEmpty() && qryVareKasser->Active()) {
        qryVareKasser->Close();
        qryVareKasser->Open();
    }
}

// Leaves the text of edtKasse alone, since it also runs from that field's textChanged while the
// user types. Both callers follow up with UpdateActions.
void TfraLagerKasse::CloseBox()
{
    FKasse.clear();
    FKasseLokasjon.clear();
    lblKasseLokasjon->clear();
    lblKasseLager->clear();
    imgKasseFunnet->hide();
    qryKasseVarer->Close();
}

// Counterpart of CloseBox for the article: an empty FVare blocks linking and makes
// ReloadArticleBoxes do nothing.
void TfraLagerKasse::CloseArticle()
{
    FVare.clear();
    lblVarenr->clear();
    lblVarenavn->clear();
    imgVareFunnet->hide();
    qryVareKasser->Close();
}

// An empty FLokasjon makes LinkBoxToLocation return at once, so a shelf that was only half typed
// is not used.
void TfraLagerKasse::CloseLocation()
{
    FLokasjon.clear();
    imgLokasjonFunnet->hide();
    qryLokasjonKasser->Close();
}

// Linking needs both loaded ids, whereas removing from a list needs a row in that list. A box can
// therefore be taken off the scanned location without a box being scanned.
void TfraLagerKasse::UpdateActions()
{
    // The order of the test matters: the record count is asked only of an open data set.
    const auto rows = [](TDataSet* d) { return d->Active() && d->RecordCount() > 0; };
    btnKoble->setEnabled(!FKasse.isEmpty() && !FVare.isEmpty());
    btnKasseFjernVare->setEnabled(rows(qryKasseVarer));
    btnVareFjernVare->setEnabled(rows(qryVareKasser));
    btnKasseFjernLokasjon->setEnabled(!FKasse.isEmpty() && !FKasseLokasjon.isEmpty());
    btnLokasjonFjernKasse->setEnabled(rows(qryLokasjonKasser));
    btnKobleKasseTilLokasjon->setEnabled(!FKasse.isEmpty() && !FLokasjon.isEmpty());
}

// The newest entry goes on top and the text is cut at 255 characters. The entries are kept only in
// this widget, so they go away with the frame.
void TfraLagerKasse::AddHistory(const QString& text)
{
    auto* item = new QTreeWidgetItem({QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), text.left(255)});
    lvHistorikk->insertTopLevelItem(0, item);
}

// Clearing a field that has text emits textChanged, which also closes the loaded box, article or
// location. The ids need no separate reset here.
void TfraLagerKasse::ClearScanFields()
{
    for (QLineEdit* e : {edtKasse, edtVare, edtLokasjon})
        e->clear();
}

// Starts a new round with nothing loaded and the focus in the box field, as the box has to come
// before the article or the location.
void TfraLagerKasse::StartHandling()
{
    ClearScanFields();
    edtKasse->setFocus();
    if (Handling() != hManuell)
        edtKasse->selectAll();
}

// Shows an article without linking anything: the other fields are emptied, the mode is set to
// manual, and LoadArticle is called directly instead of Confirmed.
void TfraLagerKasse::ShowVareInfo(const QString& vaId)
{
    ClearScanFields();
    cbHandling->setCurrentIndex(hManuell);
    // Must come before LoadArticle, since a changed text triggers CloseArticle and would empty an
    // article that was already loaded.
    edtVare->setText(vaId.trimmed());
    LoadArticle(edtVare->text());
}

void TfraLagerKasse::LinkArticle()
{
    // The button is disabled without both ids, but Confirmed calls this method too, so the check
    // is made here as well.
    if (FKasse.isEmpty() || FVare.isEmpty())
        return;
    const QString box = FKasse, article = FVare;
    kKoble.Exec({{"Kasse", box}, {"Va", article}});
    AddHistory(QStringLiteral("Koblet vare %1 til kasse %2").arg(article, box));
    // Both sides are read again from the scan fields: the article's list gains the box, and the
    // box's list gains the article.
    LoadArticle(edtVare->text());
    LoadBox(edtKasse->text());
}

// The arguments are references and may be FKasse or FVare themselves. Reading the box or article
// again would empty them, so that is left to the callers, after the log entry is written.
void TfraLagerKasse::RemoveArticle(const QString& box, const QString& article)
{
    if (box.isEmpty() || article.isEmpty())
        return;
    kFjernVare.Exec({{"Kasse", box}, {"Va", article}});
    AddHistory(QStringLiteral("Fjernet vare %1 fra lagerkasse %2").arg(article, box));
}

// The location is used only in the log text; the update empties whatever location the box has. The
// arguments may refer to FKasse and FLokasjon, so nothing is reloaded here.
void TfraLagerKasse::RemoveBoxFromLocation(const QString& box, const QString& location)
{
    if (box.isEmpty())
        return;
    kFjernLokasjon.Exec({{"Kasse", box}});
    AddHistory(QStringLiteral("Fjernet kasse %1 fra lokasjon %2").arg(box, location));
}

void TfraLagerKasse::LinkBoxToLocation()
{
    if (FKasse.isEmpty() || FLokasjon.isEmpty())
        return;
    // The update finds its row through Reoler, so if the box or the shelf has been deleted since
    // it was loaded, no row changes and nothing is logged.
    if (kTilLokasjon.Exec({{"Kasse", FKasse}, {"Reol", FLokasjon}}) == 1)
        AddHistory(QStringLiteral("Koblet kasse %1 til lokasjon %2").arg(FKasse, FLokasjon));
}

// Builds the list anew. The old items are deleted together with their read articles, so boxes that
// were expanded come back collapsed and read their articles again when next opened.
void TfraLagerKasse::LoadOverview()
{
    tvOversikt->clear();
    const auto rows = kOversikt.Open();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows->RecordCount());
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QStringList texts;
        // The four texts follow the select list of kOversikt. The first is the box id, which
        // ExpandBox later uses as its key.
        for (int i = 0; i < 4; ++i)
            texts << rows->Fields().at(i)->AsString();
        auto* item = new QTreeWidgetItem(texts);
        // The articles are read when the box is first expanded.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        items << item;
    }
    tvOversikt->addTopLevelItems(items);
    // New items are visible by default, so a search text still standing in edtSok has to be
    // applied to them.
    FilterOverview();
}

// Hides the boxes where no column contains the text, regardless of case: "a1" keeps a box on shelf
// "A12". An empty search shows them all. Articles below a box are not searched.
void TfraLagerKasse::FilterOverview()
{
    const QString wanted = edtSok->text().trimmed();
    for (int i = 0; i < tvOversikt->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvOversikt->topLevelItem(i);
        bool match = wanted.isEmpty();
        for (int c = 0; !match && c < tvOversikt->columnCount(); ++c)
            match = item->text(c).contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
    }
}

void TfraLagerKasse::ExpandBox(QTreeWidgetItem* item)
{
    // Only a box at the top level that has not been read yet goes on. The mark in UserRole keeps a
    // second expansion from adding the same articles again.
    if (item->parent() || item->data(0, Qt::UserRole).toBool())
        return;
    item->setData(0, Qt::UserRole, true);
    const auto rows = kKasseVarer.Open({{"Kasse", item->text(0)}});
    // Article number and name land in the first two columns, below the box id and the location of
    // the parent row.
    for (rows->First(); !rows->Eof(); rows->Next())
        item->addChild(new QTreeWidgetItem({rows->FieldByName(kVarenrField)->AsString(),
                                            rows->FieldByName(QStringLiteral("Va_Navn"))->AsString()}));
    // The arrow was forced on while the content was unknown. From here it depends on real
    // children, so a box without articles loses it.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// --- the window ---------------------------------------------------------------------------

TLagerKasseForm::TLagerKasseForm(QWidget* parent) : TfrmGenericMDIForm(parent)
{
    setObjectName(QStringLiteral("LagerKasseForm"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    fraLagerKasse = CreateFrame<TfraLagerKasse>(body);
    layout->addWidget(fraLagerKasse, 1);
    pnlBunn = new QWidget(body);
    pnlBunn->setObjectName(QStringLiteral("pnlBunn"));
    auto* bottom = new QHBoxLayout(pnlBunn);
    bottom->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), pnlBunn);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    bottom->addWidget(btnOK);
    // The panel with OK is hidden in ordinary use, and ShowMe brings it out for the modal case.
    pnlBunn->hide();
    layout->addWidget(pnlBunn);
    SetupFrame(body, QStringLiteral("Lagerkasser"));
    resize(1100, 760);
    // Only a modal window has a result to set; otherwise the click does nothing.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (IsModal())
            SetModalResult(TModalResult::mrOk);
    });
}

TLagerKasseForm::~TLagerKasseForm() = default;

void TLagerKasseForm::FormCreate()
{
    // ShowMe calls this itself, so a form that is already created must pass through without
    // running the base class a second time.
    if (IsCreated())
        return;
    TfrmGenericMDIForm::FormCreate();
}

// Opens the form modally with the article already looked up. The answer is true only after OK;
// closing the window in another way gives false.
bool TLagerKasseForm::ShowMe(const QString& vaId)
{
    FormCreate();
    pnlBunn->show();
    // Turns the form into a separate dialog window. This has to come before ShowModal, because Qt
    // hides a widget when its window flags change.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    fraLagerKasse->ShowVareInfo(vaId);
    return ShowModal() == TModalResult::mrOk;
}
