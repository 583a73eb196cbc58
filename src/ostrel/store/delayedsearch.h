// The search a moment after the last edit: every edit counts from 0 again and starts the
// timer; each tick counts one up, and once more than the given number of ticks have passed
// the timer stops and the search runs once (a tick while the search runs is passed over).
#pragma once

#include <QTimer>

struct TDelayedSearch {
    int TimeSinceKeyPress = 0;
    bool Searched = true;
    bool Searching = false;

    void Changed(QTimer* timer, int interval)
    {
        TimeSinceKeyPress = 0;
        Searched = false;
        timer->start(interval);
    }
    // True when the search is due now: the timer is then stopped and the search counted done.
    template <typename F>
    void Tick(QTimer* timer, int ticks, F&& search)
    {
        if (Searching || Searched)
            return;
        Searching = true;
        struct TDone {
            bool& Flag;
            ~TDone() { Flag = false; }
        } done{Searching};
        if (++TimeSinceKeyPress <= ticks)
            return;
        timer->stop();
        Searched = true;
        search();
    }
};
