/*
 * Drives TDBBinding with real key, mouse and wheel events and checks both directions: the record
 * reaching the widget, and typed text reaching the field of an in-memory TDataSet. Each test fills
 * a dataset, binds an editor to a field by name, acts as a user would, and then compares the
 * stored value, the shown text and the dataset's state. TDialogRecorderScope collects the messages
 * meanwhile, so it has to exist before the input is sent. The last tests cover two helpers beside
 * the binding, DynamicProperty() and ClearWithKey().
 */
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/components.h"
#include "core/ui/dbbinding.h"
#include "core/ui/lookupcombo.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A dataset in memory with two articles.
struct Fixture {
    TDataSet ds{nullptr, QStringLiteral("memVare")};
    Fixture()
    {
        ds.DeclareField(QStringLiteral("Va_ID"));
        ds.DeclareField(QStringLiteral("Va_Navn"));
        ds.DeclareField(QStringLiteral("Va_Utgaatt"));
        ds.Open();
        for (auto [id, navn, utg] : {std::tuple{"A1", "Eple", 0}, std::tuple{"B2", "Banan", 1}}) {
            ds.Append();
            ds.FieldByName(QStringLiteral("Va_ID"))->SetValue(QString::fromLatin1(id));
            ds.FieldByName(QStringLiteral("Va_Navn"))->SetValue(QString::fromLatin1(navn));
            ds.FieldByName(QStringLiteral("Va_Utgaatt"))->SetValue(utg);
            ds.Post();
        }
        // The loop ends on Banan, the last record posted; the tests expect to start on Eple.
        ds.First();
    }
};

