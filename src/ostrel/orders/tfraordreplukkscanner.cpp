/*
 * Turns scanned codes and typed quantities into picked quantities on the lines of an order.
 * ProcessScan has the model interpret the code and find the article, moves to its line or adds an
 * extra one, and puts the quantity in edLevert, from where CommitQuantity writes it to the line.
 * Va_Id_Changed and Ol_Levert_Changed mark input not yet handled, so that Enter and a loss of
 * focus do not process the same text twice. Ordrelinje has to be set before Initialize, which
 * connects to it and creates the dialogs that ProcessScan uses.
 */
#include "tfraordreplukkscanner.h"

#include "ui_tfraordreplukkscanner.h"

#include "plukkscannermodel.h"
#include "plukkscannerrules.h"
#include "scansounds.h"
#include "tdecodeean128.h"
#include "tfrmekstralevertdlg.h"
#include "tfrmfeilkvantumlevertdlg.h"
#include "tfrmhentibutikkordrelinkdlg.h"
#include "tfrmnumpad.h"
#include "tfrmvelgvare2.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/valuetext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace ostrel::orders;
using ostrel::ui::Guarded;

namespace {

// The lowest byte is red, the reverse of the usual RGB order: 0x0080FF gives red 255, green 128
// and blue 0.
QColor FraBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Up to four decimals without trailing zeros, so 3.0000 reads 3.
QString Antalltekst(TCurrency c)
{
    return ostrel::FormatFloat(QStringLiteral("0.####"), c);
}

} // namespace

