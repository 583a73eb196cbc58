#include "ttilregnskapdlgform.h"

#include "regnskapsfil.h"
#include "regnskapsoverforing.h"
#include "tfrmftpoverforing.h"
#include "ttilregnskapdlgformrules.h"
#include "vismaglobaloverforing.h"

#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <stdexcept>

using namespace ostrel::accounting;
using namespace ostrel::accounting::tilregnskapdlg;

namespace {

template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QCheckBox* Box(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QCheckBox(caption, parent), name);
}

// A child the option tables name; a name without its widget is a fault of the tables.
template <typename T>
T* NamedChild(const QObject* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    if (!w)
        throw std::logic_error("TTilRegnskapDlgForm has no widget " + name.toStdString());
    return w;
}

// Sets the check boxes and edits of the options kept under key (TOption::UserKey or IniKey)
// from what flag and text read for them.
void SetOptions(const QObject* root, QString TOption::*key, const std::function<bool(const TOption&)>& flag,
                const std::function<QString(const TOption&)>& text)
{
    for (const TOption& o : Options()) {
        if ((o.*key).isEmpty())
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(NamedChild<QWidget>(root, o.Widget)))
            box->setChecked(flag(o));
        else
            NamedChild<QLineEdit>(root, o.Widget)->setText(text(o));
    }
}

// The texts of the edits, by their keys.
QHash<QString, QString> Texts(const QHash<QString, QLineEdit*>& edits)
{
    QHash<QString, QString> texts;
    for (auto it = edits.begin(); it != edits.end(); ++it)
        texts.insert(it.key(), it.value()->text());
    return texts;
}

void SetTexts(const QHash<QString, QLineEdit*>& edits, const QHash<QString, QString>& texts)
{
    for (auto it = edits.begin(); it != edits.end(); ++it)
        it.value()->setText(texts.value(it.key()));
}

} // namespace

