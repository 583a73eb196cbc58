/*
 * Collects label lines in the in-memory dataset memLabels, lets the user edit and select them in a
 * grid, and prints the selected ones through an embedded TfrmRapport. Both Execute methods append
 * lines, fetch the article names in one query and end in ShowLoaded, which runs the window
 * modally. SkrivUt then writes the selection to the database, commits, and starts the layout.
 * FLoading is shared state: while it is set, name lookups per line are off, "Skriv ut" stays
 * disabled in ShowSelected, and "Lukk" cancels the loading instead of closing.
 */
#include "tfrmvareetikett.h"

#include "vareetikettrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/report/tfrmrapport.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Passed to TfrmRapport, whose list of reports fills cbFormular.
const QString kKategori = QStringLiteral("VAREETIKETT");

const TStatement kTom{{.Name = "TfrmVareEtikett.Tom", .SQL = "select dbo.VareEtikettTom()"}};
// The three parameters travel as text holding array literals and are cast to arrays on the server.
// SkrivUt builds them in step, so position 2 of Va, Pris and Antall belongs to the same label
// line.
const TStatement kSkriv{{.Name = "TfrmVareEtikett.Skriv",
                         .SQL = "select dbo.VareEtikettSkriv(cast(:Va as citext[]), cast(:Pris as numeric[]), cast(:Antall as integer[]))",
                         .Params = {{"Va", TParamType::Text}, {"Pris", TParamType::Text}, {"Antall", TParamType::Text}}}};
// An article number that is not in Vare gives no row, which the callers of ArticleNames see as an
// empty name.
const TStatement kNavn{{.Name = "TfrmVareEtikett.Navn",
                        .SQL = "select Va_ID::text as Va_ID, Va_Navn::text as Va_Navn from Vare where Va_ID = any(cast(:Va as citext[]))",
                        .Params = {{"Va", TParamType::Text}}}};

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Reads by record number instead of from the current record. An empty or unknown field name gives
// an invalid QVariant, the same as a missing value to AppendLine, so Execute can pass optional
// field names on unchecked.
QVariant FieldValue(const TDataSet* ds, int record, const QString& field)
{
    if (field.isEmpty())
        return {};
    const TField* f = ds->FindField(field);
    if (!f || f->Index() < 0)
        return {};
    return ds->CellValue(record, f->Index());
}

// ReadSettings and WriteSettings both take their group from here; the two must agree or stored
// choices are not found again.
QString SettingsGroup()
{
    return ostrel::ui::WindowKey(QStringLiteral("TfrmVareEtikett"));
}

} // namespace

