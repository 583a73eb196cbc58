#include "tfraordreplukkscanner.h"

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
#include "core/statements.h"
#include "core/valuetext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

using namespace ostrel::orders;
using ostrel::ui::Guarded;

namespace {

// A long code's article: the 13 characters and each shorter form without a leading zero.
const TStatement kLangKode{{.Name = "TfraOrdrePlukkScanner.LangKode", .SQL = R"(select va_id, va_navn from vare
 where va_id in (select substr(:Kode, n) from generate_series(1, length(:Kode)) n
                  where n = 1 or substr(:Kode, 1, n - 1) ~ '^0+$')
 order by va_id)",
                            .Params = {{"Kode", TParamType::Text}}}};
const TStatement kAutoStorePlukkliste{{.Name = "TfraOrdrePlukkScanner.AutoStorePlukkliste",
                                       .SQL = R"(select exists (select 1 from EwcsPlukkliste p
                where p.Ewcs_Pl_Id = :Pl_Id and p.Ewcs_Pl_Original_Or_Id = :Or_Id)
   and exists (select 1 from Ordrelinje l
                where l.Ol_Or_ID = :Or_Id and l.Ol_Va_ID = :Va_Id and l.Ol_Navn = :Navn))",
                                       .Params = {{"Pl_Id", TParamType::Integer},
                                                  {"Or_Id", TParamType::Integer},
                                                  {"Va_Id", TParamType::Text},
                                                  {"Navn", TParamType::Text}}}};

QColor FraBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QString Antalltekst(TCurrency c)
{
    return ostrel::FormatFloat(QStringLiteral("0.####"), c);
}

} // namespace

