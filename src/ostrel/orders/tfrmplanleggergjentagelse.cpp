/*
 * Builds the recurrence dialog and translates between its fields and a TRecurrence. The
 * constructor lays out one page per frequency, parses the rule text it was given and passes the
 * result to Show; Rule() goes the other way and reads the fields into a new rule. The frequency
 * buttons decide both the visible page and the branch Rule() takes, so values on hidden pages stay
 * out of the result. OK checks the fields first, while delete sets FRemoved; both close with mrOk,
 * so that flag tells them apart.
 */
#include "tfrmplanleggergjentagelse.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/valuetext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace ostrel;

namespace {

// The range is set before the value because QSpinBox clamps to the range in force, 0 to 99 until
// changed; in the other order 500 would become 99.
QSpinBox* spin(QWidget* owner, const char* name, int from, int to, int value)
{
    auto* s = new QSpinBox(owner);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(from, to);
    s->setValue(value);
    return s;
}

QRadioButton* radio(QWidget* owner, const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, owner);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Puts the parts side by side in one widget. Adding them to the layout makes that widget their
// parent, whatever owner they were created with.
QWidget* line(QWidget* owner, std::initializer_list<QWidget*> parts)
{
    auto* w = new QWidget(owner);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* p : parts)
        l->addWidget(p);
    l->addStretch();
    return w;
}

} // namespace

