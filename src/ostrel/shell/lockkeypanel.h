// The status bar's keyboard panel: CAPS, NUM and SCRL lit while their lock is on, and INS or
// OVR for the insert mode the Insert key toggles. The lock states come from the X server's
// keyboard indicators; where there is none (another platform, offscreen) they show as off.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;

struct TLockKeys {
    bool Caps = false;
    bool Num = false;
    bool Scroll = false;
};

class TLockKeyPanel : public QWidget {
    Q_OBJECT
public:
    explicit TLockKeyPanel(QWidget* parent = nullptr);
    ~TLockKeyPanel() override;

    QLabel* lblCaps;
    QLabel* lblNum;
    QLabel* lblScrl;
    QLabel* lblIns;

    // Reads the lock states again and shows them.
    void Refresh();
    bool Overwrite() const { return FOverwrite; }

    // Where the lock states come from; empty: the X server's indicators.
    static inline std::function<TLockKeys()> Reader;
    static TLockKeys ReadX11Indicators();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FOverwrite = false;
};
