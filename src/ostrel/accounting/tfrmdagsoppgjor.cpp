/*
 * Runs the daily settlement window: it lists till settlements and the departments' cash days,
 * shows details for the current record and offers transfer to accounting. The constructor builds
 * the pages and connects the signals without reading data; FormCreate then fills the systems,
 * applies the settings and loads the lists. Two tab choices steer the rest. The transfer page in
 * front decides which fields the accessors use, and the list in front decides whether transfer or
 * approval is offered.
 */
#include "tfrmdagsoppgjor.h"

#include "dagsoppgjorrules.h"
#include "dagsoppgjorstatements.h"
#include "tfradagsoppgjorsumrapport.h"

#include "core/currency.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

using namespace ostrel::accounting::dagsoppgjor;
using ostrel::accounting::CorrectionText;
using ostrel::accounting::OffersPowerOffice;
using ostrel::accounting::OffersTransferAgain;

namespace {

// Hands back its argument, so a member can be assigned in the same expression that makes and names
// the widget.
template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Makes a data set that belongs to owner and leaves it closed, so views can be bound to it before
// any data is read. The SQL is taken as UTF-8, the name as Latin-1.
TDataSet* Query(QObject* owner, const char* name, const char* sql)
{
    auto* ds = new TDataSet(owner, QString::fromLatin1(name));
    ds->SetConnectionName(ostrel::db::kMainConnection);
    ds->SetSQL(QString::fromUtf8(sql));
    return ds;
}

// mid(4) cuts the leading "view" from the view's name: field Belop becomes colBankkortBelop in
// viewBankkort and colKontantDetaljBelop in viewKontantDetalj. The view must therefore already
// have its name, with a prefix of four letters. The columns follow the order of the list and
// cannot be edited.
void Columns(TGridView* view, std::initializer_list<std::pair<const char*, const char*>> columns)
{
    for (const auto& [field, caption] : columns) {
        // Column names carry their view's: the lists share field names.
        TGridColumn* c = view->CreateColumn(QStringLiteral("col%1%2").arg(view->objectName().mid(4), QLatin1String(field)),
                                            QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetEditing(false);
    }
}

// The positions carry meaning: cbGroupLevel0PropertiesChange takes index 0 as no grouping, 1 as
// Dato and any higher one as Avdeling.
const QStringList kGrupper{QStringLiteral("<Ingen gruppering>"), QStringLiteral("Dato"), QStringLiteral("Avdeling")};

// A widget of the window's to be made under its component name.
template <typename T>
struct TSlot {
    // A reference to the window's own pointer, so assigning Widget fills the member itself, for
    // example tsStandard.
    T*& Widget;
    const char* Name;
};

// The widgets of a transfer page: the standard and the alternative transfer are laid out alike
// and differ in their names and in what the window leaves open to the user.
struct TTransferPage {
    // The constructor fills these by position, so their order is part of the contract. Transfer
    // and Approve have the same type: swapping them would still compile and would exchange the two
    // buttons.
    TSlot<QWidget> Page;
    TSlot<QComboBox> System;
    TSlot<QLabel> ClientOrFileLabel;
    TSlot<QLineEdit> ExportTo;
    TSlot<QLabel> BapiLabel;
    TSlot<QLineEdit> Bapi;
    TSlot<QLabel> Status;
    TSlot<QPushButton> Transfer;
    TSlot<QPushButton> Approve;
};

// Makes the page's widgets and adds it to tabs under caption; extraRows adds the page's own
// rows above its buttons.
void AddTransferPage(QTabWidget* tabs, const QString& caption, const TTransferPage& p,
                     const std::function<void(QWidget*, QFormLayout*)>& extraRows = {})
{
    // p is const, but its slots hold references, and const does not reach through those; this
    // assignment sets the window's member.
    QWidget* page = p.Page.Widget = Named(new QWidget(tabs), p.Page.Name);
    auto* form = new QFormLayout(page);
    p.System.Widget = Named(new QComboBox(page), p.System.Name);
    form->addRow(QStringLiteral("System:"), p.System.Widget);
    p.ClientOrFileLabel.Widget = Named(new QLabel(QStringLiteral("Klient:"), page), p.ClientOrFileLabel.Name);
    p.ExportTo.Widget = Named(new QLineEdit(page), p.ExportTo.Name);
    form->addRow(p.ClientOrFileLabel.Widget, p.ExportTo.Widget);
    p.BapiLabel.Widget = Named(new QLabel(QStringLiteral("Bapi:"), page), p.BapiLabel.Name);
    p.Bapi.Widget = Named(new QLineEdit(page), p.Bapi.Name);
    p.Bapi.Widget->setEchoMode(QLineEdit::Password);
    form->addRow(p.BapiLabel.Widget, p.Bapi.Widget);
    p.Status.Widget = Named(new QLabel(page), p.Status.Name);
    p.Status.Widget->hide();
    form->addRow(p.Status.Widget);
    // The alternative page passes no extraRows. Calling an empty std::function throws, hence the
    // test.
    if (extraRows)
        extraRows(page, form);
    p.Transfer.Widget = Named(new QPushButton(QStringLiteral("Overfør"), page), p.Transfer.Name);
    p.Approve.Widget = Named(new QPushButton(QStringLiteral("Godkjenn og overfør"), page), p.Approve.Name);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.Transfer.Widget);
    buttons->addWidget(p.Approve.Widget);
    form->addRow(buttons);
    tabs->addTab(page, caption);
}

} // namespace

