/*
 * Builds the wizard's pages in code and leads the user through them while the settings row in
 * dmDataModul->Innstillinger is open for editing. Execute opens that row, has FormCreate bind the
 * fields, picks the start page and runs the window modally. NextClick and PriorClick choose a
 * page, mostly by its place in FPages; ShowPage displays it and UpdateButtons decides whether the
 * user may go on. Typed values and chosen pictures stay in the open row until Finish posts it and
 * runs the closing statement in one transaction.
 */
#include "setupwizard.h"

#include "setupwizardrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/utilities.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Finish sends both values even when they are blank. The text on tsBruker tells the user that both
// are needed for a user to be created.
const TStatement kFinish{{.Name = "TfrmSetupWizard.FullforOppsett", .SQL = "select dbo.FullforOppsett(:An_Id, :An_Navn)",
                          .Params = {{"An_Id", TParamType::Text}, {"An_Navn", TParamType::Text}}}};

} // namespace

using ostrel::ui::Guarded;

namespace {

// Stacks a heading, the wrapped text lines and an empty form layout, in that order, and adds the
// page to the stack. Rows are put into the form afterwards through FormOf.
QWidget* NewPage(QStackedWidget* stack, const QString& name, const QString& heading, const QStringList& lines)
{
    auto* page = new QWidget(stack);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(heading, page);
    QFont f = title->font();
    f.setBold(true);
    // A 10-point label font gives a 13-point heading.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    layout->addWidget(title);
    for (const QString& line : lines) {
        auto* l = new QLabel(line, page);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto* form = new QFormLayout;
    // This name is the link between a page and its form. If the page's object name is changed
    // later, FormOf finds nothing and returns null, and its callers use the result without a test.
    form->setObjectName(name + QStringLiteral("Form"));
    layout->addLayout(form);
    // Takes up the spare height below the form, so the rows stay at the top of the page.
    layout->addStretch();
    stack->addWidget(page);
    return page;
}

QFormLayout* FormOf(QWidget* page)
{
    // The form is a child of the page's outer layout, not of the page itself, so this relies on
    // findChild searching all levels.
    return page->findChild<QFormLayout*>(page->objectName() + QStringLiteral("Form"));
}

} // namespace

// Creates the widgets and their connections without reading the database; Execute fills in the
// values later.
TfrmSetupWizard::TfrmSetupWizard(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmSetupWizard"));
    setWindowTitle(QStringLiteral("Oppstart av Ostrel database for første gang"));
    // With CustomizeWindowHint the window gets just the decorations named here, a title bar
    // without a requested close button. A close that comes from the window system some other way
    // still ends up in closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain);

    tsWelcome = NewPage(pcMain, QStringLiteral("tsWelcome"), QStringLiteral(" Velkommen til Ostrel veiviser for ny database"),
                        {QStringLiteral("Vi ønsker å gratulere deg med ditt valg av Ostrel."),
                         QStringLiteral("Det er lagt ned mye arbeid for å gjøre programmet så brukervennlig og stabilt som mulig."),
                         QStringLiteral("Hvis du likevel finner feil eller har forslag til endringer, så ønsker vi å høre fra deg."),
                         QStringLiteral("For å sikre at programmet settes riktig opp så vil vi ta deg igjennom en veiviser"),
                         QStringLiteral("hvor du må oppgi en del opplysninger. Disse opplysningene kan endres senere.")});
    tsServer = NewPage(pcMain, QStringLiteral("tsServer"), QStringLiteral(" Databaseserver"),
                       {QStringLiteral("Ostrel kobler seg til en eksisterende PostgreSQL-server, versjon 15 eller nyere. "
                                       "Installasjon av en databaseserver fra programmet er ikke tilgjengelig: serveren "
                                       "settes opp på forhånd av den som drifter maskinene.")});
    dbedServerName = new QLineEdit(tsServer);
    dbedServerName->setObjectName(QStringLiteral("dbedServerName"));
    // The server, user and database fields display the connection already made. They are read-only
    // because nothing typed here would be used to connect.
    dbedServerName->setReadOnly(true);
    FormOf(tsServer)->addRow(QStringLiteral("Server (vertsmaskin):"), dbedServerName);
    dbedUserName = new QLineEdit(tsServer);
    dbedUserName->setObjectName(QStringLiteral("dbedUserName"));
    dbedUserName->setReadOnly(true);
    FormOf(tsServer)->addRow(QStringLiteral("Brukernavn (blankt=operativsystemets konto):"), dbedUserName);
    tsDatabase = NewPage(pcMain, QStringLiteral("tsDatabase"), QStringLiteral(" Database"),
                         {QStringLiteral("Databasen som Ostrel er koblet til. Nye databaser lages med databaseverktøyet "
                                         "ostreldb før veiviseren kjøres.")});
    dbcbDatabase = new QLineEdit(tsDatabase);
    dbcbDatabase->setObjectName(QStringLiteral("dbcbDatabase"));
    dbcbDatabase->setReadOnly(true);
    FormOf(tsDatabase)->addRow(QStringLiteral("Database:"), dbcbDatabase);
    tsNewDatabasWelcome = NewPage(pcMain, QStringLiteral("tsNewDatabasWelcome"), QStringLiteral("Veiviser for ny database"),
                                  {QStringLiteral("Gjennom denne veiviseren skal vi hjelpe deg å konfigurere den nye databasen."),
                                   QStringLiteral("Du må taste inn firmanavnet ditt for å fullføre.")});
    tsCompany = NewPage(pcMain, QStringLiteral("tsCompany"), QStringLiteral(" Ditt firmanavn, adresse og lignende"), {});
    dbedIn_Firmanavn = Field(tsCompany, QStringLiteral("Firmanavn"), QStringLiteral("dbedIn_Firmanavn"), QStringLiteral("In_Firmanavn"));
    dbedIn_FirmaAdresse1 = Field(tsCompany, QStringLiteral("Besøksadresse"), QStringLiteral("dbedIn_FirmaAdresse1"), QStringLiteral("In_FirmaAdresse1"));
    dbedIn_FirmaAdresse2 = Field(tsCompany, QStringLiteral("Postadresse"), QStringLiteral("dbedIn_FirmaAdresse2"), QStringLiteral("In_FirmaAdresse2"));
    // Holds the telephone number, whatever the member's name suggests: it is tied to In_Telefon.
    wwDBEdit4 = Field(tsCompany, QStringLiteral("Telefon"), QStringLiteral("wwDBEdit4"), QStringLiteral("In_Telefon"));
    dbedIn_Telefax = Field(tsCompany, QStringLiteral("Telefaks"), QStringLiteral("dbedIn_Telefax"), QStringLiteral("In_Telefax"));
    dbedIn_Foretaksnummer = Field(tsCompany, QStringLiteral("Organisasjonsnr."), QStringLiteral("dbedIn_Foretaksnummer"), QStringLiteral("In_Foretaksnummer"));
    dbedIn_Postnummer = Field(tsCompany, QStringLiteral("Postnr. og sted"), QStringLiteral("dbedIn_Postnummer"), QStringLiteral("In_Postnummer"));
    // The empty label puts the place on a row of its own below the postal code, whose label covers
    // both.
    dbedIn_Poststed = Field(tsCompany, QString(), QStringLiteral("dbedIn_Poststed"), QStringLiteral("In_Poststed"));
    tsBank = NewPage(pcMain, QStringLiteral("tsBank"), QStringLiteral("Bankforbindelse, konto og mva. sats"), {});
    dbedIn_Bank = Field(tsBank, QStringLiteral("Bank"), QStringLiteral("dbedIn_Bank"), QStringLiteral("In_Bank"));
    dbedIn_Kontonummer = Field(tsBank, QStringLiteral("Bankkonto"), QStringLiteral("dbedIn_Kontonummer"), QStringLiteral("In_Kontonummer"));
    dbedIn_Postgiro = Field(tsBank, QStringLiteral("Post konto"), QStringLiteral("dbedIn_Postgiro"), QStringLiteral("In_Postgiro"));
    dbedIn_Mvasats = Field(tsBank, QStringLiteral("Mva. sats (%)"), QStringLiteral("dbedIn_Mvasats"), QStringLiteral("In_Mvasats"));
    tsBruker = NewPage(pcMain, QStringLiteral("tsBruker"), QStringLiteral("Brukerinnstillinger"),
                       {QStringLiteral("(Begge felter må fylles ut for at brukeren skal bli opprettet)")});
    edAn_Navn = new QLineEdit(tsBruker);
    edAn_Navn->setObjectName(QStringLiteral("edAn_Navn"));
    edAn_Navn->setMaxLength(50);
    FormOf(tsBruker)->addRow(QStringLiteral("Ditt navn:"), edAn_Navn);
    edAn_Id = new QLineEdit(tsBruker);
    edAn_Id->setObjectName(QStringLiteral("edAn_Id"));
    // Three characters is also the most that InitialsFromName returns, so derived initials always
    // fit.
    edAn_Id->setMaxLength(3);
    FormOf(tsBruker)->addRow(QStringLiteral("Initialer"), edAn_Id);
    // Leaving the name field, or pressing Enter in it, derives the initials again and replaces
    // what edAn_Id held. "Ab Cd Ef" gives "ACE".
    connect(edAn_Navn, &QLineEdit::editingFinished, this,
            Guarded([this] { edAn_Id->setText(ostrel::shell::InitialsFromName(edAn_Navn->text())); }));
    tsOther = NewPage(pcMain, QStringLiteral("tsOther"), QStringLiteral(" Øvrige innstillinger"), {});
    // Makes one picture row. The preview and button come in as references to pointers because the
    // lambda itself sets the members imgLogo, btnLogo, imgIcon and btnIcon.
    const auto picture = [this](const QString& label, const QString& name, QLabel*& preview, QPushButton*& button) {
        auto* row = new QWidget(tsOther);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        preview = new QLabel(row);
        preview->setObjectName(QStringLiteral("img") + name);
        // The fixed size is also the box that ShowPicture scales an image into.
        preview->setFixedSize(160, 80);
        preview->setFrameShape(QFrame::Box);
        button = new QPushButton(QStringLiteral("Velg bilde..."), row);
        button->setObjectName(QStringLiteral("btn") + name);
        h->addWidget(preview);
        h->addWidget(button);
        h->addStretch();
        FormOf(tsOther)->addRow(label, row);
    };
    picture(QStringLiteral("Logo"), QStringLiteral("Logo"), imgLogo, btnLogo);
    picture(QStringLiteral("Ikon som vises i bunntekst på rapporter"), QStringLiteral("Icon"), imgIcon, btnIcon);
    // Connected after the picture calls above, since btnLogo and btnIcon have no value before
    // them.
    connect(btnLogo, &QPushButton::clicked, this, Guarded([this] { LoadPicture(QStringLiteral("In_Logo"), imgLogo); }));
    connect(btnIcon, &QPushButton::clicked, this, Guarded([this] { LoadPicture(QStringLiteral("In_Icon"), imgIcon); }));
    tsFinal = NewPage(pcMain, QStringLiteral("tsFinal"), QStringLiteral(" Ostrel er ferdig konfigurert"),
                      {QStringLiteral("Du er nå ferdig med å sette opp Ostrel på denne arbeidsstasjonen."),
                       QStringLiteral("Husk at du når som helst kan trykke F1 for å få hjelp i hvordan du skal bruke programmet.")});
    // This order is the order of the Next and Previous buttons. A new page must be entered here,
    // or NextClick will not reach it; tsWelcome must stay first, since UpdateButtons hides
    // Previous on the first entry.
    FPages = {tsWelcome, tsServer, tsDatabase, tsNewDatabasWelcome, tsCompany, tsBank, tsBruker, tsOther, tsFinal};

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrior = new QPushButton(QStringLiteral("<< &Forrige"), this);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnPrior->hide();
    btnNext = new QPushButton(QStringLiteral("&Neste >>"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnPrior);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnNext, &QPushButton::clicked, this, Guarded([this] { NextClick(); }));
    connect(btnPrior, &QPushButton::clicked, this, Guarded([this] { PriorClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { CancelClick(); }));
    // These are the three fields that CompanyComplete reads. textEdited reports the user's typing
    // and not setText, so filling the fields from the row does not come through here; ShowPage
    // updates the buttons in that case.
    for (QLineEdit* e : {dbedIn_Firmanavn, dbedIn_FirmaAdresse1, dbedIn_Mvasats})
        connect(e, &QLineEdit::textEdited, this, [this] { UpdateButtons(); });
    resize(560, 420);
}

TfrmSetupWizard::~TfrmSetupWizard() = default;

// The column name travels with the edit as the dynamic property "dataField". The edit is not bound
// until FormCreate runs in Execute, so the settings row need not be open when the constructor
// calls this.
QLineEdit* TfrmSetupWizard::Field(QWidget* page, const QString& label, const QString& name, const QString& dataField)
{
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setProperty("dataField", dataField);
    FormOf(page)->addRow(label, edit);
    return edit;
}

bool TfrmSetupWizard::Execute(bool companyDataMode)
{
    try {
        TDataSet* settings = dmDataModul->Innstillinger;
        if (!settings->Active())
            settings->Open();
        // An empty table gets a new row with id 1, the product name as company name and a VAT rate
        // of 25. CompanyDataComplete refuses that company name, so the user has to type another
        // before Next is enabled on the company pages.
        if (settings->IsEmpty()) {
            settings->Append();
            settings->FieldByName(QStringLiteral("In_ID"))->SetValue(1);
            settings->FieldByName(QStringLiteral("In_Firmanavn"))->SetValue(QStringLiteral("Ostrel"));
            settings->FieldByName(QStringLiteral("In_Mvasats"))->SetValue(25);
        } else {
            // Puts the existing row in edit state, so that LoadPicture can set its fields and
            // Finish has something to post.
            settings->Edit();
        }
        FormCreate(); // binds the company fields to the settings row
        ShowPicture(QStringLiteral("In_Logo"), imgLogo);
        ShowPicture(QStringLiteral("In_Icon"), imgIcon);
        const QSqlDatabase db = dmDataModul->MainConnection();
        // Host "db1" with port 5433 is shown as "db1:5433"; without a positive port the host
        // stands alone. The text for an empty host also keeps the field filled, which
        // UpdateButtons requires on tsServer.
        dbedServerName->setText(db.hostName().isEmpty() ? QStringLiteral("(denne maskinen)")
                                                        : db.hostName() + (db.port() > 0 ? QStringLiteral(":%1").arg(db.port()) : QString()));
        dbedUserName->setText(dmDataModul->sUserName());
        dbcbDatabase->setText(dmDataModul->sDatabase());
        if (companyDataMode)
            FHidden = {tsWelcome, tsServer, tsDatabase, tsFinal};
        // Company-data mode starts past the server and database pages. UpdateButtons hides
        // Previous on tsNewDatabasWelcome, so the user cannot step back to them from the start
        // page.
        ShowPage(companyDataMode ? tsNewDatabasWelcome : tsWelcome);
    } catch (const std::exception& e) {
        // An error up to this point is shown and ends the call before the window has been opened
        // modally and before the registry values are written.
        ShowError(ExceptionMessage(e));
        return false;
    }
    const bool ok = ShowModal() == TModalResult::mrOk;
    // The connection's values (never the password) for the next login.
    QSettings& registry = dmDataModul->OstrelRegistry();
    // Written after "&Avbryt" as well as after "&Fullfør", since the values describe the
    // connection and not the outcome of the wizard.
    registry.setValue(QStringLiteral("Security/Server"), dmDataModul->sServer());
    registry.setValue(QStringLiteral("Security/Database"), dmDataModul->sDatabase());
    registry.setValue(QStringLiteral("Security/UserName"), dmDataModul->sUserName());
    return ok;
}

// Reads the edits and not the settings row, so the buttons follow the text while it is being
// typed.
bool TfrmSetupWizard::CompanyComplete() const
{
    return ostrel::shell::CompanyDataComplete(dbedIn_Firmanavn->text(), dbedIn_FirmaAdresse1->text(),
                                              QString(dbedIn_Mvasats->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
}

// Page changes go through here so that the buttons are brought into line with the new page.
// Calling setCurrentWidget alone would leave the texts and states of the page before.
void TfrmSetupWizard::ShowPage(QWidget* page)
{
    pcMain->setCurrentWidget(page);
    UpdateButtons();
    // Gives the focus to the first enabled widget that can be reached with Tab, which on the
    // company page is the company name. Labels are passed over, and a page with nothing but labels
    // gets no focus from this loop.
    for (QWidget* w : page->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !qobject_cast<QLabel*>(w)) {
            w->setFocus();
            break;
        }
}

void TfrmSetupWizard::UpdateButtons()
{
    QWidget* page = pcMain->currentWidget();
    // Hides Previous on both pages where Execute can start, tsWelcome and tsNewDatabasWelcome.
    btnPrior->setVisible(page != FPages.first() && page != tsNewDatabasWelcome);
    btnNext->setText(page == tsFinal ? QStringLiteral("&Fullfør") : QStringLiteral("&Neste >>"));
    // The welcome pages and tsFinal have no condition. The four data pages from tsCompany to
    // tsOther all ask for the complete company data, so the VAT rate typed on tsBank counts on
    // tsCompany too.
    bool enabled = true;
    if (page == tsServer)
        enabled = !dbedServerName->text().isEmpty();
    else if (page == tsDatabase)
        enabled = !dbcbDatabase->text().isEmpty();
    else if (page == tsCompany || page == tsBank || page == tsBruker || page == tsOther)
        enabled = CompanyComplete();
    btnNext->setEnabled(enabled);
    // A disabled Next gives up being the default button as well.
    btnNext->setDefault(enabled);
}

// Moves on by one page, with three exceptions: tsFinal ends the wizard, tsServer checks the
// version first, and tsDatabase may skip the data pages. A thrown exception leaves the current
// page in place.
void TfrmSetupWizard::NextClick()
{
    QWidget* page = pcMain->currentWidget();
    if (page == tsFinal) {
        Finish();
        return;
    }
    if (page == tsServer) {
        const int version = dmDataModul->GetSQLServerVersion();
        // PostgreSQL's numeric version is the major number times 10000 plus the minor: 15.4 is
        // 150004 and passes, 14.9 is 140009 and is refused.
        if (version < 150000)
            throw Exception(QStringLiteral("Ostrel kan ikke kjøres på versjon %1 av PostgreSQL. Versjon 15 eller nyere kreves.")
                                .arg(GetSqlServerVersionText(dmDataModul->MainConnection())));
    }
    if (page == tsDatabase) {
        // A database whose company data is already complete goes straight to tsFinal. The data
        // pages are taken when the row holds the placeholder name or when the fields fail
        // CompanyComplete.
        const bool placeholder = dmDataModul->Innstillinger->FieldByName(QStringLiteral("In_Firmanavn"))->AsString().compare(
                                     QStringLiteral("TAST DITT FIRMANAVN"), Qt::CaseInsensitive) == 0 ||
                                 !CompanyComplete();
        ShowPage(placeholder ? tsNewDatabasWelcome : tsFinal);
        return;
    }
    // Falls back on tsFinal should the index run past the end of the list.
    ShowPage(FPages.value(FPages.indexOf(page) + 1, tsFinal));
}

void TfrmSetupWizard::PriorClick()
{
    QWidget* page = pcMain->currentWidget();
    // Mirrors the jump in NextClick from tsDatabase to tsFinal: with complete company data,
    // Previous passes over the data pages in the same way.
    if (page == tsFinal && CompanyComplete()) {
        ShowPage(tsDatabase);
        return;
    }
    const int at = FPages.indexOf(page);
    // The first page (index 0) and a page outside the list (index -1) stay where they are.
    if (at > 0)
        ShowPage(FPages.at(at - 1));
}

void TfrmSetupWizard::CancelClick()
{
    // Without a yes the modal result is untouched and the wizard stays open. With it Execute
    // returns false.
    if (Confirm(QStringLiteral("Vil du avslutte installasjonsveiviseren ?"), TModalResult::mrNo))
        SetModalResult(TModalResult::mrCancel);
}

void TfrmSetupWizard::closeEvent(QCloseEvent* event)
{
    // The title bar's close button counts as "&Avbryt".
    if (IsModal() && ModalResult() == TModalResult::mrNone) {
        // The close is refused first and CancelClick asks the user. Once a modal result is set,
        // the condition above no longer holds and a close goes on to the base class.
        event->ignore();
        ostrel::ui::RunGuarded([this] { CancelClick(); });
        return;
    }
    TfrmGenericForm::closeEvent(event);
}

// Ends the wizard successfully. An exception from Post, the closing statement or Commit leaves
// before mrOk is set, so the wizard does not count as finished.
void TfrmSetupWizard::Finish()
{
    TDataSet* settings = dmDataModul->Innstillinger;
    {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        // Post is called just when the row is open for editing or inserting, the two states
        // Execute puts it in.
        if (settings->State() == TDataSetState::dsEdit || settings->State() == TDataSetState::dsInsert)
            settings->Post();
        kFinish.Exec({{QStringLiteral("An_Id"), edAn_Id->text().trimmed()}, {QStringLiteral("An_Navn"), edAn_Navn->text().trimmed()}});
        tx.Commit();
    }
    // Reads the row again after the commit, so that the program goes on with the values the
    // database now holds.
    settings->Refresh();
    dmDataModul->OstrelRegistry().setValue(QStringLiteral("Initiated"), true);
    SetModalResult(TModalResult::mrOk);
}

void TfrmSetupWizard::ShowPicture(const QString& field, QLabel* preview)
{
    // Works from the bytes in the field, so it serves both a stored picture and one just chosen.
    // Empty or unreadable bytes clear the preview. In the 160 by 80 box a 400 by 400 image becomes
    // 80 by 80.
    const QByteArray bytes = dmDataModul->Innstillinger->FieldByName(field)->AsBytes();
    QImage image = QImage::fromData(bytes);
    preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(preview->size(), Qt::KeepAspectRatio)));
}

void TfrmSetupWizard::LoadPicture(const QString& field, QLabel* preview)
{
    const QString file = ChoosePicture ? ChoosePicture(QStringLiteral("Velg bilde"))
                                       : QFileDialog::getOpenFileName(this, QStringLiteral("Velg bilde"), QString(),
                                                                      QStringLiteral("Bilder (*.jpg *.jpeg *.png *.bmp)"));
    // An empty name means that the user cancelled; the picture already in the row is kept.
    if (file.isEmpty())
        return;
    const QImage image(file);
    if (image.isNull())
        throw Exception(QStringLiteral("Filen %1 er ikke et bilde.").arg(file));
    // Whatever format was chosen, the field gets JPEG bytes, written to memory with quality 90.
    // JPEG has no transparency, so a PNG's transparent areas are not kept.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    // Changes the open row and not yet the table, so the row must be in edit or insert state here.
    // The picture is stored when Finish posts the row.
    dmDataModul->Innstillinger->FieldByName(field)->SetValue(jpeg);
    // Reads the field back, so the user sees the picture as compressed and not the file.
    ShowPicture(field, preview);
}

TDataSet* TfrmSetupWizard::FormDataSet() const
{
    return dmDataModul->Innstillinger;
}