TTilRegnskapDlgForm::TTilRegnskapDlgForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("TilRegnskapDlgForm"));
    setWindowTitle(QStringLiteral("Eksport av transaksjoner til regnskap"));
    auto* layout = new QVBoxLayout(this);
    pcMain = Named(new QTabWidget(this), "pcMain");
    layout->addWidget(pcMain);
    auto* overforing = Named(new QWidget(pcMain), "tsOverforing");
    BuildTransferPage(overforing);
    pcMain->addTab(overforing, QStringLiteral("Overføring"));
    auto* konto = Named(new QWidget(pcMain), "tsKontoOppsett");
    BuildAccountPage(konto);
    pcMain->addTab(konto, QStringLiteral("Konto oppsett"));
    auto* verktoy = Named(new QWidget(pcMain), "tsVerktoy");
    auto* vl = new QFormLayout(verktoy);
    edFakturanummer = Named(new QLineEdit(verktoy), "edFakturanummer");
    btnFixMva = Named(new QPushButton(QStringLiteral("Korriger MVA"), verktoy), "btnFixMva");
    vl->addRow(QStringLiteral("Korriger MVA på fakturanr:"), edFakturanummer);
    vl->addRow(QString(), btnFixMva);
    pcMain->addTab(verktoy, QStringLiteral("Verktøy"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = Named(new QPushButton(QStringLiteral("&Eksportèr"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("&Avbryt"), this), "CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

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
    connect(cbReskontroPrPostordre, &QCheckBox::clicked, this, [this](bool on) { cbPostordreKunder->setChecked(on); });
    auto panel = [this] {
        Panel1->setVisible(OverPaaNytt->isChecked());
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
    connect(FraNr, &QLineEdit::textEdited, this, [this] { cbOverPaaNyttFakturanrIntervall->setChecked(true); });
    connect(TilNr, &QLineEdit::textEdited, this, [this] { cbOverPaaNyttFakturanrIntervall->setChecked(true); });
    connect(edFakturaFraDato, &QDateEdit::dateChanged, this, [this] { cbOverPaaNyttFakturadatoIntervall->setChecked(true); });
    connect(edFakturaTilDato, &QDateEdit::dateChanged, this, [this] { cbOverPaaNyttFakturadatoIntervall->setChecked(true); });
}

TTilRegnskapDlgForm::~TTilRegnskapDlgForm() = default;

void TTilRegnskapDlgForm::BuildTransferPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    auto* format = new QHBoxLayout;
    FilformatComboBox = Named(new QComboBox(page), "FilformatComboBox");
    FilformatComboBox->addItems({QStringLiteral("ErgoSoft"), QStringLiteral("Micro 80"), QStringLiteral("Mamut"),
                                 QStringLiteral("Visma Business"), QStringLiteral("Vismal GLOBAL (Krever DCOM)"),
                                 QStringLiteral("DI-Regnskap"), QStringLiteral("Uni Micro"), QStringLiteral("XLEDGER")});
    format->addWidget(new QLabel(QStringLiteral("Filformat (metode):"), page));
    format->addWidget(FilformatComboBox);
    grid->addLayout(format, 0, 0, 1, 2);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("Hvilke kunder skal med:"), page), "GroupBox2");
    auto* kl = new QVBoxLayout(GroupBox2);
    NyeKunder = Named(new QRadioButton(QStringLiteral("&Nye og endrede kunder"), GroupBox2), "NyeKunder");
    AlleKunder = Named(new QRadioButton(QStringLiteral("&Alle kunder"), GroupBox2), "AlleKunder");
    IngenKunder = Named(new QRadioButton(QStringLiteral("&Ingen kunder"), GroupBox2), "IngenKunder");
    NyeKunder->setChecked(true);
    cbPostordreKunder = Box(GroupBox2, "cbPostordreKunder", QStringLiteral("Ta med postordre kunder"));
    EksporterKundeLabel = Named(new QLabel(QStringLiteral("Eksporterer:"), GroupBox2), "EksporterKundeLabel");
    EksportererKunde2Label = Named(new QLabel(QStringLiteral("<ingen>"), GroupBox2), "EksportererKunde2Label");
    EksporterKundeLabel->hide();
    EksportererKunde2Label->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{NyeKunder, AlleKunder, IngenKunder, cbPostordreKunder,
                                                       EksporterKundeLabel, EksportererKunde2Label})
        kl->addWidget(w);
    grid->addWidget(GroupBox2, 1, 0);

    GroupBox3 = Named(new QGroupBox(QStringLiteral("Hvilke fakturaer skal med:"), page), "GroupBox3");
    auto* fl = new QGridLayout(GroupBox3);
    RadioButton1 = Named(new QRadioButton(QStringLiteral("&Alle nye frem til:"), GroupBox3), "RadioButton1");
    RadioButton1->setChecked(true);
    TilDato = Named(new QDateEdit(GroupBox3), "TilDato");
    TilTid = Named(new QTimeEdit(GroupBox3), "TilTid");
    TilTid->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    OverPaaNytt = Named(new QRadioButton(QStringLiteral("Overføre på nytt"), GroupBox3), "OverPaaNytt");
    Panel1 = Named(new QWidget(GroupBox3), "Panel1");
    auto* pl = new QGridLayout(Panel1);
    cbOverPaaNyttFakturanrIntervall = Box(Panel1, "cbOverPaaNyttFakturanrIntervall", QStringLiteral("Fakturanr. intervall"));
    FraNr = Named(new QLineEdit(QStringLiteral("0"), Panel1), "FraNr");
    TilNr = Named(new QLineEdit(QStringLiteral("0"), Panel1), "TilNr");
    cbOverPaaNyttFakturadatoIntervall = Box(Panel1, "cbOverPaaNyttFakturadatoIntervall", QStringLiteral("Fakturadato intervall"));
    edFakturaFraDato = Named(new QDateEdit(QDate::currentDate(), Panel1), "edFakturaFraDato");
    edFakturaTilDato = Named(new QDateEdit(QDate::currentDate(), Panel1), "edFakturaTilDato");
    pl->addWidget(cbOverPaaNyttFakturanrIntervall, 0, 0);
    pl->addWidget(FraNr, 0, 1);
    pl->addWidget(TilNr, 0, 2);
    pl->addWidget(cbOverPaaNyttFakturadatoIntervall, 1, 0);
    pl->addWidget(edFakturaFraDato, 1, 1);
    pl->addWidget(edFakturaTilDato, 1, 2);
    Panel1->hide();
    fl->addWidget(RadioButton1, 0, 0);
    fl->addWidget(TilDato, 0, 1);
    fl->addWidget(TilTid, 0, 2);
    fl->addWidget(OverPaaNytt, 1, 0);
    fl->addWidget(Panel1, 2, 0, 1, 3);
    grid->addWidget(GroupBox3, 1, 1);

    auto* options = new QVBoxLayout;
    CbPosterPrVaregruppe = Box(page, "CbPosterPrVaregruppe", QStringLiteral("Poster pr. varegruppe"));
    cbReskontroPrPostordre = Box(page, "cbReskontroPrPostordre", QStringLiteral("Reskontro for hver postordre kunde"));
    cbUseVareforbruk = Box(page, "cbUseVareforbruk", QStringLiteral("Poster vareforbruk"));
    cbUseVareforbruk->setChecked(true);
    cbUseLeverandorfaktura = Box(page, "cbUseLeverandorfaktura", QStringLiteral("Poster leverdørfaktura"));
    cbOnlyOnePostingPerPaymentBatch = Box(page, "cbOnlyOnePostingPerPaymentBatch", QStringLiteral("Poster kun en sum til bank pr. bunt"));
    BrukDosTegnsett = Box(page, "BrukDosTegnsett", QStringLiteral("Bruk MS-DOS tegnsett (OEM)"));
    BrukDosTegnsett->setEnabled(false);
    cbFTP = Box(page, "cbFTP", QStringLiteral("Send filer med FTP"));
    lcbFtpServer = Named(new QComboBox(page), "lcbFtpServer");
    lcbFtpServer->setToolTip(QStringLiteral("FTP Server"));
    for (QWidget* w : std::initializer_list<QWidget*>{CbPosterPrVaregruppe, cbReskontroPrPostordre, cbUseVareforbruk,
                                                       cbUseLeverandorfaktura, cbOnlyOnePostingPerPaymentBatch,
                                                       BrukDosTegnsett, cbFTP, lcbFtpServer})
        options->addWidget(w);
    grid->addLayout(options, 2, 0);

    gbInnbetalinger = Named(new QGroupBox(QStringLiteral("Innbetalinger:"), page), "gbInnbetalinger");
    auto* il = new QGridLayout(gbInnbetalinger);
    rbNyeInnbetalinger = Named(new QRadioButton(QStringLiteral("Alle nye frem til"), gbInnbetalinger), "rbNyeInnbetalinger");
    rbNyeInnbetalinger->setChecked(true);
    TilDatoIB = Named(new QDateEdit(gbInnbetalinger), "TilDatoIB");
    TilTidIB = Named(new QTimeEdit(gbInnbetalinger), "TilTidIB");
    rbInnbetalingerPaaNytt = Named(new QRadioButton(QStringLiteral("Overføre på nytt"), gbInnbetalinger), "rbInnbetalingerPaaNytt");
    pnlInnbetalingerPaaNytt = Named(new QWidget(gbInnbetalinger), "pnlInnbetalingerPaaNytt");
    auto* bl = new QFormLayout(pnlInnbetalingerPaaNytt);
    FraBuntnr = Named(new QLineEdit(QStringLiteral("0"), pnlInnbetalingerPaaNytt), "FraBuntnr");
    TilBuntnr = Named(new QLineEdit(QStringLiteral("0"), pnlInnbetalingerPaaNytt), "TilBuntnr");
    bl->addRow(QStringLiteral("Fra buntnr:"), FraBuntnr);
    bl->addRow(QStringLiteral("Til buntnr:"), TilBuntnr);
    pnlInnbetalingerPaaNytt->hide();
    il->addWidget(rbNyeInnbetalinger, 0, 0);
    il->addWidget(TilDatoIB, 0, 1);
    il->addWidget(TilTidIB, 0, 2);
    il->addWidget(rbInnbetalingerPaaNytt, 1, 0);
    il->addWidget(pnlInnbetalingerPaaNytt, 2, 0, 1, 3);
    grid->addWidget(gbInnbetalinger, 2, 1);

    gbVismaBusiness = Named(new QGroupBox(QStringLiteral("Visma Business"), page), "gbVismaBusiness");
    auto* vb = new QVBoxLayout(gbVismaBusiness);
    cbVBFilFormat = Named(new QComboBox(gbVismaBusiness), "cbVBFilFormat");
    cbVBFilFormat->addItems({QStringLiteral("Format 1"), QStringLiteral("Format 2"), QStringLiteral("PowerOffice")});
    cbVBIkkeTaMedVarekostnad = Box(gbVismaBusiness, "cbVBIkkeTaMedVarekostnad", QStringLiteral("Ikke postèr varekostnad"));
    cbVBKunderTilEgenFil = Box(gbVismaBusiness, "cbVBKunderTilEgenFil", QStringLiteral("Kunder til egen fil"));
    cbVBAvdNr = Box(gbVismaBusiness, "cbVBAvdNr", QStringLiteral("Legg til VB avd.nr.:"));
    edVBAvdNr = Named(new QLineEdit(gbVismaBusiness), "edVBAvdNr");
    edVBAvdNr->hide();
    cbVBAlleEiereISammeFil = Box(gbVismaBusiness, "cbVBAlleEiereISammeFil", QStringLiteral("Alle eiere i samme fil"));
    cbVBBrukTilpassetRutine = Box(gbVismaBusiness, "cbVBBrukTilpassetRutine", QStringLiteral("Bruk tilpasset rutine"));
    for (QWidget* w : std::initializer_list<QWidget*>{cbVBFilFormat, cbVBIkkeTaMedVarekostnad, cbVBKunderTilEgenFil, cbVBAvdNr,
                                                       edVBAvdNr, cbVBAlleEiereISammeFil, cbVBBrukTilpassetRutine})
        vb->addWidget(w);
    grid->addWidget(gbVismaBusiness, 3, 0);

    gbVismaGlobal = Named(new QGroupBox(QStringLiteral("Visma Global"), page), "gbVismaGlobal");
    auto* vg = new QFormLayout(gbVismaGlobal);
    lblVismaKlient = Named(new QLabel(QStringLiteral("Klient:"), gbVismaGlobal), "lblVismaKlient");
    edVismaKlient = Named(new QLineEdit(gbVismaGlobal), "edVismaKlient");
    teBapi = Named(new QLineEdit(gbVismaGlobal), "teBapi");
    teBapi->setEchoMode(QLineEdit::Password);
    cbVGEgenBuntForHverKundetype = Box(gbVismaGlobal, "cbVGEgenBuntForHverKundetype", QStringLiteral("Ny bunt for hver kundetype"));
    cbBrukAvdIReskontro = Box(gbVismaGlobal, "cbBrukAvdIReskontro", QStringLiteral("Bruk avdeling i reskontro"));
    vg->addRow(lblVismaKlient, edVismaKlient);
    vg->addRow(QStringLiteral("Bapi:"), teBapi);
    vg->addRow(cbVGEgenBuntForHverKundetype);
    vg->addRow(cbBrukAvdIReskontro);
    grid->addWidget(gbVismaGlobal, 3, 1);

    gbDISystemer = Named(new QGroupBox(QStringLiteral("DI-Regnskap"), page), "gbDISystemer");
    auto* di = new QFormLayout(gbDISystemer);
    teDIKundenrPrefix = Named(new QLineEdit(QStringLiteral("1"), gbDISystemer), "teDIKundenrPrefix");
    cbDIIkkeBrukAvdOgProsjekt = Box(gbDISystemer, "cbDIIkkeBrukAvdOgProsjekt", QStringLiteral("Ikke bruk avdeling og prosjekt"));
    cbDINyInnbetBuntPrMnd = Box(gbDISystemer, "cbDINyInnbetBuntPrMnd", QStringLiteral("Ny innbetalingsbunt pr. mnd."));
    di->addRow(QStringLiteral("Kundenr. prefix:"), teDIKundenrPrefix);
    di->addRow(cbDIIkkeBrukAvdOgProsjekt);
    di->addRow(cbDINyInnbetBuntPrMnd);
    grid->addWidget(gbDISystemer, 4, 0);

    gbXLedger = Named(new QGroupBox(QStringLiteral("XLedger"), page), "gbXLedger");
    auto* xl = new QVBoxLayout(gbXLedger);
    cbXLBrukTilpassetRutine = Box(gbXLedger, "cbXLBrukTilpassetRutine", QStringLiteral("Bruk tilpasset rutine"));
    cbXLIkkeOverforForetaksnr = Box(gbXLedger, "cbXLIkkeOverforForetaksnr", QStringLiteral("Ikke overfør foretaksnummer"));
    cbXLIkkeOverforTelefon = Box(gbXLedger, "cbXLIkkeOverforTelefon", QStringLiteral("Ikke overfør telefonnummer"));
    xl->addWidget(cbXLBrukTilpassetRutine);
    xl->addWidget(cbXLIkkeOverforForetaksnr);
    xl->addWidget(cbXLIkkeOverforTelefon);
    grid->addWidget(gbXLedger, 4, 1);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Forklaring:"), page), "GroupBox1");
    auto* gl = new QVBoxLayout(GroupBox1);
    gl->addWidget(new QLabel(QStringLiteral("Overfører alle nye fakturaer siden forrige eksport."), GroupBox1));
    grid->addWidget(GroupBox1, 5, 0, 1, 2);
    pbStatus = Named(new QProgressBar(page), "pbStatus");
    pbStatus->hide();
    grid->addWidget(pbStatus, 6, 0, 1, 2);
}

