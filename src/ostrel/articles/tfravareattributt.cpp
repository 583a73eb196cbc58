/*
 * Shows the attributes an article can have through its product's attribute group, with their
 * values, and beside them the values that lie outside that group. Execute loads both lists for an
 * article and decides whether the level tabs show; ShowDetail follows the current attribute and
 * opens the third query when it holds several values. Editing happens in a dialog and deletion
 * through the list outside the group, and both end by calling Execute again, so the page shows
 * what the database holds. FVaId is the article that all these steps work on.
 */
#include "tfravareattributt.h"

#include "tfrmattributtendringdlg.h"
#include "vareattributter.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;
using ostrel::articles::SlettVerdiFraVare;

namespace {

// Fetches the name and product number that the editing dialog needs besides the article number.
const TStatement kArticle{{.Name = "TfraVareAttributt.Vare",
                           .SQL = "select Va_Navn, Va_P_ID from Vare where Va_ID = :Va",
                           .Params = {{"Va", TParamType::Text}}}};

} // namespace

TfraVareAttributt::TfraVareAttributt(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraVareAttributt"));
    // The first query gives one row per attribute in the group, also for attributes without a
    // value, while a product without a group gives none. The lateral part counts the article's
    // values of that attribute, and min merely picks the value when there is just one. With one
    // value "Rød" the row shows "Rød" and Av_Count 1; with three values the name is empty and
    // Av_Count is 3, which sends the user to the detail list.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryVareAttributt",
          // Value and decimal value show only when the article holds exactly one value.
          .SQL = "select a.A_Id, a.A_Navn, case when x.n = 1 then x.Av_Navn end as Av_Navn,\n"
                 "  case when x.n = 1 then x.Vat_DesimaltallVerdi end as Vat_DesimaltallVerdi,\n"
                 "  a.A_TillatFlereVerdier, coalesce(x.n, 0) as Av_Count\n"
                 "from Vare v\n"
                 "join Produkt p on p.P_Id = v.Va_P_ID\n"
                 "join AttributtGruppeMedlem m on m.Agm_Agr_Id = p.P_Agr_Id\n"
                 "join Attributt a on a.A_Id = m.Agm_A_Id\n"
                 "left join lateral (select count(*) as n, min(av.Av_Navn) as Av_Navn, min(vat.Vat_DesimaltallVerdi) as Vat_DesimaltallVerdi\n"
                 "                   from VareAttributt vat join AttributtVerdi av on av.Av_Id = vat.Vat_Av_ID\n"
                 "                   where vat.Vat_Va_Id = v.Va_ID and av.Av_A_Id = a.A_Id) x on true\n"
                 "where v.Va_ID = :Va_ID\n"
                 "order by a.A_Navn"},
         {.Name = "qryVareAttributtUtenforAttributtGruppe", .SQL = QString::fromLatin1(ostrel::articles::kVerdierUtenforGruppeSql)},
         {.Name = "qryVareAttributtDetail",
          .SQL = "select av.Av_Navn, vat.Vat_DesimaltallVerdi\n"
                 "from VareAttributt vat join AttributtVerdi av on av.Av_Id = vat.Vat_Av_ID\n"
                 "join Attributt a on a.A_Id = av.Av_A_Id\n"
                 "where vat.Vat_Va_Id = :Va_ID and av.Av_A_Id = :A_Id and a.A_TillatFlereVerdier <> 0\n"
                 "order by av.Av_Navn"}});
    // The results come in the order of the declarations above, so the two must be changed
    // together.
    qryVareAttributt = sets[0];
    qryVareAttributtUtenforAttributtGruppe = sets[1];
    qryVareAttributtDetail = sets[2];

    auto* layout = new QVBoxLayout(this);
    grVareAttributt = new TGrid(this, QStringLiteral("grVareAttributt"));
    viewVareAttributt = grVareAttributt->AddView(QStringLiteral("viewVareAttributt"));
    viewVareAttributt->AddColumns({{"A_Navn", "Attributt"},
                                   {"Av_Navn", "Verdi"},
                                   {"Vat_DesimaltallVerdi", "Verdi (desimaltall)"},
                                   {"A_TillatFlereVerdier", "Flere verdier Tillatt"}});
    viewVareAttributt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewVareAttributt->SetDataSet(qryVareAttributt);
    grVareAttributt->SetLevelCaption(viewVareAttributt, QStringLiteral("Attributter"));
    // This is a second level in the same grid, not a grid of its own, which is why Execute has to
    // see to tabs and active view. Its query must also return Av_Id, which the deletion reads
    // though no column shows it.
    viewUtenforAttributtGruppe = grVareAttributt->AddView(QStringLiteral("viewUtenforAttributtGruppe"));
    viewUtenforAttributtGruppe->AddColumns({{"A_Navn", "Attributt"}, {"Av_Navn", "Attributtverdi"}});
    viewUtenforAttributtGruppe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewUtenforAttributtGruppe->SetDataSet(qryVareAttributtUtenforAttributtGruppe);
    grVareAttributt->SetLevelCaption(viewUtenforAttributtGruppe,
                                     QStringLiteral("Attributtverdier som ikke er med i gjeldende attributtgruppe"));
    layout->addWidget(grVareAttributt, 2);

    lblDetail = new QLabel(this);
    lblDetail->setObjectName(QStringLiteral("lblDetail"));
    layout->addWidget(lblDetail);
    auto* grDetail = new TGrid(this, QStringLiteral("grVareAttributtDetail"));
    viewVareAttributtDetail = grDetail->AddView(QStringLiteral("viewVareAttributtDetail"));
    viewVareAttributtDetail->AddColumns({{"Av_Navn", "Verdi"}, {"Vat_DesimaltallVerdi", "Verdi (desimaltall)"}});
    viewVareAttributtDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewVareAttributtDetail->SetDataSet(qryVareAttributtDetail);
    layout->addWidget(grDetail, 1);

    auto* buttons = new QHBoxLayout;
    btnAttributtEndring = new QPushButton(QStringLiteral("Redigere..."), this);
    btnAttributtEndring->setObjectName(QStringLiteral("btnAttributtEndring"));
    buttons->addWidget(btnAttributtEndring);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmUtenforAttributtGruppe"));
    actiSlettUtenfor = menu->addAction(QStringLiteral("Slett"));
    actiSlettUtenfor->setObjectName(QStringLiteral("actiSlettUtenfor"));
    viewUtenforAttributtGruppe->SetPopupMenu(menu);
    // The key works only while this view itself has the focus, so Delete elsewhere on the page
    // removes nothing. It triggers the menu's action, so key and menu take the same path.
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), viewUtenforAttributtGruppe, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, actiSlettUtenfor, &QAction::trigger);
    connect(actiSlettUtenfor, &QAction::triggered, this, Guarded([this] { SlettUtenforGruppe(); }));
    connect(btnAttributtEndring, &QPushButton::clicked, this, Guarded([this] { btnAttributtEndringClick(); }));
    // Both signals are needed: one for a move to another attribute, the other for rows being
    // loaded anew, when the values found for the current attribute may have changed.
    connect(qryVareAttributt, &TDataSet::currentChanged, this, Guarded([this] { ShowDetail(); }));
    connect(qryVareAttributt, &TDataSet::dataReset, this, Guarded([this] { ShowDetail(); }));
}

