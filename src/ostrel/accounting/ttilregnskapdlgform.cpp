/*
 * Runs the export of invoices and payments to an accounting system, either from a dialog or
 * unattended. FormShow() and Execute() are the two ways in: both call Prepare(), read kept options
 * and show them through ShowKept(), the first from the user's settings and the second from an ini
 * file. Both ways end in Dispatch(), which picks the route for the chosen format. The widgets hold
 * the state even in an unattended run, and Valg() copies them into the plain values a transfer
 * works from. NoGUI tells the two kinds of run apart and keeps an unattended one from overwriting
 * the user's settings.
 */
#include "ttilregnskapdlgform.h"

#include "regnskapsfil.h"
#include "regnskapsoverforing.h"
#include "tfrmftpoverforing.h"
#include "tilregnskapdlgmodel.h"
#include "ttilregnskapdlgformrules.h"
#include "vismaglobaloverforing.h"

#include "core/applicationpath.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTimeEdit>
#include <cstdio>
#include <stdexcept>

using namespace ostrel::accounting;
using namespace ostrel::accounting::tilregnskapdlg;

namespace {

// A child the option tables name; a name without its widget is a fault of the tables.
template <typename T>
T* NamedChild(const QObject* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    // findChild gives null for a widget of another class as well as for an unknown name, so an
    // option that is neither a check box nor a line edit also ends here.
    if (!w)
        throw std::logic_error("TTilRegnskapDlgForm has no widget " + name.toStdString());
    return w;
}

// The texts of the edits, by their keys.
QHash<QString, QString> Texts(const QHash<QString, QLineEdit*>& edits)
{
    QHash<QString, QString> texts;
    for (auto it = edits.begin(); it != edits.end(); ++it)
        texts.insert(it.key(), it.value()->text());
    return texts;
}

// An edit whose key is missing from texts is emptied, because value() then gives an empty string;
// a key without an edit is ignored.
void SetTexts(const QHash<QString, QLineEdit*>& edits, const QHash<QString, QString>& texts)
{
    for (auto it = edits.begin(); it != edits.end(); ++it)
        it.value()->setText(texts.value(it.key()));
}

} // namespace

