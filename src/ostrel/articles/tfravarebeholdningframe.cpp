/*
 * Shows one article's stock per department beside its purchase-order lines and their shipments.
 * The constructor builds three data sets, moves the designed stock grid into a splitter and wires
 * the popup commands. Execute stores the article number, and Refresh closes the sets, binds that
 * number and opens them together. The focused purchase-order line then decides which shipments are
 * visible, through a filter in the view and not a new query. Commands on the stock list combine
 * the stored number with the department of the current row, so they return at once when there is
 * no article or no row. The width of the purchase-order side is restored at the first show and
 * saved by the destructor.
 */
#include "tfravarebeholdningframe.h"

#include "ui_tfravarebeholdningframe.h"

#include "aapnepost.h"
#include "tfrmbeholdningstransaksjonerapi.h"
#include "tfrmlagerjustering.h"
#include "tfrmmottakutleveringinfo.h"
#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"
#include "core/statements.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>
#include <QMenu>
#include <QShortcut>

namespace {

// min() without a group by gives one row even when no offer matches, and its value is then null,
// which is what AapnePristilbud tests for. With several running offers the lowest Pr_Id wins:
// offers 40 and 52 give 40. Both end points of the period count, as between is inclusive.
const TStatement kPriceOffer{{.Name = "TfraVarebeholdningFrame.Pristilbud",
                              .SQL = R"(
        select min(pr.Pr_Id) from Pristilbud pr
          join Pristilbudlinje pl on pl.Pl_Pr_Id = pr.Pr_Id and pl.Pl_Va_Id = :Va
          join PristilbudInternkunde pb on pb.Pb_Pr_ID = pr.Pr_Id and pb.Pb_Ik_Ku_ID = :Ik
         where pr.Pr_Permanent = 0 and localtimestamp between pr.Pr_FraDato and pr.Pr_TilDato)",
                              .Params = {{"Va", TParamType::Text}, {"Ik", TParamType::Integer}}}};
// The highest Or_ID wins when the department has several orders to the showroom department. As
// with the offer, no match gives a null value and not an empty result. The showroom department is
// taken from the settings table, so an empty setting also ends in null.
const TStatement kDisplayOrder{{.Name = "TfraVarebeholdningFrame.Utstillingsordre",
                                .SQL = R"(
        select max(o.Or_ID) from Ordre o
         where o.Or_Fra_Ik_Ku_Id = :Ik
           and o.Or_Til_Ik_Ku_ID = (select In_Visningslager_Ik_Ku_ID from Innstillinger limit 1))",
                                .Params = {{"Ik", TParamType::Integer}}}};
const TStatement kSupplier{{.Name = "TfraVarebeholdningFrame.Leverandor",
                            .SQL = "select Va_Le_Id from Vare where Va_ID = :Va",
                            .Params = {{"Va", TParamType::Text}}}};

// Shows the record of className with the key and puts its lines on the article (taken by
// value: opening the window may run events that change or free the caller).
void ShowArticleLine(const QString& className, const QVariant& key, const QString& linesName, const QString& articleField,
                     const QString vaId)
{
    // Each step may fail on its own: no window, no data set by that name, or one that is not open.
    // The window then simply stays on the record it found. The result of Locate is ignored too, so
    // a record without a line for the article raises no message.
    if (TfrmGenericMDIForm* form = TApplicationContext::Instance().MDILocate(className, key))
        if (TDataSet* lines = FindDataSetOf(form, linesName); lines && lines->Active())
            lines->Locate(articleField, vaId);
}

// The columns that group the list; hidden while it is not grouped by them.
const char* const kGroupFields[] = {"Reg_Navn", "But_Navn", "Buk_Navn"};
} // namespace

