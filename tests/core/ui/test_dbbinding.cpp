#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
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
        ds.First();
    }
};

TEST(DBBinding, ShowsTheCurrentRecordAndWritesTypedText)
{
    Fixture fx;
    QWidget form;
    auto* navn = new QLineEdit(&form);
    auto* utgaatt = new QCheckBox(&form);
    TDBBinding binding(&fx.ds);
    binding.Bind(navn, QStringLiteral("va_navn"));
    binding.Bind(utgaatt, QStringLiteral("Va_Utgaatt"));
    form.show();
    EXPECT_EQ(navn->text(), QStringLiteral("Eple"));
    EXPECT_FALSE(utgaatt->isChecked());
    EXPECT_EQ(TDBBinding::FieldNameOf(navn), QStringLiteral("va_navn"));

    fx.ds.Next();
    EXPECT_EQ(navn->text(), QStringLiteral("Banan"));
    EXPECT_TRUE(utgaatt->isChecked());

    navn->selectAll();
    QTest::keyClicks(navn, QStringLiteral("Kiwi"));
    EXPECT_EQ(fx.ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(fx.ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Kiwi"));
    QTest::mouseClick(utgaatt, Qt::LeftButton);
    EXPECT_EQ(fx.ds.FieldByName(QStringLiteral("Va_Utgaatt"))->AsInteger(), 0);
    fx.ds.Cancel();
    EXPECT_EQ(navn->text(), QStringLiteral("Banan"));
}

TEST(DBBinding, RefusedEditShowsTheMessageAndTheStoredValue)
{
    Fixture fx;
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

// A drop-down whose choice is emptied by a key goes to its item without a value.
TEST(LookupCombo, AKeyEmptiesTheChoice)
{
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
        combo.setEnabled(c.enabled);
        QTest::keyClick(&combo, Qt::Key(c.key));
        EXPECT_EQ(combo.currentIndex(), c.expectedIndex);
    }
}

} // namespace
