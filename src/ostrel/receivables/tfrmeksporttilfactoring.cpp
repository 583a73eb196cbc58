/*
 * Lists invoices whose payment terms are marked for factoring and lets the user pick the ones to
 * export, with a format and a client number. The constructor builds the filter fields and the
 * grid, ties the transfer button to the grid's selection, and fills in format and client number
 * from the user's settings or the first active profile. FormClose writes the settings under the
 * keys the constructor reads. Messages go through LogLine to one list, either a shared one or the
 * window's own.
 */
#include "tfrmeksporttilfactoring.h"

#include "core/applicationpath.h"
#include "core/datasetdecl.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// The invoices: the customer's head-office customer, when it has one, stands in for its name,
// address and numbers. Every condition is a bound value; a null one does not filter.
const char* const kFakturaSql = R"(select o.or_id, o.or_ku_id, c.ku_navn, c.ku_adresse1 as "Adresse", c.ku_po_id, p.po_navn,
       c.ku_la_id as "Landskode", c.ku_la_id, c.ku_adresse1, c.ku_orgnr, c.ku_telefon,
       o.or_fakturanummer, o.or_fakturadato, o.or_forfallsdato, r.re_belop, o.or_info as "Info", o.or_info,
       o.or_an_id, o.or_vu_id,
       case when ek.ku_la_id is not distinct from c.ku_la_id then 'D' else 'E' end as "InnlandEllerEksport",
       case when ek.ku_la_id is not distinct from c.ku_la_id then 530 else 527 end as "KlientKontoKode",
       round(coalesce(s.suminklmva, 0) / coalesce(nullif(o.or_vu_kurs, 0), 1)
             * coalesce(nullif(vu.vu_forhold, 0), 1), 4) as "SumInklMvaIValuta",
       coalesce(b.bb_tidligrabatt, 0) as bb_tidligrabatt, coalesce(b.bb_tidligdager, 0) as bb_tidligdager,
       ik.ik_avdelingsnummer
  from Ordre o
  join Reskontro r on r.re_id = o.or_fakturanummer and r.re_type = 0
  join Betalingsbetingelse b on b.bb_id = o.or_bb_id
  join Kunde k on k.ku_id = o.or_ku_id
  left join lateral (select h.ku_id from vHQKunde h where h.krl_fra_ku_id = o.or_ku_id order by h.ku_id limit 1) hq on true
  join Kunde c on c.ku_id = coalesce(hq.ku_id, o.or_ku_id)
  left join Poststed p on p.po_id = c.ku_po_id and p.po_la_id = coalesce(c.ku_la_id, 'NO')
  left join vOrdresum s on s.vol_or_id = o.or_id
  left join Valuta vu on vu.vu_id = o.or_vu_id
  left join Kunde ek on ek.ku_id = o.or_eier_ik_ku_id
  left join Internkunde ik on ik.ik_ku_id = o.or_eier_ik_ku_id
 where b.bb_factoring = 1
   and o.or_status >= 8 and (o.or_status <= 15 or cast(:journalforte as integer) = 1) and o.or_status <> 64
   and (cast(:fra as timestamp) is null or o.or_fakturadato >= cast(:fra as timestamp))
   and (cast(:til as timestamp) is null or o.or_fakturadato <= cast(:til as timestamp))
   and (cast(:nrfra as integer) is null or o.or_fakturanummer between cast(:nrfra as integer) and cast(:nrtil as integer))
   and c.ku_type in (select t.Verdi from dbo.acf_ListToColumn(:typer) t)
 order by o.or_fakturanummer)";