void TTilRegnskapDlgForm::BuildAccountPage(QWidget* page)
{
    auto* layout = new QFormLayout(page);
    for (const TKontoOppsett& k : KontoOppsett()) {
        auto* e = new QLineEdit(k.Initial, page);
        e->setObjectName(k.Edit);
        KontoEdits.insert(k.Key, e);
        layout->addRow(k.Key, e);
    }
    layout->addRow(new QLabel(QStringLiteral("(Standard salgskontoer blir benyttet for fakturalinjer som inneholder varer "
                                             "uten tilhørende salgskonto.)"),
                              page));
    // The VAT codes' ids in the accounting system, on the data module's VAT codes.
    grMvakode = new TGrid(page, QStringLiteral("grMvakode"));
    viewMvakode = grMvakode->AddView(QStringLiteral("viewMvakode"));
    const std::tuple<const char*, const char*, bool> mva[] = {
        {"Mva_ID", "Mva kode", false}, {"Mva_Sats", "Mva Sats", false}, {"Mva_EksportID", "Eksport Mva ID", true}};
    for (const auto& [field, caption, editing] : mva) {
        TGridColumn* c = viewMvakode->CreateColumn(QStringLiteral("col%1").arg(QLatin1String(field)), QLatin1String(field));
        c->SetCaption(QString::fromLatin1(caption));
        c->SetEditing(editing);
    }
    layout->addRow(QStringLiteral("Oversetting av momskoder:"), grMvakode);
    for (const QString& name : ostrel::accounting::tilregnskapdlg::TypeEdits()) {
        auto* e = new QLineEdit(page);
        e->setObjectName(name);
        TypeEdits.insert(name, e);
        layout->addRow(name.mid(2), e);
    }
}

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
    lcbFtpServer->setVisible(s.Ftp && cbFTP->isChecked());
}