TTilRegnskapDlgForm::TTilRegnskapDlgForm(QWidget* parent)
    : TGenericDlgForm(parent), FModel(std::make_unique<TTilRegnskapDlgModel>(NoGUI))
{
    setObjectName(QStringLiteral("TilRegnskapDlgForm"));
    setWindowTitle(QStringLiteral("Eksport av transaksjoner til regnskap"));
    // Comes before the connects, which need the widgets of the pages to exist.
    BuildPages();
    connect(OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Eksporter(); }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnFixMva, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { FixMva(); }));
    connect(FilformatComboBox, &QComboBox::currentIndexChanged, this, [this] { ApplyVisibility(); });
    connect(cbVBFilFormat, &QComboBox::currentIndexChanged, this, [this] { ApplyVisibility(); });
    connect(cbFTP, &QCheckBox::toggled, this, [this] { ApplyVisibility(); });
    connect(cbVBAvdNr, &QCheckBox::toggled, this, [this](bool on) { edVBAvdNr->setVisible(on); });
    for (QCheckBox* b : {cbVBBrukTilpassetRutine, cbXLBrukTilpassetRutine, cbXLIkkeOverforForetaksnr, cbXLIkkeOverforTelefon})
        connect(b, &QCheckBox::toggled, this, [this] {
            const bool custom = cbVBBrukTilpassetRutine->isChecked();
            for (QCheckBox* x : {cbVBKunderTilEgenFil, cbVBAlleEiereISammeFil, cbVBIkkeTaMedVarekostnad})
                x->setVisible(!custom);
        });
    // Listens to clicked rather than toggled: setChecked from code does not emit clicked, so
    // restoring kept options cannot make one box overwrite the other.
    connect(cbReskontroPrPostordre, &QCheckBox::clicked, this, [this](bool on) { cbPostordreKunder->setChecked(on); });
    auto panel = [this] {
        Panel1->setVisible(OverPaaNytt->isChecked());
        // The focus moves only when the edit is on screen; while the dialog is not yet shown,
        // isVisible() is false and the focus is left alone.
        if (OverPaaNytt->isChecked() && FraNr->isVisible())
            FraNr->setFocus();
    };
    connect(RadioButton1, &QRadioButton::toggled, this, panel);
    connect(OverPaaNytt, &QRadioButton::toggled, this, panel);
    auto payPanel = [this] {
        pnlInnbetalingerPaaNytt->setVisible(!rbNyeInnbetalinger->isChecked());
        if (!rbNyeInnbetalinger->isChecked() && FraBuntnr->isVisible())
            FraBuntnr->setFocus();
    };
    connect(rbNyeInnbetalinger, &QRadioButton::toggled, this, payPanel);
    // textEdited fires for typing but not for setText, so a number typed by the user selects the
    // number interval while one filled in by code does not.
    connect(FraNr, &QLineEdit::textEdited, this, [this] { cbOverPaaNyttFakturanrIntervall->setChecked(true); });
    connect(TilNr, &QLineEdit::textEdited, this, [this] { cbOverPaaNyttFakturanrIntervall->setChecked(true); });
    // Unlike textEdited, dateChanged also fires for setDate from code, so code that sets one of
    // these dates to a new value ticks the interval as well.
    connect(edFakturaFraDato, &QDateEdit::dateChanged, this, [this] { cbOverPaaNyttFakturadatoIntervall->setChecked(true); });
    connect(edFakturaTilDato, &QDateEdit::dateChanged, this, [this] { cbOverPaaNyttFakturadatoIntervall->setChecked(true); });
}

TTilRegnskapDlgForm::~TTilRegnskapDlgForm() = default;

// Shows the controls that belong to the chosen format. Hiding does not reset a control: its value
// stays, and Valg() still reads it. The combo box index is used as a TFilformat here, in
// Dispatch() and in RunTransfer(), so the items must stand in the order of that enum.
void TTilRegnskapDlgForm::ApplyVisibility()
{
    const TSynlighet s = SynlighetFor(FilformatComboBox->currentIndex());
    GroupBox2->setVisible(s.Kunder);
    gbInnbetalinger->setVisible(s.Innbetalinger);
    BrukDosTegnsett->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{edVismaKlient, teBapi, lblVismaKlient})
        w->setVisible(s.VismaKlient);
    gbVismaBusiness->setVisible(s.VismaBusiness);
    gbVismaGlobal->setVisible(s.VismaGlobal);
    gbDISystemer->setVisible(s.DISystemer);
    gbXLedger->setVisible(s.XLedger);
    CbPosterPrVaregruppe->setVisible(s.PosterPrVaregruppe);
    cbUseVareforbruk->setVisible(s.Vareforbruk);
    cbUseLeverandorfaktura->setVisible(s.Leverandorfaktura);
    cbOnlyOnePostingPerPaymentBatch->setVisible(s.EnPosteringPrBunt);
    cbFTP->setVisible(s.Ftp);
    // The server list needs both a format that offers FTP and the box ticked, which is why
    // toggling cbFTP also leads here.
    lcbFtpServer->setVisible(s.Ftp && cbFTP->isChecked());
}

// The setup both ways in share. It sets the limits to the end of today, 23:59:59, so that the
// day's own invoices and payments fall within them, and fills the account edits. FPrepared is set
// last, so a failure on the way leaves the form unprepared and FormClose() then saves nothing.
void TTilRegnskapDlgForm::Prepare()
{
    Hoved_VU_ID = TTilRegnskapDlgModel::MainCurrency(Hoved_VU_ID);
    TilDato->setDate(QDate::currentDate());
    TilDatoIB->setDate(QDate::currentDate());
    TilTid->setTime(QTime(23, 59, 59));
    TilTidIB->setTime(QTime(23, 59, 59));
    if (TDataSet* mvakode = FModel->OpenMvakode())
        viewMvakode->SetDataSet(mvakode);
    LoadAccountSetup();
    FPrepared = true;
}

