/*
 * Lists the orders that have payment rows, lets the user search them, and passes the current or
 * marked ones on to payment. FormCreate has to run before the list is of use: it reads the ini,
 * connects the data module and makes the first search. Search refills qryOrdreliste, which feeds
 * the grid and from which the order ids are taken. Betale opens the payment window for one order,
 * while TaBetalt runs several through one model; both pass PaymentSettings on before any order is
 * handled.
 */
#include "tfrmordreenkel.h"
#include "tfrmbetaledlg.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/inifile.h"
#include "core/logging.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/progress.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The sums are subqueries so that an order with several payment rows remains one line; joining
// OrdreBetaling would repeat it. The left joins keep orders that lack a customer or provider. An
// empty :Sok matches everything; otherwise the number must match exactly while the name may
// contain the text, so "123" finds order 123 but not 1234. The limit applies after sorting,
// leaving the highest order numbers, and must agree with MaxRows.
const char* const kOrdrelisteSql = R"(select o.Or_ID, o.Or_Dato, k.Ku_Navn, o.Or_Status, bt.Bt_Navn,
       (select sum(b.Orb_AutorisertBelop) from OrdreBetaling b where b.Orb_Or_Id = o.Or_ID)::numeric(18, 2) as Autorisert,
       (select sum(b.Orb_BekreftetBelop) from OrdreBetaling b where b.Orb_Or_Id = o.Or_ID)::numeric(18, 2) as Bekreftet
  from Ordre o
  left join Kunde k on k.Ku_ID = o.Or_Ku_ID
  left join Betalingsbetingelse bb on bb.Bb_ID = o.Or_Bb_ID
  left join BetalingstilbyderProdukt btp on btp.Btp_Id = bb.Bb_Btp_Id
  left join Betalingstilbyder bt on bt.Bt_Id = btp.Btp_Bt_Id
 where exists (select 1 from OrdreBetaling b where b.Orb_Or_Id = o.Or_ID)
   and (coalesce(:Sok, '') = '' or o.Or_ID::text = :Sok or k.Ku_Navn ilike '%' || :Sok || '%')
 order by o.Or_ID desc
 limit 500)";

} // namespace

// Only declares the dataset and lays out the window. The list is first filled by the Search at the
// end of FormCreate, once there is a connection.
TfrmOrdreEnkel::TfrmOrdreEnkel(const QString& iniFileName, QWidget* parent)
    : TfrmGenericForm(parent),
      qryOrdreliste(BuildDataSet(this, {.Name = "qryOrdreliste",
                                         .SQL = QString::fromLatin1(kOrdrelisteSql),
                                         .Fields = {{.Name = "Autorisert", .DisplayFormat = "#,##0.00"},
                                                    {.Name = "Bekreftet", .DisplayFormat = "#,##0.00"}}})),
      FIniFileName(iniFileName)
{
    setObjectName(QStringLiteral("frmOrdreEnkel"));
    setWindowTitle(QStringLiteral("Trinnel"));
    qryOrdreliste->SetFieldsReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    edtSok = new QLineEdit(this);
    edtSok->setObjectName(QStringLiteral("edtSok"));
    edtSok->setPlaceholderText(QStringLiteral("Ordrenummer eller kunde"));
    btnSok = new QPushButton(QStringLiteral("Søk"), this);
    btnSok->setObjectName(QStringLiteral("btnSok"));
    btnBetale = new QPushButton(QStringLiteral("Betale"), this);
    btnBetale->setObjectName(QStringLiteral("btnBetale"));
    btnTaBetalt = new QPushButton(QStringLiteral("Ta betalt"), this);
    btnTaBetalt->setObjectName(QStringLiteral("btnTaBetalt"));
    top->addWidget(edtSok, 1);
    top->addWidget(btnSok);
    top->addWidget(btnBetale);
    top->addWidget(btnTaBetalt);
    layout->addLayout(top);
    grOrdre = new TGrid(this, QStringLiteral("grOrdre"));
    viewOrdre = grOrdre->AddView(QStringLiteral("viewOrdre"));
    viewOrdre->SetDataSet(qryOrdreliste);
    viewOrdre->AddColumns({{"Or_ID", "Ordrenr"},
                           {"Or_Dato", "Dato"},
                           {"Ku_Navn", "Kunde"},
                           {"Bt_Navn", "Betalingstilbyder"},
                           {"Autorisert", "Autorisert"},
                           {"Bekreftet", "Bekreftet"}});
    viewOrdre->SetColumnAutoWidth(true);
    // Several whole rows can be marked. MarkedOrderIds depends on row selection, since
    // selectedRows() returns only rows that are selected in full.
    viewOrdre->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewOrdre->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grOrdre, 1);
    resize(1600, 1000);

    connect(btnSok, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Search(edtSok->text()); }));
    connect(edtSok, &QLineEdit::returnPressed, this, ostrel::ui::Guarded([this] { Search(edtSok->text()); }));
    connect(btnBetale, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // An id of 0 means there is no current order, so a click on an empty list does
                // nothing.
                if (const int id = CurrentOrderId())
                    Betale(id);
            }));
    connect(btnTaBetalt, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { TaBetalt(MarkedOrderIds()); }));
}

