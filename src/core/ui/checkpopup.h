// A drop-down of checkable rows (id and name) that stays open while the user checks rows.
// Closed, it shows the names of the checked rows (also as its hint), or its default text
// when none is checked, and tells so through Closed.
#pragma once

#include <QList>
#include <QPair>
#include <QToolButton>

class QMenu;

class TCheckPopup : public QToolButton {
    Q_OBJECT
public:
    TCheckPopup(const QString& defaultText, QWidget* parent);

    void SetItems(const QList<QPair<int, QString>>& items);
    QList<int> CheckedIds() const;
    void SetChecked(int id, bool checked);
    QString DefaultText() const { return FDefaultText; }
    // Shows the checked names (or the default text) as text and hint.
    void UpdateText();

Q_SIGNALS:
    void Closed();

private:
    QMenu* FMenu;
    QString FDefaultText;
};