void TTilRegnskapDlgForm::Prepare()
{
    if (dmDataModul)
        Hoved_VU_ID = dmDataModul->Hoved_Vu_Id;
    if (Hoved_VU_ID.isEmpty())
        Hoved_VU_ID = QStringLiteral("NOK");
    TilDato->setDate(QDate::currentDate());
    TilDatoIB->setDate(QDate::currentDate());
    TilTid->setTime(QTime(23, 59, 59));
    TilTidIB->setTime(QTime(23, 59, 59));
    if (dmDataModul && dmDataModul->Mvakode) {
        if (!dmDataModul->Mvakode->Active())
            dmDataModul->Mvakode->Open();
        viewMvakode->SetDataSet(dmDataModul->Mvakode);
    }
    LoadAccountSetup();
    FPrepared = true;
}

void TTilRegnskapDlgForm::FormShow()
{
    TGenericDlgForm::FormShow();
    if (FPrepared)
        return;
    NoGUI = false;
    Prepare();
    FilformatComboBox->setCurrentIndex(0);
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(objectName()));
    ReadSettings(*settings);
    ApplyVisibility();
}

void TTilRegnskapDlgForm::ReadSettings(QSettings& s)
{
    using ostrel::ui::StoredBool;
    using ostrel::ui::StoredInt;
    using ostrel::ui::StoredValue;
    const int format = FilformatComboBox->findText(StoredValue(s, QStringLiteral("FilformatComboBox")).toString());
    FilformatComboBox->setCurrentIndex(format < 0 ? 0 : format);
    SetOptions(
        this, &TOption::UserKey, [&s](const TOption& o) { return StoredBool(s, o.UserKey).value_or(o.Default.toBool()); },
        [&s](const TOption& o) { return StoredValue(s, o.UserKey).toString(); });
    auto text = [&s](const char* name) { return StoredValue(s, QString::fromLatin1(name)).toString(); };
    UniMicroFileName = text("UniMicroFileName");
    VismaBusinessFileName = text("VismaBusinessFileName");
    MamutFileName = text("MamutFileName");
    XLedgerFilename = text("XledgerFileName");
    SetTexts(TypeEdits, TypeTexts(text("InnbetalingPosteringsType"), [&s](const QString& edit) { return StoredValue(s, edit); }));
    SetKundeEksport(KundeEksportValg(StoredValue(s, QStringLiteral("KundeEksport"))));
    cbVBFilFormat->setCurrentIndex(std::clamp(StoredInt(s, QStringLiteral("cbVBFilFormat")).value_or(0), 0, 2));
    OpenFtpServers(text("FTPFakturaEksportServer"));
}

