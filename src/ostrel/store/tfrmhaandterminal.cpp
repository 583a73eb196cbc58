/*
 * Lets the user collect hand terminal lines, edit them and pass them on to goods receipt, purchase
 * orders or labels, and sends an article register back to the terminal. The rows live in memData:
 * fetched files, scans and typing all end there, and setting Va_Id fills in name and supplier
 * number through ResolveArticle. Bulk work takes the rows out with Linjer and puts them back with
 * SettLinjer, while LesInn turns raw scanned lines into rows. FormCreate restores settings and
 * rows, and FormClose saves them. The window also hangs a callback on the shared ActiveSync
 * listener, which must be released before the window dies.
 */
#include "tfrmhaandterminal.h"

#include "haandterminalregister.h"
#include "lagbestillinger.h"
#include "tdlgbestillfratil.h"
#include "tfrmbestillfrahaandterminal.h"
#include "tfrmhaandterminalvelgvare.h"
#include "tfrmvelgpriskategori.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ftpupload.h"
#include "platform/activesync.h"
#include "platform/devicelink.h"
#include "platform/secretstore.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowregistry.h"
#include "core/ui/partinterfaces.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QThread>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QPointer>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <memory>

using namespace ostrel::store;
using ostrel::platform::TDccManSinkEventType;
using ostrel::platform::TDeviceLink;
using ostrel::ui::Guarded;

namespace {

// Prefix of this window's settings: ReadSettings and WriteSettings add a slash and the value's
// name, so both must use the same names.
const QString kSettingsGroup = QStringLiteral("Windows/TfrmHaandTerminal");
// The label form is looked up by this name at run time, so the window works without it: the label
// button is then hidden and CanPrint answers false.
const char* const kEtikettClass = "TfrmVareEtikett";
// A quantity above this is rather a barcode scanned into the quantity: it is asked about.
constexpr double kHoytAntall = 10000000;

QPushButton* Button(QWidget* owner, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Builds the dataset with its hooks first, then the widgets, then the connections. UpdateCommands
// and MethodChanged come last because they touch controls from all over the window. Settings and
// saved rows are not read here but in FormCreate.
TfrmHaandTerminal::TfrmHaandTerminal()
{
    setObjectName(QStringLiteral("frmHaandTerminal"));
    setWindowTitle(QStringLiteral("Håndterminal"));
    memData = new TDataSet(this, QStringLiteral("memData"));
    const struct {
        const char* Name;
        TFieldType Type;
        const char* Label;
    } felter[] = {{"Terminal_Va_Id", TFieldType::ftString, "Scannet nr."}, {"Va_Id", TFieldType::ftString, "Varenr."},
                  {"Va_Navn", TFieldType::ftString, "Varenavn"},           {"Antall", TFieldType::ftFloat, "Antall"},
                  {"Lev_Va_Id", TFieldType::ftString, "Leverandørens varenr."}};
    // The labels are read as UTF-8 because one of them holds an "ø"; the field names are plain
    // ASCII.
    for (const auto& f : felter)
        memData->DeclareField(QString::fromLatin1(f.Name), f.Type)->DisplayLabel = QString::fromUtf8(f.Label);
    memData->DeclareField(QStringLiteral("Antall"))->DisplayFormat = QStringLiteral("#,##0.###");
    // Both values are derived from Va_Id, so the user cannot type in them. Code that fills them
    // has to go through SetComputed, which lifts the lock for one assignment.
    for (const char* f : {"Va_Navn", "Lev_Va_Id"})
        memData->DeclareField(QString::fromLatin1(f))->ReadOnly = true;
    // Runs whenever Va_Id is set, by the user or by code such as LesInn and Skann. SettLinjer
    // takes the hook off while it fills in rows that already carry their names.
    memData->DeclareField(QStringLiteral("Va_Id"))->OnChange = [this](TField&) { ResolveArticle(); };
    // A new line starts at 0 rather than null, which lets Skann add 1 to the quantity on new and
    // old lines alike.
    memData->OnNewRecord = [](TDataSet& d) { d.FieldByName(QStringLiteral("Antall"))->SetValue(0.0); };
    // Last check before a row is stored. Abort in here stops the post, so the row stays in edit.
    // Exactly 10000000 still passes without a question; only amounts beyond it, in either
    // direction, are handled below.
    memData->BeforePost = [this](TDataSet& d) {
        const double antall = d.FieldByName(QStringLiteral("Antall"))->AsFloat();
        if (std::fabs(antall) <= kHoytAntall)
            return;
        // Digits only: a barcode scanned into the quantity, taken as a scan instead.
        const QString tekst = QString::number(antall, 'f', 0);
        // Whole, positive numbers are taken as barcodes: 1234567890128 becomes a scan, while
        // 10000000.5 and -20000000 go on to the question below. The scan is queued with a zero
        // timer because the dataset is still in the middle of its post here; the queued call runs
        // after Abort has unwound, and is dropped if the window is gone by then.
        if (antall == std::floor(antall) && antall > 0 && tekst.size() <= 20) {
            // The edit is dropped once the post has given up, then the digits are scanned.
            QTimer::singleShot(0, this, Guarded([this, tekst] {
                if (memData->State() != TDataSetState::dsBrowse)
                    memData->Cancel();
                // Shows the scan panel and puts the focus in the scan box, which has to have it
                // for the focus change below to count as leaving the box.
                SettSkannerModus(true);
                edtSkann->setText(tekst);
                // Set by hand because setText does not emit textEdited, and the event filter
                // ignores a box that is not marked as changed.
                Va_Id_Changed = true;
                cbAccumulate->setFocus(); // leaving the box handles the digits
                // Still set only if no focus-out event arrived, for instance when the window is
                // not active. If the event filter did handle the digits, Skann has cleared the
                // flag, so they are not booked twice.
                if (Va_Id_Changed)
                    Skann(edtSkann->text());
            }));
            Abort();
        }
        // Answering no aborts the post and leaves the row open, so the quantity can be corrected.
        QApplication::beep();
        if (!Confirm(QStringLiteral("Du prøver å registrere et meget høyt antall. Er dette korrekt?")))
            Abort();
    };
    memData->Open();

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsData = new QWidget(pcMain);
    tsData->setObjectName(QStringLiteral("tsData"));
    tsInnstillinger = new QWidget(pcMain);
    tsInnstillinger->setObjectName(QStringLiteral("tsInnstillinger"));
    pcMain->addTab(tsData, QStringLiteral("Data"));
    pcMain->addTab(tsInnstillinger, QStringLiteral("Innstillinger"));

    auto* data = new QVBoxLayout(tsData);
    auto* tekst = new QLabel(QStringLiteral("Data som er innsamlet med håndterminalen hentes inn i dette vinduet. Du kan redigere dataene "
                                            "før du overfører de til f.eks. en varetelling, varebestilling e.l."),
                             tsData);
    tekst->setObjectName(QStringLiteral("lblTekst"));
    tekst->setWordWrap(true);
    data->addWidget(tekst);
    auto* funksjoner = new QGroupBox(QStringLiteral("Funksjoner"), tsData);
    funksjoner->setObjectName(QStringLiteral("gbFunksjoner"));
    gbFunksjoner = funksjoner;
    auto* rader = new QVBoxLayout(funksjoner);
    auto* metode = new QHBoxLayout;
    auto* knapper = new QHBoxLayout;
    rader->addLayout(metode);
    rader->addLayout(knapper);
    cbTransferMethod = new QComboBox(funksjoner);
    cbTransferMethod->setObjectName(QStringLiteral("cbTransferMethod"));
    cbTransferMethod->addItems({QStringLiteral("Microsoft ActiveSync"), QStringLiteral("Filer til/frå katalog"), QStringLiteral("FTP")});
    cbActiveSyncActive = new QCheckBox(QStringLiteral("Aktiver Microsoft ActiveSync"), funksjoner);
    cbActiveSyncActive->setObjectName(QStringLiteral("cbActiveSyncActive"));
    lblTransferMethodFolder = new QLabel(QStringLiteral("Oppgi katalog i faneark Innstillinger."), funksjoner);
    lblTransferMethodFolder->setObjectName(QStringLiteral("lblTransferMethodFolder"));
    btnReadFromTerminal = Button(funksjoner, "btnReadFromTerminal", QStringLiteral("Les data fra håndterminalen"));
    cxButton1 = Button(funksjoner, "cxButton1", QStringLiteral("Mottak varer..."));
    btnLagBestillinger = Button(funksjoner, "btnLagBestillinger", QStringLiteral("Lag bestillinger..."));
    cxButton2 = Button(funksjoner, "cxButton2", QStringLiteral("Lag etiketter..."));
    // Asked once, here: a label form registered after the window is built does not bring the
    // button back.
    cxButton2->setVisible(TPartRegistry::Contains(QString::fromLatin1(kEtikettClass)));
    btnSendToTerminal = Button(funksjoner, "btnSendToTerminal", QStringLiteral("Overfør varer til terminalen"));
    btnAggregatePerSKU = Button(funksjoner, "btnAggregatePerSKU", QStringLiteral("Samle like varenr"));
    btnSlett = Button(funksjoner, "btnSlett", QStringLiteral("Slett innhold"));
    metode->addWidget(cbTransferMethod);
    metode->addWidget(cbActiveSyncActive);
    metode->addWidget(lblTransferMethodFolder);
    metode->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(btnReadFromTerminal),
                       static_cast<QWidget*>(cxButton1), static_cast<QWidget*>(btnLagBestillinger), static_cast<QWidget*>(cxButton2), static_cast<QWidget*>(btnSendToTerminal),
                       static_cast<QWidget*>(btnAggregatePerSKU), static_cast<QWidget*>(btnSlett)})
        knapper->addWidget(w);
    knapper->addStretch();
    data->addWidget(funksjoner);

