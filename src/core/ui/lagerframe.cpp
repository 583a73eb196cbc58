/*
 * Lets the user tick departments in a list and hands the choice out as ids, numbers or names in
 * several text forms. Execute reads the departments and fills the visible list and FRecords side
 * by side, so that row i of one belongs to entry i of the other. Selected joins the two, and the
 * other getters build on it. The constructor does not read anything: the list is empty until
 * Execute runs, either by a call or by a change of the check box.
 */
#include "core/ui/lagerframe.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// An empty shop name is turned into null by nullif, so coalesce falls back to the customer's
// address line. The id as second sort key keeps departments with equal numbers in a fixed order.
const TStatement kDepartments{
    {.Name = "TfraLager.Avdelinger",
     .SQL = "select i.Ik_Ku_ID, i.Ik_Avdelingsnummer, coalesce(nullif(i.Ik_Butikknavn, ''), k.Ku_Adresse1) as Navn\n"
            "from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID\n"
            "where k.Ku_Sperret in (:Sperret1, :Sperret2)\n"
            "order by i.Ik_Avdelingsnummer, i.Ik_Ku_ID",
     .Params = {{"Sperret1", TParamType::Integer}, {"Sperret2", TParamType::Integer}}}};

} // namespace

TfraLager::TfraLager(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraLager"));
    auto* lay = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("  Avdeling"), this);
    heading->setObjectName(QStringLiteral("lblAvdeling"));
    lay->addWidget(heading);
    cbAktiveAvdelinger = new QCheckBox(QStringLiteral("Kun aktive avdelinger"), this);
    cbAktiveAvdelinger->setObjectName(QStringLiteral("cbAktiveAvdelinger"));
    lay->addWidget(cbAktiveAvdelinger);
    clbLager = new QListWidget(this);
    clbLager->setObjectName(QStringLiteral("clbLager"));
    clbLager->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(clbLager, 1);
    pmLager = new QMenu(this);
    pmLager->setObjectName(QStringLiteral("pmLager"));
    pmiSelectAll = pmLager->addAction(QStringLiteral("Velg alle"));
    pmiSelectAll->setObjectName(QStringLiteral("pmiSelectAll"));
    pmiSelectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    pmiDeselectAll = pmLager->addAction(QStringLiteral("Velg ingen"));
    pmiDeselectAll->setObjectName(QStringLiteral("pmiDeselectAll"));
    pmiDeselectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    for (QAction* a : {pmiSelectAll, pmiDeselectAll}) {
        // The keys work only while the list has the focus, so Ctrl+A in a text field elsewhere in
        // the window still selects its text. For this the actions must belong to the list as well
        // as to the menu.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        clbLager->addAction(a);
    }
    connect(clbLager, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmLager->popup(clbLager->viewport()->mapToGlobal(at)); });
    connect(pmiSelectAll, &QAction::triggered, this, [this] { pmiSelectAllClick(); });
    connect(pmiDeselectAll, &QAction::triggered, this, [this] { pmiDeselectAllClick(); });
    // Changing the filter reads the list anew and so drops the ticks made until then. The guard is
    // there because the query can raise an exception inside a signal handler.
    connect(cbAktiveAvdelinger, &QCheckBox::toggled, this, ostrel::ui::Guarded([this] { Execute(); }));
}

TfraLager::~TfraLager() = default;

// List and records are emptied together before the query, so if it fails both are empty and still
// match.
void TfraLager::Execute()
{
    clbLager->clear();
    FRecords.clear();
    // The statement always takes two values. With the box ticked they are 0 and 0, which leaves
    // only departments with Ku_Sperret 0; otherwise 0 and 1 let both kinds through.
    const std::unique_ptr<TDataSet> q =
        kDepartments.Open({{QStringLiteral("Sperret1"), 0}, {QStringLiteral("Sperret2"), cbAktiveAvdelinger->isChecked() ? 0 : 1}});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString no = q->FieldByName(QStringLiteral("Ik_Avdelingsnummer"))->AsString();
        const QString name = q->FieldByName(QStringLiteral("Navn"))->AsString();
        // One record is added for each row, in the same order. Sorting the list or skipping a row
        // in only one of the two would make Selected return the wrong departments.
        FRecords.append({q->FieldByName(QStringLiteral("Ik_Ku_ID"))->AsInteger(), name.trimmed(), no.trimmed()});
        auto* item = new QListWidgetItem(no + QLatin1Char(' ') + name, clbLager);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Returns copies in list order, not in the order of ticking. The double bound keeps the index
// inside both containers.
QList<TfraLager::TRecordID> TfraLager::Selected() const
{
    QList<TRecordID> selected;
    for (int i = 0; i < clbLager->count() && i < FRecords.size(); ++i)
        if (clbLager->item(i)->checkState() == Qt::Checked)
            selected.append(FRecords[i]);
    return selected;
}

int TfraLager::GetSelectedCount() const
{
    return int(Selected().size());
}

// Gives for example "(Oslo,Bergen)", and "()" when nothing is ticked. The names are not quoted.
QString TfraLager::GetSelectedDepartmentNameList() const
{
    QStringList names;
    for (const TRecordID& r : Selected())
        names << r.Name;
    return QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Unlike the name list this has no brackets: "10,20", or an empty text when nothing is ticked.
QString TfraLager::GetSelectedDepartmentNoList() const
{
    QStringList numbers;
    for (const TRecordID& r : Selected())
        numbers << r.DepartmentNo;
    return numbers.join(QLatin1Char(','));
}

// These are the customer ids from Ik_Ku_ID, not the department numbers shown in the list.
QList<int> TfraLager::SelectedDepartmentIds() const
{
    QList<int> ids;
    for (const TRecordID& r : Selected())
        ids << r.ID;
    return ids;
}

QString TfraLager::GetSelectedDepartmentPKList() const
{
    QStringList ids;
    GetSelectedDepartmentPKList(ids);
    return ids.join(QLatin1Char(','));
}

// Replaces what the caller's list held. The text version above joins this result.
void TfraLager::GetSelectedDepartmentPKList(QStringList& list) const
{
    list.clear();
    for (int id : SelectedDepartmentIds())
        list << QString::number(id);
}

// With ids 12 and 15 ticked this gives "(12,15)". With none it gives "()", which SQL does not
// accept after "in", so such a caller needs at least one tick.
QString TfraLager::GetSelectedCommaList() const
{
    return QLatin1Char('(') + GetSelectedDepartmentPKList() + QLatin1Char(')');
}

// The same ids in PostgreSQL's array notation, "{12,15}". Here no ticks give "{}", a valid empty
// array.
QString TfraLager::SelectedDepartmentArray() const
{
    return QLatin1Char('{') + GetSelectedDepartmentPKList() + QLatin1Char('}');
}

void TfraLager::pmiSelectAllClick()
{
    for (int i = 0; i < clbLager->count(); ++i)
        clbLager->item(i)->setCheckState(Qt::Checked);
}

void TfraLager::pmiDeselectAllClick()
{
    for (int i = 0; i < clbLager->count(); ++i)
        clbLager->item(i)->setCheckState(Qt::Unchecked);
}
