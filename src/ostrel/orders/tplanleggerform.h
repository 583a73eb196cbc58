// "Planlegger": the shared calendar. Every resource's events over a day, a working week, a
// week or a month; events made, opened, moved to other times and deleted through the
// planner's dialogs, tied to sales orders, with invitations sent again on every save.
#pragma once

#include "planleggerdata.h"

#include "core/report/reportdocument.h"
#include "core/ui/genericframe.h"
#include "core/ui/framewindow.h"
#include "core/ui/partinterfaces.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TfraPlanlegger : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraPlanlegger(QWidget* parent = nullptr);

    ostrel::ui::TSchedulerView* Scheduler;
    QCalendarWidget* navScheduler;
    QCheckBox* cbVisKalenderNavigering;
    QComboBox* cbVisning;
    QPushButton *btnForrige, *btnIdag, *btnNeste;
    QLabel* lblPeriode;
};

class TPlanleggerForm : public TfrmFrameWindow, public IPlannerWindow {
    Q_OBJECT
public:
    TPlanleggerForm();
    ~TPlanleggerForm() override;

    void ShowView(TView view, const QDate& date) override;
    void SetOr_Id(int orId) override { fOr_Id = orId; }
    void SetGrouping(int grouping) override;
    bool FindEventById(int plaId) override;
    int ImportCalendar(const QString& fileName) override;
    int ExportCalendar(const QString& fileName) override;
    // Reads the visible days' events again, keeping the view and the selection.
    void LoadData();
    // A new event over the selected time of the view, opened in the event dialog.
    void NewEvent();
    // Opens an event (for a recurring one its pattern) in the event dialog.
    void OpenEvent(const ostrel::ui::TSchedulerItem& item);
    // "Vil du slette %d avtaler?" for the selected events.
    void DeleteSelected();
    void Print() override;
    // The print-out of the visible days, as Print previews it.
    ostrel::report::TReportDocument PrintDocument() const;
    bool CanPrint() const override { return true; }

    TfraPlanlegger* Frame() const { return FFrame; }
    const QList<ostrel::orders::TAvtale>& Events() const { return FEvents; }
    QVariant OwnResource() const { return FOwnResource; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Edit(ostrel::orders::TAvtale event);
    void ShowMenu(const QPoint& globalPos);
    void UpdatePeriod();
    TfraPlanlegger* FFrame;
    QList<ostrel::orders::TAvtale> FEvents;
    QHash<int, QColor> FColours;
    QVariant FOwnResource;
    int fOr_Id = -1;
};

