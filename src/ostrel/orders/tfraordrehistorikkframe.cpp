/*
 * Shows what has been logged for one order, on tabs that share the order id in FOrId. The
 * constructor declares the datasets, which all take the parameter Or_Id, and builds the tabs on
 * them. Execute binds an order, opens the history and the general data, and leaves the other tabs
 * to PageChange, which reopens the dataset of the tab in view. On the error tab the selection
 * decides through UpdateKvitter whether the button is enabled, and Kvitter stores the
 * acknowledgement and reads the rows again. While FOrId is null, neither a tab change nor the
 * button for a new row does anything with the data.
 */
#include "tfraordrehistorikkframe.h"

#include "ordergrids.h"
#include "orderpagerules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/valuetext.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// Gives the page an empty vertical layout, which the constructor reaches again through layout().
// The object name matters beyond styling: PageChange tells the tabs apart by it, so a name changed
// here has to be changed there too.
QWidget* Page(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(page);
    pages->addTab(page, caption);
    return page;
}

} // namespace

TfraOrdrehistorikkFrame::TfraOrdrehistorikkFrame(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraOrdrehistorikkFrame"));
    // OnNewRecord reads FOrId when the row is made, not when the dataset is built, so a new row
    // belongs to the order bound last.
    aqryOrdreHistorikk = BuildDataSet(
        this, {.Name = "aqryOrdreHistorikk",
               .SQL = "select Ok_Id, Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse from OrdreHistorikk "
                      "where Ok_Or_ID = :Or_Id order by Ok_Tid, Ok_Id",
               .KeyFields = {"Ok_Id"},
               .Fields = {{.Name = "Ok_Type", .DisplayLabel = "Type", .Required = true}},
               // The history only grows: the time and the user are the database's.
               .InsertSQL = "insert into OrdreHistorikk (Ok_Or_ID, Ok_Type, Ok_Beskrivelse) values (:Ok_Or_ID, :Ok_Type, :Ok_Beskrivelse)",
               .Events = {.OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("Ok_Or_ID"))->SetValue(FOrId); }}});
    // The employee id is compared as text because Or_Kontrollert_Ika_Id need not hold a number:
    // when it matches no employee, coalesce shows the stored text itself. A missing department
    // number makes the whole of RegistrertAvdeling null, while a missing name leaves just the
    // number.
    qryGenerelt = BuildDataSet(
        this, {.Name = "qryGenerelt",
               .SQL = "select o.Or_InsBruker, o.Or_InsDato, o.Or_UpdDato, o.Or_UpdBruker,\n"
                      "  ik.Ik_Avdelingsnummer::text || ' ' || coalesce(k.Ku_Navn, '') as RegistrertAvdeling,\n"
                      "  coalesce(a.Ika_Navn, o.Or_Kontrollert_Ika_Id) as KontrollertAv\n"
                      "from Ordre o\n"
                      "left join Internkunde ik on ik.Ik_Ku_ID = o.Or_Registrert_Ik_Ku_ID\n"
                      "left join Kunde k on k.Ku_ID = o.Or_Registrert_Ik_Ku_ID\n"
                      "left join InternkundeAnsatt a on a.Ika_ID::text = o.Or_Kontrollert_Ika_Id\n"
                      "where o.Or_ID = :Or_Id"});
    // The left join keeps a message whose type is unknown; its type name is then empty.
    qryOrdremelding = BuildDataSet(
        this, {.Name = "qryOrdremelding",
               .SQL = "select m.Om_Id, t.Omt_Navn, m.Om_InsDato, m.Om_Tekst, m.Om_UtfortDato, m.Om_FeilmeldingDato, m.Om_Felmelding, "
                      "m.Om_FeilAntall from OrdreMelding m left join OrdreMeldingType t on t.Omt_Id = m.Om_Omt_Id "
                      "where m.Om_Or_Id = :Or_Id order by m.Om_InsDato, m.Om_Id"});
    // The order of these columns is part of the logic: UpdateKvitter and Kvitter read them by
    // position, 0 for Of_Id and 4 for Of_KvittertDato. A column put in before the fifth would make
    // them read the wrong values.
    qryOrdrefeilmelding = BuildDataSet(
        this, {.Name = "qryOrdrefeilmelding",
               .SQL = "select Of_Id, Of_Or_Id, Of_Handling, Of_InsDato, Of_KvittertDato, Of_KvittertBruker, Of_Feilmelding "
                      "from Ordrefeilmelding where Of_Or_Id = :Or_Id order by Of_InsDato, Of_Id"});
    qryOrdrehandling = BuildDataSet(
        this, {.Name = "qryOrdrehandling",
               .SQL = "select Oh_Id, Oh_Or_Id, Oh_Handling, Oh_InsDato, Oh_StartDato, Oh_FullfortDato, Oh_Feilmelding, Oh_FeilDato, "
                      "Oh_FeilAntall from Ordrehandling where Oh_Or_Id = :Or_Id order by Oh_InsDato, Oh_Id"});
    qryOrdreEksport = BuildDataSet(this, {.Name = "qryOrdreEksport",
                                          .SQL = "select Oe_Id, Oe_Or_Id, Oe_MaalSystem, Oe_StartDato, Oe_FullfortDato from OrdreEksport "
                                                 "where Oe_Or_Id = :Or_Id order by Oe_StartDato, Oe_Id"});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcHistorikk = new QTabWidget(this);
    pcHistorikk->setObjectName(QStringLiteral("pcHistorikk"));
    layout->addWidget(pcHistorikk);

    QWidget* historikk = Page(pcHistorikk, "tsHistorikk", QStringLiteral("Historikk"));
    auto* rad = new QHBoxLayout;
    auto* venstre = new QVBoxLayout;
    auto* gr = new TGrid(historikk, QStringLiteral("grHistorikk"));
    viewHistorikk = gr->AddView(QStringLiteral("viewHistorikk"));
    viewHistorikk->SetDataSet(aqryOrdreHistorikk);
    viewHistorikk->AddColumns({{"Ok_Tid", "Tidspunkt"}, {"Ok_Type", "Type"}, {"Ok_Bruker", "Bruker"}, {"Ok_Beskrivelse", "Beskrivelse"}},
                              true);
    // The insert statement sends neither of these, so a value typed here would not reach the
    // database.
    for (const char* f : {"Ok_Tid", "Ok_Bruker"})
        viewHistorikk->ColumnByFieldName(QString::fromLatin1(f))->SetEditing(false);
    venstre->addWidget(gr, 1);
    auto* knapper = new QHBoxLayout;
    btnNyHistorikk = ostrel::ui::AddButton(this, knapper, "btnNyHistorikk", QStringLiteral("Ny"));
    btnLagreHistorikk = ostrel::ui::AddButton(this, knapper, "btnLagreHistorikk", QStringLiteral("Lagre"));
    knapper->addStretch();
    venstre->addLayout(knapper);
    rad->addLayout(venstre, 1);
    auto* generelt = new QGroupBox(QStringLiteral("Generelt"), historikk);
    generelt->setObjectName(QStringLiteral("gbGenerelt"));
    auto* form = new QFormLayout(generelt);
    // Adds one captioned row to the box; the label stays empty until ShowGenerelt fills it.
    const auto label = [&](const char* name, const QString& caption) {
        auto* l = new QLabel(generelt);
        l->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, l);
        return l;
    };
    lblOr_InsBruker = label("lblOr_InsBruker", QStringLiteral("Opprettet av:"));
    lblOr_InsDato = label("lblOr_InsDato", QStringLiteral("Opprettet tid:"));
    lblOr_UpdDato = label("lblOr_UpdDato", QStringLiteral("Sist endret tid:"));
    lblOr_UpdBruker = label("lblOr_UpdBruker", QStringLiteral("Sist endret av:"));
    lblRegistrertAvdeling = label("lblRegistrertAvdeling", QStringLiteral("Registrert ved avdeling:"));
    lblKontrollertAv = label("lblKontrollertAv", QStringLiteral("Kontrollert av:"));
    rad->addWidget(generelt);
    // The cast holds because Page() gave the tab a QVBoxLayout, and it is needed because QLayout
    // itself offers no addLayout.
    static_cast<QVBoxLayout*>(historikk->layout())->addLayout(rad);

    QWidget* meldinger = Page(pcHistorikk, "tsMeldinger", QStringLiteral("Meldinger"));
    meldinger->layout()->addWidget(new QLabel(QStringLiteral("Oversikt over ordre-meldinger"), meldinger));
    viewMelding = ostrel::orders::NewGridView(meldinger, meldinger->layout(), "grMelding", "viewMelding", qryOrdremelding,
                       {{"Omt_Navn", "Meldingstype"},
                        {"Om_InsDato", "Tidspunkt"},
                        {"Om_Tekst", "Melding"},
                        {"Om_UtfortDato", "Utført tidspunkt"},
                        {"Om_FeilmeldingDato", "Feilmelding tidspunkt"},
                        {"Om_Felmelding", "Feilmelding"},
                        {"Om_FeilAntall", "Ant. feil"}});

    QWidget* feil = Page(pcHistorikk, "tsFeilmeldinger", QStringLiteral("Feilmeldinger"));
    auto* tekst = new QLabel(QStringLiteral("Her vises en oversikt over feilmeldinger på handlinger som er forsøkt utført på denne ordren. "
                                            "Du kan merke en eller flere meldinger og kvittere de som lest og godkjent."),
                             feil);
    tekst->setWordWrap(true);
    feil->layout()->addWidget(tekst);
    viewFeilmelding = ostrel::orders::NewGridView(feil, feil->layout(), "grFeilmelding", "viewFeilmelding", qryOrdrefeilmelding,
                           {{"Of_Id", "Id"},
                            {"Of_Handling", "Handling"},
                            {"Of_InsDato", "Opprettet dato"},
                            {"Of_KvittertDato", "Kvittert dato"},
                            {"Of_KvittertBruker", "Kvittert av"},
                            {"Of_Feilmelding", "Feilmelding"}});
    viewFeilmelding->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // selectedRows() lists a row only when all of it is selected, and both UpdateKvitter and
    // Kvitter build on it, so single cells must not be selectable.
    viewFeilmelding->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* kvitterRad = new QHBoxLayout;
    btnKvitter = ostrel::ui::AddButton(this, kvitterRad, "btnKvitter", QStringLiteral("Kvittèr valgte feilmeldinger som lest og godkjent"));
    kvitterRad->addStretch();
    static_cast<QVBoxLayout*>(feil->layout())->addLayout(kvitterRad);

    QWidget* handlinger = Page(pcHistorikk, "tsHandlinger", QStringLiteral("Handlinger"));
    handlinger->layout()->addWidget(new QLabel(QStringLiteral("Oversikt over automatiske handlinger"), handlinger));
    viewHandling = ostrel::orders::NewGridView(handlinger, handlinger->layout(), "grHandling", "viewHandling", qryOrdrehandling,
                        {{"Oh_Id", "Id"},
                         {"Oh_Handling", "Handling"},
                         {"Oh_InsDato", "Opprettet dato"},
                         {"Oh_StartDato", "Start dato"},
                         {"Oh_FullfortDato", "Fullført dato"},
                         {"Oh_Feilmelding", "Feilmelding"},
                         {"Oh_FeilDato", "Feil dato"},
                         {"Oh_FeilAntall", "Feil antall"}});

    QWidget* eksport = Page(pcHistorikk, "tsEksport", QStringLiteral("Eksport til eksterne systemer"));
    eksport->layout()->addWidget(new QLabel(QStringLiteral("Oversikt over eksport til eksterne systemer"), eksport));
    viewEksport = ostrel::orders::NewGridView(eksport, eksport->layout(), "grEksport", "viewEksport", qryOrdreEksport,
                       {{"Oe_Id", "Id"}, {"Oe_MaalSystem", "Målsystem"}, {"Oe_StartDato", "Starttid"}, {"Oe_FullfortDato", "Fullført tid"}});

    // Connected after the tabs are built: adding the first tab already changes the current one,
    // and PageChange would run on a half-built page.
    connect(pcHistorikk, &QTabWidget::currentChanged, this, Guarded([this] { PageChange(); }));
    // Without an order a new row would have nothing to belong to, so the click is ignored.
    connect(btnNyHistorikk, &QPushButton::clicked, this, Guarded([this] {
                if (!FOrId.isNull())
                    aqryOrdreHistorikk->Append();
            }));
    // The pending row has to be settled before Execute closes the dataset. If that throws, Execute
    // is not reached and the row stays open for correction. Reading again brings in the time and
    // the user, which the database fills.
    connect(btnLagreHistorikk, &QPushButton::clicked, this, Guarded([this] {
                aqryOrdreHistorikk->CheckBrowseMode();
                Execute(FOrId);
            }));
    connect(btnKvitter, &QPushButton::clicked, this, Guarded([this] { Kvitter(); }));
    // The connection belongs to the selection model the view has now. A view given another model
    // gets a new selection model too, and this would have to be connected again.
    connect(viewFeilmelding->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateKvitter(); });
    btnKvitter->setEnabled(false);
}