TfraVarebeholdningFrame::TfraVarebeholdningFrame(QWidget* parent)
    : TfraGeneric(parent), ui(new Ui::TfraVarebeholdningFrame)
{
    // Only a department's distribution rule is written back; rows are neither added nor removed.
    qryBeholdning = BuildDataSet(
        this, {.Name = "qryBeholdning",
               .SQL = "select * from dbo.VareBeholdningListe(:Va_ID)",
               .UpdateSQL = "select dbo.SettDistribusjonsregel(cast(:Bh_Ik_Ku_Id as integer), cast(:Va_Id as citext), cast(:Dr_Faktor as numeric), "
                            "cast(:Dr_MinLager as numeric), cast(:Dr_MaksLager as numeric))",
               .Events = {.AfterOpen =
                              [](TDataSet& ds) {
                                  // Set in AfterOpen so that the format is in place after every
                                  // reopening by Refresh. The field is looked up with FindField,
                                  // so a result without the column passes quietly.
                                  if (TField* f = ds.FindField(QStringLiteral("Tilbudspris")))
                                      f->DisplayFormat = QStringLiteral("#,##0.00;;''");
                              },
                          .BeforeInsert = [](TDataSet&) { Abort(); },
                          .BeforeDelete = [](TDataSet&) { Abort(); }}});
    qryBestilling = BuildDataSet(this, {.Name = "qryBestilling", .SQL = "select * from dbo.VareBestillingListe(:Va_ID)"});
    msqrySending = BuildDataSet(this, {.Name = "msqrySending", .SQL = "select * from dbo.VareBestillingSendinger(:Va_ID)"});
    ui->setupUi(this);
    setObjectName(QStringLiteral("fraVarebeholdningFrame"));
    // Must follow setupUi, since it takes the designed grid out of its layout, and must follow the
    // building of qryBestilling and msqrySending, since it binds them to their views.
    BuildBestillinger();
    // The entries marked false start hidden. The three name columns among them serve Grupper,
    // which looks them up by field name, so they have to exist in the view even while they are not
    // seen.
    AddViewColumns(ui->viewBeholdning, {{"Ik_Avdelingsnummer", "Avd"},
                                        {"Avdeling", "Avdeling"},
                                        {"Beholdning", "Beholdning"},
                                        {"Blokkert", "Blokkert"},
                                        {"IOrdre", "Reservert"},
                                        {"AntPaaVisningslager", "Ant. i utstilling"},
                                        {"DisponibelBeholdning", "Disponibelt"},
                                        {"Bestillingspunkt", "Best.pkt"},
                                        {"Dr_Faktor", "Faktor"},
                                        {"Dr_MinLager", "Min. lager"},
                                        {"Dr_MaksLager", "Maks lager"},
                                        {"Dpl_OrdreAntall", "Ant. neste distr."},
                                        {"IAar", "I år"},
                                        {"IFjor", "I fjor"},
                                        {"Tilbudspris", "Tilbudspris"},
                                        {"Reg_Navn", "Region", false},
                                        {"But_Navn", "Butikktype", false},
                                        {"Buk_Navn", "Butikkonsept", false},
                                        {"Short", "For lite", false}});
    // Only these two columns are opened for editing. The update statement still sends Dr_Faktor
    // along with them, so that field must stay in the query's result.
    for (const char* f : {"Dr_MinLager", "Dr_MaksLager"})
        ui->viewBeholdning->ColumnByFieldName(QString::fromLatin1(f))->SetEditing(true);
    // Called for each cell that is painted, so it reads by record number and leaves the current
    // row of the data set alone. A field the query does not return becomes an empty value, which
    // CellFarge treats as no colour.
    ui->viewBeholdning->OnGetCellBackground = [this](int record, const TGridColumn* column) {
        const auto value = [this, record](const char* f) {
            const TField* field = qryBeholdning->FindField(QString::fromLatin1(f));
            return field ? qryBeholdning->CellValue(record, field->Index()) : QVariant();
        };
        return CellFarge(value("Short"), value("pr_pst_id"),
                         column->FieldName().compare(QLatin1String("Tilbudspris"), Qt::CaseInsensitive) == 0);
    };
    // The popup's "Endre beholdning..." is hidden; F12 runs it.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), ui->viewBeholdning, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is the list and its children, so F12 has this meaning only while the
    // focus is inside the list.
    f12->setObjectName(QStringLiteral("scEndreBeholdning"));
    connect(f12, &QShortcut::activated, this, ostrel::ui::Guarded([this] { EndreBeholdning(); }));

    pmBeholdning = new QMenu(this);
    pmBeholdning->setObjectName(QStringLiteral("pmBeholdning"));
    // Gives every command an object name and runs it through Guarded. That matters because a
    // command may throw, as VisUtstillingsordre does when no order exists, and Qt does not support
    // exceptions leaving a slot.
    const auto add = [this](QMenu* menu, const char* name, const QString& text, std::function<void()> run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, ostrel::ui::Guarded(std::move(run)));
        return a;
    };
    actiGaaTilAvdeling = ostrel::articles::AddOpenRecordCommand(pmBeholdning, "actiGaaTilAvdeling", QStringLiteral("Gå til avdeling"),
                                                                QStringLiteral("TKundeForm"), qryBeholdning, QStringLiteral("Bh_Ik_Ku_Id"));
    actiVisVareutleveringer = add(pmBeholdning, "actiVisVareutleveringer", QStringLiteral("Vis vareutleveringer..."),
                                  [this] { VisVareutleveringer(); });
    actiBeholdningstransaksjoner = add(pmBeholdning, "actiBeholdningstransaksjoner", QStringLiteral("Beholdningstransaksjoner"),
                                       [this] { VisBeholdningstransaksjoner(); });
    actiAapnePristilbud = add(pmBeholdning, "actiAapnePristilbud", QStringLiteral("Åpne pristilbud..."), [this] { AapnePristilbud(); });
    actiVisUtstillingsordre = add(pmBeholdning, "actiVisUtstillingsordre", QStringLiteral("Vis ordre for utstillingsvarer"),
                                  [this] { VisUtstillingsordre(); });
    pmBeholdning->addSeparator();
    actiLagreTilExcel = add(pmBeholdning, "actiLagreTilExcel", QStringLiteral("Lagre til Excel..."), [this] {
        std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
        dialog->Execute(ui->cxgrBeholdning);
    });
    actiSorterOpprinnelig = add(pmBeholdning, "actiSorterOpprinnelig", QStringLiteral("Sorter listen etter opprinnelig rekkefølge"),
                                [this] { ui->viewBeholdning->SortBy(nullptr, Qt::AscendingOrder); });
    mnuGruppering = pmBeholdning->addMenu(QStringLiteral("Gruppering"));
    mnuGruppering->setObjectName(QStringLiteral("mnuGruppering"));
    // The entries are checkable, so Qt has already toggled the check mark when triggered arrives.
    // Grupper relies on that order and reads the new state.
    const auto group = [this](const char* name, const QString& text) {
        QAction* a = mnuGruppering->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, ostrel::ui::Guarded([this, a] { Grupper(a); }));
        return a;
    };
    actiGrupperButikktype = group("actiGrupperButikktype", QStringLiteral("Butikktype"));
    actiGrupperButikkonsept = group("actiGrupperButikkonsept", QStringLiteral("Butikkonsept"));
    actiGrupperRegion = group("actiGrupperRegion", QStringLiteral("Region"));
    ui->viewBeholdning->SetPopupMenu(pmBeholdning);
    // Set anew each time the menu opens, because the rows and the focused offer price change
    // between openings. The offer price is read only when rows is true; the short circuit keeps
    // FieldByName away from a closed or empty list.
    connect(pmBeholdning, &QMenu::aboutToShow, this, [this] {
        const bool rows = qryBeholdning->Active() && !qryBeholdning->IsEmpty();
        actiVisVareutleveringer->setEnabled(rows);
        actiBeholdningstransaksjoner->setEnabled(rows);
        actiVisUtstillingsordre->setEnabled(rows);
        // The price-offer window is another area's; the command shows once it is part of the program.
        actiAapnePristilbud->setVisible(TWindowRegistry::Contains(QStringLiteral("TPristilbudForm")));
        actiAapnePristilbud->setEnabled(rows && !qryBeholdning->FieldByName(QStringLiteral("Tilbudspris"))->IsNull());
        actiVisUtstillingsordre->setVisible(TWindowRegistry::Contains(QStringLiteral("TOrdreForm")));
    });
}