// The customers of those invoices, and the head-office customers standing in for them.
const char* const kKundeSql = R"(select k.ku_id, k.ku_orgnr, k.ku_navn, k.ku_adresse1, k.ku_po_id, p.po_navn,
       (select min(pe.pe_navn) from Person pe where pe.pe_tabell_id = 'KU' and pe.pe_fk_id = k.ku_id) as "Kontaktperson",
       k.ku_telefon, l.la_navn, l.la_id, k.ku_la_id, pr.pro_vu_id
  from Kunde k
  left join Poststed p on p.po_id = k.ku_po_id and p.po_la_id = coalesce(k.ku_la_id, 'NO')
  left join Land l on l.la_id = k.ku_la_id
  left join Profil pr on pr.pro_id = k.ku_pro_id
 where k.ku_type in (select t.Verdi from dbo.acf_ListToColumn(:typer) t)
   and k.ku_id in (select coalesce((select h.ku_id from vHQKunde h where h.krl_fra_ku_id = o.or_ku_id order by h.ku_id limit 1), o.or_ku_id)
                     from Ordre o join Betalingsbetingelse b on b.bb_id = o.or_bb_id
                    where b.bb_factoring = 1
                      and o.or_status >= 8 and (o.or_status <= 15 or cast(:journalforte as integer) = 1) and o.or_status <> 64
                      and (cast(:fra as timestamp) is null or o.or_fakturadato >= cast(:fra as timestamp))
                      and (cast(:til as timestamp) is null or o.or_fakturadato <= cast(:til as timestamp))
                      and (cast(:nrfra as integer) is null
                           or o.or_fakturanummer between cast(:nrfra as integer) and cast(:nrtil as integer)))
 order by k.ku_id)";

// The parent owns the widget, as in the two helpers below. The name becomes the Qt object name;
// keep it equal to the member's name, as the calls in the constructor do.
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

