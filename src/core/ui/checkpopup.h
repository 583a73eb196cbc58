// A drop-down of checkable rows (id and name) that stays open while the user checks rows.
// Closed, it shows the names of the checked rows (also as its hint), or its default text
// when none is checked, and tells so through Closed. A row the user checks or unchecks is
// told through Toggled (rows set from code are not).
#pragma once

#include <QList>
#include <QPair>
#include <QToolButton>

class QAction;
class QMenu;

class TCheckPopup : public QToolButton {
    Q_OBJECT
public:
    TCheckPopup(const QString& defaultText, QWidget* parent);

    void SetItems(const QList<QPair<int, QString>>& items);
    QList<int> CheckedIds() const;
    void SetChecked(int id, bool checked);
    // Checks exactly the rows of ids (the others unchecked) and shows them.
    void SetCheckedIds(const QList<int>& ids);
    QString DefaultText() const { return FDefaultText; }
    // Shows the checked names (or the default text) as text and hint.
    void UpdateText();

    // The rows' actions, in order (their data is the id).
    QList<QAction*> Items() const;

Q_SIGNALS:
    void Closed();
    void Toggled(int id, bool checked);

private:
    QMenu* FMenu;
    QString FDefaultText;
};
