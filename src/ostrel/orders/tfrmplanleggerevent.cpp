/*
 * Fills the event dialog from a TSchedulerEvent and turns its fields back into one. The
 * constructor copies the event into the widgets, and Event() later lays the widgets' contents over
 * the kept copy FEvent, so what the dialog doesn't show passes through. A change of time, resource
 * or recurrence runs UpdateState, which asks HasConflict, which in turn reads Event(); the
 * conflict label thus judges the fields as they stand. OK and delete both close with mrOk, so the
 * caller must ask DeleteRequested() before using Event().
 */
#include "tfrmplanleggerevent.h"

#include "planleggerdata.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/recurrence.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/searchengineordre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::orders;

using ostrel::ui::Guarded;
using ostrel::ui::TSchedulerEvent;

// The listener shows no invitation over an open event dialog.
struct TfrmPlanleggerEvent::TListenerPause {
    // Held in FPause from the constructor's initialiser list until the dialog is destroyed, so the
    // pause also covers the time spent filling the fields.
    TdmPlanleggerData::TPause Pause{TdmPlanleggerData::Instance()};
};

namespace {

// A colour of 0 stands for no label: the combo box gets null data for it, and Event() hands that
// null on.
struct TLabel {
    const char* Name;
    QRgb Colour;
};
const TLabel kLabels[] = {{"Ingen", 0},           {"Viktig", 0xE57373},   {"Forretning", 0x64B5F6},
                          {"Personlig", 0x81C784}, {"Ferie", 0xFFF176},    {"Må delta", 0xFFB74D},
                          {"Reise", 0x4DD0E1},     {"Forberedelse", 0xA1887F}, {"Telefonsamtale", 0xBA68C8}};
// Caption and minutes, so one day is 1440. The marker -1 becomes null data in the combo box, which
// keeps "Ingen" apart from "0 minutter", a real value.
const QPair<const char*, int> kReminders[] = {{"Ingen", -1}, {"0 minutter", 0}, {"5 minutter", 5},
                                              {"10 minutter", 10}, {"15 minutter", 15}, {"30 minutter", 30},
                                              {"1 time", 60}, {"2 timer", 120}, {"1 dag", 1440}};
// The position is the event's State value, so the order must stay as it is, and kFree must match
// the place of "Ledig".
const char* const kStates[] = {"Ledig", "Foreløpig", "Opptatt", "Fraværende"};
constexpr int kFree = 0;

QComboBox* combo(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QDateTimeEdit* timeEdit(QWidget* owner, const char* name)
{
    auto* e = new QDateTimeEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("dd.MM.yy HH:mm"));
    e->setCalendarPopup(true);
    return e;
}

} // namespace

