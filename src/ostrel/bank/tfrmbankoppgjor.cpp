/*
 * A window with two tabs: one lists the files of the download folder and imports the chosen ones,
 * the other shows the imported settlement and transfers it to an accounting system. TBankImport
 * and TBankOverforing do the work, and the window gives them callbacks for messages and dialogs.
 * bSettlementTableInitialized links the two steps: it is set after an import and cleared when a
 * transfer has ended. Execute runs the same two click handlers unattended, with NoGUI sending
 * messages to the log.
 */
#include "tfrmbankoppgjor.h"

#include "bankoppslagdb.h"
#include "bankrules.h"
#include "bankstaging.h"
#include "banktransfer.h"

#include "ostrel/accounting/dagsoppgjorrules.h"
#include "ostrel/accounting/tdatedialog.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::bank;

namespace {

// Finds the server through the setting that points to it. With no row LoadServer leaves both
// folders empty, and the file list then stays empty.
const TStatement kServer{{.Name = "TfrmBankOppgjor.Server", .SQL = R"(
select e.Eds_NedlastKatalog, e.Eds_BackupKatalog
  from Innstillinger i join EdiServer e on e.Eds_ID = i.In_BankOppgjor_Eds_ID
 limit 1)"}};
const TStatement kKontoer{{.Name = "TfrmBankOppgjor.Kontoer", .SQL = R"(
select Pos_Kon_Mastercard, Pos_Kon_Visa, Pos_Kon_Bank, Pos_Kon_Commerce, Pos_Kon_Gebyr
  from PosKontering where Pos_Kon_Pos_Bf_Id is null)"}};
// The accounts are saved by a database function called through a select. SaveAccounts must use
// these parameter names; the integer type also covers the null that AccountOf gives for a blank
// field.
const TStatement kSettKontoer{{.Name = "TfrmBankOppgjor.SettKontoer",
                               .SQL = "select dbo.SettBankKontoer(:Mc, :Visa, :Bank, :Gebyr, :Commerce)",
                               .Params = {{"Mc", TParamType::Integer},
                                          {"Visa", TParamType::Integer},
                                          {"Bank", TParamType::Integer},
                                          {"Gebyr", TParamType::Integer},
                                          {"Commerce", TParamType::Integer}}}};

const char* const kOversiktSql = "select * from dbo.BankoppgjorOversikt()";

// Blank text, letters or a number too large for an int give a null that still has the type int: "
// 1920 " gives 1920, "19x" gives null. A blank field is thus sent as null and not as 0.
QVariant AccountOf(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant(QMetaType::fromType<int>());
}

} // namespace

// Builds the widgets and connects the signals but loads no data; that is left to FormCreate. The
// query gets its text here and is opened when its tab is shown.
TfrmBankOppgjor::TfrmBankOppgjor()
{
    setObjectName(QStringLiteral("frmBankOppgjor"));
    setWindowTitle(QStringLiteral("Bankoppgjør"));
    qryBankOppgjor = new TDataSet(this, QStringLiteral("qryBankOppgjor"));
    qryBankOppgjor->SetConnectionName(ostrel::db::kMainConnection);
    qryBankOppgjor->SetSQL(QString::fromLatin1(kOversiktSql));

    pcBankoppgjor = new QTabWidget(this);
    pcBankoppgjor->setObjectName(QStringLiteral("pcBankoppgjor"));

    tsSelectFiles = new QWidget(pcBankoppgjor);
    tsSelectFiles->setObjectName(QStringLiteral("tsSelectFiles"));
    auto* files = new QVBoxLayout(tsSelectFiles);
    lblPath = new QLabel(tsSelectFiles);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    auto* hint = new QLabel(
        QStringLiteral("Merk filene du ønsker å importere. Hold nede CTRL og kilkk på ønskede filer for å velge flere."),
        tsSelectFiles);
    hint->setObjectName(QStringLiteral("lblHint"));
    FileListBox = new QListWidget(tsSelectFiles);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnImport = new QPushButton(QStringLiteral("Importer filer"), tsSelectFiles);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    files->addWidget(lblPath);
    files->addWidget(hint);
    files->addWidget(FileListBox, 1);
    auto* importRow = new QHBoxLayout;
    importRow->addStretch();
    importRow->addWidget(btnImport);
    files->addLayout(importRow);
    pcBankoppgjor->addTab(tsSelectFiles, QStringLiteral("Velg oppgjørsfiler"));

    tsBankoppgjor = new QWidget(pcBankoppgjor);
    tsBankoppgjor->setObjectName(QStringLiteral("tsBankoppgjor"));
    auto* page = new QVBoxLayout(tsBankoppgjor);
    auto* top = new QHBoxLayout;
    grpKontering = new QGroupBox(QStringLiteral("Kontering"), tsBankoppgjor);
    grpKontering->setObjectName(QStringLiteral("grpKontering"));
    auto* accounts = new QFormLayout(grpKontering);
    // Makes one account field. Leaving it saves all five accounts, not just the edited one.
    // setText does not emit editingFinished, so LoadAccounts causes no save.
    auto account = [this, accounts](const char* name, const char* caption) {
        auto* e = new QLineEdit(grpKontering);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(120);
        accounts->addRow(QString::fromUtf8(caption), e);
        connect(e, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { SaveAccounts(); }));
        return e;
    };
    edPos_Kon_Mastercard = account("edPos_Kon_Mastercard", "Mastercard");
    edPos_Kon_Visa = account("edPos_Kon_Visa", "Visa");
    edPos_Kon_Bank = account("edPos_Kon_Bank", "Bank");
    edPos_Kon_Commerce = account("edPos_Kon_Commerce", "Netthandel");
    edPos_Kon_Gebyr = account("edPos_Kon_Gebyr", "Gebyr");
    top->addWidget(grpKontering);

    auto* transfer = new QWidget(tsBankoppgjor);
    transfer->setObjectName(QStringLiteral("pnlTransfer"));
    auto* grid = new QFormLayout(transfer);
    cbAccountingSystem = new QComboBox(transfer);
    cbAccountingSystem->setObjectName(QStringLiteral("cbAccountingSystem"));
    // The position in this list is the system's number: 0 is Visma Global and 3 is UniMicro. It is
    // stored in the user settings and tested in SystemChanged, so reordering would change what a
    // stored number means.
    cbAccountingSystem->addItems({QStringLiteral("Visma Global"), QStringLiteral("DI-Regnskap"),
                                  QStringLiteral("Visma Business"), QStringLiteral("UniMicro")});
    grid->addRow(QStringLiteral("System:"), cbAccountingSystem);
    lblClientOrFile = new QLabel(QStringLiteral("Klient:"), transfer);
    lblClientOrFile->setObjectName(QStringLiteral("lblClientOrFile"));
    edExportTo = new QLineEdit(transfer);
    edExportTo->setObjectName(QStringLiteral("edExportTo"));
    grid->addRow(lblClientOrFile, edExportTo);
    lblBapi = new QLabel(QStringLiteral("Bapi:"), transfer);
    lblBapi->setObjectName(QStringLiteral("lblBapi"));
    teBapi = new QLineEdit(transfer);
    teBapi->setObjectName(QStringLiteral("teBapi"));
    teBapi->setEchoMode(QLineEdit::Password);
    grid->addRow(lblBapi, teBapi);
    btnTransfer = new QPushButton(QStringLiteral("Overfør til regnskap"), transfer);
    btnTransfer->setObjectName(QStringLiteral("btnTransfer"));
    grid->addRow(QString(), btnTransfer);
    lblVismaStatus = new QLabel(transfer);
    lblVismaStatus->setObjectName(QStringLiteral("lblVismaStatus"));
    lblVismaStatus->hide();
    grid->addRow(QString(), lblVismaStatus);
    top->addWidget(transfer, 1);
    page->addLayout(top);

    grdBankOppgjor = new TGrid(tsBankoppgjor, QStringLiteral("grdBankOppgjor"));
    viewBankOppgjor = grdBankOppgjor->AddView(QStringLiteral("viewBankOppgjor"));
    viewBankOppgjor->SetDataSet(qryBankOppgjor);
    const std::pair<const char*, const char*> columns[] = {
        {"Navn", "Navn"},   {"Linjetype", "Linjetype"}, {"Dato", "Dato"},   {"AvdID", "Avdeling"}, {"Tekst", "Tekst"},
        {"Konto", "Konto"}, {"Brutto", "Brutto"},       {"Netto", "Netto"}, {"Gebyr", "Gebyr"}};
    for (const auto& [field, caption] : columns) {
        TGridColumn* c = viewBankOppgjor->CreateColumn(QStringLiteral("col%1").arg(QLatin1String(field)), QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        const QLatin1String f(field);
        if (f == QLatin1String("Brutto") || f == QLatin1String("Netto") || f == QLatin1String("Gebyr"))
            c->SetSummary(TGridColumn::skSum);
    }
    viewBankOppgjor->SetGroupColumns({viewBankOppgjor->ColumnByFieldName(QStringLiteral("Navn")),
                                      viewBankOppgjor->ColumnByFieldName(QStringLiteral("Linjetype"))});
    viewBankOppgjor->SetGroupFootersVisible(true);
    page->addWidget(grdBankOppgjor, 1);
    pcBankoppgjor->addTab(tsBankoppgjor, QStringLiteral("Bankoppgjør"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->hide();
    BodyLayout()->addWidget(pcBankoppgjor, 1);
    BodyLayout()->addWidget(StatusBar1);

    connect(btnImport, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnImportClick(); }));
    connect(btnTransfer, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnTransferClick(); }));
    // Connected after both tabs are in place: QTabWidget emits currentChanged when the first tab
    // is added, and the handler would then run before the window is loaded.
    connect(pcBankoppgjor, &QTabWidget::currentChanged, this,
            [this](int index) { ostrel::ui::RunGuarded([this, index] { pcBankoppgjorChange(index); }); });
    // IsLoading keeps the handler quiet while code, not the user, picks the system. Filling the
    // list has already selected its first item, before this connection was made.
    connect(cbAccountingSystem, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsLoading)
            ostrel::ui::RunGuarded([this] { SystemChanged(); });
    });
}