    cbSkannerModus = new QCheckBox(QStringLiteral("Skanner-modus"), tsData);
    cbSkannerModus->setObjectName(QStringLiteral("cbSkannerModus"));
    data->addWidget(cbSkannerModus);
    pnlSkanner = new QWidget(tsData);
    pnlSkanner->setObjectName(QStringLiteral("pnlSkanner"));
    auto* skanner = new QHBoxLayout(pnlSkanner);
    skanner->addWidget(new QLabel(QStringLiteral("Tast eller scan varenr/EAN:"), pnlSkanner));
    edtSkann = new QLineEdit(pnlSkanner);
    edtSkann->setObjectName(QStringLiteral("edtSkann"));
    skanner->addWidget(edtSkann, 1);
    cbAccumulate = new QCheckBox(QStringLiteral("Akkumuler samme vare på en linje"), pnlSkanner);
    cbAccumulate->setObjectName(QStringLiteral("cbAccumulate"));
    cbIkkeVisMelding = new QCheckBox(QStringLiteral("Ikke vis meldinger (kun lyd)"), pnlSkanner);
    cbIkkeVisMelding->setObjectName(QStringLiteral("cbIkkeVisMelding"));
    skanner->addWidget(cbAccumulate);
    skanner->addWidget(cbIkkeVisMelding);
    pnlSkanner->hide();
    data->addWidget(pnlSkanner);
    // Leaving the scan box is what books a scan, and that is caught in eventFilter.
    edtSkann->installEventFilter(this);

    grdMain = new TGrid(tsData, QStringLiteral("grdMain"));
    viewMain = grdMain->AddView(QStringLiteral("viewMain"));
    viewMain->SetDataSet(memData);
    viewMain->AddColumns({{"Terminal_Va_Id", "Scannet nr."},
                          {"Va_Id", "Varenr."},
                          {"Va_Navn", "Varenavn"},
                          {"Antall", "Antall"},
                          {"Lev_Va_Id", "Leverandørens varenr."}},
                         true);
    if (TGridColumn* antall = viewMain->ColumnByFieldName(QStringLiteral("Antall")))
        antall->SetSummary(TGridColumn::skSum);
    // Further lines are keyed in below the last one.
    viewMain->SetAppendPastLastRow(true);
    viewMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lies on top of the grid's viewport, so it lets mouse clicks through to the grid beneath.
    // UpdateCommands shows it while there are no rows.
    lblIngenData = new QLabel(QStringLiteral("<Ingen data>"), viewMain->viewport());
    lblIngenData->setObjectName(QStringLiteral("lblIngenData"));
    lblIngenData->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblIngenData->move(8, 8);
    miSlettLinjer = new QAction(QStringLiteral("Slett merkede linjer"), viewMain);
    miSlettLinjer->setObjectName(QStringLiteral("miSlettLinjer"));
    viewMain->addAction(miSlettLinjer);
    pmiOpenVare = new QAction(QStringLiteral("Åpne vare"), viewMain);
    pmiOpenVare->setObjectName(QStringLiteral("pmiOpenVare"));
    viewMain->addAction(pmiOpenVare);
    fraFil = new QAction(QStringLiteral("Les linjer fra fil (varenr<TAB>antall)..."), viewMain);
    fraFil->setObjectName(QStringLiteral("fraFil"));
    viewMain->addAction(fraFil);
    // Makes the actions added to the view its context menu, in the order they were added.
    viewMain->setContextMenuPolicy(Qt::ActionsContextMenu);
    data->addWidget(grdMain, 1);
    auto* statusbar = new QHBoxLayout;
    lblStatus = new QLabel(tsData);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblTilkobling = new QLabel(QStringLiteral("Ikke tilkoblet"), tsData);
    lblTilkobling->setObjectName(QStringLiteral("lblTilkobling"));
    statusbar->addWidget(lblStatus, 1);
    statusbar->addWidget(lblTilkobling);
    data->addLayout(statusbar);

    auto* innstillinger = new QVBoxLayout(tsInnstillinger);
    innstillinger->addWidget(new QLabel(QStringLiteral("Oppgi plassering hvor data skal leses fra og til (ved filmetode):"), tsInnstillinger));
    auto* sti = new QHBoxLayout;
    edtPath = new QLineEdit(tsInnstillinger);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btnVelgKatalog = Button(tsInnstillinger, "btnVelgKatalog", QStringLiteral("..."));
    sti->addWidget(edtPath, 1);
    sti->addWidget(btnVelgKatalog);
    innstillinger->addLayout(sti);
    // The edits start out as children of the settings tab; those added to the FTP form are moved
    // into its group box by the layout.
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(tsInnstillinger);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto* terminal = new QFormLayout;
    edtVarePath = edit("edtVarePath");
    edtDataPath = edit("edtDataPath");
    edtDeviceFolder = edit("edtDeviceFolder");
    terminal->addRow(QStringLiteral("Oppgi plassering til vare.txt på håndterminalen:"), edtVarePath);
    terminal->addRow(QStringLiteral("Oppgi plassering til data.txt på håndterminalen:"), edtDataPath);
    terminal->addRow(QStringLiteral("Håndterminalens mappe på denne maskinen:"), edtDeviceFolder);
    innstillinger->addLayout(terminal);
    auto* merknad = new QLabel(QStringLiteral("Felles for begge feltene er at verdien \\My Documents\\ benyttes hvis det ikke spesifiseres "
                                              "noe verdi."),
                               tsInnstillinger);
    merknad->setObjectName(QStringLiteral("lblMerknad"));
    merknad->setWordWrap(true);
    innstillinger->addWidget(merknad);
    auto* ftp = new QGroupBox(QStringLiteral("FTP"), tsInnstillinger);
    ftp->setObjectName(QStringLiteral("gbFtp"));
    auto* ftpForm = new QFormLayout(ftp);
    edtFtpServer = edit("edtFtpServer");
    edtFtpDirectory = edit("edtFtpDirectory");
    edtFtpUserName = edit("edtFtpUserName");
    edtFtpPassword = edit("edtFtpPassword");
    edtFtpPassword->setEchoMode(QLineEdit::Password);
    cbFtpPassive = new QCheckBox(QStringLiteral("Passiv"), ftp);
    cbFtpPassive->setObjectName(QStringLiteral("cbFtpPassive"));
    // Passive is the default, and ReadSettings changes it only when a readable value has been
    // stored.
    cbFtpPassive->setChecked(true);
    ftpForm->addRow(QStringLiteral("Server:"), edtFtpServer);
    ftpForm->addRow(QStringLiteral("Katalog:"), edtFtpDirectory);
    ftpForm->addRow(QStringLiteral("Brukernavn:"), edtFtpUserName);
    ftpForm->addRow(QStringLiteral("Passord:"), edtFtpPassword);
    ftpForm->addRow(QString(), cbFtpPassive);
    innstillinger->addWidget(ftp);
    innstillinger->addStretch();
    BodyLayout()->addWidget(pcMain, 1);