// The offer colour is tested first and wins in its own column. With status 1 and shortfall 3 the
// offer price is yellow and the other cells of the row are green; with status 2 the offer price
// turns green as well.
QColor TfraVarebeholdningFrame::CellFarge(const QVariant& shortfall, const QVariant& offerStatus, bool offerColumn)
{
    bool ok = false;
    if (offerColumn && !offerStatus.isNull()) {
        const int status = offerStatus.toInt(&ok);
        if (ok && status < 2)
            return QColor(0xFF, 0xFF, 0xCC);
    }
    // A shortfall that cannot be read as a number clears ok, and zero or a negative one fails the
    // comparison. In both cases the invalid QColor means that the cell has no background of its
    // own.
    const double s = shortfall.toDouble(&ok);
    return ok && s > 0 ? QColor(0xC3, 0xF5, 0xAF) : QColor();
}

// The check marks are the only state: the grouping is derived from them after the others are
// cleared. If Region is checked and Butikktype is clicked, Region is cleared and the list is
// grouped by But_Navn. Clicking Butikktype again leaves no mark, and the list goes back to being
// ungrouped. Clearing with setChecked does not emit triggered, so this method is not entered
// again.
void TfraVarebeholdningFrame::Grupper(QAction* clicked)
{
    // The clicked entry keeps the check mark it toggled to; the other two are cleared.
    for (QAction* a : {actiGrupperButikktype, actiGrupperButikkonsept, actiGrupperRegion})
        if (a != clicked)
            a->setChecked(false);
    TGridView* view = ui->viewBeholdning;
    // The old grouping is removed and its columns hidden before a new one is chosen. Without this
    // the return further down, for no check mark, would leave the former grouping in place.
    view->SetGroupColumns({});
    for (const char* f : kGroupFields)
        view->ColumnByFieldName(QString::fromLatin1(f))->SetVisible(false);
    const char* by = actiGrupperRegion->isChecked()       ? "Reg_Navn"
                     : actiGrupperButikktype->isChecked() ? "But_Navn"
                     : actiGrupperButikkonsept->isChecked() ? "Buk_Navn"
                                                            : nullptr;
    if (!by)
        return;
    view->SetGroupColumns({view->ColumnByFieldName(QString::fromLatin1(by))});
    view->FullExpand();
}

