/*
 * Builds four record commands as actions with buttons and points them at one bound dataset at a
 * time. A click checks the dataset again and then acts on it directly; the dataset's own signals
 * lead back to UpdateActions, which works out afresh what is enabled. Bind swaps the dataset and
 * its signal links together, so the commands follow the rows bound last.
 */
#include "detailnavigator.h"

#include "core/dataset.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

using ostrel::ui::Guarded;

TDetailNavigator::TDetailNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlDetailNavigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto make = [this, layout](const char* name, const QString& text) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        auto* button = new QToolButton(this);
        // The first three letters give way to "btn": actDataSetInsert gets a button named
        // btnDataSetInsert.
        button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name).mid(3));
        button->setDefaultAction(action);
        layout->addWidget(button);
        return action;
    };
    actDataSetInsert = make("actDataSetInsert", QStringLiteral("Ny"));
    actDataSetDelete = make("actDataSetDelete", QStringLiteral("Slett"));
    actDataSetFirst = make("actDataSetFirst", QStringLiteral("Første"));
    actDataSetLast = make("actDataSetLast", QStringLiteral("Siste"));
    layout->addStretch();
    connect(actDataSetInsert, &QAction::triggered, this, Guarded([this] {
                // FDataSet is a QPointer and turns null when the dataset is destroyed, so the
                // click tests it again instead of relying on the enabled state.
                if (FDataSet && FDataSet->Active())
                    FDataSet->Append();
            }));
    connect(actDataSetDelete, &QAction::triggered, this, Guarded([this] {
                if (FDataSet && FDataSet->Active() && !FDataSet->IsEmpty())
                    FDataSet->Delete();
            }));
    connect(actDataSetFirst, &QAction::triggered, this, Guarded([this] {
                if (FDataSet && FDataSet->Active())
                    FDataSet->First();
            }));
    connect(actDataSetLast, &QAction::triggered, this, Guarded([this] {
                if (FDataSet && FDataSet->Active())
                    FDataSet->Last();
            }));
    // Needs the four actions above to exist, because Bind ends in UpdateActions, which uses them
    // unchecked.
    Bind(nullptr);
}

void TDetailNavigator::Bind(TDataSet* dataSet)
{
    // Without this the former dataset would go on triggering updates, and binding the same one
    // twice would double them.
    for (const auto& link : FLinks)
        disconnect(link);
    FLinks.clear();
    FDataSet = dataSet;
    if (dataSet) {
        FLinks << connect(dataSet, &TDataSet::dataReset, this, [this] { UpdateActions(); });
        FLinks << connect(dataSet, &TDataSet::stateChanged, this, [this] { UpdateActions(); });
        FLinks << connect(dataSet, &TDataSet::currentChanged, this, [this] { UpdateActions(); });
        FLinks << connect(dataSet, &TDataSet::rowRemoved, this, [this] { UpdateActions(); });
        FLinks << connect(dataSet, &TDataSet::rowInserted, this, [this] { UpdateActions(); });
    }
    UpdateActions();
}

void TDetailNavigator::UpdateActions()
{
    const bool bound = FDataSet != nullptr;
    // Each flag builds on the one before, so an unbound navigator never reaches a call on the null
    // pointer.
    const bool open = bound && FDataSet->Active();
    const bool rows = open && !FDataSet->IsEmpty();
    const bool writable = bound && !FDataSet->FieldsReadOnly();
    actDataSetInsert->setVisible(bound);
    actDataSetInsert->setEnabled(open && writable);
    actDataSetDelete->setEnabled(rows && writable);
    actDataSetFirst->setEnabled(rows);
    actDataSetLast->setEnabled(rows);
}