    // The commands report problems by throwing, and Qt does not support exceptions that leave a
    // slot, so those that can throw are connected through Guarded.
    connect(btnReadFromTerminal, &QPushButton::clicked, this, Guarded([this] { LesFraTerminal(); }));
    connect(cxButton1, &QPushButton::clicked, this, Guarded([this] { MottakVarer(); }));
    connect(btnLagBestillinger, &QPushButton::clicked, this, Guarded([this] { LagBestillinger(); }));
    connect(cxButton2, &QPushButton::clicked, this, Guarded([this] { LagEtiketter(); }));
    connect(btnSendToTerminal, &QPushButton::clicked, this, Guarded([this] { SendTilTerminal(); }));
    connect(cbSkannerModus, &QCheckBox::toggled, this, [this](bool on) { SettSkannerModus(on); });
    // textEdited comes only from the user's typing, not from setText or clear, so emptying the box
    // in Skann does not mark it as changed again.
    connect(edtSkann, &QLineEdit::textEdited, this, [this] { Va_Id_Changed = true; });
    // Enter after an edit moves on, and leaving the box handles what was typed.
    connect(edtSkann, &QLineEdit::returnPressed, this, [this] {
        // Enter does not book anything itself: it moves the focus away, and the focus-out event
        // leads to Skann through eventFilter. With nothing typed since the last scan, Enter does
        // nothing.
        if (Va_Id_Changed)
            cbAccumulate->setFocus();
    });
    // Hands the focus back after a click, so the next scan lands in the scan box and not on a
    // check box.
    for (QCheckBox* box : {cbAccumulate, cbIkkeVisMelding})
        connect(box, &QCheckBox::clicked, this, [this] { edtSkann->setFocus(); });
    connect(cbTransferMethod, &QComboBox::currentIndexChanged, this, [this] { MethodChanged(); });
    // Connected to clicked, not toggled: FormCreate and ActiveSyncToggled call setChecked only to
    // show the state, and that must not start or stop the listener.
    connect(cbActiveSyncActive, &QCheckBox::clicked, this, Guarded([this](bool on) { ActiveSyncToggled(on); }));
    connect(btnAggregatePerSKU, &QPushButton::clicked, this, Guarded([this] { SamleLikeVarenr(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] { SlettInnhold(); }));
    connect(miSlettLinjer, &QAction::triggered, this, Guarded([this] { SlettMerkedeLinjer(); }));
    connect(fraFil, &QAction::triggered, this, Guarded([this] { LesFraFil(); }));
    connect(pmiOpenVare, &QAction::triggered, this, Guarded([this] {
                memData->CheckBrowseMode();
                // An empty list and a row without an article number both give an empty string, and
                // then nothing is opened.
                const QString vaId = memData->IsEmpty() ? QString() : memData->FieldByName(QStringLiteral("Va_Id"))->AsString().trimmed();
                if (!vaId.isEmpty())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), vaId);
            }));
    connect(btnVelgKatalog, &QPushButton::clicked, this, Guarded([this] {
                if (const auto folder = ostrel::ui::Shell().ExistingFolder(this, QStringLiteral("Velg katalog")))
                    SettKatalog(*folder);
            }));
    // These three signals keep the empty-list label and the row commands in step when rows come
    // and go by typing in the grid.
    connect(memData, &TDataSet::dataReset, this, [this] { UpdateCommands(); });
    connect(memData, &TDataSet::rowInserted, this, [this] { UpdateCommands(); });
    connect(memData, &TDataSet::rowRemoved, this, [this] { UpdateCommands(); });
    UpdateCommands();
    MethodChanged();
}

// The listener belongs to the main window or the application and can outlive this window, while
// its callback captures this. FormClose also clears it; doing it here covers a window destroyed
// without being closed.
TfrmHaandTerminal::~TfrmHaandTerminal()
{
    if (TfrmActiveSync* listener = ostrel::platform::ActiveSyncListener())
        listener->OnActiveSyncEvent = nullptr;
}

// Does its work once, however often it is called. The settings must be read first, because the
// register path and the connection state are worked out from the edit boxes they fill.
void TfrmHaandTerminal::FormCreate()
{
    if (IsCreated())
        return;
    TfrmGenericMDIForm::FormCreate();
    ReadSettings();
    // Worked out once, from the setting just read; SendTilTerminal copies the register to this
    // path.
    RemoteVareFileName = THaandTerminalFiler::DevicePath(edtVarePath->text()) + QStringLiteral("vare.txt");
    // Only shows whether a listener is running; setChecked does not emit clicked, so nothing is
    // started.
    cbActiveSyncActive->setChecked(ostrel::platform::ActiveSyncListener() != nullptr);
    if (TfrmActiveSync* listener = ostrel::platform::ActiveSyncListener())
        listener->OnActiveSyncEvent = [this](TfrmActiveSync* l, TDccManSinkEventType e, std::uint32_t p) { OnActiveSyncEvent(l, e, p); };
    ApplyConnection();
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    const auto frozen = Frozen();
    // The working copy wins over the raw data file because it holds the user's edits.
    // LesFraTerminal deletes it after a fetch, so if the window goes away without FormClose, the
    // fetched file is read in again here.
    if (Filer.HarArbeidskopi()) {
        // The rows as they were left, names and numbers included: nothing is looked up again.
        SettLinjer(Filer.LesArbeidskopi());
    } else if (QFile::exists(Filer.DataFileName())) {
        // Raw lines carry only scanned numbers and quantities, so here the articles are looked up
        // again, and the user may be asked to choose between several.
        LesInn(Filer.LesData());
    }
    UpdateCommands();
}

// FSaved makes the saving happen once even if the window is closed twice, while the base class is
// called every time.
void TfrmHaandTerminal::FormClose()
{
    if (!FSaved) {
        FSaved = true;
        // Must come before Linjer, so that a row the user is still editing is settled and the
        // working copy matches the screen.
        memData->CheckBrowseMode();
        Filer.LagreArbeidskopi(Linjer(), QDateTime::currentDateTime());
        // The window object may live on after closing, so it stops listening already here.
        if (TfrmActiveSync* listener = ostrel::platform::ActiveSyncListener())
            listener->OnActiveSyncEvent = nullptr;
        WriteSettings();
    }
    TfrmGenericMDIForm::FormClose();
}

