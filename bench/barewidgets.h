// What Qt alone needs to show what a window's first paint shows: the window's shown widgets
// written down once (kind, place, size, texts, the current page of each tab widget, the rows
// a view shows), and made again from that as plain Qt widgets of the same kinds, each put at
// its place, without layouts, data sets, bindings or look-ups. Made and shown in the
// program's style, this is less work than any window that shows the same can do, and so a
// floor under its opening time.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel::bench {

// Records a window's visible widgets as a tree of plain values and builds a matching tree of Qt
// widgets from it. DescribeShown walks the live window through Describe and Children, which call
// each other down to the leaves. MakeBare goes the other way through Make and MakeChildren, with
// Content filling the pages of tabs, stacks and scroll areas. The two halves share only this
// struct, so a property must be both written by Describe and read by Make to appear in the copy.
// The window has to be visible when it is described, because hidden children are skipped.
struct TBareWidget {
    enum class TKind {
        Plain, Frame, Label, LineEdit, Combo, Check, Radio, Push, Tool, Group, Tabs, TabBar, Stack, Scroll,
        Table, Tree, List, PlainText, RichText
    };
    TKind Kind = TKind::Plain;
    QRect Geometry;
    QString Text;
    // For tabs this runs parallel to ItemShown, and Make indexes both with the same number.
    QStringList Items;                // tabs, a list's rows, a view's column captions
    std::vector<QStringList> Rows;    // the cells of the rows a table or tree view shows
    std::vector<bool> ItemShown;      // tabs shown
    int Current = -1;                 // the current tab, page or row
    // The meaning depends on Kind; it also holds a label's word wrap and whether a group box is
    // checkable.
    bool Flag = false;                // read-only, checked, editable, flat, raised
    bool Filled = false;              // fills its background
    bool Enabled = true;
    // An integer form of a Qt enum or flag set that Make casts back according to Kind; for a tool
    // button it is the button style.
    int Shape = 0;                    // a tab bar's shape or tab position, a frame's shape, a label's alignment
    QIcon Icon;
    std::optional<QFont> Font;        // a font set on the widget itself
    std::vector<TBareWidget> Children; // for tabs and stacks, the current page's content only
};

namespace bare_detail {

// Declared ahead because PageOf and Describe call it, while it calls Describe itself.
inline void Children(const QWidget* from, TBareWidget& to);

// The first rows a view shows, as text.
inline void ShownRows(const QAbstractItemView* view, TBareWidget& to)
{
    // A view without a model leaves Items and Rows empty, which gives a copy with no columns or
    // rows.
    const QAbstractItemModel* m = view->model();
    if (!m)
        return;
    for (int c = 0; c < m->columnCount(); ++c)
        to.Items << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The cap keeps large models cheap: 5000 rows are recorded as 60, 12 rows as 12. Only
    // top-level rows are read, so a tree's nested rows are left out.
    const int rows = qMin(m->rowCount(), 60);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data(Qt::DisplayRole).toString();
        to.Rows.push_back(cells);
    }
}

// A page of a tab widget, stack or scroll area: its place and its shown widgets.
inline TBareWidget PageOf(const QWidget* page)
{
    // Only place, background and children are kept. Kind stays Plain, since Content makes the page
    // as a bare QWidget.
    TBareWidget content;
    content.Geometry = page->geometry();
    content.Filled = page->autoFillBackground();
    Children(page, content);
    return content;
}

// A bar's captions, which of them are shown and the current one.
inline void TabsOf(const QTabBar* bar, TBareWidget& d)
{
    d.Current = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
        d.Items << bar->tabText(i);
        d.ItemShown.push_back(bar->isTabVisible(i));
    }
}