void TTilRegnskapDlgForm::SetKundeEksport(int choice)
{
    (choice == 1 ? AlleKunder : choice == 2 ? IngenKunder : NyeKunder)->setChecked(true);
}

int TTilRegnskapDlgForm::KundeEksport() const
{
    return AlleKunder->isChecked() ? 1 : IngenKunder->isChecked() ? 2 : 0;
}

void TTilRegnskapDlgForm::WriteSettings(QSettings& s) const
{
    using ostrel::ui::StoreValue;
    StoreValue(s, QStringLiteral("FilformatComboBox"), FilformatComboBox->currentText());
    for (const TOption& o : Options()) {
        if (o.UserKey.isEmpty())
            continue;
        if (const auto* box = qobject_cast<QCheckBox*>(NamedChild<QWidget>(this, o.Widget)))
            StoreValue(s, o.UserKey, box->isChecked() ? 1 : 0);
        else
            StoreValue(s, o.UserKey, NamedChild<QLineEdit>(this, o.Widget)->text());
    }
    StoreValue(s, QStringLiteral("UniMicroFileName"), UniMicroFileName);
    StoreValue(s, QStringLiteral("VismaBusinessFileName"), VismaBusinessFileName);
    StoreValue(s, QStringLiteral("MamutFileName"), MamutFileName);
    StoreValue(s, QStringLiteral("XledgerFileName"), XLedgerFilename);
    for (auto it = TypeEdits.begin(); it != TypeEdits.end(); ++it)
        StoreValue(s, it.key(), it.value()->text());
    StoreValue(s, QStringLiteral("InnbetalingPosteringsType"), TypeEdits.value(QStringLiteral("teInnbetPosteringstype"))->text());
    StoreValue(s, QStringLiteral("KundeEksport"), KundeEksport());
    StoreValue(s, QStringLiteral("cbVBFilFormat"), cbVBFilFormat->currentIndex());
    StoreValue(s, QStringLiteral("FTPFakturaEksportServer"), lcbFtpServer->currentData().toString());
}

