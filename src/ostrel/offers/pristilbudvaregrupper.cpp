/*
 * Builds a tick list of article groups and reads the choice back from it. The list is filled once,
 * when it is made; after that the tick boxes alone hold the choice. Each item carries its group's
 * id as user data, so TickedGroups does not have to parse the text shown.
 */
#include "pristilbudvaregrupper.h"

#include "core/dataset.h"
#include "core/statements.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

const TStatement kVaregrupper{{.Name = "TfrmPristilbudProdukter.Varegrupper", .SQL = R"(
select Vg_ID, Vg_Navn from Varegruppe
 where Vg_Hoved_Vg_ID is not null and Vg_Hoved_Vg_ID <> Vg_ID
 order by Vg_ID)"}};

// Ctrl+A ticks every group rather than selecting the rows.
class TVaregruppeListe : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Returning here keeps the key from the base class, which would select the rows as well.
        // Other keys behave as in an ordinary list.
        if (event->matches(QKeySequence::SelectAll)) {
            ostrel::offers::TickAllGroups(this, true);
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

} // namespace

namespace ostrel::offers {

QListWidget* VaregruppeListe(QWidget* parent, const char* name)
{
    auto* list = new TVaregruppeListe(parent);
    list->setObjectName(QLatin1String(name));
    const auto rows = kVaregrupper.Open();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int id = rows->FieldByName(QStringLiteral("Vg_ID"))->AsInteger();
        // Naming the list as parent both appends the item and hands its ownership to the list.
        auto* item = new QListWidgetItem(QStringLiteral("%1 %2").arg(id).arg(rows->FieldByName(QStringLiteral("Vg_Navn"))->AsString()), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An item shows a tick box only once it has a check state, so the unticked state is set
        // too.
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, id);
    }
    return list;
}

QList<int> TickedGroups(const QListWidget* list)
{
    QList<int> ids;
    // Only the tick counts; a row that is merely selected is not included.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids << list->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

void TickAllGroups(QListWidget* list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace ostrel::offers
