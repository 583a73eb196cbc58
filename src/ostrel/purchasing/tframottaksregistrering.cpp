#include "tframottaksregistrering.h"

#include "tfrmbestillingendreforpakning.h"
#include "tframottaksregistreringrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/valuetext.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/uiutilities.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::purchasing;

namespace {

const char* const kMottakSql = R"(select Mk_Id, Mk_Be_ID, Mk_InsBruker::text as Mk_InsBruker, Mk_InsDato,
       Mk_KontrollBruker::text as Mk_KontrollBruker, Mk_KontrollDato, Mk_Avvik, Mk_AvvikKontrollert,
       Mk_merknad::text as Mk_merknad, Mk_Status, Mk_Timeforbruk, Mk_ContainerNr::text as Mk_ContainerNr,
       Mk_FraktFakturaNr::text as Mk_FraktFakturaNr, Mk_PakkseddelNummer::text as Mk_PakkseddelNummer
  from MottaksKontroll where Mk_Be_ID = :Be_ID
 order by Mk_Id desc)";

const TStatement kNyttMottak{{.Name = "TfraMottaksregistrering.NyttMottak",
                              .SQL = "select dbo.NyttVaremottak(:Be)",
                              .Params = {{"Be", TParamType::Integer}}}};
const TStatement kSettStatus{{.Name = "TfraMottaksregistrering.SettStatus",
                              .SQL = "select dbo.SettVaremottakStatus(:Mk, :Old, :New)",
                              .Params = {{"Mk", TParamType::Integer}, {"Old", TParamType::Integer}, {"New", TParamType::Integer}}}};
const TStatement kBekreftKurs{{.Name = "TfraMottaksregistrering.BekreftKurs",
                               .SQL = "select dbo.BekreftVaremottakKurs(:Mk, :Old, :Kurs)",
                               .Params = {{"Mk", TParamType::Integer}, {"Old", TParamType::Decimal}, {"Kurs", TParamType::Decimal}}}};
const TStatement kValuta{{.Name = "TfraMottaksregistrering.Valuta",
                          .SQL = "select Be_Vu_ID::text as Be_Vu_ID, Be_Vu_Kurs, dbo.BestillingMottakerValuta(Be_ID) as Eier_Vu_ID\n"
                                 "from Bestilling where Be_ID = :Be",
                          .Params = {{"Be", TParamType::Integer}}}};
const TStatement kAvvik{{.Name = "TfraMottaksregistrering.Avvik",
                         .SQL = "select Mka_ID, Mka_Navn::text as Mka_Navn from MottakskontrollAvvik order by Mka_ID"}};
const TStatement kLinjeAvvik{{.Name = "TfraMottaksregistrering.LinjeAvvik",
                              .SQL = "select Blda_ID, Blda_Navn::text as Blda_Navn from BestillingslinjedetaljAvvik order by Blda_ID"}};

const QString kSettingsKey = QStringLiteral("pmiVisFritekst2");

QVariant Setting(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)) : QVariant();
}

} // namespace