// Opens no query: the data sets get their SQL and the views are bound to them closed. The signals
// are connected last, because adding the first tab or combo box item already changes the current
// index, and the handlers would otherwise run on a half-built window.
TfrmDagsoppgjor::TfrmDagsoppgjor()
{
    setObjectName(QStringLiteral("frmDagsoppgjor"));
    setWindowTitle(QStringLiteral("Dagsoppgjør"));
    qryOppgjor = Query(this, "qryOppgjor", kOppgjorSql);
    qryKontantOppgjor = Query(this, "qryKontantOppgjor", kKontantSql);
    qryBetaling = Query(this, "qryBetaling", kBetalingSql);
    qryBankkort = Query(this, "qryBankkort", kBankkortSql);
    qryKontantDetalj = Query(this, "qryKontantDetalj", kKontantDetaljSql);

    pcGenericTop = Named(new QTabWidget(this), "pcGenericTop");
    auto* liste = new QWidget(pcGenericTop);
    auto* body = new QVBoxLayout(liste);
    auto* top = new QHBoxLayout;
    auto* utvalg = new QGroupBox(QStringLiteral("Utvalg"), liste);
    auto* ul = new QFormLayout(utvalg);
    deOppgjorFra = Named(new QDateEdit(QDate::currentDate().addDays(-1), utvalg), "deOppgjorFra");
    deOppgjorTil = Named(new QDateEdit(QDate::currentDate(), utvalg), "deOppgjorTil");
    for (QDateEdit* d : {deOppgjorFra, deOppgjorTil}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    ul->addRow(QStringLiteral("Oppgjørsdato fra og med"), deOppgjorFra);
    ul->addRow(QStringLiteral("Oppgjørsdato til og med"), deOppgjorTil);
    btnRefresh = Named(new QPushButton(QStringLiteral("Oppfrisk"), utvalg), "btnRefresh");
    cbShowFranchise = Named(new QCheckBox(QStringLiteral("Vis også Franchise avdelinger"), utvalg), "cbShowFranchise");
    cbShowFranchiseOnly = Named(new QCheckBox(QStringLiteral("Vis kun Franchise avdelinger"), utvalg), "cbShowFranchiseOnly");
    cbOverPaaNytt = Named(new QCheckBox(QStringLiteral("Overfør på nytt"), utvalg), "cbOverPaaNytt");
    // The list's type is spelled out because a button and check boxes have different pointer
    // types, from which no common element type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{btnRefresh, cbShowFranchise, cbShowFranchiseOnly, cbOverPaaNytt})
        ul->addRow(w);
    top->addWidget(utvalg);

    auto* gruppering = new QGroupBox(QStringLiteral("Gruppering"), liste);
    auto* gl = new QVBoxLayout(gruppering);
    cbGroupLevel0 = Named(new QComboBox(gruppering), "cbGroupLevel0");
    cbGroupLevel1 = Named(new QComboBox(gruppering), "cbGroupLevel1");
    for (QComboBox* c : {cbGroupLevel0, cbGroupLevel1}) {
        c->addItems(kGrupper);
        gl->addWidget(c);
    }
    cbGroupLevel1->setEnabled(false);
    top->addWidget(gruppering);

    pcOverforing = Named(new QTabWidget(liste), "pcOverforing");
    auto* overforing = pcOverforing;
    AddTransferPage(overforing, QStringLiteral("Overføring til regnskap"),
                    {{tsStandard, "tsStandard"}, {lcbAccountingSystem, "lcbAccountingSystem"}, {lblClientOrFile, "lblClientOrFile"},
                     {edExportTo, "edExportTo"}, {Label3, "Label3"}, {teBapi, "teBapi"}, {lblVismaStatus, "lblVismaStatus"},
                     {btnTransfer, "btnTransfer"}, {btnApprove, "btnApprove"}},
                    [this](QWidget* page, QFormLayout* form) {
                        // Exists on the standard page alone. Whether it is visible depends on the
                        // chosen system; see cbSystemPropertiesChange.
                        cbPowerOffice = Named(new QCheckBox(QStringLiteral("PowerOffice tilpasset"), page), "cbPowerOffice");
                        form->addRow(cbPowerOffice);
                    });
    // The alternative transfer: its system comes from the settings only, its vouchers from
    // the installation's own procedure, and it approves nothing.
    AddTransferPage(overforing, QStringLiteral("Alt. overføring"),
                    {{tsAlternativ, "tsAlternativ"}, {cbAltAccountingSystem, "cbAltAccountingSystem"},
                     {lblAltClientOrFile, "lblAltClientOrFile"}, {edAltExportTo, "edAltExportTo"}, {lblAltBapi, "lblAltBapi"},
                     {teAltBapi, "teAltBapi"}, {lblAltVismaStatus, "lblAltVismaStatus"}, {btnAltTransfer, "btnAltTransfer"},
                     {btnAltApprove, "btnAltApprove"}});
    cbAltAccountingSystem->setEnabled(false);
    btnAltApprove->setEnabled(false);
    top->addWidget(overforing);
    body->addLayout(top);

    tcOppgjor = Named(new QTabWidget(liste), "tcOppgjor");
    auto* kasse = new QWidget(tcOppgjor);
    auto* kl = new QVBoxLayout(kasse);
    grOppgjor = new TGrid(kasse, QStringLiteral("grOppgjor"));
    viewOppgjor = grOppgjor->AddView(QStringLiteral("viewOppgjor"));
    Columns(viewOppgjor, {{"Avdeling", "Avdeling"}, {"Type", "Avd type"}, {"Pos_Op_KasseNr", "Kassenr"}, {"Dato", "Dato"},
                          {"Pos_Op_Id", "Oppgjør nr."}, {"Ika_Navn", "Oppgjort av"}, {"Pos_Op_Ika_Id", "Ansatt nr."},
                          {"StatusTekst", "Status"}, {"Pos_Op_Buntnr", "Buntnr."}, {"Pos_Op_BilagNrFra", "Bilagsnr."}});
    viewOppgjor->MoveColumn(viewOppgjor->CreateColumn(QStringLiteral("colOppgjorPos_Op_Tidspunkt"), QStringLiteral("Pos_Op_Tidspunkt")), 4);
    viewOppgjor->ColumnByFieldName(QStringLiteral("Pos_Op_Tidspunkt"))->SetCaption(QStringLiteral("Oppgjørstidspunkt"));
    // Pos_Op_Tidspunkt has a column by now and is just hidden; the other two have none and get
    // theirs here. Creating a column without looking first would give Pos_Op_Tidspunkt a second
    // one.
    for (const char* hidden : {"Pos_Op_Tidspunkt", "Pos_Op_Status", "Pos_Op_Ik_Ku_ID"})
        (viewOppgjor->ColumnByFieldName(QLatin1String(hidden))
             ? viewOppgjor->ColumnByFieldName(QLatin1String(hidden))
             : viewOppgjor->CreateColumn(QStringLiteral("colOppgjor%1").arg(QLatin1String(hidden)), QLatin1String(hidden)))
            ->SetVisible(false);
    viewOppgjor->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewOppgjor->OnGetCellBackground = [](int record, const TGridColumn*) {
        return record % 2 == 0 ? QColor(195, 245, 175) : QColor();
    };
    viewOppgjor->SetDataSet(qryOppgjor);
    tcOppgjorDetaljer = Named(new QTabWidget(kasse), "tcOppgjorDetaljer");
    auto* detaljer = tcOppgjorDetaljer;
    grBetaling = new TGrid(detaljer, QStringLiteral("grBetaling"));
    viewBetaling = grBetaling->AddView(QStringLiteral("viewBetaling"));
    Columns(viewBetaling, {{"Pos_Bf_Navn", "Betalingsform"}, {"KasseSum", "Kasse sum"}, {"OpptaltSum", "Opptalt sum"},
                           {"Differanse", "Differanse"}});
    for (const char* f : {"KasseSum", "OpptaltSum", "Differanse"})
        viewBetaling->ColumnByFieldName(QString::fromLatin1(f))->SetSummary(TGridColumn::skSum);
    viewBetaling->SetDataSet(qryBetaling);
    detaljer->addTab(grBetaling, QStringLiteral("Beløp pr. betalingsform"));
    grBankkort = new TGrid(detaljer, QStringLiteral("grBankkort"));
    viewBankkort = grBankkort->AddView(QStringLiteral("viewBankkort"));
    Columns(viewBankkort, {{"Pos_Ko_Navn", "Kortutsteder"}, {"Pos_Ko_Konto", "Konto"},
                           {"Pos_Bbi_Avstem_Sesjonsnummer", "Avstemmingsnr."}, {"Belop", "Beløp"}});
    viewBankkort->ColumnByFieldName(QStringLiteral("Belop"))->SetSummary(TGridColumn::skSum);
    viewBankkort->SetDataSet(qryBankkort);
    detaljer->addTab(grBankkort, QStringLiteral("Bankkort detaljer"));
    kl->addWidget(grOppgjor, 2);
    kl->addWidget(detaljer, 1);
    tcOppgjor->addTab(kasse, QStringLiteral("Kasseoppgjør"));

    auto* kontant = new QWidget(tcOppgjor);
    auto* ktl = new QVBoxLayout(kontant);
    grKontantOppgjor = new TGrid(kontant, QStringLiteral("grKontantOppgjor"));
    viewKontantOppgjor = grKontantOppgjor->AddView(QStringLiteral("viewKontantOppgjor"));
    Columns(viewKontantOppgjor, {{"Avdeling", "Avdeling"}, {"Dato", "Dato"}, {"Opprinnelig", "Opprinnelig"}, {"Belop", "Opptalt"},
                                 {"Differanse", "Differanse"}, {"Korrigert", "Korrigert"}, {"Rest", "Rest"},
                                 {"DisplayStatus", "Status"}});
    // Hidden, but needed: the background handler below reads the raw status through RecordValue,
    // which takes a column. The visible status column shows DisplayStatus instead.
    viewKontantOppgjor->CreateColumn(QStringLiteral("colKontantOppgjorStatus"), QStringLiteral("Status"))->SetVisible(false);
    viewKontantOppgjor->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewKontantOppgjor->SetDataSet(qryKontantOppgjor);
    // Booked department-days stand out: blue, or green on every other row.
    viewKontantOppgjor->OnGetCellBackground = [this](int record, const TGridColumn*) {
        // The three lowest bits must together be exactly 1. Status 1 and 9 pass, as 9 & 7 is 1;
        // status 3 and 5 do not, though their lowest bit is set too.
        const int status = viewKontantOppgjor->RecordValue(record, viewKontantOppgjor->ColumnByFieldName(QStringLiteral("Status"))).toInt();
        if ((status & 7) != 1)
            return QColor();
        return record % 2 == 0 ? QColor(195, 245, 175) : QColor(217, 234, 247);
    };
    ktl->addWidget(grKontantOppgjor, 2);
    grKontantDetalj = new TGrid(kontant, QStringLiteral("grKontantDetalj"));
    viewKontantDetalj = grKontantDetalj->AddView(QStringLiteral("viewKontantDetalj"));
    Columns(viewKontantDetalj, {{"Kassenr", "Kassenr"}, {"Pos_Op_Id", "Oppgjør nr."}, {"Tekst", "Betalingsform"}, {"Belop", "Beløp"},
                                {"Opprinnelig", "Opprinnelig"}, {"Differanse", "Differanse"}, {"Rest", "Rest"}});
    viewKontantDetalj->SetDataSet(qryKontantDetalj);
    viewKontantDetalj->SetGroupColumns({viewKontantDetalj->ColumnByFieldName(QStringLiteral("Kassenr"))});
    ktl->addWidget(grKontantDetalj, 1);
    auto* korr = new QFormLayout;
    edKorrigert = Named(new QLineEdit(kontant), "edKorrigert");
    korr->addRow(QStringLiteral("Korrigert:"), edKorrigert);
    ktl->addLayout(korr);
    tcOppgjor->addTab(kontant, QStringLiteral("Kontantoppgjør"));
    body->addWidget(tcOppgjor, 1);
    pcGenericTop->addTab(liste, QStringLiteral("Liste"));

    auto* innstillinger = new QWidget(pcGenericTop);
    auto* il = new QVBoxLayout(innstillinger);
    auto* uni = new QGroupBox(QStringLiteral("Uni Micro"), innstillinger);
    auto* unl = new QFormLayout(uni);
    teUniDatoformat = Named(new QLineEdit(QStringLiteral("ddmmyy"), uni), "teUniDatoformat");
    unl->addRow(QStringLiteral("Datoformat:"), teUniDatoformat);
    unl->addRow(new QLabel(QStringLiteral("(Standardverdi: ddmmyy)"), uni));
    il->addWidget(uni);
    il->addStretch();
    pcGenericTop->addTab(innstillinger, QStringLiteral("Innstillinger"));
    // Left empty on purpose: cxpcGenericTopChange puts the report in when the page is first
    // opened. It recognises the page by this caption, so the text must be the same in both places.
    pcGenericTop->addTab(new QWidget(pcGenericTop), QStringLiteral("Summeringsrapport"));
    BodyLayout()->addWidget(pcGenericTop, 1);

    pmOppgjor = new QMenu(this);
    mnuChangeStatus = pmOppgjor->addAction(QStringLiteral("Endre status til bokført"));
    mnuChangeStatus->setObjectName(QStringLiteral("mnuChangeStatus"));
    mnuChangeBatchNo = pmOppgjor->addAction(QStringLiteral("Endre buntnummer..."));
    mnuChangeBatchNo->setObjectName(QStringLiteral("mnuChangeBatchNo"));
    viewOppgjor->SetPopupMenu(pmOppgjor);
    connect(pmOppgjor, &QMenu::aboutToShow, this, ostrel::ui::Guarded([this] { pmOppgjorPopup(); }));
    connect(mnuChangeStatus, &QAction::triggered, this, ostrel::ui::Guarded([this] { mnuChangeStatusClick(); }));
    connect(mnuChangeBatchNo, &QAction::triggered, this, ostrel::ui::Guarded([this] { mnuChangeBatchNoClick(); }));

    connect(btnRefresh, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { LoadSettlements(); }));
    connect(btnTransfer, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnTransferClick(); }));
    connect(btnApprove, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnApproveClick(); }));
    for (QComboBox* c : {cbGroupLevel0, cbGroupLevel1})
        connect(c, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] { cbGroupLevel0PropertiesChange(); }));
    connect(cbShowFranchiseOnly, &QCheckBox::clicked, this, [this] { cbShowFranchiseOnlyClick(); });
    connect(lcbAccountingSystem, &QComboBox::currentIndexChanged, this,
            ostrel::ui::Guarded([this] { cbSystemPropertiesChange(); }));
    // Both transfer buttons lead to one handler; which page's fields are meant is settled by
    // IsAlternative.
    connect(btnAltTransfer, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnTransferClick(); }));
    connect(tcOppgjor, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
        ShowTransferButtons();
        LoadTransferSettings(false);
    }));
    connect(pcGenericTop, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int i) { cxpcGenericTopChange(i); }));
    // editingFinished comes on Enter or when the field loses focus, so a correction is taken when
    // the edit ends and not at each key. setText does not raise it.
    connect(edKorrigert, &QLineEdit::editingFinished, this,
            ostrel::ui::Guarded([this] { memKontantOppgjorKorrigertChange(edKorrigert->text()); }));
    connect(viewOppgjor, &TGridView::CurrentRecordChanged, this, ostrel::ui::Guarded([this] { LoadDetails(); }));
    connect(viewKontantOppgjor, &TGridView::CurrentRecordChanged, this, [this] {
        ostrel::ui::RunGuarded([this] { LoadCashDetail(); });
        // With no record in focus, or while bRefreshing is set, the correction field keeps its
        // text and the data set its position.
        const int rec = viewKontantOppgjor->FocusedRecord();
        if (rec < 0 || bRefreshing)
            return;
        // Records in the view count from 0, those in the data set from 1: focused record 0 is
        // RecNo 1. The data set has to be moved first, as Korrigert is read from its current row.
        qryKontantOppgjor->SetRecNo(rec + 1);
        // Keeps the field silent while it is filled from the record, so that a loaded value is not
        // mistaken for one the user typed. It lasts to the end of this handler.
        const QSignalBlocker block(edKorrigert);
        edKorrigert->setText(CorrectionText(TCurrency::FromVariant(qryKontantOppgjor->FieldByName(QStringLiteral("Korrigert"))->Value())));
    });
}