// Without a data module there is no settings store, and the controls keep the values the
// constructor gave them. A missing text value reads as an empty string.
void TfrmHaandTerminal::ReadSettings()
{
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    const auto text = [&](const char* name) { return reg.value(kSettingsGroup + QLatin1Char('/') + QLatin1String(name)).toString(); };
    edtPath->setText(text("Path"));
    edtVarePath->setText(text("VarePath"));
    edtDataPath->setText(text("DataPath"));
    edtFtpServer->setText(text("FtpServer"));
    edtFtpDirectory->setText(text("FtpDirectory"));
    edtFtpUserName->setText(text("FtpUserName"));
    // Kept under the platform layer's own key and not in this window's group, so it is the same
    // setting for everyone who uses that key.
    edtDeviceFolder->setText(reg.value(ostrel::platform::DeviceFolderKey()).toString());
    // A missing or unreadable number or yes/no keeps its default.
    bool ok = false;
    const int method = reg.value(kSettingsGroup + QStringLiteral("/TransferMethod")).toInt(&ok);
    // A stored 7, a text or a missing value all fall back to ActiveSync, so the list never ends up
    // without a selection.
    cbTransferMethod->setCurrentIndex(ok && method >= tmActiveSync && method <= tmFtp ? method : tmActiveSync);
    // The object name doubles as the setting's name, so it has to match the literal used in
    // WriteSettings; renaming a box on one side alone loses its setting.
    for (QCheckBox* box : {cbAccumulate, cbIkkeVisMelding}) {
        const QVariant v = reg.value(kSettingsGroup + QLatin1Char('/') + box->objectName());
        if (v.isValid())
            box->setChecked(v.toBool());
    }
    const QVariant passive = reg.value(kSettingsGroup + QStringLiteral("/FtpPassive"));
    // Only these four spellings are accepted because QVariant turns almost any non-empty text into
    // true: "abc" would otherwise switch passive mode on instead of keeping the default.
    if (passive.isValid() && (passive.toString() == QLatin1String("true") || passive.toString() == QLatin1String("false") ||
                              passive.toString() == QLatin1String("0") || passive.toString() == QLatin1String("1")))
        cbFtpPassive->setChecked(passive.toBool());
    // The password is kept encrypted for the user; one stored in clear is saved again encrypted.
    const QString stored = text("FtpPassword");
    // Both opening the store and decrypting may throw. The password box is then left empty and the
    // rest of the settings stand as read.
    try {
        const ostrel::platform::TSecretStore store;
        edtFtpPassword->setText(store.Unprotect(stored));
        if (!stored.isEmpty() && !ostrel::platform::TSecretStore::IsProtected(stored))
            reg.setValue(kSettingsGroup + QStringLiteral("/FtpPassword"), store.Protect(stored));
    } catch (const Exception&) {
        edtFtpPassword->clear();
    }
}

// Writes all the settings each time, also when SettKatalog has changed only the folder. The
// transfer method is stored as its position in the list, so reordering the list would change the
// meaning of stored values.
void TfrmHaandTerminal::WriteSettings()
{
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    const auto set = [&](const char* name, const QVariant& value) { reg.setValue(kSettingsGroup + QLatin1Char('/') + QLatin1String(name), value); };
    set("Path", edtPath->text());
    set("VarePath", edtVarePath->text());
    set("DataPath", edtDataPath->text());
    set("TransferMethod", cbTransferMethod->currentIndex());
    set("FtpServer", edtFtpServer->text());
    set("FtpDirectory", edtFtpDirectory->text());
    set("FtpUserName", edtFtpUserName->text());
    set("FtpPassive", cbFtpPassive->isChecked());
    set("cbAccumulate", cbAccumulate->isChecked());
    set("cbIkkeVisMelding", cbIkkeVisMelding->isChecked());
    reg.setValue(ostrel::platform::DeviceFolderKey(), edtDeviceFolder->text());
    // Comes last and has its own handler, so the other settings are already written if encryption
    // fails. Protect throws before anything is set, which leaves the password stored earlier as it
    // was.
    try {
        set("FtpPassword", ostrel::platform::TSecretStore().Protect(edtFtpPassword->text()));
    } catch (const Exception& e) {
        // Never kept in clear: the password is then not saved.
        ShowWarning(e.Message());
    }
}

// The entries of the list must stand in the same order as the enum, since the index is cast
// straight to it. A list with no selection gives -1, which the clamp turns into 0, the first
// entry.
TfrmHaandTerminal::TTransferMethod TfrmHaandTerminal::TransferMethod() const
{
    return static_cast<TTransferMethod>(std::clamp(cbTransferMethod->currentIndex(), 0, 2));
}

QString TfrmHaandTerminal::DeviceFolder() const
{
    return edtDeviceFolder->text().trimmed();
}

// Shows the controls that belong to the chosen method and re-evaluates the transfer buttons. The
// constructor calls it directly, because the list only signals when its index changes.
void TfrmHaandTerminal::MethodChanged()
{
    const TTransferMethod method = TransferMethod();
    cbActiveSyncActive->setVisible(method == tmActiveSync);
    lblTransferMethodFolder->setVisible(method == tmFolder);
    ApplyConnection();
}

// Reads the listener's state afresh and sets the buttons from it, so it can be called at any time.
// Only ActiveSync needs a connected terminal: with FTP chosen and no terminal, both transfer
// buttons are enabled.
void TfrmHaandTerminal::ApplyConnection()
{
    TfrmActiveSync* listener = ostrel::platform::ActiveSyncListener();
    fConnected = listener && listener->fConnected();
    const bool on = TransferMethod() != tmActiveSync || fConnected;
    btnReadFromTerminal->setEnabled(on);
    btnSendToTerminal->setEnabled(on);
    // The listener is only dereferenced when fConnected is true, which cannot be the case without
    // a listener.
    lblTilkobling->setText(fConnected ? QStringLiteral("Koblet til %1").arg(QDir::toNativeSeparators(listener->fConnectedIpAddress()))
                                      : QStringLiteral("Ikke tilkoblet"));
}

// The event's type and value are not used; any event simply makes the window read the listener's
// state again.
void TfrmHaandTerminal::OnActiveSyncEvent(TfrmActiveSync*, TDccManSinkEventType, std::uint32_t)
{
    ApplyConnection();
}

// Starts or stops the shared listener and stores the choice. The choice is stored after the call
// that carries it out, so a start that throws is not remembered as active.
void TfrmHaandTerminal::ActiveSyncToggled(bool on)
{
    if (on) {
        if (DeviceFolder().isEmpty()) {
            // Takes the tick away again before the error, so the box does not claim that a
            // listener is running. This does not call the method again, since it listens to
            // clicked.
            cbActiveSyncActive->setChecked(false);
            throw Exception(QStringLiteral("Du må oppgi håndterminalens mappe i faneark Innstillinger"));
        }
        // The window hears from a listener started here from the next time it is opened.
        QWidget* main = TApplicationContext::Instance().MDIMainForm();
        // The owner is the main window, or the application when there is none, and not this
        // window, so the listener keeps running after the window is closed.
        ostrel::platform::InitiateActiveSync(main ? static_cast<QObject*>(main) : QCoreApplication::instance(), DeviceFolder());
        if (dmDataModul)
            dmDataModul->OstrelRegistry().setValue(ostrel::platform::ActiveSyncActiveKey(), true);
    } else {
        ostrel::platform::StopActiveSync();
        // Holds the interface thread for 200 ms and then lets waiting events run, so that they are
        // delivered before ApplyConnection reads the state.
        QThread::msleep(200);
        QCoreApplication::processEvents();
        if (dmDataModul)
            dmDataModul->OstrelRegistry().setValue(ostrel::platform::ActiveSyncActiveKey(), false);
    }
    ApplyConnection();
}