// Looks up the offer for the article and the focused department, then lets ShowArticleLine open
// it. The offer may have expired since the list was read, so a price in the row does not guarantee
// a hit here; that case ends in a message.
void TfraVarebeholdningFrame::AapnePristilbud()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    const QVariant prId = kPriceOffer.Value({{QStringLiteral("Va"), FVaId},
                                             {QStringLiteral("Ik"), qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->Value()}});
    if (prId.isNull()) {
        ShowInformation(QStringLiteral("Det eksisterer ikke noe pristilbud for øyeblikket på denne avdelingen"));
        return;
    }
    ShowArticleLine(QStringLiteral("TPristilbudForm"), prId, QStringLiteral("Pristilbudlinje"), QStringLiteral("Pl_Va_Id"), FVaId);
}

// The article plays no part in finding the order, only in placing the order lines afterwards. The
// order can therefore be found without holding the article.
void TfraVarebeholdningFrame::VisUtstillingsordre()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    const QVariant orId =
        kDisplayOrder.Value({{QStringLiteral("Ik"), qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->Value()}});
    // An exception and not a message box, so the caller must be ready for it; the menu command
    // reaches this method through Guarded.
    if (orId.isNull())
        throw Exception(QStringLiteral("Det er ikke opprettet noen ordre for utstillingsvarer for denne avdelingen"));
    ShowArticleLine(QStringLiteral("TOrdreForm"), orId, QStringLiteral("Ordrelinje"), QStringLiteral("Ol_Va_Id"), FVaId);
}

