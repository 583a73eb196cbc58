/*
 * Lets the user pick a stored report for a purchase order and print it, and on request archives or
 * mails it as pdf and spreadsheet. Execute takes the order window as host and shows the dialog;
 * the print button runs SkrivUt, which does all the work in one pass. The report list belongs to
 * frmRapport, but its grid is shown on this dialog's page and handed back while the advanced
 * window is open. FFiles gathers the files a run has produced, and the mail step attaches them.
 * The report used last is kept in the user's settings and selected next time.
 */
#include "tvelgbestillingsrapportform.h"

#include "tvelgbestillingsrapportformrules.h"

#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/report/reportlayout.h"
#include "core/report/tfrmrapport.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/tfrmsendbyemail.h"
#include "core/ui/windowsettings.h"
#include "core/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using namespace ostrel::purchasing;

namespace {

const QString kCategory = QStringLiteral("BESTILLING");

const TStatement kLeverandor{{.Name = "TVelgBestillingsrapportForm.Leverandor",
                              .SQL = "select Be_Le_ID from Bestilling where Be_ID = :Be",
                              .Params = {{"Be", TParamType::Integer}}}};
// A select run for its effect: the database function marks the order as sent, and SkrivUt ignores
// the value it returns.
const TStatement kMerkSendt{{.Name = "TVelgBestillingsrapportForm.MerkSendt",
                             .SQL = "select dbo.BestillingMerkSendt(:Be)",
                             .Params = {{"Be", TParamType::Integer}}}};
const TStatement kProfilTekst{{.Name = "TVelgBestillingsrapportForm.ProfilTekst",
                               .SQL = "select Epp_Emne::text as Epp_Emne, Epp_Tekst::text as Epp_Tekst from EpostProfil where Epp_ID = :Epp",
                               .Params = {{"Epp", TParamType::Integer}}}};
// One row per order line, in order of entry. Lines with status 4 are left out, while a line
// without status counts as 0 and stays. Belop is quantity times price less the discount in
// percent: 10 at 99.50 with 15 percent gives 845.75. Nulls count as 0 in that sum only; the Pris
// and RabattSats columns still come out null.
const TStatement kLinjer{{.Name = "TVelgBestillingsrapportForm.Linjer",
                          .SQL = R"(select bl.BL_Va_ID::text as Varenr, v.Va_Navn::text as Varenavn, bl.Bl_Enhet::text as Enhet,
       bl.BL_Bestilt as Bestilt, bl.BL_Levert as Levert, bl.BL_Pris as Pris, bl.Bl_RabattSats as RabattSats,
       round(coalesce(bl.BL_Bestilt, 0) * coalesce(bl.BL_Pris, 0) * (1 - coalesce(bl.Bl_RabattSats, 0) / 100), 2) as Belop,
       bl.BL_SendesDato as SendesDato, bl.BL_ForventetInnDato as ForventetInnDato
  from Bestillingslinje bl
  left join Vare v on v.Va_ID = bl.BL_Va_ID
 where bl.BL_Be_ID = :Be and coalesce(bl.BL_Status, 0) <> 4
 order by bl.BL_ID)",
                          .Params = {{"Be", TParamType::Integer}}}};
// Per product (style): an article without a product stands for itself.
const TStatement kPrProdukt{{.Name = "TVelgBestillingsrapportForm.PrProdukt",
                             .SQL = R"(select x.Produkt as Varenr, min(x.Navn) as Varenavn, sum(x.Bestilt) as Bestilt,
       sum(x.Levert) as Levert, sum(x.Belop) as Belop
  from (select coalesce(v.Va_P_ID::text, bl.BL_Va_ID::text) as Produkt, coalesce(p.P_Navn, v.Va_Navn)::text as Navn,
               coalesce(bl.BL_Bestilt, 0) as Bestilt, coalesce(bl.BL_Levert, 0) as Levert,
               round(coalesce(bl.BL_Bestilt, 0) * coalesce(bl.BL_Pris, 0) * (1 - coalesce(bl.Bl_RabattSats, 0) / 100), 2) as Belop
          from Bestillingslinje bl
          left join Vare v on v.Va_ID = bl.BL_Va_ID
          left join Produkt p on p.P_Id = v.Va_P_ID
         where bl.BL_Be_ID = :Be and coalesce(bl.BL_Status, 0) <> 4) x
 group by x.Produkt
 order by x.Produkt)",
                             .Params = {{"Be", TParamType::Integer}}}};

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Shared by SelectDefaultReport and StoreDefaultReport, so that the name is read from the place it
// was written to.
QString SettingsGroup()
{
    return ostrel::ui::WindowKey(QStringLiteral("TVelgBestillingsrapportForm")) + QStringLiteral("/Settings");
}

