// The article window's supplier and producer combos take their size hints from a measurement
// made once per process for the same items: they must give the hints Qt gives a plain combo
// with those items, also when a second combo finds the measurement made, when only the text of
// one item tells two lists apart, and after the items or the font change.
#include "ostrel/articles/measuredcombo.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TItems {
    const char* Case;
    QStringList Texts;
    bool Editable = false;
    bool Icon = false;
};

template <typename Combo>
std::unique_ptr<QComboBox> Filled(const TItems& items)
{
    auto combo = std::make_unique<Combo>();
    combo->setEditable(items.Editable);
    QPixmap pixmap(16, 16);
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
    const auto narrow = Filled<TMeasuredCombo>(cases[2]);
    const auto broad = Filled<TMeasuredCombo>(cases[3]);
    EXPECT_LT(narrow->sizeHint().width(), broad->sizeHint().width());
}

TEST(MeasuredComboTest, KeepsItsHintsAsQtDoesAndMeasuresAgainForANewFont)
{
    const TItems items{"short", {QStringLiteral("Ola"), QStringLiteral("Kari")}};
    const auto plain = Filled<QComboBox>(items);
    const auto measured = Filled<TMeasuredCombo>(items);
    ASSERT_EQ(measured->sizeHint(), plain->sizeHint());
    const QString wide = QStringLiteral("Et langt navn på en leverandør som ikke fantes da listen ble vist");
    for (QComboBox* c : {plain.get(), measured.get()})
        c->addItem(wide); // the first showing's hint stands
    EXPECT_EQ(measured->sizeHint(), plain->sizeHint());
    EXPECT_EQ(measured->minimumSizeHint(), plain->minimumSizeHint());

    QFont larger = plain->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    for (QComboBox* c : {plain.get(), measured.get()})
        c->setFont(larger);
    EXPECT_EQ(measured->sizeHint(), plain->sizeHint());
    EXPECT_EQ(measured->minimumSizeHint(), plain->minimumSizeHint());
}

} // namespace