// The order of the steps matters: memLabels exists before the view is bound to it, and cbFormular
// is filled before ReadSettings looks up the stored layout in it.
TfrmVareEtikett::TfrmVareEtikett(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmVareEtikett"));
    setWindowTitle(QStringLiteral("Utskrift av etiketter"));
    resize(820, 620);

    memLabels = BuildDataSet(this, {.Name = QStringLiteral("memLabels")});
    memLabels->DeclareField(QStringLiteral("Varenummer"), TFieldType::ftString)->Size = 15;
    memLabels->DeclareField(QStringLiteral("Antall"), TFieldType::ftInteger)->DisplayFormat = QStringLiteral("#,##0");
    memLabels->DeclareField(QStringLiteral("pris"), TFieldType::ftFloat)->DisplayFormat = QStringLiteral("#,##0.00");
    memLabels->DeclareField(QStringLiteral("Navn"), TFieldType::ftString)->Size = 50;
    memLabels->DeclareField(QStringLiteral("LevVarenr"), TFieldType::ftString)->Size = 50;
    memLabels->Open();
    // A typed article number shows the article's name, or none when there is no such article.
    memLabels->FieldByName(QStringLiteral("Varenummer"))->OnChange = [this](TField& f) {
        // Loading sets Varenummer line by line; without this guard each line would cost its own
        // query. FillNames fetches the names together afterwards.
        if (FLoading)
            return;
        // ArticleNames keys its result in lower case, so a typed " AB12 " is looked up as "ab12".
        // A missing key gives an empty string, which becomes a null Navn.
        const QString n = ArticleNames({f.AsString().trimmed()}).value(f.AsString().trimmed().toLower());
        memLabels->FieldByName(QStringLiteral("Navn"))->SetValue(n.isEmpty() ? QVariant() : QVariant(n));
    };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Velg et etikettformular"), this), 0, 0);
    cbFormular = new QComboBox(this);
    cbFormular->setObjectName(QStringLiteral("cbFormular"));
    top->addWidget(cbFormular, 0, 1);
    lblStandardAntall = new QLabel(QStringLiteral("Antall eksemplar hvis ikke oppgitt pr. vare"), this);
    lblStandardAntall->setObjectName(QStringLiteral("lblStandardAntall"));
    edtStandardAntall = new QSpinBox(this);
    edtStandardAntall->setObjectName(QStringLiteral("edtStandardAntall"));
    edtStandardAntall->setRange(1, 9999);
    edtStandardAntall->setValue(1);
    top->addWidget(lblStandardAntall, 1, 0);
    top->addWidget(edtStandardAntall, 1, 1);
    cbVisPaaSkjerm = new QCheckBox(QStringLiteral("&Vis på skjerm"), this);
    cbVisPaaSkjerm->setObjectName(QStringLiteral("cbVisPaaSkjerm"));
    cbVisPaaSkjerm->setChecked(true);
    cbBrukInnstillinger = new QCheckBox(QStringLiteral("&Bruk innstillinger i formularet"), this);
    cbBrukInnstillinger->setObjectName(QStringLiteral("cbBrukInnstillinger"));
    cbBrukInnstillinger->setChecked(true);
    top->addWidget(cbVisPaaSkjerm, 2, 0);
    top->addWidget(cbBrukInnstillinger, 2, 1);
    layout->addLayout(top);

    grdLabels = new TGrid(this, QStringLiteral("grdLabels"));
    viewLabels = grdLabels->AddView(QStringLiteral("viewLabels"));
    viewLabels->AddColumns({{"Varenummer", "Varenummer"}, {"Antall", "Antall"}, {"pris", "Pris"}, {"Navn", "Navn"}, {"LevVarenr", "Lev.varenr"}},
                           true);
    // Navn is derived from Varenummer, so it is not typed by hand.
    viewLabels->ColumnByFieldName(QStringLiteral("Navn"))->SetEditing(false);
    viewLabels->ColumnByFieldName(QStringLiteral("Antall"))->SetSummary(TGridColumn::skSum);
    viewLabels->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewLabels->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewLabels->SetAppendPastLastRow(true);
    viewLabels->SetGridMode(false); // every line there to be selected
    viewLabels->SetDataSet(memLabels);
    layout->addWidget(grdLabels, 1);

    auto* tools = new QHBoxLayout;
    btnVelgAlle = Button(this, "btnVelgAlle", QStringLiteral("Velg &alle"));
    btnVelgIngen = Button(this, "btnVelgIngen", QStringLiteral("Velg &ingen"));
    lblValgt = new QLabel(this);
    lblValgt->setObjectName(QStringLiteral("lblValgt"));
    btnFjernAntall = Button(this, "btnFjernAntall", QStringLiteral("Fjern antall (for å bruke standard. antall/eks.)"));
    btnEndreAntall = Button(this, "btnEndreAntall", QStringLiteral("Endre antall med"));
    edtProsent = new QSpinBox(this);
    edtProsent->setObjectName(QStringLiteral("edtProsent"));
    // Negative values lower the quantities, positive ones raise them; the lower limit of -100
    // takes away the whole quantity.
    edtProsent->setRange(-100, 1000);
    edtProsent->setValue(-1);
    edtProsent->setSuffix(QStringLiteral(" %"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnVelgAlle, btnVelgIngen, lblValgt})
        tools->addWidget(w);
    tools->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{btnFjernAntall, btnEndreAntall, edtProsent})
        tools->addWidget(w);
    layout->addLayout(tools);

    pbLaster = new QProgressBar(this);
    pbLaster->setObjectName(QStringLiteral("pbLaster"));
    pbLaster->setRange(0, 100);
    pbLaster->hide();
    layout->addWidget(pbLaster);

    auto* buttons = new QHBoxLayout;
    btnAvansert = Button(this, "btnAvansert", QStringLiteral("Avansert..."));
    btnSkrivUt = Button(this, "btnSkrivUt", QStringLiteral("Skriv ut"));
    btnSkrivUt->setDefault(true);
    btnLukk = Button(this, "btnLukk", QStringLiteral("Lukk"));
    buttons->addWidget(btnAvansert);
    buttons->addStretch();
    buttons->addWidget(btnSkrivUt);
    buttons->addWidget(btnLukk);
    layout->addLayout(buttons);

    using ostrel::ui::Guarded;
    connect(btnVelgAlle, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(btnVelgIngen, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(btnFjernAntall, &QPushButton::clicked, this, Guarded([this] {
                memLabels->CheckBrowseMode();
                for (memLabels->First(); !memLabels->Eof(); memLabels->Next()) {
                    memLabels->Edit();
                    // A null quantity is not zero: SkrivUt replaces null with the value of
                    // edtStandardAntall.
                    memLabels->FieldByName(QStringLiteral("Antall"))->Clear();
                    memLabels->Post();
                }
            }));
    connect(btnEndreAntall, &QPushButton::clicked, this, Guarded([this] { EndreAntall(edtProsent->value()); }));
    connect(btnSkrivUt, &QPushButton::clicked, this, Guarded([this] { SkrivUt(); }));
    connect(btnAvansert, &QPushButton::clicked, this, Guarded([this] {
                frmRapport->TakeBackList();
                // The advanced window opens with the same preview choice as this one; SkrivUt
                // copies the tick again before printing.
                frmRapport->cbPreview->setChecked(cbVisPaaSkjerm->isChecked());
                frmRapport->ShowModal();
            }));
    connect(btnLukk, &QPushButton::clicked, this, [this] {
        // During loading the click just raises the flag. The loop in Execute sees it after
        // processing events, stops, and still opens the window modally with the lines loaded so
        // far.
        if (FLoading) {
            Cancelled = true;
            return;
        }
        if (IsModal())
            SetModalResult(TModalResult::mrCancel);
        else
            close();
    });
    connect(viewLabels->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowSelected(); });
    // A reset or a new row can change what is selected or loaded, so the count and the print
    // button are refreshed here as well as on selection changes.
    connect(memLabels, &TDataSet::dataReset, this, [this] { ShowSelected(); });
    connect(memLabels, &TDataSet::rowInserted, this, [this] { ShowSelected(); });

    // The label rows of an earlier print go, and with them anybody's older than three days.
    kTom.Value();
    // Made once and kept hidden as a child of this window: its list supplies the layout names
    // here, and SkrivUt uses the same object to locate and run the chosen one.
    frmRapport = new TfrmRapport(this, kKategori);
    frmRapport->hide();
    TDataSet* list = frmRapport->qryRapportListe;
    for (list->First(); !list->Eof(); list->Next())
        cbFormular->addItem(list->FieldByName(QStringLiteral("Ra_Navn"))->AsString());
    // QComboBox selects the first item added to an empty box. Clearing that makes a user without a
    // stored layout choose one, since SkrivUt refuses an empty name.
    cbFormular->setCurrentIndex(-1);
    ReadSettings();
    ShowSelected();
}