// Keeps a null apart from zero: a missing price goes to the sheet as an empty value, not as 0.
QVariant Amount(const TField* f)
{
    return f->IsNull() ? QVariant() : QVariant::fromValue(f->AsCurrency());
}

QVariant Date(const TField* f)
{
    return f->IsNull() ? QVariant() : QVariant(f->AsDateTime());
}

} // namespace

TVelgBestillingsrapportForm::TVelgBestillingsrapportForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("VelgBestillingsrapportForm"));
    setWindowTitle(QStringLiteral("Velg bestillingsrapport"));
    resize(560, 620);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcUtskrift"));
    tsUtskrift = new QWidget(pages);
    tsUtskrift->setObjectName(QStringLiteral("tsUtskrift"));
    pages->addTab(tsUtskrift, QStringLiteral("Utskrift av bestilling"));
    // Kept as a member because PlaceList puts the report grid into this layout again after each
    // visit to the advanced window.
    FListPlace = new QVBoxLayout(tsUtskrift);
    auto* info = new QLabel(QStringLiteral("Velg en rapport fra listen nedenfor, og klikk Skriv ut."), tsUtskrift);
    info->setObjectName(QStringLiteral("lblInfo"));
    FListPlace->addWidget(info);

    auto* choices = new QGridLayout;
    cbPreview = NewCheck(tsUtskrift, "cbPreview", QStringLiteral("&Vis på skjerm"));
    cbPreview->setChecked(true);
    cbIkkeVisPris = NewCheck(tsUtskrift, "cbIkkeVisPris", QStringLiteral("Ikke vis pris"));
    cbSkjulSendesDato = NewCheck(tsUtskrift, "cbSkjulSendesDato", QStringLiteral("Ikke vis \"Sendes dato\""));
    cbLagrePdf = NewCheck(tsUtskrift, "cbLagrePdf", QStringLiteral("Lagre pdf versjon i dokument arkivet samtidig"));
    cbLagreExcel = NewCheck(tsUtskrift, "cbLagreExcel", QStringLiteral("Lagre Excel versjon i dokument arkivet samtidig"));
    cbPrProdukt = NewCheck(tsUtskrift, "cbPrProdukt", QStringLiteral("Vis pr. produkt (style) i Excel"));
    cbSendEpost = NewCheck(tsUtskrift, "cbSendEpost", QStringLiteral("Send filer (pdf og xls) som vedlegg i e-post:"));
    edtEpost = new QLineEdit(tsUtskrift);
    edtEpost->setObjectName(QStringLiteral("edtEpost"));
    cbEpostProfil = new QComboBox(tsUtskrift);
    cbEpostProfil->setObjectName(QStringLiteral("cbEpostProfil"));
    ostrel::ui::BindLookup(cbEpostProfil, QStringLiteral("EpostProfil"));
    // The seven check boxes take rows 0 to 6 across both columns, which leaves row 7 for the
    // address and the mail profile side by side.
    int row = 0;
    for (QCheckBox* c : {cbPreview, cbIkkeVisPris, cbSkjulSendesDato, cbLagrePdf, cbLagreExcel, cbPrProdukt, cbSendEpost})
        choices->addWidget(c, row++, 0, 1, 2);
    choices->addWidget(edtEpost, row, 0);
    choices->addWidget(cbEpostProfil, row, 1);
    FListPlace->addLayout(choices);

    btnAvansert = new QPushButton(QStringLiteral("Avansert"), this);
    btnAvansert->setObjectName(QStringLiteral("btnAvansert"));
    btnSkrivUt = new QPushButton(QStringLiteral("Skriv ut"), this);
    btnSkrivUt->setObjectName(QStringLiteral("btnSkrivUt"));
    btnSkrivUt->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAvansert);
    buttons->addStretch();
    buttons->addWidget(btnSkrivUt);
    buttons->addWidget(btnAvbryt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    // The order matters: PlaceList needs the grid that frmRapport owns, and the default report is
    // located in that form's list.
    frmRapport = new TfrmRapport(this, kCategory);
    PlaceList();
    SelectDefaultReport();

    // UpdateEnabled reads these two boxes and no others, so the rest need no connection.
    for (QCheckBox* c : {cbLagreExcel, cbSendEpost})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    // Listens to clicked, not toggled, so the profile list drops down when the user ticks the box
    // but not when code sets it.
    connect(cbSendEpost, &QCheckBox::clicked, this, [this](bool on) {
        if (on && isVisible())
            cbEpostProfil->showPopup();
    });
    connect(btnAvansert, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Avansert(); }));
    // mrOk is set only after SkrivUt has returned. If it throws, for instance because no report is
    // chosen, that line is skipped and Execute doesn't record a success.
    connect(btnSkrivUt, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
        SkrivUt();
        SetModalResult(TModalResult::mrOk);
    }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // No box has been toggled yet, so the starting state has to be set by hand: address, profile
    // and the per-product choice begin disabled.
    UpdateEnabled();
}

