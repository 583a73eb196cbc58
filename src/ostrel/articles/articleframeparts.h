// Small building blocks of the article window's frames that lay out their editors in code: a
// labelled editor bound to a field of the frame's dataset, a label for a value computed on
// the screen, and a titled group with a form layout.
#pragma once

#include <QString>

#include <QHash>
#include <functional>
#include <QList>

class QBoxLayout;
class QFormLayout;
class TDataSet;
class TGridView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ostrel::articles {

// A group box named name with the title and a form layout, added to parent's layout.
QFormLayout* AddGroup(QWidget* parent, const char* name, const QString& title, QGroupBox** group = nullptr);
// A line edit named "edt" + field, bound to field (its "dataField"), in a row with the caption.
QLineEdit* AddBoundEdit(QFormLayout* form, const char* field, const QString& caption);
// A read-only label named name in a row with the caption.
QLabel* AddComputed(QFormLayout* form, const char* name, const QString& caption);

// The group "Kontroll": "Målene er kontrollert den" (a date and time editor bound to
// prefix + "KontrollertTid") "av" (an editor bound to prefix + "KontrollertAvBruker").
void AddKontrollGroup(QWidget* parent, const QString& prefix);

// A grid named gridName with one view viewName over dataSet, added to layout; one column per
// entry, named viewName + field, read-only unless marked editable.
struct TFrameColumn {
    const char* Field;
    QString Caption;
    bool Editable = false;
};
TGridView* AddGridView(QWidget* parent, QBoxLayout* layout, const char* gridName, const char* viewName, TDataSet* dataSet,
                       const QList<TFrameColumn>& columns);

// Article names by number, read once each (for lists that show a name beside a number).
class TArticleNames {
public:
    // The trimmed name; empty for a number that is no article.
    QString Name(const QString& vaId);
    void Clear() { FNames.clear(); }

private:
    QHash<QString, QString> FNames;
};

// Makes detail follow master's field (its parameter of the same name) and opens it on
// master's current record.
void OpenDetail(TDataSet* detail, TDataSet* master, const QString& field);

// Articles dragged from another grid onto view become new rows of dataSet, one per article,
// with field set to the article's number; an article already in the list is left out. A row
// the frame refuses (refused() true once the number is set) or the database refuses is
// dropped with its message, and the next article is taken.
void AcceptDroppedArticles(TGridView* view, TDataSet* dataSet, const QString& field, std::function<bool()> refused = {});

} // namespace ostrel::articles