void TfraOrdrehistorikkFrame::Execute(const QVariant& orId)
{
    // Saving a history row passes FOrId itself as orId, and the assignment then changes nothing.
    FOrId = orId;
    aqryOrdreHistorikk->Close();
    aqryOrdreHistorikk->ParamByName(QStringLiteral("Or_Id")).SetValue(orId);
    aqryOrdreHistorikk->Open();
    qryGenerelt->Close();
    qryGenerelt->ParamByName(QStringLiteral("Or_Id")).SetValue(orId);
    qryGenerelt->Open();
    ShowGenerelt();
    // Called directly because binding another order does not change the tab: without it the tab in
    // view would go on showing the rows of the previous order.
    PageChange();
}

// FOrId keeps its value, so a later tab change opens that tab's dataset again for the same order;
// the history itself stays closed until the next Execute.
void TfraOrdrehistorikkFrame::Leave()
{
    for (TDataSet* d : {aqryOrdreHistorikk, qryGenerelt, qryOrdremelding, qryOrdrefeilmelding, qryOrdrehandling, qryOrdreEksport})
        d->Close();
}

void TfraOrdrehistorikkFrame::ShowGenerelt()
{
    // An order that is not found gives empty labels instead of a field read from an empty dataset.
    // Times are formatted, and other values are trimmed, so a department without a name shows its
    // number without the trailing blank.
    const auto text = [this](const char* field) {
        if (qryGenerelt->IsEmpty())
            return QString();
        const QVariant v = qryGenerelt->FieldByName(QString::fromLatin1(field))->Value();
        return v.typeId() == QMetaType::QDateTime ? ostrel::FormatTimestamp(v.toDateTime()) : v.toString().trimmed();
    };
    lblOr_InsBruker->setText(text("Or_InsBruker"));
    lblOr_InsDato->setText(text("Or_InsDato"));
    lblOr_UpdDato->setText(text("Or_UpdDato"));
    lblOr_UpdBruker->setText(text("Or_UpdBruker"));
    lblRegistrertAvdeling->setText(text("RegistrertAvdeling"));
    lblKontrollertAv->setText(text("KontrollertAv"));
}