TfraMottaksregistrering::TfraMottaksregistrering(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraMottaksregistrering"));
    setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryMottak"));
    qryMottak = BuildDataSet(
        this, {.Name = "qryMottak",
               .SQL = QString::fromUtf8(kMottakSql),
               .UpdatingTable = "MottaksKontroll",
               .KeyFields = {"Mk_Id"},
               .ReadOnlyFields = {"Mk_Be_ID", "Mk_InsBruker", "Mk_KontrollBruker", "Mk_KontrollDato", "Mk_Status"},
               .Events = {.BeforeEdit = [this](TDataSet&) { RequestOrderEdit(); },
                          .BeforePost = [this](TDataSet&) { ReceiptBeforePost(); },
                          .AfterScroll = [this](TDataSet&) { ReceiptChanged(); }}});
    qryMottakslinje = BuildDataSet(
        this,
        {.Name = "qryMottakslinje",
         .SQL = "select * from vVaremottakslinje where Bld_Mk_ID = :Mk_Id order by Bld_Bl_Id, Bld_Id",
         .UpdatingTable = "Bestillingslinjedetalj",
         .KeyFields = {"Bld_Id"},
         .ReadOnlyFields = {"Bld_Bl_Id", "Bld_Mk_ID", "Bl_Va_ID", "Va_Navn", "Va_Fritekst2", "Bl_Bestilt", "Bl_Levert", "Bl_Pris",
                            "Bl_Status", "Bl_BekreftetRabattSats", "Bl_OriginalRabattSats", "BL_Tilleggsinfo", "Varenummer2", "EAN13",
                            "LevVarenr", "Toll", "vTollsats", "MaalErKontrollert", "Bld_MottattVerdi"},
         .Fields = {{.Name = "Bld_MottattAntall", .OnChange = [this](TField& f) { ReceivedChanged(f); }},
                    {.Name = "Bld_Antall", .OnChange = [this](TField& f) { ControlledChanged(f); }}},
         .UpdateSQL = "update Bestillingslinjedetalj set Bld_MottattAntall = :Bld_MottattAntall, Bld_Antall = :Bld_Antall,\n"
                      "  Bld_Avvik = :Bld_Avvik, Bld_Kurs = :Bld_Kurs where Bld_Id = :Old_Bld_Id",
         .RefreshSQL = "select * from vVaremottakslinje where Bld_Id = :Bld_Id",
         .Events = {.BeforeEdit = [this](TDataSet&) { RequestOrderEdit(); },
                    .BeforePost = [this](TDataSet& d) { LineBeforePost(d); }}});
    BuildLayout();
}

TfraMottaksregistrering::~TfraMottaksregistrering() = default;

void TfraMottaksregistrering::FrameCreate()
{
    TfraGeneric::FrameCreate();
    // The receipt deviations, read once; the line deviation codes feed the column's choice.
    if (dmDataModul && dmDataModul->Connected()) {
        const QSignalBlocker block(lbAvvik);
        lbAvvik->clear();
        FAvvikIds.clear();
        const std::unique_ptr<TDataSet> avvik = kAvvik.Open();
        for (avvik->First(); !avvik->Eof(); avvik->Next()) {
            auto* item = new QListWidgetItem(avvik->FieldByName(QStringLiteral("Mka_Navn"))->AsString(), lbAvvik);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            FAvvikIds << avvik->FieldByName(QStringLiteral("Mka_ID"))->AsInteger();
        }
        const QString title = Setting("in_MottakLinjeAvvikTittel").toString().trimmed();
        if (!title.isEmpty())
            viewMottakslinje->ColumnByFieldName(QStringLiteral("Bld_Avvik"))->SetCaption(title);
    }
    // Per-user choice of the free-text column; administrators alone arrange the columns.
    {
        const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfraMottaksregistrering")));
        const bool on = ostrel::ui::StoredBool(*settings, kSettingsKey).value_or(false);
        const QSignalBlocker block(pmiVisFritekst2);
        pmiVisFritekst2->setChecked(on);
        viewMottakslinje->ColumnByFieldName(QStringLiteral("Va_Fritekst2"))->SetVisible(on);
    }
    actTilpassKolonner->setVisible(dmDataModul && dmDataModul->IsOstrelAdmin());
    actHaandterminal->setVisible(TPartRegistry::Contains(QStringLiteral("TfrmHaandTerminal")));
    UpdateCommands();
}

