/*
 * Shows a customer's orders in three linked levels: the orders, the lines of the focused order and
 * the bookings of the focused line. Execute stores the customer and re-reads the orders; the
 * filter box rebuilds the order statement by way of a timer and re-reads them for the same
 * customer. Each reset of the orders dataset then brings the sums and the enabled actions up to
 * date. The filter and NyOrdre both rely on the customer that Execute stored last. Orders and
 * articles open in their own windows through the application context.
 */
#include "tfrakundeordre.h"

#include "kundegridhelpers.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using ostrel::customers::AddColumns;
using ostrel::ui::Guarded;

namespace {

// The amounts of an order count what was delivered once it is invoiced (status 8 or more,
// 64 aside), else what was ordered; the lines follow the same rule.
const char* const kOrdreSql =
    "select o.Or_ID, o.Or_Status, o.Or_Dato, o.Or_Fakturanummer, o.Or_Fakturadato,\n"
    "  case when o.Or_Status >= 8 and o.Or_Status <> 64 then s.SumLevertEksMva else s.SumBestiltEksMva end as SumEksMva,\n"
    "  case when o.Or_Status >= 8 and o.Or_Status <> 64 then s.SumLevertInklMva else s.SumBestiltInklMva end as SumInklMva,\n"
    "  case when o.Or_Status & 4 <> 0 then 1 else 0 end as Effektuert,\n"
    "  case when o.Or_Status & 8 <> 0 then 1 else 0 end as Fakturert,\n"
    "  t.Ort_Navn as Ordretype,\n"
    "  case o.Or_OrdretypeEx when 0 then 'Forhåndsordre' when 1 then 'Suppleringsordre' when 2 then 'Innkjøpsordre'\n"
    "    else 'Ukjent' end as Ordretype2\n"
    "from Ordre o\n"
    "left join vOrdresum s on s.vOl_Or_Id = o.Or_ID\n"
    "left join Ordretype t on t.Ort_ID = o.Or_OrdreType\n"
    "where o.Or_Ku_ID = :Ku_ID\n"
    "%1\n"
    "order by o.Or_ID desc";

// Takes the place of %1 in the order statement. Testing with exists keeps an order on one row
// however many of its lines match, where a join would repeat it and count it several times in the
// sums.
const char* const kFilterLine =
    "and exists (select 1 from Ordrelinje f where f.Ol_Or_ID = o.Or_ID and (f.Ol_Va_ID like :VareMonster or f.Ol_Navn like "
    ":VareMonster))";

// The line sum follows the status of its order. With 10 ordered and 8 delivered at price 50 and 10
// percent discount, status 4 gives 10 * 50 * 90 / 100 = 450, and status 8 gives 8 * 50 * 90 / 100
// = 360.
const char* const kOrdrelinjeSql =
    "select l.Ol_ID, l.Ol_Or_ID, l.Ol_Va_ID, l.Ol_Navn, l.Ol_Bestilt, l.Ol_Levert, l.Ol_Pris, l.Ol_Rabatt,\n"
    "  case when o.Or_Status >= 8 and o.Or_Status <> 64 then l.Ol_Levert else l.Ol_Bestilt end\n"
    "    * l.Ol_Pris * (100 - l.Ol_Rabatt) / 100 as LinjeSumEksMva\n"
    "from Ordrelinje l\n"
    "join Ordre o on o.Or_ID = l.Ol_Or_ID\n"
    "where l.Ol_Or_ID = :Or_ID\n"
    "order by l.Ol_ID";

// Minutes as the clock shows them: the minute boundaries between from and to.
const char* const kBookingSql =
    "select b.Boo_ID, b.Boo_Ol_ID, b.Boo_Fra, b.Boo_Til,\n"
    "  (extract(epoch from date_trunc('minute', b.Boo_Til) - date_trunc('minute', b.Boo_Fra)) / 60)::integer as Duration\n"
    "from Boo_Booking b\n"
    "where b.Boo_Ol_ID = :Ol_ID\n"
    "order by b.Boo_Fra";

} // namespace

QString TfraKundeOrdre::OrdreSql(bool lineFilter)
{
    // The order statement holds Norwegian letters and must be read as UTF-8; the filter line is
    // plain ASCII. The search pattern is not put into the text here but bound later as the
    // parameter VareMonster.
    return QString::fromUtf8(kOrdreSql).arg(lineFilter ? QString::fromLatin1(kFilterLine) : QString());
}