void TfraOrdrehistorikkFrame::PageChange()
{
    TDataSet* data = nullptr;
    // Compared by name, so the tabs can change places. The history tab matches none of the names
    // and leaves data null, since Execute has opened its rows already.
    const QString page = pcHistorikk->currentWidget()->objectName();
    if (page == QLatin1String("tsMeldinger"))
        data = qryOrdremelding;
    else if (page == QLatin1String("tsFeilmeldinger")) {
        // Reset before the check for an order, so the button is off even when nothing gets loaded.
        btnKvitter->setEnabled(false);
        viewFeilmelding->clearSelection();
        data = qryOrdrefeilmelding;
    } else if (page == QLatin1String("tsHandlinger"))
        data = qryOrdrehandling;
    else if (page == QLatin1String("tsEksport"))
        data = qryOrdreEksport;
    if (!data || FOrId.isNull())
        return;
    // Closed and opened on each visit, so returning to a tab shows what has been logged since.
    data->Close();
    data->ParamByName(QStringLiteral("Or_Id")).SetValue(FOrId);
    data->Open();
    // Cleared once more after the reload, so that the selection to acknowledge is made on the rows
    // now shown.
    if (data == qryOrdrefeilmelding)
        viewFeilmelding->clearSelection();
}

void TfraOrdrehistorikkFrame::UpdateKvitter()
{
    // One unacknowledged error in the selection is enough: with one row dated and one undated the
    // button is on, with dated rows alone it is off.
    bool open = false;
    const QModelIndexList rows = viewFeilmelding->selectionModel()->selectedRows();
    for (const QModelIndex& index : rows) {
        // A row that stands for no record gives a negative number and is passed over.
        const int record = viewFeilmelding->RecordOfRow(index.row());
        if (record >= 0 && qryOrdrefeilmelding->CellValue(record, 4).isNull())
            open = true;
    }
    btnKvitter->setEnabled(open);
}

void TfraOrdrehistorikkFrame::Kvitter()
{
    QList<int> ids;
    // Rows acknowledged earlier are taken along when they are selected; UpdateKvitter merely made
    // sure that at least one was open.
    for (const QModelIndex& index : viewFeilmelding->selectionModel()->selectedRows()) {
        const int record = viewFeilmelding->RecordOfRow(index.row());
        if (record >= 0)
            ids << qryOrdrefeilmelding->CellValue(record, 0).toInt();
    }
    // With nothing selected the question is not asked at all, because the empty list settles the
    // condition first.
    if (ids.isEmpty() || !Confirm(QStringLiteral("Vil du merke disse meldingene som lest og godkjent?")))
        return;
    ostrel::orders::KvitterFeilmeldinger(ids);
    // Or_Id still has the value PageChange gave it, so reopening is enough to show the new date
    // and user.
    qryOrdrefeilmelding->Close();
    qryOrdrefeilmelding->Open();
    viewFeilmelding->clearSelection();
    btnKvitter->setEnabled(false);
}