// The start supplies defaults for weekday, day of the month, month and end date. Rule text that
// can't be parsed makes the constructor throw, so the caller gets no dialog.
TfrmPlanleggerGjentagelse::TfrmPlanleggerGjentagelse(const QString& ruleText, const QDateTime& start, QWidget* parent)
    : TGenericDlgForm(parent), FStart(start)
{
    setObjectName(QStringLiteral("frmPlanleggerGjentagelse"));
    setWindowTitle(QStringLiteral("Gjentagelse"));
    auto* layout = new QVBoxLayout(this);

    auto* time = new QGroupBox(QStringLiteral("Avtale tid"), this);
    auto* timeForm = new QFormLayout(time);
    timeForm->addRow(QStringLiteral("Start:"), new QLabel(FormatTimestamp(start), time));
    layout->addWidget(time);

    auto* pattern = new QGroupBox(QStringLiteral("Gjentagelse mønster"), this);
    auto* patternRow = new QHBoxLayout(pattern);
    auto* kinds = new QVBoxLayout;
    rbDaglig = radio(pattern, "rbDaglig", QStringLiteral("Daglig"));
    rbUkentlig = radio(pattern, "rbUkentlig", QStringLiteral("Ukentlig"));
    rbMaanedlig = radio(pattern, "rbMaanedlig", QStringLiteral("Månedlig"));
    rbAarlig = radio(pattern, "rbAarlig", QStringLiteral("Årlig"));
    for (QRadioButton* r : {rbDaglig, rbUkentlig, rbMaanedlig, rbAarlig})
        kinds->addWidget(r);
    kinds->addStretch();
    patternRow->addLayout(kinds);
    // The pages are added in the order daily, weekly, monthly, yearly, and the lambda page below
    // maps the buttons to index 0 to 3 accordingly; a new page must be placed in both.
    pnlMonster = new QStackedWidget(pattern);
    pnlMonster->setObjectName(QStringLiteral("pnlMonster"));
    patternRow->addWidget(pnlMonster, 1);

    auto* daily = new QWidget(pnlMonster);
    auto* dailyLayout = new QVBoxLayout(daily);
    rbHverNteDag = radio(daily, "rbHverNteDag", QStringLiteral("Hver"));
    edtDager = spin(daily, "edtDager", 1, 999, 1);
    rbHverUkedag = radio(daily, "rbHverUkedag", QStringLiteral("Hver ukedag"));
    dailyLayout->addWidget(line(daily, {rbHverNteDag, edtDager, new QLabel(QStringLiteral("dag(er)"), daily)}));
    dailyLayout->addWidget(rbHverUkedag);
    dailyLayout->addStretch();
    pnlMonster->addWidget(daily);

    auto* weekly = new QWidget(pnlMonster);
    auto* weeklyLayout = new QVBoxLayout(weekly);
    edtUker = spin(weekly, "edtUker", 1, 99, 1);
    weeklyLayout->addWidget(line(weekly, {new QLabel(QStringLiteral("Hver"), weekly), edtUker,
                                          new QLabel(QStringLiteral("uke(r) på:"), weekly)}));
    auto* days = new QGridLayout;
    // A fixed locale, so the day names don't follow the system's language. QLocale counts Monday
    // as 1, while cbUkedag and the bits of WeekDays count it as 0.
    static const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
    for (int i = 0; i < 7; ++i) {
        cbUkedag[i] = new QCheckBox(norsk.dayName(i + 1), weekly);
        cbUkedag[i]->setObjectName(QStringLiteral("cbUkedag%1").arg(i + 1));
        days->addWidget(cbUkedag[i], i / 4, i % 4);
    }
    weeklyLayout->addLayout(days);
    weeklyLayout->addStretch();
    pnlMonster->addWidget(weekly);

    auto* monthly = new QWidget(pnlMonster);
    auto* monthlyLayout = new QVBoxLayout(monthly);
    edtMaanedDag = spin(monthly, "edtMaanedDag", 1, 31, start.date().day());
    edtMaaneder = spin(monthly, "edtMaaneder", 1, 99, 1);
    monthlyLayout->addWidget(line(monthly, {new QLabel(QStringLiteral("Dag"), monthly), edtMaanedDag,
                                            new QLabel(QStringLiteral("i hver"), monthly), edtMaaneder,
                                            new QLabel(QStringLiteral("måned(er)"), monthly)}));
    monthlyLayout->addStretch();
    pnlMonster->addWidget(monthly);

    auto* yearly = new QWidget(pnlMonster);
    auto* yearlyLayout = new QVBoxLayout(yearly);
    edtAarDag = spin(yearly, "edtAarDag", 1, 31, start.date().day());
    cbAarMaaned = new QComboBox(yearly);
    cbAarMaaned->setObjectName(QStringLiteral("cbAarMaaned"));
    for (int m = 1; m <= 12; ++m)
        cbAarMaaned->addItem(MonthName(m), m);
    // January is at index 0, so month 5 is index 4; the month number itself is kept as item data,
    // which Rule() reads.
    cbAarMaaned->setCurrentIndex(start.date().month() - 1);
    yearlyLayout->addWidget(line(yearly, {new QLabel(QStringLiteral("Hver"), yearly), edtAarDag, cbAarMaaned}));
    yearlyLayout->addStretch();
    pnlMonster->addWidget(yearly);
    layout->addWidget(pattern);

    auto* range = new QGroupBox(QStringLiteral("Gjentagelse varighet"), this);
    auto* rangeLayout = new QVBoxLayout(range);
    rbIngenSlutt = radio(range, "rbIngenSlutt", QStringLiteral("Ingen slutt dato"));
    rbSluttEtter = radio(range, "rbSluttEtter", QStringLiteral("Slutt etter:"));
    edtAntall = spin(range, "edtAntall", 1, 9999, 10);
    rbSluttDen = radio(range, "rbSluttDen", QStringLiteral("Slutt den:"));
    edtSluttDato = new QDateEdit(start.date().addMonths(3), range);
    edtSluttDato->setObjectName(QStringLiteral("edtSluttDato"));
    edtSluttDato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edtSluttDato->setCalendarPopup(true);
    rangeLayout->addWidget(rbIngenSlutt);
    rangeLayout->addWidget(line(range, {rbSluttEtter, edtAntall, new QLabel(QStringLiteral("hendelser"), range)}));
    rangeLayout->addWidget(line(range, {rbSluttDen, edtSluttDato}));
    layout->addWidget(range);

    auto* buttons = ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true);
    btnSlett = new QPushButton(QStringLiteral("&Slett gjentagelse"), this);
    btnSlett->setObjectName(QStringLiteral("btnSlett"));
    buttons->insertWidget(0, btnSlett);
    layout->addLayout(buttons);

    const auto page = [this] {
        pnlMonster->setCurrentIndex(rbDaglig->isChecked() ? 0 : rbUkentlig->isChecked() ? 1 : rbMaanedlig->isChecked() ? 2 : 3);
    };
    // A change fires toggled for the button left as well as for the one chosen. The lambda reads
    // the buttons anew both times, so the last call settles the page.
    for (QRadioButton* r : {rbDaglig, rbUkentlig, rbMaanedlig, rbAarlig})
        connect(r, &QRadioButton::toggled, this, page);
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // Rule() fills WeekDays from the ticks, so 0 means that no day is chosen and a
                // weekly rule would have no day to fall on.
                if (rbUkentlig->isChecked() && Rule().WeekDays == 0)
                    throw Exception(QStringLiteral("Velg minst én ukedag."));
                // Compares dates without the time of day, so an end on the start's own day is
                // accepted.
                if (rbSluttDen->isChecked() && edtSluttDato->date() < FStart.date())
                    throw Exception(QStringLiteral("Sluttdatoen kan ikke være før avtalens start."));
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnSlett, &QPushButton::clicked, this, [this] {
        FRemoved = true;
        SetModalResult(TModalResult::mrOk);
    });

    TRecurrence rule;
    // Monday is bit 0: a start on a Wednesday gives 1 << 2 = 4, which ticks that day on the weekly
    // page. A rule read from the text replaces this default as a whole.
    rule.WeekDays = 1 << (start.date().dayOfWeek() - 1);
    if (!ruleText.trimmed().isEmpty()) {
        QString error;
        if (const std::optional<TRecurrence> read = TRecurrence::FromRule(ruleText, &error))
            rule = *read;
        else
            throw Exception(error);
    }
    btnSlett->setEnabled(!ruleText.trimmed().isEmpty());
    Show(rule);
    page();
}

