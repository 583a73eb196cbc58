// The statistics frame: the query runs on Start and the export follows its rows.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/statistikkgrid.h"
#include "../../support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A descendant: builds its query from a criterion when started.
class TfraTestStatistikk : public TfraStatistikkGrid {
    Q_OBJECT
public:
    // Start binds this to :Min, so a value takes effect at the next click only. Of the rows with
    // 10 and 20, 0 lets both through, 15 leaves Ola's 20, and 100 leaves none.
    int MinSaldo = 0;
    TfraTestStatistikk()
    {
        qryData->SetConnectionName(ostrel::db::kMainConnection);
    }
    void btnStartClick() override
    {
        // A second Start finds the query open from the first, so it is closed before its SQL and
        // parameter are set again.
        qryData->Close();
        qryData->SetSQL(QStringLiteral("select * from (values ('Kari', 10), ('Ola', 20)) as k(Navn, Saldo) where Saldo >= :Min"));
        qryData->ParamByName(QStringLiteral("Min")).SetValue(MinSaldo);
        qryData->Open();
    }
};

TEST(StatistikkGrid, TheExportFollowsTheRowsOfTheQuery)
{
    QTemporaryDir dir;
    // setPath affects only QSettings objects created after it, so it has to come before the frame,
    // which then cannot read or change the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TTestDatabase db;
    db.Connection(ostrel::db::kMainConnection);
    {
        // The inner block destroys the frame, and the query it uses, before RemoveConnection takes
        // the connection away.
        std::unique_ptr<TfraTestStatistikk> frame(CreateFrame<TfraTestStatistikk>());
        EXPECT_FALSE(frame->actiSaveResults->isEnabled());
        EXPECT_EQ(frame->actiSaveResults->text(), QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
        frame->MinSaldo = 100;
        frame->btnStart->click();
        EXPECT_TRUE(frame->qryData->Active());
        EXPECT_FALSE(frame->actiSaveResults->isEnabled()); // no rows
        EXPECT_FALSE(frame->lblIngenData->isHidden());
        EXPECT_EQ(frame->lblIngenData->text(), QStringLiteral("<Ingen data>"));
        frame->MinSaldo = 15;
        frame->btnStart->click();
        EXPECT_EQ(frame->dbgResultTableView1->VisibleRowCount(), 1);
        EXPECT_TRUE(frame->actiSaveResults->isEnabled());
        EXPECT_TRUE(frame->lblIngenData->isHidden());
        EXPECT_TRUE(frame->pmGrid->findChild<QAction*>(QStringLiteral("pmiSaveResults"))->isEnabled());
        QString caption;
        // The timer is set before the trigger because the modal dialog holds up trigger() in its
        // own event loop. The answer runs in that loop, and its Cancel lets trigger() return with
        // caption filled.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmSearchEngineSaveResult*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            caption = dialog->windowTitle();
            dialog->CancelBtn->click();
        });
        frame->actiSaveResults->trigger();
        EXPECT_EQ(caption, QStringLiteral("Lagre/vise reskontro"));
        frame->qryData->Close(); // a new run building its SQL
        EXPECT_FALSE(frame->actiSaveResults->isEnabled());
    }
    RemoveConnection(ostrel::db::kMainConnection);
}

} // namespace

#include "test_statistikkgrid.moc"