// Sets the initial values first and connects the signals afterwards, so that filling the fields
// doesn't run the handlers. SetOrder and UpdateState at the end then bring the dependent labels in
// line.
TfrmPlanleggerEvent::TfrmPlanleggerEvent(const TSchedulerEvent& event, QWidget* parent)
    : TGenericDlgForm(parent), FEvent(event), FRecurrence(event.Recurrence), FPause(std::make_unique<TListenerPause>())
{
    setObjectName(QStringLiteral("frmPlanleggerEvent"));
    setWindowTitle(event.Id.isNull() ? QStringLiteral("Ny") : event.Caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtTema = new QLineEdit(event.Caption, this);
    edtTema->setObjectName(QStringLiteral("edtTema"));
    edtTema->setMaxLength(255);
    form->addRow(QStringLiteral("Tema:"), edtTema);
    edtSted = new QLineEdit(event.Location, this);
    edtSted->setObjectName(QStringLiteral("edtSted"));
    edtSted->setMaxLength(255);
    form->addRow(QStringLiteral("Sted:"), edtSted);
    cbEtikett = combo(this, "cbEtikett");
    for (const TLabel& l : kLabels)
        cbEtikett->addItem(QString::fromUtf8(l.Name), l.Colour ? QVariant(int(l.Colour)) : QVariant());
    // A colour that isn't in kLabels gets an entry of its own, so that accepting the dialog keeps
    // it. findData returns -1 for it, and the new entry, added last, is at count() - 1.
    if (!event.Label.isNull()) {
        int at = cbEtikett->findData(event.Label.toInt());
        if (at < 0) {
            cbEtikett->addItem(QStringLiteral("Egen farge"), event.Label.toInt());
            at = cbEtikett->count() - 1;
        }
        cbEtikett->setCurrentIndex(at);
    }
    form->addRow(QStringLiteral("Etikett:"), cbEtikett);

    edtStart = timeEdit(this, "edtStart");
    edtSlutt = timeEdit(this, "edtSlutt");
    edtStart->setDateTime(event.Start.isValid() ? event.Start : QDateTime::currentDateTime());
    edtSlutt->setDateTime(event.Finish.isValid() ? event.Finish : edtStart->dateTime().addSecs(1800));
    cbHeleDagen = new QCheckBox(QStringLiteral("Hele dagen"), this);
    cbHeleDagen->setObjectName(QStringLiteral("cbHeleDagen"));
    cbHeleDagen->setChecked(event.AllDay);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(edtStart);
    startRow->addWidget(cbHeleDagen);
    form->addRow(QStringLiteral("Start tidspunkt:"), startRow);
    form->addRow(QStringLiteral("Slutt tidspunkt:"), edtSlutt);
    lblKonflikt = new QLabel(QStringLiteral("Konflikt med en annen hendelse i planleggeren din."), this);
    lblKonflikt->setObjectName(QStringLiteral("lblKonflikt"));
    btnFinnTid = new QPushButton(QStringLiteral("Finn tilgjengelig tid"), this);
    btnFinnTid->setObjectName(QStringLiteral("btnFinnTid"));
    auto* conflictRow = new QHBoxLayout;
    conflictRow->addWidget(lblKonflikt, 1);
    conflictRow->addWidget(btnFinnTid);
    form->addRow(conflictRow);

    lblGjentagelse = new QLabel(this);
    lblGjentagelse->setObjectName(QStringLiteral("lblGjentagelse"));
    btnGjentagende = new QPushButton(QStringLiteral("&Gjentagende"), this);
    btnGjentagende->setObjectName(QStringLiteral("btnGjentagende"));
    auto* recurrenceRow = new QHBoxLayout;
    recurrenceRow->addWidget(lblGjentagelse, 1);
    recurrenceRow->addWidget(btnGjentagende);
    form->addRow(QStringLiteral("Gjentagelse:"), recurrenceRow);

    cbPaaminnelse = combo(this, "cbPaaminnelse");
    for (const auto& [caption, minutes] : kReminders)
        cbPaaminnelse->addItem(QString::fromUtf8(caption), minutes < 0 ? QVariant() : QVariant(minutes));
    // std::max turns findData's -1 into index 0, so a reminder of 45 minutes, which the list
    // lacks, selects "Ingen" instead of leaving the box without a selection.
    cbPaaminnelse->setCurrentIndex(event.Reminder.isNull() ? 0 : std::max(0, cbPaaminnelse->findData(event.Reminder.toInt())));
    form->addRow(QStringLiteral("Påminnelse:"), cbPaaminnelse);
    cbVisTidSom = combo(this, "cbVisTidSom");
    for (int i = 0; i < 4; ++i)
        cbVisTidSom->addItem(QString::fromUtf8(kStates[i]), i);
    cbVisTidSom->setCurrentIndex(std::clamp(event.State, 0, 3));
    form->addRow(QStringLiteral("Vis tid som:"), cbVisTidSom);
    cbRessurs = combo(this, "cbRessurs");
    cbRessurs->addItem(QString(), QVariant());
    for (const TPlanleggerRules::TRessurs& r : TPlanleggerRules::Resources())
        cbRessurs->addItem(r.Navn, r.Id);
    cbRessurs->setCurrentIndex(event.Resource.isNull() ? 0 : std::max(0, cbRessurs->findData(event.Resource.toInt())));
    form->addRow(QStringLiteral("Ressurs:"), cbRessurs);
    layout->addLayout(form);

    memMelding = new QPlainTextEdit(event.Message, this);
    memMelding->setObjectName(QStringLiteral("memMelding"));
    layout->addWidget(memMelding, 1);

    auto* extra = new QFormLayout;
    cbParticipent = new QListWidget(this);
    cbParticipent->setObjectName(QStringLiteral("cbParticipent"));
    cbParticipent->setMaximumHeight(110);
    extra->addRow(QStringLiteral("Invitere andre:"), cbParticipent);
    lblOrdre = new QLabel(this);
    lblOrdre->setObjectName(QStringLiteral("lblOrdre"));
    btnVelgOrdre = new QPushButton(QStringLiteral("Velg ordre"), this);
    btnVelgOrdre->setObjectName(QStringLiteral("btnVelgOrdre"));
    btnIngenOrdre = new QPushButton(QStringLiteral("Ingen"), this);
    btnIngenOrdre->setObjectName(QStringLiteral("btnIngenOrdre"));
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(lblOrdre, 1);
    orderRow->addWidget(btnVelgOrdre);
    orderRow->addWidget(btnIngenOrdre);
    extra->addRow(QStringLiteral("Ordre:"), orderRow);
    layout->addLayout(extra);

    auto* buttons = ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true);
    btnSlett = new QPushButton(QStringLiteral("&Slett"), this);
    btnSlett->setObjectName(QStringLiteral("btnSlett"));
    btnSlett->setEnabled(!event.Id.isNull());
    buttons->insertWidget(0, btnSlett);
    layout->addLayout(buttons);

    // SkipEmptyParts drops blanks between the commas, and the trimming below lets "a, b" match the
    // ids a and b.
    FInvited = event.Custom.value(kInviterte).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& id : FInvited)
        id = id.trimmed();
    FOrder = event.Custom.value(kOrdre);
    try {
        FillParticipants();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Can't load data\n") + QString::fromUtf8(e.what()));
    }

    connect(cbHeleDagen, &QCheckBox::toggled, this, Guarded([this] { UpdateState(); }));
    // FEvent still holds the previous times here, which is how the length is known after edtStart
    // has changed. With 10:00 to 11:30, a new start of 13:00 gives 5400 seconds and an end of
    // 14:30. An end before the start counts as length 0.
    connect(edtStart, &QDateTimeEdit::dateTimeChanged, this, Guarded([this](const QDateTime& start) {
                // The end follows the start, keeping the event's length.
                const qint64 length = FEvent.Start.isValid() ? std::max<qint64>(0, FEvent.Start.secsTo(FEvent.Finish)) : 1800;
                // Keeps the handler of edtSlutt from running halfway; FEvent.Finish is therefore
                // set by hand below, and UpdateState runs once.
                const QSignalBlocker block(edtSlutt);
                edtSlutt->setDateTime(start.addSecs(length));
                FEvent.Start = start;
                FEvent.Finish = edtSlutt->dateTime();
                UpdateState();
            }));
    connect(edtSlutt, &QDateTimeEdit::dateTimeChanged, this, Guarded([this](const QDateTime& finish) {
                FEvent.Finish = finish;
                UpdateState();
            }));
    connect(cbRessurs, &QComboBox::currentIndexChanged, this, Guarded([this] {
                // Event() reads the ticks of the old list, so this must come before
                // FillParticipants clears it. Ticked colleagues then stay ticked if the new
                // resource's list offers them too.
                FInvited = Event().Custom.value(kInviterte).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
                FillParticipants();
                UpdateState();
            }));
    connect(btnGjentagende, &QPushButton::clicked, this, Guarded([this] { EditRecurrence(); }));
    connect(btnFinnTid, &QPushButton::clicked, this, Guarded([this] { FindAvailableTime(); }));
    connect(btnVelgOrdre, &QPushButton::clicked, this, Guarded([this] { PickOrder(); }));
    connect(btnIngenOrdre, &QPushButton::clicked, this, Guarded([this] { SetOrder(QVariant()); }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                if (edtSlutt->dateTime() < edtStart->dateTime())
                    throw Exception(QStringLiteral("Sluttidspunktet kan ikke være før starttidspunktet."));
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] {
                // Set before closing, since mrOk alone doesn't tell a deletion from a save. The
                // check of the times is skipped.
                FDelete = true;
                SetModalResult(TModalResult::mrOk);
            }));
    // Takes over the times shown, which differ from the event's where those were invalid; the
    // start handler measures the length from these two.
    FEvent.Start = edtStart->dateTime();
    FEvent.Finish = edtSlutt->dateTime();
    SetOrder(FOrder);
    UpdateState();
}