TfrmVareEtikett::~TfrmVareEtikett()
{
    // Kept for the next window; a store that cannot be written is passed over.
    try {
        // An exception leaving a destructor would end the program, hence the catch of everything.
        // The child widgets read here still exist, as QWidget deletes them after this body has
        // run.
        WriteSettings();
    } catch (...) {
    }
}

void TfrmVareEtikett::ReadSettings()
{
    // Each value that cannot be read is left as it is.
    const auto s = ostrel::ui::UserSettings();
    s->beginGroup(SettingsGroup());
    FPrinterName = ostrel::ui::StoredValue(*s, QStringLiteral("PrinterName")).toString();
    const QString report = ostrel::ui::StoredValue(*s, QStringLiteral("ReportName")).toString();
    // A stored layout that is no longer in the list gives -1 and leaves the box without a choice.
    if (const int at = cbFormular->findText(report); !report.isEmpty() && at >= 0)
        cbFormular->setCurrentIndex(at);
    // With no stored value the tick keeps the state the constructor gave it.
    if (const auto preview = ostrel::ui::StoredBool(*s, QStringLiteral("VisPaaSkjermCheck")))
        cbVisPaaSkjerm->setChecked(*preview);
}

void TfrmVareEtikett::WriteSettings()
{
    const auto s = ostrel::ui::UserSettings();
    s->beginGroup(SettingsGroup());
    ostrel::ui::StoreValue(*s, QStringLiteral("PrinterName"), FPrinterName);
    // With no layout chosen this stores an empty text, which ReadSettings passes over.
    ostrel::ui::StoreValue(*s, QStringLiteral("ReportName"), cbFormular->currentText());
    ostrel::ui::StoreValue(*s, QStringLiteral("VisPaaSkjermCheck"), cbVisPaaSkjerm->isChecked());
}