void TfraVarebeholdningFrame::VisVareutleveringer()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    // The unique_ptr owns the dialog, so it is destroyed when the method ends or when Execute
    // throws.
    std::unique_ptr<TfrmMottakUtleveringInfo> info(CreateForm<TfrmMottakUtleveringInfo>());
    info->Execute(FVaId, qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger());
}

void TfraVarebeholdningFrame::VisBeholdningstransaksjoner()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    // The clock is read once, so both ends of the period come from the same moment, even at the
    // turn of the year. On 14 May 2024 at 10:30 the period runs from 1 January 2024 00:00 to 14
    // May 2024 10:30.
    const QDateTime now = QDateTime::currentDateTime();
    std::unique_ptr<TfrmBeholdningstransaksjonerAPI> dialog(CreateForm<TfrmBeholdningstransaksjonerAPI>());
    dialog->Execute(qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger(), FVaId,
                    QDateTime(QDate(now.date().year(), 1, 1), QTime(0, 0)), now);
}

// Builds the purchase-order side in code and connects it to the data sets. Called once from the
// constructor, while the data sets are still closed; the AfterOpen handler set here does the rest
// at each opening.
void TfraVarebeholdningFrame::BuildBestillinger()
{
    // The stock list on the left, the purchase-order lines and their shipments on the right.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splBeholdning"));
    // The grid leaves the designed layout before the splitter takes it over, and the splitter is
    // put into that same layout at the end, so the list keeps its place on the page.
    ui->layBeholdning->removeWidget(ui->cxgrBeholdning);
    splitter->addWidget(ui->cxgrBeholdning);
    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("pnlBestilling"));
    auto* lay = new QVBoxLayout(right);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Bestillinger"), right);
    caption->setObjectName(QStringLiteral("lblBestillinger"));
    lay->addWidget(caption);
    cxgrBestilling = new TGrid(right, QStringLiteral("cxgrBestilling"));
    viewBestilling = cxgrBestilling->AddView(QStringLiteral("viewBestilling"));
    viewBestilling->SetDataSet(qryBestilling);
    viewBestilling->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddViewColumns(viewBestilling, {{"EierAvdNrOgNavn", "Eier", false},
                                    {"TilAvdNrOgNavn", "Til avd.", false},
                                    {"Forventet inn", "Forventet"},
                                    {"I bestilling", "Antall", true, TGridColumn::skSum},
                                    {"Be_Id", "Id"},
                                    {"Se_StatusTekst", "Send. status"}});
    // Only the expected date is coloured. UniqueETA is read straight from the data set, as it is
    // not a column of this view.
    viewBestilling->OnGetCellBackground = [this](int record, const TGridColumn* column) {
        if (column->FieldName() != QLatin1String("Forventet inn"))
            return QColor();
        const TField* unique = qryBestilling->FindField(QStringLiteral("UniqueETA"));
        return unique ? ForventetFarge(qryBestilling->CellValue(record, unique->Index())) : QColor();
    };
    lay->addWidget(cxgrBestilling, 2);
    cxgrSending = new TGrid(right, QStringLiteral("cxgrSending"));
    viewSending = cxgrSending->AddView(QStringLiteral("viewSending"));
    viewSending->SetDataSet(msqrySending);
    viewSending->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddViewColumns(viewSending, {{"Se_Id", "Sendingsnr."}, {"Se_ETA", "ETA"}, {"Status", "Status"}, {"Se_Be_Id", "Id", false}});
    lay->addWidget(cxgrSending, 1);
    splitter->addWidget(right);
    // The indexes follow the order in which the widgets were added: 0 is the stock list, 1 the
    // purchase-order side. This 3 to 1 share applies when no width has been stored.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    ui->layBeholdning->addWidget(splitter);
    // Runs at every opening, so grouping and expansion are put back after each Refresh.
    // ShowShipments is called directly to make the filter match the new lines, whether or not the
    // view reports a change of record.
    qryBestilling->AfterOpen = [this](TDataSet& ds) {
        if (TField* f = ds.FindField(QStringLiteral("Forventet inn")))
            f->DisplayFormat = QStringLiteral("dd.mm.yy");
        // The lines stand in groups of owner and receiving department, always open.
        viewBestilling->SetGroupColumns({viewBestilling->ColumnByFieldName(QStringLiteral("EierAvdNrOgNavn")),
                                         viewBestilling->ColumnByFieldName(QStringLiteral("TilAvdNrOgNavn"))});
        viewBestilling->FullExpand();
        ShowShipments();
    };
    connect(viewBestilling, &TGridView::CurrentRecordChanged, this, [this] { ShowShipments(); });

    // The stored width of the purchase-order side: 0 keeps a sliver of 10 pixels.
    auto settings = ostrel::ui::UserSettings();
    // Only read here. The splitter has not been laid out yet, so the width waits in
    // FBestillingWidth until showEvent can apply it.
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfraVarebeholdningFrame")));
    if (settings->contains(QStringLiteral("tlBestillingWidth"))) {
        const int width = settings->value(QStringLiteral("tlBestillingWidth")).toInt();
        FBestillingWidth = width == 0 ? 10 : width;
    }

    pmBestilling = new QMenu(this);
    pmBestilling->setObjectName(QStringLiteral("pmBestilling"));
    actiSePaaBestilling = ostrel::articles::AddOpenRecordCommand(pmBestilling, "actiSePaaBestilling", QStringLiteral("Se på bestilling"),
                                                                 QStringLiteral("TBestillingForm"), qryBestilling, QStringLiteral("Be_Id"));
    actiNyBestilling = pmBestilling->addAction(QStringLiteral("Ny bestilling"));
    actiNyBestilling->setObjectName(QStringLiteral("actiNyBestilling"));
    // Checked at each opening of the menu, so the command follows whether the purchase-order
    // window is registered at that moment.
    connect(pmBestilling, &QMenu::aboutToShow, this,
            [this] { actiNyBestilling->setVisible(TWindowRegistry::Contains(QStringLiteral("TBestillingForm"))); });
    connect(actiNyBestilling, &QAction::triggered, this, ostrel::ui::Guarded([this] {
                // A new purchase order from the article's main supplier.
                const QVariant supplier = kSupplier.Value({{QStringLiteral("Va"), FVaId}});
                // The supplier is read before this call, and nothing of the frame is used after
                // it. Keep it so: opening a window may run events that free the frame.
                TfrmGenericMDIForm* form = TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TBestillingForm"));
                TDataSet* order = form ? FindDataSetOf(form, QStringLiteral("Bestilling")) : nullptr;
                if (!order)
                    return;
                // The new order is left unposted with its supplier filled in. An article without a
                // supplier gives a null value, which is set all the same.
                order->Append();
                order->FieldByName(QStringLiteral("Be_Le_Id"))->SetValue(supplier);
            }));
    viewBestilling->SetPopupMenu(pmBestilling);
    pmSending = new QMenu(this);
    pmSending->setObjectName(QStringLiteral("pmSending"));
    actiAapneSending = ostrel::articles::AddOpenRecordCommand(pmSending, "actiAapneSending", QStringLiteral("Åpne sending"),
                                                              QStringLiteral("TfrmSending"), msqrySending, QStringLiteral("Se_Id"));
    viewSending->SetPopupMenu(pmSending);
}