QString TfrmHaandTerminal::Katalog() const
{
    return edtPath->text();
}

// Saves at once, so the chosen folder is kept even if the window is never closed normally.
void TfrmHaandTerminal::SettKatalog(const QString& path)
{
    edtPath->setText(path);
    WriteSettings();
}

// Stops the grid from repainting for as long as the returned pointer is held. It must be kept in a
// named variable; a discarded result would switch painting on again immediately. The holds are not
// counted: with two of them, the first one released turns painting on.
std::shared_ptr<void> TfrmHaandTerminal::Frozen()
{
    viewMain->setUpdatesEnabled(false);
    // A shared_ptr built from null and a deleter still runs the deleter, which makes it a scope
    // guard that can be returned. The QPointer covers a grid deleted before the hold is released.
    return std::shared_ptr<void>(nullptr, [view = QPointer<QWidget>(viewMain)](void*) {
        if (view)
            view->setUpdatesEnabled(true);
    });
}

void TfrmHaandTerminal::SetStatus(const QString& text)
{
    lblStatus->setText(text);
}

QString TfrmHaandTerminal::Statustekst() const
{
    return lblStatus->text();
}

// Disables the commands that make no sense on an empty list. "Lag bestillinger" and "Slett
// innhold" stay enabled and report the empty list themselves.
void TfrmHaandTerminal::UpdateCommands()
{
    const bool rows = memData->Active() && !memData->IsEmpty();
    lblIngenData->setVisible(!rows);
    lblIngenData->adjustSize();
    cxButton1->setEnabled(rows);
    cxButton2->setEnabled(rows);
    miSlettLinjer->setEnabled(rows);
    pmiOpenVare->setEnabled(rows);
}

// Writes one of the locked, derived fields. The guard locks it again even if the assignment
// throws, and it locks it unconditionally, so this is meant only for fields that are read-only to
// begin with. The dataset must already be in edit or insert.
void TfrmHaandTerminal::SetComputed(const char* field, const QVariant& value)
{
    TField* f = memData->FieldByName(QString::fromLatin1(field));
    f->ReadOnly = false;
    const auto back = qScopeGuard([f] { f->ReadOnly = true; });
    f->SetValue(value);
}

// Called when Va_Id changes. An unknown number clears both fields to null, so the name of the
// previous article cannot be left standing beside a new number.
void TfrmHaandTerminal::ResolveArticle()
{
    const TVareNavn v = VareNavn(memData->FieldByName(QStringLiteral("Va_Id"))->AsString());
    SetComputed("Va_Navn", v.Funnet ? QVariant(v.Va_Navn) : QVariant());
    SetComputed("Lev_Va_Id", v.Lev_Va_Id.isEmpty() ? QVariant() : QVariant(v.Lev_Va_Id));
}

// Copies the rows cell by cell without moving the current record, so neither the selection nor an
// edit is disturbed. Index r in the list is record r + 1 in the dataset, which Skann and CheckData
// rely on. A quantity that is null comes out as 0.
QList<TTerminalLinje> TfrmHaandTerminal::Linjer() const
{
    QList<TTerminalLinje> linjer;
    const auto col = [this](const char* n) { return memData->FieldByName(QString::fromLatin1(n))->Index(); };
    const int t = col("Terminal_Va_Id"), va = col("Va_Id"), navn = col("Va_Navn"), antall = col("Antall"), lev = col("Lev_Va_Id");
    for (int r = 0; r < memData->RecordCount(); ++r)
        linjer.append({memData->CellValue(r, t).toString(), memData->CellValue(r, va).toString(), memData->CellValue(r, navn).toString(),
                       memData->CellValue(r, antall).toDouble(), memData->CellValue(r, lev).toString()});
    return linjer;
}

// Replaces all rows with the given ones, exactly as they are; an empty list just empties the grid.
// The caller's list must be complete, since no names are looked up here.
void TfrmHaandTerminal::SettLinjer(const QList<TTerminalLinje>& linjer)
{
    memData->Close();
    memData->Open();
    const auto va = memData->FieldByName(QStringLiteral("Va_Id"));
    // With the hook in place, setting Va_Id would look up every article and overwrite the stored
    // names. The guard puts it back even when a row fails.
    const auto onChange = std::exchange(va->OnChange, nullptr);
    const auto back = qScopeGuard([va, onChange] { va->OnChange = onChange; });
    for (const TTerminalLinje& l : linjer) {
        memData->Append();
        memData->FieldByName(QStringLiteral("Terminal_Va_Id"))->SetValue(l.Terminal_Va_Id);
        va->SetValue(l.Va_Id);
        SetComputed("Va_Navn", l.Va_Navn);
        memData->FieldByName(QStringLiteral("Antall"))->SetValue(l.Antall);
        SetComputed("Lev_Va_Id", l.Lev_Va_Id);
        memData->Post();
    }
    memData->First();
    UpdateCommands();
}

// Lets the user pick one of several articles that share a scanned number. A VelgVare function,
// when set, answers in place of the dialog. Otherwise the dialog is created on first use and
// reused, owned by this window. No value means nothing was chosen.
std::optional<TVareValg> TfrmHaandTerminal::Velg(const QList<TVareValg>& valg)
{
    if (VelgVare)
        return VelgVare(valg);
    if (!FVelgVare)
        FVelgVare = new TfrmHaandTerminalVelgVare(this);
    return FVelgVare->Velg(valg);
}