TfraOrdrePlukkScanner::TfraOrdrePlukkScanner(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraOrdrePlukkScanner"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->tabBar()->hide();
    tsPlukk = new QWidget(pcMain);
    tsPlukk->setObjectName(QStringLiteral("tsPlukk"));
    pcMain->addTab(tsPlukk, QStringLiteral("Plukk med scanner"));
    layout->addWidget(pcMain);

    auto* side = new QVBoxLayout(tsPlukk);
    auto* felt = new QGridLayout;
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, tsPlukk);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(tsPlukk);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    teStrekkode = edit("teStrekkode");
    edBestilt = edit("edBestilt");
    edBestilt->setEnabled(false);
    edLevert = edit("edLevert");
    edLevert->setText(QStringLiteral("0"));
    felt->addWidget(label("lblStrekkode", QStringLiteral("Scann eller tast strekkode/nr.")), 0, 0);
    felt->addWidget(teStrekkode, 1, 0);
    felt->addWidget(label("lblBestilt", QStringLiteral("Bestilt antall")), 0, 1);
    felt->addWidget(edBestilt, 1, 1);
    felt->addWidget(label("lblLevert", QStringLiteral("Levert antall")), 0, 2);
    felt->addWidget(edLevert, 1, 2);
    felt->setColumnStretch(0, 3);
    side->addLayout(felt);
    lblMessage = label("lblMessage", {});
    side->addWidget(lblMessage);

    auto* valg = new QHBoxLayout;
    const auto check = [this, valg](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, tsPlukk);
        c->setObjectName(QString::fromLatin1(name));
        valg->addWidget(c);
        return c;
    };
    cbAutoAppend = check("cbAutoAppend", QStringLiteral("Automatisk legge til varer som ikke finnes"));
    cbAutoAppend->setVisible(false);
    cbRetur = check("cbRetur", QStringLiteral("Retur"));
    cbLevertUlikBestilt = check("cbLevertUlikBestilt", QStringLiteral("Vis kun linjer med bestilt <> levert"));
    cbAutoLevert = check("cbAutoLevert", QStringLiteral("Auto levert"));
    cbAutoLevert->setChecked(true);
    cbGroupByStatus = check("cbGroupByStatus", QStringLiteral("Gruppe pr. status"));
    cbDeliverAsOrdered = check("cbDeliverAsOrdered", QStringLiteral("Levert=Bestilt"));
    cbNegativeAmount = check("cbNegativeAmount", QStringLiteral("Bruk negativt levert antall"));
    valg->addStretch();
    btnHideDetails = new QPushButton(QStringLiteral("▲"), tsPlukk);
    btnHideDetails->setObjectName(QStringLiteral("btnHideDetails"));
    valg->addWidget(btnHideDetails);
    side->addLayout(valg);

    auto* farger = new QHBoxLayout;
    farger->addWidget(label("lblFargekoder", QStringLiteral("Fargekoder:")));
    const auto panel = [this, farger](const char* name, const QString& text, TPlukkFarge farge, bool teller) {
        auto* p = new QPushButton(text, tsPlukk);
        p->setObjectName(QString::fromLatin1(name));
        p->setFlat(true);
        p->setAutoFillBackground(true);
        p->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray; padding: 2px 8px")
                             .arg(FraBgr(FargeKode(farge)).name()));
        if (teller)
            p->setToolTip(QStringLiteral("Klikk for å telle antall linjer med denne statusen"));
        farger->addWidget(p);
        return p;
    };
    pnlLevertErLikBestilt = panel("pnlLevertErLikBestilt", QStringLiteral("Levert = Bestilt"), TPlukkFarge::LevertLikBestilt, true);
    pnlLevertForLite = panel("pnlLevertForLite", QStringLiteral("Levert for lite"), TPlukkFarge::ForLite, true);
    pnlLevertForMye = panel("pnlLevertForMye", QStringLiteral("Levert for mye"), TPlukkFarge::ForMye, true);
    pnlEkstraLevert = panel("pnlEkstraLevert", QStringLiteral("Ekstralevert"), TPlukkFarge::Ekstralevert, true);
    pnlSplittPlukk = panel("pnlSplittPlukk", QStringLiteral("Splitt"), TPlukkFarge::Splitt, false);
    pnlSplittPlukk->setToolTip(QStringLiteral("Antall er ulikt hel forpakning"));
    farger->addStretch();
    side->addLayout(farger);

    grMain = new TGrid(tsPlukk, QStringLiteral("grMain"));
    viewMain = grMain->AddView(QStringLiteral("viewMain"));
    viewMain->KeyFieldNames = QStringLiteral("OL_ID");
    const struct {
        const char* Name;
        const char* Field;
        const char* Caption;
        bool Visible = true;
    } kolonner[] = {
        {"PlukkStatus", "PlukkStatus", "Plukkstatus", false},
        {"OL_Va_ID", "OL_Va_ID", "Varenr"},
        {"OL_NAVN", "OL_Navn", "Varenavn"},
        {"OL_Bestilt", "OL_Bestilt", "Bestilt"},
        {"Ol_Plukket", "Ol_Plukket", "Plukket", false},
        {"AutoStore", "TilAutoPlukk", "AutoStore", false},
        {"AutoStoreMottak", "TilAutoMottak", "AutoStore", false}, // the AutoStore column in replenishment mode
        {"OL_Levert", "OL_Levert", "Levert"},
        {"PrisInklMva", "PrisInklMva", "Pris inkl. mva", false},
        {"OL_Pris", "OL_Pris", "Pris"},
        {"Ol_Rest", "Ol_Rest", "Rest"},
        {"OL_Linjesum", "OL_Linjesum", "Linjesum"},
        {"Lokasjon", "Lokasjon", "Lokasjon"},
        {"Lagerkasse", "Lagerkasse", "Lagerkasse", false},
        {"ColumnOL_Status", "OL_Status", "Status", false},
        {"Va_AntPrEnhet", "Va_AntPrEnhet", "Pr.enhet"},
        {"Va_MengdePrKartong", "Va_MengdePrKartong", "Mengde pr. kartong", false},
        {"Warning", "WarningImageIndex", "Info"},
        {"P_InfoIntern", "P_InfoIntern", "Intern informasjon"},
    };
    for (const auto& k : kolonner) {
        TGridColumn* c = viewMain->CreateColumn(QStringLiteral("viewMain") + QString::fromLatin1(k.Name), QString::fromLatin1(k.Field));
        c->SetCaption(QString::fromUtf8(k.Caption));
        c->SetVisible(k.Visible);
        const QString navn = QString::fromLatin1(k.Name);
        c->SetEditing(navn == QLatin1String("Ol_Plukket") || navn == QLatin1String("OL_Levert") || navn == QLatin1String("Lokasjon") ||
                      navn == QLatin1String("Va_MengdePrKartong") || navn == QLatin1String("P_InfoIntern"));
        if (navn == QLatin1String("OL_Bestilt") || navn == QLatin1String("OL_Levert") || navn == QLatin1String("Ol_Rest"))
            c->SetSummary(TGridColumn::skSum);
        if (navn == QLatin1String("PlukkStatus"))
            c->OnGetDisplayText = [this](const QVariant& v) { return PlukkStatusTekst(v.isNull() ? 4 : v.toInt(), FReplenish); };
    }
    if (TGridColumn* lokasjon = viewMain->FindColumn(QStringLiteral("viewMainLokasjon")))
        viewMain->SortBy(lokasjon, Qt::AscendingOrder);
    viewMain->OnGetCellBackground = [this](int record, const TGridColumn*) { return Bakgrunn(record); };
    side->addWidget(grMain, 1);

    // The scan box and the quantity box.
    connect(teStrekkode, &QLineEdit::textEdited, this, [this] { Va_Id_Changed = true; });
    connect(teStrekkode, &QLineEdit::returnPressed, this, Guarded([this] {
                if (Va_Id_Changed)
                    ProcessScan(teStrekkode->text());
            }));
    connect(edLevert, &QLineEdit::textEdited, this, [this] { Ol_Levert_Changed = true; });
    connect(edLevert, &QLineEdit::returnPressed, this, Guarded([this] { CommitQuantity(); }));
    for (QLineEdit* e : {teStrekkode, edLevert})
        e->installEventFilter(this);

    // Every choice hands the focus back to the scan box.
    for (QCheckBox* c : {cbAutoAppend, cbRetur, cbLevertUlikBestilt, cbAutoLevert, cbDeliverAsOrdered, cbNegativeAmount})
        connect(c, &QCheckBox::clicked, this, [this] { FocusAndSelect(teStrekkode); });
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
    if (EkstraLevertDlg) // initialized: the settings are kept
        UnInitialize();
}

