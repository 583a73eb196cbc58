// The fixture of the print-job tests: a plain user in the demo shop with orders and print
// forms of the test's own, the printer replaced by a recorder, the files in folders of the
// test, and (on request) the REST API service in-process.
#pragma once

#include "ostrel/documents/tfrmprintjob.h"
#include "ostrel/documents/currentuser.h"
#include "ostrel/documents/tfrmvelgformularmanueltdlg.h"
#include "ostrel/documents/tordreutskriftform.h"

#include "../../support/plainuserwindowtest.h"
#include "../../support/testutil.h"
#include "../../support/inprocessapi.h"
#include "../../support/loglines.h"
#include "core/datamodul.h"

#include "api/client/apiwrapper.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/sqlarray.h"
#include "core/report/reportdocument.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>

using namespace ostrel::documents;

inline const QString kLayout = QStringLiteral(R"orl(ostrel-rapport 1
report title="Ordre" page=A4
band kind=title name=Tittel height=22
  field x=0 y=0 w=100 h=6 field=qryOrdre.DokumentType font="DejaVu Sans 12 bold"
  expr x=0 y=7 w=120 h=6 expr="'Ordre ' + STR(qryOrdre.Or_ID) + ' til ' + qryFakturaAdresse.Linje1" font="DejaVu Sans 10"
  field x=0 y=14 w=100 h=6 field=qryLeveringsadresse.Linje2 font="DejaVu Sans 10"
end
band kind=detail name=Linjer dataset=qryOrdrelinje height=6
  field x=0 y=0 w=30 h=5 field=qryOrdrelinje.Ol_Va_ID font="DejaVu Sans 10"
  field x=35 y=0 w=25 h=5 field=qryOrdrelinje.Ol_Bestilt font="DejaVu Sans 10" align=right
  field x=65 y=0 w=35 h=5 field=qryOrdrelinje.LinjeSumEtterRabatt format="#,##0.00" font="DejaVu Sans 10" align=right
end
band kind=summary name=Sum height=12
  expr x=0 y=0 w=120 h=5 expr="'Å betale ' + FORMATNUMERIC('#,##0.00', qryTotal.SumInklMva)" font="DejaVu Sans 10"
  expr x=0 y=6 w=120 h=5 expr="'Mva 25: ' + FORMATNUMERIC('#,##0.00', qryMva.vMvaGruppeMvaSum)" font="DejaVu Sans 10"
end
)orl");

class PrintJobTest : public TPlainUserWindowTest {
protected:
    // Set by a test that prints with the standard forms ostreldb stores in a new database.
    bool FStandardForms = false;
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        FKeepPrinter = DocumentPrinter();
        DocumentPrinter() = [this](const ostrel::report::TReportDocument& doc, const TPrintRequest& request) {
            Printed.append(doc.PageText(0));
            Requests.append(request);
            Pictures.append(int(doc.Images.size()));
        };
        // The tests print forms of their own, not the standard forms of a new database (a
        // road walked as a user would keeps them).
        if (!FStandardForms)
            Sql(QStringLiteral("delete from Formular"));
        Sql(QStringLiteral("update Innstillinger set In_FakturaSti = :Sti, In_DokumentSti = :Arkiv"),
            {{QStringLiteral("Sti"), FOut.path()}, {QStringLiteral("Arkiv"), FArchive.path()}});
        RefreshSettings();
    }
    void TearDown() override
    {
        DocumentPrinter() = FKeepPrinter;
        TPlainUserWindowTest::TearDown();
    }
    void BeforeDisconnect() override
    {
        FApi.reset();
    }
    void RefreshSettings()
    {
        Module()->Innstillinger->Close();
        Module()->Innstillinger->Open();
    }

    // An order of Butikk Bergen AS from the main department with two lines; returns its id.
    int AddOrder(int id, int status, int bb = 2)
    {
        Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_Id, Or_Bb_ID, Or_Lb_ID, Or_An_ID, "
                           "Or_Pi_ID, Or_Vu_ID, Or_Ordretype, Or_Status, Or_MvaBeregnes, Or_MvaSats) "
                           "values (:Id, 10002, 1000, 1000, :Bb, 1, 'ADM', 1, 'NOK', 1, :Status, 1, 25)"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("Status"), status}, {QStringLiteral("Bb"), bb}});
        Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, "
                           "Ol_Kostpris, Ol_MvaSats) values "
                           "(:Id * 10 + 1, :Id, '100001', 3, :L1, 100, 10, 40, 25), (:Id * 10 + 2, :Id, '100002', 1, :L2, 59.90, 0, 20, 25)"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("L1"), status >= 4 ? 2 : 0}, {QStringLiteral("L2"), status >= 4 ? 1 : 0}});
        return id;
    }
    int AddForm(const QString& fot, const QString& text, int tilFil = 0)
    {
        const int id = Value(QStringLiteral("select dbo.GetID('Fo_ID')")).toInt();
        Sql(QStringLiteral("insert into Formular (Fo_ID, Fo_Fot_ID, Fo_Beskrivelse, Fo_TilFil, Fo_Formular) "
                           "values (:Id, :Fot, :Navn, :TilFil, :Tekst)"),
            {{QStringLiteral("Id"), id},
             {QStringLiteral("Fot"), fot},
             {QStringLiteral("Navn"), QStringLiteral("Formular %1").arg(id)},
             {QStringLiteral("TilFil"), tilFil},
             {QStringLiteral("Tekst"), text}});
        return id;
    }
    std::unique_ptr<TfrmPrintJob> Job(TPrintJobType type, const QList<int>& orders)
    {
        auto job = std::make_unique<TfrmPrintJob>();
        job->SetPrintJobType(type);
        job->SetWhereClause(QStringLiteral("ordre.Or_ID = any(cast(:Ordrer as integer[]))"),
                            {{QStringLiteral("Ordrer"), ArrayLiteral(orders)}});
        job->SetOrderBy(job->qryOrdre, QStringLiteral("ORDER BY ordre.Or_ID"));
        job->OutputDir = FOut.path();
        job->Silent = true;
        return job;
    }
    // Runs the job; a failure names the server's text too.
    static void Run(TfrmPrintJob& job)
    {
        try {
            job.Execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << ExceptionMessage(e).toStdString() << "\n" << ExceptionDetail(e).toStdString();
        }
    }
    // "Skriv ut" of a record window (the order window): the print dialog it opens, its job's
    // files in the test's folder, worked by work.
    template <typename Window>
    void PrintFrom(Window* form, const std::function<void(TOrdreUtskriftForm*)>& work)
    {
        ASSERT_TRUE(form);
        bool shown = false;
        WhenModalOf<TOrdreUtskriftForm>([&](TOrdreUtskriftForm* d) {
            shown = true;
            d->APrintJob->OutputDir = FOut.path();
            d->SummaryFolder = FOut.path();
            work(d);
        });
        ASSERT_TRUE(form->CanPrint());
        form->Print();
        EXPECT_TRUE(shown);
    }
    // The REST API service on the test's database, reached as the plain user.
    TapiWrapper& StartService()
    {
        FApi = std::make_unique<TInProcessApi>(FParams, FRole);
        return FApi->Wrapper();
    }

    QTemporaryDir FOut, FArchive;
    QStringList Printed;
    QList<TPrintRequest> Requests;
    QList<int> Pictures; // pictures drawn in each printed document

private:
    TDocumentPrinter FKeepPrinter;
    std::unique_ptr<TInProcessApi> FApi;
};