// Replaces the rows with the lines of a file and looks up each scanned number: one match is taken,
// several are put to the user, and none leaves the article blank. It returns false when the file
// had an error, but the lines that were read stay in the grid, and the caller reports the error.
bool TfrmHaandTerminal::LesInn(const TDataFil& fil)
{
    memData->Close();
    memData->Open();
    // At least 1, as it is the divisor of the progress figure: row 20 of 40 shows 50 percent.
    const int total = std::max(1, fil.AntallLinjer);
    int i = 0;
    for (const TScannetLinje& s : fil.Linjer) {
        memData->Append();
        memData->FieldByName(QStringLiteral("Terminal_Va_Id"))->SetValue(s.Nummer);
        memData->FieldByName(QStringLiteral("Antall"))->SetValue(s.Antall);
        const QList<TVareValg> valg = FinnVarer(s.Nummer);
        std::optional<TVareValg> vare;
        if (valg.size() == 1)
            vare = valg.first();
        else if (valg.size() > 1)
            vare = Velg(valg);
        // Setting the number also fills in the name through ResolveArticle. Without an article the
        // row is still kept, with its scanned number and quantity, so that it can be corrected by
        // hand.
        if (vare)
            memData->FieldByName(QStringLiteral("Va_Id"))->SetValue(vare->Varenummer);
        // Every tenth row lets the window repaint. User input is held back, because the row is not
        // posted yet and a click or a key could disturb it.
        if (i % 10 == 0) {
            SetStatus(QStringLiteral("Leser data fra fil (%1 prosent fullført)").arg(i * 100 / total));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        memData->Post();
        ++i;
    }
    memData->First();
    UpdateCommands();
    if (fil.Feil)
        return false;
    SetStatus(QStringLiteral("Fullført innlesing fra fil"));
    return true;
}

// Connects, changes directory, runs the given work and disconnects. Exceptions from the work reach
// the caller after the connection is closed and the cursor restored.
void TfrmHaandTerminal::FtpSession(const std::function<void(TFtpUpload&)>& work)
{
    const QString server = edtFtpServer->text().trimmed();
    TFtpUpload ftp(server, edtFtpUserName->text(), edtFtpPassword->text());
    ftp.SetPassive(cbFtpPassive->isChecked());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs however the session ends, also when connecting failed. Errors from Disconnect are
    // swallowed, because an exception leaving a scope guard's destructor would end the program.
    const auto restore = qScopeGuard([&ftp] {
        try {
            ftp.Disconnect();
        } catch (const std::exception&) {
        }
        QApplication::restoreOverrideCursor();
    });
    try {
        ftp.Connect();
    } catch (const Exception&) {
        // Replaces the technical error with one that names the server, which is what the user can
        // check in the settings.
        throw Exception(QStringLiteral("Klarte ikke å koble til FTP serveren %1").arg(server));
    }
    // With no directory given, the session stays in the one the server starts it in.
    if (!edtFtpDirectory->text().trimmed().isEmpty())
        ftp.ChangeDirectory(edtFtpDirectory->text().trimmed());
    work(ftp);
}

// Fetches data.txt by the chosen method, deletes it at the source where the code does so itself,
// and reads it into the grid. Missing files or server names are thrown before anything is touched;
// failures after the connection end up in the status line instead.
void TfrmHaandTerminal::LesFraTerminal()
{
    memData->CheckBrowseMode();
    if (!memData->IsEmpty() && !Confirm(QStringLiteral("Vil du hente data og overskrive det du har på skjermen?")))
        return;
    const TTransferMethod method = TransferMethod();
    const QString kilde = THaandTerminalFiler::InDir(Katalog()) + QStringLiteral("data.txt");
    if (method == tmFolder && !QFile::exists(kilde))
        throw Exception(QStringLiteral("Filen %1 finnes ikke").arg(QDir::toNativeSeparators(kilde)));
    if (method == tmFtp && edtFtpServer->text().trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må oppgi FTP server navn"));
    SetStatus(QStringLiteral("Kobler til terminalen..."));
    // Only ActiveSync needs a link, but it has to live until the end of the method, as both the
    // copying and the deletion below use it.
    std::optional<TDeviceLink> link;
    if (method == tmActiveSync) {
        link.emplace(DeviceFolder(), DeviceWaitMs);
        try {
            link->Connect();
        } catch (const Exception&) {
            SetStatus(QStringLiteral("Klarte ikke koble til terminalen"));
            throw;
        }
    }
    SetStatus(method == tmFolder ? QStringLiteral("Ser etter fil i mappe...")
              : method == tmFtp  ? QStringLiteral("Henter fil fra FTP server: %1").arg(edtFtpServer->text().trimmed())
                                 : QStringLiteral("Kopierer data fra terminalen..."));
    const QString devicePath = THaandTerminalFiler::DevicePath(edtDataPath->text()) + QStringLiteral("data.txt");
    // Any failure from here leaves the status with its reason: the fetched file stays for the
    // next try, and a source that could not be deleted gives the same data again.
    try {
        const QDateTime now = QDateTime::currentDateTime();
        switch (method) {
        case tmFolder:
            Filer.HentFraKatalog(Katalog(), now);
            break;
        case tmFtp:
            // The file on the server is deleted only after the download has succeeded: a failed
            // download throws past the deletion, so the data can be fetched again.
            FtpSession([&](TFtpUpload& ftp) {
                Filer.Hent([&](const QString& target) { ftp.Download(QStringLiteral("data.txt"), target); }, now);
                ftp.Delete(QStringLiteral("data.txt"));
            });
            break;
        case tmActiveSync:
            // Same order as for FTP: copied first, then deleted on the terminal, so a broken copy
            // leaves the original in place.
            Filer.Hent([&](const QString& target) { link->CopyFileFromTerminal(devicePath, target); }, now);
            link->DeleteFileOnTerminal(devicePath);
            break;
        }
        const auto frozen = Frozen();
        const TDataFil fil = Filer.LesData();
        // Thrown to the handler just below, which puts the file's own error text in the status
        // line. The lines that could be read stay on the screen.
        if (!LesInn(fil))
            throw Exception(fil.Feil.value_or(QString()));
        // Waits until the new rows are in the grid. The old working copy has to go, because
        // FormCreate prefers it and would otherwise bring back the earlier list instead of the
        // fetched file.
        Filer.SlettArbeidskopi();
        SetStatus(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(memData->RecordCount()));
    } catch (const EAbort&) {
        // Abort, as BeforePost uses it, is a deliberate stop and not a failed fetch, so it passes
        // on without a failure text in the status line.
        throw;
    } catch (const std::exception& e) {
        // The error is not thrown further. Rows may have been replaced before it came, so the
        // commands are brought in line with what the grid now holds.
        UpdateCommands();
        const QString reason = ExceptionMessage(e);
        SetStatus(reason.isEmpty() ? QStringLiteral("Klarte ikke å hente data fra terminalen")
                                   : QStringLiteral("Klarte ikke å hente data fra terminalen (%1)").arg(reason));
    }
}

// Asks for confirmation and price category, builds the register as a local file and then copies
// that file by the chosen method. Cancelling either question leaves everything unchanged.
void TfrmHaandTerminal::SendTilTerminal()
{
    memData->CheckBrowseMode();
    if (!Confirm(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    std::optional<TfrmVelgPriskategori::TValg> valg;
    {
        std::unique_ptr<TfrmVelgPriskategori> dlg(CreateForm<TfrmVelgPriskategori>(this));
        valg = dlg->Execute();
    }
    if (!valg)
        return;
    // Disabled during the work because events are handled while it runs, and a second click would
    // start another transfer on the same local file.
    btnSendToTerminal->setEnabled(false);
    tsData->setEnabled(false);
    // Leaves it to ApplyConnection to enable the button, as the terminal may have been
    // disconnected in the meantime.
    const auto back = qScopeGuard([this] {
        tsData->setEnabled(true);
        ApplyConnection();
    });
    const QString local = Filer.VareFileName();
    QDir().mkpath(Filer.Folder());
    const auto status = [this](const QString& t) { SetStatus(t); };
    // Kept as a function so that each method decides when to build: ActiveSync connects first, and
    // then no register is built when the terminal cannot be reached.
    const auto build = [&] { LagVareRegister(local, valg->Pi_Id, valg->Alias, valg->BrukPristilbud, status); };
    switch (TransferMethod()) {
    case tmFolder: {
        build();
        const QString target = THaandTerminalFiler::InDir(Katalog()) + QStringLiteral("vare.txt");
        // QFile::copy refuses to overwrite, so an earlier register has to be removed first.
        QFile::remove(target);
        SetStatus((QFile::copy(local, target) ? QStringLiteral("Vareregister kopiert til %1") : QStringLiteral("Klarte ikke å kopiere til %1"))
                      .arg(QDir::toNativeSeparators(target)));
        break;
    }
    case tmFtp: {
        build();
        const QString server = edtFtpServer->text().trimmed();
        try {
            FtpSession([&](TFtpUpload& ftp) {
                // The deletion fails on a server that has no earlier register, which is no
                // hindrance, so the upload goes ahead regardless.
                try {
                    ftp.Delete(QStringLiteral("vare.txt"));
                } catch (const Exception&) {
                }
                ftp.Upload(local, {});
            });
            SetStatus(QStringLiteral("Vareregister kopiert til %1").arg(server));
        } catch (const std::exception&) {
            // Connection, directory and upload errors all end as this status text; none is thrown
            // further.
            SetStatus(QStringLiteral("Klarte ikke å kopiere til %1").arg(server));
        }
        break;
    }
    case tmActiveSync: {
        TDeviceLink link(DeviceFolder(), DeviceWaitMs);
        try {
            link.Connect();
        } catch (const Exception&) {
            SetStatus(QStringLiteral("Klarte ikke koble til terminalen"));
            throw;
        }
        try {
            build();
        } catch (const Exception& e) {
            // Shown here and not thrown, and nothing is copied, so the terminal keeps the register
            // it had. The guard above still enables the tab.
            ShowError(e.Message());
            return;
        }
        SetStatus(QStringLiteral("Kopierer vareregister til terminalen..."));
        try {
            link.CopyFileToTerminal(local, RemoteVareFileName, [this](std::uint32_t done, std::uint32_t total) {
                // A total of 0 would divide by zero. The product is computed in 64 bits because 32
                // are not enough above about 42.9 million: 50000000 done times 100 is 5000000000.
                if (total != 0)
                    SetStatus(QStringLiteral("%1 prosent kopiert til terminal...").arg(quint64(done) * 100 / total));
                // Lets the window repaint during the copying without taking clicks or keys.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        } catch (const Exception&) {
            SetStatus(QStringLiteral("Klarte ikke å kopiere vareregisteret til terminalen..."));
            throw;
        }
        SetStatus(QStringLiteral("Vareregisteret er kopiert til terminalen..."));
        break;
    }
    }
}

// Switches between keying in the grid and scanning into the box. The check box is the master: a
// call that differs from it only sets the box, and the work is done when the signal calls back.
void TfrmHaandTerminal::SettSkannerModus(bool on)
{
    if (cbSkannerModus->isChecked() != on) {
        cbSkannerModus->setChecked(on); // comes back here through the signal
        return;
    }
    // Settles an open row before the grid is disabled, since the user could not finish it
    // afterwards.
    memData->CheckBrowseMode();
    pnlSkanner->setVisible(on);
    grdMain->setEnabled(!on);
    gbFunksjoner->setEnabled(!on);
    if (on)
        edtSkann->setFocus();
}

// Books the scan box's text when the focus leaves it, provided the user has changed it and it is
// not blank. Skann runs guarded, as Qt does not support exceptions out of event handlers. The
// event is still passed on, because the line edit needs it too.
bool TfrmHaandTerminal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtSkann && event->type() == QEvent::FocusOut && Va_Id_Changed && !edtSkann->text().trimmed().isEmpty())
        ostrel::ui::RunGuarded([this] { Skann(edtSkann->text()); });
    return TfrmGenericMDIForm::eventFilter(watched, event);
}

// Books one piece of the scanned article. The text is first tried as an article number and then
// looked up as another number for an article. With accumulation on, an existing line is raised;
// otherwise each scan gives a new line.
void TfrmHaandTerminal::Skann(const QString& text)
{
    // Runs on every way out, also when the number is unknown and an error is thrown, so the box is
    // empty and has the focus for the next scan.
    const auto ready = qScopeGuard([this] {
        edtSkann->clear();
        Va_Id_Changed = false;
        if (pnlSkanner->isVisible()) {
            edtSkann->setFocus();
            edtSkann->selectAll();
        }
    });
    const QString nummer = text.trimmed();
    if (nummer.isEmpty())
        return;
    QString vaId = nummer;
    // A number found by the second lookup counts only if it is itself a known article; otherwise
    // the scan is treated as not found.
    if (!VareNavn(vaId).Funnet) {
        vaId = dmDataModul ? dmDataModul->GetVaIdFromVrId(nummer) : QString();
        if (!vaId.isEmpty() && !VareNavn(vaId).Funnet)
            vaId.clear();
    }
    // With messages on, the scan ends here and no line is added. With sound only, it goes on, and
    // the line is stored with the scanned number and a blank article number for later correction.
    if (vaId.isEmpty()) {
        QApplication::beep();
        if (!cbIkkeVisMelding->isChecked())
            throw Exception(QStringLiteral("Varenummeret ble ikke funnet (%1)").arg(nummer));
    }
    memData->CheckBrowseMode();
    const QList<TTerminalLinje> linjer = Linjer();
    int rad = -1;
    // Stops at the first line with the same article. With articles A, B, A in the list, a scan of
    // A raises the first line and leaves the third alone.
    if (cbAccumulate->isChecked())
        for (int i = 0; i < linjer.size() && rad < 0; ++i)
            if (linjer[i].Va_Id == vaId)
                rad = i;
    // The grid takes the change while the scan panel keeps it off.
    const bool grid = grdMain->isEnabled();
    grdMain->setEnabled(true);
    const auto back = qScopeGuard([this, grid] { grdMain->setEnabled(grid); });
    if (rad >= 0) {
        // List positions count from 0 and record numbers from 1.
        memData->SetRecNo(rad + 1);
        memData->Edit();
    } else {
        memData->Append();
        memData->FieldByName(QStringLiteral("Va_Id"))->SetValue(vaId);
    }
    TField* antall = memData->FieldByName(QStringLiteral("Antall"));
    // A new line starts at 0 from OnNewRecord and becomes 1; a line with 3 becomes 4.
    antall->SetValue(antall->AsFloat() + 1);
    // On an accumulated line the latest scanned number replaces the one that stood there.
    memData->FieldByName(QStringLiteral("Terminal_Va_Id"))->SetValue(nummer);
    memData->Post();
    UpdateCommands();
}

// Reads article number and quantity separated by a tab, and replaces the rows on the screen
// through LesInn, so ambiguous numbers are asked about here as well.
void TfrmHaandTerminal::LesFraFil()
{
    memData->CheckBrowseMode();
    const auto fil = ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Les linjer fra fil"), QStringLiteral("Tekstfiler (*.txt);;Alle filer (*)"));
    if (!fil)
        return;
    QFile file(*fil);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Filen %1 finnes ikke").arg(QDir::toNativeSeparators(*fil)));
    const TDataFil data = LesDataFil(file.readAll(), QLatin1Char('\t'));
    const auto frozen = Frozen();
    // The error is thrown after the rows are shown, so the user sees how far the reading came.
    if (!LesInn(data))
        throw Exception(data.Feil.value_or(QString()));
}

// Creates the label form by name and hands it the grid, with Antall as the number of labels. The
// form is destroyed when printing returns.
void TfrmHaandTerminal::LagEtiketter()
{
    memData->CheckBrowseMode();
    std::unique_ptr<QWidget> etiketter(TPartRegistry::Create(QString::fromLatin1(kEtikettClass), this));
    auto* skriv = dynamic_cast<IArticleLabelsFromGrid*>(etiketter.get());
    // Catches both a form that could not be created and one that lacks the interface, since the
    // cast gives null in either case.
    if (!skriv)
        throw Exception(QStringLiteral("Etikettutskrift er ikke tilgjengelig"));
    skriv->PrintFromGrid(viewMain, QStringLiteral("Va_Id"), QStringLiteral("Antall"), QStringLiteral("Lev_Va_Id"));
}

// The window's print command prints labels; unlike the button, it can be reached with an empty
// list and therefore checks for that itself.
void TfrmHaandTerminal::Print()
{
    memData->CheckBrowseMode();
    if (memData->IsEmpty())
        throw Exception(QStringLiteral("Du kan ikke skrive ut, fordi det er ingen varelinjer registrert"));
    LagEtiketter();
}

bool TfrmHaandTerminal::CanPrint() const
{
    return TPartRegistry::Contains(QString::fromLatin1(kEtikettClass));
}

// Merges lines with the same article number: quantities 2 and 3 of one article become a single
// line with 5.
void TfrmHaandTerminal::SamleLikeVarenr()
{
    memData->CheckBrowseMode();
    if (!Confirm(QStringLiteral("Vil du samle like varenummer slik at du får en linje pr. varenummer (antallet summeres)?")))
        Abort();
    // Kept as a snapshot, so the handler below can put the list back as it was if anything fails
    // along the way.
    const QList<TTerminalLinje> for_ = Linjer();
    try {
        // Qualified because the method has the same name and would otherwise hide the free
        // function.
        QList<TTerminalLinje> samlet = ostrel::store::SamleLikeVarenr(for_);
        // Names are fetched again here because SettLinjer shows what it is given and looks nothing
        // up.
        for (TTerminalLinje& l : samlet) {
            const TVareNavn v = VareNavn(l.Va_Id);
            l.Va_Navn = v.Va_Navn;
            l.Lev_Va_Id = v.Lev_Va_Id;
        }
        SettLinjer(samlet);
    } catch (const std::exception& e) {
        SettLinjer(for_);
        ShowWarning(QStringLiteral("En feil oppstod ved aggregering. Dataene dine er uendret. (%1)").arg(ExceptionMessage(e)));
    }
}

// Empties only the list on the screen. The files stay until the window closes, when FormClose
// saves the empty list as the working copy; DeleteData is the one that removes the files.
void TfrmHaandTerminal::SlettInnhold()
{
    memData->CheckBrowseMode();
    if (memData->IsEmpty())
        throw Exception(QStringLiteral("Det er ingen data i listen"));
    if (Confirm(QStringLiteral("Vil du slette innholdet i listen (%1 poster)").arg(memData->RecordCount())))
        SettLinjer({});
}

// Deletes the selected lines, or the current one when none is selected. The positions count from
// 0, hence the 1 taken off here and added back below.
void TfrmHaandTerminal::SlettMerkedeLinjer()
{
    memData->CheckBrowseMode();
    QList<int> rader = viewMain->SelectedRecords();
    if (rader.isEmpty() && !memData->IsEmpty())
        rader = {memData->RecNo() - 1};
    if (rader.isEmpty() ||
        !Confirm(QStringLiteral("Vil du slette de merkede linjene (%1 poster)?").arg(rader.size())))
        return;
    // Deletes from the bottom up, because each deletion moves the rows below it: with positions 1
    // and 3 chosen, removing 1 first would turn 3 into 2.
    std::sort(rader.begin(), rader.end(), std::greater<int>());
    for (int r : rader) {
        memData->SetRecNo(r + 1);
        memData->Delete();
    }
    UpdateCommands();
}

void TfrmHaandTerminal::MottakVarer()
{
    // Settles a quantity still being typed, so that it is part of the list before the dialog books
    // it.
    memData->CheckBrowseMode();
    std::unique_ptr<TfrmBestillFraHaandTerminal> dlg(CreateForm<TfrmBestillFraHaandTerminal>(this));
    dlg->Execute();
}

// Creates purchase orders from the lines: asks for purchaser and warehouse, creates the orders,
// shows any messages, offers to merge them and finally to show them in the catalogue. The lines on
// the screen are left as they are.
void TfrmHaandTerminal::LagBestillinger()
{
    memData->CheckBrowseMode();
    const QList<TTerminalLinje> linjer = Linjer();
    if (linjer.isEmpty())
        throw Exception(QStringLiteral("Du kan ikke lage bestillinger, fordi det er ingen varelinjer registrert"));
    TLagBestillingerValg valg;
    {
        std::unique_ptr<TdlgBestillFraTil> dlg(CreateForm<TdlgBestillFraTil>(int(linjer.size()), this));
        if (dlg->ShowModal() != TModalResult::mrOk)
            return;
        // Checked before the conversion below, where a missing choice would turn into the number 0
        // and look like a real id.
        if (dlg->Bestiller().isNull()) {
            ShowError(QStringLiteral("Du må velge en bestiller"));
            return;
        }
        if (dlg->TilLager().isNull()) {
            ShowError(QStringLiteral("Du må velge hvilket lager bestillingene skal til"));
            return;
        }
        // Copies the choices out, as the dialog is destroyed at the end of this block.
        valg = {.Bestiller = dlg->Bestiller().toInt(), .TilLager = dlg->TilLager().toInt(), .ViaAgent = dlg->ViaAgent(),
                .BrukAntSomLevert = dlg->BrukAntSomLevert(), .An_Id = dlg->An_Id()};
    }
    TLagBestillingerResultat res = LagBestillingerFraVareListe(linjer, valg);
    // Shown before the result is judged, so the user sees the messages even when no order came out
    // of it.
    if (!res.Meldinger.isEmpty()) {
        std::unique_ptr<TfrmBestillingFraVarelisteResultat> dlg(CreateForm<TfrmBestillingFraVarelisteResultat>(res.Meldinger, this));
        dlg->ShowModal();
    }
    // The merged orders replace the list, so the count and the catalogue below refer to them and
    // not to the orders first created.
    if (!res.Bestillinger.isEmpty() && Confirm(QStringLiteral("Ønsker du å samle nye og eksisterende bestillinger?")))
        res.Bestillinger = LagSamlebestilling(res.Bestillinger);
    if (res.Bestillinger.isEmpty()) {
        ShowWarning(QStringLiteral("Det ble ikke opprettet noen bestillinger"));
        return;
    }
    if (!Confirm(QStringLiteral("Det ble oprettet %1 ordre. Ønsker du å vise dem i katalogen?").arg(res.Bestillinger.size())))
        return;
    if (!TApplicationContext::Instance().MainServices().ShowPurchaseOrdersInCatalogue(res.Bestillinger))
        throw Exception(QStringLiteral("Får ikke tilgang til bestilling i søke katalog"));
    // Showing the catalogue may cover this window, so it is brought to the front again afterwards.
    BringToFront();
}

// Gives the lines as trimmed article numbers with quantities. Lines without an article are
// included with a blank number, which is why CheckData warns about them.
QList<THandTerminalLine> TfrmHaandTerminal::ScannedLines() const
{
    QList<THandTerminalLine> linjer;
    for (const TTerminalLinje& l : Linjer())
        linjer.append({l.Va_Id.trimmed(), l.Antall});
    return linjer;
}

// Answers 0 also when the dataset is closed.
int TfrmHaandTerminal::LineCount() const
{
    return memData->Active() ? memData->RecordCount() : 0;
}

// Asks once, however many lines lack an article number. The first of them is made current before
// the question, so a user who answers no is left on the line to correct; on yes the list goes back
// to the top.
bool TfrmHaandTerminal::CheckData()
{
    memData->CheckBrowseMode();
    const std::optional<int> uten = ForsteLinjeUtenVarenr(Linjer());
    if (uten) {
        memData->SetRecNo(*uten + 1);
        if (!Confirm(QStringLiteral("Varelinjer uten varenr. blir ikke med. Fortsett likevel?")))
            return false;
    }
    memData->First();
    return true;
}

// Returns false only when the user declines, and then nothing is changed.
bool TfrmHaandTerminal::DeleteData(bool confirmation)
{
    if (confirmation && !Confirm(QStringLiteral("Vil du slette alle dataene du har på skjermen?")))
        return false;
    // Cancels instead of posting: the row is about to disappear anyway, and a post could stop in
    // the quantity check.
    if (memData->State() != TDataSetState::dsBrowse && memData->Active())
        memData->Cancel();
    // Removes the files as well, so that FormCreate does not bring the same lines back the next
    // time the window opens.
    Filer.SlettFiler();
    SettLinjer({});
    return true;
}

void TfrmHaandTerminal::BringToFront()
{
    BringRecordWindowToFront(this);
}