void TfraMottaksregistrering::BuildLayout()
{
    auto* root = new QHBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splMottak"));
    root->addWidget(split);

    // Receipts.
    auto* left = new QWidget(split);
    left->setObjectName(QStringLiteral("pnlMottak"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new TGrid(left, QStringLiteral("grdMottak"));
    viewMottak = grid->AddView(QStringLiteral("viewMottak"));
    viewMottak->SetGridMode(false);
    viewMottak->AddColumns({{"Mk_InsDato", "Mottak:"}});
    viewMottak->SetDataSet(qryMottak);
    leftLayout->addWidget(grid, 1);
    btnNyttMottak = new QPushButton(QStringLiteral("Nytt mottak"), left);
    btnNyttMottak->setObjectName(QStringLiteral("btnNyttMottak"));
    btnSlettMottak = new QPushButton(QStringLiteral("Slett mottak"), left);
    btnSlettMottak->setObjectName(QStringLiteral("btnSlettMottak"));
    leftLayout->addWidget(btnNyttMottak);
    leftLayout->addWidget(btnSlettMottak);

    // The chosen receipt: its data, its deviations at the right, its lines and remarks below.
    auto* right = new QWidget(split);
    right->setObjectName(QStringLiteral("pnlMottaksdata"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    auto* form = new QGridLayout;
    auto edit = [right](const char* name, const char* field) {
        auto* e = new QLineEdit(right);
        e->setObjectName(QLatin1String(name));
        e->setProperty(ostrel::ui::kDataFieldProperty, QLatin1String(field));
        return e;
    };
    cbStatus = new QComboBox(right);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    for (int status = 0; status < ReceiptStatusTexts().size(); ++status)
        cbStatus->addItem(ReceiptStatusTexts()[status], status);
    auto* registrert = edit("edRegistrert", "Mk_InsDato");
    lblKontrollert = new QLabel(right);
    lblKontrollert->setObjectName(QStringLiteral("lblKontrollert"));
    auto* avvikKontrollert = new QCheckBox(QStringLiteral("Avvik kontrollert"), right);
    avvikKontrollert->setObjectName(QStringLiteral("cbAvvikKontrollert"));
    avvikKontrollert->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Mk_AvvikKontrollert"));
    const std::pair<const char*, QWidget*> rows[] = {
        {"Status:", cbStatus},
        {"Registrert:", registrert},
        {"Kontrollert:", lblKontrollert},
        {"Timeforbruk:", edit("edTimeforbruk", "Mk_Timeforbruk")},
        {"Containernr:", edit("edContainerNr", "Mk_ContainerNr")},
        {"Fraktfak. nr:", edit("edFraktFakturaNr", "Mk_FraktFakturaNr")},
        {"Pakkseddelnr:", edit("edPakkseddelNummer", "Mk_PakkseddelNummer")},
    };
    int r = 0;
    for (const auto& [caption, widget] : rows) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), right), r % 4, (r / 4) * 2);
        form->addWidget(widget, r % 4, (r / 4) * 2 + 1);
        ++r;
    }
    form->addWidget(avvikKontrollert, 3, 3);
    head->addLayout(form, 1);
    lbAvvik = new QListWidget(right);
    lbAvvik->setObjectName(QStringLiteral("lbAvvik"));
    lbAvvik->setMaximumHeight(110);
    head->addWidget(lbAvvik);
    rightLayout->addLayout(head);

    pcMottak = new QTabWidget(right);
    pcMottak->setObjectName(QStringLiteral("pcMottak"));
    auto* lines = new QWidget(pcMottak);
    lines->setObjectName(QStringLiteral("tsVarelinjer"));
    auto* linesLayout = new QVBoxLayout(lines);
    auto* lineGrid = new TGrid(lines, QStringLiteral("grdMottakslinje"));
    viewMottakslinje = lineGrid->AddView(QStringLiteral("viewMottakslinje"));
    viewMottakslinje->SetGridMode(false);
    viewMottakslinje->AddColumns({{"Bl_Va_ID", "Varenummer"},
                                  {"Va_Navn", "Varenavn"},
                                  {"Va_Fritekst2", "Fritekst 2"},
                                  {"Bl_Bestilt", "Bestilt"},
                                  {"Bl_Levert", "Levert"},
                                  {"Bld_MottattAntall", "Registert motatt"},
                                  {"Bld_Antall", "Kontrollert antall"},
                                  {"Bld_Avvik", "Avvik"},
                                  {"Bld_MottattVerdi", "Mottatt verdi"},
                                  {"Bld_Kurs", "Kurs"},
                                  {"EAN13", "EAN"},
                                  {"LevVarenr", "Lev. varenr"},
                                  {"Varenummer2", "Varenummer2"},
                                  {"Toll", "Toll"},
                                  {"vTollsats", "Tollsats"},
                                  {"MaalErKontrollert", "Kontrollere mål?"},
                                  {"BL_Tilleggsinfo", "Div. Info"}},
                                 true);
    for (TGridColumn* c : viewMottakslinje->Columns())
        c->SetEditing(c->FieldName() == QLatin1String("Bld_MottattAntall") || c->FieldName() == QLatin1String("Bld_Antall") ||
                      c->FieldName() == QLatin1String("Bld_Avvik"));
    viewMottakslinje->ColumnByFieldName(QStringLiteral("Bld_MottattVerdi"))->SetSummary(TGridColumn::skSum);
    viewMottakslinje->ColumnByFieldName(QStringLiteral("Bld_Avvik"))->LookupItems = [] {
        QList<std::pair<QVariant, QString>> items{{0, QString()}};
        if (dmDataModul && dmDataModul->Connected()) {
            const std::unique_ptr<TDataSet> d = kLinjeAvvik.Open();
            for (d->First(); !d->Eof(); d->Next())
                items.append({d->FieldByName(QStringLiteral("Blda_ID"))->AsInteger(), d->FieldByName(QStringLiteral("Blda_Navn"))->AsString()});
        }
        return items;
    };
    // The column to be filled in the receipt's status is shaded light green.
    viewMottakslinje->OnGetCellBackground = [this](int, const TGridColumn* column) {
        const QString fill = FillColumn(Status());
        return !fill.isEmpty() && column->FieldName().compare(fill, Qt::CaseInsensitive) == 0 ? QColor(223, 255, 223) : QColor();
    };
    viewMottakslinje->SetDataSet(qryMottakslinje);
    linesLayout->addWidget(lineGrid);
    pcMottak->addTab(lines, QStringLiteral("Varelinjer"));
    auto* notes = new QWidget(pcMottak);
    notes->setObjectName(QStringLiteral("tsMerknader"));
    auto* notesLayout = new QVBoxLayout(notes);
    auto* merknad = new QPlainTextEdit(notes);
    merknad->setObjectName(QStringLiteral("meMerknad"));
    merknad->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Mk_merknad"));
    notesLayout->addWidget(merknad);
    pcMottak->addTab(notes, QStringLiteral("Merknader"));
    rightLayout->addWidget(pcMottak, 1);
    split->setStretchFactor(1, 1);

    // The line grid's menu.
    pmMottakslinje = new QMenu(this);
    pmMottakslinje->setObjectName(QStringLiteral("pmMottakslinje"));
    auto action = [this](const char* name, const char* caption) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QLatin1String(name));
        pmMottakslinje->addAction(a);
        return a;
    };
    actApneVare = action("actApneVare", "Åpne vare");
    actKopierBestilt = action("actKopierBestilt", "Kopier bestilt antall til levert antall...");
    actKopierMottatt = action("actKopierMottatt", "Kopier mottatt antall til kontrollert antall...");
    actEan = action("actEan", "Legge til,endre,fjerne EAN nr...");
    // It makes nothing: kept with its name for the rights rows, never shown.
    actLagOrdre = new QAction(QStringLiteral("Lag ordre (utdeling av varer) for dette mottaket"), this);
    actLagOrdre->setObjectName(QStringLiteral("actLagOrdre"));
    actLagOrdre->setVisible(false);
    pmiVisFritekst2 = action("pmiVisFritekst2", "Vis fritekst 2");
    pmiVisFritekst2->setCheckable(true);
    actTilpassKolonner = action("actTilpassKolonner", "Tilpass kolonner...");
    actHaandterminal = action("actHaandterminal", "Les fra håndterminal som registrert mottatt");
    actHaandterminal->setVisible(false);
    viewMottakslinje->SetPopupMenu(pmMottakslinje);

    using ostrel::ui::Guarded;
    connect(btnNyttMottak, &QPushButton::clicked, this, Guarded([this] { NyttMottak(); }));
    connect(btnSlettMottak, &QPushButton::clicked, this, Guarded([this] { SlettMottak(); }));
    connect(cbStatus, &QComboBox::currentIndexChanged, this, Guarded([this](int index) { SettStatus(index); }));
    connect(lbAvvik, &QListWidget::itemChanged, this, Guarded([this] { AvvikChanged(); }));
    connect(actApneVare, &QAction::triggered, this, Guarded([this] { ApneVare(); }));
    connect(actKopierBestilt, &QAction::triggered, this, Guarded([this] { KopierBestiltTilMottatt(); }));
    connect(actKopierMottatt, &QAction::triggered, this, Guarded([this] { KopierMottattTilKontrollert(); }));
    connect(actEan, &QAction::triggered, this, Guarded([this] { EndreEan(); }));
    connect(pmiVisFritekst2, &QAction::toggled, this, Guarded([this](bool on) { VisFritekst2(on); }));
    connect(actTilpassKolonner, &QAction::triggered, this, Guarded([this] { TilpassKolonner(); }));
    connect(qryMottak, &TDataSet::stateChanged, this, [this] { UpdateCommands(); });
    connect(qryMottak, &TDataSet::recordChanged, this, [this] { ShowReceipt(); });
    connect(viewMottakslinje->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex& current, const QModelIndex& previous) { FillWhileWalkingDown(current, previous); }));
}

