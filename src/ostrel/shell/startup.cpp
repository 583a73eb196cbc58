#include "startup.h"
#include "loginrules.h"
#include "mainform.h"
#include "mainservices.h"
#include "splash.h"

#include "api/client/apiwrapper.h"
#include "api/client/apiwrapperstart.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/logging.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/lazyicon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>
#include <cstring>

namespace ostrel::shell {

namespace {

// The shared datasets by component name. pump: events are processed after it; step: the
// splash screen moves on after it.
struct TSharedDataSet {
    const char* name;
    bool pump;
    bool step;
};

const TSharedDataSet kSharedDataSets[] = {
    {"Betalingsbetingelse", false, false},
    {"Mvakode", true, false},
    {"Kontoplan", false, false},
    {"Prosjekt", false, false},
    {"KundeGruppe", false, true},
    {"Leveringsbetingelse", false, false},
    {"qrySesong", false, false},
    {"qryStil", false, false},
    {"qryPrisrolle", false, false},
    {"qryProduktAvvik", false, false},
    {"qryProduktAvvikHandling", false, false},
    {"qryOrdretype", false, false},
    {"qryOrdretypeEx", false, false},
    {"qryInkassoprofil", false, false},
    {"qryProfil", false, false},
    {"Butikktype", true, false},
    {"Agent", true, true},
    {"Valuta", false, false},
    {"InternkundeAnsatt", true, false},
    {"qryLand", false, false},
    {"Varegruppe", true, false},
    {"Poststed", true, true},
    {"Priskategori", false, false},
    {"PriskategoriValuta", false, false},
    {"Portotakst", false, false},
    {"InternettKategori", false, false},
    {"Befrakter", false, false},
    {"Skipningssted", true, true},
    {"LedigID", false, false},
    {"tblBransje", false, false},
    {"Spraak", true, false},
    {"tblKampanje", false, false},
    {"Internkunde", true, false},
    {"Innstillinger", true, false},
    {"qryAttributtGruppe", false, false},
    {"Ansatt", false, false},
    {"qryPrisGruppe", false, false},
    {"qryVareKategori", true, false},
};

void pumpEvents()
{
    QCoreApplication::processEvents();
}

void stepSplash()
{
    if (SplashForm)
        SplashForm->StepProgress();
}

// Loads the database driver's plugin on a thread of its own while the login window is being
// made and shown, so the login does not wait for it. The plugin stays loaded for the run.
class TDriverPreload {
public:
    TDriverPreload()
        : FThread(QThread::create([] {
              const QString name = QStringLiteral("ostrel_driver_preload");
              QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
              QSqlDatabase::removeDatabase(name);
          }))
    {
        FThread->start();
    }
    ~TDriverPreload()
    {
        FThread->wait();
        delete FThread;
    }

private:
    QThread* FThread;
};

} // namespace

bool IsUnattendedRun()
{
    return qEnvironmentVariable("OSTREL_UNATTENDED") == QStringLiteral("1");
}

void HidePasswordArgument(int argc, char** argv)
{
    if (argc > 4 && argv[4])
        std::memset(argv[4], 'x', std::strlen(argv[4]));
}

bool LoginToDatabase(const QStringList& arguments, bool unattended, std::optional<int> waitMs)
{
    const TLoginArguments a = TLoginArguments::FromCommandLine(arguments);
    if (!dmDataModul)
        new TdmDataModul(); // becomes dmDataModul
    // A login that goes by itself connects while its window is made and shown, and that loads
    // the driver too.
    std::optional<TDriverPreload> driver;
    if (!TSplashForm::ConnectAhead(a, unattended))
        driver.emplace();
    SplashForm = new TSplashForm();
    SplashForm->Unattended = unattended;
    SplashForm->Timer1->setInterval(waitMs ? *waitMs : AutoLoginWaitMs(unattended, qEnvironmentVariable("OSTREL_AUTOLOGIN_WAIT_MS")));
    SplashForm->FormCreate();
    if (SplashForm->Login(a.Server, a.Database, a.Username, a.Password, a.AutoLogin))
        return true;
    delete SplashForm;
    SplashForm = nullptr;
    delete dmDataModul;
    return false;
}

int SharedDataSetCount()
{
    return int(std::size(kSharedDataSets));
}

QList<TDataSet*> SharedDataSets(TdmDataModul& dm)
{
    QList<TDataSet*> sets;
    for (const TSharedDataSet& d : kSharedDataSets) {
        TDataSet* ds = dm.FindDataSet(QString::fromLatin1(d.name));
        if (!ds)
            throw Exception(QStringLiteral("Datamodulen mangler datasettet %1").arg(QString::fromLatin1(d.name)));
        sets << ds;
    }
    return sets;
}

void OpenSharedDataSets(TdmDataModul& dm, const std::function<void()>& step, const std::function<void()>& pump,
                        TDataSet::TSentTogether* sent)
{
    const QList<TDataSet*> sets = SharedDataSets(dm);
    // The main window's standard icons are made now, not at its first paint (the login read
    // their theme while it waited for the server); without statements sent ahead, while the
    // server reads these.
    const auto icons = [] { ostrel::ui::LoadLazyStandardIcons(); };
    if (sent) {
        icons();
        sent->Open();
    }
    // One round trip for all that can go together (those sent ahead are open by now); each
    // of the rest, and any whose statement failed, opens alone.
    TDataSet::OpenAll(sets, sent ? std::function<void()>() : icons);
    for (const TSharedDataSet& d : kSharedDataSets) {
        if (d.pump)
            pump();
        if (d.step) {
            pump();
            step();
            pump();
        }
    }
}

void ApplyEmployeeDefaults(TdmDataModul& dm, TMainForm& mainForm)
{
    TDataSet* ansatt = dm.Ansatt;
    if (!ansatt->Active())
        return;
    const QString login = dm.sUserName().toUpper();
    for (ansatt->First(); !ansatt->Eof(); ansatt->Next()) {
        if (ansatt->FieldByName(QStringLiteral("An_Bruker_ID"))->AsString().toUpper() != login)
            continue;
        QCoreApplication::processEvents();
        TDataSet* defaults = dm.qryStandardVerdi;
        const bool hasDefaults = defaults->Active() && !defaults->IsEmpty();
        mainForm.An_Forslag_KundeType = hasDefaults ? defaults->FieldByName(QStringLiteral("Sv_Kundetype"))->AsInteger() : 0;
        mainForm.An_Forslag_OrdreType = hasDefaults ? defaults->FieldByName(QStringLiteral("Sv_Ort_ID"))->AsInteger() : 0;
        mainForm.An_Avtalebok = ansatt->FieldByName(QStringLiteral("An_Avtalebok"))->AsInteger() == 1;
        break;
    }
}

void StartMainProgram()
{
    TdmDataModul& dm = *dmDataModul;
    // The shared datasets' statements go to the server before anything else, so that it reads
    // them while the splash screen and the main window are made; they are opened with their
    // rows in their place below. A statement the main window sends meanwhile takes their
    // results first.
    std::optional<TDataSet::TSentTogether> sent;
    try {
        sent.emplace(SharedDataSets(dm));
    } catch (const std::exception&) {
        // Not sent: each opens in its place below and meets the fault there.
    }
    SplashForm->ShowSplash();
    QCoreApplication::processEvents();

    auto* mainForm = new TMainForm();
    mainForm->FormCreate();
    QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
    pumpEvents();

    stepSplash();
    stepSplash();
    pumpEvents();

    OpenSharedDataSets(dm, stepSplash, pumpEvents, sent ? &*sent : nullptr);
    ApplyEmployeeDefaults(dm, *mainForm);

    pumpEvents();
    for (int i = 0; i < 3; ++i)
        stepSplash();

    TApplicationContext& context = TApplicationContext::Instance();
    context.SetMDIMainForm(mainForm);
    context.SetRegistry(mainForm->OstrelRegistry.get());
    context.SetEditRepository(&mainForm->cxEditRepository1);
    context.SetMainServices(std::make_shared<TMainFormServices>(mainForm)); // the areas' way to the main window
    context.AutostoreInstalled = !dm.Innstillinger->IsEmpty() &&
                                 !dm.Innstillinger->FieldByName(QStringLiteral("In_Autostore_Ik_Ku_Id"))->IsNull();
}

std::unique_ptr<TapiWrapper> StartApiWrapper()
{
    return StartProgramApiWrapper(*dmDataModul);
}

TapiWrapper* ApiWrapper()
{
    return TapiWrapper::Instance();
}

void SetApiWrapper(TapiWrapper* wrapper)
{
    TapiWrapper::SetInstance(wrapper);
}

void FreeMainProgram()
{
    if (TApplicationContext::Exists())
        TApplicationContext::Instance().SetMainServices(nullptr);
    delete MainForm;
    delete SplashForm;
    delete dmDataModul;
}

} // namespace ostrel::shell