void TfraVareAttributt::Execute(const QString& vaId)
{
    // The number is stored before the queries open, because their signals can run ShowDetail
    // during the loading, and it reads FVaId. The reloads in this class pass FVaId itself as the
    // argument; assigning it to itself leaves it unchanged.
    FVaId = vaId;
    Close();
    // Without an article the page stays closed and cannot be edited.
    btnAttributtEndring->setEnabled(!vaId.isEmpty());
    if (vaId.isEmpty())
        return;
    for (TDataSet* d : {qryVareAttributt, qryVareAttributtUtenforAttributtGruppe}) {
        d->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
        d->Open();
    }
    // The two levels show as tabs only when the article has values outside its group.
    const bool outside = !qryVareAttributtUtenforAttributtGruppe->IsEmpty();
    // If the tabs are about to be hidden while the outer level is active, for instance after its
    // last value was deleted, the user would be left on an empty list with no way back. So the
    // attribute level is made active first.
    if (!outside)
        grVareAttributt->SetActiveView(viewVareAttributt);
    if (grVareAttributt->LevelTabs())
        grVareAttributt->LevelTabs()->setVisible(outside);
    // Called outright, so that label and detail list are right even if opening the queries sent no
    // signal.
    ShowDetail();
}

// The detail query goes first, as it depends on the current row of the attribute list. Closing
// that list may run ShowDetail, which copes with a closed dataset.
void TfraVareAttributt::Close()
{
    qryVareAttributtDetail->Close();
    qryVareAttributt->Close();
    qryVareAttributtUtenforAttributtGruppe->Close();
}