void TTilRegnskapDlgForm::FormShow()
{
    TGenericDlgForm::FormShow();
    // A second show keeps what the user has entered instead of reading the kept options again.
    if (FPrepared)
        return;
    NoGUI = false;
    Prepare();
    FilformatComboBox->setCurrentIndex(0);
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(objectName()));
    const TKeptOptions kept = ReadUserOptions(*settings);
    // The user's format is kept by its text, not its index; a text no longer in the list gives -1
    // and falls back to the first format.
    const int format = FilformatComboBox->findText(kept.FormatText);
    FilformatComboBox->setCurrentIndex(format < 0 ? 0 : format);
    ShowKept(kept);
    // Called outright because setCurrentIndex emits nothing when the index stays the same, as when
    // the kept format is the first one.
    ApplyVisibility();
}

// Puts a set of kept options into the widgets, the reverse of Kept(). A value whose widget is not
// a check box is taken to belong to a line edit, and NamedChild() throws if it does not.
void TTilRegnskapDlgForm::ShowKept(const TKeptOptions& kept)
{
    for (const auto& [widget, value] : kept.Values) {
        if (auto* box = qobject_cast<QCheckBox*>(NamedChild<QWidget>(this, widget)))
            box->setChecked(value.toBool());
        else
            NamedChild<QLineEdit>(this, widget)->setText(value.toString());
    }
    UniMicroFileName = kept.UniMicroFileName;
    VismaBusinessFileName = kept.VismaBusinessFileName;
    MamutFileName = kept.MamutFileName;
    XLedgerFilename = kept.XLedgerFilename;
    SetTexts(TypeEdits, kept.Types);
    (kept.KundeEksport == 1 ? AlleKunder : kept.KundeEksport == 2 ? IngenKunder : NyeKunder)->setChecked(true);
    cbVBFilFormat->setCurrentIndex(kept.VBFilFormat);
    OpenFtpServers(kept.FtpServer);
}

// The same codes that ShowKept() turns back into a radio button, so the two must change together;
// 0 is also the answer when none of the buttons is checked.
int TTilRegnskapDlgForm::KundeEksport() const
{
    return AlleKunder->isChecked() ? 1 : IngenKunder->isChecked() ? 2 : 0;
}

TKeptOptions TTilRegnskapDlgForm::Kept() const
{
    TKeptOptions k;
    k.FormatText = FilformatComboBox->currentText();
    for (const TOption& o : Options()) {
        // An option without a user key is not kept per user, so it is left out of what FormClose()
        // writes.
        if (o.UserKey.isEmpty())
            continue;
        if (const auto* box = qobject_cast<QCheckBox*>(NamedChild<QWidget>(this, o.Widget)))
            k.Values.append({o.Widget, box->isChecked()});
        else
            k.Values.append({o.Widget, NamedChild<QLineEdit>(this, o.Widget)->text()});
    }
    k.UniMicroFileName = UniMicroFileName;
    k.VismaBusinessFileName = VismaBusinessFileName;
    k.MamutFileName = MamutFileName;
    k.XLedgerFilename = XLedgerFilename;
    k.Types = Texts(TypeEdits);
    k.KundeEksport = KundeEksport();
    k.VBFilFormat = cbVBFilFormat->currentIndex();
    k.FtpServer = lcbFtpServer->currentData().toString();
    return k;
}

void TTilRegnskapDlgForm::OpenFtpServers(const QString& selected)
{
    lcbFtpServer->clear();
    for (const QString& id : FModel->FtpServers())
        lcbFtpServer->addItem(id, id);
    // Index -1 means no server chosen. findData gives the same when the kept server is no longer
    // in the list, and SendFilesByFtp() then sends nothing.
    lcbFtpServer->setCurrentIndex(selected.isEmpty() ? -1 : lcbFtpServer->findData(selected));
}