// ---------------------------------------------------------------------------------------
// The host's calls

void TfraMottaksregistrering::SetHost(IPurchaseOrderHost* host) { FHost = host; }

void TfraMottaksregistrering::SetOrderEditRequest(std::function<void()> request) { FOrderEditRequest = std::move(request); }

void TfraMottaksregistrering::SetPurchaseOrder(int beId)
{
    if (beId != FBeId) {
        // Another order: its rate has to be confirmed anew.
        FRateConfirmed = false;
        FNewExchangeRate = TCurrency();
    }
    FBeId = beId;
    RefreshReceipts(-1);
}

void TfraMottaksregistrering::CurrencyChanged()
{
    FRateConfirmed = false;
    FNewExchangeRate = TCurrency();
}

void TfraMottaksregistrering::PostPending()
{
    if (qryMottakslinje->State() != TDataSetState::dsBrowse) {
        try {
            qryMottakslinje->Post();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ShowError(QStringLiteral("Kan ikke lagre mottakslinjen: ") + e.Message());
        }
    }
    if (qryMottak->State() != TDataSetState::dsBrowse)
        qryMottak->Post();
}

void TfraMottaksregistrering::CancelPending()
{
    qryMottakslinje->Cancel();
    qryMottak->Cancel();
}

int TfraMottaksregistrering::CurrentMk_ID() const { return FMkId > 0 ? FMkId : 0; }

