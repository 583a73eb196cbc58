// The customer's orders on the card's tab "Ordrer": newest first with their sums, the lines of
// the focused order, and a filter on the lines ("Vis ordre med følgende vare:") that re-reads
// the orders once typing has paused for about 0.9 s. Where the booking manager is installed
// the bookings of the focused line show under the lines; elsewhere that level is removed for
// good. Orders are opened, made and deleted in the order window, never here.
#pragma once

#include "core/ui/genericframe.h"

#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class TDataSet;
class TGrid;
class TGridView;

class TfraKundeOrdre : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKundeOrdre(QWidget* parent = nullptr);

    // Opens the orders of the customer (the lines follow the focused order).
    void Execute(int Ku_ID);
    void CloseOrders();

    // The orders statement with the line filter's condition line filled in or left empty.
    static QString OrdreSql(bool lineFilter);

    TDataSet* aqryOrdre;
    TDataSet* aqryOrdrelinje;
    // The bookings of the focused line; null once the booking check has removed them.
    QPointer<TDataSet> qryBooking;
    QLineEdit* edVareFilter;
    QTimer* tmrVareFilter;
    QLabel* lblSum;
    TGrid* cxgOrdre;
    TGridView* viewOrdre;
    TGrid* cxgOrdrelinje;
    TGridView* viewOrdrelinje;
    QPointer<TGrid> cxgBooking;
    QPointer<TGridView> viewBooking;
    QMenu* pmOrdre;
    QAction* actApneOrdre;
    QAction* actNyOrdre;
    QAction* actEkspander;
    QAction* actTrekkSammen;
    QAction* actVisIReskontro;
    QMenu* pmOrdrelinje;
    QAction* actApneVare;

    // Number of times the orders were read (the filter's tests count re-queries).
    int OpenCount = 0;
    // Switches to the ledger tab ("Vis i reskontro").
    std::function<void()> OnVisIReskontro;

private:
    // Run each time the orders are shown: the bookings are read where the booking manager
    // is installed, else their level is removed for the rest of the frame's life.
    void BookingCheck();
    void FilterTick();
    void ApplyFilter();
    void ShowSums();
    void UpdateActions();
    void NyOrdre();
    int CurrentKu_Id = -1;
    int FFilterTicks = 0;
    QString FAppliedFilter;
};