TfrmBankOppgjor::~TfrmBankOppgjor() = default;

// The order counts: LoadServer sets FDownload before RefreshFileList reads it. Clearing the flag
// tells the next import to initialise the settlement table.
void TfrmBankOppgjor::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    bSettlementTableInitialized = false;
    LoadServer();
    LoadAccounts();
    RefreshFileList();
    LoadTransferSettings();
    pcBankoppgjor->setCurrentWidget(tsSelectFiles);
}

void TfrmBankOppgjor::FormClose()
{
    TfrmGenericMDIForm::FormClose();
    CloseLog();
    // In an unattended run the fields hold values from the ini file, which must not replace the
    // user's own settings.
    if (!NoGUI)
        SaveTransferSettings();
}

// Gives empty text when the data module or its settings table is absent or not open, or the field
// is missing, so callers need no test of their own.
QString TfrmBankOppgjor::CompanyName() const
{
    if (!dmDataModul || !dmDataModul->Innstillinger || !dmDataModul->Innstillinger->Active())
        return {};
    const TField* f = dmDataModul->Innstillinger->FindField(QStringLiteral("In_Firmanavn"));
    return f ? f->AsString() : QString();
}

void TfrmBankOppgjor::LoadServer()
{
    auto q = kServer.Open();
    FDownload = q->Eof() ? QString() : q->FieldByName(QStringLiteral("Eds_NedlastKatalog"))->AsString().trimmed();
    FBackup = q->Eof() ? QString() : q->FieldByName(QStringLiteral("Eds_BackupKatalog"))->AsString().trimmed();
}