// Defaulted here, where TListenerPause is a complete type; the header just declares it, and
// unique_ptr couldn't delete it there.
TfrmPlanleggerEvent::~TfrmPlanleggerEvent() = default;

// Rebuilds the list for the chosen resource and restores the ticks from FInvited, ignoring case. A
// resource without an An_Id disables the list, and Event() then writes no invitations, whatever is
// ticked.
void TfrmPlanleggerEvent::FillParticipants()
{
    const QVariant resource = cbRessurs->currentData();
    cbParticipent->clear();
    // Only an employee's event invites others.
    QString owner;
    for (const TPlanleggerRules::TRessurs& r : TPlanleggerRules::Resources())
        if (QVariant(r.Id) == resource)
            owner = r.An_Id;
    cbParticipent->setEnabled(!owner.isEmpty());
    for (const auto& [id, name] : TPlanleggerRules::Invitable(resource)) {
        auto* item = new QListWidgetItem(name, cbParticipent);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(FInvited.contains(id, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmPlanleggerEvent::UpdateState()
{
    const bool allDay = cbHeleDagen->isChecked();
    edtStart->setDisplayFormat(allDay ? QStringLiteral("dd.MM.yy") : QStringLiteral("dd.MM.yy HH:mm"));
    edtSlutt->setDisplayFormat(allDay ? QStringLiteral("dd.MM.yy") : QStringLiteral("dd.MM.yy HH:mm"));
    if (FRecurrence.isEmpty()) {
        lblGjentagelse->setText(QStringLiteral("Ingen"));
    } else {
        // A rule that can't be parsed is shown as its raw text, so the user still sees that there
        // is one.
        const std::optional<TRecurrence> rule = TRecurrence::FromRule(FRecurrence);
        lblGjentagelse->setText(rule ? rule->Describe() : FRecurrence);
    }
    lblKonflikt->setVisible(HasConflict());
}

// Starts from FEvent, so the Id and other Custom entries survive. It reads the widgets anew at
// each call, which lets HasConflict and FindAvailableTime use it while the user is still editing.
TSchedulerEvent TfrmPlanleggerEvent::Event() const
{
    TSchedulerEvent e = FEvent;
    e.Caption = edtTema->text().trimmed();
    e.Location = edtSted->text().trimmed();
    e.Message = memMelding->toPlainText();
    e.Label = cbEtikett->currentData();
    e.AllDay = cbHeleDagen->isChecked();
    e.Start = edtStart->dateTime();
    e.Finish = edtSlutt->dateTime();
    if (e.AllDay) {
        // An all-day event covers its days from midnight to midnight.
        QDate last = std::max(e.Finish.date(), e.Start.date());
        // An end at midnight is already exclusive, so its day isn't counted. Monday 10:00 to
        // Tuesday 15:00 gives Monday 00:00 to Wednesday 00:00, and feeding that back gives the
        // same result; without this step the event would grow by a day each time.
        if (e.Finish.time() == QTime(0, 0) && e.Finish.date() > e.Start.date())
            last = last.addDays(-1);
        e.Start = QDateTime(e.Start.date(), QTime(0, 0));
        e.Finish = QDateTime(last.addDays(1), QTime(0, 0));
    }
    e.Reminder = cbPaaminnelse->currentData();
    e.State = cbVisTidSom->currentData().toInt();
    e.Resource = cbRessurs->currentData();
    e.Recurrence = FRecurrence;
    QStringList invited;
    if (cbParticipent->isEnabled())
        for (int i = 0; i < cbParticipent->count(); ++i)
            if (cbParticipent->item(i)->checkState() == Qt::Checked)
                invited << cbParticipent->item(i)->data(Qt::UserRole).toString();
    e.Custom.insert(kInviterte, invited.join(QLatin1Char(',')));
    e.Custom.insert(kOrdre, FOrder);
    return e;
}

// Without a resource, with the state free or with an end not after the start there is no conflict,
// and the planner's events aren't fetched.
bool TfrmPlanleggerEvent::HasConflict() const
{
    const TSchedulerEvent e = Event();
    if (e.Resource.isNull() || e.State == kFree || !(e.Start < e.Finish))
        return false;
    const QList<TAvtale> events = TPlanleggerRules::Events(e.Start.addDays(-1), e.Finish.addDays(1));
    for (const ostrel::ui::TSchedulerItem& item : TPlanleggerRules::Items(events, e.Start, e.Finish, {})) {
        // The event itself is skipped by Id, or a stored event could clash with its own earlier
        // times.
        if (item.Id == e.Id || item.Resource != e.Resource)
            continue;
        // The state is looked up in the fetched events by Id. Free events don't clash; an item
        // without a match counts as busy.
        const auto other = std::find_if(events.cbegin(), events.cend(), [&](const TAvtale& a) { return QVariant(a.Pla_Id) == item.Id; });
        if (other != events.cend() && other->Event.State == kFree)
            continue;
        // Strict comparisons let events touch: 11:00 to 12:00 doesn't clash with 10:00 to 11:00,
        // but a start at 10:59 does.
        if (item.Start < e.Finish && item.Finish > e.Start)
            return true;
    }
    return false;
}

// Writes each candidate into the editors, because HasConflict reads the fields and takes no
// arguments. The search begins at the event's own start and keeps its minutes, so 09:10 is
// followed by 09:40. Where HasConflict has nothing to compare, the first slot within working hours
// is taken.
void TfrmPlanleggerEvent::FindAvailableTime()
{
    const TSchedulerEvent e = Event();
    const qint64 length = std::max<qint64>(1800, e.Start.secsTo(e.Finish));
    QDateTime at = e.Start;
    // Working hours of the next 60 days, in half hours.
    for (int step = 0; step < 60 * 48; ++step, at = at.addSecs(1800)) {
        // The event has to fit between 08:00 and 17:00 on one weekday. The dates are compared too
        // because time() wraps at midnight: 16:00 plus 17 hours ends at 09:00, which would pass
        // the test against 17:00.
        if (at.time() < QTime(8, 0) || at.addSecs(length).time() > QTime(17, 0) || at.addSecs(length).date() != at.date()
            || at.date().dayOfWeek() > 5)
            continue;
        // Start before end: the handler of edtStart moves the end as well, so the wanted end must
        // be written last.
        edtStart->setDateTime(at);
        edtSlutt->setDateTime(at.addSecs(length));
        if (!HasConflict())
            return;
    }
    edtStart->setDateTime(e.Start);
    edtSlutt->setDateTime(e.Finish);
    throw Exception(QStringLiteral("Fant ingen ledig tid de neste 60 dagene."));
}

void TfrmPlanleggerEvent::EditRecurrence()
{
    // A copy, so that a cancelled dialog leaves FRecurrence as it was. A removed recurrence
    // becomes an empty string, shown as "Ingen".
    QString rule = FRecurrence;
    bool removed = false;
    if (!ostrel::ui::TSchedulerView::EditRecurrence(this, rule, edtStart->dateTime(), removed))
        return;
    FRecurrence = removed ? QString() : rule;
    UpdateState();
}

void TfrmPlanleggerEvent::PickOrder()
{
    std::unique_ptr<TfrmSearchEngineOrdre> panel(CreateForm<TfrmSearchEngineOrdre>(btnVelgOrdre, nullptr));
    if (panel->ExecuteModal() != int(TModalResult::mrOk))
        return;
    const QVariant key = panel->KeyValue();
    if (key.toInt() > 0)
        SetOrder(key.toInt());
}

void TfrmPlanleggerEvent::SetOrder(const QVariant& orId)
{
    // Null, zero, negative and non-numeric values become null, so FOrder is either null or a
    // positive int. orId may be FOrder itself, as in the constructor's call; it is read in full
    // before the assignment replaces it.
    FOrder = orId.isNull() || orId.toInt() <= 0 ? QVariant() : QVariant(orId.toInt());
    lblOrdre->setText(FOrder.isNull() ? QStringLiteral("<Ingen ordre>") : QStringLiteral("Ordre %1").arg(FOrder.toInt()));
    btnIngenOrdre->setEnabled(!FOrder.isNull());
}