TVelgBestillingsrapportForm::~TVelgBestillingsrapportForm() = default;

// Shows the dialog modally for the order in window and keeps the outcome in FResult. The pointer
// is stored, not owned, and SkrivUt uses it for the order number and the reload, so the window
// must outlive the dialog's run.
void TVelgBestillingsrapportForm::Execute(IPurchaseOrderHost* window)
{
    FHost = window;
    edtEpost->setText(window->LeverandorEPost());
    // A stored report may address the window's datasets by name; the standard one reads the
    // order by its number.
    frmRapport->SetDatabaseOwner(dynamic_cast<QObject*>(window));
    // Set here although SkrivUt sets it again, because Avansert opens the report window without
    // passing through SkrivUt.
    frmRapport->SetParamValue(QStringLiteral("Be_ID"), window->Be_ID());
    FResult = ShowModal() == TModalResult::mrOk;
}

// Moves the report grid from frmRapport to this page, at position 1 between the information text
// and the choices, with the stretch that lets it take the spare height. Qt hides a widget when its
// parent changes, hence the show() at the end.
void TVelgBestillingsrapportForm::PlaceList()
{
    frmRapport->dbgFormular->setParent(tsUtskrift);
    FListPlace->insertWidget(1, frmRapport->dbgFormular, 1);
    frmRapport->dbgFormular->show();
}

// The advanced window needs its own grid, so the list goes back before it opens and is fetched
// again once it closes.
void TVelgBestillingsrapportForm::Avansert()
{
    frmRapport->TakeBackList();
    frmRapport->ShowModal();
    PlaceList();
}

void TVelgBestillingsrapportForm::UpdateEnabled()
{
    // A spreadsheet is written for the archive or for the mail, so either choice makes the
    // per-product layout relevant.
    cbPrProdukt->setEnabled(cbLagreExcel->isChecked() || cbSendEpost->isChecked());
    edtEpost->setEnabled(cbSendEpost->isChecked());
    cbEpostProfil->setEnabled(cbSendEpost->isChecked());
}

void TVelgBestillingsrapportForm::SelectDefaultReport()
{
    const auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SettingsGroup());
    const QString name = ostrel::ui::StoredValue(*settings, QStringLiteral("DefaultReport")).toString();
    // When the stored name is empty or no longer in the list, the first report is selected
    // instead, provided the list is open.
    if (!frmRapport->LocateReport(name) && frmRapport->qryRapportListe->Active())
        frmRapport->qryRapportListe->First();
}

void TVelgBestillingsrapportForm::StoreDefaultReport(const QString& name)
{
    const auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SettingsGroup());
    ostrel::ui::StoreValue(*settings, QStringLiteral("DefaultReport"), name);
}

// Runs the chosen report, then deals with its files in a fixed order: pdf, spreadsheet, mail, sent
// mark, stored default. An exception in any step skips those after it. The host and the report are
// checked before anything is changed.
void TVelgBestillingsrapportForm::SkrivUt()
{
    if (!FHost)
        throw Exception(QStringLiteral("Du må først vise den bestillingen du ønsker å skrive ut."));
    const QString name = frmRapport->CurrentReportName();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Du må velge en rapport først"));
    const int beId = FHost->Be_ID();
    // Empties the list from an earlier run, whose files would otherwise be attached again.
    FFiles.clear();

    // Copied into plain values because the hook captures them and stays in frmRapport after this
    // method has returned.
    const bool ikkeVisPris = cbIkkeVisPris->isChecked(), skjulSendesDato = cbSkjulSendesDato->isChecked();
    frmRapport->BeforePrint = [ikkeVisPris, skjulSendesDato](ostrel::report::TReportLayout& layout) {
        for (auto& band : layout.Bands)
            for (auto& item : band.Items)
                if (HiddenByChoice(item.Name, ikkeVisPris, skjulSendesDato))
                    item.Enabled = false;
    };
    // The report window has a preview box of its own, and the run goes through that window.
    frmRapport->cbPreview->setChecked(cbPreview->isChecked());
    // Mailing needs the pdf even when it isn't to be archived.
    const bool pdfWanted = cbLagrePdf->isChecked() || cbSendEpost->isChecked();
    // Assigned in both cases: the empty name clears one left by an earlier run that did want a
    // pdf.
    frmRapport->PdfFileNameToCreate =
        pdfWanted ? OrderFileName(GetDocumentsFolder(), beId, QStringLiteral(".pdf")) : QString();
    frmRapport->SetParamValue(QStringLiteral("Be_ID"), beId);
    frmRapport->LocateAndRunReport(name);

    // Read back after the run, and used only if the file is on disk, so a report that produced no
    // pdf adds nothing to the archive or the mail.
    const QString pdf = pdfWanted ? frmRapport->PdfFileNameToCreate : QString();
    if (!pdf.isEmpty() && QFileInfo::exists(pdf)) {
        FFiles << pdf;
        if (cbLagrePdf->isChecked())
            AddToArchive(beId, pdf);
    }
    if (cbLagreExcel->isChecked() || cbSendEpost->isChecked()) {
        const QString xls = WriteSpreadsheet(beId);
        if (QFileInfo::exists(xls)) {
            FFiles << xls;
            if (cbLagreExcel->isChecked())
                AddToArchive(beId, xls);
        }
    }
    // Comes after both files, since the attachments are taken from FFiles as it stands now.
    if (cbSendEpost->isChecked())
        Mail(beId, AttachmentList(FFiles));
    // Saving or mailing the pdf marks the order as sent; printing alone, or saving only the
    // spreadsheet, doesn't. The reload follows the mark so that the order window reads the new
    // state.
    if (pdfWanted) {
        kMerkSendt.Value({{"Be", beId}});
        FHost->ReloadPurchaseOrder();
    }
    // Last, so that a report whose run threw doesn't become the default.
    StoreDefaultReport(name);
}