void TfrmBankOppgjor::LoadAccounts()
{
    auto q = kKontoer.Open();
    const std::pair<QLineEdit*, const char*> edits[] = {{edPos_Kon_Mastercard, "Pos_Kon_Mastercard"},
                                                        {edPos_Kon_Visa, "Pos_Kon_Visa"},
                                                        {edPos_Kon_Bank, "Pos_Kon_Bank"},
                                                        {edPos_Kon_Commerce, "Pos_Kon_Commerce"},
                                                        {edPos_Kon_Gebyr, "Pos_Kon_Gebyr"}};
    for (const auto& [edit, field] : edits) {
        // A missing row or a null account is shown as blank and not as 0, so AccountOf turns it
        // back into null on the next save.
        const TField* f = q->Eof() ? nullptr : q->FieldByName(QLatin1String(field));
        edit->setText(!f || f->IsNull() ? QString() : QString::number(f->AsInteger()));
    }
}

void TfrmBankOppgjor::SaveAccounts()
{
    kSettKontoer.Value({{QStringLiteral("Mc"), AccountOf(edPos_Kon_Mastercard)},
                        {QStringLiteral("Visa"), AccountOf(edPos_Kon_Visa)},
                        {QStringLiteral("Bank"), AccountOf(edPos_Kon_Bank)},
                        {QStringLiteral("Gebyr"), AccountOf(edPos_Kon_Gebyr)},
                        {QStringLiteral("Commerce"), AccountOf(edPos_Kon_Commerce)}});
}