// Callers set FLoading first, so that setting Varenummer does not start a name query. Null or
// invalid values leave their field null: a null Antall later means the standard number, and a null
// pris is sent to the database as null.
void TfrmVareEtikett::AppendLine(const QString& vaId, const QVariant& antall, const QVariant& pris, const QVariant& levVarenr)
{
    memLabels->Append();
    memLabels->FieldByName(QStringLiteral("Varenummer"))->SetValue(vaId);
    if (!antall.isNull() && antall.isValid())
        memLabels->FieldByName(QStringLiteral("Antall"))->SetValue(antall.toInt());
    if (!pris.isNull() && pris.isValid())
        memLabels->FieldByName(QStringLiteral("pris"))->SetValue(pris.toDouble());
    if (!levVarenr.isNull() && levVarenr.isValid())
        memLabels->FieldByName(QStringLiteral("LevVarenr"))->SetValue(levVarenr.toString());
    memLabels->Post();
}

// Looks up many articles with a single query and returns names by lower-case article number, so
// callers must lower-case their key too. Empty numbers are dropped, and if none remain the
// database is not asked.
QHash<QString, QString> TfrmVareEtikett::ArticleNames(const QStringList& vaIds)
{
    QVariantList ids;
    for (const QString& v : vaIds)
        if (!v.isEmpty())
            ids << v;
    QHash<QString, QString> names;
    if (ids.isEmpty())
        return names;
    const auto found = kNavn.Open({{QStringLiteral("Va"), ArrayLiteral(ids)}});
    for (found->First(); !found->Eof(); found->Next())
        names.insert(found->FieldByName(QStringLiteral("Va_ID"))->AsString().toLower(),
                     found->FieldByName(QStringLiteral("Va_Navn"))->AsString());
    return names;
}

// Walks through the whole of memLabels, not just the lines added last. A line whose number has no
// name in the result ends with a null Navn.
void TfrmVareEtikett::FillNames(const QStringList& vaIds)
{
    const QHash<QString, QString> names = ArticleNames(vaIds);
    // The field objects are fetched once and give the value of whichever record is current in the
    // loop.
    TField* navn = memLabels->FieldByName(QStringLiteral("Navn"));
    const TField* va = memLabels->FieldByName(QStringLiteral("Varenummer"));
    FLoading = true;
    for (memLabels->First(); !memLabels->Eof(); memLabels->Next()) {
        const QString n = names.value(va->AsString().trimmed().toLower());
        // Lines that already have the right name are not edited or posted again.
        if (navn->AsString() == n)
            continue;
        memLabels->Edit();
        navn->SetValue(n.isEmpty() ? QVariant() : QVariant(n));
        memLabels->Post();
    }
    FLoading = false;
}