void TTilRegnskapDlgForm::FormClose()
{
    CloseLog();
    // Saves after a dialog run only: an unattended run has filled the widgets from the ini file,
    // and those values must not replace the user's own. The options are written before the
    // accounts, so trouble with saving the accounts cannot hold them back.
    if (!NoGUI && FPrepared) {
        auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(objectName()));
        WriteUserOptions(*settings, Kept());
        ostrel::ui::RunGuarded([this] { SaveAccountSetup(); });
    }
    TGenericDlgForm::FormClose();
}

void TTilRegnskapDlgForm::LoadAccountSetup()
{
    // The current texts go in and the loaded ones come back under the same keys; an edit whose key
    // does not come back is emptied.
    SetTexts(KontoEdits, FModel->LoadAccounts(Texts(KontoEdits)));
    // A user who does not keep the chart of accounts sees it without being invited to type.
    const bool keeps = FModel->CanKeepAccounts();
    for (QLineEdit* e : std::as_const(KontoEdits))
        e->setReadOnly(!keeps);
    // The column is looked up on each load and may be missing, in which case there is nothing to
    // lock or open.
    if (TGridColumn* eksport = viewMvakode->ColumnByFieldName(QStringLiteral("Mva_EksportID")))
        eksport->SetEditing(keeps);
}

void TTilRegnskapDlgForm::SaveAccountSetup()
{
    FModel->SaveAccounts(Texts(KontoEdits));
}