void TfrmBankOppgjor::RefreshFileList()
{
    FileListBox->clear();
    lblPath->setText(QStringLiteral("Katalog: %1").arg(FDownload));
    // QDir takes an empty path as the current directory, so without this return the list would
    // show the files of the program's working folder.
    if (FDownload.isEmpty())
        return;
    FileListBox->addItems(QDir(FDownload).entryList(QDir::Files, QDir::Name));
}

void TfrmBankOppgjor::OpenSummary()
{
    qryBankOppgjor->Close();
    qryBankOppgjor->Open();
    viewBankOppgjor->FullExpand();
}

// Going to the summary runs the query; going back to the files closes it and reads the folder
// again, so files that have arrived meanwhile appear.
void TfrmBankOppgjor::pcBankoppgjorChange(int index)
{
    if (pcBankoppgjor->widget(index) == tsBankoppgjor) {
        OpenSummary();
    } else {
        qryBankOppgjor->Close();
        RefreshFileList();
    }
}

void TfrmBankOppgjor::Progress(const QString& text)
{
    if (NoGUI)
        WriteLog(text, TMsgDlgType::mtInformation);
    StatusBar1->showMessage(text);
    // Lets the window repaint during a long run. User input is held back, so a click on a button
    // cannot start something else in the middle of it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmBankOppgjor::btnImportClick()
{
    QStringList names;
    // An unattended run takes the whole list, since there is no user to select files.
    for (int i = 0; i < FileListBox->count(); ++i)
        if (NoGUI || FileListBox->item(i)->isSelected())
            names << FileListBox->item(i)->text();
    TBankStaging staging;
    TBankImport run;
    run.Nedlasting = FDownload;
    run.Backup = FBackup;
    const TBankOppslagDb oppslag;
    // A reader set in Leser takes precedence; otherwise LesBankFil gets the bare file name without
    // its folder. The lambda holds oppslag by reference, so oppslag has to live until Run has
    // returned.
    run.Leser = Leser ? Leser : [&oppslag](const QString& fullName, const QByteArray& bytes) {
        return LesBankFil(QFileInfo(fullName).fileName(), bytes, oppslag);
    };
    run.Staging = &staging;
    run.Melding = [this](const QString& text, TMsgDlgType type) { ShowOrLog(text, type); };
    run.Status = [this](const QString& text) { Progress(text); };
    btnImport->setEnabled(false);
    StatusBar1->show();
    // The destructor restores the button and hides the status bar even when Run throws.
    struct TEnd {
        TfrmBankOppgjor* W;
        ~TEnd()
        {
            W->StatusBar1->hide();
            W->btnImport->setEnabled(true);
        }
    } end{this};
    // The second argument is true for the first import after the window opens or a transfer has
    // ended, and false for later ones. The flag is set after Run returns, so an import that throws
    // leaves it as it was and the next one starts the same way.
    const TImportResultat res = run.Run(names, !bSettlementTableInitialized);
    bSettlementTableInitialized = true;
    RefreshFileList();
    if (res.Behandlet > 0)
        pcBankoppgjor->setCurrentWidget(tsBankoppgjor);
}

void TfrmBankOppgjor::btnTransferClick()
{
    btnTransfer->hide();
    // Runs on every way out, also when the transfer throws: the button comes back and the summary
    // is loaded again. OpenSummary is guarded because an exception that leaves a destructor ends
    // the program.
    struct TShow {
        TfrmBankOppgjor* W;
        ~TShow()
        {
            W->btnTransfer->show();
            ostrel::ui::RunGuarded([this] { W->OpenSummary(); });
        }
    } show{this};
    qryBankOppgjor->Close();
    TBankOverforing t;
    t.NoGUI = NoGUI;
    t.System = cbAccountingSystem->currentIndex();
    t.ExportTo = edExportTo->text();
    t.Bapi = teBapi->text();
    t.BrukerId = dmDataModul ? dmDataModul->Bruker_ID : QString();
    t.StatusLabel = lblVismaStatus;
    t.Log = &Log.LinesRef();
    t.Melding = [this](const QString& text, TMsgDlgType type) { ShowOrLog(text, type); };
    t.SaveAs = [this](const QString& preset) -> std::optional<QString> {
        std::optional<QString> chosen = ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Lagre importfil"), preset,
                                                                         QStringLiteral("TXT files (*.txt)"));
        // The default extension of the dialog.
        if (chosen && !chosen->isEmpty() && QFileInfo(*chosen).suffix().isEmpty())
            *chosen += QStringLiteral(".txt");
        return chosen;
    };
    t.AskPostingDate = [this]() -> std::optional<QDate> {
        TDateDialog dlg(this);
        dlg.SetPrompt(QStringLiteral("Oppgi posteringsdato"));
        dlg.SetDate(QDateTime::currentDateTime());
        if (dlg.Execute() && dlg.Date().isValid())
            return dlg.Date().date();
        return std::nullopt;
    };
    const bool ended = t.Run();
    // For UniMicro the ExportTo that the run ends with is put back in the field, where
    // SaveTransferSettings picks it up when the window closes.
    if (t.System == rsUniMicro)
        edExportTo->setText(t.ExportTo);
    // After an ended transfer the next import initialises the settlement table again. When Run
    // returns false the flag is kept, and the next import goes on with the same table.
    if (ended)
        bSettlementTableInitialized = false;
}