// Three outcomes: true gives no colour, false gives pale yellow, and a null or a value that cannot
// become a bool gives no colour. An unknown answer is thus never marked as differing dates.
QColor TfraVarebeholdningFrame::ForventetFarge(const QVariant& uniqueEta)
{
    if (uniqueEta.isNull() || !uniqueEta.canConvert<bool>())
        return {};
    return uniqueEta.toBool() ? QColor() : QColor(0xFF, 0xFF, 0xD7);
}

// The shipments shown are those of the focused line's purchase order.
void TfraVarebeholdningFrame::ShowShipments()
{
    // The lines can change while the shipments are closed, as during Close, and there is then
    // nothing to filter.
    if (!msqrySending->Active())
        return;
    // The focused record of the view comes first. When the view has none, the current row of the
    // data set is used instead.
    const int record = viewBestilling->FocusedRecord();
    const TField* be = qryBestilling->FindField(QStringLiteral("Be_Id"));
    const QVariant order = qryBestilling->Active() && be
                               ? (record >= 0 ? qryBestilling->CellValue(record, be->Index()) : be->Value())
                               : QVariant();
    // The filter is set even without an order, with "-" in place of a number. Leaving it out would
    // keep the filter of the line focused before. With order 1234 in focus, the rows whose
    // Se_Be_Id is 1234 remain.
    viewSending->SetValueFilter(QStringLiteral("Se_Be_Id"), {order.isNull() ? QStringLiteral("-") : order.toString()});
}