TfraKundeOrdre::TfraKundeOrdre(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeOrdre"));
    // Each detail set names its master, so the lines follow Or_ID of the focused order and the
    // bookings follow Ol_ID of the focused line. The sets are picked from the list below by their
    // place in this declaration, so the two must be changed together.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "aqryOrdre",
                .SQL = OrdreSql(false),
                .Events = {.AfterOpen = [this](TDataSet&) { ++OpenCount; },
                           .BeforeDelete =
                               [](TDataSet&) {
                                   // The message only explains; it is Abort that breaks off the
                                   // delete.
                                   ShowWarning(QStringLiteral("Du kan ikke slette ordre her. Du må åpne ordrevinduet og slette der."));
                                   Abort();
                               }}},
               {.Name = "aqryOrdrelinje", .SQL = QString::fromLatin1(kOrdrelinjeSql), .Master = "aqryOrdre", .MasterFields = {"Or_ID"}},
               {.Name = "qryBooking", .SQL = QString::fromLatin1(kBookingSql), .Master = "aqryOrdrelinje", .MasterFields = {"Ol_ID"}}});
    aqryOrdre = sets[0];
    aqryOrdrelinje = sets[1];
    qryBooking = sets[2];

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Vis ordre med følgende vare:"), this);
    filterLabel->setObjectName(QStringLiteral("lblVareFilter"));
    edVareFilter = new QLineEdit(this);
    edVareFilter->setObjectName(QStringLiteral("edVareFilter"));
    filterLabel->setBuddy(edVareFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(edVareFilter, 1);
    layout->addLayout(filterRow);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splOrdre"));
    cxgOrdre = new TGrid(splitter, QStringLiteral("cxgOrdre"));
    viewOrdre = cxgOrdre->AddView(QStringLiteral("viewOrdre"));
    viewOrdre->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddColumns(viewOrdre, {{"Or_ID", "Ordrenr."},
                           {"Or_Dato", "Ordredato"},
                           {"Or_Fakturanummer", "Fakturanr."},
                           {"Or_Fakturadato", "Fakturadato"},
                           {"SumEksMva", "Sum eks. mva."},
                           {"SumInklMva", "Sum inkl. mva."},
                           {"Effektuert", "Effektuert"},
                           {"Fakturert", "Fakturert"},
                           {"Ordretype", "Ordretype"},
                           {"Ordretype2", "Ordretype2"}});
    viewOrdre->SetDataSet(aqryOrdre);
    cxgOrdrelinje = new TGrid(splitter, QStringLiteral("cxgOrdrelinje"));
    viewOrdrelinje = cxgOrdrelinje->AddView(QStringLiteral("viewOrdrelinje"));
    viewOrdrelinje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddColumns(viewOrdrelinje, {{"Ol_Va_ID", "Varenummer"},
                                {"Ol_Navn", "Beskrivelse"},
                                {"Ol_Bestilt", "Bestilt"},
                                {"Ol_Levert", "Levert"},
                                {"Ol_Pris", "Pris"},
                                {"Ol_Rabatt", "Rabatt"},
                                {"LinjeSumEksMva", "Sum eks. mva."}});
    viewOrdrelinje->SetDataSet(aqryOrdrelinje);
    cxgBooking = new TGrid(splitter, QStringLiteral("cxgBooking"));
    viewBooking = cxgBooking->AddView(QStringLiteral("viewBooking"));
    viewBooking->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddColumns(viewBooking, {{"Boo_Fra", "Fra"}, {"Boo_Til", "Til"}, {"Duration", "Ant. Minutter"}});
    // The footer adds up the minutes of the bookings shown. Seconds are cut off at both ends
    // before subtracting, so a booking from 10:00:50 to 10:02:10 counts as 2 minutes.
    viewBooking->ColumnByFieldName(QStringLiteral("Duration"))->SetSummary(TGridColumn::skSum);
    viewBooking->SetDataSet(qryBooking);
    layout->addWidget(splitter, 1);
    lblSum = new QLabel(this);
    lblSum->setObjectName(QStringLiteral("lblSum"));
    layout->addWidget(lblSum);

    pmOrdre = new QMenu(this);
    pmOrdre->setObjectName(QStringLiteral("pmOrdre"));
    const auto action = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    actApneOrdre = action(pmOrdre, "actApneOrdre", QStringLiteral("Åpne ordre"));
    actNyOrdre = action(pmOrdre, "actNyOrdre", QStringLiteral("Ny ordre"));
    actEkspander = action(pmOrdre, "actEkspander", QStringLiteral("Ekspander (vis ordrelinjer)"));
    actTrekkSammen = action(pmOrdre, "actTrekkSammen", QStringLiteral("Trekk sammen (skjul ordrelinjer)"));
    actVisIReskontro = action(pmOrdre, "actVisIReskontro", QStringLiteral("Vis i reskontro"));
    // Starts out hidden, and UpdateActions changes only whether it is enabled, not whether it is
    // visible.
    actVisIReskontro->setVisible(false);
    viewOrdre->SetPopupMenu(pmOrdre);
    pmOrdrelinje = new QMenu(this);
    pmOrdrelinje->setObjectName(QStringLiteral("pmOrdrelinje"));
    actApneVare = action(pmOrdrelinje, "actApneVare", QStringLiteral("Åpne vare"));
    viewOrdrelinje->SetPopupMenu(pmOrdrelinje);

    tmrVareFilter = new QTimer(this);
    tmrVareFilter->setObjectName(QStringLiteral("tmrVareFilter"));
    tmrVareFilter->setInterval(100);
    connect(edVareFilter, &QLineEdit::textChanged, this, [this] {
        // Starting a running timer begins its interval anew, so together with the zeroed counter a
        // full nine ticks of 100 ms must pass after each keystroke.
        FFilterTicks = 0;
        tmrVareFilter->start();
    });
    connect(tmrVareFilter, &QTimer::timeout, this, Guarded([this] { FilterTick(); }));

    connect(actApneOrdre, &QAction::triggered, this, Guarded([this] {
                TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"),
                                                          aqryOrdre->FieldByName(QStringLiteral("Or_ID"))->Value());
            }));
    // Going through the action means that a double click obeys the same rule as the menu: a
    // disabled action does not trigger.
    connect(viewOrdre, &TGridView::RowDoubleClicked, actApneOrdre, &QAction::trigger);
    connect(actNyOrdre, &QAction::triggered, this, Guarded([this] { NyOrdre(); }));
    // Only the grid of the lines is shown or hidden. Its dataset goes on following the focused
    // order, and so do the bookings below it.
    connect(actEkspander, &QAction::triggered, this, [this] { cxgOrdrelinje->setVisible(true); });
    connect(actTrekkSammen, &QAction::triggered, this, [this] { cxgOrdrelinje->setVisible(false); });
    connect(actVisIReskontro, &QAction::triggered, this, [this] {
        // Calling an empty std::function throws, so the action does nothing until a handler is
        // set.
        if (OnVisIReskontro)
            OnVisIReskontro();
    });
    connect(actApneVare, &QAction::triggered, this, Guarded([this] {
                TApplicationContext::Instance().MDILocate(
                    QStringLiteral("TVareForm"), aqryOrdrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed());
            }));
    connect(viewOrdrelinje, &TGridView::RowDoubleClicked, actApneVare, &QAction::trigger);
    // The actions depend both on whether there are records and on which one is current, so both
    // signals are needed, from the orders as well as the lines.
    for (TDataSet* d : {aqryOrdre, aqryOrdrelinje}) {
        connect(d, &TDataSet::dataReset, this, [this] { UpdateActions(); });
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateActions(); });
    }
    // The sums cover all the orders read, so moving to another row calls for no new count.
    connect(aqryOrdre, &TDataSet::dataReset, this, [this] { ShowSums(); });
    // Nothing is open yet, so this first call disables the actions that need an order or a line.
    UpdateActions();
}