void TfrmBankOppgjor::ShowOrLog(const QString& text, TMsgDlgType type)
{
    if (NoGUI)
        WriteLog(text, type);
    else
        Dialogs().Show(type, text);
}

void TfrmBankOppgjor::WriteLog(const QString& aMessage, TMsgDlgType aMessageType)
{
    Log.Write(aMessage, aMessageType);
}

void TfrmBankOppgjor::CloseLog()
{
    Log.Close();
}

// Switches the fields to the chosen system. Each of the four has its own settings key, and
// BankExportName makes the field's text from the value stored there, the date and the company
// name. The Bapi field is shown for system 0 alone.
void TfrmBankOppgjor::SystemChanged()
{
    const int system = cbAccountingSystem->currentIndex();
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmBankOppgjor")) + QStringLiteral("/Settings"));
    const QString key = system == 0   ? QStringLiteral("VismaClient")
                        : system == 1 ? QStringLiteral("DIClient")
                        : system == 2 ? QStringLiteral("VismaBusinessClient")
                        : system == 3 ? QStringLiteral("UniMicroClient")
                                      : QString();
    const QString stored = key.isEmpty() ? QString() : ostrel::ui::StoredValue(*settings, key).toString();
    edExportTo->setText(BankExportName(system, stored, QDate::currentDate(), CompanyName()));
    lblBapi->setVisible(system == 0);
    teBapi->setVisible(system == 0);
    lblClientOrFile->setText(system == 0 ? QStringLiteral("Klient:") : QStringLiteral("Filnavn:"));
}

