// A calendar view: the events of some resources drawn as blocks over the hours of one day,
// a working week or a week, or as lines in the days of six weeks. It keeps no data of its
// own: the owner gives it the events of the visible days and acts on its signals.
//
// The event and recurrence dialogs are set once for the whole program (SetEventEditor,
// SetRecurrenceEditor), so every calendar edits its events with the same windows, whether or
// not the window that installed them has been opened.
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace ostrel::ui {

// One event as the view draws it; a recurring event gives one item per occurrence.
struct TSchedulerItem {
    QVariant Id;         // the event's key
    int Occurrence = -1; // a recurring event's occurrence, -1 for a single event
    QDateTime Start, Finish;
    QString Caption;
    QColor Colour;
    QVariant Resource;
    bool AllDay = false;
    bool Recurring = false;
};

// An event as the event dialog edits it.
struct TSchedulerEvent {
    QVariant Id; // null for a new event
    QDateTime Start, Finish;
    QString Caption, Location, Message;
    bool AllDay = false;
    int State = 2;          // 0 free, 1 tentative, 2 busy, 3 out of office
    QVariant Label;         // a colour (RGB) or null
    QVariant Resource;
    QVariant Reminder;      // minutes before the start, or null
    QString Recurrence;     // the rule of a recurring event, empty for a single one
    QVariantHash Custom;    // what the owner keeps beside the standard fields
};

enum class TSchedulerViewKind { Day, WorkWeek, Week, Month };
// How the day and week views split their days: not at all (Default, None), per day into one
// column per resource (Date), or per resource into its days (Resource).
enum class TSchedulerGrouping { Default, None, Date, Resource };

struct TSchedulerResource {
    QVariant Id;
    QString Name;
};

class TSchedulerView : public QWidget {
    Q_OBJECT
public:
    explicit TSchedulerView(QWidget* parent = nullptr);

    void SetItems(QList<TSchedulerItem> items);
    const QList<TSchedulerItem>& Items() const { return FItems; }
    void SetViewKind(TSchedulerViewKind kind);
    TSchedulerViewKind ViewKind() const { return FKind; }
    void SetGrouping(TSchedulerGrouping grouping);
    TSchedulerGrouping Grouping() const { return FGrouping; }
    // The resources the grouped views give a column each, in this order; items of another or
    // no resource share a last column "Ingen ressurs".
    void SetResources(QList<TSchedulerResource> resources);
    // The resource of the selected time cells in a grouped view (null otherwise).
    QVariant SelectedResource() const;
    // Shows the day, week or six weeks holding date.
    void SetDate(const QDate& date);
    QDate Date() const { return FDate; }
    // The visible days: [FirstDay, EndDay).
    QDate FirstDay() const;
    QDate EndDay() const;

    QList<TSchedulerItem> SelectedItems() const;
    // Selects the item (of the occurrence, when given) and scrolls it into view; false when
    // no visible item has that key.
    bool SelectItem(const QVariant& id, int occurrence = -1);
    void ClearSelection();
    // The selected time cells, or the working hours of the date when none are selected.
    QDateTime SelectedStart() const;
    QDateTime SelectedFinish() const;

    // The program-wide dialogs. An editor returns true when the event was changed and should
    // be stored; deleted is set when the user asked to delete it instead.
    using TEventEditor = std::function<bool(QWidget* parent, TSchedulerEvent& event, bool& deleted)>;
    using TRecurrenceEditor = std::function<bool(QWidget* parent, QString& rule, const QDateTime& start, bool& removed)>;
    static void SetEventEditor(TEventEditor editor);
    static void SetRecurrenceEditor(TRecurrenceEditor editor);
    static bool HasEventEditor();
    // Opens the installed dialog; false (nothing changed) when none is installed.
    static bool EditEvent(QWidget* parent, TSchedulerEvent& event, bool& deleted);
    static bool EditRecurrence(QWidget* parent, QString& rule, const QDateTime& start, bool& removed);

    // Geometry for tests and the print-out: the rectangle of a visible item in the view's
    // canvas, and the time at a point of it.
    QRect ItemRect(int index) const;
    QWidget* Canvas() const;
    QDateTime TimeAt(const QPoint& canvasPoint) const;
    // The lane (resource column) at a point of a grouped time view, -1 otherwise.
    int LaneAt(const QPoint& canvasPoint) const;

signals:
    void itemActivated(const ostrel::ui::TSchedulerItem& item);
    void newItemRequested(const QDateTime& start, const QDateTime& finish);
    void selectionChanged();
    void visibleDaysChanged();
    void contextMenuWanted(const QPoint& globalPos);
    void deleteWanted();

private:
    friend class TSchedulerCanvas;
    void Relayout();
    int DayCount() const;
    // The columns of the time views: days times lanes (a lane per resource when grouped).
    bool Grouped() const;
    int Lanes() const;
    int ColumnOf(int day, int lane) const;
    int LaneOf(const QVariant& resource) const;
    QString LaneName(int lane) const;
    QList<TSchedulerResource> FResources;
    bool FOtherLane = false; // items without one of the resources exist
    TSchedulerGrouping FGrouping = TSchedulerGrouping::Default;
    int FSpanLane = -1;

    QList<TSchedulerItem> FItems;
    QList<QRect> FRects;
    QList<int> FSelected;
    TSchedulerViewKind FKind = TSchedulerViewKind::Week;
    QDate FDate;
    QDateTime FSpanStart, FSpanFinish;
    QScrollArea* FScroll;
    QWidget* FCanvas;
};

} // namespace ostrel::ui
