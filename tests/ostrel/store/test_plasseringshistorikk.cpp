// "Plasseringshistorikk" offscreen as a plain user on the demo shop: the history of one
// warehouse sorted by shelf and newest first, its shelf types ("Ukjent" for a shelf gone), a
// shelf id of two warehouses giving each row once, the search following edits of the article
// and the warehouse in the tab, and the modal use for one article from the shelf window.
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tfrmplasseringshistorikk.h"

#include "core/dataset.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class PlasseringshistorikkTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::store::registerWindows();
        // A01 (reserve) and B01 (pick) of Oslo; C09 of Oslo no longer exists; A01 also in the
        // web shop's warehouse.
        Sql(QStringLiteral(
            "delete from VareReolEndring;"
            "insert into Reoler (Ro_ID, Ro_Ik_Ku_ID, Ro_Ret_ID) values ('A01', 1001, 2);"
            "insert into VareReolEndring (Vre_Ro_ID, Vre_Ro_Ik_Ku_Id, Vre_Va_ID, Vre_Handling, Vre_Bruker, Vre_UpdDato) values "
            "('B01', 1000, '100001', 0, 'kari', '2026-01-02 10:00'), ('A01', 1000, '100001', 0, 'kari', '2026-01-03 10:00'), "
            "('A01', 1000, '100001', 1, 'ola', '2026-01-04 11:30'), ('C09', 1000, '100010', 0, 'ola', '2026-01-05 09:00'), "
            "('A01', 1001, '100001', 0, 'per', '2026-01-06 08:00')"));
    }
    static void Wait(const TfrmPlasseringshistorikk* w)
    {
        QElapsedTimer t;
        t.start();
        while (w->SearchPending() && t.elapsed() < 5000)
            Settle();
    }
    static QString Rows(const TfrmPlasseringshistorikk* w)
    {
        QStringList rows;
        TDataSet* q = w->qryHistorikk;
        if (!q->Active())
            return QStringLiteral("<closed>");
        for (q->First(); !q->Eof(); q->Next()) {
            const auto f = [q](const char* n) { return q->FieldByName(QString::fromLatin1(n))->AsString(); };
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(f("Vre_Ro_ID"), f("Ret_Navn"), f("Vre_Va_ID"), f("Vre_UpdBruker"), f("Handling"));
        }
        return rows.join(QLatin1Char('|'));
    }
};

TEST_F(PlasseringshistorikkTest, TheTabShowsTheMainWarehouseAndFollowsEdits)
{
    std::unique_ptr<TfrmPlasseringshistorikk> w(CreateForm<TfrmPlasseringshistorikk>());
    w->TickInterval = 5;
    w->FormCreate();
    EXPECT_EQ(w->Lager(), 1000);
    const QString reserve = Value(QStringLiteral("select Ret_Navn::text from ReolType where Ret_ID = 1")).toString();
    const QString pick = Value(QStringLiteral("select Ret_Navn::text from ReolType where Ret_ID = 2")).toString();
    EXPECT_EQ(Rows(w.get()), QStringLiteral("A01 %1 100001 ola Fradelt|A01 %1 100001 kari Tildelt|B01 %2 100001 kari Tildelt|"
                                            "C09 Ukjent 100010 ola Tildelt")
                                 .arg(reserve, pick));
    w->edtVarenummer->setText(QStringLiteral("100010"));
    Wait(w.get());
    EXPECT_EQ(Rows(w.get()), QStringLiteral("C09 Ukjent 100010 ola Tildelt"));
    w->SetLager(1001);
    w->edtVarenummer->clear();
    Wait(w.get());
    EXPECT_EQ(Rows(w.get()), QStringLiteral("A01 %1 100001 per Tildelt").arg(pick));
}

TEST_F(PlasseringshistorikkTest, TheShelfWindowShowsOneArticleOfOneWarehouse)
{
    std::unique_ptr<QWidget> made(TPartRegistry::Create(QStringLiteral("TfrmPlasseringshistorikk"), nullptr));
    auto* w = qobject_cast<TfrmPlasseringshistorikk*>(made.get());
    ASSERT_TRUE(w);
    w->TickInterval = 5;
    QString shown;
    bool closeShown = false;
    WhenModalOf<TfrmPlasseringshistorikk>([&](TfrmPlasseringshistorikk* dlg) {
        Wait(dlg);
        shown = Rows(dlg);
        closeShown = !dlg->btnLukk->isHidden();
        dlg->btnLukk->click();
    });
    EXPECT_TRUE(w->ExecuteModal(1001, QStringLiteral(" 100001 ")));
    EXPECT_TRUE(closeShown);
    EXPECT_EQ(shown, QStringLiteral("A01 %1 100001 per Tildelt")
                         .arg(Value(QStringLiteral("select Ret_Navn::text from ReolType where Ret_ID = 2")).toString()));
}

} // namespace
