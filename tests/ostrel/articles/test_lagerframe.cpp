// The department check list as a plain user on the demo shop: order, names, the blocked
// filter, and every form of the checked departments, the id array as a bound parameter.
#include "articlesfixture.h"

#include "core/dataset.h"
#include "core/ui/genericframe.h"
#include "core/ui/lagerframe.h"

#include <QCheckBox>
#include <QListWidget>

namespace {

// Four departments are seeded out of order, and one check list frame is then driven through its
// blocked filter, its menu actions and its check marks. Ours narrows the list to the seeded rows,
// so other departments in the database do not disturb the comparison, and Check ticks one row by
// its exact text. Each selection is read back in every text form, and its id array also goes
// through a real query.
class LagerFrameTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        Sql(QStringLiteral(R"(
            insert into Kunde (Ku_ID, Ku_Adresse1, Ku_Sperret) values (991002, 'Gate 2', 0), (991010, 'Gate 10', 0),
              (991001, 'Gate 1', 0), (991003, 'Stengt gate', 1);
            insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn) values (991002, 9002, null),
              (991010, 90010, 'Butikk Ti'), (991001, 9001, 'Butikk En'), (991003, 9003, null);)"));
    }
    // The test's departments as listed, in list order.
    static QStringList Ours(const QListWidget* list)
    {
        QStringList texts;
        // All four seeded numbers begin with 900, 90010 included, so one prefix finds them.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QLatin1String("900")))
                texts << list->item(i)->text();
        return texts;
    }
    static void Check(QListWidget* list, const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        // The assertion leaves only this function: a missing text is reported and the calling loop
        // goes on.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        found.first()->setCheckState(Qt::Checked);
    }
};

TEST_F(LagerFrameTest, DepartmentsInNumberOrderAndTheCheckedOnesInEveryForm)
{
    std::unique_ptr<TfraLager> frame(CreateFrame<TfraLager>());
    frame->Execute();
    // Sorted as text, 90010 would come before 9002.
    EXPECT_EQ(Ours(frame->clbLager), (QStringList{"9001 Butikk En", "9002 Gate 2", "9003 Stengt gate", "90010 Butikk Ti"}))
        << "numbers in integer order; the shop name before the address";
    frame->cbAktiveAvdelinger->setChecked(true);
    EXPECT_EQ(Ours(frame->clbLager), (QStringList{"9001 Butikk En", "9002 Gate 2", "90010 Butikk Ti"})) << "blocked left out";

    // The second case ticks 90010 before 9001 but expects 9001 first, so the results follow the
    // list and not the order of ticking.
    struct Case {
        QStringList checked;
        int count;
        const char *names, *numbers, *ids, *comma;
    } cases[] = {
        {{}, 0, "()", "", "", "()"},
        {{"90010 Butikk Ti", "9001 Butikk En"}, 2, "(Butikk En,Butikk Ti)", "9001,90010", "991001,991010", "(991001,991010)"},
        {{"9002 Gate 2"}, 1, "(Gate 2)", "9002", "991002", "(991002)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked.join(QLatin1Char('|')).toStdString());
        // The cases share one frame. Without this the third case would count 3, its own mark and
        // the two before it.
        frame->pmiDeselectAll->trigger();
        for (const QString& text : c.checked)
            Check(frame->clbLager, text);
        EXPECT_EQ(frame->GetSelectedCount(), c.count);
        EXPECT_EQ(frame->GetSelectedDepartmentNameList(), QString::fromUtf8(c.names));
        EXPECT_EQ(frame->GetSelectedDepartmentNoList(), QString::fromUtf8(c.numbers));
        EXPECT_EQ(frame->GetSelectedDepartmentPKList(), QString::fromUtf8(c.ids));
        EXPECT_EQ(frame->GetSelectedCommaList(), QString::fromUtf8(c.comma));
        // The entry put in beforehand must be gone afterwards: the call replaces the list's
        // content and does not append to it.
        QStringList lines{"left over"};
        frame->GetSelectedDepartmentPKList(lines);
        EXPECT_EQ(lines.join(QLatin1Char(',')), QString::fromUtf8(c.ids));
        // The ids as one bound array parameter.
        EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection,
                                        QStringLiteral("select count(*) from Internkunde where Ik_Ku_ID = any(cast(:Ids as integer[]))"),
                                        {{QStringLiteral("Ids"), frame->SelectedDepartmentArray()}})
                      .toInt(),
                  c.count);
    }
    // The filter is still on here, so the count is compared with the rows now listed, whatever
    // other departments they include.
    frame->pmiSelectAll->trigger();
    EXPECT_EQ(frame->GetSelectedCount(), frame->clbLager->count());
    frame->cbAktiveAvdelinger->setChecked(false);
    EXPECT_EQ(frame->GetSelectedCount(), 0) << "reloading loses the check marks";
}

} // namespace
