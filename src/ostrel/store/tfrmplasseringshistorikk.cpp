/*
 * Lists when and by whom articles were assigned to or removed from shelves, for one stock and
 * either one article or all of them. Edits to the stock or the article number go through Changed
 * to FSearch and the timer tmrSok, whose ticks lead to RunSearch; FormCreate and LoadRecords call
 * RunSearch directly. RunSearch reads both inputs itself, so the result follows what they hold
 * when it runs, not when the edit was made. The window works as an ordinary form or, through
 * ExecuteModal, as a dialog for a given article.
 */
#include "tfrmplasseringshistorikk.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// The stock chosen when the window is created. With several rows in Innstillinger the one with the
// lowest In_ID decides.
const TStatement kHovedlager{{.Name = "TfrmPlasseringshistorikk.Hovedlager",
                              .SQL = "select In_Hoved_Ik_Ku_ID from Innstillinger order by In_ID limit 1"}};

// The shelf matched on its id and department, so a shelf id of two warehouses gives each row
// once; sorted by shelf, newest first on each.
const char* const kHistorikkSql = R"(select e.Vre_ID, e.Vre_Ro_ID::text as Vre_Ro_ID, coalesce(t.Ret_Navn::text, 'Ukjent') as Ret_Navn,
       e.Vre_Va_ID::text as Vre_Va_ID, e.Vre_Bruker::text as Vre_UpdBruker, e.Vre_UpdDato,
       case e.Vre_Handling when 0 then 'Tildelt' when 1 then 'Fradelt' else 'Ukjent' end as Handling
  from VareReolEndring e
  left join Reoler r on r.Ro_ID = e.Vre_Ro_ID and r.Ro_Ik_Ku_ID = e.Vre_Ro_Ik_Ku_Id
  left join ReolType t on t.Ret_ID = r.Ro_Ret_ID
 where e.Vre_Ro_Ik_Ku_Id = :Lager
   and (cast(:Va as text) = '' or e.Vre_Va_ID = cast(:Va as citext))
 order by e.Vre_Ro_ID, e.Vre_ID desc)";

} // namespace