void TfraOrdrePlukkScanner::showEvent(QShowEvent* event)
{
    TfraGeneric::showEvent(event);
    Va_Id_Changed = false;
}

void TfraOrdrePlukkScanner::Initialize(bool aFennik)
{
    fFennik = aFennik;
    if (dmDataModul) {
        QSettings& reg = dmDataModul->OstrelRegistry();
        reg.beginGroup(ostrel::ui::WindowKey(objectName()));
        cbDeliverAsOrdered->setChecked(ostrel::ui::StoredBool(reg, QStringLiteral("cbDeliverAsOrdered")).value_or(false));
        reg.endGroup();
    }
    EkstraLevertDlg = new TfrmEkstraLevertDlg(this);
    FeilKvantumLevertDlg = new TfrmFeilKvantumLevertDlg(this);
    ADecodeEAN128.reset();
    OppdaterRedigering();
    if (Ordrelinje) {
        viewMain->SetDataSet(Ordrelinje);
        FKoblinger << connect(Ordrelinje, &TDataSet::fieldChanged, this, Guarded([this](TField* f) { GridAntallEndret(f); }));
        FKoblinger << connect(Ordrelinje, &TDataSet::currentChanged, this, [this] {
            edBestilt->setText(Antalltekst(Linjeverdi(QStringLiteral("OL_Bestilt"))));
            OppdaterRedigering();
        });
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

void TfraOrdrePlukkScanner::Load()
{
    if (!Ordrelinje)
        throw Exception(QStringLiteral("Det er ikke angitt noen datakilde (ordrelinje)"));
}

void TfraOrdrePlukkScanner::AttachDecoder(std::unique_ptr<TDecodeEAN128> decoder)
{
    ADecodeEAN128 = std::move(decoder);
}

void TfraOrdrePlukkScanner::SetEwcsReplenishMode(bool on)
{
    FReplenish = on;
    SettAutoStoreKolonne();
    viewMain->FindColumn(QStringLiteral("viewMainOl_Plukket"))->SetVisible(on);
    OppdaterRedigering();
}

void TfraOrdrePlukkScanner::SetEwcsAutoPickMode(bool on)
{
    FAutoPick = on;
    SettAutoStoreKolonne();
    OppdaterRedigering();
}

void TfraOrdrePlukkScanner::SettAutoStoreKolonne()
{
    viewMain->FindColumn(QStringLiteral("viewMainAutoStore"))->SetVisible(FAutoPick && !FReplenish);
    viewMain->FindColumn(QStringLiteral("viewMainAutoStoreMottak"))->SetVisible(FReplenish);
}

bool TfraOrdrePlukkScanner::CanEditLevert() const
{
    if (FReplenish)
        return false;
    if (FAutoPick && Linjeverdi(QStringLiteral("TilAutoPlukk")) != Linjeverdi(QStringLiteral("Plukket")))
        return false;
    return !edLevert->isReadOnly();
}

void TfraOrdrePlukkScanner::OppdaterRedigering()
{
    edLevert->setReadOnly(fFennik || cbAutoLevert->isChecked());
    viewMain->FindColumn(QStringLiteral("viewMainOl_Plukket"))->SetEditing(FReplenish);
    viewMain->FindColumn(QStringLiteral("viewMainOL_Levert"))->SetEditing(CanEditLevert());
}

bool TfraOrdrePlukkScanner::Negativ() const
{
    return cbRetur->isChecked() || cbNegativeAmount->isChecked();
}

QString TfraOrdrePlukkScanner::Antallfelt() const
{
    return FReplenish ? QStringLiteral("Ol_Plukket") : QStringLiteral("OL_Levert");
}

TField* TfraOrdrePlukkScanner::Linjefelt(const QString& name) const
{
    return Ordrelinje && Ordrelinje->Active() ? Ordrelinje->FindField(name) : nullptr;
}

TCurrency TfraOrdrePlukkScanner::Linjeverdi(const QString& name) const
{
    const TField* f = Linjefelt(name);
    return f && !Ordrelinje->IsEmpty() ? TCurrency::FromVariant(f->Value()) : TCurrency();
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
    edLevert->setText(Antalltekst(antall));
}

void TfraOrdrePlukkScanner::FocusAndSelect(QLineEdit* edit)
{
    if (edit->isEnabled() && edit->isVisibleTo(this)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void TfraOrdrePlukkScanner::ProcessScan(const QString& scanned)
{
    QString kode = scanned.trimmed();
    if (kode.isEmpty())
        return;
    if (const std::optional<QString> lang = LangKode(kode))
        kode = ResolveLongCode(*lang);
    if (ErPakkenummer(kode)) {
        LinkPackage(kode);
        return;
    }
    if (kode.size() < 20 && ADecodeEAN128 && ADecodeEAN128->Decode(kode)) {
        kode = ADecodeEAN128->DecodedEAN13();
        edLevert->setText(ostrel::FormatFloat(QStringLiteral("0.00"), ADecodeEAN128->CountOfItems()));
    }
    if (const std::optional<TKodeMedAntall> k = KodeMedAntall(kode, fFennik, Negativ())) {
        edLevert->setText(k->Antall);
        kode = k->Kode;
    }
    kode = PakkeKode(kode, fFennik);

    Va_Id_Changed = false;
    const QString boks = teStrekkode->text().trimmed();
    if (const std::optional<qint64> nr = ostrel::ParseInteger(boks); nr && *nr >= 0 && *nr <= std::numeric_limits<qint32>::max() &&
                                                                 IsAutoStorePickList(int(*nr))) {
        const QString navn = QString::fromLatin1(kAutostoreNavn) + QString::number(*nr);
        for (int r = 0; r < Ordrelinje->RecordCount(); ++r) {
            Ordrelinje->SetRecNo(r + 1);
            if (Linjefelt(QStringLiteral("OL_Va_ID"))->AsString() == QLatin1String(kAutostoreVaId) &&
                Linjefelt(QStringLiteral("OL_Navn"))->AsString() == navn) {
                FEgenSkriving = true;
                const auto ferdig = qScopeGuard([this] { FEgenSkriving = false; });
                Ordrelinje->Edit();
                Linjefelt(Antallfelt())->SetValue(1);
                Ordrelinje->Post();
                break;
            }
        }
        teStrekkode->clear();
        FocusAndSelect(teStrekkode);
        return;
    }

    // The article: its number, else a barcode or alias of it.
    QString vaId = kode;
    if (!dmDataModul->VareLocate(QStringLiteral("VA_ID"), kode)) {
        vaId = dmDataModul->GetVaIdFromVrId(kode);
        if (vaId.isEmpty() || !dmDataModul->VareLocate(QStringLiteral("VA_ID"), vaId)) {
            FocusAndSelect(teStrekkode);
            PlayScanSound(QStringLiteral("item_not_found"));
            throw Exception(QStringLiteral("Varenummeret ble ikke funnet (%1)").arg(scanned.trimmed()));
        }
    }
    TDataSet* vare = dmDataModul->Vare;
    vaId = vare->FieldByName(QStringLiteral("Va_ID"))->AsString();
    TCurrency enhet = TCurrency::FromVariant(vare->FieldByName(QStringLiteral("Va_AntPrEnhet"))->Value());
    if (enhet == 0)
        enhet = 1;
    const TCurrency fortegn = Negativ() ? TCurrency(-1) : TCurrency(1);

    FEgenSkriving = true;
    const auto ferdig = qScopeGuard([this] { FEgenSkriving = false; });
    Ordrelinje->CheckBrowseMode();
    if (Ordrelinje->Locate(QStringLiteral("OL_Va_ID"), vaId, TDataSet::loCaseInsensitive)) {
        SettBoks(enhet * fortegn);
        const TCurrency bestilt = Linjeverdi(QStringLiteral("OL_Bestilt"));
        const TCurrency naa = Linjeverdi(Antallfelt());
        if (cbAutoLevert->isChecked()) {
            const TCurrency total = NyTotal(Boksantall(), naa, bestilt, cbDeliverAsOrdered->isChecked());
            if (FeilKvantum(total, bestilt, cbNegativeAmount->isChecked())) {
                if (!fFennik)
                    PlayScanSound(QStringLiteral("item_not_found"));
                if (!FeilKvantumLevertDlg->Execute(total, bestilt)) {
                    FocusAndSelect(teStrekkode);
                    return;
                }
                dmDataModul->LogToErrorLog(FeilplukkTekst(Linjefelt(QStringLiteral("Ol_Or_Id"))->AsInteger(), bestilt, total), {});
            }
            if (naa != 0)
                SettBoks(Boksantall() + naa);
            CommitQuantity();
        } else {
            if (cbDeliverAsOrdered->isChecked())
                SettBoks(bestilt);
            FocusAndSelect(edLevert);
        }
    } else {
        bool leggTil = cbAutoAppend->isChecked();
        if (!leggTil) {
            PlayScanSound(QStringLiteral("item_not_in_order"));
            leggTil = EkstraLevertDlg->Execute(vaId, QStringLiteral(" "), vare->FieldByName(QStringLiteral("Va_Navn"))->AsString());
            if (!leggTil)
                FocusAndSelect(teStrekkode);
        }
        if (leggTil) {
            Ordrelinje->Append();
            Linjefelt(QStringLiteral("OL_Va_ID"))->SetValue(vaId);
            // The line rules save a new line as soon as its article is entered.
            if (Ordrelinje->State() == TDataSetState::dsBrowse)
                Ordrelinje->Edit();
            Linjefelt(QStringLiteral("OL_Status"))->SetValue(1);
            Linjefelt(QStringLiteral("Ol_Bestilt"))->SetValue(0);
            SettBoks(enhet * fortegn);
            if (cbAutoLevert->isChecked())
                CommitQuantity();
            else
                FocusAndSelect(edLevert);
        }
        edLevert->setText(StartAntall(Negativ()));
    }
    if (Ordrelinje->State() == TDataSetState::dsEdit || Ordrelinje->State() == TDataSetState::dsInsert)
        Ordrelinje->Post();
}

// An internet order's package scanned into the store order that takes it to the store: once
// confirmed, one line of the miscellaneous article named by the package number.
void TfraOrdrePlukkScanner::LinkPackage(const QString& kolId)
{
    const TField* orId = Linjefelt(QStringLiteral("Ol_Or_Id"));
    TfrmHentIButikkOrdreLinkDlg dlg(this);
    if (!orId || Ordrelinje->IsEmpty() || !dlg.Execute(orId->AsInteger(), kolId)) {
        teStrekkode->clear();
        Va_Id_Changed = false;
        return;
    }
    const QString diverse = dmDataModul->Innstillinger->FieldByName(QStringLiteral("In_Diverse_Va_ID"))->AsString();
    FEgenSkriving = true;
    const auto ferdig = qScopeGuard([this] { FEgenSkriving = false; });
    Ordrelinje->CheckBrowseMode();
    bool funnet = false;
    for (int r = 0; r < Ordrelinje->RecordCount() && !funnet; ++r) {
        Ordrelinje->SetRecNo(r + 1);
        funnet = Linjefelt(QStringLiteral("OL_Va_ID"))->AsString().compare(diverse, Qt::CaseInsensitive) == 0 &&
                 Linjefelt(QStringLiteral("OL_Navn"))->AsString() == kolId;
    }
    if (!funnet) {
        Ordrelinje->Append();
        Linjefelt(QStringLiteral("OL_Va_ID"))->SetValue(diverse);
        if (Ordrelinje->State() == TDataSetState::dsBrowse)
            Ordrelinje->Edit();
        Linjefelt(QStringLiteral("OL_Navn"))->SetValue(kolId);
        for (const char* felt : {"OL_Pris", "OL_Kostpris", "OL_Mvasats", "OL_Mvaberegnes"})
            Linjefelt(QString::fromLatin1(felt))->SetValue(0);
    } else {
        Ordrelinje->Edit();
    }
    Linjefelt(Antallfelt())->SetValue(1);
    Ordrelinje->Post();
    teStrekkode->clear();
    Va_Id_Changed = false;
    FocusAndSelect(teStrekkode);
}

void TfraOrdrePlukkScanner::CommitQuantity()
{
    if (ErStrekkodeIAntall(edLevert->text())) {
        edLevert->clear();
        FocusAndSelect(teStrekkode);
        return;
    }
    if (edLevert->text().trimmed().isEmpty()) {
        FocusAndSelect(teStrekkode);
        return;
    }
    FEgenSkriving = true;
    const auto ferdig = qScopeGuard([this] { FEgenSkriving = false; });
    if (Ordrelinje->State() == TDataSetState::dsBrowse)
        Ordrelinje->Edit();
    const TCurrency verdi = cbAutoLevert->isChecked() && cbDeliverAsOrdered->isChecked() ? Linjeverdi(QStringLiteral("Ol_Bestilt"))
                                                                                         : Boksantall();
    if (!teStrekkode->text().trimmed().isEmpty())
        Linjefelt(Antallfelt())->SetAsCurrency(verdi);
    Ordrelinje->Post();
    ShowQuantityChange(Linjefelt(QStringLiteral("OL_Va_ID"))->AsString(), Linjeverdi(Antallfelt()), verdi);
    teStrekkode->clear();
    if (cbAutoLevert->isChecked())
        edLevert->setText(StartAntall(Negativ()));
    Ol_Levert_Changed = false;
    FocusAndSelect(teStrekkode);
}

void TfraOrdrePlukkScanner::ShowQuantityChange(const QString& vaId, TCurrency lagret, TCurrency verdi)
{
    const QString tekst = KvantumEndretTekst(vaId, lagret, verdi, FReplenish);
    lblMessage->setText(tekst);
    if (!tekst.isEmpty())
        QApplication::beep();
}

QString TfraOrdrePlukkScanner::ResolveLongCode(const QString& kode)
{
    std::unique_ptr<TDataSet> varer = kLangKode.Open({{QStringLiteral("Kode"), kode}});
    if (varer->RecordCount() == 1)
        return varer->FieldByName(QStringLiteral("va_id"))->AsString().trimmed();
    if (varer->RecordCount() > 1) {
        TfrmVelgVare2 dlg(this);
        if (const std::optional<QString> valgt = dlg.Execute(varer.get()))
            return *valgt;
    }
    return kode;
}

bool TfraOrdrePlukkScanner::IsAutoStorePickList(int nummer)
{
    const TField* or_ = Linjefelt(QStringLiteral("Ol_Or_Id"));
    if (!or_ || Ordrelinje->IsEmpty())
        return false;
    return kAutoStorePlukkliste
        .Value({{QStringLiteral("Pl_Id"), nummer},
                {QStringLiteral("Or_Id"), or_->Value()},
                {QStringLiteral("Va_Id"), QString::fromLatin1(kAutostoreVaId)},
                {QStringLiteral("Navn"), QString::fromLatin1(kAutostoreNavn) + QString::number(nummer)}})
        .toBool();
}

void TfraOrdrePlukkScanner::LinjeDobbeltklikk()
{
    if (!Ordrelinje || Ordrelinje->IsEmpty())
        return;
    teStrekkode->setText(Linjefelt(QStringLiteral("OL_Va_ID"))->AsString());
    const TCurrency bestilt = Linjeverdi(QStringLiteral("OL_Bestilt"));
    edBestilt->setText(Antalltekst(bestilt));
    SettBoks(DobbeltklikkAntall(bestilt, Linjeverdi(Antallfelt()), cbDeliverAsOrdered->isChecked(), cbAutoLevert->isChecked(),
                                Negativ()));
    Va_Id_Changed = false;
    Ol_Levert_Changed = true;
    FocusAndSelect(teStrekkode);
}

// A quantity typed in the grid is posted at once; one above the limit was a scan.
void TfraOrdrePlukkScanner::GridAntallEndret(TField* field)
{
    if (FEgenSkriving || !isVisible() || !field || field->FieldName().compare(Antallfelt(), Qt::CaseInsensitive) != 0)
        return;
    if (TCurrency::FromVariant(field->Value()) > kMaksGridAntall) {
        FEgenSkriving = true;
        field->SetValue(field->OldValue());
        FEgenSkriving = false;
    }
    QTimer::singleShot(0, this, Guarded([this] {
                           if (Ordrelinje && (Ordrelinje->State() == TDataSetState::dsEdit ||
                                              Ordrelinje->State() == TDataSetState::dsInsert)) {
                               viewMain->BeginUpdate();
                               const auto ferdig = qScopeGuard([this] { viewMain->EndUpdate(); });
                               Ordrelinje->Post();
                           }
                       }));
}

void TfraOrdrePlukkScanner::Filtrer()
{
    if (!cbLevertUlikBestilt->isChecked()) {
        viewMain->ClearFilter();
        return;
    }
    QStringList ulikNull;
    for (const QString& v : viewMain->ColumnValues(QStringLiteral("Ol_Rest")))
        if (const std::optional<QString> d = ostrel::ParseDecimal(v); !d || TCurrency::Parse(*d) != 0)
            ulikNull << v;
    // No line left to pick: a value no line has, so none shows.
    viewMain->SetValueFilter(QStringLiteral("Ol_Rest"), ulikNull.isEmpty() ? QStringList{QStringLiteral("\x1f")} : ulikNull);
}

QColor TfraOrdrePlukkScanner::Bakgrunn(int record) const
{
    if (!Ordrelinje || record < 0 || record >= Ordrelinje->RecordCount())
        return {};
    const auto verdi = [this, record](const char* navn) -> std::optional<TCurrency> {
        const TField* f = Ordrelinje->FindField(QString::fromLatin1(navn));
        if (!f || f->Index() < 0)
            return std::nullopt;
        const QVariant v = Ordrelinje->CellValue(record, f->Index());
        if (v.isNull())
            return std::nullopt;
        TCurrency c;
        return TCurrency::TryParse(v.toString(), c) ? std::optional(c) : std::nullopt;
    };
    TPlukkLinje l;
    l.Bestilt = verdi("OL_Bestilt").value_or(0);
    l.Antall = verdi(FReplenish ? "Ol_Plukket" : "OL_Levert").value_or(0);
    l.Rest = verdi("Ol_Rest").value_or(0);
    l.Status = int(verdi("OL_Status").value_or(0).ToDouble());
    l.MengdePrKartong = verdi("Va_MengdePrKartong");
    l.AntPrEnhet = verdi("Va_AntPrEnhet");
    return FraBgr(FargeKode(LinjeFarge(l)));
}

int TfraOrdrePlukkScanner::CountStatus(const QPushButton* panel) const
{
    if (!Ordrelinje || !Ordrelinje->Active())
        return 0;
    const TField* rest = Ordrelinje->FindField(QStringLiteral("Ol_Rest"));
    const TField* status = Ordrelinje->FindField(QStringLiteral("OL_Status"));
    int n = 0;
    for (int r = 0; r < Ordrelinje->RecordCount(); ++r) {
        const auto tall = [&](const TField* f) {
            TCurrency c;
            return f && f->Index() >= 0 && TCurrency::TryParse(Ordrelinje->CellValue(r, f->Index()).toString(), c) ? c : TCurrency();
        };
        if (panel == pnlEkstraLevert)
            n += tall(status) == 1;
        else if (panel == pnlLevertErLikBestilt)
            n += tall(rest) == 0;
        else if (panel == pnlLevertForLite)
            n += tall(rest) > 0;
        else if (panel == pnlLevertForMye)
            n += tall(rest) < 0;
    }
    return n;
}

void TfraOrdrePlukkScanner::VisNumPad(QLineEdit* edit)
{
    if (!aNumPad)
        aNumPad = new TfrmNumPad(this);
    aNumPad->SetInputControl(edit);
    aNumPad->ShowAtTopRight();
}

bool TfraOrdrePlukkScanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == teStrekkode) {
        if (event->type() == QEvent::FocusOut && Va_Id_Changed && !teStrekkode->text().trimmed().isEmpty() &&
            !QApplication::activeModalWidget())
            QTimer::singleShot(0, this, Guarded([this] {
                                   if (Va_Id_Changed)
                                       ProcessScan(teStrekkode->text());
                               }));
        else if (event->type() == QEvent::MouseButtonDblClick)
            ostrel::ui::RunGuarded([this] { VisNumPad(teStrekkode); });
    } else if (watched == edLevert) {
        if (event->type() == QEvent::FocusIn)
            Ol_Levert_Changed = false;
        else if (event->type() == QEvent::FocusOut && Ol_Levert_Changed && !QApplication::activeModalWidget())
            QTimer::singleShot(0, this, Guarded([this] {
                                   if (Ol_Levert_Changed)
                                       CommitQuantity();
                               }));
        else if (event->type() == QEvent::MouseButtonDblClick) {
            edLevert->clear();
            ostrel::ui::RunGuarded([this] { VisNumPad(edLevert); });
        }
    }
    return TfraGeneric::eventFilter(watched, event);
}