// The interval goes to the field of the rule's own frequency and the others get 1, so that an
// interval of two weeks doesn't show up as two days when the user changes page. Day, month, count
// and end date are written if the rule has them; otherwise the constructor's defaults stay.
void TfrmPlanleggerGjentagelse::Show(const TRecurrence& r)
{
    using F = TRecurrence::TFrequency;
    rbDaglig->setChecked(r.Frequency == F::Daily);
    rbUkentlig->setChecked(r.Frequency == F::Weekly);
    rbMaanedlig->setChecked(r.Frequency == F::Monthly);
    rbAarlig->setChecked(r.Frequency == F::Yearly);
    rbHverUkedag->setChecked(r.EveryWeekday);
    rbHverNteDag->setChecked(!r.EveryWeekday);
    edtDager->setValue(r.Frequency == F::Daily ? r.Interval : 1);
    edtUker->setValue(r.Frequency == F::Weekly ? r.Interval : 1);
    for (int i = 0; i < 7; ++i)
        cbUkedag[i]->setChecked(r.WeekDays & (1 << i));
    if (r.DayOfMonth > 0) {
        edtMaanedDag->setValue(r.DayOfMonth);
        edtAarDag->setValue(r.DayOfMonth);
    }
    edtMaaneder->setValue(r.Frequency == F::Monthly ? r.Interval : 1);
    if (r.Month > 0)
        cbAarMaaned->setCurrentIndex(r.Month - 1);
    rbIngenSlutt->setChecked(r.End == TRecurrence::TEnd::Never);
    rbSluttEtter->setChecked(r.End == TRecurrence::TEnd::AfterCount);
    rbSluttDen->setChecked(r.End == TRecurrence::TEnd::OnDate);
    if (r.End == TRecurrence::TEnd::AfterCount)
        edtAntall->setValue(r.Count);
    if (r.End == TRecurrence::TEnd::OnDate)
        edtSluttDato->setDate(r.Until);
}

// Yearly is the fallback when none of the other three buttons is checked. What a branch doesn't
// set keeps the default of a new TRecurrence, such as the interval of a yearly rule, or the end
// when neither a count nor a date is chosen.
ostrel::TRecurrence TfrmPlanleggerGjentagelse::Rule() const
{
    using F = TRecurrence::TFrequency;
    TRecurrence r;
    if (rbDaglig->isChecked()) {
        r.Frequency = F::Daily;
        r.EveryWeekday = rbHverUkedag->isChecked();
        // With weekdays chosen the number of days doesn't apply, so the interval is 1 whatever
        // edtDager holds.
        r.Interval = r.EveryWeekday ? 1 : edtDager->value();
    } else if (rbUkentlig->isChecked()) {
        r.Frequency = F::Weekly;
        r.Interval = edtUker->value();
        // Sets the same bits that Show reads: Tuesday and Thursday give 2 + 8 = 10.
        for (int i = 0; i < 7; ++i)
            if (cbUkedag[i]->isChecked())
                r.WeekDays |= 1 << i;
    } else if (rbMaanedlig->isChecked()) {
        r.Frequency = F::Monthly;
        r.Interval = edtMaaneder->value();
        r.DayOfMonth = edtMaanedDag->value();
    } else {
        r.Frequency = F::Yearly;
        r.DayOfMonth = edtAarDag->value();
        r.Month = cbAarMaaned->currentData().toInt();
    }
    if (rbSluttEtter->isChecked()) {
        r.End = TRecurrence::TEnd::AfterCount;
        r.Count = edtAntall->value();
    } else if (rbSluttDen->isChecked()) {
        r.End = TRecurrence::TEnd::OnDate;
        r.Until = edtSluttDato->date();
    }
    return r;
}