// Copies the rows shown by the caller's view into memLabels, fills in names and opens the window
// modally. Without a view, an active dataset or an article field, the copying is skipped and the
// window opens directly for typing.
bool TfrmVareEtikett::Execute(TGridView* view, const QString& vaField, const QString& qtyField, const QString& levVarenrField,
                              const QString& priceField)
{
    // The standard number is offered when the caller has no quantity column. Hidden or not, its
    // value still stands in for lines without a quantity in SkrivUt.
    lblStandardAntall->setVisible(qtyField.isEmpty());
    edtStandardAntall->setVisible(qtyField.isEmpty());
    TDataSet* source = view ? view->DataSet() : nullptr;
    if (source && source->Active() && !vaField.isEmpty()) {
        // Loading shows the window with its progress; "Lukk" meanwhile stops it.
        FLoading = true;
        Cancelled = false;
        // Events are processed during the loop, so clicks would get through; printing and the
        // advanced window are closed off until the lines are in place.
        btnSkrivUt->setEnabled(false);
        btnAvansert->setEnabled(false);
        pbLaster->setValue(0);
        pbLaster->show();
        show();
        const QList<int> records = view->ShownRecords();
        QStringList loaded;
        for (int i = 0; i < records.size(); ++i) {
            // Lets the progress bar repaint and a click on "Lukk" reach its handler, which is why
            // Cancelled is tested straight afterwards.
            QApplication::processEvents();
            if (Cancelled)
                break;
            try {
                const int r = records[i];
                const QString vaId = FieldValue(source, r, vaField).toString().trimmed();
                const QVariant antall = qtyField.isEmpty() ? QVariant() : FieldValue(source, r, qtyField);
                // Quantities are rounded to whole labels, halves away from zero: 2.4 gives 2 and
                // 2.5 gives 3. A null stays null instead of becoming 0.
                AppendLine(vaId, antall.isValid() && !antall.isNull() ? QVariant(int(std::lround(antall.toDouble()))) : QVariant(),
                           FieldValue(source, r, priceField), FieldValue(source, r, levVarenrField));
                // Added after AppendLine has succeeded, so a row that failed is not looked up by
                // name.
                loaded << vaId;
            } catch (const Exception&) {
                // A row that cannot be read is left out.
                memLabels->Cancel();
            }
            // Updated once per hundred rows. With 250 rows the bar is set to 0, 40 and 80.
            if (i % 100 == 0)
                pbLaster->setValue(int(100.0 * i / records.size()));
        }
        FLoading = false;
        FillNames(loaded);
        pbLaster->hide();
        btnSkrivUt->setEnabled(true);
        btnAvansert->setEnabled(true);
        // The window was shown non-modally for the progress; it is hidden so that ShowLoaded can
        // show it afresh as a modal window.
        hide();
    }
    return ShowLoaded();
}

// FLoading holds back the lookup in OnChange while the line is appended, and FillNames then does
// it once. An unknown article number still gets its line, with no name.
bool TfrmVareEtikett::Execute(const QString& vaId)
{
    lblStandardAntall->setVisible(true);
    edtStandardAntall->setVisible(true);
    FLoading = true;
    AppendLine(vaId.trimmed(), {}, {}, {});
    FLoading = false;
    FillNames({vaId.trimmed()});
    return ShowLoaded();
}

bool TfrmVareEtikett::ShowLoaded()
{
    memLabels->First();
    // Set after the loading has shown and hidden the window, so that the modal showing is the one
    // that triggers the selection.
    FSelectAllOnShow = true;
    return ShowModal() == TModalResult::mrOk;
}

void TfrmVareEtikett::showEvent(QShowEvent* event)
{
    TGenericDlgForm::showEvent(event);
    // Every line loaded is selected once the window shows them (a move of the list's current
    // line selects that line alone).
    if (FSelectAllOnShow) {
        // Cleared at once, so a later show event, such as after minimising, leaves the user's own
        // selection alone.
        FSelectAllOnShow = false;
        // Queued to run from the event loop after the show event is done. With this window as
        // context, the call is dropped if the window is destroyed first.
        QMetaObject::invokeMethod(this, [this] { SelectAll(true); }, Qt::QueuedConnection);
    }
}

// An object that is not a TGridView becomes null in the cast, and Execute then opens without
// copying rows. No price field is passed, so lines copied this way have a null pris.
void TfrmVareEtikett::PrintFromGrid(QObject* view, const QString& articleField, const QString& quantityField,
                                    const QString& supplierNumberField)
{
    Execute(qobject_cast<TGridView*>(view), articleField, quantityField, supplierNumberField, QString());
}