// The child widgets still exist here, as Qt deletes them only after this body has run, so the
// panel can be found by name and measured. A frame that was never shown has no real width, and
// writing it would overwrite the user's stored one.
TfraVarebeholdningFrame::~TfraVarebeholdningFrame()
{
    QWidget* right = findChild<QWidget*>(QStringLiteral("pnlBestilling"));
    if (!right || !FShown)
        return;
    // Written only when it changed: each write of the settings file waits for the disk, and
    // the frame goes with every article window.
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfraVarebeholdningFrame")));
    ostrel::ui::PutValue(*settings, QStringLiteral("tlBestillingWidth"), right->width());
}

// The stored width is applied at the first show only; later shows, such as returning to the page,
// keep what the user has dragged.
void TfraVarebeholdningFrame::showEvent(QShowEvent* event)
{
    TfraGeneric::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splBeholdning"));
    // The list gets what is left after the stored width and the handle. With a splitter of 1000, a
    // stored width of 250 and a handle of 5, the sizes are 745 and 250. In a splitter narrower
    // than the stored width the list's share stops at 0 instead of going negative. The value -1
    // skips this step.
    if (FBestillingWidth >= 0 && splitter)
        splitter->setSizes({std::max(0, splitter->width() - FBestillingWidth - splitter->handleWidth()), FBestillingWidth});
}

void TfraVarebeholdningFrame::Execute(const QString& vaId)
{
    FVaId = vaId;
    Refresh();
}

// Closes first, so an empty article number leaves the page blank and the parameters are never
// changed on an open data set. The three queries share the parameter name Va_ID, which is why one
// loop can bind them.
void TfraVarebeholdningFrame::Refresh()
{
    Close();
    if (FVaId.isEmpty())
        return;
    for (TDataSet* d : {qryBeholdning, msqrySending, qryBestilling})
        d->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
    // In one round trip; the shipments open before the lines, whose opening picks the
    // shipments shown.
    TDataSet::OpenAll({qryBeholdning, msqrySending, qryBestilling});
}

// The shipments close before the purchase-order lines, so a change of record caused by closing the
// lines finds ShowShipments with nothing to do.
void TfraVarebeholdningFrame::Close()
{
    qryBeholdning->Close();
    msqrySending->Close();
    qryBestilling->Close();
}

// The department is read before the dialog opens, so the adjustment concerns the row that was
// focused at the time of the command. The list is read again whatever the dialog ended with, as no
// result is checked.
void TfraVarebeholdningFrame::EndreBeholdning()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    const int ik = qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger();
    TfrmLagerjustering::Execute(ik, FVaId);
    Refresh();
}