// Takes a snapshot of the widgets, hidden ones included. The transfers get it when they are
// constructed, so a change made in the dialog during a run does not affect that run. Number fields
// that are empty or not a whole number become 0, since toInt() gives 0 when it fails.
TOverforingValg TTilRegnskapDlgForm::Valg() const
{
    TOverforingValg v;
    v.Nye = RadioButton1->isChecked();
    v.Til = QDateTime(TilDato->date(), TilTid->time());
    v.NrIntervall = cbOverPaaNyttFakturanrIntervall->isChecked();
    v.FraNr = FraNr->text().trimmed().toInt();
    v.TilNr = TilNr->text().trimmed().toInt();
    v.DatoIntervall = cbOverPaaNyttFakturadatoIntervall->isChecked();
    v.FraDato = edFakturaFraDato->date();
    v.TilDato = edFakturaTilDato->date();
    v.KundeEksport = KundeEksport();
    v.PostordreKunder = cbPostordreKunder->isChecked();
    v.VBFilFormat = cbVBFilFormat->currentIndex();
    v.VBIkkeVarekost = cbVBIkkeTaMedVarekostnad->isChecked();
    v.VBAlleEiereISammeFil = cbVBAlleEiereISammeFil->isChecked();
    v.VBKunderTilEgenFil = cbVBKunderTilEgenFil->isChecked();
    v.VBTilpasset = cbVBBrukTilpassetRutine->isChecked();
    v.VBAvdNr = cbVBAvdNr->isChecked();
    v.VBAvdNrTekst = edVBAvdNr->text().trimmed();
    v.XLTilpasset = cbXLBrukTilpassetRutine->isChecked();
    v.XLIkkeForetaksnr = cbXLIkkeOverforForetaksnr->isChecked();
    v.XLIkkeTelefon = cbXLIkkeOverforTelefon->isChecked();
    v.UseVareforbruk = cbUseVareforbruk->isChecked();
    v.ReskontroPrPostordre = cbReskontroPrPostordre->isChecked();
    v.HovedVuId = Hoved_VU_ID;
    v.NoGUI = NoGUI;
    v.NyeInnbetalinger = rbNyeInnbetalinger->isChecked();
    v.TilIB = QDateTime(TilDatoIB->date(), TilTidIB->time());
    v.FraBuntnr = FraBuntnr->text().trimmed().toInt();
    v.TilBuntnr = TilBuntnr->text().trimmed().toInt();
    // isVisibleTo asks whether the box would show if the dialog did. In an unattended run the
    // dialog is hidden and isVisible() would be false for each format.
    v.InnbetalingerVist = gbInnbetalinger->isVisibleTo(this);
    v.VismaKlient = edVismaKlient->text().trimmed();
    v.Bapi = teBapi->text().trimmed();
    v.VGEgenBuntPrKundetype = cbVGEgenBuntForHverKundetype->isChecked();
    v.BrukAvdIReskontro = cbBrukAvdIReskontro->isChecked();
    v.PosterPrVaregruppe = CbPosterPrVaregruppe->isChecked();
    v.UseLeverandorfaktura = cbUseLeverandorfaktura->isChecked();
    v.EnPosteringPrBunt = cbOnlyOnePostingPerPaymentBatch->isChecked();
    v.Typer = Texts(TypeEdits);
    // The digit in the key is the customer type: 0 internal, 1 external, 2 mail order. These keys
    // must exist in KontoEdits, since value() gives a null pointer for an unknown key and it is
    // used at once.
    v.SalgPliktigEkstern = KontoEdits.value(QStringLiteral("ku_type_1_salg_pliktig"))->text();
    v.SalgFrittEkstern = KontoEdits.value(QStringLiteral("ku_type_1_salg_fritt"))->text();
    v.SalgPliktigPostordre = KontoEdits.value(QStringLiteral("ku_type_2_salg_pliktig"))->text();
    v.SalgFrittPostordre = KontoEdits.value(QStringLiteral("ku_type_2_salg_fritt"))->text();
    v.SalgPliktigIntern = KontoEdits.value(QStringLiteral("ku_type_0_salg_pliktig"))->text();
    v.SalgFrittIntern = KontoEdits.value(QStringLiteral("ku_type_0_salg_fritt"))->text();
    v.ReskontroSamleEkstern = KontoEdits.value(QStringLiteral("ku_type_1_debitor"))->text();
    v.DIKundenrPrefix = teDIKundenrPrefix->text();
    v.DIIkkeAvdOgProsjekt = cbDIIkkeBrukAvdOgProsjekt->isChecked();
    v.DINyInnbetBuntPrMnd = cbDINyInnbetBuntPrMnd->isChecked();
    // Comes last, when the values from the widgets are in place, and adds to the same struct.
    TTilRegnskapDlgModel::AddInstallation(v);
    return v;
}

const QString& TTilRegnskapDlgForm::LogFilename() const
{
    return FModel->LogFilename();
}

void TTilRegnskapDlgForm::WriteLog(const QString& aMessage, std::optional<TMsgDlgType> aMessageType)
{
    FModel->WriteLog(aMessage, aMessageType);
}

void TTilRegnskapDlgForm::CloseLog()
{
    FModel->CloseLog();
}

void TTilRegnskapDlgForm::ShowMessageOrLog(const QString& text, TMsgDlgType kind)
{
    FModel->ShowMessageOrLog(text, kind);
}

void TTilRegnskapDlgForm::Eksporter()
{
    // The accounts go to the database before the run, so that a transfer reading them there finds
    // what the screen shows; if saving throws, nothing is exported.
    SaveAccountSetup();
    Dispatch(false);
}