// Takes the properties common to all kinds, then the first matching class decides the rest.
// Derived classes must be tested before their bases: labels, stacks, scroll areas, item views and
// text edits are all QFrames, so QFrame comes last, and trees and list widgets come before
// QAbstractItemView. Kinds that return early do not record their inner child widgets, because the
// new Qt widget creates its own. Only group boxes, frames and unrecognised widgets reach the
// general walk over children at the end.
inline TBareWidget Describe(const QWidget* w)
{
    using K = TBareWidget::TKind;
    TBareWidget d;
    d.Geometry = w->geometry();
    d.Filled = w->autoFillBackground();
    d.Enabled = w->isEnabled();
    // An inherited font is left out, so the copy inherits it from its parent in the same way.
    if (w->testAttribute(Qt::WA_SetFont))
        d.Font = w->font();
    if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
        d.Kind = K::Tabs;
        d.Shape = tabs->tabPosition();
        TabsOf(tabs->tabBar(), d);
        // currentWidget is null when there are no tabs, and Children then stays empty.
        if (QWidget* page = tabs->currentWidget())
            d.Children.push_back(PageOf(page));
        return d;
    }
    if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
        d.Kind = K::TabBar;
        d.Shape = bar->shape();
        TabsOf(bar, d);
        return d;
    }
    if (const auto* stack = qobject_cast<const QStackedWidget*>(w)) {
        d.Kind = K::Stack;
        if (QWidget* page = stack->currentWidget())
            d.Children.push_back(PageOf(page));
        return d;
    }
    if (const auto* scroll = qobject_cast<const QScrollArea*>(w)) {
        d.Kind = K::Scroll;
        if (QWidget* inner = scroll->widget())
            d.Children.push_back(PageOf(inner));
        return d;
    }
    if (const auto* tree = qobject_cast<const QTreeView*>(w)) {
        d.Kind = K::Tree;
        ShownRows(tree, d);
        return d;
    }
    if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        d.Kind = K::List;
        for (int i = 0; i < qMin(list->count(), 60); ++i)
            d.Items << list->item(i)->text();
        return d;
    }
    // Reached by the item views not matched above, such as table views; they are all rebuilt as
    // tables.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        d.Kind = K::Table;
        ShownRows(view, d);
        return d;
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        d.Kind = K::PlainText;
        d.Text = plain->toPlainText();
        return d;
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
        d.Kind = K::RichText;
        d.Text = rich->toPlainText();
        return d;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        d.Kind = K::LineEdit;
        d.Text = edit->text();
        d.Flag = edit->isReadOnly();
        return d;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        d.Kind = K::Combo;
        // Only the text on display is kept, not the drop-down list, which a first paint does not
        // show.
        d.Text = combo->currentText();
        d.Flag = combo->isEditable();
        return d;
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        d.Kind = K::Label;
        d.Text = label->text();
        d.Shape = int(label->alignment());
        d.Flag = label->wordWrap();
        return d;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        d.Text = button->text();
        d.Icon = button->icon();
        d.Flag = button->isChecked();
        if (qobject_cast<const QCheckBox*>(w))
            d.Kind = K::Check;
        else if (qobject_cast<const QRadioButton*>(w))
            d.Kind = K::Radio;
        else if (const auto* tool = qobject_cast<const QToolButton*>(w)) {
            d.Kind = K::Tool;
            // Replaces the checked state stored above, as Flag has room for one meaning per kind.
            d.Flag = tool->autoRaise();
            d.Shape = tool->toolButtonStyle();
        } else {
            d.Kind = K::Push;
            d.Flag = static_cast<const QPushButton*>(w)->isFlat();
        }
        return d;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        d.Kind = K::Group;
        d.Text = box->title();
        d.Flag = box->isCheckable();
    } else if (const auto* frame = qobject_cast<const QFrame*>(w)) {
        d.Kind = K::Frame;
        d.Shape = frame->frameStyle();
    }
    // Plain widgets arrive here with the default Kind, so a custom widget is represented by its
    // children alone and not by what it paints itself.
    Children(w, d);
    return d;
}

inline void Children(const QWidget* from, TBareWidget& to)
{
    // children() follows the stacking order, so rebuilding in this order keeps overlapping
    // siblings the same way round.
    for (QObject* o : from->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        // Dialogs and popups can be children too, but they are windows of their own. isVisible
        // also requires every ancestor to be shown.
        if (child && !child->isWindow() && child->isVisible())
            to.Children.push_back(Describe(child));
    }
}

// Declared ahead because MakeChildren and Content call it before its definition, and it calls both
// in turn.
inline QWidget* Make(const TBareWidget& d, QWidget* parent);

inline void MakeChildren(const TBareWidget& d, QWidget* parent)
{
    for (const TBareWidget& child : d.Children)
        Make(child, parent);
}

// Builds the one page recorded in Children, or an empty one if there is none. The page has no
// parent yet; the tab widget, stack or scroll area it is handed to takes ownership.
inline QWidget* Content(const TBareWidget& d)
{
    auto* page = new QWidget;
    if (!d.Children.empty()) {
        page->setAutoFillBackground(d.Children.front().Filled);
        MakeChildren(d.Children.front(), page);
    }
    return page;
}

inline void FillView(const TBareWidget& d, QTableWidget* table)
{
    // The counts come first, since labels and items outside the table's current size would not be
    // placed.
    table->setColumnCount(int(d.Items.size()));
    table->setRowCount(int(d.Rows.size()));
    table->setHorizontalHeaderLabels(d.Items);
    for (int r = 0; r < int(d.Rows.size()); ++r)
        for (int c = 0; c < int(d.Rows[size_t(r)].size()); ++c)
            table->setItem(r, c, new QTableWidgetItem(d.Rows[size_t(r)][c]));
}

