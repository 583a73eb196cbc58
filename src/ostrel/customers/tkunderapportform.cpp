/*
 * Lets the user pick a customer report (sales statistics, credit notes or customer list), set its
 * choices, and preview or print it. The selected row of the report list drives the rest: it picks
 * the page of choices, whether a spreadsheet is offered, and which report method runs on start.
 * Each report method opens a query named qryRapport, writes the report layout as text band by
 * band, and hands both to Kjoer, which builds the document, shows or prints it and then, if
 * ticked, exports the same open query as a table. The SQL sort order, the group bands and the
 * field names in the layout text have to agree, since the layout refers to the query's columns by
 * name.
 */
#include "tkunderapportform.h"

#include "kundewidgets.h"
#include "tkunderapportformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/searchenginesaveresult.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using ostrel::ui::Guarded;

namespace {

// The order lines of invoiced orders (the order itself or the one it is part of) of customers
// that are not departments.
const char* const kSalgSql = R"(select * from (
  select coalesce(eier.Ku_Navn, '') || ' ' || coalesce(o.Or_Eier_Ik_Ku_ID::text, '') as Avdeling,
    coalesce(an.An_Navn, 'Ukjent selger') as Selger, k.Ku_La_ID, k.Ku_ID, k.Ku_Navn, l.Ol_Va_ID, v.Va_Navn, v.Va_Vg_ID, g.Vg_Navn,
    l.Ol_Levert as Antall, l.Ol_Levert * l.Ol_Pris as LinjeSumFoerRabatt, l.Ol_Levert * l.Ol_Pris * l.Ol_Rabatt / 100 as Rabatt,
    (100 - l.Ol_Rabatt) / 100 * l.Ol_Levert * l.Ol_Pris as LinjeSumEtterRabatt,
    (100 - l.Ol_Rabatt) / 100 * l.Ol_Levert * l.Ol_Pris - l.Ol_Levert * coalesce(l.Ol_Kostpris, 0) as DB
  from Ordre o
  join Ordre f on f.Or_ID = coalesce(o.Or_Or_Id, o.Or_ID)
  join Ordrelinje l on l.Ol_Or_ID = o.Or_ID
  join Kunde k on k.Ku_ID = o.Or_Ku_ID
  left join Ansatt an on an.An_ID = k.Ku_An_ID
  left join Vare v on v.Va_ID = l.Ol_Va_ID
  left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
  left join Kunde eier on eier.Ku_ID = o.Or_Eier_Ik_Ku_ID
  where f.Or_Fakturanummer is not null and f.Or_Fakturadato between :Fra and :Til and k.Ku_Type <> 0
    and (:Ku::int is null or k.Ku_ID = :Ku) and (:Selger::text is null or k.Ku_An_ID = :Selger)
    and (:Avd::int is null or (case when :Lager = 1 then o.Or_Fra_Ik_Ku_ID else o.Or_Eier_Ik_Ku_ID end) = :Avd)) r
)";

// The descending date order also serves the report's grouping: Maaned is derived from the same
// Or_Dato, so all rows of one month follow each other and get a single month heading. A null
// Kr_Retur counts as "Nei", and the left join keeps credit notes whose order has no matching
// customer.
const char* const kKrediteringerSql = R"(
select kr.Kr_Or_Id, kr.Kr_KrOr_ID, o.Or_Ku_ID, k.Ku_Navn, kr.Kr_Info,
  case when coalesce(kr.Kr_Retur, 0) <> 0 then 'Ja' else 'Nei' end as Retur, o.Or_Dato, to_char(o.Or_Dato, 'YYYY-MM') as Maaned
from KreditReferanse kr join Ordre o on o.Or_ID = kr.Kr_Or_Id left join Kunde k on k.Ku_ID = o.Or_Ku_ID
order by o.Or_Dato desc, kr.Kr_Or_Id desc)";

// Makes one element line of a band; y is 0 and the height 5, so everything in a band stands on a
// single line. Col("field", 0, 20, "field=Ku_ID") gives a field with x=0, w=20 and field=Ku_ID in
// the 7 point font. The caller supplies any quotes inside what. The last two texts are filled in
// together, so a percent marker inside what is not taken for the place of extra.
QString Col(const char* kind, double x, double w, const QString& what, const char* extra = "")
{
    return QStringLiteral("  %1 x=%2 y=0 w=%3 h=5 %4 font=\"DejaVu Sans 7\" %5\n")
        .arg(QLatin1String(kind))
        .arg(x)
        .arg(w)
        .arg(what, QLatin1String(extra));
}