void TTilRegnskapDlgForm::OpenFtpServers(const QString& selected)
{
    lcbFtpServer->clear();
    auto q = kFtpServere.Open();
    for (q->First(); !q->Eof(); q->Next())
        lcbFtpServer->addItem(q->FieldByName(QStringLiteral("Eds_ID"))->AsString(), q->FieldByName(QStringLiteral("Eds_ID"))->AsString());
    lcbFtpServer->setCurrentIndex(selected.isEmpty() ? -1 : lcbFtpServer->findData(selected));
}

void TTilRegnskapDlgForm::FormClose()
{
    CloseLog();
    if (!NoGUI && FPrepared) {
        auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(objectName()));
        WriteSettings(*settings);
        ostrel::ui::RunGuarded([this] { SaveAccountSetup(); });
    }
    TGenericDlgForm::FormClose();
}

void TTilRegnskapDlgForm::LoadAccountSetup()
{
    QHash<QString, QString> stored;
    auto q = kKontoplan.Open();
    for (q->First(); !q->Eof(); q->Next())
        stored.insert(q->FieldByName(QStringLiteral("Kp_Id"))->AsString().toLower(), q->FieldByName(QStringLiteral("Kp_Konto"))->AsString());
    SetTexts(KontoEdits, ShownAccounts(stored, Texts(KontoEdits)));
    // What the page showed: a key without a row that still shows its initial account is no change.
    FLoadedAccounts.clear();
    for (auto it = KontoEdits.begin(); it != KontoEdits.end(); ++it)
        FLoadedAccounts.insert(it.key(), it.value()->text().trimmed());
}

