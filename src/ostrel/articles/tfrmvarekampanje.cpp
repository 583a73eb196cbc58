/*
 * Lists the price offers that hold a line for an article, with the departments and articles of the
 * focused offer on two tabs below. Execute reruns qryKampanje for an article number; the two
 * detail datasets take Pr_Id from its current row, so moving in the upper grid changes both tabs.
 * BindArticle is a separate path: it ties the date field to the caller's dataset, not to these
 * queries. The menu actions read the current rows and open nothing while their dataset is closed
 * or empty.
 */
#include "tfrmvarekampanje.h"

#include "articleframeparts.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/valuetext.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::articles;

TfrmVareKampanje::TfrmVareKampanje(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVareKampanje"));
    // The join on Pristilbudlinje gives one row per offer line, so an offer with two lines for the
    // article shows twice. Kostpris is the line's own cost price, else the article's: null on the
    // line and 80 on the article gives 80. PostgreSQL puts nulls first in a descending sort, so
    // without "nulls last" offers with no start date would head the list. Avdeling falls back from
    // shop name to customer name to address; nullif makes an empty shop name count as missing.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryKampanje",
          .SQL = "select pr.Pr_Id, pr.Pr_Periode, pr.Pr_Navn, pt.Prt_Navn, pr.Pr_FraDato, pr.Pr_TilDato, pr.Pr_Permanent,\n"
                 "  pl.Pl_Pris, coalesce(pl.Pl_KostPris, v.Va_KostPris) as Kostpris, ps.Pst_Beskrivelse, pk.Pkt_Beskrivelse\n"
                 "from Pristilbud pr\n"
                 "join Pristilbudlinje pl on pl.Pl_Pr_Id = pr.Pr_Id and pl.Pl_Va_Id = :Va_ID\n"
                 "join Vare v on v.Va_ID = pl.Pl_Va_Id\n"
                 "left join Pristilbudtype pt on pt.Prt_Id = pr.Pr_Type\n"
                 "left join PristilbudStatus ps on ps.Pst_ID = pr.Pr_Pst_ID\n"
                 "left join PrisTilbudKategori pk on pk.Pkt_Id = pl.Pl_Endelig_Pkt_ID\n"
                 "order by pr.Pr_FraDato desc nulls last, pr.Pr_Id desc"},
         {.Name = "qryKampanjeAvdeling",
          .SQL = "select i.Ik_Avdelingsnummer, i.Ik_Ku_ID, coalesce(nullif(i.Ik_Butikknavn, ''), k.Ku_Navn, k.Ku_Adresse1) as Avdeling\n"
                 "from PristilbudInternkunde pb\n"
                 "join Internkunde i on i.Ik_Ku_ID = pb.Pb_Ik_Ku_ID\n"
                 "left join Kunde k on k.Ku_ID = i.Ik_Ku_ID\n"
                 "where pb.Pb_Pr_ID = :Pr_Id\n"
                 "order by i.Ik_Sortering, i.Ik_Avdelingsnummer",
          .Master = "qryKampanje",
          .MasterFields = {"Pr_Id"}},
         {.Name = "qryKampanjeVare",
          .SQL = "select pl.Pl_Va_Id, v.Va_Navn from Pristilbudlinje pl left join Vare v on v.Va_ID = pl.Pl_Va_Id\n"
                 "where pl.Pl_Pr_Id = :Pr_Id order by pl.Pl_Va_Id",
          .Master = "qryKampanje",
          .MasterFields = {"Pr_Id"}}});
    // The sets come in the order of the declarations above, so a declaration put in between shifts
    // these indexes. qryKampanjeVare filters on the offer alone, so the article itself is among
    // its rows.
    qryKampanje = sets[0];
    qryKampanjeAvdeling = sets[1];
    qryKampanjeVare = sets[2];

    auto* lay = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    lay->addLayout(top);
    dteVa_VisSomTilbudFraDato = new QDateEdit(this);
    dteVa_VisSomTilbudFraDato->setObjectName(QStringLiteral("dteVa_VisSomTilbudFraDato"));
    // QDateEdit shows this text when its date equals the minimum date. An empty text would switch
    // that off, hence the blank.
    dteVa_VisSomTilbudFraDato->setSpecialValueText(QStringLiteral(" "));
    dteVa_VisSomTilbudFraDato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dteVa_VisSomTilbudFraDato->setCalendarPopup(true);
    top->addRow(QStringLiteral("Varen kan vises med \"Før pris\" fra og med:"), dteVa_VisSomTilbudFraDato);
    viewKampanje = AddGridView(this, lay, "grKampanje", "viewKampanje", qryKampanje,
                               {{"Pr_Periode", QStringLiteral("Periode")},
                                {"Pr_Navn", QStringLiteral("Navn")},
                                {"Prt_Navn", QStringLiteral("Type")},
                                {"Pr_FraDato", QStringLiteral("Fra dato")},
                                {"Pr_TilDato", QStringLiteral("Til dato")},
                                {"Pr_Permanent", QStringLiteral("Permanent")},
                                {"Pl_Pris", QStringLiteral("Pris")},
                                {"Kostpris", QStringLiteral("Kostpris")},
                                {"Pst_Beskrivelse", QStringLiteral("Status")},
                                {"Pkt_Beskrivelse", QStringLiteral("Endelig kategori")}});
    // The columns must exist first, so this follows AddGridView. The handler changes just the
    // shown text; a null date becomes an invalid QDate before it reaches FormatDate.
    for (const char* date : {"Pr_FraDato", "Pr_TilDato"})
        viewKampanje->ColumnByFieldName(QString::fromLatin1(date))->OnGetDisplayText = [](const QVariant& v) {
            return ostrel::FormatDate(v.toDate());
        };
    auto* details = new QTabWidget(this);
    details->setObjectName(QStringLiteral("pcKampanjeDetaljer"));
    lay->addWidget(details, 1);
    auto* avdelinger = new QWidget(details);
    avdelinger->setObjectName(QStringLiteral("tsKampanjeAvdelinger"));
    auto* avdLay = new QVBoxLayout(avdelinger);
    viewAvdeling = AddGridView(avdelinger, avdLay, "grKampanjeAvdeling", "viewAvdeling", qryKampanjeAvdeling,
                               {{"Ik_Avdelingsnummer", QStringLiteral("Avd.nr.")},
                                {"Ik_Ku_ID", QStringLiteral("Kundenr.")},
                                {"Avdeling", QStringLiteral("Avdeling")}});
    details->addTab(avdelinger, QStringLiteral("Avdelinger i denne kampanjen"));
    auto* varer = new QWidget(details);
    varer->setObjectName(QStringLiteral("tsKampanjeVarer"));
    auto* vareLay = new QVBoxLayout(varer);
    viewVare = AddGridView(varer, vareLay, "grKampanjeVare", "viewVare", qryKampanjeVare,
                           {{"Pl_Va_Id", QStringLiteral("Varenr.")}, {"Va_Navn", QStringLiteral("Varenavn")}});
    details->addTab(varer, QStringLiteral("Varer som er med i kampanjen"));

    auto* pmKampanje = new QMenu(this);
    pmKampanje->setObjectName(QStringLiteral("pmKampanje"));
    pmiAapnePristilbud = pmKampanje->addAction(QStringLiteral("Åpne pristilbud/kampanje"));
    pmiAapnePristilbud->setObjectName(QStringLiteral("pmiAapnePristilbud"));
    // Both grids share one menu, and its action reads qryKampanje: chosen on a row of the article
    // tab, it still opens the offer and not that article.
    viewKampanje->SetPopupMenu(pmKampanje);
    viewVare->SetPopupMenu(pmKampanje);
    auto* pmAvdeling = new QMenu(this);
    pmAvdeling->setObjectName(QStringLiteral("pmKampanjeAvdeling"));
    pmiAapneAvdeling = pmAvdeling->addAction(QStringLiteral("Åpne kunde/avdeling"));
    pmiAapneAvdeling->setObjectName(QStringLiteral("pmiAapneAvdeling"));
    viewAvdeling->SetPopupMenu(pmAvdeling);
    connect(pmiAapnePristilbud, &QAction::triggered, this, ostrel::ui::Guarded([this] { AapnePristilbud(); }));
    connect(pmiAapneAvdeling, &QAction::triggered, this, ostrel::ui::Guarded([this] { AapneAvdeling(); }));
}

