// A card view of a grid: each record of a table view (its rows sorted and filtered as there,
// without its grouping) as a card that lists the view's shown columns, caption and value, one
// line each. Cards flow from left to right and wrap; they are painted, not made of widgets,
// so a large result costs no more than its cards in sight. The current card follows the
// dataset's record and the other way round.
#pragma once

#include <QListView>
#include <QPointer>

class TGrid;
class TGridView;

class TGridCardView : public QListView {
    Q_OBJECT
public:
    // Made by TGrid::AddCardView.
    TGridCardView(TGrid* grid, const QString& name, TGridView* source);

    TGridView* Source() const { return FSource; }
    // The record of the current card, -1 when none.
    int FocusedRecord() const;
    // The lines of a card: "caption: value" of each shown column (tests, the accessible text).
    QStringList CardLines(int row) const;
    QSize CardSize() const;

Q_SIGNALS:
    void RowDoubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TCardDelegate;
    void FollowDataSet();
    QPointer<TGridView> FSource;
    bool FFollowing = false;
};