// Qt writes months as MM and minutes as mm, so this pattern differs from the "dd.mm.yyyy" of the
// data set fields and cannot be copied from them.
QDateEdit* DateEdit(QWidget* parent, const char* name, const QDate& date)
{
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// No validator or input mask is set, so the text can be anything, also in the invoice number
// fields, and must be checked when it is converted.
QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Makes a folder that a file name can be appended to directly: " C:/ut " becomes "C:/ut/", and a
// folder already ending in either kind of slash is kept. An empty text stays empty, as a lone
// slash would mean the root folder.
QString WithSlash(QString folder)
{
    folder = folder.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

// The first active factoring profile: the company's format and the client number.
const TStatement kForsteProfil{{.Name = "TfrmEksportTilFactoring.ForsteProfil",
                                .SQL = "select Fp_ID, Fp_Klientnr from FactoringProfil where Fp_Aktiv = 1 order by Fp_ID limit 1"}};

} // namespace

// Neither data set is opened here, so the window starts without invoices. The order of the steps
// counts: the view needs its data set before the selection is connected, and the format list must
// be filled before the settings are applied to it.
TfrmEksportTilFactoring::TfrmEksportTilFactoring()
{
    // A null :nrfra turns the number condition off whatever :nrtil holds, but with :nrfra set a
    // null :nrtil matches no invoice, so bind both or neither. :til is compared as a timestamp, so
    // a bare midnight leaves out invoices stamped later that day. :journalforte = 1 lifts the
    // upper status limit of 15, while status 64 stays out in either case.
    qryFaktura = BuildDataSet(this, {.Name = "qryFaktura", .SQL = kFakturaSql,
                                     .Fields = {{.Name = "or_ku_id", .DisplayLabel = "Kundenr."},
                                                {.Name = "ku_navn", .DisplayLabel = "Navn"},
                                                {.Name = "ku_po_id", .DisplayLabel = "Postnr."},
                                                {.Name = "po_navn", .DisplayLabel = "Poststed"},
                                                {.Name = "or_fakturanummer", .DisplayLabel = "Fakturanr."},
                                                {.Name = "or_fakturadato", .DisplayLabel = "Fakturadato", .DisplayFormat = "dd.mm.yyyy"},
                                                {.Name = "or_forfallsdato", .DisplayLabel = "Forfallsdato", .DisplayFormat = "dd.mm.yyyy"},
                                                {.Name = "re_belop", .DisplayLabel = "Beløp", .DisplayFormat = "#,##0.00;;''"}}});
    // Repeats the order conditions of qryFaktura and takes the same six parameters. Bind the same
    // values in both, or the customers will not match the invoices; a change to the conditions in
    // one query belongs in the other as well.
    qryKunde = BuildDataSet(this, {.Name = "qryKunde", .SQL = kKundeSql});
    // Rows are identified by invoice number and not by or_id, although Ordre is the main table.
    SetDescription({.MainDataSet = "qryFaktura", .MainTable = "Ordre", .IdFieldname = "or_fakturanummer",
                    .LookupFieldname = "ku_navn", .Windowed = false, .KeptGridViews = {"viewFaktura"}});

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("pnlFactoring"));
    auto* layout = new QVBoxLayout(form);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    // Read once, so that both ends of the interval come from the same month even if midnight
    // passes in between.
    const QDate today = QDate::currentDate();
    cbFakturaDatoIntervall = Check(form, "cbFakturaDatoIntervall", QStringLiteral("Fakturadato intervall"), false);
    // The interval starts as the whole current month: in February of a leap year it runs from
    // 01.02 to 29.02.
    deFakturadatoFra = DateEdit(form, "deFakturadatoFra", QDate(today.year(), today.month(), 1));
    deFakturadatoTil = DateEdit(form, "deFakturadatoTil", QDate(today.year(), today.month(), today.daysInMonth()));
    cbFakturanrIntervall = Check(form, "cbFakturanrIntervall", QStringLiteral("Fakturanr. intervall"), false);
    teFakturanrFra = Edit(form, "teFakturanrFra");
    teFakturanrTil = Edit(form, "teFakturanrTil");
    cbInternkunde = Check(form, "cbInternkunde", QStringLiteral("Internkunder"), false);
    cbFirmakunde = Check(form, "cbFirmakunde", QStringLiteral("Firmakunder"), true);
    cbInternetkunde = Check(form, "cbInternetkunde", QStringLiteral("Internettkunder"), false);
    cbJournalForte = Check(form, "cbJournalForte", QStringLiteral("Vis også journalførte"), false);
    btnRefresh = new QPushButton(QStringLiteral("Oppfrisk"), form);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    cbFormat = new QComboBox(form);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    // The position in this list is what the settings store and what Fp_ID is matched against,
    // counted from 0. Add new formats at the end; inserting or sorting would make stored numbers
    // point at another format.
    cbFormat->addItems({QStringLiteral("SG Finans AS"), QStringLiteral("Nordea Finans"), QStringLiteral("Sparebank1")});
    // Filling an empty combo box selects its first entry. Clearing that leaves the format visibly
    // unchosen until a setting or a profile gives one.
    cbFormat->setCurrentIndex(-1);
    teKlientNr = Edit(form, "teKlientNr");
    btnTransfer = new QPushButton(QStringLiteral("Lag fil..."), form);
    btnTransfer->setObjectName(QStringLiteral("btnTransfer"));
    cbRememberExportSettings = Check(form, "cbRememberExportSettings", QStringLiteral("Husk innstillinger"), false);
    top->addWidget(cbFakturaDatoIntervall, 0, 0);
    top->addWidget(deFakturadatoFra, 0, 1);
    top->addWidget(deFakturadatoTil, 0, 2);
    top->addWidget(cbInternkunde, 0, 3);
    top->addWidget(cbFirmakunde, 0, 4);
    top->addWidget(cbInternetkunde, 0, 5);
    top->addWidget(btnRefresh, 0, 6);
    top->addWidget(cbFakturanrIntervall, 1, 0);
    top->addWidget(teFakturanrFra, 1, 1);
    top->addWidget(teFakturanrTil, 1, 2);
    // Spans columns 3 to 5, below the three customer type boxes of the row above.
    top->addWidget(cbJournalForte, 1, 3, 1, 3);
    auto* formatLabel = new QLabel(QStringLiteral("Format:"), form);
    top->addWidget(formatLabel, 2, 0);
    top->addWidget(cbFormat, 2, 1);
    auto* clientLabel = new QLabel(QStringLiteral("Klientnr."), form);
    clientLabel->setBuddy(teKlientNr);
    top->addWidget(clientLabel, 2, 2);
    top->addWidget(teKlientNr, 2, 3);
    top->addWidget(cbRememberExportSettings, 2, 4, 1, 2);
    top->addWidget(btnTransfer, 2, 6);

    grdFaktura = new TGrid(form, QStringLiteral("grdFaktura"));
    viewFaktura = grdFaktura->AddView(QStringLiteral("viewFaktura"));
    viewFaktura->SetDataSet(qryFaktura);
    // SumInklMvaIValuta is the order sum divided by the rate and multiplied by the currency's
    // ratio: 8500 at rate 850 with ratio 100 gives 1000. A missing or zero rate or ratio counts as
    // 1. InnlandEllerEksport is 'D' when the customer's country equals that of the order's owner,
    // two nulls counting as equal, and otherwise 'E'.
    const QList<TGridColumn*> columns =
        viewFaktura->AddColumns({{"or_ku_id", "Kundenr."}, {"ku_navn", "Navn"}, {"ku_po_id", "Postnr."}, {"po_navn", "Poststed"},
                                 {"or_fakturanummer", "Fakturanr."}, {"or_fakturadato", "Fakturadato"},
                                 {"or_forfallsdato", "Forfallsdato"}, {"re_belop", "Beløp"}, {"Adresse", "Adresse"},
                                 {"Landskode", "Landskode"}, {"Info", "Info"}, {"InnlandEllerEksport", "InnlandEllerEksport"},
                                 {"or_vu_id", "or_vu_id"}, {"SumInklMvaIValuta", "SumInklMvaIValuta"}});
    // The columns are addressed by position: 0 to 7 are shown, and from "Adresse" at 8 onwards
    // they are hidden. A column inserted earlier in the list shifts this limit and the summary
    // positions below.
    for (int i = 8; i < columns.size(); ++i)
        columns[i]->SetVisible(false);
    // The number of invoices is shown under "Kundenr." and their total under "Beløp".
    columns[0]->SetSummary(TGridColumn::skCount);
    columns[7]->SetSummary(TGridColumn::skSum);
    viewFaktura->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // SelectedCount relies on whole rows being selected, since selectedRows() counts a row when
    // all its columns are selected.
    viewFaktura->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With this policy Qt builds the context menu from the actions added to the view, so adding an
    // action is enough to show it.
    viewFaktura->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* openCustomer = new QAction(QStringLiteral("Åpne kunde"), this);
    openCustomer->setObjectName(QStringLiteral("OpenCustomer"));
    viewFaktura->addAction(openCustomer);
    layout->addWidget(grdFaktura, 1);
    SetupFrame(form, QStringLiteral("Eksport av data til Factoring"));

    using ostrel::ui::Guarded;
    connect(btnRefresh, &QPushButton::clicked, this, Guarded([this] { btnRefreshClick(); }));
    connect(btnTransfer, &QPushButton::clicked, this, Guarded([this] { btnTransferClick(); }));
    connect(openCustomer, &QAction::triggered, this, Guarded([this] { OpenCustomerClick(); }));
    // Moving to another row updates the button as well as a changed selection does; UpdateTransfer
    // counts anew, so calling it twice does no harm.
    connect(qryFaktura, &TDataSet::currentChanged, this, [this] { UpdateTransfer(); });
    // A Qt view has no selection model until it has a model, and gets a new one when the model is
    // replaced. The connection must therefore come after SetDataSet and would have to be made
    // again for another data set.
    if (viewFaktura->selectionModel())
        connect(viewFaktura->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateTransfer(); });
    // No signal has been sent yet, so the button's first state is set here.
    UpdateTransfer();

    // The folder is made when files are written to it.
    FactoringFilesPath = GetApplicationFolder() + QStringLiteral("Factoring/");
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmEksportTilFactoring")));
    // Without the tick the stored client number and format are ignored, though FormClose has saved
    // them, and the profile decides.
    const bool remembered = ostrel::ui::StoredBool(*settings, QStringLiteral("cbRememberExportSettings")).value_or(false);
    const QVariant client = remembered ? ostrel::ui::StoredValue(*settings, QStringLiteral("teKlientNr")) : QVariant();
    std::optional<int> format = remembered ? ostrel::ui::StoredInt(*settings, QStringLiteral("cbFormat")) : std::nullopt;
    // A number past the end of the list, such as 3 with three formats, counts as not stored, so
    // the profile is asked.
    if (format && *format >= cbFormat->count())
        format.reset();
    // The first active profile chooses the company and the client number, unless the user's
    // remembered choice gives both.
    if (!client.isValid() || !format) {
        const std::unique_ptr<TDataSet> profile = kForsteProfil.Open();
        if (!profile->IsEmpty()) {
            // The profile's Fp_ID is used directly as the position in the format list: 1 chooses
            // the second entry. An id outside the list leaves the format unchosen, but the client
            // number is still taken.
            const int index = profile->FieldByName(QStringLiteral("Fp_ID"))->AsInteger();
            if (index >= 0 && index < cbFormat->count())
                cbFormat->setCurrentIndex(index);
            teKlientNr->setText(profile->FieldByName(QStringLiteral("Fp_Klientnr"))->AsString());
        }
    }
    cbRememberExportSettings->setChecked(remembered);
    // Applied after the profile so that a remembered value wins. With client number 4711
    // remembered but no format, the format comes from the profile and 4711 stays.
    if (client.isValid())
        teKlientNr->setText(client.toString());
    if (format)
        cbFormat->setCurrentIndex(*format);
}