void TfrmVareEtikett::SelectAll(bool all)
{
    if (all)
        viewLabels->selectAll();
    else
        viewLabels->clearSelection();
    // Called directly because selectionChanged is not emitted when the selection stays the same,
    // for instance with an empty list.
    ShowSelected();
}

// Asks the selection model first, so the count is 0 when nothing is selected, whatever
// SelectedRecords returns then.
int TfrmVareEtikett::SelectedCount() const
{
    return viewLabels->selectionModel()->hasSelection() ? int(viewLabels->SelectedRecords().size()) : 0;
}

void TfrmVareEtikett::ShowSelected()
{
    const int n = SelectedCount();
    lblValgt->setText(QStringLiteral("Antall varer valgt: %1").arg(n));
    // Each row inserted during loading also leads here; without the FLoading test the first
    // selected line could enable printing halfway.
    btnSkrivUt->setEnabled(n > 0 && !FLoading);
}

// Lines without a quantity are skipped and go on using the standard number, so the percentage does
// not reach them.
void TfrmVareEtikett::EndreAntall(int prosent)
{
    memLabels->CheckBrowseMode();
    TField* antall = memLabels->FieldByName(QStringLiteral("Antall"));
    for (memLabels->First(); !memLabels->Eof(); memLabels->Next())
        if (!antall->IsNull()) {
            memLabels->Edit();
            antall->SetValue(ostrel::reporting::AntallEndretMed(antall->AsInteger(), prosent));
            memLabels->Post();
        }
}

// Settles any edit in progress, checks the layout, writes the selected lines and then runs the
// report. The layout is checked before the database is touched, so a missing choice writes
// nothing.
void TfrmVareEtikett::SkrivUt()
{
    memLabels->CheckBrowseMode();
    const QString navn = cbFormular->currentText().trimmed();
    if (navn.isEmpty())
        throw Exception(QStringLiteral("Du må først velge et formular"));
    if (!frmRapport->LocateReport(navn))
        throw Exception(QStringLiteral("Klarte ikke å finne valgt formular"));

    // Parallel lists with one entry per selected line. Missing values are added too, as the
    // standard number or a null price, because a skipped entry would shift later prices or
    // quantities to the wrong article.
    QVariantList va, pris, antall;
    const TField* fVa = memLabels->FieldByName(QStringLiteral("Varenummer"));
    const TField* fAntall = memLabels->FieldByName(QStringLiteral("Antall"));
    const TField* fPris = memLabels->FieldByName(QStringLiteral("pris"));
    const int standard = std::max(1, edtStandardAntall->value());
    for (int r : viewLabels->SelectedRecords()) {
        va << memLabels->CellValue(r, fVa->Index()).toString().trimmed();
        const QVariant a = memLabels->CellValue(r, fAntall->Index());
        // Just a missing quantity is replaced. With a standard of 3, null gives 3, while 0 stays 0
        // and 5 stays 5.
        antall << (a.isNull() || !a.isValid() ? standard : a.toInt());
        const QVariant p = memLabels->CellValue(r, fPris->Index());
        // Written with a decimal point whatever the user's locale, and without an exponent, ready
        // for the cast to numeric: 12.5 becomes "12.500000".
        pris << (p.isNull() || !p.isValid() ? QVariant() : QVariant(QString::number(p.toDouble(), 'f', 6)));
    }
    {
        // The transaction is opened on the statement's own connection and committed within this
        // block, before the report starts, because the layout reads the rows written here.
        TScopedTransaction tx(kSkriv.ConnectionName());
        kSkriv.Value({{QStringLiteral("Va"), ArrayLiteral(va)},
                      {QStringLiteral("Pris"), ArrayLiteral(pris)},
                      {QStringLiteral("Antall"), ArrayLiteral(antall)}});
        tx.Commit();
    }
    if (frmRapport->CurrentReportName().isEmpty())
        throw Exception(QStringLiteral("Du må velge en rapport først"));
    frmRapport->cbPreview->setChecked(cbVisPaaSkjerm->isChecked());
    frmRapport->LocateAndRunReport(navn);
}