// Creates the widget for d.Kind, then applies the common properties. Nothing is shown here:
// children created under a hidden parent appear along with it.
inline QWidget* Make(const TBareWidget& d, QWidget* parent)
{
    using K = TBareWidget::TKind;
    QWidget* w = nullptr;
    switch (d.Kind) {
    case K::Tabs: {
        auto* tabs = new QTabWidget(parent);
        tabs->setTabPosition(QTabWidget::TabPosition(d.Shape));
        for (int i = 0; i < d.Items.size(); ++i) {
            // Just the current tab gets content. With three tabs and Current 1, tabs 0 and 2 hold
            // empty widgets, so they cost little but still show their captions.
            tabs->addTab(i == d.Current ? Content(d) : new QWidget, d.Items[i]);
            if (!d.ItemShown[size_t(i)])
                tabs->setTabVisible(i, false);
        }
        // Set after the loop, because adding the first tab selects it and hiding a tab can move
        // the selection.
        tabs->setCurrentIndex(d.Current);
        w = tabs;
        break;
    }
    case K::TabBar: {
        auto* bar = new QTabBar(parent);
        bar->setShape(QTabBar::Shape(d.Shape));
        for (int i = 0; i < d.Items.size(); ++i) {
            bar->addTab(d.Items[i]);
            if (!d.ItemShown[size_t(i)])
                bar->setTabVisible(i, false);
        }
        bar->setCurrentIndex(d.Current);
        w = bar;
        break;
    }
    case K::Stack: {
        auto* stack = new QStackedWidget(parent);
        // The copy has a single page, which is thereby the current one, whatever its index was in
        // the source.
        stack->addWidget(Content(d));
        w = stack;
        break;
    }
    case K::Scroll: {
        auto* scroll = new QScrollArea(parent);
        QWidget* inner = Content(d);
        // A scroll area leaves its widget's size alone by default, so the recorded size is needed
        // to give the same scroll range.
        if (!d.Children.empty())
            inner->resize(d.Children.front().Geometry.size());
        scroll->setWidget(inner);
        w = scroll;
        break;
    }
    case K::Table: {
        auto* table = new QTableWidget(parent);
        FillView(d, table);
        w = table;
        break;
    }
    case K::Tree: {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderLabels(d.Items);
        QList<QTreeWidgetItem*> items;
        for (const QStringList& row : d.Rows)
            items << new QTreeWidgetItem(row);
        tree->addTopLevelItems(items);
        w = tree;
        break;
    }
    case K::List: {
        auto* list = new QListWidget(parent);
        list->addItems(d.Items);
        w = list;
        break;
    }
    case K::PlainText:
        w = new QPlainTextEdit(d.Text, parent);
        break;
    case K::RichText:
        w = new QTextEdit(d.Text, parent);
        break;
    case K::LineEdit: {
        auto* edit = new QLineEdit(d.Text, parent);
        edit->setReadOnly(d.Flag);
        w = edit;
        break;
    }
    case K::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(d.Flag);
        // The first item added to an empty combo box becomes current, which puts the text on
        // display.
        combo->addItem(d.Text);
        w = combo;
        break;
    }
    case K::Label: {
        auto* label = new QLabel(d.Text, parent);
        label->setAlignment(Qt::Alignment(d.Shape));
        label->setWordWrap(d.Flag);
        w = label;
        break;
    }
    case K::Check: {
        auto* check = new QCheckBox(d.Text, parent);
        check->setChecked(d.Flag);
        w = check;
        break;
    }
    case K::Radio: {
        auto* radio = new QRadioButton(d.Text, parent);
        radio->setChecked(d.Flag);
        w = radio;
        break;
    }
    case K::Push: {
        auto* push = new QPushButton(d.Icon, d.Text, parent);
        push->setFlat(d.Flag);
        w = push;
        break;
    }
    case K::Tool: {
        auto* tool = new QToolButton(parent);
        tool->setText(d.Text);
        tool->setIcon(d.Icon);
        tool->setAutoRaise(d.Flag);
        tool->setToolButtonStyle(Qt::ToolButtonStyle(d.Shape));
        w = tool;
        break;
    }
    case K::Group: {
        auto* box = new QGroupBox(d.Text, parent);
        box->setCheckable(d.Flag);
        MakeChildren(d, box);
        w = box;
        break;
    }
    case K::Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(d.Shape);
        MakeChildren(d, frame);
        w = frame;
        break;
    }
    case K::Plain:
        w = new QWidget(parent);
        MakeChildren(d, w);
        break;
    }
    w->setAutoFillBackground(d.Filled);
    // Widgets start enabled, so only the disabled state has to be set.
    if (!d.Enabled)
        w->setEnabled(false);
    // Qt passes the font on to children already made, except for what they set themselves.
    if (d.Font)
        w->setFont(*d.Font);
    w->setGeometry(d.Geometry);
    return w;
}

} // namespace bare_detail

// The shown widgets of window (shown itself), written down.
inline TBareWidget DescribeShown(const QWidget* window)
{
    TBareWidget d = bare_detail::Describe(window);
    // The recorded position is replaced by the origin, and the size is kept.
    d.Geometry = QRect(QPoint(0, 0), window->size());
    return d;
}

// A top-level widget made of d's plain widgets, not yet shown.
inline std::unique_ptr<QWidget> MakeBare(const TBareWidget& d)
{
    // The pointer owns the root only; the widgets below it are deleted through their Qt parents.
    return std::unique_ptr<QWidget>(bare_detail::Make(d, nullptr));
}

} // namespace ostrel::bench