void TfraKundeOrdre::Execute(int Ku_ID)
{
    // Done before the orders open, so that bookings are not read for a level that is about to be
    // removed.
    BookingCheck();
    CurrentKu_Id = Ku_ID;
    // Only the customer changes here. The statement is left as ApplyFilter last set it, so a
    // filter in use also holds for the next customer.
    aqryOrdre->Close();
    aqryOrdre->ParamByName(QStringLiteral("Ku_ID")).SetValue(Ku_ID);
    aqryOrdre->Open();
    aqryOrdre->First();
}

void TfraKundeOrdre::BookingCheck()
{
    if (!qryBooking)
        return; // removed before
    // A null dmDataModul counts as not installed. As the removal below is final for this frame,
    // the data module must exist before the first Execute where bookings are wanted.
    if (dmDataModul && dmDataModul->IsBookingInstalled())
        return; // the bookings follow the focused line
    // The grid goes before the dataset it shows. Both members are QPointers and turn null by
    // themselves, which makes the next call return at the top; other code must test them for null
    // before use.
    delete cxgBooking.data();
    delete qryBooking.data();
}

void TfraKundeOrdre::CloseOrders()
{
    // CurrentKu_Id is kept, so a filter applied after this opens the orders of the same customer
    // again.
    aqryOrdre->Close();
}