int TfraMottaksregistrering::Status() const
{
    if (!qryMottak->Active() || qryMottak->IsEmpty())
        return -1;
    return qryMottak->FieldByName(QStringLiteral("Mk_Status"))->AsInteger();
}

// ---------------------------------------------------------------------------------------
// Loading

void TfraMottaksregistrering::RefreshReceipts(int keepMkId)
{
    const QVariant line = qryMottakslinje->Active() && !qryMottakslinje->IsEmpty()
                              ? qryMottakslinje->FieldByName(QStringLiteral("Bld_Id"))->Value()
                              : QVariant();
    qryMottakslinje->Close();
    qryMottak->Close();
    if (FBeId <= 0) {
        FMkId = -1;
        ShowReceipt();
        UpdateCommands();
        return;
    }
    qryMottak->ParamByName(QStringLiteral("Be_ID")).SetValue(FBeId);
    qryMottak->Open();
    if (keepMkId > 0)
        qryMottak->Locate(QStringLiteral("Mk_Id"), keepMkId);
    ReceiptChanged();
    if (line.isValid() && qryMottakslinje->Active())
        qryMottakslinje->Locate(QStringLiteral("Bld_Id"), line);
}

void TfraMottaksregistrering::ReceiptChanged()
{
    const int mk = qryMottak->Active() && !qryMottak->IsEmpty() ? qryMottak->FieldByName(QStringLiteral("Mk_Id"))->AsInteger() : -1;
    if (mk != FMkId || !qryMottakslinje->Active()) {
        // Another receipt has its rate confirmed anew; the same one read again keeps it.
        if (mk != FMkId)
            FRateConfirmed = false;
        FMkId = mk;
        qryMottakslinje->Close();
        if (mk > 0) {
            qryMottakslinje->ParamByName(QStringLiteral("Mk_Id")).SetValue(mk);
            qryMottakslinje->Open();
        }
    }
    ShowReceipt();
    UpdateCommands();
}

