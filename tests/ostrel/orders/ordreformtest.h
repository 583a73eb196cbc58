// The order window's test fixture: a plain user of r_OstrelUser on the suite's copy of the demo
// shop, with the demo customers given terms and a heavy freight rate, and the order window's
// helpers. Shared by the order window's test programs.
#pragma once

#include "ostrel/orders/effektuering.h"
#include "ostrel/orders/ordrelaas.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tfrmcanbedelivered.h"
#include "ostrel/orders/tfrmleggvarepaaannenordre.h"
#include "ostrel/orders/tordreform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <libpq-fe.h>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

class OrdreFormTest : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override
    {
        // The demo customers get terms, and a firm with a price category of its own.
        Sql(QStringLiteral("update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_Bb_ID is null"));
        Sql(QStringLiteral("insert into Portotakst (Pt_Id, Pt_Navn, Pt_Vekt, Pt_Pris) values (2, 'Tung', 1000, 249)"));
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::orders::registerWindows();
    }
    static TOrdreForm* OpenOrdreForm()
    {
        return qobject_cast<TOrdreForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TOrdreForm")));
    }
    static TOrdreForm* LocateOrder(int orId)
    {
        return qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), orId));
    }
    int OrderCount() { return Value(QStringLiteral("select count(*) from Ordre")).toInt(); }
    QVariant OrderValue(const QString& column, int orId)
    {
        return Value(QStringLiteral("select %1 from Ordre where Or_ID = :Or").arg(column), {{QStringLiteral("Or"), orId}});
    }
    QString Shown() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
};