TfraOrdrePlukkScanner::TfraOrdrePlukkScanner(QWidget* parent)
    : TfraGeneric(parent), ui(std::make_unique<Ui::TfraOrdrePlukkScanner>()), FModel(std::make_unique<TPlukkScannerModel>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("fraOrdrePlukkScanner"));
    pcMain = ui->pcMain;
    pcMain->tabBar()->hide();
    tsPlukk = ui->tsPlukk;
    teStrekkode = ui->teStrekkode;
    edBestilt = ui->edBestilt;
    edLevert = ui->edLevert;
    lblMessage = ui->lblMessage;
    cbAutoAppend = ui->cbAutoAppend;
    cbRetur = ui->cbRetur;
    cbLevertUlikBestilt = ui->cbLevertUlikBestilt;
    cbAutoLevert = ui->cbAutoLevert;
    cbGroupByStatus = ui->cbGroupByStatus;
    cbDeliverAsOrdered = ui->cbDeliverAsOrdered;
    cbNegativeAmount = ui->cbNegativeAmount;
    btnHideDetails = ui->btnHideDetails;
    pnlLevertErLikBestilt = ui->pnlLevertErLikBestilt;
    pnlLevertForLite = ui->pnlLevertForLite;
    pnlLevertForMye = ui->pnlLevertForMye;
    pnlEkstraLevert = ui->pnlEkstraLevert;
    pnlSplittPlukk = ui->pnlSplittPlukk;
    grMain = ui->grMain;
    viewMain = ui->viewMain;
    // Has to follow the assignments above, since FargeNokler() reads the panel members. Bakgrunn
    // takes its colours from the same FargeKode, which keeps this legend in step with the rows.
    for (const auto& [panel, farge] : FargeNokler())
        panel->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray; padding: 2px 8px")
                                 .arg(FraBgr(FargeKode(farge)).name()));
    viewMain->KeyFieldNames = QStringLiteral("OL_ID");
    // The columns are looked up later by these composed names, such as viewMainOl_Plukket, and
    // mostly used without a null check, so a name changed in PlukkKolonner() has to be changed
    // here as well.
    for (const TPlukkKolonne& k : PlukkKolonner()) {
        TGridColumn* c = viewMain->CreateColumn(QStringLiteral("viewMain") + QString::fromLatin1(k.Name), QString::fromLatin1(k.Field));
        c->SetCaption(QString::fromUtf8(k.Caption));
        c->SetVisible(k.Visible);
        c->SetEditing(k.Editing);
        if (k.Sum)
            c->SetSummary(TGridColumn::skSum);
    }
    // A line without a status is shown as status 4. The mode is read when the cell is drawn, so
    // the text follows a later change of it.
    viewMain->FindColumn(QStringLiteral("viewMainPlukkStatus"))->OnGetDisplayText = [this](const QVariant& v) {
        return PlukkStatusTekst(v.isNull() ? 4 : v.toInt(), FModel->Replenish);
    };
    if (TGridColumn* lokasjon = viewMain->FindColumn(QStringLiteral("viewMainLokasjon")))
        viewMain->SortBy(lokasjon, Qt::AscendingOrder);
    viewMain->OnGetCellBackground = [this](int record, const TGridColumn*) { return Bakgrunn(record); };

    // The scan box and the quantity box.
    connect(teStrekkode, &QLineEdit::textEdited, this, [this] { Va_Id_Changed = true; });
    // Enter counts only after the user has edited the text: textEdited is not sent for setText or
    // clear, so an article number put there by a double click on a line is not taken for a scan.
    connect(teStrekkode, &QLineEdit::returnPressed, this, Guarded([this] {
                if (Va_Id_Changed)
                    ProcessScan(teStrekkode->text());
            }));
    connect(edLevert, &QLineEdit::textEdited, this, [this] { Ol_Levert_Changed = true; });
    // Unlike the scan box, this does not ask for the changed flag, so a suggested quantity can be
    // accepted with Enter alone.
    connect(edLevert, &QLineEdit::returnPressed, this, Guarded([this] { CommitQuantity(); }));
    for (QLineEdit* e : {teStrekkode, edLevert})
        e->installEventFilter(this);

    // Every choice hands the focus back to the scan box.
    for (QCheckBox* c : {cbAutoAppend, cbRetur, cbLevertUlikBestilt, cbAutoLevert, cbDeliverAsOrdered, cbNegativeAmount})
        connect(c, &QCheckBox::clicked, this, [this] { FocusAndSelect(teStrekkode); });
    // toggled also comes when code sets the box, as Initialize does, while clicked above comes
    // from the user alone and so does not move the focus then.
    for (QCheckBox* c : {cbAutoLevert, cbDeliverAsOrdered, cbNegativeAmount})
        connect(c, &QCheckBox::toggled, this, [this] { OppdaterRedigering(); });
    connect(cbLevertUlikBestilt, &QCheckBox::toggled, this, Guarded([this] { Filtrer(); }));
    connect(cbGroupByStatus, &QCheckBox::toggled, this, Guarded([this](bool on) {
                TGridColumn* status = viewMain->FindColumn(QStringLiteral("viewMainPlukkStatus"));
                if (on) {
                    viewMain->SetGroupColumns({status});
                    viewMain->FullExpand();
                    FocusAndSelect(teStrekkode);
                } else {
                    viewMain->SetGroupColumns({});
                }
            }));
    // The frame hides nothing itself; the callback does that. The arrow turns even without a
    // callback, but not when the callback throws.
    connect(btnHideDetails, &QPushButton::clicked, this, Guarded([this] {
                if (OnHideDetails)
                    OnHideDetails();
                btnHideDetails->setText(btnHideDetails->text() == QStringLiteral("▲") ? QStringLiteral("▼") : QStringLiteral("▲"));
            }));
    for (QPushButton* p : {pnlLevertErLikBestilt, pnlLevertForLite, pnlLevertForMye, pnlEkstraLevert})
        connect(p, &QPushButton::clicked, this, Guarded([this, p] {
                    ShowInformation(QStringLiteral("Det er %1 linjer med denne statusen.").arg(CountStatus(p)));
                    FocusAndSelect(teStrekkode);
                }));
    connect(viewMain, &TGridView::RowDoubleClicked, this, Guarded([this] { LinjeDobbeltklikk(); }));
}

TfraOrdrePlukkScanner::~TfraOrdrePlukkScanner()
{
    // UnInitialize does not reset the pointer, so a frame that was closed down earlier stores the
    // same setting once more here.
    if (EkstraLevertDlg) // initialized: the settings are kept
        UnInitialize();
}

void TfraOrdrePlukkScanner::showEvent(QShowEvent* event)
{
    TfraGeneric::showEvent(event);
    // Text left from the last time the frame was shown is not to run as a scan when the focus
    // leaves the box.
    Va_Id_Changed = false;
}