void TfrmBankOppgjor::LoadTransferSettings()
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmBankOppgjor")) + QStringLiteral("/Settings"));
    const int system = ostrel::ui::StoredInt(*settings, QStringLiteral("AccountingSystem")).value_or(0);
    // Picking the system emits a signal just when the index changes. The handler is therefore held
    // off here and SystemChanged is called by hand below, so it runs once in both cases. A stored
    // number outside 0 to 3 falls back to 0.
    IsLoading = true;
    cbAccountingSystem->setCurrentIndex(system >= 0 && system <= 3 ? system : 0);
    IsLoading = false;
    SystemChanged();
}

void TfrmBankOppgjor::SaveTransferSettings()
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmBankOppgjor")) + QStringLiteral("/Settings"));
    const int system = cbAccountingSystem->currentIndex();
    ostrel::ui::StoreValue(*settings, QStringLiteral("AccountingSystem"), system);
    // The logon code is typed for each run and never stored.
    const QString key = system == 0   ? QStringLiteral("VismaClient")
                        : system == 1 ? QStringLiteral("DIClient")
                        : system == 3 ? QStringLiteral("UniMicroClient")
                                      : QString();
    if (!key.isEmpty())
        ostrel::ui::StoreValue(*settings, key, edExportTo->text());
}

// Fills the same fields from the ini file and not from the user's settings. IsLoading is raised so
// that picking the system does not run SystemChanged, which would put the user's stored name in
// edExportTo.
void TfrmBankOppgjor::LoadUnattendedSettings()
{
    NoGUI = true;
    if (IsLoading)
        return;
    IsLoading = true;
    const TUnattendedSettings s =
        ReadUnattendedSettings(IniFileName, ostrel::accounting::CompactClientName(CompanyName()));
    cbAccountingSystem->setCurrentIndex(s.System);
    teBapi->setText(s.Bapi);
    edExportTo->setText(s.System == 0 ? s.VismaKlient : UnattendedFileName(s.Path, QDate::currentDate()));
    lblBapi->setVisible(s.System == 0);
    teBapi->setVisible(s.System == 0);
    IsLoading = false;
}

// Imports, then transfers, through the click handlers. NoGUI must be true before the first of
// them, as it makes the import take the whole list and sends messages to the log and not to
// dialogs.
void TfrmBankOppgjor::Execute()
{
    WriteLog(QStringLiteral("Starter overføring av bankoppgjør."), TMsgDlgType::mtInformation);
    LoadUnattendedSettings();
    NoGUI = true;
    // Declared outside the try, so the log is closed after the catch block has written the error
    // to it.
    struct TEnd {
        TfrmBankOppgjor* W;
        ~TEnd() { W->CloseLog(); }
    } end{this};
    try {
        btnImportClick();
        btnTransferClick();
    } catch (const Exception& e) {
        WriteLog(e.Message(), TMsgDlgType::mtError);
        // Thrown on so that the caller learns of the failure; the final message and close() are
        // then skipped.
        throw;
    }
    WriteLog(QStringLiteral("Overføring av bankoppgjør utført."), TMsgDlgType::mtInformation);
    close();
}