// dmDataModul must already point to a data module, as it is dereferenced here. The connection
// values are set before Connect, and the search comes last because it needs the connection. An
// exception is not caught here; RunTrinnel reports it and ends the program.
void TfrmOrdreEnkel::FormCreate()
{
    TfrmGenericForm::FormCreate();
    const TIniFile ini(FIniFileName);
    PaymentSettings = TBetalingInnstillinger::FromIni(FIniFileName);
    TdmDataModul& dm = *dmDataModul;
    dm.SetsServer(ini.ReadString(QStringLiteral("Connection"), QStringLiteral("Server")));
    dm.SetsDatabase(ini.ReadString(QStringLiteral("Connection"), QStringLiteral("Database")));
    const QString user = ini.ReadString(QStringLiteral("Connection"), QStringLiteral("UserName")).trimmed();
    // The name is trimmed first, so a missing name and one of blanks alike select the operating
    // system's login.
    dm.WindowsAuthentication = user.isEmpty();
    dm.SetsUserName(user);
    dm.SetsPassword(QString()); // libpq's password file, never the ini
    dm.Connect();
    Search(QString());
}

// The dataset is closed and reopened so that the query runs with the new parameter value. Trimming
// matters for numbers, which are compared for equality: " 1042 " would otherwise not find order
// 1042.
void TfrmOrdreEnkel::Search(const QString& text)
{
    qryOrdreliste->Close();
    qryOrdreliste->ParamByName(QStringLiteral("Sok")).SetValue(text.trimmed());
    qryOrdreliste->Open();
}

// Returns 0 when the list is closed or empty; the callers treat 0 as "no order".
int TfrmOrdreEnkel::CurrentOrderId() const
{
    if (!qryOrdreliste->Active() || qryOrdreliste->IsEmpty())
        return 0;
    return qryOrdreliste->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
}

// The row number of each marked grid row is used directly as the dataset's row number, so the two
// must have the same order. With nothing marked the current order is used instead, and the result
// is empty only when there is none either.
QList<int> TfrmOrdreEnkel::MarkedOrderIds() const
{
    QList<int> ids;
    if (const QItemSelectionModel* selection = viewOrdre->selectionModel()) {
        const int column = qryOrdreliste->FieldByName(QStringLiteral("Or_ID"))->Index();
        for (const QModelIndex& index : selection->selectedRows())
            ids << qryOrdreliste->CellValue(index.row(), column).toInt();
    }
    if (ids.isEmpty() && CurrentOrderId())
        ids << CurrentOrderId();
    return ids;
}

bool TfrmOrdreEnkel::Betale(int orId)
{
    std::unique_ptr<TfrmBetaleDlg> dialog(CreateForm<TfrmBetaleDlg>(this));
    // Makes the form a window of its own; a widget with a parent would otherwise be drawn inside
    // it.
    dialog->setWindowFlag(Qt::Dialog);
    // Must be set before Execute, which loads the order through this model.
    dialog->Model->Settings = PaymentSettings;
    const bool updated = dialog->Execute(orId, false, TCurrency(), false);
    if (updated)
        qryOrdreliste->Refresh();
    return updated;
}

// No orders give 0, a single one opens the payment window, and several are confirmed once and then
// run silently. The result counts the orders that went through: if the user cancels after the
// first of three succeeded, it is 1, and that order is not undone.
int TfrmOrdreEnkel::TaBetalt(const QList<int>& orIds)
{
    if (orIds.isEmpty())
        return 0;
    if (orIds.size() == 1)
        return Betale(orIds.first()) ? 1 : 0;
    if (!Confirm(QStringLiteral("Du har merket %1 ordrer. Vil du at disse skal merkes som \"Belastet\" (betalt)?")
                               .arg(orIds.size())))
        return 0;
    TBetaleModel model;
    model.Settings = PaymentSettings;
    auto progress = std::make_unique<TfrmProgress>(this);
    progress->setWindowFlag(Qt::Dialog);
    progress->sbProgress->setRange(0, int(orIds.size()));
    progress->show();
    int done = 0;
    for (const int orId : orIds) {
        // Cancelling is looked at only between orders, so an order that has been started is always
        // finished.
        if (progress->Cancelled())
            break;
        progress->lblStatus->setText(QStringLiteral("Ordre %1").arg(orId));
        // Repaints the progress window and delivers clicks while the loop blocks the message loop.
        // A cancel click taken in here takes effect at the next order; the current one still runs.
        QCoreApplication::processEvents();
        if (model.ExecuteSilent(orId, TCurrency(), false))
            ++done;
        // Advances for failed orders too: the bar shows orders handled, done shows orders that
        // succeeded.
        progress->sbProgress->setValue(progress->sbProgress->value() + 1);
    }
    progress->hide();
    // Also reached after a cancel, since some of the orders may have been changed by then.
    qryOrdreliste->Refresh();
    return done;
}