void TTilRegnskapDlgForm::SaveAccountSetup()
{
    if (viewMvakode->DataSet())
        viewMvakode->DataSet()->CheckBrowseMode();
    // Only what changed is written: the chart of accounts is the administrators' to keep.
    for (const auto& [key, text] : ChangedAccounts(FLoadedAccounts, Texts(KontoEdits))) {
        kLagreKonto.Exec({{QStringLiteral("Id"), key}, {QStringLiteral("Konto"), text}});
        FLoadedAccounts.insert(key, text);
    }
}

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
    v.Desimaltegn = QLocale::system().decimalPoint().at(0);
    v.NoGUI = NoGUI;
    v.NyeInnbetalinger = rbNyeInnbetalinger->isChecked();
    v.TilIB = QDateTime(TilDatoIB->date(), TilTidIB->time());
    v.FraBuntnr = FraBuntnr->text().trimmed().toInt();
    v.TilBuntnr = TilBuntnr->text().trimmed().toInt();
    v.InnbetalingerVist = gbInnbetalinger->isVisibleTo(this);
    v.VismaKlient = edVismaKlient->text().trimmed();
    v.Bapi = teBapi->text().trimmed();
    v.VGEgenBuntPrKundetype = cbVGEgenBuntForHverKundetype->isChecked();
    v.BrukAvdIReskontro = cbBrukAvdIReskontro->isChecked();
    v.PosterPrVaregruppe = CbPosterPrVaregruppe->isChecked();
    v.UseLeverandorfaktura = cbUseLeverandorfaktura->isChecked();
    v.EnPosteringPrBunt = cbOnlyOnePostingPerPaymentBatch->isChecked();
    if (dmDataModul) {
        v.Glodvik = dmDataModul->IsGlodvik();
        v.MailOrderDepartmentNo = dmDataModul->GetMailOrderDepartmentNo();
        v.MainDepartmentNo = std::max(0, dmDataModul->GetMainDepartmentNo());
    }
    v.Typer = Texts(TypeEdits);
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
    if (dmDataModul)
        v.BrukerId = dmDataModul->Bruker_ID;
    return v;
}

void TTilRegnskapDlgForm::WriteLog(const QString& aMessage, std::optional<TMsgDlgType> aMessageType)
{
    FLog << LogLine(QDateTime::currentDateTime(), aMessageType, aMessage);
}

void TTilRegnskapDlgForm::CloseLog()
{
    if (FLog.isEmpty())
        return;
    FLogFilename = GetExeNameWithExt(QStringLiteral("_Faktura.log"));
    QFile file(FLogFilename);
    // A log that cannot be written is left; the run itself has ended.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(LogFileBytes(FLog));
}

void TTilRegnskapDlgForm::ShowMessageOrLog(const QString& text, TMsgDlgType kind)
{
    if (NoGUI) {
        WriteLog(text, kind);
        return;
    }
    switch (kind) {
    case TMsgDlgType::mtWarning: ShowWarning(text); break;
    case TMsgDlgType::mtError: ShowError(text); break;
    case TMsgDlgType::mtInformation: ShowInformation(text); break;
    case TMsgDlgType::mtConfirmation: Dialogs().Show(TMsgDlgType::mtConfirmation, text); break;
    }
}

void TTilRegnskapDlgForm::Eksporter()
{
    SaveAccountSetup();
    Dispatch(false);
}

