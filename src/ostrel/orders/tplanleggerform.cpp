/*
 * Shows the planner's events in a scheduler view and lets the user create, change, delete, print,
 * import and export them. LoadData reads the visible days through TPlanleggerRules into FEvents
 * and fills the view from there. Changes go the other way, straight to TPlanleggerRules, and are
 * followed by a new LoadData instead of a patch of the view. The navigation controls merely move
 * the view, whose visibleDaysChanged signal then brings in the data. FOwnResource, set when the
 * frame is hosted, is the default owner of new events, the owner of imported ones, and decides
 * what an export contains.
 */
#include "tplanleggerform.h"

#include "tfrmplanleggerevent.h"

#include "core/datamodul.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/icalendar.h"
#include "core/recurrence.h"
#include "core/transaction.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/report/reportdocument.h"
#include "core/report/reportpreview.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/windowsettings.h"
#include "core/valuetext.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::orders;

using ostrel::ui::Guarded;
using ostrel::ui::TSchedulerItem;
using ostrel::ui::TSchedulerView;
using ostrel::ui::TSchedulerViewKind;

namespace {

// Serves both as the name of the stored setting and as the object name of the check box; with
// another text, the choice stored earlier would no longer be found.
const QString kNavigationValue = QStringLiteral("cbVisKalenderNavigering");
const QString kViewValue = QStringLiteral("Visning");

TSchedulerViewKind kindOf(IPlannerWindow::TView view)
{
    switch (view) {
    case IPlannerWindow::TView::Day: return TSchedulerViewKind::Day;
    case IPlannerWindow::TView::WorkWeek: return TSchedulerViewKind::WorkWeek;
    case IPlannerWindow::TView::Week: return TSchedulerViewKind::Week;
    case IPlannerWindow::TView::Month: return TSchedulerViewKind::Month;
    }
    // Reached only by a value outside the enum; it gets the week, which is also the view the combo
    // box starts with.
    return TSchedulerViewKind::Week;
}

// The print-out of the visible days: a column per day over the working hours 08:00 to 17:00,
// on A4 portrait with 12.7 mm margins and a header and footer of 6.35 mm.
ostrel::report::TReportDocument printOut(const QDate& first, const QDate& end, const QList<TSchedulerItem>& items)
{
    using ostrel::report::TDrawOp;
    ostrel::report::TReportDocument doc;
    doc.Title = QStringLiteral("Planlegger");
    // One font index is shared by all text of the document.
    const int plain = doc.FontIndex({});
    // Millimetres throughout: 210 less two margins of 12.7 leaves a width of 184.6.
    constexpr double margin = 12.7, band = 6.35, width = 210 - 2 * margin;
    // The body runs from 19.05 to 277.95, between the header and footer bands, and 12 at the left
    // are kept for the hour labels.
    constexpr double top = margin + band, bottom = 297 - margin - band, timeColumn = 12;
    constexpr int firstHour = 8, lastHour = 17;
    // The 6 are the row of day names above the hours. That leaves 252.9 for nine hours, or 28.1
    // each.
    const double hourHeight = (bottom - top - 6) / (lastHour - firstHour);
    const auto text = [&](ostrel::report::TReportPage& page, const QRectF& r, const QString& s, int flags) {
        page.Ops.push_back({.kind = TDrawOp::Text, .flags = flags, .font = plain, .rect = r, .text = s});
    };
    // At most seven days a page.
    for (QDate pageStart = first; pageStart < end; pageStart = pageStart.addDays(7)) {
        // The end day is exclusive. Ten days give a page of seven and a page of three.
        const int days = int(std::min<qint64>(7, pageStart.daysTo(end)));
        // The columns share the full width: seven days get about 24.7 each, a single day all
        // 172.6.
        const double colWidth = (width - timeColumn) / days;
        // The reference stays good for this round of the loop because the next page is not added
        // until the next round; adding one earlier could move the pages.
        ostrel::report::TReportPage& page = doc.Pages.emplace_back();
        text(page, QRectF(margin, margin, width, band), QStringLiteral("Planlegger %1 – %2").arg(FormatDate(pageStart), FormatDate(pageStart.addDays(days - 1))), Qt::AlignLeft | Qt::AlignVCenter);
        text(page, QRectF(margin, bottom, width, band), QStringLiteral("Skrevet ut %1").arg(FormatTimestamp(QDateTime::currentDateTime())), Qt::AlignRight | Qt::AlignVCenter);
        // Ten lines bound nine hours, so the line at 17:00 is drawn but gets no label.
        for (int h = firstHour; h <= lastHour; ++h) {
            const double y = top + 6 + (h - firstHour) * hourHeight;
            page.Ops.push_back({.kind = TDrawOp::Line, .pen = 0.1, .rect = QRectF(margin, y, width, 0)});
            if (h < lastHour)
                text(page, QRectF(margin, y, timeColumn - 1, 5), QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), Qt::AlignRight | Qt::AlignTop);
        }
        // Fixed to Norwegian, so the day names do not follow the language of the machine.
        static const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
        for (int d = 0; d < days; ++d) {
            const QDate day = pageStart.addDays(d);
            const double x = margin + timeColumn + d * colWidth;
            text(page, QRectF(x, top, colWidth, 6), norsk.dayName(day.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + day.toString(QStringLiteral("dd.MM")), Qt::AlignCenter);
            page.Ops.push_back({.kind = TDrawOp::Line, .pen = 0.1, .rect = QRectF(x, top, 0, bottom - top)});
            const QDateTime from(day, QTime(firstHour, 0)), to(day, QTime(lastHour, 0));
            for (const TSchedulerItem& item : items) {
                // An item that ends at 08:00 sharp or starts at 17:00 sharp does not touch the
                // column. One that spans several days passes the test on each of them and is drawn
                // in each.
                if (!(item.Start < to && item.Finish > from))
                    continue;
                // Clipped to the working hours: an item from 07:00 to 09:30 is drawn from 08:00,
                // at 25.05, down to 67.2. An item for the whole day has no hours to show and
                // becomes a half-hour block at the top.
                const QDateTime s = item.AllDay ? from : std::max(item.Start, from);
                const QDateTime f = item.AllDay ? from.addSecs(1800) : std::min(item.Finish, to);
                const double y1 = top + 6 + from.secsTo(s) / 3600.0 * hourHeight;
                // At least 4 high, so that the text has room: five minutes alone would be about
                // 2.3.
                const double y2 = std::max(y1 + 4, top + 6 + from.secsTo(f) / 3600.0 * hourHeight);
                const QRectF r(x + 0.5, y1, colWidth - 1, y2 - y1);
                page.Ops.push_back({.kind = TDrawOp::Rect, .pen = 0.2, .rect = r});
                // The time printed is the item's real start, so an item clipped at the top still
                // says 07:00.
                text(page, r.adjusted(0.5, 0.3, -0.5, 0), (item.AllDay ? QString() : item.Start.toString(QStringLiteral("HH:mm ")) ) + item.Caption,
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
            }
        }
    }
    return doc;
}

} // namespace

// Builds the widgets and their starting state only. The signals are connected by TPlanleggerForm,
// which also overrides the defaults with the user's stored choices.
TfraPlanlegger::TfraPlanlegger(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraPlanlegger"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnForrige = new QPushButton(QStringLiteral("<"), this);
    btnForrige->setObjectName(QStringLiteral("btnForrige"));
    btnIdag = new QPushButton(QStringLiteral("I dag"), this);
    btnIdag->setObjectName(QStringLiteral("btnIdag"));
    btnNeste = new QPushButton(QStringLiteral(">"), this);
    btnNeste->setObjectName(QStringLiteral("btnNeste"));
    cbVisning = new QComboBox(this);
    cbVisning->setObjectName(QStringLiteral("cbVisning"));
    // Each entry carries its view kind as data, so the code that applies a choice does not depend
    // on the position in the list. The stored setting does, however, since it holds the index.
    cbVisning->addItem(QStringLiteral("Dag"), int(TSchedulerViewKind::Day));
    cbVisning->addItem(QStringLiteral("Arbeidsuke"), int(TSchedulerViewKind::WorkWeek));
    cbVisning->addItem(QStringLiteral("Uke"), int(TSchedulerViewKind::Week));
    cbVisning->addItem(QStringLiteral("Måned"), int(TSchedulerViewKind::Month));
    cbVisning->setCurrentIndex(2);
    lblPeriode = new QLabel(this);
    lblPeriode->setObjectName(QStringLiteral("lblPeriode"));
    cbVisKalenderNavigering = new QCheckBox(QStringLiteral("Vis kalender navigering"), this);
    cbVisKalenderNavigering->setObjectName(kNavigationValue);
    cbVisKalenderNavigering->setChecked(true);
    // The casts give the list a single element type; pointers to different widget classes would
    // not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(btnForrige), static_cast<QWidget*>(btnIdag), static_cast<QWidget*>(btnNeste),
                       static_cast<QWidget*>(cbVisning), static_cast<QWidget*>(lblPeriode)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(cbVisKalenderNavigering);
    layout->addLayout(bar);
    auto* body = new QHBoxLayout;
    navScheduler = new QCalendarWidget(this);
    navScheduler->setObjectName(QStringLiteral("navScheduler"));
    navScheduler->setGridVisible(false);
    navScheduler->setMaximumWidth(260);
    auto* navColumn = new QVBoxLayout;
    navColumn->addWidget(navScheduler);
    // The stretch takes the spare height and keeps the calendar at the top.
    navColumn->addStretch();
    body->addLayout(navColumn);
    Scheduler = new TSchedulerView(this);
    Scheduler->setObjectName(QStringLiteral("Scheduler"));
    body->addWidget(Scheduler, 1);
    layout->addLayout(body, 1);
}

TPlanleggerForm::TPlanleggerForm()
{
    setObjectName(QStringLiteral("PlanleggerForm"));
    // The record-window base wants a main dataset: one row that stands for the calendar.
    // New and delete of the main window act on the calendar's events, never on this row.
    BuildDataSets(this, {{.Name = QStringLiteral("memDummy"), .SQL = QStringLiteral("select 1 as Id"),
                          .Events = {.BeforeInsert = [this](TDataSet&) {
                                         NewEvent();
                                         // Abort breaks off the insert after the event dialog is
                                         // done, so memDummy keeps its single row.
                                         Abort();
                                     },
                                     .BeforeDelete = [this](TDataSet&) {
                                         DeleteSelected();
                                         // As for insert: the selected events are gone by now, but
                                         // the dummy row has to stay.
                                         Abort();
                                     }}}});
    SetDescription({.MainDataSet = QStringLiteral("memDummy"), .IdFieldname = QStringLiteral("Id")});
    FFrame = CreateFrame<TfraPlanlegger>();
    HostFrame(FFrame, QStringLiteral("Planlegger"), [this] {
        // New, imported and exported events depend on this, so it is found as soon as the frame is
        // hosted.
        FOwnResource = TPlanleggerRules::ResourceOfEmployee(TPlanleggerRules::CurrentEmployee());
        const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TPlanleggerForm")));
        // With nothing stored, the box stays ticked as the frame made it.
        if (const std::optional<bool> shown = ostrel::ui::StoredBool(*settings, kNavigationValue))
            FFrame->cbVisKalenderNavigering->setChecked(*shown);
        // The combo box has four entries, so an index outside 0 to 3 is ignored and the week
        // remains.
        if (const std::optional<int> view = ostrel::ui::StoredInt(*settings, kViewValue); view && *view >= 0 && *view < 4)
            FFrame->cbVisning->setCurrentIndex(*view);
        // Visibility and view kind are applied by hand, because the check box and combo box send
        // no signal when the restored value equals the one they already have.
        FFrame->navScheduler->setVisible(FFrame->cbVisKalenderNavigering->isChecked());
        FFrame->Scheduler->SetViewKind(TSchedulerViewKind(FFrame->cbVisning->currentData().toInt()));
        LoadData();
    });

    TSchedulerView* view = FFrame->Scheduler;
    // The one place where a change of days leads to a load. The buttons, the combo box and the
    // small calendar below rely on it and do not read any data themselves.
    connect(view, &TSchedulerView::visibleDaysChanged, this, Guarded([this] { LoadData(); }));
    connect(view, &TSchedulerView::itemActivated, this, Guarded([this](const TSchedulerItem& item) { OpenEvent(item); }));
    connect(view, &TSchedulerView::newItemRequested, this, Guarded([this] { NewEvent(); }));
    connect(view, &TSchedulerView::deleteWanted, this, Guarded([this] { DeleteSelected(); }));
    connect(view, &TSchedulerView::contextMenuWanted, this, Guarded([this](const QPoint& at) { ShowMenu(at); }));
    connect(FFrame->cbVisning, &QComboBox::currentIndexChanged, this,
            Guarded([this] { FFrame->Scheduler->SetViewKind(TSchedulerViewKind(FFrame->cbVisning->currentData().toInt())); }));
    connect(FFrame->navScheduler, &QCalendarWidget::selectionChanged, this,
            Guarded([this] { FFrame->Scheduler->SetDate(FFrame->navScheduler->selectedDate()); }));
    connect(FFrame->cbVisKalenderNavigering, &QCheckBox::toggled, this,
            [this](bool on) { FFrame->navScheduler->setVisible(on); });
    // Moves by the length of the period shown, so each click gives the neighbouring day, week or
    // month.
    const auto step = [this](int direction) {
        TSchedulerView* v = FFrame->Scheduler;
        const QDate d = v->Date();
        switch (v->ViewKind()) {
        case TSchedulerViewKind::Day: v->SetDate(d.addDays(direction)); break;
        // A working week also moves seven days, or it would drift off its weekday.
        case TSchedulerViewKind::WorkWeek:
        case TSchedulerViewKind::Week: v->SetDate(d.addDays(7 * direction)); break;
        // addMonths shortens a day that the target month lacks: from 31 January one step forward
        // lands on the last of February, and a step back then gives 28 or 29 January.
        case TSchedulerViewKind::Month: v->SetDate(d.addMonths(direction)); break;
        }
    };
    connect(FFrame->btnForrige, &QPushButton::clicked, this, Guarded([step] { step(-1); }));
    connect(FFrame->btnNeste, &QPushButton::clicked, this, Guarded([step] { step(1); }));
    connect(FFrame->btnIdag, &QPushButton::clicked, this, Guarded([this] { FFrame->Scheduler->SetDate(QDate::currentDate()); }));
}

TPlanleggerForm::~TPlanleggerForm() = default;

void TPlanleggerForm::closeEvent(QCloseEvent* event)
{
    // Group and names must match those read in the constructor. The view is stored as the combo
    // index, so reordering the entries of cbVisning would change the meaning of stored values.
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TPlanleggerForm")));
    ostrel::ui::StoreValue(*settings, kNavigationValue, FFrame->cbVisKalenderNavigering->isChecked());
    ostrel::ui::StoreValue(*settings, kViewValue, FFrame->cbVisning->currentIndex());
    TfrmFrameWindow::closeEvent(event);
}

void TPlanleggerForm::UpdatePeriod()
{
    const TSchedulerView* v = FFrame->Scheduler;
    // EndDay is the day after the last one shown, hence the step back. A week from the 3rd with
    // end day the 10th reads 3rd to 9th, and a single day is written once.
    const QDate first = v->FirstDay(), last = v->EndDay().addDays(-1);
    FFrame->lblPeriode->setText(first == last ? FormatDate(first) : FormatDate(first) + QStringLiteral(" – ") + FormatDate(last));
}

void TPlanleggerForm::LoadData()
{
    TSchedulerView* v = FFrame->Scheduler;
    // Midnight to midnight, with the end day itself left out.
    const QDateTime from(v->FirstDay(), QTime(0, 0)), to(v->EndDay(), QTime(0, 0));
    // Kept after the load: the context menu looks up the order here, and an export without a
    // resource of one's own writes this list.
    FEvents = TPlanleggerRules::Events(from, to);
    // Emptied first, so that a colour removed from a resource does not linger.
    FColours.clear();
    QList<ostrel::ui::TSchedulerResource> resources;
    for (const TPlanleggerRules::TRessurs& r : TPlanleggerRules::Resources()) {
        // Resources without a valid colour get no entry in the map.
        if (r.Farge.isValid())
            FColours.insert(r.Id, r.Farge);
        resources.append({r.Id, r.Navn});
    }
    v->SetResources(resources);
    // Comes after the loop because it needs the colours gathered there. A recurring event can give
    // more than one item, so items and FEvents are not paired one to one.
    v->SetItems(TPlanleggerRules::Items(FEvents, from, to, FColours));
    UpdatePeriod();
}

void TPlanleggerForm::ShowView(TView view, const QDate& date)
{
    // Keeps the combo box from running its own handler; the view kind is set explicitly two lines
    // further down.
    const QSignalBlocker block(FFrame->cbVisning);
    // Found by the view kind stored with the entry, not by position.
    FFrame->cbVisning->setCurrentIndex(FFrame->cbVisning->findData(int(kindOf(view))));
    FFrame->Scheduler->SetViewKind(kindOf(view));
    // An invalid date means today.
    FFrame->Scheduler->SetDate(date.isValid() ? date : QDate::currentDate());
    // Loads even when the view already stood on these days, in which case a change of days cannot
    // be counted on to do it.
    LoadData();
}

void TPlanleggerForm::SetGrouping(int grouping)
{
    // Brings the number into the range of the enum before the cast: 7 becomes 3 and -1 becomes 0.
    FFrame->Scheduler->SetGrouping(ostrel::ui::TSchedulerGrouping(std::clamp(grouping, 0, 3)));
}

bool TPlanleggerForm::FindEventById(int plaId)
{
    // Looked up by id and not in FEvents, since the event may lie outside the visible days.
    const std::optional<TAvtale> event = TPlanleggerRules::Event(plaId);
    if (!event)
        return false;
    // The view has to reach the event's first day and be loaded before there is an item to select.
    FFrame->Scheduler->SetDate(event->Event.Start.date());
    LoadData();
    // Can still be false after the event was found, if the view has no item for it.
    return FFrame->Scheduler->SelectItem(plaId);
}

int TPlanleggerForm::ImportCalendar(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // The cap of one byte above 16 MiB keeps a huge file from being read whole into memory.
    // Parsing comes before the transaction, so a file that cannot be parsed leaves the database
    // untouched.
    const QList<TCalendarEvent> read = ReadICalendar(file.read(16 * 1024 * 1024 + 1));
    int imported = 0;
    {
        // One file, one transaction: a failing event stores none of them.
        TScopedTransaction tx(ostrel::db::kMainConnection);
        for (const TCalendarEvent& c : read) {
            // Makes it possible to import the same file twice: an event with the same times and
            // summary on the user's resource is passed over and not counted in the result.
            if (TPlanleggerRules::HasSameEvent(FOwnResource, c.Start, c.Finish, c.Summary))
                continue; // imported before
            TAvtale event;
            event.Event.Start = c.Start;
            event.Event.Finish = c.Finish;
            event.Event.AllDay = c.AllDay;
            // Caption and location are cut to 255 characters, while the description is taken
            // whole.
            event.Event.Caption = c.Summary.left(255);
            event.Event.Location = c.Location.left(255);
            event.Event.Message = c.Description;
            event.Event.Resource = FOwnResource;
            // A rule the planner cannot show keeps the first occurrence only.
            if (!c.RRule.isEmpty() && TRecurrence::FromRule(c.RRule))
                event.Event.Recurrence = TRecurrence::FromRule(c.RRule)->ToRule();
            TPlanleggerRules::Save(event);
            ++imported;
        }
        // Reached only when all events have been saved; an exception on the way leaves the scope
        // without a commit.
        tx.Commit();
    }
    // Outside the scope, so the view is read after the transaction has ended.
    LoadData();
    return imported;
}

int TPlanleggerForm::ExportCalendar(const QString& fileName)
{
    // The user's own events; without a resource of one's own, the events shown.
    QList<TAvtale> events = FOwnResource.isNull() ? FEvents : TPlanleggerRules::EventsOfResource(FOwnResource);
    QList<TCalendarEvent> out;
    // Goes into each Uid together with the event's number. The same event thus keeps its Uid from
    // one export to the next, and events with equal numbers from differently named databases stay
    // apart.
    const QString database = dmDataModul ? dmDataModul->sDatabase() : QString();
    for (const TAvtale& a : events)
        out.append({.Uid = QStringLiteral("ostrel-planlegger-%1@%2").arg(a.Pla_Id).arg(database),
                    .Start = a.Event.Start,
                    .Finish = a.Event.Finish,
                    .AllDay = a.Event.AllDay,
                    .Summary = TPlanleggerRules::EventText(a),
                    .Location = a.Event.Location,
                    .Description = a.Event.Message,
                    .RRule = a.Event.Recurrence});
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure at any
    // of the three steps leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteICalendar(out)) < 0 || !file.commit())
        throw Exception(QStringLiteral("Kan ikke skrive %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // Counts events, with a recurring one as a single event.
    return int(out.size());
}

void TPlanleggerForm::NewEvent()
{
    TAvtale event;
    const TSchedulerView* v = FFrame->Scheduler;
    event.Event.Start = v->SelectedStart();
    event.Event.Finish = v->SelectedFinish();
    // The month view is made of whole days, so a new event there starts as one for the whole day.
    event.Event.AllDay = v->ViewKind() == TSchedulerViewKind::Month;
    // Grouped by resource, the resource of the chosen column; else the user's own.
    const QVariant chosen = v->SelectedResource();
    event.Event.Resource = chosen.isNull() ? FOwnResource : chosen;
    // A new event belongs to the window's order, when it has one.
    if (fOr_Id > 0)
        event.Or_Id = fOr_Id;
    Edit(std::move(event));
}

void TPlanleggerForm::OpenEvent(const TSchedulerItem& item)
{
    // Read again instead of taken from the view, which may be older than the database; the dialog
    // then starts from the stored values.
    const std::optional<TAvtale> event = TPlanleggerRules::Event(item.Id.toInt());
    if (!event) {
        // Reloads before throwing, so that the vanished event is gone from the view when the
        // message appears.
        LoadData();
        throw Exception(QStringLiteral("Avtalen er slettet av en annen bruker."));
    }
    Edit(*event);
}

void TPlanleggerForm::Edit(TAvtale event)
{
    ostrel::ui::TSchedulerEvent e = event.Event;
    // The invited and the order have no field of their own in the scheduler's event, so they
    // travel through the dialog in Custom. They are taken out again under the same keys before
    // saving; a key changed in one place only would lose the value.
    e.Custom.insert(TfrmPlanleggerEvent::kInviterte, event.Inviterte);
    e.Custom.insert(TfrmPlanleggerEvent::kOrdre, event.Or_Id);
    bool deleted = false;
    // A cancelled dialog returns before anything is stored or reloaded.
    if (!TSchedulerView::EditEvent(this, e, deleted))
        return;
    if (deleted) {
        // An event that was never stored has no number, so there is nothing to delete.
        if (event.Pla_Id > 0)
            TPlanleggerRules::Delete({event.Pla_Id});
    } else {
        event.Event = e;
        event.Inviterte = e.Custom.value(TfrmPlanleggerEvent::kInviterte).toString();
        event.Or_Id = e.Custom.value(TfrmPlanleggerEvent::kOrdre);
        // Save returns the number, which a new event does not have until now and which the
        // selection below needs.
        event.Pla_Id = TPlanleggerRules::Save(event);
    }
    LoadData();
    // Comes after the reload, since the item of a new event does not exist in the view before it.
    if (!deleted)
        FFrame->Scheduler->SelectItem(event.Pla_Id);
}

void TPlanleggerForm::DeleteSelected()
{
    const QList<TSchedulerItem> selected = FFrame->Scheduler->SelectedItems();
    if (selected.isEmpty())
        throw Exception(QStringLiteral("Du må første markere den/de avtalene du ønsker å slette"));
    // The number is that of the selected items, so two occurrences of one event count as two.
    if (!Confirm(QStringLiteral("Vil du slette %1 avtaler?").arg(selected.size())))
        return;
    // Collects the events to delete whole. With occurrence 3 and the first occurrence of event 7
    // selected together with a plain event 9, the third is deleted by itself and the list becomes
    // 7 and 9. The check for a number already present keeps it from being listed twice.
    QList<int> whole;
    for (const TSchedulerItem& item : selected) {
        // One occurrence of a recurring event goes alone; the first one is the pattern itself.
        if (item.Recurring && item.Occurrence > 0)
            TPlanleggerRules::DeleteOccurrence(item.Id.toInt(), item.Occurrence);
        else if (!whole.contains(item.Id.toInt()))
            whole.append(item.Id.toInt());
    }
    if (!whole.isEmpty())
        TPlanleggerRules::Delete(whole);
    // Not reached when the user declines, since nothing has changed then.
    LoadData();
}

void TPlanleggerForm::ShowMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    const QList<TSchedulerItem> selected = FFrame->Scheduler->SelectedItems();
    if (selected.isEmpty()) {
        menu.addAction(QStringLiteral("Ny avtale"), this, Guarded([this] { NewEvent(); }));
    } else {
        // Opening makes sense for one event at a time, while deletion below is offered for any
        // selection.
        if (selected.size() == 1) {
            const TSchedulerItem item = selected.first();
            menu.addAction(QStringLiteral("Åpne"), this, Guarded([this, item] { OpenEvent(item); }));
            // The order number is looked up in FEvents, which LoadData filled together with the
            // items, so the ids match.
            const auto event = std::find_if(FEvents.cbegin(), FEvents.cend(), [&](const TAvtale& a) { return QVariant(a.Pla_Id) == item.Id; });
            if (event != FEvents.cend() && !event->Or_Id.isNull() && event->Or_Id.toInt() > 0) {
                // A plain number is captured, not the iterator, which would not survive a reload
                // of FEvents.
                const int orId = event->Or_Id.toInt();
                menu.addAction(QStringLiteral("Åpne ordre"), this, Guarded([orId] { TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), orId); }));
            }
        }
        menu.addAction(QStringLiteral("Slett"), this, Guarded([this] { DeleteSelected(); }));
    }
    // Blocks until the menu is closed, so the menu can live on the stack and the actions can refer
    // to this window.
    menu.exec(globalPos);
}

ostrel::report::TReportDocument TPlanleggerForm::PrintDocument() const
{
    // Prints what the view already holds, without a new read, so paper and screen agree. Building
    // the document apart from Print makes it available without the preview window.
    const TSchedulerView* v = FFrame->Scheduler;
    return printOut(v->FirstDay(), v->EndDay(), v->Items());
}

void TPlanleggerForm::Print()
{
    TfrmReportPreview preview(PrintDocument(), this);
    preview.ShowModal();
}