void TfraMottaksregistrering::ShowReceipt()
{
    const int status = Status();
    {
        const QSignalBlocker block(cbStatus);
        cbStatus->setCurrentIndex(status);
    }
    cbStatus->setEnabled(status >= 0);
    QString controlled;
    QList<bool> checks;
    if (status >= 0) {
        const QString user = qryMottak->FieldByName(QStringLiteral("Mk_KontrollBruker"))->AsString();
        const QVariant when = qryMottak->FieldByName(QStringLiteral("Mk_KontrollDato"))->Value();
        controlled = QStringList{user, when.isNull() ? QString() : ostrel::FormatTimestamp(when.toDateTime())}.join(QLatin1Char(' ')).trimmed();
        checks = DeviationChecks(qryMottak->FieldByName(QStringLiteral("Mk_Avvik"))->Value().toLongLong(), lbAvvik->count());
    }
    lblKontrollert->setText(controlled);
    const QSignalBlocker block(lbAvvik);
    for (int i = 0; i < lbAvvik->count(); ++i)
        lbAvvik->item(i)->setCheckState(i < checks.size() && checks[i] ? Qt::Checked : Qt::Unchecked);
    lbAvvik->setEnabled(status >= 0);
    viewMottakslinje->viewport()->update();
}

void TfraMottaksregistrering::UpdateCommands()
{
    const bool receipt = FMkId > 0;
    const bool idle = receipt && qryMottak->State() == TDataSetState::dsBrowse;
    btnSlettMottak->setEnabled(receipt && Status() < 2);
    btnNyttMottak->setEnabled(FBeId > 0);
    actEan->setEnabled(idle && TPartRegistry::Contains(QStringLiteral("TAndreVarenrForm")));
    actLagOrdre->setEnabled(idle);
    actKopierBestilt->setEnabled(receipt);
    actKopierMottatt->setEnabled(receipt);
    actApneVare->setEnabled(receipt);
}

void TfraMottaksregistrering::RequestOrderEdit()
{
    if (FOrderEditRequest)
        FOrderEditRequest();
}

// ---------------------------------------------------------------------------------------
// Receipts

void TfraMottaksregistrering::NyttMottak()
{
    if (FBeId <= 0)
        return;
    PostPending();
    RequestOrderEdit();
    const int mk = kNyttMottak.Value({{QStringLiteral("Be"), FBeId}}).toInt();
    FNewExchangeRate = TCurrency();
    RefreshReceipts(mk);
}

void TfraMottaksregistrering::SlettMottak()
{
    if (FMkId <= 0 || !Confirm(QStringLiteral("Vil du slette varemottaket ?")))
        return;
    qryMottakslinje->Cancel();
    qryMottak->Cancel();
    RequestOrderEdit();
    qryMottak->Delete();
    FMkId = -1;
    RefreshReceipts(-1);
}

void TfraMottaksregistrering::ReceiptBeforePost()
{
    if (qryMottakslinje->State() == TDataSetState::dsBrowse)
        return;
    try {
        qryMottakslinje->Post();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowError(QStringLiteral("Kan ikke lagre mottakslinjen: ") + e.Message());
    }
}

void TfraMottaksregistrering::AvvikChanged()
{
    if (FMkId <= 0)
        return;
    QList<bool> checks;
    for (int i = 0; i < lbAvvik->count(); ++i)
        checks << (lbAvvik->item(i)->checkState() == Qt::Checked);
    if (qryMottak->State() == TDataSetState::dsBrowse)
        qryMottak->Edit();
    // Bits past the list stay as they were.
    const qint64 old = qryMottak->FieldByName(QStringLiteral("Mk_Avvik"))->Value().toLongLong();
    const qint64 shown = (lbAvvik->count() >= 63) ? -1 : ((qint64(1) << lbAvvik->count()) - 1);
    qryMottak->FieldByName(QStringLiteral("Mk_Avvik"))->SetValue((old & ~shown) | DeviationMask(checks));
}