TfrmPlasseringshistorikk::TfrmPlasseringshistorikk(QWidget* parent) : TfrmGenericMDIForm(parent)
{
    setObjectName(QStringLiteral("frmPlasseringshistorikk"));
    // Both joins are left joins, so a change stays listed when its shelf or shelf type is not
    // found, with "Ukjent" as the type. An empty :Va turns the article condition off; otherwise
    // citext compares without regard to case, so "ab12" also finds "AB12".
    qryHistorikk = BuildDataSets(this, {{.Name = "qryHistorikk",
                                         .SQL = QString::fromLatin1(kHistorikkSql),
                                         .Fields = {{.Name = "Vre_UpdDato", .DisplayFormat = "dd.mm.yyyy hh:nn:ss"}}}})
                       .first();
    SetMainDataSet(qryHistorikk);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Lager:"), body), 0, 0);
    cbLager = new QComboBox(body);
    cbLager->setObjectName(QStringLiteral("cbLager"));
    ostrel::ui::BindLookup(cbLager, QStringLiteral("AvdelingUtenTom"));
    head->addWidget(cbLager, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Varenummer:"), body), 1, 0);
    edtVarenummer = new QLineEdit(body);
    edtVarenummer->setObjectName(QStringLiteral("edtVarenummer"));
    head->addWidget(edtVarenummer, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("(blankt = alle varenummer)"), body), 1, 2);
    auto* forklaring = new QGroupBox(QStringLiteral("Forklaring"), body);
    forklaring->setObjectName(QStringLiteral("gbForklaring"));
    auto* tekst = new QLabel(
        QStringLiteral("Her kan du se tidligere lokasjoner knyttet til en vare, samt se når og av hvem lokasjonen ble endret."), forklaring);
    tekst->setWordWrap(true);
    (new QVBoxLayout(forklaring))->addWidget(tekst);
    head->addWidget(forklaring, 0, 3, 2, 1);
    head->setColumnStretch(3, 1);
    layout->addLayout(head);
    auto* grid = new TGrid(body, QStringLiteral("grdHistorikk"));
    viewHistorikk = grid->AddView(QStringLiteral("viewHistorikk"));
    viewHistorikk->AddColumns({{"Vre_Ro_ID", "Reol"},
                               {"Ret_Navn", "Reoltype"},
                               {"Vre_Va_ID", "Varenummer"},
                               {"Vre_UpdBruker", "Bruker"},
                               {"Vre_UpdDato", "Dato"},
                               {"Handling", "Handling"}});
    viewHistorikk->SetDataSet(qryHistorikk);
    viewHistorikk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnLukk = new QPushButton(QStringLiteral("Lukk"), body);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    // Hidden in the ordinary window; ExecuteModal shows it, and its click handler does nothing
    // unless the window is modal.
    btnLukk->hide();
    bottom->addWidget(btnLukk);
    layout->addLayout(bottom);
    SetupFrame(body, QStringLiteral("Plasseringshistorikk"));
    resize(900, 600);

    tmrSok = new QTimer(this);
    tmrSok->setObjectName(QStringLiteral("tmrSok"));
    connect(tmrSok, &QTimer::timeout, this, Guarded([this] { Tick(); }));
    // Connected after the inputs are filled in and tmrSok is made, because Changed hands that
    // timer to FSearch.
    connect(edtVarenummer, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(cbLager, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    connect(btnLukk, &QPushButton::clicked, this, [this] {
        if (IsModal())
            SetModalResult(TModalResult::mrOk);
    });
}

TfrmPlasseringshistorikk::~TfrmPlasseringshistorikk() = default;

void TfrmPlasseringshistorikk::FormCreate()
{
    // ExecuteModal calls FormCreate each time; on a window already created this keeps the main
    // stock from replacing the user's choice.
    if (IsCreated())
        return;
    const QVariant hoved = kHovedlager.Value();
    {
        // The search at the end of FormCreate covers this change, so the combo's signal is held
        // back to avoid scheduling a second one. The block ends the blocker's life, and later
        // changes are noticed again.
        const QSignalBlocker quiet(cbLager);
        if (!hoved.isNull())
            SetLager(hoved.toInt());
    }
    TfrmGenericMDIForm::FormCreate();
    RunSearch();
}

void TfrmPlasseringshistorikk::LoadRecords()
{
    RunSearch();
}

int TfrmPlasseringshistorikk::Lager() const
{
    // No chosen stock gives 0, which RunSearch passes to the query like any other id.
    return cbLager->currentData().isNull() ? 0 : cbLager->currentData().toInt();
}

void TfrmPlasseringshistorikk::SetLager(int ikKuId)
{
    // An id that is not in the list leaves the current choice as it was.
    const int at = cbLager->findData(ikKuId);
    if (at >= 0)
        cbLager->setCurrentIndex(at);
}

// Opens the window as a dialog on one article in one stock; an empty vaId shows all articles.
// FormCreate must come first, since on a new window it sets the main stock, which would otherwise
// overwrite ikKuId. True when the dialog ends with mrOk, as btnLukk makes it.
bool TfrmPlasseringshistorikk::ExecuteModal(int ikKuId, const QString& vaId)
{
    FormCreate();
    tmrSok->stop();
    edtVarenummer->setText(vaId.trimmed());
    SetLager(ikKuId);
    // The setters above signal only when a value really changes. Opening again with the same
    // article and stock would schedule nothing, so the search is asked for here in any case.
    Changed();
    btnLukk->show();
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    return ShowModal() == TModalResult::mrOk;
}

void TfrmPlasseringshistorikk::Changed()
{
    FSearch.Changed(tmrSok, TickInterval);
}

void TfrmPlasseringshistorikk::Tick()
{
    // The callback runs the query when FSearch decides that the wait is over; TickInterval and
    // LookupTicks set that wait.
    FSearch.Tick(tmrSok, LookupTicks, [this] { RunSearch(); });
}

void TfrmPlasseringshistorikk::RunSearch()
{
    // The query is closed and opened again so that the new parameters take effect.
    qryHistorikk->Close();
    qryHistorikk->ParamByName(QStringLiteral("Lager")).SetValue(Lager());
    // Trimmed, so a field holding only spaces counts as blank and lists all articles.
    qryHistorikk->ParamByName(QStringLiteral("Va")).SetValue(edtVarenummer->text().trimmed());
    qryHistorikk->Open();
}