// The values are written whether or not the box is ticked; the stored tick decides if the
// constructor uses them next time. Group and keys must stay the same as there. The settings object
// writes pending changes when it is destroyed at the end of the method.
void TfrmEksportTilFactoring::FormClose()
{
    TfrmGenericMDIForm::FormClose();
    FInvoiceFilnameList.clear();
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmEksportTilFactoring")));
    ostrel::ui::StoreValue(*settings, QStringLiteral("cbRememberExportSettings"), cbRememberExportSettings->isChecked());
    ostrel::ui::StoreValue(*settings, QStringLiteral("teKlientNr"), teKlientNr->text());
    ostrel::ui::StoreValue(*settings, QStringLiteral("cbFormat"), cbFormat->currentIndex());
}

// The base class sees the key first, and Ctrl+A selects all invoices whatever it answered. The
// modifiers are compared for equality, so Ctrl+Shift+A is left to the base class.
bool TfrmEksportTilFactoring::FormKeyDown(QKeyEvent* event)
{
    const bool handled = TfrmGenericMDIForm::FormKeyDown(event);
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        viewFaktura->selectAll();
        // Called directly so that the button is right even if the selection signal was not
        // connected.
        UpdateTransfer();
        return true;
    }
    return handled;
}

// Returns a reference to the list in use at this moment. Call it anew for each access, since
// setting or clearing AutoLog switches to the other list.
QStringList& TfrmEksportTilFactoring::Log()
{
    return AutoLog ? *AutoLog : FOwnLog;
}