void TfraMottaksregistrering::SettStatus(int status)
{
    const int old = Status();
    if (old < 0 || status == old || status < 0)
        return;
    try {
        PostPending();
        if (status == 2) {
            int open = 0;
            const int field = qryMottakslinje->FieldByName(QStringLiteral("Bld_Antall"))->Index();
            for (int i = 0; i < qryMottakslinje->RecordCount(); ++i)
                open += qryMottakslinje->CellValue(i, field).isNull() ? 1 : 0;
            const QString question = UncontrolledLinesQuestion(open);
            if (!question.isEmpty() && !Confirm(question)) {
                ShowReceipt();
                return;
            }
        }
        kSettStatus.Value({{QStringLiteral("Mk"), FMkId}, {QStringLiteral("Old"), old}, {QStringLiteral("New"), status}});
    } catch (...) {
        ShowReceipt();
        throw;
    }
    const int mk = FMkId;
    RefreshReceipts(mk);
    // The controlled quantities are now the order's delivered quantities.
    if (status == 2 && FHost) {
        FHost->ReloadPurchaseOrder();
        if (FMkId != mk)
            RefreshReceipts(mk);
    }
}

// ---------------------------------------------------------------------------------------
// Lines

void TfraMottaksregistrering::ReceivedChanged(TField& field)
{
    if (FQuiet)
        return;
    const QString refusal = ReceivedQuantityRefusal(Status());
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        qryMottakslinje->Cancel();
        return;
    }
    if (PackagingCheckNeeded(Setting("In_SjekkForpakningsenhet").toInt() != 0, TCurrency::FromVariant(field.Value()))) {
        std::unique_ptr<TfrmBestillingEndreForpakning> dialog(CreateForm<TfrmBestillingEndreForpakning>(this));
        dialog->Execute(qryMottakslinje->FieldByName(QStringLiteral("Bld_Bl_Id"))->AsInteger());
    }
}

void TfraMottaksregistrering::ControlledChanged(TField& field)
{
    if (FQuiet)
        return;
    const int status = Status();
    const bool hasValue = !field.IsNull();
    const TControlledDecision d = ControlledQuantityDecision(status, hasValue, FRateConfirmed);
    if (d.Step == TControlledStep::Refuse) {
        ShowWarning(d.Refusal);
        qryMottakslinje->Cancel();
        return;
    }
    if (d.Step == TControlledStep::ConfirmRate && !ConfirmExchangeRate()) {
        FQuiet = true;
        field.Clear();
        FQuiet = false;
        return;
    }
    FRateConfirmed = RateStaysConfirmed(FRateConfirmed, hasValue, status);
}

void TfraMottaksregistrering::LineBeforePost(TDataSet& d)
{
    const QString refusal = LinePostRefusal(Status(), !d.FieldByName(QStringLiteral("Bld_Antall"))->IsNull());
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        d.Cancel();
        throw EAbort();
    }
    TField* kurs = d.FieldByName(QStringLiteral("Bld_Kurs"));
    if (const std::optional<TCurrency> rate = LineRate(FRateConfirmed, !kurs->IsNull(), FNewExchangeRate))
        kurs->SetAsCurrency(*rate);
}

bool TfraMottaksregistrering::ConfirmExchangeRate()
{
    if (FRateConfirmed)
        return true;
    if (FBeId <= 0 || FMkId <= 0)
        return false;
    const std::unique_ptr<TDataSet> order = kValuta.Open({{QStringLiteral("Be"), FBeId}});
    if (order->IsEmpty())
        return false;
    const QString currency = order->FieldByName(QStringLiteral("Be_Vu_ID"))->AsString();
    const QVariant oldRate = order->FieldByName(QStringLiteral("Be_Vu_Kurs"))->Value();
    const std::optional<TCurrency> old = oldRate.isNull() ? std::nullopt : std::optional(TCurrency::FromVariant(oldRate));
    TCurrency rate = TCurrency::FromScaled(TCurrency::Scale);
    if (RateMustBeAsked(order->FieldByName(QStringLiteral("Eier_Vu_ID"))->AsString(), currency)) {
        rate = AskExchangeRate(currency, old);
        if (rate <= TCurrency()) {
            ShowError(QStringLiteral("Ingen valutakurs oppgitt"));
            FNewExchangeRate = TCurrency::FromScaled(-TCurrency::Scale);
            return false;
        }
    }
    // The order and the receipt's lines take it together (the line being edited takes it as
    // it is saved).
    kBekreftKurs.Value({{QStringLiteral("Mk"), FMkId},
                        {QStringLiteral("Old"), old ? QVariant::fromValue(*old) : QVariant()},
                        {QStringLiteral("Kurs"), QVariant::fromValue(rate)}});
    FNewExchangeRate = rate;
    FRateConfirmed = true;
    return true;
}