// EksportFor() chooses the route from the format and the kind of run; this method carries it out.
// The routes that just give a text return without touching a transfer. The switch has no default,
// which lets a compiler warn when a new route is added to the enum but not here.
void TTilRegnskapDlgForm::Dispatch(bool unattended)
{
    const int format = FilformatComboBox->currentIndex();
    const TEksportValg valg = EksportFor(format, unattended);
    switch (valg.Vei) {
    case TEksportVei::Konsoll:
        std::fputs((valg.Tekst + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
        // Flushed at once, since stdout is usually buffered when it goes to a file or pipe.
        std::fflush(stdout);
        return;
    case TEksportVei::Melding: ShowMessageOrLog(valg.Tekst, TMsgDlgType::mtConfirmation); return;
    case TEksportVei::VelgFormat:
        ShowMessageOrLog(valg.Tekst, TMsgDlgType::mtConfirmation);
        FilformatComboBox->setFocus();
        return;
    // Ends the run as an exception: Execute() logs it and passes it on, and in a dialog run it
    // leaves Eksporter() for the guard around the OK button.
    case TEksportVei::Feil: throw Exception(valg.Tekst);
    case TEksportVei::Overforing: RunTransfer(format); return;
    case TEksportVei::VismaGlobal: RunVismaGlobal(unattended); return;
    case TEksportVei::DIRegnskap: RunDIRegnskap(); return;
    }
}

// Hands the model the save dialog as a plain function, so the model can ask for a name without
// knowing any widget. The function holds this form and must not outlive it.
TChooseFile TTilRegnskapDlgForm::FileChooser()
{
    return [this](const TImportfil& fil, const QString& proposed) {
        return ostrel::ui::Shell().SaveFileName(this, fil.Caption, proposed, fil.Filter);
    };
}

void TTilRegnskapDlgForm::RunTransfer(int format)
{
    // A reference to the member that remembers the format's file name, so the assignment below
    // makes it the proposal of the next run and Kept() saves it. Formats not named here share
    // MamutFileName, matching the default branch of the switch below.
    QString& name = format == ffXledger       ? XLedgerFilename
                    : format == ffVismaBusiness ? VismaBusinessFileName
                    : format == ffUniMicro      ? UniMicroFileName
                                                : MamutFileName;
    const std::optional<QString> file = FModel->TransferFile(format, name, FileChooser());
    // No file name means no run; the remembered name stays as it was.
    if (!file)
        return;
    name = *file;
    RunFileTransfer(true, [format, &name](TRegnskapOverforing& transfer) {
        switch (format) {
        case ffXledger: return transfer.Xledger(name);
        case ffVismaBusiness: return transfer.VismaBusiness(name);
        case ffUniMicro: return transfer.UniMicro(name);
        default: return transfer.Mamut(name);
        }
    });
}

void TTilRegnskapDlgForm::RunDIRegnskap()
{
    const QString folder = TTilRegnskapDlgModel::ExportFolder();
    // This format asks for its files during the run, one call per word, instead of getting one
    // name beforehand. The lambdas hold folder and fileFor by reference, which works because
    // RunFileTransfer() calls run before it returns.
    auto fileFor = [this, &folder](const QString& word) {
        return FModel->DIFile(folder, word, VismaBusinessFileName, FileChooser());
    };
    RunFileTransfer(false, [&fileFor](TRegnskapOverforing& transfer) { return transfer.DIRegnskap(fileFor); });
}

// The frame around the transfers that write files: it builds the transfer from the current
// choices, shows progress, lets run do the work and sends the resulting files. With countProgress
// false the bar is left alone and just the text moves.
void TTilRegnskapDlgForm::RunFileTransfer(bool countProgress,
                                          const std::function<TOverforingResultat(TRegnskapOverforing&)>& run)
{
    TRegnskapOverforing transfer(ostrel::db::kMainConnection, Valg(),
                                 [this](const QString& text, TMsgDlgType kind) { ShowMessageOrLog(text, kind); });
    transfer.Progress = [this, countProgress](int done, int total, const QString& text) {
        if (countProgress) {
            pbStatus->setRange(0, total);
            pbStatus->setValue(done);
        }
        EksportererKunde2Label->setText(text);
        // Lets the labels and the bar repaint while the export holds the thread. User input is
        // kept out, so that a click on OK cannot start a second transfer inside the first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    TOverforingResultat result;
    {
        ShowExportProgress(true);
        // The guard hides the progress when the block ends, also when run throws. The block closes
        // before the FTP step, so the progress is gone by the time the files are sent.
        const auto hide = qScopeGuard([this] { ShowExportProgress(false); });
        result = run(transfer);
    }
    if (!result.Filer.isEmpty())
        SendFilesByFtp(result.Filer);
}

void TTilRegnskapDlgForm::ShowExportProgress(bool show)
{
    pbStatus->setVisible(show);
    EksporterKundeLabel->setVisible(show);
    EksportererKunde2Label->setVisible(show);
    if (!show)
        EksportererKunde2Label->setText(QStringLiteral("<ingen>"));
}

// This transfer gets the label, the bar and the log directly and returns no files, so no FTP step
// follows. Invoices go before payments; if the invoices throw, the payments are not run and the
// closing log line is not written.
void TTilRegnskapDlgForm::RunVismaGlobal(bool unattended)
{
    TVismaGlobalOverforing transfer(ostrel::db::kMainConnection, Valg(),
                                    [this](const QString& text, TMsgDlgType kind) { ShowMessageOrLog(text, kind); });
    transfer.StatusLabel = EksportererKunde2Label;
    transfer.Progress = pbStatus;
    transfer.Log = &FModel->Log;
    ShowExportProgress(true);
    const auto hide = qScopeGuard([this] { ShowExportProgress(false); });
    if (unattended)
        WriteLog(QStringLiteral("Overfører fakturaer til Visma Global."), TMsgDlgType::mtInformation);
    transfer.Fakturaer();
    if (unattended)
        WriteLog(QStringLiteral("Overfører betalinger til Visma Global..."), TMsgDlgType::mtInformation);
    transfer.Innbetalinger();
    if (unattended)
        WriteLog(QStringLiteral("Overføring av fakturaer og betalinger utført."), TMsgDlgType::mtInformation);
}

void TTilRegnskapDlgForm::SendFilesByFtp(const QStringList& files)
{
    // Sending takes both the ticked box and a chosen server; otherwise the files just stay where
    // they were written.
    if (!cbFTP->isChecked() || lcbFtpServer->currentIndex() < 0)
        return;
    const QString server = lcbFtpServer->currentData().toString();
    std::unique_ptr<TfrmFTPOverforing> window(new TfrmFTPOverforing(this));
    // Set before the call, so the window knows whether it runs unattended when the sending starts.
    window->NoGUI = NoGUI;
    window->ExecuteForServer(server, files);
}

void TTilRegnskapDlgForm::FixMva()
{
    FModel->FixMva(edFakturanummer->text());
}

// The unattended run: prepares the form, fills it from the ini file, exports and closes. Prepare()
// must come first, because the ini options need its date and the ini's currency then replaces the
// one it found.
void TTilRegnskapDlgForm::Execute()
{
    QSettings ini(GetExeNameWithExt(QStringLiteral(".ini")), QSettings::IniFormat);
    Prepare();
    FilformatComboBox->setCurrentIndex(0);
    // Set before the options are used, since Valg() passes it to the transfers and FormClose()
    // checks it before saving.
    NoGUI = true;
    hide();
    const TKeptOptions kept = ReadIniOptions(ini, FilformatComboBox->count(), TilDato->date());
    FilformatComboBox->setCurrentIndex(kept.Format);
    Hoved_VU_ID = kept.Valuta;
    ShowKept(kept);
    ApplyVisibility();
    // Replaces the 23:59:59 from Prepare(), so it has to come after it; the limit now reaches 998
    // ms into the last second of the day.
    TilTid->setTime(QTime(23, 59, 59, 998));
    // An EAbort is a quiet stop: it is not logged, and the run closes as after a success. Any
    // other standard exception is logged while the log is still open, then the log and the form
    // are closed, and the same exception goes on so that the caller learns of the failure.
    try {
        Dispatch(true);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        WriteLog(ExceptionMessage(e), TMsgDlgType::mtError);
        CloseLog();
        close();
        throw;
    }
    CloseLog();
    close();
}