void TfraOrdrePlukkScanner::Initialize(bool aFennik)
{
    fFennik = aFennik;
    if (dmDataModul) {
        QSettings& reg = dmDataModul->OstrelRegistry();
        reg.beginGroup(ostrel::ui::WindowKey(objectName()));
        // Nothing stored yet counts as unchecked.
        cbDeliverAsOrdered->setChecked(ostrel::ui::StoredBool(reg, QStringLiteral("cbDeliverAsOrdered")).value_or(false));
        reg.endGroup();
    }
    EkstraLevertDlg = new TfrmEkstraLevertDlg(this);
    FeilKvantumLevertDlg = new TfrmFeilKvantumLevertDlg(this);
    // A decoder attached before this call is dropped, so AttachDecoder has to come after
    // Initialize.
    ADecodeEAN128.reset();
    FModel->Ordrelinje = Ordrelinje;
    OppdaterRedigering();
    if (Ordrelinje) {
        viewMain->SetDataSet(Ordrelinje);
        FKoblinger << connect(Ordrelinje, &TDataSet::fieldChanged, this, Guarded([this](TField* f) { GridAntallEndret(f); }));
        // Whether the picked quantity may be edited is worked out anew for each line that becomes
        // current.
        FKoblinger << connect(Ordrelinje, &TDataSet::currentChanged, this, [this] {
            edBestilt->setText(Antalltekst(FModel->Linjeverdi(QStringLiteral("OL_Bestilt"))));
            OppdaterRedigering();
        });
        // The filter is a list of values taken when it was set, so changed rows call for a new
        // one, but only while the filter is on.
        const auto filtrer = Guarded([this] {
            if (cbLevertUlikBestilt->isChecked())
                Filtrer();
        });
        FKoblinger << connect(Ordrelinje, &TDataSet::recordChanged, this, filtrer);
        FKoblinger << connect(Ordrelinje, &TDataSet::dataReset, this, filtrer);
    }
}

void TfraOrdrePlukkScanner::UnInitialize()
{
    ADecodeEAN128.reset();
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(ostrel::ui::WindowKey(objectName()));
    ostrel::ui::StoreValue(reg, QStringLiteral("cbDeliverAsOrdered"), cbDeliverAsOrdered->isChecked());
    reg.endGroup();
}

// Loads nothing itself; it checks that a dataset has been set and throws if not.
void TfraOrdrePlukkScanner::Load()
{
    if (!Ordrelinje)
        throw Exception(QStringLiteral("Det er ikke angitt noen datakilde (ordrelinje)"));
}

// Takes over the decoder and deletes the previous one. Without a decoder, Tolk is given a null
// pointer.
void TfraOrdrePlukkScanner::AttachDecoder(std::unique_ptr<TDecodeEAN128> decoder)
{
    ADecodeEAN128 = std::move(decoder);
}

bool TfraOrdrePlukkScanner::EwcsReplenishMode() const
{
    return FModel->Replenish;
}

bool TfraOrdrePlukkScanner::EwcsAutoPickMode() const
{
    return FModel->AutoPick;
}

void TfraOrdrePlukkScanner::SetEwcsReplenishMode(bool on)
{
    // The flag has to be set first, since both calls that refresh the columns read it from the
    // model.
    FModel->Replenish = on;
    SettAutoStoreKolonne();
    viewMain->FindColumn(QStringLiteral("viewMainOl_Plukket"))->SetVisible(on);
    OppdaterRedigering();
}

void TfraOrdrePlukkScanner::SetEwcsAutoPickMode(bool on)
{
    FModel->AutoPick = on;
    SettAutoStoreKolonne();
    OppdaterRedigering();
}

void TfraOrdrePlukkScanner::SettAutoStoreKolonne()
{
    // The two columns exclude each other: replenishing hides the first even when automatic picking
    // is on.
    viewMain->FindColumn(QStringLiteral("viewMainAutoStore"))->SetVisible(FModel->AutoPick && !FModel->Replenish);
    viewMain->FindColumn(QStringLiteral("viewMainAutoStoreMottak"))->SetVisible(FModel->Replenish);
}

bool TfraOrdrePlukkScanner::CanEditLevert() const
{
    return FModel->KanRedigereLevert(edLevert->isReadOnly());
}

void TfraOrdrePlukkScanner::OppdaterRedigering()
{
    // Has to come first: CanEditLevert() asks this box whether it is read-only, and the grid
    // column would otherwise follow the previous state.
    edLevert->setReadOnly(fFennik || cbAutoLevert->isChecked());
    viewMain->FindColumn(QStringLiteral("viewMainOl_Plukket"))->SetEditing(FModel->Replenish);
    viewMain->FindColumn(QStringLiteral("viewMainOL_Levert"))->SetEditing(CanEditLevert());
}

bool TfraOrdrePlukkScanner::Negativ() const
{
    // Either box makes the quantity negative; both together do not cancel out.
    return cbRetur->isChecked() || cbNegativeAmount->isChecked();
}