// Opens the layout text, so it has to come before the other bands: it holds the format line, the
// report line and the title band with the selection text. Quotes in the caption are escaped
// because it may contain names picked from the combos, and a bare quote would end the text
// attribute early. Kundeliste searches for the report line exactly as written here, so a change to
// it must be made there too.
QString Header(const QString& caption)
{
    return QStringLiteral("ostrel-rapport 1\nreport title=\"\"\nband kind=title name=qrbTitle height=7\n"
                          "  label name=qrlblUtvalg x=0 y=0 w=190 h=5 text=\"%1\" font=\"DejaVu Sans 9\"\nend\n")
        .arg(QString(caption).replace(QLatin1Char('"'), QStringLiteral("\\\"")));
}

} // namespace

// Builds the list, one page of choices per report and the common buttons, then connects the
// signals and sets the first state. The signals come last because UpdateEnabled reads widgets from
// several pages, which must all exist by then.
TKundeRapportForm::TKundeRapportForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("KundeRapportForm"));
    setWindowTitle(QStringLiteral("Kunde rapporter"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Tilgjengelige rapporter:"), this));
    lbRapporter = new QListWidget(this);
    lbRapporter->setObjectName(QStringLiteral("lbRapporter"));
    // The order of these names is a contract: the row number is used directly as the page index of
    // pnlValg, as the case in StartRapport and in the spreadsheet test of UpdateEnabled. A new
    // report needs its page added at the same position.
    lbRapporter->addItems({QStringLiteral("Salgsstatistikk"), QStringLiteral("Liste over krediteringer"), QStringLiteral("Kundeliste")});
    left->addWidget(lbRapporter);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    pnlValg = new QStackedWidget(this);
    pnlValg->setObjectName(QStringLiteral("pnlValg"));
    right->addWidget(pnlValg, 1);
    layout->addLayout(right, 1);

    constexpr auto* radio = &ostrel::customers::NamedButton<QRadioButton>;
    constexpr auto* check = &ostrel::customers::NamedButton<QCheckBox>;
    // The bound lookup supplies both texts and keys: the reports send currentData to the query as
    // the filter and print currentText in the heading.
    const auto combo = [](QWidget* p, const char* name, const char* lookup) {
        auto* c = new QComboBox(p);
        c->setObjectName(QLatin1String(name));
        ostrel::ui::BindLookup(c, QLatin1String(lookup));
        return c;
    };
    // Puts an "all" button, a "choose one" button and the combo on one row, with "all" as the
    // starting choice. The button group is needed because radio buttons with the same parent
    // otherwise exclude each other: choosing a seller would then clear the choice made for
    // departments on the same page.
    const auto pair = [](QWidget* p, QRadioButton* a, QRadioButton* b, QComboBox* c) {
        auto* group = new QButtonGroup(p);
        group->addButton(a);
        group->addButton(b);
        a->setChecked(true);
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        row->addWidget(c, 1);
        return row;
    };

    auto* salg = new QWidget(pnlValg);
    salg->setObjectName(QStringLiteral("tsSalgsstatistikk"));
    auto* sf = new QFormLayout(salg);
    deSsFra = new QDateEdit(QDate::currentDate(), salg);
    deSsFra->setObjectName(QStringLiteral("deSsFra"));
    deSsTil = new QDateEdit(QDate::currentDate(), salg);
    deSsTil->setObjectName(QStringLiteral("deSsTil"));
    auto* datoer = new QHBoxLayout;
    datoer->addWidget(deSsFra);
    datoer->addWidget(deSsTil);
    sf->addRow(QStringLiteral("Fakturadato:"), datoer);
    edSsKundenr = new QLineEdit(salg);
    edSsKundenr->setObjectName(QStringLiteral("edSsKundenr"));
    sf->addRow(QStringLiteral("Kundenr.:"), edSsKundenr);
    rbSsAlleSelgere = radio(salg, "rbSsAlleSelgere", QStringLiteral("Alle selgere"));
    rbSsVelgSelger = radio(salg, "rbSsVelgSelger", QStringLiteral("Velg en selger"));
    cbSsSelger = combo(salg, "cbSsSelger", "Ansatt");
    sf->addRow(pair(salg, rbSsAlleSelgere, rbSsVelgSelger, cbSsSelger));
    rbSsAlleAvdelinger = radio(salg, "rbSsAlleAvdelinger", QStringLiteral("Alle avdelinger"));
    rbSsVelgAvdeling = radio(salg, "rbSsVelgAvdeling", QStringLiteral("Velg en avdeling"));
    cbSsAvdeling = combo(salg, "cbSsAvdeling", "Avdeling");
    sf->addRow(pair(salg, rbSsAlleAvdelinger, rbSsVelgAvdeling, cbSsAvdeling));
    cbSsLager = check(salg, "cbSsLager", QStringLiteral("Bruk lager i stedet for eier"));
    cbSsGrpSelger = check(salg, "cbSsGrpSelger", QStringLiteral("Gruppesum pr. selger"));
    cbSsGrpKunde = check(salg, "cbSsGrpKunde", QStringLiteral("Gruppesum pr. kunde"));
    cbSsGrpVaregruppe = check(salg, "cbSsGrpVaregruppe", QStringLiteral("Gruppesum pr. varegruppe"));
    cbSsGrpVare = check(salg, "cbSsGrpVare", QStringLiteral("Gruppesum pr. vare"));
    cbSsDB = check(salg, "cbSsDB", QStringLiteral("Vis dekningsbidrag"));
    for (QCheckBox* c : {cbSsLager, cbSsGrpSelger, cbSsGrpKunde, cbSsGrpVaregruppe, cbSsGrpVare, cbSsDB})
        sf->addRow(c);
    pnlValg->addWidget(salg);

    auto* kred = new QWidget(pnlValg);
    kred->setObjectName(QStringLiteral("tsKrediteringer"));
    (new QVBoxLayout(kred))->addWidget(new QLabel(QStringLiteral("Liste over krediteringer/returer"), kred));
    pnlValg->addWidget(kred);

    auto* liste = new QWidget(pnlValg);
    liste->setObjectName(QStringLiteral("tsKundeliste"));
    auto* lf = new QFormLayout(liste);
    lf->addRow(new QLabel(QStringLiteral("Ta med kunder som er eiet av:"), liste));
    rbKlAlleAvdelinger = radio(liste, "rbKlAlleAvdelinger", QStringLiteral("Alle avdelinger"));
    rbKlVelgAvdeling = radio(liste, "rbKlVelgAvdeling", QStringLiteral("Velg en avdeling"));
    cbKlAvdeling = combo(liste, "cbKlAvdeling", "Avdeling");
    lf->addRow(pair(liste, rbKlAlleAvdelinger, rbKlVelgAvdeling, cbKlAvdeling));
    rbKlAlleSelgere = radio(liste, "rbKlAlleSelgere", QStringLiteral("Alle selgere"));
    rbKlVelgSelger = radio(liste, "rbKlVelgSelger", QStringLiteral("Velg en selger"));
    cbKlSelger = combo(liste, "cbKlSelger", "Ansatt");
    lf->addRow(pair(liste, rbKlAlleSelgere, rbKlVelgSelger, cbKlSelger));
    lf->addRow(new QLabel(QStringLiteral("Kundetyper:"), liste));
    cbKlIntern = check(liste, "cbKlIntern", QStringLiteral("Internkunder (Egne avdelinger)"));
    cbKlFirma = check(liste, "cbKlFirma", QStringLiteral("Firmakunder"));
    cbKlPostordre = check(liste, "cbKlPostordre", QStringLiteral("Internettkunder"));
    for (QCheckBox* c : {cbKlIntern, cbKlFirma, cbKlPostordre})
        lf->addRow(c);
    rbKlSortNr = radio(liste, "rbKlSortNr", QStringLiteral("Kundenr."));
    rbKlSortNavn = radio(liste, "rbKlSortNavn", QStringLiteral("Navn"));
    rbKlSortSted = radio(liste, "rbKlSortSted", QStringLiteral("Poststed"));
    auto* sort = new QHBoxLayout;
    // A group of its own keeps the sort order independent of the department and seller buttons,
    // which share this page as parent.
    auto* sortGroup = new QButtonGroup(liste);
    for (QRadioButton* r : {rbKlSortNr, rbKlSortNavn, rbKlSortSted}) {
        sortGroup->addButton(r);
        sort->addWidget(r);
    }
    rbKlSortNr->setChecked(true);
    lf->addRow(QStringLiteral("Sortering: "), sort);
    pnlValg->addWidget(liste);

    cbForhandsvisning = check(this, "cbForhandsvisning", QStringLiteral("&Forhåndsvisning"));
    right->addWidget(cbForhandsvisning);
    cbExcel = check(this, "cbExcel", QStringLiteral("Lag også for Excel"));
    right->addWidget(cbExcel);
    lblExcelMerk = new QLabel(QStringLiteral("Merk! I Excel-versjonen av rapporten må du gruppere selv i Excel."), this);
    lblExcelMerk->setObjectName(QStringLiteral("lblExcelMerk"));
    lblExcelMerk->setWordWrap(true);
    right->addWidget(lblExcelMerk);
    auto* buttons = new QHBoxLayout;
    btnStart = new QPushButton(QStringLiteral("&Start rapport"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnSkriverOppsett = new QPushButton(QStringLiteral("S&kriver oppsett"), this);
    btnSkriverOppsett->setObjectName(QStringLiteral("btnSkriverOppsett"));
    btnAvbryt = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    for (QPushButton* b : {btnStart, btnSkriverOppsett, btnAvbryt})
        buttons->addWidget(b);
    right->addLayout(buttons);

    connect(lbRapporter, &QListWidget::currentRowChanged, pnlValg, &QStackedWidget::setCurrentIndex);
    connect(lbRapporter, &QListWidget::currentRowChanged, this, [this] { UpdateEnabled(); });
    connect(cbExcel, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    // The list has no current row until now, so this emits currentRowChanged and thereby brings up
    // the first page and runs UpdateEnabled. It must follow the connections above.
    lbRapporter->setCurrentRow(0);
    StandardAvdeling();
    // Only the "choose one" button of each pair is connected. That is enough, since picking "all"
    // unchecks it through the group and so also fires its toggled signal.
    for (QRadioButton* r : {rbSsVelgSelger, rbSsVelgAvdeling, rbKlVelgAvdeling, rbKlVelgSelger})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
    // The report methods throw an Exception when a required choice is missing, and Qt does not
    // support exceptions passing out of a slot into its event loop, so the call runs inside
    // Guarded.
    connect(btnStart, &QPushButton::clicked, this, Guarded([this] { StartRapport(); }));
    connect(btnSkriverOppsett, &QPushButton::clicked, this, Guarded([this] { ostrel::report::SetUpApplicationPrinter(this); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// Preselects the department from the standard values in both department combos. Without the data
// module, an open non-empty dataset, the field or a value in it, the combos stay as they are. The
// radio buttons remain on "all", so the preselection limits a report only once the user picks
// "Velg en avdeling".
void TKundeRapportForm::StandardAvdeling()
{
    const TDataSet* sv = dmDataModul ? dmDataModul->qryStandardVerdi : nullptr;
    const TField* eier = sv && sv->Active() && !sv->IsEmpty() ? sv->FindField(QStringLiteral("Sv_Eier_Ik_ID")) : nullptr;
    if (!eier || eier->IsNull())
        return;
    for (QComboBox* c : {cbSsAvdeling, cbKlAvdeling}) {
        // findData gives -1 when the department is not among the combo's entries; setting that
        // index would clear the selection.
        const int i = c->findData(eier->Value());
        if (i >= 0)
            c->setCurrentIndex(i);
    }
}

// Brings visibility and enabling in line with the current choices; it changes no choice itself. A
// ticked cbExcel therefore stays ticked when hidden: tick it for the sales statistics, move to the
// credit notes, and it is still checked. That has no effect there, because Krediteringer passes
// Kjoer no spreadsheet columns.
void TKundeRapportForm::UpdateEnabled()
{
    // The spreadsheet is offered for the sales statistics and the customer list only.
    const bool excel = lbRapporter->currentRow() == 0 || lbRapporter->currentRow() == 2;
    cbExcel->setVisible(excel);
    lblExcelMerk->setVisible(excel && cbExcel->isChecked());
    cbSsSelger->setEnabled(rbSsVelgSelger->isChecked());
    cbSsAvdeling->setEnabled(rbSsVelgAvdeling->isChecked());
    cbKlAvdeling->setEnabled(rbKlVelgAvdeling->isChecked());
    cbKlSelger->setEnabled(rbKlVelgSelger->isChecked());
}

// With no row selected currentRow is -1, which falls to the default and starts nothing.
void TKundeRapportForm::StartRapport()
{
    switch (lbRapporter->currentRow()) {
    case 0: Salgsstatistikk(); break;
    case 1: Krediteringer(); break;
    case 2: Kundeliste(); break;
    default: break;
    }
}

namespace {

// The rows of the report's query as a spreadsheet table: amounts stay exact, dates stay dates.
ostrel::exporting::TExportTable ExcelTabell(const QString& title, TDataSet* data, const QList<TKundeRapportForm::TExcelKolonne>& kolonner)
{
    ostrel::exporting::TExportTable table;
    table.Title = title;
    QList<const TField*> fields;
    for (const TKundeRapportForm::TExcelKolonne& k : kolonner) {
        table.Columns << ostrel::exporting::TExportColumn{k.Caption, k.Format, 0};
        // The fields are looked up once, in column order, and read again for each row below, where
        // they give the values of the row the dataset then stands on.
        fields << data->FieldByName(QLatin1String(k.Field));
    }
    // Rewinds first, as the same dataset has already been given to the report engine and may stand
    // on any row. It is left at its end.
    for (data->First(); !data->Eof(); data->Next()) {
        QVector<QVariant> row;
        for (const TField* f : fields) {
            // Null is tested before the type, so a missing amount becomes an empty cell and is not
            // converted to a number. Decimal fields go through AsCurrency, while other types keep
            // the value the field holds.
            if (f->IsNull())
                row << QVariant();
            else if (f->DataType() == TFieldType::ftBCD)
                row << QVariant::fromValue(f->AsCurrency());
            else
                row << f->Value();
        }
        table.Rows.push_back(std::move(row));
    }
    return table;
}

} // namespace

// Runs one report from its finished layout text. The dataset must be open and must live until this
// returns, since the spreadsheet is read from it after the preview has closed or the printing is
// done. An empty excel list means that the report has no spreadsheet.
void TKundeRapportForm::Kjoer(const QString& title, const QString& bands, TDataSet* data, const QList<TExcelKolonne>& excel)
{
    ostrel::report::TReportEngine engine(ostrel::report::ParseLayout(bands));
    // The name must be the one the detail bands give in dataset=qryRapport, or the rows do not
    // reach them.
    engine.AddDataSet(data, QStringLiteral("qryRapport"));
    engine.SetTitle(title);
    ostrel::report::TReportDocument doc = engine.Prepare();
    if (cbForhandsvisning->isChecked()) {
        TfrmReportPreview preview(std::move(doc), this);
        preview.setWindowTitle(title);
        preview.FormCreate();
        // A zero timer fires only when the event loop runs, which here happens inside ShowModal,
        // so the page is fitted to the window once it is being shown and not to its size before
        // that. With preview as context the call is dropped if the window is already gone.
        QTimer::singleShot(0, &preview, [&preview] { preview.FitPage(); });
        preview.ShowModal();
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        // A false answer skips the printing only; the spreadsheet below is still offered.
        if (ostrel::report::DefaultPrinter()(printer, this))
            doc.Print(printer);
    }
    if (excel.isEmpty() || !cbExcel->isChecked())
        return;
    const ostrel::exporting::TExportTable table = ExcelTabell(title, data, excel);
    // Declared after table and so destroyed before it, which keeps the table captured by reference
    // valid for the dialog's whole life.
    std::unique_ptr<TfrmSearchEngineSaveResult> dialog(new TfrmSearchEngineSaveResult(this));
    dialog->Execute([&table](bool) { return table; });
}

// Opens the invoiced order lines for the chosen filters and writes a layout whose group bands
// follow the ticked boxes. A filter left out is sent as null, which the query reads as no
// restriction.
void TKundeRapportForm::Salgsstatistikk()
{
    // Checked before the query is opened, because an empty seller would be sent as null and give
    // the figures of all sellers under a choice of one.
    if (rbSsVelgSelger->isChecked() && cbSsSelger->currentData().isNull())
        throw Exception(QStringLiteral("Du må velge en selger først"));
    const QString kundenr = edSsKundenr->text().trimmed();
    bool numeric = false;
    // An empty field does not convert, so numeric is false and the customer is left out of both
    // the filter and the heading. The flag is needed since toInt returns 0 on failure, which would
    // otherwise look like customer 0.
    const int ku = kundenr.toInt(&numeric);
    const QVariant selger = rbSsVelgSelger->isChecked() ? cbSsSelger->currentData() : QVariant();
    const QVariant avdeling = rbSsVelgAvdeling->isChecked() ? cbSsAvdeling->currentData() : QVariant();
    TDataSet data(nullptr, QStringLiteral("qryRapport"));
    data.SetConnectionName(ostrel::db::kMainConnection);
    // The sort clause gets the same four flags as the group bands below, because a group ends when
    // its key changes and unsorted rows would split it into pieces. As for the amounts, 4
    // delivered at 50 with 10 per cent discount and cost price 30 give 200 before discount, 20 in
    // Rabatt, 180 after, and 180 - 4 * 30 = 60 in DB. A null cost price counts as 0.
    data.SetSQL(QString::fromUtf8(kSalgSql) +
                ostrel::customers::SalgsstatistikkOrden(cbSsGrpSelger->isChecked(), cbSsGrpKunde->isChecked(),
                                                        cbSsGrpVaregruppe->isChecked(), cbSsGrpVare->isChecked()));
    // The query's between includes both ends, so the range runs from midnight on the first day to
    // 23:59:59 on the last. With the same date in both fields, as when the window opens, it covers
    // that whole day.
    data.ParamByName(QStringLiteral("Fra")).SetValue(QDateTime(deSsFra->date(), QTime(0, 0)));
    data.ParamByName(QStringLiteral("Til")).SetValue(QDateTime(deSsTil->date(), QTime(23, 59, 59)));
    data.ParamByName(QStringLiteral("Ku")).SetValue(numeric ? QVariant(ku) : QVariant());
    data.ParamByName(QStringLiteral("Selger")).SetValue(selger);
    data.ParamByName(QStringLiteral("Avd")).SetValue(avdeling);
    // With 1 the chosen department is compared with Or_Fra_Ik_Ku_ID, with 0 with Or_Eier_Ik_Ku_ID.
    // It has no effect when all departments are included, and the Avdeling column comes from
    // Or_Eier_Ik_Ku_ID in both cases.
    data.ParamByName(QStringLiteral("Lager")).SetValue(cbSsLager->isChecked() ? 1 : 0);
    data.Open();

    QString bands = Header(ostrel::customers::SalgsstatistikkUtvalg(deSsFra->date(), deSsTil->date(), numeric ? kundenr : QString(),
                                                                    selger.isNull() ? QString() : cbSsSelger->currentText(),
                                                                    avdeling.isNull() ? QString() : cbSsAvdeling->currentText()));
    const bool db = cbSsDB->isChecked();
    // The positions 110, 135 and 160 repeat those of the amount columns in the detail band, so
    // each sum stands under its column. Move them together.
    const auto sums = [db](double y) {
        QString s = Col("expr", 110, 25, QStringLiteral("expr=\"SUM(LinjeSumFoerRabatt)\" format=\"#,##0.00\" align=right"));
        s += Col("expr", 135, 25, QStringLiteral("expr=\"SUM(LinjeSumEtterRabatt)\" format=\"#,##0.00\" align=right"));
        if (db)
            s += Col("expr", 160, 25, QStringLiteral("expr=\"SUM(DB)\" format=\"#,##0.00\" align=right"));
        Q_UNUSED(y);
        return s;
    };
    // One possible group level: name becomes the band's name, key is the column whose change
    // starts a new group, and caption is the column printed in its heading.
    struct TLevel {
        bool on;
        const char* name;
        const char* key;
        const char* caption;
    };
    // Listed from the outermost level to the innermost. The headers are written in this order and
    // the footers in the reverse.
    const TLevel levels[] = {{cbSsGrpSelger->isChecked(), "qrgSelger", "Selger", "Selger"},
                             {cbSsGrpKunde->isChecked(), "qrgKunde", "Ku_Navn", "Ku_Navn"},
                             {cbSsGrpVaregruppe->isChecked(), "qrgVaregruppe", "Vg_Navn", "Vg_Navn"},
                             {cbSsGrpVare->isChecked(), "qrgVare", "Va_Navn", "Va_Navn"}};
    for (const TLevel& l : levels)
        if (l.on)
            bands += QStringLiteral("band kind=groupheader name=%1 master=qrbDetalj expr=%2 height=5\n").arg(QLatin1String(l.name), QLatin1String(l.key)) +
                     Col("field", 0, 100, QStringLiteral("field=%1").arg(QLatin1String(l.caption)), "") + QStringLiteral("end\n");
    bands += QStringLiteral("band kind=detail name=qrbDetalj dataset=qryRapport height=5\n") +
             Col("field", 0, 20, QStringLiteral("field=Ku_ID")) + Col("field", 20, 40, QStringLiteral("field=Ku_Navn")) +
             Col("field", 60, 20, QStringLiteral("field=Ol_Va_ID")) + Col("field", 80, 15, QStringLiteral("field=Antall format=\"#,##0.00\" align=right")) +
             Col("field", 110, 25, QStringLiteral("field=LinjeSumFoerRabatt format=\"#,##0.00\" align=right")) +
             Col("field", 135, 25, QStringLiteral("field=LinjeSumEtterRabatt format=\"#,##0.00\" align=right")) +
             (db ? Col("field", 160, 25, QStringLiteral("field=DB format=\"#,##0.00\" align=right")) : QString()) + QStringLiteral("end\n");
    // Runs backwards so that the inner sums close before the outer ones. With seller and article
    // ticked the bands are qrgSelger, qrgVare, the detail, qrgVareSum, qrgSelgerSum. The cast to
    // int matters: an unsigned index would never fall below 0 and the loop would not end.
    for (int i = int(std::size(levels)) - 1; i >= 0; --i)
        if (levels[i].on)
            bands += QStringLiteral("band kind=groupfooter name=%1Sum group=%1 height=5\n").arg(QLatin1String(levels[i].name)) + sums(0) +
                     QStringLiteral("end\n");
    bands += QStringLiteral("band kind=summary name=qrbTotalt height=6\n") + Col("label", 0, 40, QStringLiteral("text=\"Totalt\"")) + sums(0) +
             QStringLiteral("end\n");
    // The first name in each entry must be a column of the query. The spreadsheet gets one row per
    // order line whatever groups are ticked, and also columns that the printed detail leaves out,
    // such as Avdeling, Ku_La_ID and Rabatt.
    QList<TExcelKolonne> excel = {{"Avdeling", QStringLiteral("Avdeling")},
                                  {"Selger", QStringLiteral("Selger")},
                                  {"Ku_La_ID", QStringLiteral("Land")},
                                  {"Ku_ID", QStringLiteral("Kundenr.")},
                                  {"Ku_Navn", QStringLiteral("Kunde")},
                                  {"Ol_Va_ID", QStringLiteral("Varenr.")},
                                  {"Va_Navn", QStringLiteral("Varenavn")},
                                  {"Vg_Navn", QStringLiteral("Varegruppe")},
                                  {"Antall", QStringLiteral("Antall"), QStringLiteral("#,##0.00")},
                                  {"LinjeSumFoerRabatt", QStringLiteral("Sum før rabatt"), QStringLiteral("#,##0.00")},
                                  {"Rabatt", QStringLiteral("Rabatt"), QStringLiteral("#,##0.00")},
                                  {"LinjeSumEtterRabatt", QStringLiteral("Sum etter rabatt"), QStringLiteral("#,##0.00")}};
    if (db)
        excel << TExcelKolonne{"DB", QStringLiteral("Dekningsbidrag"), QStringLiteral("#,##0.00")};
    Kjoer(QStringLiteral("Salgsstatistikk"), bands, &data, excel);
}

// Takes no choices and binds no parameters: the whole list is printed, newest first, under a
// heading per month. The month heading relies on the date order of the query.
void TKundeRapportForm::Krediteringer()
{
    TDataSet data(nullptr, QStringLiteral("qryRapport"));
    data.SetConnectionName(ostrel::db::kMainConnection);
    data.SetSQL(QString::fromUtf8(kKrediteringerSql));
    data.Open();
    QString bands = Header(QStringLiteral("Liste over krediteringer/returer"));
    bands += QStringLiteral("band kind=groupheader name=qrgMaaned master=qrbDetalj expr=Maaned height=6\n") +
             Col("field", 0, 40, QStringLiteral("field=Maaned")) + QStringLiteral("end\n");
    bands += QStringLiteral("band kind=detail name=qrbDetalj dataset=qryRapport height=5\n") +
             Col("field", 0, 20, QStringLiteral("field=Kr_Or_Id")) + Col("field", 20, 20, QStringLiteral("field=Kr_KrOr_ID")) +
             Col("field", 40, 15, QStringLiteral("field=Or_Ku_ID")) + Col("field", 55, 45, QStringLiteral("field=Ku_Navn")) +
             Col("field", 100, 55, QStringLiteral("field=Kr_Info")) + Col("field", 155, 10, QStringLiteral("field=Retur")) +
             Col("field", 165, 20, QStringLiteral("field=Or_Dato format=\"dd.mm.yyyy\"")) + QStringLiteral("end\n");
    Kjoer(QStringLiteral("Liste over krediteringer"), bands, &data);
}

// Lists customers of the ticked types, optionally for one department or seller, on a wide page.
// The same columns in the same order go to the print and the spreadsheet.
void TKundeRapportForm::Kundeliste()
{
    QStringList typer;
    if (cbKlIntern->isChecked())
        typer << QStringLiteral("0");
    if (cbKlFirma->isChecked())
        typer << QStringLiteral("1");
    if (cbKlPostordre->isChecked())
        typer << QStringLiteral("2");
    if (typer.isEmpty())
        throw Exception(QStringLiteral("Du må velge minst én kundetype"));
    const QVariant selger = rbKlVelgSelger->isChecked() ? cbKlSelger->currentData() : QVariant();
    const QVariant avdeling = rbKlVelgAvdeling->isChecked() ? cbKlAvdeling->currentData() : QVariant();
    TDataSet data(nullptr, QStringLiteral("qryRapport"));
    data.SetConnectionName(ostrel::db::kMainConnection);
    // The sort clause is appended with no space in front, so the text from KundelisteSql has to
    // end where "order by" can follow directly. Ku_ID as second key gives customers with equal
    // names or places a fixed order.
    data.SetSQL(ostrel::customers::KundelisteSql() +
                (rbKlSortNavn->isChecked() ? QStringLiteral("order by Ku_Navn, Ku_ID")
                                           : rbKlSortSted->isChecked() ? QStringLiteral("order by Po_Navn, Ku_ID") : QStringLiteral("order by Ku_ID")));
    data.ParamByName(QStringLiteral("Naa")).SetValue(QDateTime::currentDateTime());
    // Sent as the text of a PostgreSQL array: with internal and internet customers ticked, typer
    // holds "0" and "2" and the value is {0,2}.
    data.ParamByName(QStringLiteral("Typer")).SetValue(QStringLiteral("{%1}").arg(typer.join(QLatin1Char(','))));
    data.ParamByName(QStringLiteral("Selger")).SetValue(selger);
    data.ParamByName(QStringLiteral("Avd")).SetValue(avdeling);
    data.Open();
    // The report line is altered while bands holds nothing but the heading. The columns below
    // reach 254 + 17 = 271, well past the 190 of the heading label, which is why the page is
    // turned.
    QString bands = Header(ostrel::customers::KundelisteUtvalg(selger.isNull() ? QString() : cbKlSelger->currentText(),
                                                               avdeling.isNull() ? QString() : cbKlAvdeling->currentText(),
                                                               cbKlIntern->isChecked(), cbKlFirma->isChecked(), cbKlPostordre->isChecked()));
    // Landscape, to hold the amounts; every second line of a page on light grey.
    bands.replace(QStringLiteral("report title=\"\"\n"), QStringLiteral("report title=\"\" orientation=landscape\n"));
    const auto money = [](const char* field) { return QStringLiteral("field=%1 format=\"#,##0.00\" align=right").arg(QLatin1String(field)); };
    // Each label has the same x and width as its field in the detail band, so change both
    // together. Kredittgrense ends at 170 + 18 = 188 and Kundeavtale starts at 190; that gap keeps
    // a right-aligned amount apart from the left-aligned text after it.
    bands += QStringLiteral("band kind=columnheader name=qrbKolonner height=5\n") +
             Col("label", 0, 14, QStringLiteral("text=\"Kundenr.\"")) + Col("label", 14, 40, QStringLiteral("text=\"Navn\"")) +
             Col("label", 54, 18, QStringLiteral("text=\"Org.nr.\"")) + Col("label", 72, 32, QStringLiteral("text=\"Adresse\"")) +
             Col("label", 104, 28, QStringLiteral("text=\"Poststed\"")) + Col("label", 132, 8, QStringLiteral("text=\"PDF\"")) +
             Col("label", 140, 12, QStringLiteral("text=\"e2b/EHF\"")) + Col("label", 152, 18, QStringLiteral("text=\"Betaling\"")) +
             Col("label", 170, 18, QStringLiteral("text=\"Kredittgrense\" align=right")) +
             Col("label", 190, 24, QStringLiteral("text=\"Kundeavtale\"")) +
             Col("label", 214, 20, QStringLiteral("text=\"Siste 6 mnd\" align=right")) +
             Col("label", 234, 20, QStringLiteral("text=\"Siste 12 mnd\" align=right")) +
             Col("label", 254, 17, QStringLiteral("text=\"I fjor\" align=right")) + QStringLiteral("end\n");
    bands += QStringLiteral("band kind=detail name=qrbDetalj dataset=qryRapport height=5 shade=DFDFDF\n") +
             Col("field", 0, 14, QStringLiteral("field=Ku_ID")) + Col("field", 14, 40, QStringLiteral("field=Ku_Navn")) +
             Col("field", 54, 18, QStringLiteral("field=Ku_Orgnr")) + Col("field", 72, 32, QStringLiteral("field=Ku_Adresse1")) +
             Col("field", 104, 28, QStringLiteral("field=PostnrOgSted")) + Col("field", 132, 8, QStringLiteral("field=PDF")) +
             Col("field", 140, 12, QStringLiteral("field=E2b")) + Col("field", 152, 18, QStringLiteral("field=Betaling")) +
             Col("field", 170, 18, money("Fk_Kredittgrense")) + Col("field", 190, 24, QStringLiteral("field=Kundeavtale")) +
             Col("field", 214, 20, money("Siste6")) + Col("field", 234, 20, money("Siste12")) + Col("field", 254, 17, money("IFjor")) +
             QStringLiteral("end\n");
    const QString belop = QStringLiteral("#,##0.00");
    Kjoer(QStringLiteral("Kundeliste"), bands, &data,
          {{"Ku_ID", QStringLiteral("Kundenr.")},
           {"Ku_Navn", QStringLiteral("Navn")},
           {"Ku_Orgnr", QStringLiteral("Org.nr.")},
           {"Ku_Adresse1", QStringLiteral("Adresse")},
           {"PostnrOgSted", QStringLiteral("Poststed")},
           {"PDF", QStringLiteral("PDF")},
           {"E2b", QStringLiteral("e2b/EHF")},
           {"Betaling", QStringLiteral("Betaling")},
           {"Fk_Kredittgrense", QStringLiteral("Kredittgrense"), belop},
           {"Kundeavtale", QStringLiteral("Kundeavtale")},
           {"Siste6", QStringLiteral("Siste 6 mnd"), belop},
           {"Siste12", QStringLiteral("Siste 12 mnd"), belop},
           {"IFjor", QStringLiteral("I fjor"), belop}});
}