void TfraMottaksregistrering::FillWhileWalkingDown(const QModelIndex& current, const QModelIndex& previous)
{
    // Walking down "Kontrollert antall" of a receipt whose rate is confirmed fills each line
    // with its received quantity.
    if (!current.isValid() || !previous.isValid() || current.row() == previous.row() || Status() < 1 || !FRateConfirmed)
        return;
    const TGridColumn* column = viewMottakslinje->FindColumnOfIndex(current);
    if (!column || column->FieldName().compare(QLatin1String("Bld_Antall"), Qt::CaseInsensitive) != 0)
        return;
    if (!qryMottakslinje->FieldByName(QStringLiteral("Bld_Antall"))->IsNull())
        return;
    qryMottakslinje->Edit();
    qryMottakslinje->FieldByName(QStringLiteral("Bld_Antall"))->SetValue(qryMottakslinje->FieldByName(QStringLiteral("Bld_MottattAntall"))->Value());
    if (qryMottakslinje->State() != TDataSetState::dsBrowse)
        qryMottakslinje->Post();
}

void TfraMottaksregistrering::CopyColumn(const QString& from, const QString& to, const QString& question)
{
    if (FMkId <= 0 || !Confirm(question))
        return;
    if (qryMottakslinje->State() != TDataSetState::dsBrowse)
        qryMottakslinje->Post();
    const QVariant keep = qryMottakslinje->IsEmpty() ? QVariant() : qryMottakslinje->FieldByName(QStringLiteral("Bld_Id"))->Value();
    const auto relocate = qScopeGuard([&] {
        if (keep.isValid() && qryMottakslinje->Active())
            qryMottakslinje->Locate(QStringLiteral("Bld_Id"), keep);
    });
    for (qryMottakslinje->First(); !qryMottakslinje->Eof(); qryMottakslinje->Next()) {
        qryMottakslinje->Edit();
        qryMottakslinje->FieldByName(to)->SetValue(qryMottakslinje->FieldByName(from)->Value());
        // A rule refused it (the edit is gone): stop here.
        if (qryMottakslinje->State() == TDataSetState::dsBrowse)
            return;
        try {
            qryMottakslinje->Post();
        } catch (const EAbort&) {
            return;
        }
    }
}

void TfraMottaksregistrering::KopierBestiltTilMottatt()
{
    CopyColumn(QStringLiteral("Bl_Bestilt"), QStringLiteral("Bld_MottattAntall"),
               QStringLiteral("Vil du kopiere bestilt antall til registrert mottatt antall (eksisterende tall blir overskrevet)?"));
}

void TfraMottaksregistrering::KopierMottattTilKontrollert()
{
    CopyColumn(QStringLiteral("Bld_MottattAntall"), QStringLiteral("Bld_Antall"),
               QStringLiteral("Vil du kopiere mottatt antall til kontrollert antall (eksisterende tall blir overskrevet)?"));
}

void TfraMottaksregistrering::ApneVare()
{
    if (!qryMottakslinje->Active() || qryMottakslinje->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"),
                                              qryMottakslinje->FieldByName(QStringLiteral("Bl_Va_ID"))->AsString().trimmed());
}

void TfraMottaksregistrering::EndreEan()
{
    if (!qryMottakslinje->Active() || qryMottakslinje->IsEmpty() || !TPartRegistry::Contains(QStringLiteral("TAndreVarenrForm")))
        return;
    std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QStringLiteral("TAndreVarenrForm"), this));
    if (auto* target = dynamic_cast<IExecuteByKey*>(dialog.get()))
        target->Execute(qryMottakslinje->FieldByName(QStringLiteral("Bl_Va_ID"))->AsString().trimmed());
    RefreshReceipts(FMkId);
}

void TfraMottaksregistrering::VisFritekst2(bool on)
{
    viewMottakslinje->ColumnByFieldName(QStringLiteral("Va_Fritekst2"))->SetVisible(on);
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfraMottaksregistrering")));
    ostrel::ui::StoreValue(*settings, kSettingsKey, on);
}

void TfraMottaksregistrering::TilpassKolonner()
{
    viewMottakslinje->CustomizeColumns();
}
