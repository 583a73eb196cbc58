// The invoice panel ("Faktura:", jobs 4 to 6) and the journal panel ("Fakturajournal:", job 7)
// of the order print dialog: their controls, how their choices enable one another, their
// checks, their saved options, and the runs of the invoicing and of the journal.
#include "tordreutskriftform.h"

#include "fakturajournal.h"
#include "invoicingrun.h"
#include "ordreutskriftwidgets.h"
#include "tfrmprintjob.h"
#include "tordreutskriftformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/windowsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ostrel::documents;

namespace {

// The orders of the catalogue list: those selected in the search catalogue that the choice
// takes (effectuated and not invoiced for new invoices, invoiced for copies) of the job's kind.
const TStatement kKatalogUtvalg{{.Name = "TOrdreUtskriftForm.qryKatalogUtvalg",
                                 .SQL = "select o.Or_Ku_ID, k.Ku_Type, k.Ku_Navn, o.Or_Eier_Ik_Ku_ID, o.Or_ID, o.Or_An_ID "
                                        "from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID "
                                        "where o.Or_ID = any(:Ordrer) and k.Ku_Type = :Type "
                                        "and case when :Kopi = 1 then (o.Or_Status & 8) = 8 else o.Or_Status between 4 and 7 end "
                                        "order by o.Or_ID",
                                 .Params = {{"Ordrer", TParamType::IntegerArray},
                                            {"Type", TParamType::Integer},
                                            {"Kopi", TParamType::Boolean}}}};

// Jobs other than the two named give pjtEksternfaktura. That includes jobs outside invoicing,
// because UpdateFakturaControls builds an InvoiceChoice whichever job is current.
TPrintJobType InvoiceJobType(int job)
{
    switch (job) {
    case jobInternfaktura: return TPrintJobType::pjtInternfaktura;
    case jobInternettfaktura: return TPrintJobType::pjtPostordrefaktura;
    default: return TPrintJobType::pjtEksternfaktura;
    }
}

// A date field that may be left empty: its lowest date shows as blank.
QDateEdit* DateEdit(QWidget* owner, const char* name, bool mayBeEmpty)
{
    auto* edit = Named(new QDateEdit(owner), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    if (mayBeEmpty) {
        // The lowest date doubles as "no date": Qt shows the special text in its place, and
        // DateOrNone turns it back into a null date. The text is a single space because Qt ignores
        // an empty one.
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setDate(edit->minimumDate());
    }
    return edit;
}

// In a field that may be empty, 01.01.1900 gives a null QDate and 05.03.2024 gives itself. A field
// built without the special text returns its date even at its minimum.
QDate DateOrNone(const QDateEdit* edit)
{
    return edit->date() == edit->minimumDate() && !edit->specialValueText().isEmpty() ? QDate() : edit->date();
}

} // namespace

// Builds two alternative sub-panels, for new invoices and for copies, above a list and options
// they share. Nothing is connected or hidden here: ConnectInvoiceHelpers must come after, and
// UpdateFakturaControls shows the half that applies.
void TOrdreUtskriftForm::BuildInvoicePanel(QWidget* owner)
{
    pnlFaktura = Named(new QGroupBox(QStringLiteral("Faktura:"), owner), "pnlFaktura");
    auto* v = new QVBoxLayout(pnlFaktura);
    auto* kind = new QHBoxLayout;
    NyeFakturaerRadioButton = Named(new QRadioButton(QStringLiteral("&Nye fakturaer"), pnlFaktura), "NyeFakturaerRadioButton");
    KopiAvFakturaerRadioButton =
        Named(new QRadioButton(QStringLiteral("&Kopi av tidligere utskrevne"), pnlFaktura), "KopiAvFakturaerRadioButton");
    // One of the two has to be checked from the start, since the other methods read an unchecked
    // NyeFakturaerRadioButton as the choice of copies.
    NyeFakturaerRadioButton->setChecked(true);
    kind->addWidget(NyeFakturaerRadioButton);
    kind->addWidget(KopiAvFakturaerRadioButton);
    kind->addStretch();
    v->addLayout(kind);

    pnlNyeFakturaer = Named(new QWidget(pnlFaktura), "pnlNyeFakturaer");
    {
        auto* g = new QGridLayout(pnlNyeFakturaer);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Ordrer for avdeling:"), pnlNyeFakturaer), 0, 0);
        dblcInternkunde = Named(new QComboBox(pnlNyeFakturaer), "dblcInternkunde");
        g->addWidget(dblcInternkunde, 0, 1, 1, 2);
        cbFakturaAlleAvd = Named(new QCheckBox(QStringLiteral("Alle"), pnlNyeFakturaer), "cbFakturaAlleAvd");
        g->addWidget(cbFakturaAlleAvd, 0, 3);
        cbKunAnsatt = Named(new QCheckBox(QStringLiteral("Brukerkode:"), pnlNyeFakturaer), "cbKunAnsatt");
        dblcAnId = Named(new QComboBox(pnlNyeFakturaer), "dblcAnId");
        g->addWidget(cbKunAnsatt, 1, 0);
        g->addWidget(dblcAnId, 1, 1, 1, 2);
        // Makes the four choices exclude one another; InvoiceChoice turns them into a single
        // TInvoiceSelection.
        auto* choice = new QButtonGroup(pnlNyeFakturaer);
        NyeFakturaerAlle = Named(new QRadioButton(QStringLiteral("A&lle som ikke er utskrevet før"), pnlNyeFakturaer), "NyeFakturaerAlle");
        NyeFakturaerKunEnKunde = Named(new QRadioButton(QStringLiteral("&Til kundenummer:"), pnlNyeFakturaer), "NyeFakturaerKunEnKunde");
        NyeFakturaerKundenrEdit = NumberEdit(pnlNyeFakturaer, "NyeFakturaerKundenrEdit");
        rbFakturaOrdrenummer = Named(new QRadioButton(QStringLiteral("Ordrenr.:"), pnlNyeFakturaer), "rbFakturaOrdrenummer");
        faktOrdrenummerEdit = NumberEdit(pnlNyeFakturaer, "faktOrdrenummerEdit");
        faktTilOrdrenummerEdit = NumberEdit(pnlNyeFakturaer, "faktTilOrdrenummerEdit");
        rbInvoiceCatalog = Named(new QRadioButton(QStringLiteral("Katalogutvalg"), pnlNyeFakturaer), "rbInvoiceCatalog");
        for (QRadioButton* b : {NyeFakturaerAlle, NyeFakturaerKunEnKunde, rbFakturaOrdrenummer, rbInvoiceCatalog})
            choice->addButton(b);
        NyeFakturaerAlle->setChecked(true);
        g->addWidget(NyeFakturaerAlle, 2, 0, 1, 3);
        g->addWidget(NyeFakturaerKunEnKunde, 3, 0);
        // The field needs a parent of its own here. UpdateFakturaControls hides it through
        // parentWidget(), and placed straight in this grid its parent would be pnlNyeFakturaer, so
        // the whole panel would disappear.
        g->addWidget(WithSearch(NyeFakturaerKundenrEdit, TSearch::Kunde), 3, 1);
        g->addWidget(rbFakturaOrdrenummer, 4, 0);
        g->addWidget(WithSearch(faktOrdrenummerEdit, TSearch::Ordre), 4, 1);
        g->addWidget(WithSearch(faktTilOrdrenummerEdit, TSearch::Ordre), 4, 2);
        g->addWidget(rbInvoiceCatalog, 5, 0);
        cbInvoiceTestPrintOnly =
            Named(new QCheckBox(QStringLiteral("Kun prøveutskrift (ingen oppdatering)"), pnlNyeFakturaer), "cbInvoiceTestPrintOnly");
        g->addWidget(cbInvoiceTestPrintOnly, 6, 0, 1, 3);
    }
    v->addWidget(pnlNyeFakturaer);

    pnlKopiFakturaer = Named(new QWidget(pnlFaktura), "pnlKopiFakturaer");
    {
        auto* g = new QGridLayout(pnlKopiFakturaer);
        g->setContentsMargins(0, 0, 0, 0);
        FakturaKopiFraFaktnrEdit = NumberEdit(pnlKopiFakturaer, "FakturaKopiFraFaktnrEdit");
        g->addWidget(Caption(QStringLiteral("F.&o.m. fakturanr."), FakturaKopiFraFaktnrEdit), 0, 0);
        g->addWidget(FakturaKopiFraFaktnrEdit, 0, 1);
        FakturaKopiTilFaktnrEdit = NumberEdit(pnlKopiFakturaer, "FakturaKopiTilFaktnrEdit");
        g->addWidget(Caption(QStringLiteral("T.o.&m. fakturanr."), FakturaKopiTilFaktnrEdit), 1, 0);
        g->addWidget(FakturaKopiTilFaktnrEdit, 1, 1);
        cbInvoiceCatalogCopy = Named(new QCheckBox(QStringLiteral("Katalogutvalg"), pnlKopiFakturaer), "cbInvoiceCatalogCopy");
        cbInvoiceCatalogCopy->setToolTip(QStringLiteral("Defineres på profilen"));
        g->addWidget(cbInvoiceCatalogCopy, 2, 0, 1, 2);
    }
    v->addWidget(pnlKopiFakturaer);

    // Placed outside both sub-panels because new invoices and copies each have a catalogue choice
    // that fills it.
    grOrdreUtvalg = Named(new QTableWidget(0, 3, pnlFaktura), "grOrdreUtvalg");
    grOrdreUtvalg->setHorizontalHeaderLabels({QStringLiteral("Ordrenr."), QStringLiteral("Kundenr."), QStringLiteral("Navn")});
    // The table only mirrors FKatalogUtvalg, which is what gets invoiced; an edit in a cell would
    // not reach it.
    grOrdreUtvalg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grOrdreUtvalg->setSelectionBehavior(QAbstractItemView::SelectRows);
    grOrdreUtvalg->verticalHeader()->hide();
    grOrdreUtvalg->horizontalHeader()->setStretchLastSection(true);
    grOrdreUtvalg->setMaximumHeight(140);
    lblInvoiceCatalog = Named(new QLabel(QStringLiteral("Ordre i listen ovenfor blir fakturert"), pnlFaktura), "lblInvoiceCatalog");
    v->addWidget(grOrdreUtvalg);
    v->addWidget(lblInvoiceCatalog);

    auto* bottom = new QGridLayout;
    cbOrdreSortering = Named(new QComboBox(pnlFaktura), "cbOrdreSortering");
    bottom->addWidget(Caption(QStringLiteral("S&ortering:"), cbOrdreSortering), 0, 0);
    // The index is the value: InvoiceChoice casts it to TInvoiceSort and SaveInvoiceSettings
    // stores it. Reordering the items changes what saved settings mean, and a fifth item also
    // needs a higher bound in InvoiceChoice.
    cbOrdreSortering->addItems({QStringLiteral("Som registrert"), QStringLiteral("Ordrenummer"), QStringLiteral("Som effektuert"),
                                QStringLiteral("Fakturanummer")});
    bottom->addWidget(cbOrdreSortering, 0, 1);
    cbFakturaTaMedStdBeting =
        Named(new QCheckBox(QStringLiteral("Ta med standardbetingelser på utskriften"), pnlFaktura), "cbFakturaTaMedStdBeting");
    // The default when nothing is stored, since LoadInvoiceSettings then leaves the box alone.
    cbFakturaTaMedStdBeting->setChecked(true);
    bottom->addWidget(cbFakturaTaMedStdBeting, 1, 0, 1, 2);
    v->addLayout(bottom);
}

void TOrdreUtskriftForm::BuildJournalPanel(QWidget* owner)
{
    pnlFakturajournal = Named(new QGroupBox(QStringLiteral("Fakturajournal:"), owner), "pnlFakturajournal");
    auto* g = new QGridLayout(pnlFakturajournal);
    g->addWidget(new QLabel(QStringLiteral("Skriver ut en liste over alle fakturaer som er\nlaget siden forrige journal.\n"
                                           "Journalen kan bare kjøres èn gang."),
                            pnlFakturajournal),
                 0, 0, 1, 2);
    cbFakturajournalUtvalg = Named(new QCheckBox(QStringLiteral("Utvalg"), pnlFakturajournal), "cbFakturajournalUtvalg");
    g->addWidget(cbFakturajournalUtvalg, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Ved utvalg viser rapporten alle journalførte faktuaer i perioden."), pnlFakturajournal),
                 1, 1);
    lblFakturajournalFOM = Named(new QLabel(QStringLiteral("Ta med fra og med fakturadato:"), pnlFakturajournal), "lblFakturajournalFOM");
    // The from date may be left blank and starts so. The to date below has no blank value and
    // starts at today.
    dtpFakturajournalFOM = DateEdit(pnlFakturajournal, "dtpFakturajournalFOM", true);
    g->addWidget(lblFakturajournalFOM, 2, 0);
    g->addWidget(dtpFakturajournalFOM, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Ta med til og med fakturadato:"), pnlFakturajournal), 3, 0);
    dtpFakturajournalTOM = DateEdit(pnlFakturajournal, "dtpFakturajournalTOM", false);
    dtpFakturajournalTOM->setDate(QDate::currentDate());
    g->addWidget(dtpFakturajournalTOM, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Sortering:"), pnlFakturajournal), 4, 0);
    cbFakturaJournalSortering = Named(new QComboBox(pnlFakturajournal), "cbFakturaJournalSortering");
    // PrintFakturajournal takes index 1 as sorting by invoice number and any other as by customer,
    // so the two must keep this order.
    cbFakturaJournalSortering->addItems({QStringLiteral("Kundenummer"), QStringLiteral("Fakturanummer")});
    g->addWidget(cbFakturaJournalSortering, 4, 1);
    cbFakturajournalInternkunder = Named(new QCheckBox(QStringLiteral("Internkunder"), pnlFakturajournal), "cbFakturajournalInternkunder");
    cbFakturajournalFirmakunder = Named(new QCheckBox(QStringLiteral("Firmakunder"), pnlFakturajournal), "cbFakturajournalFirmakunder");
    cbFakturajournalInternett = Named(new QCheckBox(QStringLiteral("Postordre/internett"), pnlFakturajournal), "cbFakturajournalInternett");
    int row = 5;
    for (QCheckBox* b : {cbFakturajournalInternkunder, cbFakturajournalFirmakunder, cbFakturajournalInternett}) {
        b->setChecked(true);
        g->addWidget(b, row++, 0, 1, 2);
    }
    // Hides the from date at once, as "Utvalg" starts unchecked and its signal is connected later.
    JournalUtvalgClick();
}

// The buttons are connected through clicked, which fires for the user and not for setChecked. Code
// that sets a choice itself, such as LoadInvoiceSettings or FillInvoiceFromOrder, therefore has to
// call UpdateFakturaControls afterwards.
void TOrdreUtskriftForm::ConnectInvoiceHelpers()
{
    using ostrel::ui::Guarded;
    const auto update = Guarded([this] { UpdateFakturaControls(); });
    connect(NyeFakturaerRadioButton, &QRadioButton::clicked, this, update);
    connect(KopiAvFakturaerRadioButton, &QRadioButton::clicked, this, Guarded([this] {
                // The employee limit belongs to new invoices. Going back to them does not check it
                // again.
                cbKunAnsatt->setChecked(false);
                // Comes before setFocus, so that the copy panel is already shown when its first
                // field is asked to take the focus.
                UpdateFakturaControls();
                FakturaKopiFraFaktnrEdit->setFocus();
            }));
    connect(NyeFakturaerAlle, &QRadioButton::clicked, this, update);
    connect(NyeFakturaerKunEnKunde, &QRadioButton::clicked, this, Guarded([this] {
                // One customer and all departments exclude each other. This clears the department
                // box, and checking that box moves the choice back to NyeFakturaerAlle.
                cbFakturaAlleAvd->setChecked(false);
                UpdateFakturaControls();
                NyeFakturaerKundenrEdit->setFocus();
            }));
    connect(cbFakturaAlleAvd, &QCheckBox::clicked, this, Guarded([this](bool on) {
                // Must come before the update, which unchecks "Alle" again while "Ordrenr." or
                // "Katalogutvalg" is chosen.
                if (on)
                    NyeFakturaerAlle->setChecked(true);
                UpdateFakturaControls();
            }));
    connect(cbKunAnsatt, &QCheckBox::clicked, this, update);
    // The choices that read the catalogue list.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbFakturaOrdrenummer, rbInvoiceCatalog, cbInvoiceCatalogCopy})
        connect(b, &QAbstractButton::clicked, this, Guarded([this] {
                    UpdateFakturaControls();
                    // Each click queries again, so choosing the catalogue anew picks up a changed
                    // selection. For "Ordrenr." the call just empties the list, as IsKatalogUtvalg
                    // is then false.
                    RefreshKatalogUtvalg();
                }));
    // A from field gives its to field the same number; a new-invoice order number chooses
    // "Ordrenr.:", a customer number "Til kundenummer:".
    connect(faktOrdrenummerEdit, &QLineEdit::textEdited, this, Guarded([this](const QString& text) {
                // Typing 1200 puts 1200 in both fields; changing the second to 1210 then gives a
                // range. Typing in the first again overwrites the second. textEdited ignores
                // setText, so code that fills the first field must fill the second too.
                faktTilOrdrenummerEdit->setText(text);
                if (!rbFakturaOrdrenummer->isChecked()) {
                    rbFakturaOrdrenummer->setChecked(true);
                    UpdateFakturaControls();
                }
            }));
    // Uses textChanged, so numbers set by code are copied as well as typed ones. Changing the to
    // field leaves the from field alone.
    connect(FakturaKopiFraFaktnrEdit, &QLineEdit::textChanged, FakturaKopiTilFaktnrEdit, &QLineEdit::setText);
    connect(NyeFakturaerKundenrEdit, &QLineEdit::textEdited, this, Guarded([this] {
                // The customer field stays open while "Ordrenr." is chosen, so typing there has to
                // switch the choice. setChecked emits no clicked, which is why the steps of that
                // button's handler are repeated.
                if (!NyeFakturaerKunEnKunde->isChecked()) {
                    NyeFakturaerKunEnKunde->setChecked(true);
                    cbFakturaAlleAvd->setChecked(false);
                    UpdateFakturaControls();
                }
            }));
    // Editing an invoice-copy number empties the packing-slip selection, as the picking-list
    // fields do.
    for (QLineEdit* e : {FakturaKopiFraFaktnrEdit, FakturaKopiTilFaktnrEdit})
        connect(e, &QLineEdit::textEdited, this, Guarded([this] { EmptyPackingSelection(); }));
    for (QCheckBox* b : {cbFakturajournalUtvalg, cbFakturajournalInternkunder, cbFakturajournalFirmakunder, cbFakturajournalInternett})
        connect(b, &QCheckBox::clicked, this, Guarded([this] { JournalUtvalgClick(); }));
}

// Only the from date depends on "Utvalg"; the to date applies to both kinds of journal and stays
// visible.
void TOrdreUtskriftForm::JournalUtvalgClick()
{
    const bool utvalg = cbFakturajournalUtvalg->isChecked();
    lblFakturajournalFOM->setVisible(utvalg);
    dtpFakturajournalFOM->setVisible(utvalg);
}

// Each mode has its own catalogue control. The one of the mode not chosen may still be checked and
// has no effect.
bool TOrdreUtskriftForm::IsKatalogUtvalg() const
{
    return NyeFakturaerRadioButton->isChecked() ? rbInvoiceCatalog->isChecked() : cbInvoiceCatalogCopy->isChecked();
}

// Derives what is visible and enabled from the checked buttons, so it can be called any number of
// times and must follow each change of them. It does not load the catalogue list;
// RefreshKatalogUtvalg does that and calls back here.
void TOrdreUtskriftForm::UpdateFakturaControls()
{
    const bool nye = NyeFakturaerRadioButton->isChecked();
    pnlNyeFakturaer->setVisible(nye);
    pnlKopiFakturaer->setVisible(!nye);
    if (nye) {
        const bool katalog = rbInvoiceCatalog->isChecked();
        // Comes first because the department list below is enabled from this box. Choosing
        // "Ordrenr." with "Alle" checked unchecks it, and the department can then be picked.
        if (rbFakturaOrdrenummer->isChecked() || katalog)
            cbFakturaAlleAvd->setChecked(false);
        faktOrdrenummerEdit->setEnabled(rbFakturaOrdrenummer->isChecked());
        faktTilOrdrenummerEdit->setEnabled(rbFakturaOrdrenummer->isChecked());
        dblcInternkunde->setEnabled(!katalog && !cbFakturaAlleAvd->isChecked());
        NyeFakturaerKundenrEdit->setEnabled(!katalog);
        // Hides the field through the widget WithSearch put around it, so that nothing beside it
        // is left behind.
        NyeFakturaerKundenrEdit->parentWidget()->setVisible(!NyeFakturaerAlle->isChecked());
        cbKunAnsatt->setEnabled(!katalog);
        // Reads the enabled state set on the line before, so the two must keep their order.
        dblcAnId->setEnabled(cbKunAnsatt->isEnabled() && cbKunAnsatt->isChecked());
        grOrdreUtvalg->setVisible(katalog);
        lblInvoiceCatalog->setVisible(katalog);
    } else {
        const bool katalog = cbInvoiceCatalogCopy->isChecked();
        FakturaKopiFraFaktnrEdit->setEnabled(!katalog);
        FakturaKopiTilFaktnrEdit->setEnabled(!katalog);
        grOrdreUtvalg->setVisible(katalog);
        lblInvoiceCatalog->setVisible(katalog);
    }
    cbInvoiceTestPrintOnly->setVisible(TestPrintVisible(InvoiceChoice()));
    const int job = JobIndex();
    // The start button is touched for the three invoice jobs only and keeps its state for the
    // others. With the catalogue chosen, 0 orders in the list disable it and 3 enable it; with
    // another choice the list does not matter.
    if (job >= jobInternfaktura && job <= jobInternettfaktura)
        Button1->setEnabled(!IsKatalogUtvalg() || !FKatalogUtvalg.isEmpty());
}

// Rebuilds FKatalogUtvalg and the table together. Each way out goes through UpdateFakturaControls,
// so the start button follows the new number of orders.
void TOrdreUtskriftForm::RefreshKatalogUtvalg()
{
    // Emptied before the test below, so that a refresh outside the catalogue choice drops the old
    // orders instead of leaving them for LagFakturaer to pass on.
    FKatalogUtvalg.clear();
    grOrdreUtvalg->setRowCount(0);
    const int job = JobIndex();
    if (job < jobInternfaktura || job > jobInternettfaktura || !IsKatalogUtvalg())
        return UpdateFakturaControls();
    // Decides which statuses the query takes. Status 5 lies in 4 to 7 and is listed for new
    // invoices; 12 has bit 8 set and is listed for copies; 2 is listed for neither.
    const bool kopi = !NyeFakturaerRadioButton->isChecked();
    try {
        // Inside the try, so a failure to get the selection is handled like a failing query.
        const QList<int> selected = TApplicationContext::Instance().MainServices().OrderCatalogueSelectedOrders();
        // The type comes from the job, so orders selected in the catalogue for another kind of
        // customer drop out of the list.
        const auto q = kKatalogUtvalg.Open(
            {{"Ordrer", QVariant::fromValue(selected)}, {"Type", InvoiceKind(InvoiceJobType(job))}, {"Kopi", kopi}});
        for (q->First(); !q->Eof(); q->Next()) {
            TCatalogueOrder o;
            o.Or_Ku_ID = q->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger();
            o.Ku_Type = q->FieldByName(QStringLiteral("Ku_Type"))->AsInteger();
            o.Or_Eier_Ik_Ku_ID = q->FieldByName(QStringLiteral("Or_Eier_Ik_Ku_ID"))->AsInteger();
            o.Or_An_ID = q->FieldByName(QStringLiteral("Or_An_ID"))->AsString();
            o.Or_ID = q->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
            FKatalogUtvalg.append(o);
            // One row for each entry appended above, so row n shows FKatalogUtvalg[n]. The table
            // takes ownership of the items set below.
            const int row = grOrdreUtvalg->rowCount();
            grOrdreUtvalg->insertRow(row);
            grOrdreUtvalg->setItem(row, 0, new QTableWidgetItem(QString::number(o.Or_ID)));
            grOrdreUtvalg->setItem(row, 1, new QTableWidgetItem(QString::number(o.Or_Ku_ID)));
            grOrdreUtvalg->setItem(row, 2, new QTableWidgetItem(q->FieldByName(QStringLiteral("Ku_Navn"))->AsString()));
        }
    } catch (const std::exception& e) {
        ShowWarning(ExceptionMessage(e));
        // A failure halfway may leave some orders read. They are dropped, so that a partial list
        // cannot be invoiced.
        FKatalogUtvalg.clear();
        grOrdreUtvalg->setRowCount(0);
        // Leaves the catalogue choice, which would otherwise keep the start button disabled with
        // an empty list. setChecked emits no clicked, so this does not start another refresh.
        if (kopi)
            cbInvoiceCatalogCopy->setChecked(false);
        else
            NyeFakturaerAlle->setChecked(true);
    }
    UpdateFakturaControls();
}

// Takes a snapshot of the panel without checking it; ValidateInvoices does that. The fields of
// both modes are filled whatever the mode, and Copies tells which of them apply.
TInvoiceChoice TOrdreUtskriftForm::InvoiceChoice() const
{
    TInvoiceChoice c;
    c.Job = InvoiceJobType(JobIndex());
    c.Copies = !NyeFakturaerRadioButton->isChecked();
    const int department = Key(dblcInternkunde);
    // A key of 17 becomes "17"; a key of 0 or below becomes an empty string.
    c.Department = department > 0 ? QString::number(department) : QString();
    c.AllDepartments = cbFakturaAlleAvd->isChecked();
    c.OnlyEmployee = cbKunAnsatt->isChecked() && cbKunAnsatt->isEnabled();
    c.Employee = dblcAnId->currentData().toString();
    // AllNotPrinted is what remains when none of the three buttons is checked, which also covers
    // no button being checked at all.
    c.Selection = NyeFakturaerKunEnKunde->isChecked() ? TInvoiceSelection::OneCustomer
                  : rbFakturaOrdrenummer->isChecked() ? TInvoiceSelection::OrderRange
                  : rbInvoiceCatalog->isChecked()     ? TInvoiceSelection::Catalogue
                                                      : TInvoiceSelection::AllNotPrinted;
    c.Customer = NyeFakturaerKundenrEdit->text();
    c.FromOrder = faktOrdrenummerEdit->text();
    c.ToOrder = faktTilOrdrenummerEdit->text();
    c.TestPrint = cbInvoiceTestPrintOnly->isChecked();
    c.FromInvoice = FakturaKopiFraFaktnrEdit->text();
    c.ToInvoice = FakturaKopiTilFaktnrEdit->text();
    c.CatalogueCopies = cbInvoiceCatalogCopy->isChecked();
    // The bounds are the first and last of the four sort items, so an index of -1, a combo box
    // with no choice, becomes 0.
    c.Sort = TInvoiceSort(qBound(0, cbOrdreSortering->currentIndex(), 3));
    return c;
}

// Has to run before LagFakturaer, which makes no check and asks nothing. A fault is thrown with
// its text; a question not answered with Yes ends in Abort.
void TOrdreUtskriftForm::ValidateInvoices()
{
    const TInvoiceChoice c = InvoiceChoice();
    if (const auto fault = InvoiceChoiceFault(c))
        throw Exception(*fault);
    // Asked after the check, so the user is not asked to confirm a choice that cannot run. Copies
    // go ahead without a question. No is the default answer.
    if (!c.Copies
        && Dialogs().Ask(TMsgDlgType::mtInformation, QStringLiteral("Er du sikker på at du vil fakturere?"),
                         {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo)
               != TModalResult::mrYes)
        Abort();
}

// Hands the panel's choice to a TInvoicingRun. Part of the options come from APrintJob, which must
// therefore be set up before this is called, and the rest straight from the check boxes.
void TOrdreUtskriftForm::LagFakturaer()
{
    TInvoicingRun run;
    run.Choice = InvoiceChoice();
    // The orders as they were listed, not a new query, so what is invoiced is what the table
    // showed.
    run.Catalogue = FKatalogUtvalg;
    run.Output.Preview = VisPaaSkjermCheck->isChecked();
    run.Output.Print = cbPrint->isChecked();
    run.Output.Mail = cbMailTheDocument->isChecked();
    run.Output.ExportFormats = APrintJob->ExportFormats;
    run.Output.Copies = APrintJob->DefaultCopies;
    run.SummaryFolder = SummaryFolder;
    // The run's own engine takes the dialog's options, its progress and "Avbryt".
    run.OnCreateJob = [this](TfrmPrintJob& job) {
        // Passes the progress of the run's own job on to the dialog. Capturing this holds because
        // the run is local and ends before this method returns.
        job.OnPrintProgress = [this](TfrmPrintJob*, int current, int total) { PrintProgress(current, total); };
        job.DisplayProcessedCount = APrintJob->DisplayProcessedCount;
        job.CargonizerPrinterId = APrintJob->CargonizerPrinterId;
        job.SetManualFormSelection(cbManualFormSelection->isChecked());
        job.SetOrderBy(job.qryOrdrelinje, LineOrder(cbSort->currentIndex()));
        job.OutputDir = APrintJob->OutputDir;
        // The layouts read the option through INCSTDTERMS.
        job.SetIncludeStandardTerms(!cbFakturaTaMedStdBeting->isHidden() && cbFakturaTaMedStdBeting->isChecked());
    };
    run.LagFakturaer();
    // Reached only when the run returns; if it throws, LastInvoiced keeps the result of the run
    // before.
    LastInvoiced = run.Invoiced();
}

void TOrdreUtskriftForm::PrintFakturajournal()
{
    TFakturajournal journal;
    journal.Choice.Til = dtpFakturajournalTOM->date();
    journal.Choice.Utvalg = cbFakturajournalUtvalg->isChecked();
    // The from date is passed on even while its field is hidden, with Utvalg beside it; a blank
    // field gives a null date.
    journal.Choice.Fra = DateOrNone(dtpFakturajournalFOM);
    journal.Choice.SortByInvoiceNumber = cbFakturaJournalSortering->currentIndex() == 1;
    journal.Choice.Internkunder = cbFakturajournalInternkunder->isChecked();
    journal.Choice.Firmakunder = cbFakturajournalFirmakunder->isChecked();
    journal.Choice.Internett = cbFakturajournalInternett->isChecked();
    journal.Preview = VisPaaSkjermCheck->isChecked();
    // A default of 0 copies still prints one.
    journal.Request.Copies = qMax(1, APrintJob->DefaultCopies);
    journal.Request.Title = QStringLiteral("Fakturajournal");
    // Saved before the run, so the options are kept even if the journal throws.
    SaveSettings();
    LastJournalled = journal.PrintFakturajournal();
}

// Fills the fields of both modes from one order and only then checks the buttons. setText emits no
// textEdited, so it neither switches the choice nor empties the packing-slip selection.
void TOrdreUtskriftForm::FillInvoiceFromOrder(const TOrderPrintFacts& order, bool copies, bool allOrders)
{
    const QString id = QString::number(order.Or_ID);
    NyeFakturaerKundenrEdit->setText(QString::number(order.Or_Ku_ID));
    FakturaKopiFraFaktnrEdit->setText(order.Or_Fakturanummer);
    // Not covered by the connection from the field above: if that already held this number, no
    // textChanged is emitted, and a different number in the to field would stay.
    FakturaKopiTilFaktnrEdit->setText(order.Or_Fakturanummer);
    faktOrdrenummerEdit->setText(id);
    faktTilOrdrenummerEdit->setText(id);
    (allOrders ? NyeFakturaerAlle : rbFakturaOrdrenummer)->setChecked(true);
    (copies ? KopiAvFakturaerRadioButton : NyeFakturaerRadioButton)->setChecked(true);
    UpdateFakturaControls();
}

// Narrows the panel to the order the dialog was opened from, so CallingOrder must be set. Whether
// new invoices or copies are chosen is left as it is.
void TOrdreUtskriftForm::SelectCurrentOrderInvoice()
{
    const QString id = QString::number(CallingOrder->Or_ID);
    cbFakturaAlleAvd->setChecked(false);
    // The order's own department is chosen and the employee limit is removed below, so that
    // neither filter is left from an earlier choice.
    ChooseKey(dblcInternkunde, CallingOrder->Or_Eier_Ik_Ku_ID);
    rbFakturaOrdrenummer->setChecked(true);
    faktOrdrenummerEdit->setText(id);
    faktTilOrdrenummerEdit->setText(id);
    cbKunAnsatt->setChecked(false);
    UpdateFakturaControls();
}

void TOrdreUtskriftForm::LoadInvoiceSettings(QSettings& reg)
{
    using namespace ostrel::ui;
    // The employee limit is on when nothing has been stored.
    cbKunAnsatt->setChecked(StoredBool(reg, QStringLiteral("cbKunAnsatt")).value_or(true));
    const int sort = StoredInt(reg, QStringLiteral("cbOrdreSortering")).value_or(0);
    // A stored index outside the list, such as 7 for the four items, falls back to the first.
    cbOrdreSortering->setCurrentIndex(sort >= 0 && sort < cbOrdreSortering->count() ? sort : 0);
    if (const auto terms = StoredBool(reg, QStringLiteral("cbFakturaTaMedStdBeting")))
        cbFakturaTaMedStdBeting->setChecked(*terms);
    switch (StoredInt(reg, QStringLiteral("Fakturautvalg")).value_or(0)) {
    case 0: NyeFakturaerAlle->setChecked(true); break;
    case 1: NyeFakturaerKunEnKunde->setChecked(true); break;
    case 2: rbFakturaOrdrenummer->setChecked(true); break;
    // A number other than 0 to 2 chooses none of the buttons. SaveInvoiceSettings writes no such
    // number.
    default: ClearChoice({NyeFakturaerAlle, NyeFakturaerKunEnKunde, rbFakturaOrdrenummer, rbInvoiceCatalog}); break;
    }
    // The department is chosen only if it is still in the list, which must be filled before this
    // runs; otherwise the current one stays.
    if (const auto department = StoredInt(reg, QStringLiteral("dblcInternkunde")); department && dblcInternkunde->findData(*department) >= 0)
        ChooseKey(dblcInternkunde, *department);
    UpdateFakturaControls();
}

// Stores under the same names that LoadInvoiceSettings reads; the numbers 0 to 2 of
// "Fakturautvalg" must match its switch.
void TOrdreUtskriftForm::SaveInvoiceSettings(QSettings& reg)
{
    using namespace ostrel::ui;
    StoreValue(reg, QStringLiteral("cbKunAnsatt"), cbKunAnsatt->isChecked());
    StoreValue(reg, QStringLiteral("cbOrdreSortering"), cbOrdreSortering->currentIndex());
    StoreValue(reg, QStringLiteral("cbFakturaTaMedStdBeting"), cbFakturaTaMedStdBeting->isChecked());
    // The catalogue choice is not kept: the next opening starts from the choice before it.
    if (NyeFakturaerAlle->isChecked())
        StoreValue(reg, QStringLiteral("Fakturautvalg"), 0);
    else if (NyeFakturaerKunEnKunde->isChecked())
        StoreValue(reg, QStringLiteral("Fakturautvalg"), 1);
    else if (rbFakturaOrdrenummer->isChecked())
        StoreValue(reg, QStringLiteral("Fakturautvalg"), 2);
    // Without a department the stored one is left in place rather than replaced by a blank.
    if (Key(dblcInternkunde) > 0)
        StoreValue(reg, QStringLiteral("dblcInternkunde"), Key(dblcInternkunde));
}

// Called with true before a run and false after it. Whole panels are disabled, so the choices
// cannot change under the run, and Qt keeps the state set on each field inside for when its panel
// is enabled again.
void TOrdreUtskriftForm::SetRunning(bool running)
{
    FRunning = running;
    // Cleared at the start only, so that after the run FCancelled still tells whether it was
    // cancelled.
    if (running)
        FCancelled = false;
    for (QWidget* w : std::initializer_list<QWidget*>{rbPrintJob, pnlOrdrebekreftelse, pnlPlukkliste, pnlPakkseddel, pnlFaktura,
                                                      pnlFakturajournal, pnlTilbud, Button1})
        w->setEnabled(!running);
    // Found by object name, so renaming that group box would leave it enabled during a run without
    // any error.
    if (QWidget* options = findChild<QWidget*>(QStringLiteral("gbOverstyring")))
        options->setEnabled(!running);
}
