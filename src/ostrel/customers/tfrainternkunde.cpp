/*
 * Shows and edits a department's own data on a set of tab pages, with TInternkundeModel holding
 * the datasets and rules. SetMasterDataSource binds the customer and Execute loads a department;
 * both Execute and a change of tab lead to PageChanged, which builds the page if needed, has the
 * model read its data and fills in what is shown. Signals from the model's datasets call the Show
 * methods again when a record or field changes. Since pages are built late, those methods test a
 * widget pointer before they use a page that may not exist yet.
 */
#include "tfrainternkunde.h"

#include "internkundemodel.h"
#include "taapningstidform.h"
#include "tfrmostrelposteknisk.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericform.h"
#include "core/ui/pagecontrol.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

using namespace ostrel::customers;
using ostrel::ui::Guarded;

// These windows are reached by class name through a registry, so this frame needs no header of
// theirs. The text must equal the name they are registered under.
const char* const TfraInternkunde::kOstrelPosFunksjonerClass = "TfrmOstrelPOSFunksjoner";
const char* const TfraInternkunde::kInternetInnstillClass = "TfrmInternetInnstill";

QWidget* TfraInternkunde::AddPage(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, caption);
    return page;
}

TfraInternkunde::TfraInternkunde(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraInternkunde"));
    model = new TInternkundeModel(this);
    model->setObjectName(QStringLiteral("InternkundeModel"));
    model->ShowPage = [this](const QString& page, const QString& widget) { ShowPageOf(page, widget); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcInternkunde = new TPageControl(this);
    pcInternkunde->setObjectName(QStringLiteral("pcInternkunde"));
    layout->addWidget(pcInternkunde);
    // The order here is the order of the tabs. Each entry ties a member pointer to its page, and
    // the object name is also what the model gets in PageShown and gives in ShowPage.
    const struct {
        QWidget* TfraInternkunde::*Member;
        const char* Name;
        QString Caption;
    } pages[] = {{&TfraInternkunde::tsGenerelt, "tsGenerelt", QStringLiteral("Generelt")},
                 {&TfraInternkunde::tsKasseoppsett, "tsKasseoppsett", QStringLiteral("Kasseoppsett")},
                 {&TfraInternkunde::tsOstrelPOS, "tsOstrelPOS", QStringLiteral("OstrelPOS")},
                 {&TfraInternkunde::tsAnnet, "tsAnnet", QStringLiteral("Øvrige")},
                 {&TfraInternkunde::tsFakturering, "tsFakturering", QStringLiteral("Fakturering")},
                 {&TfraInternkunde::tsDistribusjon, "tsDistribusjon", QStringLiteral("Distribusjon/Lager")},
                 {&TfraInternkunde::tsStatus, "tsStatus", QStringLiteral("Status")},
                 {&TfraInternkunde::tsBrukersted, "tsBrukersted", QStringLiteral("Brukerstedsnr. og Bax")},
                 {&TfraInternkunde::tsRegnskap, "tsRegnskap", QStringLiteral("Regnskap")},
                 {&TfraInternkunde::tsLogo, "tsLogo", QStringLiteral("Logo")}};
    for (const auto& page : pages)
        this->*page.Member = AddPage(pcInternkunde, page.Name, page.Caption);
    // The first page is made with the frame, the others on their first visit: made all at once,
    // a department's card built and bound every page's widgets and read their look-ups on
    // opening, shown or not.
    BuildGenerelt();
    // Pages waiting to be built, each with its build method. MakePage takes an entry out when it
    // is used, and tsGenerelt is missing because it has just been built.
    FUnbuilt = {{tsKasseoppsett, &TfraInternkunde::BuildKasseoppsett},
                {tsOstrelPOS, &TfraInternkunde::BuildOstrelPos},
                {tsAnnet, &TfraInternkunde::BuildAnnet},
                {tsFakturering, &TfraInternkunde::BuildFakturering},
                {tsDistribusjon, &TfraInternkunde::BuildDistribusjon},
                {tsStatus, &TfraInternkunde::BuildStatus},
                {tsBrukersted, &TfraInternkunde::BuildBrukersted},
                {tsRegnskap, &TfraInternkunde::BuildRegnskap},
                {tsLogo, &TfraInternkunde::BuildLogo}};
    // Stays disabled until SetMasterDataSource is given a customer dataset, and is disabled again
    // if that is set to null.
    tsFakturering->setEnabled(false);
    // Connected after the tabs are added, because a tab widget reports a new current page when it
    // gets its first tab, and PageChanged would then run on a half-made frame.
    connect(pcInternkunde, &QTabWidget::currentChanged, this, Guarded([this] { PageChanged(); }));
    // A move to another record, a reload and an edited field all lead to the same full redraw, so
    // ShowDepartment must be able to run often and at any moment.
    connect(model->tblInternkunde, &TDataSet::recordChanged, this, [this] { ShowDepartment(); });
    connect(model->tblInternkunde, &TDataSet::dataReset, this, [this] { ShowDepartment(); });
    connect(model->tblInternkunde, &TDataSet::fieldChanged, this, [this] { ShowDepartment(); });
    connect(model->qryTilRegnskap, &TDataSet::fieldChanged, this, [this] { ShowRegnskapssystem(); });
    connect(model->qryTilRegnskap, &TDataSet::dataReset, this, [this] { ShowRegnskapssystem(); });
}

TfraInternkunde::~TfraInternkunde() = default;

// --- binding -------------------------------------------------------------------------------

void TfraInternkunde::SetMasterDataSource(TDataSet* kunde)
{
    FKunde = kunde;
    model->SetKunde(kunde);
    tsFakturering->setEnabled(kunde != nullptr);
}

void TfraInternkunde::Execute(int kuId)
{
    model->Execute(kuId);
    // The lists read before have just followed the department: the page shown reads only
    // what it has not read yet.
    FFollowed = true;
    // Lowered on every way out, also when a read throws. Otherwise a later change of tab would
    // tell the model that the lists had just been followed.
    const auto done = qScopeGuard([this] { FFollowed = false; });
    PageChanged();
}

void TfraInternkunde::ApplyReadOnly()
{
    // Only ever switches read-only on. PageChanged calls it last, after a late page has been
    // built, so that the new page's widgets are covered as well.
    if (dmDataModul && !dmDataModul->IsOstrelAdmin() && dmDataModul->SpecialReadOnly())
        SetReadOnly(this, true);
}

void TfraInternkunde::MakePage(QWidget* page)
{
    const auto maker = FUnbuilt.constFind(page);
    if (maker == FUnbuilt.constEnd())
        return;
    // The method is copied out first, because erase makes the iterator invalid. Erasing before the
    // build means that a nested call for the same page finds nothing and does not build it twice.
    const auto build = *maker;
    FUnbuilt.erase(maker);
    ostrel::ui::BuildPageLate(page, [this, build](QWidget*) { (this->*build)(); });
    ShowDepartment(); // the check boxes and the warehouse of a page made now
}

// Each page reads what it shows when it is shown.
void TfraInternkunde::PageChanged()
{
    QWidget* page = pcInternkunde->currentWidget();
    // The order matters: the page must exist before the model is told it is shown, and the model
    // must have read its data before the labels and pictures below are filled.
    MakePage(page);
    model->PageShown(page->objectName(), FFollowed);
    // The status text, the accounting unit and the logos are plain labels filled by hand, so they
    // are fetched again at each visit to their page.
    if (page == tsGenerelt)
        lblStatus->setText(model->HasDepartment() ? model->CurrentStatus() : QString());
    else if (page == tsRegnskap) {
        ShowRegnskapssystem();
        ShowRegnskapsenhet();
    } else if (page == tsLogo)
        ShowLogos();
    ApplyReadOnly();
}

void TfraInternkunde::ShowDepartment()
{
    if (!model->tblInternkunde->Active())
        return;
    // Raised for as long as the widgets are being filled from the record, and lowered by the guard
    // on every way out.
    FShowing = true;
    const auto done = qScopeGuard([this] { FShowing = false; });
    const bool has = model->HasDepartment();
    const auto check = [](QCheckBox* box, bool on) {
        // Without the blocker, setChecked would send the same signal as a click by the user when
        // the state changes, and merely showing a department could look like an edit.
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    };
    if (chkFranchise) { // "Øvrige" is made
        check(chkFranchise, model->Bit("Ik_Properties", 1));
        check(chkSkjulBeholdning, model->Bit("Ik_Properties", 2));
        check(chkIkkeOppgjor, model->Bit("Ik_Properties", 4));
    }
    if (dblcLager) { // "Distribusjon/Lager" is made
        check(chkPakkeS, model->Bit("Ik_PakkestorrelseMask", 1));
        check(chkPakkeM, model->Bit("Ik_PakkestorrelseMask", 2));
        check(chkPakkeL, model->Bit("Ik_PakkestorrelseMask", 4));
        check(chkAutoVaremottak, model->AutoVaremottak());
        const QVariant lager = model->Warehouse();
        // No warehouse gives index -1, an empty choice. A warehouse that is not in the list ends
        // the same way, since findData returns -1 for it.
        dblcLager->setCurrentIndex(lager.isNull() ? -1 : dblcLager->findData(lager));
    }
    // Unlike the widgets above, these two buttons are used without a null test, so they must exist
    // before the department dataset is first active here.
    btnInternettButikk->setEnabled(has);
    btnAapningstid->setEnabled(has);
    // Read only while its page is in front; PageChanged fetches the unit when the user goes there
    // later.
    if (pcInternkunde->currentWidget() == tsRegnskap)
        ShowRegnskapsenhet();
}

void TfraInternkunde::ShowRegnskapssystem()
{
    if (!lblClientPath)
        return; // "Regnskap" is not made yet
    // Valgt and Klient choose between two sets of fields. Both true shows the name and Bapi fields
    // and hides the folder row; Valgt alone shows the folder row instead; both false leaves the
    // label and both sets hidden.
    const TRegnskapssystemVisning system = model->Regnskapssystem();
    lblClientPath->setText(system.Etikett);
    lblClientPath->setVisible(system.Valgt);
    edtItr_Navn->setVisible(system.Klient);
    edtItr_Bapi->setVisible(system.Klient);
    if (QLabel* bapi = FBapiLabel)
        bapi->setVisible(system.Klient);
    FKatalogRow->setVisible(system.Valgt && !system.Klient);
    if (FKatalogLabel)
        FKatalogLabel->setVisible(system.Valgt && !system.Klient);
}

void TfraInternkunde::ShowRegnskapsenhet()
{
    if (!gbRegnskapsenhet)
        return;
    const TInternkundeModel::TRegnskapsenhet unit = model->Regnskapsenhet();
    gbRegnskapsenhet->setVisible(unit.Vis);
    if (!unit.Funnet)
        return;
    lblRenOrgNr->setText(unit.OrgNr);
    lblRenFakturamottaker->setText(unit.Fakturamottaker);
    lblRenValuta->setText(unit.Valuta);
    lblRenVakt->setText(unit.Vakt);
}

void TfraInternkunde::ShowLogos()
{
    if (!imgLiteLogo)
        return;
    // Called before Logo() so that the pictures have been fetched by the time they are asked for,
    // and only once the logo page is built and shown or a logo has been set.
    model->NeedLogos();
    const auto show = [](QLabel* image, const QByteArray& bytes) {
        QPixmap picture;
        // Bytes that cannot be read as a picture clear the image just as a missing logo does, so
        // the previous department's logo does not remain. The scaling keeps proportions: 400 by
        // 200 becomes 128 by 64.
        if (!bytes.isEmpty() && picture.loadFromData(bytes))
            image->setPixmap(picture.scaled(128, 128, Qt::KeepAspectRatio));
        else
            image->clear();
    };
    show(imgLiteLogo, model->Logo(1));
    show(imgStorLogo, model->Logo(2));
}

void TfraInternkunde::ShowPageOf(const QString& page, const QString& widget)
{
    // The page is changed before the widget is looked for, because the change of tab is what
    // builds a late page. Searched for first, a field on an unvisited page would not be found. A
    // hidden or disabled widget gets no focus, but its page still comes to the front.
    if (QWidget* p = pcInternkunde->findChild<QWidget*>(page))
        pcInternkunde->setCurrentWidget(p);
    if (QWidget* w = findChild<QWidget*>(widget); w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

// --- commands ------------------------------------------------------------------------------

void TfraInternkunde::TillMenuShown()
{
    // The menu may not have been made yet, and the items below are taken to exist once it has.
    if (!pmMain)
        return;
    const bool till = model->HasTill();
    pmiSlettKasse->setEnabled(till);
    pmiOstrelPOSfunksjoner->setEnabled(till);
    pmiSettPassord->setEnabled(till);
    pmiTekniskinformasjon->setEnabled(till);
    pmiNyKasse->setEnabled(model->HasDepartment());
    // The synchronisation's till functions show once their window exists.
    pmiOstrelPOSfunksjoner->setVisible(TDialogRegistry::Contains(QString::fromLatin1(kOstrelPosFunksjonerClass)));
}

void TfraInternkunde::OstrelPosFunksjoner()
{
    model->CheckTillForFunctions();
    TDialogRegistry::Run(QString::fromLatin1(kOstrelPosFunksjonerClass), this);
}

void TfraInternkunde::SettPassord()
{
    if (!model->HasTill())
        return;
    // An empty optional means the user cancelled and changes nothing, while an empty string is an
    // answer of its own and is passed on to remove the password. The two must not be merged into
    // one test.
    const std::optional<QString> password =
        Dialogs().Input(QStringLiteral("Passord"),
                        QStringLiteral("Nytt passord for kasse %1 (tomt fjerner passordet):")
                            .arg(model->Kassenummer()),
                        QString(), true);
    if (password)
        model->SettPassord(*password);
}

void TfraInternkunde::TekniskInformasjon()
{
    if (!model->HasTill())
        return;
    // Pending changes to the till are posted before the dialog opens on the same till, and the
    // refresh afterwards brings in what was changed there.
    model->PostTill();
    std::unique_ptr<TfrmOstrelPosTeknisk> dialog(CreateForm<TfrmOstrelPosTeknisk>(this));
    dialog->Execute(model->KuId(), model->Kassenummer().trimmed());
    model->qryKasse->Refresh();
}

void TfraInternkunde::Aapningstider()
{
    std::unique_ptr<TAapningstidForm> dialog(CreateForm<TAapningstidForm>());
    // The opening hours are written only when the dialog is accepted; otherwise it is dropped with
    // its edits.
    if (dialog->Execute(model->KuId()))
        dialog->SaveAapningstid();
}

void TfraInternkunde::InternettButikk()
{
    std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QString::fromLatin1(kInternetInnstillClass), this));
    // The cast gives null both when the registry has made no window and when the window does not
    // take a key, and then the command does nothing.
    if (auto* settings = dynamic_cast<IExecuteByKey*>(dialog.get()))
        settings->Execute(model->KuId());
}

void TfraInternkunde::LoadLogo(int type)
{
    // type is 1 for the small picture and 2 for the large one, as ShowLogos reads them. Cancelling
    // the file dialog returns an empty path and leaves the logo as it is.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Velg logo"), QString(),
                                                      QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Stops before SetLogo, so a file that cannot be opened does not replace the present logo with
    // nothing.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese filen %1: %2").arg(path, file.errorString()));
    model->SetLogo(type, file.readAll());
    ShowLogos();
}

// The file goes where the user says; the setup file's lines head it.
void TfraInternkunde::LagKasseKonfFil()
{
    QFileDialog dialog(this, QStringLiteral("Oppgi navn og plassering til konfigurasjonsfilen"));
    dialog.setObjectName(QStringLiteral("dlgKasseKonfFil"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the user types a name without an ending: "Kasse2" becomes "Kasse2.TXT".
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.setNameFilter(QStringLiteral("Tekst filer (*.TXT)"));
    dialog.selectFile(QStringLiteral("Kasse.txt"));
    // Nothing is written before the user has accepted a name, and the list is tested because
    // first() needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    model->LagKasseKonfFil(dialog.selectedFiles().first());
}