TEST(DBBinding, ShowsTheCurrentRecordAndWritesTypedText)
{
    // The dataset is declared first and so destroyed last, after the binding that was given its
    // address.
    Fixture fx;
    QWidget form;
    auto* navn = new QLineEdit(&form);
    auto* utgaatt = new QCheckBox(&form);
    TDBBinding binding(&fx.ds);
    // The name is matched to the field without regard to case, but FieldNameOf() gives it back as
    // written here.
    binding.Bind(navn, QStringLiteral("va_navn"));
    binding.Bind(utgaatt, QStringLiteral("Va_Utgaatt"));
    form.show();
    EXPECT_EQ(navn->text(), QStringLiteral("Eple"));
    EXPECT_FALSE(utgaatt->isChecked());
    EXPECT_EQ(TDBBinding::FieldNameOf(navn), QStringLiteral("va_navn"));

    fx.ds.Next();
    EXPECT_EQ(navn->text(), QStringLiteral("Banan"));
    EXPECT_TRUE(utgaatt->isChecked());

    // With the text selected, the first key replaces it instead of adding to it.
    navn->selectAll();
    QTest::keyClicks(navn, QStringLiteral("Kiwi"));
    // The first change puts the dataset into edit state, and the text is in the field already,
    // without Enter or a change of focus.
    EXPECT_EQ(fx.ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(fx.ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Kiwi"));
    QTest::mouseClick(utgaatt, Qt::LeftButton);
    EXPECT_EQ(fx.ds.FieldByName(QStringLiteral("Va_Utgaatt"))->AsInteger(), 0);
    // Cancel() brings back the stored record, and the binding must refresh the editor from it.
    fx.ds.Cancel();
    EXPECT_EQ(navn->text(), QStringLiteral("Banan"));
}

TEST(DBBinding, RefusedEditShowsTheMessageAndTheStoredValue)
{
    Fixture fx;
    // An exception from BeforeEdit stops the dataset from entering edit state. The binding must
    // catch it, show its message and put the stored text back over the typed x.
    fx.ds.BeforeEdit = [](TDataSet&) { throw Exception(QStringLiteral("Varen er låst")); };
    QLineEdit navn;
    TDBBinding binding(&fx.ds);
    binding.Bind(&navn, QStringLiteral("Va_Navn"));
    TDialogRecorderScope boxes;
    QTest::keyClicks(&navn, QStringLiteral("x"));
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Varen er låst")});
    EXPECT_EQ(navn.text(), QStringLiteral("Eple"));
    EXPECT_EQ(fx.ds.State(), TDataSetState::dsBrowse);
}

// A date editor as record windows place them: a two-digit year in the form file, a blank
// special text for the empty date, a calendar to pick from.
struct DateFixture {
    TDataSet ds{nullptr, QStringLiteral("memOrdre")};
    QWidget form;
    QDateTimeEdit* dato = new QDateTimeEdit(&form);
    // Members are built in the order declared, so ds and form exist before the binding and the
    // editor that need them. The form owns the editor and deletes it.
    TDBBinding binding{&ds};
    explicit DateFixture(const QDate& start)
    {
        ds.DeclareField(QStringLiteral("Or_LevDato"), TFieldType::ftDate);
        ds.Open();
        ds.Append();
        // An invalid start date becomes an empty QVariant, so the field is truly empty and does
        // not hold an invalid QDate.
        ds.FieldByName(QStringLiteral("Or_LevDato"))->SetValue(start.isValid() ? QVariant(start) : QVariant());
        // Post() brings the dataset back to browse state, so a later edit state can only come from
        // what the case did.
        ds.Post();
        dato->setObjectName(QStringLiteral("wwDBEdit7"));
        // Set before Bind(), as a form file would do it; the tests expect four digits afterwards,
        // so binding must widen the year.
        dato->setDisplayFormat(QStringLiteral("dd.MM.yy"));
        dato->setCalendarPopup(true);
        binding.Bind(dato, QStringLiteral("Or_LevDato"));
        form.show();
    }
    QVariant Stored() const { return ds.FieldByName(QStringLiteral("Or_LevDato"))->Value(); }
    // Reads the inner line edit, because the editor's own date always has some value and cannot
    // tell that the field is empty.
    QString Text() const { return dato->findChild<QLineEdit*>()->text(); }
};

// Qt counts the wheel in eighths of a degree, so a delta of 120 is one notch of an ordinary mouse.
// The event is delivered directly and handled before sendEvent() returns.
void Wheel(QWidget* w, int delta)
{
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Sends only the event and moves no real focus, so the result does not depend on the window being
// active.
void Leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// An empty date stays empty until a date is typed or picked, a date can be emptied, and the
// year shows with its century.
TEST(DBBinding, DateEditorsKeepEmptyDatesEmptyAndCanBeEmptied)
{
    const QDate filled(2024, 5, 17);
    // A single space is shown for an empty date, since Qt takes an empty special text to mean
    // none. Below it the editor sits at its minimum date in 1752, and wheel or arrow keys must not
    // step from there into a real date.
    const struct {
        const char* what;
        QDate start;
        std::function<void(QDateTimeEdit*)> act;
        QDate stored; // invalid: empty
        const char* shown;
        const char* box; // nullptr: none
    } cases[] = {
        {"wheel up over empty", QDate(), [](QDateTimeEdit* e) { Wheel(e, 120); }, QDate(), " ", nullptr},
        {"wheel down over empty", QDate(), [](QDateTimeEdit* e) { Wheel(e, -120); }, QDate(), " ", nullptr},
        {"Up over empty", QDate(), [](QDateTimeEdit* e) { QTest::keyClick(e, Qt::Key_Up); }, QDate(), " ", nullptr},
        {"PageDown over empty", QDate(), [](QDateTimeEdit* e) { QTest::keyClick(e, Qt::Key_PageDown); }, QDate(), " ", nullptr},
        {"Ctrl+A Backspace over empty", QDate(),
         [](QDateTimeEdit* e) {
             // Emptying a date that is already empty must change nothing and show no message.
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(e, Qt::Key_Backspace);
         },
         QDate(), " ", nullptr},
        {"shown with four digits", filled, [](QDateTimeEdit*) {}, filled, "17.05.2024", nullptr},
        {"Ctrl+A Backspace", filled,
         [](QDateTimeEdit* e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(e, Qt::Key_Backspace);
         },
         QDate(), " ", nullptr},
        {"Ctrl+A Delete", filled,
         [](QDateTimeEdit* e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(e, Qt::Key_Delete);
         },
         QDate(), " ", nullptr},
        {"1.2.25 Enter into empty", QDate(),
         [](QDateTimeEdit* e) {
             QTest::keyClicks(e, QStringLiteral("1.2.25"));
             // Enter commits the typed text; other cases do it by leaving the editor.
             QTest::keyClick(e, Qt::Key_Return);
         },
         QDate(2025, 2, 1), "01.02.2025", nullptr},
        {"010225 then left", QDate(), [](QDateTimeEdit* e) { QTest::keyClicks(e, QStringLiteral("010225")); Leave(e); },
         QDate(2025, 2, 1), "01.02.2025", nullptr},
        {"typed over a selected date", filled,
         [](QDateTimeEdit* e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(e, QStringLiteral("01.02.2025"));
             Leave(e);
         },
         QDate(2025, 2, 1), "01.02.2025", nullptr},
        {"Escape while typing", filled,
         [](QDateTimeEdit* e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(e, QStringLiteral("3.4"));
             // Escape drops the half-typed 3.4, so leaving afterwards has nothing to commit and
             // the old date stands.
             QTest::keyClick(e, Qt::Key_Escape);
             Leave(e);
         },
         filled, "17.05.2024", nullptr},
        {"no date typed", QDate(),
         [](QDateTimeEdit* e) {
             // Typing raises no message by itself here; exactly one box is expected in the whole
             // case, and the field ends up empty.
             QTest::keyClicks(e, QStringLiteral("32.13.2025"));
             QTest::keyClick(e, Qt::Key_Return);
         },
         QDate(), " ", "«32.13.2025» er ikke en dato. Skriv datoen som dd.mm.åååå."},
        {"a stepped date is kept", filled, [](QDateTimeEdit* e) { QTest::keyClick(e, Qt::Key_Up); }, QDate(2024, 5, 18),
         "18.05.2024", nullptr},
    };
    for (const auto& c : cases) {
        // A new form and dataset for each case, so that no typed text or edit state carries over.
        DateFixture fx(c.start);
        TDialogRecorderScope boxes;
        c.act(fx.dato);
        EXPECT_EQ(fx.Stored(), c.stored.isValid() ? QVariant(c.stored) : QVariant()) << c.what;
        EXPECT_EQ(fx.Text(), QString::fromUtf8(c.shown)) << c.what;
        EXPECT_EQ(boxes->Texts(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList()) << c.what;
        // Two invalid dates are equal, so this also covers the cases that start and end empty.
        // Merely touching the editor, or a refused date, must not leave the record in edit state.
        if (c.stored == c.start)
            EXPECT_EQ(fx.ds.State(), TDataSetState::dsBrowse) << c.what << ": nothing changed, nothing to save";
    }
}

// The calendar of an empty date opens on this month, not on the empty date's 1752, and
// choosing nothing there leaves the date empty.
TEST(DBBinding, TheCalendarOfAnEmptyDateOpensOnThisMonth)
{
    // The braces matter: with parentheses C++ would read this line as the declaration of a
    // function.
    DateFixture fx{QDate()};
    // Clicks four pixels inside the right edge at half height, where the arrow that opens the
    // calendar sits.
    QTest::mouseClick(fx.dato, Qt::LeftButton, {}, QPoint(fx.dato->width() - 4, fx.dato->height() / 2));
    QCalendarWidget* calendar = fx.dato->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
    // The calendar sits in a popup window of its own; hiding that closes it without a date being
    // picked.
    calendar->window()->hide();
    EXPECT_FALSE(fx.Stored().isValid());
    EXPECT_EQ(fx.ds.State(), TDataSetState::dsBrowse);
}

// Number editors read and show Norwegian numbers and refuse other text with the field's message.
TEST(DBBinding, NumberEditorsReadNorwegianNumbersAndRefuseText)
{
    TDataSet ds(nullptr, QStringLiteral("memOrdre"));
    ds.DeclareField(QStringLiteral("Or_Vu_Kurs"), TFieldType::ftBCD)->DisplayLabel = QStringLiteral("Kurs");
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("Or_Vu_Kurs"))->SetValue(QStringLiteral("1234.5000"));
    ds.Post();
    QLineEdit kurs;
    TDBBinding binding(&ds);
    binding.Bind(&kurs, QStringLiteral("Or_Vu_Kurs"));
    EXPECT_EQ(kurs.text(), QStringLiteral("1\u00a0234,50"));
    TDialogRecorderScope boxes;
    const struct {
        const char* typed;
        const char* stored;
        const char* box;
    } cases[] = {
        {"98,75", "98.75", nullptr},
        {"98.5", "98.5", nullptr},
        {"2a", "2", "Kurs: «2a» er ikke et tall. Skriv tall med desimalkomma, for eksempel 98,75."},
    };
    // The cases share one record and editor, so each starts from the value the one before it left.
    for (const auto& c : cases) {
        boxes->Shown.clear();
        kurs.selectAll();
        QTest::keyClicks(&kurs, QString::fromUtf8(c.typed));
        // Each key is read as it comes. For 2a the 2 is stored first and the a then refused, which
        // leaves 2. On the way to 98,75 the unfinished "98," must pass without a message.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Or_Vu_Kurs"))->AsString(), QLatin1String(c.stored)) << c.typed;
        EXPECT_EQ(boxes->Texts(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList()) << c.typed;
    }
}

// A drop-down whose choice is emptied by a key goes to its item without a value.
// The bindings read the names the forms give widgets from the widgets' own dynamic
// properties, never from a property of the widget's class of the same name.
TEST(DBBinding, NamedPropertiesAreReadFromAWidgetsDynamicPropertiesOnly)
{
    QLineEdit edit(QStringLiteral("Kari"));
    edit.setProperty("dataField", QStringLiteral("Ku_Navn"));
    EXPECT_EQ(ostrel::ui::DynamicProperty(&edit, "dataField").toString(), QStringLiteral("Ku_Navn"));
    EXPECT_FALSE(ostrel::ui::DynamicProperty(&edit, "dataSet").isValid());
    // QObject::property() finds the text property of the class, while DynamicProperty() must not,
    // or a name a form gives could be mixed up with it.
    EXPECT_EQ(edit.property("text").toString(), QStringLiteral("Kari"));
    EXPECT_FALSE(ostrel::ui::DynamicProperty(&edit, "text").isValid());
    // In Qt, setting a dynamic property to an invalid QVariant deletes it.
    edit.setProperty("dataField", QVariant()); // removed
    EXPECT_FALSE(ostrel::ui::DynamicProperty(&edit, "dataField").isValid());
    // A null widget gives an invalid value as well, so callers need not check for it first.
    EXPECT_FALSE(ostrel::ui::DynamicProperty(nullptr, "dataField").isValid());
}

TEST(LookupCombo, AKeyEmptiesTheChoice)
{
    // The box starts on its last item, Liter: index 2 with the empty item in front and 1 without
    // it. An expected index equal to that start means the key did nothing.
    const struct {
        const char* name;
        bool withEmpty;
        bool enabled;
        int key;
        int expectedIndex;
    } cases[] = {
        {"the key goes to the empty item", true, true, Qt::Key_Backspace, 0},
        {"another key changes nothing", true, true, Qt::Key_Delete, 2},
        {"without an empty item the choice stays", false, true, Qt::Key_Backspace, 1},
        {"a disabled box keeps its choice", true, false, Qt::Key_Backspace, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        if (c.withEmpty)
            combo.addItem(QString(), QVariant());
        combo.addItem(QStringLiteral("Kg"), 1);
        combo.addItem(QStringLiteral("Liter"), 2);
        combo.setCurrentIndex(combo.count() - 1);
        ostrel::ui::ClearWithKey(&combo, Qt::Key_Backspace);
        // Disabled only after ClearWithKey() is attached, so what counts is whether the box is
        // enabled when the key arrives.
        combo.setEnabled(c.enabled);
        QTest::keyClick(&combo, Qt::Key(c.key));
        EXPECT_EQ(combo.currentIndex(), c.expectedIndex);
    }
}

} // namespace