TfrmDagsoppgjor::~TfrmDagsoppgjor()
{
    // The widgets are destroyed after this body and signal as they go: the correction field
    // finishes its edit as it loses the focus, the tabs change their page. Their handlers
    // read the lists and write corrections, so none of it may reach a window half gone.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// The order counts. The systems must be in the boxes before the settings can pick one, and what
// depends on the system and on the list in front is set before the lists are loaded.
void TfrmDagsoppgjor::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    auto systemer = kSystemer.Open();
    // The item shows Rs_Navn and carries Rs_DagsoppgjorIndex as its data. That number, not the row
    // in the box, is what SystemIndex returns.
    for (systemer->First(); !systemer->Eof(); systemer->Next())
        lcbAccountingSystem->addItem(systemer->FieldByName(QStringLiteral("Rs_Navn"))->AsString(),
                                     systemer->FieldByName(QStringLiteral("Rs_DagsoppgjorIndex"))->AsInteger());
    // Copied from the filled box instead of read again, so the two boxes hold the same systems in
    // the same rows.
    for (int i = 0; i < lcbAccountingSystem->count(); ++i)
        cbAltAccountingSystem->addItem(lcbAccountingSystem->itemText(i), lcbAccountingSystem->itemData(i));
    LoadTransferSettings(true);
    // Called outright because the box emits no change when the settings pick the entry that is
    // already current; the two check boxes would then keep their initial visibility.
    cbSystemPropertiesChange();
    ShowTransferButtons();
    LoadSettlements();
}