// Writes the order's lines, or its products, to an .xls file and returns the path. An order
// without lines still gets a file, made from an empty row list.
QString TVelgBestillingsrapportForm::WriteSpreadsheet(int beId)
{
    const bool perProduct = cbPrProdukt->isChecked();
    // Both queries round Belop per line before any summing, so the product amounts add up to the
    // same total as the lines.
    const auto lines = (perProduct ? kPrProdukt : kLinjer).Open({{"Be", beId}});
    QList<TPurchaseSheetRow> rows;
    for (lines->First(); !lines->Eof(); lines->Next()) {
        TPurchaseSheetRow r;
        r.Varenr = lines->FieldByName(QStringLiteral("Varenr"))->AsString();
        r.Varenavn = lines->FieldByName(QStringLiteral("Varenavn"))->AsString();
        r.Bestilt = Amount(lines->FieldByName(QStringLiteral("Bestilt")));
        r.Levert = Amount(lines->FieldByName(QStringLiteral("Levert")));
        r.Belop = Amount(lines->FieldByName(QStringLiteral("Belop")));
        // These columns exist only in kLinjer; for products the row's fields keep their defaults,
        // and perProduct tells PurchaseSheet which kind it gets.
        if (!perProduct) {
            r.Enhet = lines->FieldByName(QStringLiteral("Enhet"))->AsString();
            r.Pris = Amount(lines->FieldByName(QStringLiteral("Pris")));
            r.RabattSats = Amount(lines->FieldByName(QStringLiteral("RabattSats")));
            r.SendesDato = Date(lines->FieldByName(QStringLiteral("SendesDato")));
            r.ForventetInnDato = Date(lines->FieldByName(QStringLiteral("ForventetInnDato")));
        }
        rows << r;
    }
    const QString file = OrderFileName(GetDocumentsFolder(), beId, QStringLiteral(".xls"));
    ostrel::exporting::WriteXls(PurchaseSheet(beId, perProduct, rows), file);
    return file;
}

// Uses the archive's own form without showing it. SetIds comes first, so that the file is added
// under this order's number.
void TVelgBestillingsrapportForm::AddToArchive(int beId, const QString& file)
{
    auto archive = std::make_unique<TfrmDocumentInfo>(this);
    archive->hide();
    archive->SetIds(beId, QStringLiteral("Bestilling"), QStringLiteral("DokumentEier"), QStringLiteral("Be_Id"));
    archive->AddFiles({file}, false, QString());
}

// Sends through the chosen mail profile, or opens the mail window with address and attachments
// filled in when there is none. The mail is tied to the order's supplier, not to the order.
void TVelgBestillingsrapportForm::Mail(int beId, const QString& attachments)
{
    auto mail = std::make_unique<TfrmSendByEMail>(this);
    mail->SetOstrelContext(QStringLiteral("le"));
    mail->OstrelId = kLeverandor.Value({{"Be", beId}}).toInt();
    // No selection gives null and becomes 0, which leads to the mail window below.
    const int profile = cbEpostProfil->currentData().isNull() ? 0 : cbEpostProfil->currentData().toInt();
    if (profile > 0) {
        const auto texts = kProfilTekst.Open({{"Epp", profile}});
        mail->SendWithProfile(profile, edtEpost->text().trimmed(), texts->FieldByName(QStringLiteral("Epp_Emne"))->AsString(),
                              texts->FieldByName(QStringLiteral("Epp_Tekst"))->AsString(), attachments, true);
        return;
    }
    mail->ledTo->setText(edtEpost->text().trimmed());
    mail->ledAttachment->setText(attachments);
    mail->ShowModal();
}