TfrmVareKampanje::~TfrmVareKampanje() = default;

void TfrmVareKampanje::BindArticle(TDataSet* vare)
{
    // Each call makes another binding owned by the form and drops none, so it is meant to be
    // called once per form.
    auto* binding = new TDBBinding(vare, this);
    binding->Bind(dteVa_VisSomTilbudFraDato, QStringLiteral("Va_VisSomTilbudFraDato"));
}

void TfrmVareKampanje::Execute(const QString& vaId)
{
    // Va_ID is a parameter, so another article needs a fresh run of the query. The details follow
    // through their master link and are not reopened here.
    qryKampanje->Close();
    qryKampanje->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryKampanje->Open();
}

void TfrmVareKampanje::AapnePristilbud()
{
    // Active is tested first, so that a row is asked for only from an open dataset.
    if (!qryKampanje->Active() || qryKampanje->IsEmpty()) {
        ShowInformation(QStringLiteral("Du må klikke på et pristilbud først."));
        return;
    }
    TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), qryKampanje->FieldByName(QStringLiteral("Pr_Id"))->Value());
}

void TfrmVareKampanje::AapneAvdeling()
{
    if (!qryKampanjeAvdeling->Active() || qryKampanjeAvdeling->IsEmpty()) {
        ShowInformation(QStringLiteral("Du må klikke på en avdeling først."));
        return;
    }
    // A department is also a customer, with Ik_Ku_ID as its key in Kunde, so it opens in the
    // customer window.
    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"),
                                              qryKampanjeAvdeling->FieldByName(QStringLiteral("Ik_Ku_ID"))->Value());
}
