// The article window's supplier and producer combos and its captions take their size hints
// from a measurement made once per process for the same items or text: they must give the
// hints Qt gives a plain combo or label of the same, also when a second one finds the
// measurement made, when only one text tells two apart, and after the items, text or font
// change.
#include "ostrel/articles/measuredcombo.h"
#include "ostrel/articles/measuredlabel.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Measured widgets are compared with plain Qt ones set up in the same way, so no expected size is
// written down and the result does not depend on the platform's font or style. For each case a
// plain widget serves as reference and two measured ones are asked in turn, the second after the
// first. Further tests change the items, text or font on both kinds and compare again.
struct TItems {
    const char* Case;
    QStringList Texts;
    bool Editable = false;
    bool Icon = false;
};

// Both kinds go through the same steps and come back as QComboBox, so tests can loop over them
// together; sizeHint and minimumSizeHint are virtual and still reach the measured class.
template <typename Combo>
std::unique_ptr<QComboBox> Filled(const TItems& items)
{
    auto combo = std::make_unique<Combo>();
    combo->setEditable(items.Editable);
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::red);
    for (const QString& t : items.Texts)
        if (items.Icon)
            combo->addItem(QIcon(pixmap), t);
        else
            combo->addItem(t);
    return combo;
}

void ExpectHintsOfPlain(const TItems& items)
{
    SCOPED_TRACE(items.Case);
    const auto plain = Filled<QComboBox>(items);
    const auto first = Filled<TMeasuredCombo>(items);
    const auto second = Filled<TMeasuredCombo>(items); // finds the first one's measurement
    // The first combo is asked before the second, so that its measurement is there to be found.
    EXPECT_EQ(first->sizeHint(), plain->sizeHint());
    EXPECT_EQ(first->minimumSizeHint(), plain->minimumSizeHint());
    EXPECT_EQ(second->sizeHint(), plain->sizeHint());
    EXPECT_EQ(second->minimumSizeHint(), plain->minimumSizeHint());
}

TEST(MeasuredComboTest, GivesTheHintsOfAPlainComboWithTheSameItems)
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("Leverandør %1").arg(i);
    const QString wide = QStringLiteral("Norsk Møbel- og Interiørimport Aksjeselskap avd. Vestlandet");
    QStringList manyWide = many;
    // Only a middle entry changes: the count of 300 and the first and last texts stay the same, so
    // a measurement looked up by those alone would be the wrong one.
    manyWide[150] = wide;
    const TItems cases[] = {
        {"no items", {}},
        {"a few", {QStringLiteral("Ja"), QStringLiteral("Nei")}},
        {"many", many},
        // Same count as "many", one text wider: measured on its own.
        {"many, one wide", manyWide},
        {"many, one wide, editable", manyWide, true},
        {"many, one wide, with icons", manyWide, false, true},
    };
    for (const TItems& c : cases)
        ExpectHintsOfPlain(c);
    // These indexes follow the order of the table above: 2 is "many" and 3 is "many, one wide". A
    // case inserted before them moves both.
    const auto narrow = Filled<TMeasuredCombo>(cases[2]);
    const auto broad = Filled<TMeasuredCombo>(cases[3]);
    EXPECT_LT(narrow->sizeHint().width(), broad->sizeHint().width());
}

TEST(MeasuredComboTest, KeepsItsHintsAsQtDoesAndMeasuresAgainForANewFont)
{
    const TItems items{"short", {QStringLiteral("Ola"), QStringLiteral("Kari")}};
    const auto plain = Filled<QComboBox>(items);
    const auto measured = Filled<TMeasuredCombo>(items);
    // Both combos must answer once before the item is added, since the test is about a hint
    // already given. The minimum hint is first asked for after the addition.
    ASSERT_EQ(measured->sizeHint(), plain->sizeHint());
    const QString wide = QStringLiteral("Et langt navn på en leverandør som ikke fantes da listen ble vist");
    for (QComboBox* c : {plain.get(), measured.get()})
        c->addItem(wide); // the first showing's hint stands
    EXPECT_EQ(measured->sizeHint(), plain->sizeHint());
    EXPECT_EQ(measured->minimumSizeHint(), plain->minimumSizeHint());

    // At twice the point size, a hint kept from the old font would no longer match the plain
    // combo's.
    QFont larger = plain->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    for (QComboBox* c : {plain.get(), measured.get()})
        c->setFont(larger);
    EXPECT_EQ(measured->sizeHint(), plain->sizeHint());
    EXPECT_EQ(measured->minimumSizeHint(), plain->minimumSizeHint());
}

struct TCaption {
    const char* Case;
    QString Text;
    // The default does nothing, so the loop can call Set for every case; calling an empty
    // std::function would throw.
    std::function<void(QLabel*)> Set = [](QLabel*) {};
};

TEST(MeasuredLabelTest, GivesTheHintsOfAPlainLabelOfTheSame)
{
    const QString longText = QStringLiteral("Varen kan ikke selges før den er godkjent av innkjøpsavdelingen i hovedkontoret");
    // The first four cases share one text and the two long ones another. Only indent, margin,
    // frame, alignment or wrapping tells them apart, so a measurement found by text alone would be
    // wrong for some.
    const TCaption cases[] = {
        {"plain", QStringLiteral("Leverandør:")},
        {"same text, indented", QStringLiteral("Leverandør:"), [](QLabel* l) { l->setIndent(12); }},
        {"same text, with a margin and a frame", QStringLiteral("Leverandør:"),
         [](QLabel* l) {
             l->setMargin(3);
             l->setFrameStyle(QFrame::Box);
         }},
        {"same text, right aligned", QStringLiteral("Leverandør:"), [](QLabel* l) { l->setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"word-wrapped", longText, [](QLabel* l) { l->setWordWrap(true); }},
        {"not wrapped", longText},
        {"rich text", QStringLiteral("<b>Lager:</b> 12")},
        {"empty", QString()},
    };
    for (const TCaption& c : cases) {
        SCOPED_TRACE(c.Case);
        QLabel plain(c.Text);
        TMeasuredLabel first(c.Text), second(c.Text);
        // The casts give the braced list a single element type. The settings are applied before
        // any hint is asked for.
        for (QLabel* l : {&plain, static_cast<QLabel*>(&first), static_cast<QLabel*>(&second)})
            c.Set(l);
        EXPECT_EQ(first.sizeHint(), plain.sizeHint());
        EXPECT_EQ(first.minimumSizeHint(), plain.minimumSizeHint());
        EXPECT_EQ(second.sizeHint(), plain.sizeHint()); // from the first one's measurement
        EXPECT_EQ(second.minimumSizeHint(), plain.minimumSizeHint());
    }
}

TEST(MeasuredLabelTest, MeasuresANewTextOrFontAsQtDoes)
{
    QLabel plain(QStringLiteral("Pris:"));
    TMeasuredLabel measured(QStringLiteral("Pris:"));
    // A hint is given for the short text first, so there is an old answer to replace. Unlike the
    // combo's added item, a new label text must change the hint.
    ASSERT_EQ(measured.sizeHint(), plain.sizeHint());
    for (QLabel* l : {&plain, static_cast<QLabel*>(&measured)})
        l->setText(QStringLiteral("Veiledende utsalgspris inkl. mva:"));
    EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
    EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
    QFont larger = plain.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    for (QLabel* l : {&plain, static_cast<QLabel*>(&measured)})
        l->setFont(larger);
    EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
    EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
}

} // namespace