// The quantity box as a number; text that is none surfaces as the conversion's error.
TCurrency TfraOrdrePlukkScanner::Boksantall() const
{
    const std::optional<QString> tall = ostrel::ParseDecimal(edLevert->text().trimmed());
    if (!tall)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig tall").arg(edLevert->text().trimmed()));
    return TCurrency::Parse(*tall);
}

void TfraOrdrePlukkScanner::SettBoks(TCurrency antall)
{
    // setText does not mark the box as edited, so a suggested quantity is not committed just
    // because the focus leaves it.
    edLevert->setText(Antalltekst(antall));
}

void TfraOrdrePlukkScanner::FocusAndSelect(QLineEdit* edit)
{
    // isVisibleTo(this) looks no further up than the frame, so it also holds while the frame
    // itself is not yet shown.
    if (edit->isEnabled() && edit->isVisibleTo(this)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void TfraOrdrePlukkScanner::ProcessScan(const QString& scanned)
{
    if (scanned.trimmed().isEmpty())
        return;
    // The article dialog is created only if Tolk calls back for a choice.
    const TPlukkScannerModel::TSkanning skanning =
        FModel->Tolk(scanned.trimmed(), fFennik, Negativ(), ADecodeEAN128.get(), [this](TDataSet* varer) {
            TfrmVelgVare2 dlg(this);
            return dlg.Execute(varer);
        });
    if (skanning.Pakkenummer) {
        LinkPackage(skanning.Kode);
        return;
    }
    if (skanning.Antall)
        edLevert->setText(*skanning.Antall);

    // Cleared before the lookup, so a code that is not found is reported once and not again when
    // the focus leaves the box.
    Va_Id_Changed = false;
    // A pick list number is confirmed as a whole and ends the scan here; no article is looked up.
    if (const std::optional<int> nr = FModel->AutoStorePlukkliste(teStrekkode->text().trimmed())) {
        FModel->BekreftPlukkliste(*nr);
        teStrekkode->clear();
        FocusAndSelect(teStrekkode);
        return;
    }

    const QString vaId = FModel->FinnVare(skanning.Kode);
    if (vaId.isEmpty()) {
        // The focus and the sound come before the throw, as nothing after it would run.
        FocusAndSelect(teStrekkode);
        PlayScanSound(QStringLiteral("item_not_found"));
        throw Exception(QStringLiteral("Varenummeret ble ikke funnet (%1)").arg(scanned.trimmed()));
    }
    // Takes no argument and so relies on FinnVare having found the article just before.
    const TCurrency enhet = FModel->VareEnhet();
    const TCurrency fortegn = Negativ() ? TCurrency(-1) : TCurrency(1);

    // Lives to the end of the method and thus around CommitQuantity, which makes another one of
    // its own; the type has to bear such nesting.
    const TPlukkScannerModel::TEgenSkriving egen(*FModel);
    if (FModel->FinnLinje(vaId)) {
        // A unit of 6 with return checked gives -6.
        SettBoks(enhet * fortegn);
        const TCurrency bestilt = FModel->Linjeverdi(QStringLiteral("OL_Bestilt"));
        const TCurrency naa = FModel->Linjeverdi(FModel->Antallfelt());
        if (cbAutoLevert->isChecked()) {
            // The new total is judged before anything is written, so refusing it in the dialog
            // leaves the line as it was. An accepted deviation is logged, and the scan goes on.
            const TCurrency total = NyTotal(Boksantall(), naa, bestilt, cbDeliverAsOrdered->isChecked());
            if (FeilKvantum(total, bestilt, cbNegativeAmount->isChecked())) {
                if (!fFennik)
                    PlayScanSound(QStringLiteral("item_not_found"));
                if (!FeilKvantumLevertDlg->Execute(total, bestilt)) {
                    FocusAndSelect(teStrekkode);
                    return;
                }
                dmDataModul->LogToErrorLog(FeilplukkTekst(FModel->Linjefelt(QStringLiteral("Ol_Or_Id"))->AsInteger(), bestilt, total), {});
            }
            // CommitQuantity passes on the number in the box as it stands, so what has been picked
            // already is added here: 2 on the line and a scan of 1 give 3.
            if (naa != 0)
                SettBoks(Boksantall() + naa);
            CommitQuantity();
        } else {
            if (cbDeliverAsOrdered->isChecked())
                SettBoks(bestilt);
            // Without automatic delivery nothing is written yet; the user changes or accepts the
            // suggestion in the quantity box.
            FocusAndSelect(edLevert);
        }
    } else {
        // The article is not on the order. The check box adds it without asking, otherwise the
        // user decides, and a no leaves the order unchanged.
        bool leggTil = cbAutoAppend->isChecked();
        if (!leggTil) {
            PlayScanSound(QStringLiteral("item_not_in_order"));
            leggTil = EkstraLevertDlg->Execute(vaId, QStringLiteral(" "), dmDataModul->Vare->FieldByName(QStringLiteral("Va_Navn"))->AsString());
            if (!leggTil)
                FocusAndSelect(teStrekkode);
        }
        if (leggTil) {
            // The line has to exist before CommitQuantity, which writes to the current one.
            FModel->LeggTilEkstralinje(vaId);
            SettBoks(enhet * fortegn);
            if (cbAutoLevert->isChecked())
                CommitQuantity();
            else
                FocusAndSelect(edLevert);
        }
        edLevert->setText(StartAntall(Negativ()));
    }
    FModel->PostEndring();
}

// An internet order's package scanned into the store order that takes it to the store: once
// confirmed, one line of the miscellaneous article named by the package number.
void TfraOrdrePlukkScanner::LinkPackage(const QString& kolId)
{
    const TField* orId = FModel->Linjefelt(QStringLiteral("Ol_Or_Id"));
    TfrmHentIButikkOrdreLinkDlg dlg(this);
    // The order number is read from the current line, so an order without lines cannot take a
    // package. The tests for that come first and keep the dialog from opening.
    if (!orId || Ordrelinje->IsEmpty() || !dlg.Execute(orId->AsInteger(), kolId)) {
        teStrekkode->clear();
        Va_Id_Changed = false;
        return;
    }
    FModel->KoblePakke(kolId);
    teStrekkode->clear();
    Va_Id_Changed = false;
    FocusAndSelect(teStrekkode);
}

void TfraOrdrePlukkScanner::CommitQuantity()
{
    // A barcode scanned while the focus was in the quantity box is thrown away rather than stored
    // as a huge quantity; it has to be scanned again.
    if (ErStrekkodeIAntall(edLevert->text())) {
        edLevert->clear();
        FocusAndSelect(teStrekkode);
        return;
    }
    // An empty box is not a zero: the line stays untouched.
    if (edLevert->text().trimmed().isEmpty()) {
        FocusAndSelect(teStrekkode);
        return;
    }
    const TPlukkScannerModel::TEgenSkriving egen(*FModel);
    FModel->Rediger();
    // With both boxes checked the ordered quantity wins over the box: ordered 10 with 3 in the box
    // gives 10.
    const TCurrency verdi = cbAutoLevert->isChecked() && cbDeliverAsOrdered->isChecked()
                                ? FModel->Linjeverdi(QStringLiteral("Ol_Bestilt"))
                                : Boksantall();
    // The number is passed on only while the scan box holds a text, so this has to run before that
    // box is cleared below.
    FModel->LagreAntall(teStrekkode->text().trimmed().isEmpty() ? std::nullopt : std::optional(verdi));
    // The quantity is read back from the line, so the message compares what was stored with what
    // was asked for.
    ShowQuantityChange(FModel->Linjefelt(QStringLiteral("OL_Va_ID"))->AsString(), FModel->Linjeverdi(FModel->Antallfelt()), verdi);
    teStrekkode->clear();
    if (cbAutoLevert->isChecked())
        edLevert->setText(StartAntall(Negativ()));
    // Has to be cleared before the focus moves: leaving the quantity box with the flag set would
    // queue a second commit.
    Ol_Levert_Changed = false;
    FocusAndSelect(teStrekkode);
}

void TfraOrdrePlukkScanner::ShowQuantityChange(const QString& vaId, TCurrency lagret, TCurrency verdi)
{
    const QString tekst = KvantumEndretTekst(vaId, lagret, verdi, FModel->Replenish);
    // An empty text also wipes the message of the previous line.
    lblMessage->setText(tekst);
    if (!tekst.isEmpty())
        QApplication::beep();
}

void TfraOrdrePlukkScanner::LinjeDobbeltklikk()
{
    if (!FModel->HarLinjer())
        return;
    // The article number goes into the scan box because CommitQuantity passes no number on while
    // that box is empty.
    teStrekkode->setText(FModel->Linjefelt(QStringLiteral("OL_Va_ID"))->AsString());
    const TCurrency bestilt = FModel->Linjeverdi(QStringLiteral("OL_Bestilt"));
    edBestilt->setText(Antalltekst(bestilt));
    SettBoks(DobbeltklikkAntall(bestilt, FModel->Linjeverdi(FModel->Antallfelt()), cbDeliverAsOrdered->isChecked(),
                                cbAutoLevert->isChecked(), Negativ()));
    // The number came from the line and not from the scanner, so leaving the box must not look it
    // up.
    Va_Id_Changed = false;
    Ol_Levert_Changed = true;
    FocusAndSelect(teStrekkode);
}

// A quantity typed in the grid is posted at once.
void TfraOrdrePlukkScanner::GridAntallEndret(TField* field)
{
    if (!isVisible() || !FModel->GridAntallEndret(field))
        return;
    // Put off to the next turn of the event loop, so that the change of the field is finished
    // before the row is posted. By then the edit may have ended in another way, hence the new
    // check.
    QTimer::singleShot(0, this, Guarded([this] {
                           if (!FModel->Redigeres())
                               return;
                           viewMain->BeginUpdate();
                           // Ends the update even when posting throws; the grid would otherwise
                           // stay frozen.
                           const auto ferdig = qScopeGuard([this] { viewMain->EndUpdate(); });
                           FModel->PostEndring();
                       }));
}

void TfraOrdrePlukkScanner::Filtrer()
{
    if (!cbLevertUlikBestilt->isChecked())
        viewMain->ClearFilter();
    else
        viewMain->SetValueFilter(QStringLiteral("Ol_Rest"), VisteRester(viewMain->ColumnValues(QStringLiteral("Ol_Rest"))));
}

QColor TfraOrdrePlukkScanner::Bakgrunn(int record) const
{
    const std::optional<TPlukkFarge> farge = FModel->Farge(record);
    // A record without a colour gives an invalid QColor.
    return farge ? FraBgr(FargeKode(*farge)) : QColor();
}

QList<std::pair<QPushButton*, TPlukkFarge>> TfraOrdrePlukkScanner::FargeNokler() const
{
    return {{pnlLevertErLikBestilt, TPlukkFarge::LevertLikBestilt},
            {pnlLevertForLite, TPlukkFarge::ForLite},
            {pnlLevertForMye, TPlukkFarge::ForMye},
            {pnlEkstraLevert, TPlukkFarge::Ekstralevert},
            {pnlSplittPlukk, TPlukkFarge::Splitt}};
}

int TfraOrdrePlukkScanner::CountStatus(const QPushButton* panel) const
{
    for (const auto& [key, farge] : FargeNokler())
        if (key == panel)
            return FModel->Tell(farge);
    // A panel that is not in the list counts no lines.
    return 0;
}

void TfraOrdrePlukkScanner::VisNumPad(QLineEdit* edit)
{
    // Created at the first use and then shared by both boxes, so the target is set each time
    // before it is shown.
    if (!aNumPad)
        aNumPad = new TfrmNumPad(this);
    aNumPad->SetInputControl(edit);
    aNumPad->ShowAtTopRight();
}

bool TfraOrdrePlukkScanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == teStrekkode) {
        // Leaving the box does the same as Enter. A dialog that takes the focus does not count, or
        // opening one during a scan would start another. The work is put off because it can open
        // dialogs and move the focus itself, and the flag is tested again in case the text has
        // been handled meanwhile.
        if (event->type() == QEvent::FocusOut && Va_Id_Changed && !teStrekkode->text().trimmed().isEmpty() &&
            !QApplication::activeModalWidget())
            QTimer::singleShot(0, this, Guarded([this] {
                                   if (Va_Id_Changed)
                                       ProcessScan(teStrekkode->text());
                               }));
        else if (event->type() == QEvent::MouseButtonDblClick)
            ostrel::ui::RunGuarded([this] { VisNumPad(teStrekkode); });
    } else if (watched == edLevert) {
        // Only what is typed from now on makes leaving the box commit the quantity.
        if (event->type() == QEvent::FocusIn)
            Ol_Levert_Changed = false;
        else if (event->type() == QEvent::FocusOut && Ol_Levert_Changed && !QApplication::activeModalWidget())
            QTimer::singleShot(0, this, Guarded([this] {
                                   if (Ol_Levert_Changed)
                                       CommitQuantity();
                               }));
        else if (event->type() == QEvent::MouseButtonDblClick) {
            // The number pad starts from an empty box; clear() does not mark it as edited.
            edLevert->clear();
            ostrel::ui::RunGuarded([this] { VisNumPad(edLevert); });
        }
    }
    // The events are watched and not consumed, so the boxes go on handling them as usual.
    return TfraGeneric::eventFilter(watched, event);
}