// Index 0 is "Kasseoppgjør" because the constructor adds it first. A tab put before it would
// change the answer here, and with it which buttons are offered.
bool TfrmDagsoppgjor::IsSettlementView() const
{
    return tcOppgjor->currentIndex() == 0;
}

// Compares the page itself and not its index, so the order of the transfer pages does not matter.
bool TfrmDagsoppgjor::IsAlternative() const
{
    return pcOverforing->currentWidget() == tsAlternativ;
}

// Gives -1 when no system is selected, otherwise the number stored with the item: an entry in row
// 0 that carries 7 gives 7.
int TfrmDagsoppgjor::SystemIndex() const
{
    const QComboBox* box = IsAlternative() ? cbAltAccountingSystem : lcbAccountingSystem;
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

// Like SetExportTo, GetBapi and StatusLabel, this looks up the page at the moment of the call. If
// the user changes page between two calls, they refer to different fields. The text comes back as
// typed, untrimmed.
QString TfrmDagsoppgjor::GetExportTo() const
{
    return (IsAlternative() ? edAltExportTo : edExportTo)->text();
}

void TfrmDagsoppgjor::SetExportTo(const QString& text)
{
    (IsAlternative() ? edAltExportTo : edExportTo)->setText(text);
}

QString TfrmDagsoppgjor::GetBapi() const
{
    return (IsAlternative() ? teAltBapi : teBapi)->text();
}

// Both labels start hidden, so writing a text to one does not by itself make it visible.
QLabel* TfrmDagsoppgjor::StatusLabel() const
{
    return IsAlternative() ? lblAltVismaStatus : lblVismaStatus;
}

// Till settlements can be transferred and cash days approved, so the two kinds of button take
// turns. btnAltApprove follows in visibility alone: the constructor disabled it, and nothing here
// enables it.
void TfrmDagsoppgjor::ShowTransferButtons()
{
    const bool settlements = IsSettlementView();
    for (QPushButton* b : {btnTransfer, btnAltTransfer}) {
        b->setVisible(settlements);
        b->setEnabled(settlements);
    }
    btnApprove->setVisible(!settlements);
    btnApprove->setEnabled(!settlements);
    btnAltApprove->setVisible(!settlements);
}

void TfrmDagsoppgjor::GuardCashSelection()
{
    // Only booked department-days can be corrected and approved: the others are not selected.
    QItemSelectionModel* model = viewKontantOppgjor->selectionModel();
    // FCashSelection remembers the model already connected, so calling this repeatedly does not
    // stack up handlers, while a new model on the view is picked up. Without a model there is
    // nothing to guard yet.
    if (!model || model == FCashSelection)
        return;
    FCashSelection = model;
    connect(model, &QItemSelectionModel::selectionChanged, this, [this, model](const QItemSelection& selected) {
        QItemSelection refused;
        // selected holds what this change added, so rows accepted earlier are not tested again. A
        // row without a record, where rec is negative, is left selected. Of three newly selected
        // days with one not booked, two remain.
        for (const QModelIndex& index : selected.indexes()) {
            const int rec = viewKontantOppgjor->RecordOfRow(index.row());
            if (rec >= 0 && !IsBookedCashRecord(rec))
                refused.select(index, index);
        }
        // Deselecting raises selectionChanged again, but with nothing newly selected. refused is
        // then empty, and this test ends the recursion.
        if (!refused.isEmpty())
            model->select(refused, QItemSelectionModel::Deselect);
    });
}

// Serves both boxes. The second level counts only below a first: Dato and Avdeling group by date
// and then by department, while no first level clears the second and removes the grouping.
void TfrmDagsoppgjor::cbGroupLevel0PropertiesChange()
{
    if (cbGroupLevel0->currentIndex() <= 0) {
        // Without the blocker, resetting the second box would run this function again from inside
        // itself.
        const QSignalBlocker block(cbGroupLevel1);
        cbGroupLevel1->setCurrentIndex(0);
    }
    cbGroupLevel1->setEnabled(cbGroupLevel0->currentIndex() > 0);
    QList<TGridColumn*> group;
    for (QComboBox* c : {cbGroupLevel0, cbGroupLevel1})
        if (c->currentIndex() > 0)
            group << viewOppgjor->ColumnByFieldName(c->currentIndex() == 1 ? QStringLiteral("Dato") : QStringLiteral("Avdeling"));
    viewOppgjor->SetGroupColumns(group);
}

// Acts on ticking alone: clearing the box does not put back the tick it removed from
// cbShowFranchise.
void TfrmDagsoppgjor::cbShowFranchiseOnlyClick()
{
    if (cbShowFranchiseOnly->isChecked())
        cbShowFranchise->setChecked(false);
}

// Asks the standard box directly and not SystemIndex, so the two check boxes follow the standard
// page's system even while the alternative page is in front.
void TfrmDagsoppgjor::cbSystemPropertiesChange()
{
    const int system = lcbAccountingSystem->currentIndex() < 0 ? -1 : lcbAccountingSystem->currentData().toInt();
    cbOverPaaNytt->setVisible(OffersTransferAgain(system));
    cbPowerOffice->setVisible(OffersPowerOffice(system));
    if (!NoGUI)
        LoadTransferSettings(false);
}

// Runs on each page change but builds the report once; after that the pointer is set and ends it
// early. The period is copied at that moment, so later changes to the dates in the list do not
// reach the report. The report stays empty until its own refresh button is pressed.
void TfrmDagsoppgjor::cxpcGenericTopChange(int index)
{
    if (pcGenericTop->tabText(index) != QStringLiteral("Summeringsrapport") || AfraDagsoppgjorSumRapport)
        return;
    QWidget* page = pcGenericTop->widget(index);
    auto* layout = new QVBoxLayout(page);
    AfraDagsoppgjorSumRapport = new TfraDagsoppgjorSumRapport(page);
    layout->addWidget(AfraDagsoppgjorSumRapport);
    AfraDagsoppgjorSumRapport->deOppgjorFraDato->setDate(deOppgjorFra->date());
    AfraDagsoppgjorSumRapport->deOppgjorTilDato->setDate(deOppgjorTil->date());
}

// The log is closed before the base class closes the form. The settings are saved last, in a guard
// of their own, apart from the steps before.
void TfrmDagsoppgjor::FormClose()
{
    CloseLog();
    TfrmGenericMDIForm::FormClose();
    ostrel::ui::RunGuarded([this] { SaveTransferSettings(); });
}