void TTilRegnskapDlgForm::Dispatch(bool unattended)
{
    const int format = FilformatComboBox->currentIndex();
    const TEksportValg valg = EksportFor(format, unattended);
    switch (valg.Vei) {
    case TEksportVei::Konsoll:
        std::fputs((valg.Tekst + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return;
    case TEksportVei::Melding: ShowMessageOrLog(valg.Tekst, TMsgDlgType::mtConfirmation); return;
    case TEksportVei::VelgFormat:
        ShowMessageOrLog(valg.Tekst, TMsgDlgType::mtConfirmation);
        FilformatComboBox->setFocus();
        return;
    case TEksportVei::Feil: throw Exception(valg.Tekst);
    case TEksportVei::Overforing: RunTransfer(format); return;
    case TEksportVei::VismaGlobal: RunVismaGlobal(unattended); return;
    case TEksportVei::DIRegnskap: RunDIRegnskap(); return;
    }
}

void TTilRegnskapDlgForm::RunTransfer(int format)
{
    QString& name = format == ffXledger       ? XLedgerFilename
                    : format == ffVismaBusiness ? VismaBusinessFileName
                    : format == ffUniMicro      ? UniMicroFileName
                                                : MamutFileName;
    const QString folder = format == ffUniMicro ? kEksportSti.Value({}).toString().trimmed() : QString();
    if (!folder.isEmpty()) {
        // The installation's export folder takes the file without a question.
        name = ExportFolderFile(folder, kHovedAvdeling.Value({}).toInt(), QDateTime::currentDateTime(), {}, QStringLiteral(".txt"));
    } else if (!NoGUI) {
        const TImportfil fil = ImportfilFor(format);
        const std::optional<QString> chosen = ostrel::ui::Shell().SaveFileName(this, fil.Caption, name, fil.Filter);
        if (!chosen || chosen->isEmpty())
            return;
        name = WithSuffix(*chosen, fil.Suffix);
    }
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
    const QString folder = kEksportSti.Value({}).toString().trimmed();
    auto fileFor = [this, &folder](const QString& word) -> std::optional<QString> {
        const QDateTime now = QDateTime::currentDateTime();
        if (!folder.isEmpty())
            return ExportFolderFile(folder, kHovedAvdeling.Value({}).toInt(), now, word, QStringLiteral(".xml"));
        const QString proposed = DIProposedFile(now, word);
        // An unattended run asks nobody: the file goes beside the run's other files.
        if (NoGUI)
            return QFileInfo(VismaBusinessFileName).dir().filePath(proposed);
        const TImportfil fil = ImportfilFor(ffDIRegnskap);
        const std::optional<QString> chosen = ostrel::ui::Shell().SaveFileName(this, fil.Caption, proposed, fil.Filter);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        return WithSuffix(*chosen, fil.Suffix);
    };
    RunFileTransfer(false, [&fileFor](TRegnskapOverforing& transfer) { return transfer.DIRegnskap(fileFor); });
}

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
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    TOverforingResultat result;
    {
        ShowExportProgress(true);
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

void TTilRegnskapDlgForm::RunVismaGlobal(bool unattended)
{
    TVismaGlobalOverforing transfer(ostrel::db::kMainConnection, Valg(),
                                    [this](const QString& text, TMsgDlgType kind) { ShowMessageOrLog(text, kind); });
    transfer.StatusLabel = EksportererKunde2Label;
    transfer.Progress = pbStatus;
    transfer.Log = &FLog;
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
    if (!cbFTP->isChecked() || lcbFtpServer->currentIndex() < 0)
        return;
    const QString server = lcbFtpServer->currentData().toString();
    std::unique_ptr<TfrmFTPOverforing> window(new TfrmFTPOverforing(this));
    window->NoGUI = NoGUI;
    window->ExecuteForServer(server, files);
}

void TTilRegnskapDlgForm::FixMva()
{
    const QString text = edFakturanummer->text().trimmed();
    const std::optional<int> nr = TypedInvoiceNumber(text);
    if (!nr || kFinnFaktura.Value({{QStringLiteral("Nr"), *nr}}).toInt() == 0) {
        ShowMessageOrLog(QStringLiteral("Kunne ikke finne fakturanumer %1").arg(text), TMsgDlgType::mtWarning);
        return;
    }
    try {
        kKorrigerMva.Exec({{QStringLiteral("Nr"), *nr}});
    } catch (const Exception& e) {
        ShowMessageOrLog(QStringLiteral("Kunne ikke korrigere MVA-sats på fakturanumer %1: %2").arg(text, e.Message()),
                         TMsgDlgType::mtError);
        return;
    }
    ShowMessageOrLog(QStringLiteral("Fakturanumer %1 er korrigert.").arg(text), TMsgDlgType::mtInformation);
}

void TTilRegnskapDlgForm::Execute()
{
    QSettings ini(GetExeNameWithExt(QStringLiteral(".ini")), QSettings::IniFormat);
    Prepare();
    FilformatComboBox->setCurrentIndex(0);
    NoGUI = true;
    hide();
    const int format = ini.value(QStringLiteral("File/Filformat"), -1).toInt();
    FilformatComboBox->setCurrentIndex(format >= 0 && format < FilformatComboBox->count() ? format : -1);
    SetOptions(
        this, &TOption::IniKey, [&ini](const TOption& o) { return IniFlag(ini.value(o.IniKey, o.Default.toBool() ? 1 : 0)); },
        [&ini](const TOption& o) { return ini.value(o.IniKey, o.Default).toString(); });
    cbVBFilFormat->setCurrentIndex(std::clamp(ini.value(QStringLiteral("VismaBusiness/VBFilFormat"), 0).toInt(), 0, 2));
    Hoved_VU_ID = ini.value(QStringLiteral("Accounting/Valuta"), QStringLiteral("NOK")).toString();
    SetTexts(TypeEdits, TypeTexts(ini.value(QStringLiteral("Accounting/InnbetalingPosteringsType"), QStringLiteral("40")).toString(),
                                  [&ini](const QString& edit) { return ini.value(QStringLiteral("Accounting/") + edit.mid(2)); }));
    SetKundeEksport(KundeEksportValg(ini.value(QStringLiteral("Accounting/KundeEksport"), 0)));
    const QString file = UnattendedFileName(ini.value(QStringLiteral("File/Path")).toString(), TilDato->date());
    UniMicroFileName = VismaBusinessFileName = MamutFileName = XLedgerFilename = file;
    OpenFtpServers(ini.value(QStringLiteral("FTP/FTPFakturaEksportServer")).toString());
    ApplyVisibility();
    TilTid->setTime(QTime(23, 59, 59, 998));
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