// An attribute holding several values of the article lists them.
void TfraVareAttributt::ShowDetail()
{
    // Whatever the new row is, the values listed belong to the previous one, so they are closed
    // before anything is tested.
    qryVareAttributtDetail->Close();
    // The field is read last, after the checks that the list is open and has a row. Zero or one
    // value hides label and grid, since the attribute list itself then shows all there is.
    const bool several = qryVareAttributt->Active() && !qryVareAttributt->IsEmpty() &&
                         qryVareAttributt->FieldByName(QStringLiteral("Av_Count"))->AsInteger() > 1;
    lblDetail->setVisible(several);
    viewVareAttributtDetail->Grid()->setVisible(several);
    if (!several)
        return;
    lblDetail->setText(qryVareAttributt->FieldByName(QStringLiteral("A_Navn"))->AsString());
    // Article and attribute together pick the values, and both must be set before the query opens.
    qryVareAttributtDetail->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
    qryVareAttributtDetail->ParamByName(QStringLiteral("A_Id")).SetValue(qryVareAttributt->FieldByName(QStringLiteral("A_Id"))->Value());
    qryVareAttributtDetail->Open();
}

// Returns true when the dialog was accepted, and false when it was not or there is no article. The
// page is reloaded in either case once the dialog has been shown.
bool TfraVareAttributt::btnAttributtEndringClick()
{
    if (FVaId.isEmpty())
        return false;
    const std::unique_ptr<TDataSet> vareRows = kArticle.Open({{QStringLiteral("Va"), FVaId}});
    TDataSet& vare = *vareRows;
    // An article no longer in the table gives an empty name and product number, and the dialog
    // still opens.
    const QString navn = vare.IsEmpty() ? QString() : vare.FieldByName(QStringLiteral("Va_Navn"))->AsString();
    const QString pId = vare.IsEmpty() ? QString() : vare.FieldByName(QStringLiteral("Va_P_ID"))->AsString();
    std::unique_ptr<TfrmAttributtEndringDlg> dlg(CreateForm<TfrmAttributtEndringDlg>(this));
    if (!dlg->Execute(FVaId, navn, FVaId, pId)) {
        // Values outside the group may have been taken off in the dialog.
        Execute(FVaId);
        return false;
    }
    Execute(FVaId);
    return true;
}

// Deletes one value at a time, that of the current row. The attribute lists are loaded again only
// when SlettVerdiFraVare returns true; otherwise rows and focus stay as they were. The reload also
// hides the tabs when this was the last value outside the group.
void TfraVareAttributt::SlettUtenforGruppe()
{
    TDataSet* d = qryVareAttributtUtenforAttributtGruppe;
    if (!d->Active() || d->IsEmpty())
        return;
    if (SlettVerdiFraVare(kMainConnection, FVaId, d->FieldByName(QStringLiteral("Av_Id"))->Value()))
        Execute(FVaId);
}