// Every change of the text starts the count again; the orders are read on the 9th tick after
// the last change and not again until the text changes.
void TfraKundeOrdre::FilterTick()
{
    if (++FFilterTicks < 9)
        return;
    // Stopped before the query runs, so an exception from it cannot leave the timer going and
    // repeat the query on the next tick.
    tmrVareFilter->stop();
    ApplyFilter();
}

void TfraKundeOrdre::ApplyFilter()
{
    const QString text = edVareFilter->text().trimmed();
    // Must be read before Close, which would make it false every time.
    const bool wasOpen = aqryOrdre->Active();
    aqryOrdre->Close();
    // The statement is replaced while the dataset is closed, and the parameters are set afterwards
    // because they belong to the new text: VareMonster exists only when the filter line is
    // included.
    aqryOrdre->SetSQL(OrdreSql(!text.isEmpty()));
    aqryOrdre->ParamByName(QStringLiteral("Ku_ID")).SetValue(CurrentKu_Id);
    if (!text.isEmpty())
        aqryOrdre->ParamByName(QStringLiteral("VareMonster")).SetValue(QLatin1Char('%') + text + QLatin1Char('%'));
    FAppliedFilter = text;
    // Before the first Execute the customer is -1 and the orders are closed. The filter is then
    // only prepared, and Execute opens the orders with it.
    if (wasOpen || CurrentKu_Id >= 0)
        aqryOrdre->Open();
}

void TfraKundeOrdre::ShowSums()
{
    // A closed dataset shows no text at all, while an open one without orders still shows both
    // sums.
    if (!aqryOrdre->Active()) {
        lblSum->clear();
        return;
    }
    TCurrency eks, inkl;
    // The field positions are looked up once, and the rows are then read by number. The focused
    // order does not move, so the lines and bookings are not re-read during the count.
    const int e = aqryOrdre->FieldByName(QStringLiteral("SumEksMva"))->Index();
    const int i = aqryOrdre->FieldByName(QStringLiteral("SumInklMva"))->Index();
    for (int row = 0; row < aqryOrdre->RecordCount(); ++row) {
        eks += TCurrency::FromVariant(aqryOrdre->CellValue(row, e));
        inkl += TCurrency::FromVariant(aqryOrdre->CellValue(row, i));
    }
    lblSum->setText(QStringLiteral("Sum eks. mva.: %1    Sum inkl. mva.: %2").arg(eks.ToString(), inkl.ToString()));
}

void TfraKundeOrdre::UpdateActions()
{
    const bool order = aqryOrdre->Active() && !aqryOrdre->IsEmpty();
    actApneOrdre->setEnabled(order);
    // The test of order comes first, so the field is read only when there is a record. Fakturert
    // is bit 8 of the status: 12 (8 + 4) gives 1, while 4 gives 0.
    actVisIReskontro->setEnabled(order && aqryOrdre->FieldByName(QStringLiteral("Fakturert"))->AsInteger() == 1);
    actApneVare->setEnabled(aqryOrdrelinje->Active() && !aqryOrdrelinje->IsEmpty());
}

// A new order is made in the order window, for this customer.
void TfraKundeOrdre::NyOrdre()
{
    const QString kOrdreForm = QStringLiteral("TOrdreForm");
    // Tested before a container is asked for, so an unregistered window gives the same message as
    // one that could not be made.
    if (!TWindowRegistry::Contains(kOrdreForm))
        throw Exception(QStringLiteral("Klarte ikke å opprette et vindu for å opprette ny post"));
    TApplicationContext& context = TApplicationContext::Instance();
    TfrmGenericMDIContainer* container = context.GetMDIContainer(kOrdreForm, true);
    TfrmGenericMDIForm* form = container ? container->GetMDIInstance(false, true) : nullptr;
    if (!form)
        throw Exception(QStringLiteral("Klarte ikke å opprette et vindu for å opprette ny post"));
    TDataSet* ordre = form->MainDataSet();
    // A record is added only when the window is in browse. An order already being edited or added
    // there is left as it is, and the user just gets the window. The new order is not posted here.
    if (ordre && ordre->Active() && ordre->State() == TDataSetState::dsBrowse) {
        ordre->Append();
        ordre->FieldByName(QStringLiteral("Or_Ku_Id"))->SetValue(CurrentKu_Id);
    }
}