// Adds one entry, as + binds tighter than <<. An error reads "E: 14:05:09 text" and other messages
// "14:05:09 text", so errors can be told apart by the prefix.
void TfrmEksportTilFactoring::LogLine(const QString& text, bool error)
{
    Log() << (error ? QStringLiteral("E: ") : QString()) + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + u' ' + text;
}

// Creates the folder at once, with any parents it lacks; an existing one is left as it is. An
// empty or blank folder clears the setting and creates nothing.
void TfrmEksportTilFactoring::SetCustomerFileOutputDirectory(const QString& folder)
{
    FCustomerDir = WithSlash(folder);
    if (!FCustomerDir.isEmpty())
        QDir().mkpath(FCustomerDir);
}

// Follows the same rules as the customer folder, but the two are kept apart and may differ.
void TfrmEksportTilFactoring::SetInvoiceFileOutputDirectory(const QString& folder)
{
    FInvoiceDir = WithSlash(folder);
    if (!FInvoiceDir.isEmpty())
        QDir().mkpath(FInvoiceDir);
}

// Counts the selected rows, not the current one, and gives 0 when the view has no selection model
// yet.
int TfrmEksportTilFactoring::SelectedCount() const
{
    return viewFaktura->selectionModel() ? int(viewFaktura->selectionModel()->selectedRows().size()) : 0;
}

void TfrmEksportTilFactoring::UpdateTransfer()
{
    btnTransfer->setEnabled(SelectedCount() > 0);
}

// Works on the data set's current row, however many rows are selected. The number is that of the
// order's own customer, while the name in the row may belong to its head-office customer, so the
// window opened can show another name.
void TfrmEksportTilFactoring::OpenCustomerClick()
{
    if (!qryFaktura->Active() || qryFaktura->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), qryFaktura->FieldByName(QStringLiteral("or_ku_id"))->Value());
}
