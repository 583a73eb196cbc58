#include "tkunderapportform.h"

#include "tkunderapportformrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"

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

const char* const kKrediteringerSql = R"(
select kr.Kr_Or_Id, kr.Kr_KrOr_ID, o.Or_Ku_ID, k.Ku_Navn, kr.Kr_Info,
  case when coalesce(kr.Kr_Retur, 0) <> 0 then 'Ja' else 'Nei' end as Retur, o.Or_Dato, to_char(o.Or_Dato, 'YYYY-MM') as Maaned
from KreditReferanse kr join Ordre o on o.Or_ID = kr.Kr_Or_Id left join Kunde k on k.Ku_ID = o.Or_Ku_ID
order by o.Or_Dato desc, kr.Kr_Or_Id desc)";

// The turnover of the months of KundeVareStatistikk, dated on the first of their month.
const char* const kKundelisteSql = R"(select * from (
  select k.Ku_ID, k.Ku_Navn, k.Ku_Orgnr, k.Ku_Adresse1, concat_ws(' ', btrim(k.Ku_Po_ID), btrim(p.Po_Navn)) as PostnrOgSted, p.Po_Navn,
    case when coalesce(k.Ku_Epost_Faktura_Format, 0) & 1 <> 0 then 'Ja' else 'Nei' end as PDF,
    case when coalesce(k.Ku_Epost_Faktura_Format, 0) & 8 <> 0 then 'Ja' else 'Nei' end as E2b,
    bb.Bb_Navn as Betaling, fk.Fk_Kredittgrense,
    (select a.Kav_Navn from KundeAvtale a where a.Kav_Id = k.Ku_Kav_Id
        and current_date between coalesce(a.Kav_FraDato::date, current_date) and coalesce(a.Kav_TilDato::date, current_date)) as Kundeavtale,
    coalesce(m.Siste6, 0) as Siste6, coalesce(m.Siste12, 0) as Siste12, coalesce(m.IFjor, 0) as IFjor
  from Kunde k
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
  left join Betalingsbetingelse bb on bb.Bb_ID = k.Ku_Bb_ID
  left join Firmakunde fk on fk.Fk_Ku_ID = k.Ku_ID
  left join lateral (
    select sum(case when d > current_date - interval '6 months' and d <= current_date then oms end) as Siste6,
           sum(case when d > current_date - interval '12 months' and d <= current_date then oms end) as Siste12,
           sum(case when extract(year from d) = extract(year from current_date) - 1 then oms end) as IFjor
      from (select make_date(s.St_Aar, m.mnd::int, 1) as d, m.oms
              from KundeVareStatistikk s,
                   unnest(array[s.St_Oms1, s.St_Oms2, s.St_Oms3, s.St_Oms4, s.St_Oms5, s.St_Oms6, s.St_Oms7, s.St_Oms8,
                                s.St_Oms9, s.St_Oms10, s.St_Oms11, s.St_Oms12]) with ordinality m(oms, mnd)
             where s.St_Ku_Id = k.Ku_ID) x) m on true
  where k.Ku_Type = any(:Typer::int[]) and (:Selger::text is null or k.Ku_An_ID = :Selger)
    and (:Avd::int is null or exists (select 1 from vKundeEier e where e.Krl_Fra_Ku_ID = k.Ku_ID and e.Krl_Til_Ku_ID = :Avd))) r
)";

QString Col(const char* kind, double x, double w, const QString& what, const char* extra = "")
{
    return QStringLiteral("  %1 x=%2 y=0 w=%3 h=5 %4 font=\"DejaVu Sans 7\" %5\n")
        .arg(QLatin1String(kind))
        .arg(x)
        .arg(w)
        .arg(what, QLatin1String(extra));
}

QString Header(const QString& caption)
{
    return QStringLiteral("ostrel-rapport 1\nreport title=\"\"\nband kind=title name=qrbTitle height=7\n"
                          "  label name=qrlblUtvalg x=0 y=0 w=190 h=5 text=\"%1\" font=\"DejaVu Sans 9\"\nend\n")
        .arg(QString(caption).replace(QLatin1Char('"'), QStringLiteral("\\\"")));
}

} // namespace

TKundeRapportForm::TKundeRapportForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("KundeRapportForm"));
    setWindowTitle(QStringLiteral("Kunde rapporter"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Tilgjengelige rapporter:"), this));
    lbRapporter = new QListWidget(this);
    lbRapporter->setObjectName(QStringLiteral("lbRapporter"));
    lbRapporter->addItems({QStringLiteral("Salgsstatistikk"), QStringLiteral("Liste over krediteringer"), QStringLiteral("Kundeliste")});
    left->addWidget(lbRapporter);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    pnlValg = new QStackedWidget(this);
    pnlValg->setObjectName(QStringLiteral("pnlValg"));
    right->addWidget(pnlValg, 1);
    layout->addLayout(right, 1);

    const auto radio = [](QWidget* p, const char* name, const QString& text) {
        auto* r = new QRadioButton(text, p);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    const auto check = [](QWidget* p, const char* name, const QString& text) {
        auto* c = new QCheckBox(text, p);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto combo = [](QWidget* p, const char* name, const char* lookup) {
        auto* c = new QComboBox(p);
        c->setObjectName(QLatin1String(name));
        ostrel::ui::BindLookup(c, QLatin1String(lookup));
        return c;
    };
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
    lbRapporter->setCurrentRow(0);
    for (QRadioButton* r : {rbSsVelgSelger, rbSsVelgAvdeling, rbKlVelgAvdeling, rbKlVelgSelger})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
    connect(btnStart, &QPushButton::clicked, this, Guarded([this] { StartRapport(); }));
    connect(btnSkriverOppsett, &QPushButton::clicked, this, Guarded([this] { ostrel::report::SetUpApplicationPrinter(this); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TKundeRapportForm::UpdateEnabled()
{
    cbSsSelger->setEnabled(rbSsVelgSelger->isChecked());
    cbSsAvdeling->setEnabled(rbSsVelgAvdeling->isChecked());
    cbKlAvdeling->setEnabled(rbKlVelgAvdeling->isChecked());
    cbKlSelger->setEnabled(rbKlVelgSelger->isChecked());
}

void TKundeRapportForm::StartRapport()
{
    switch (lbRapporter->currentRow()) {
    case 0: Salgsstatistikk(); break;
    case 1: Krediteringer(); break;
    case 2: Kundeliste(); break;
    default: break;
    }
}

void TKundeRapportForm::Kjoer(const QString& title, const QString& bands, TDataSet* data)
{
    ostrel::report::TReportEngine engine(ostrel::report::ParseLayout(bands));
    engine.AddDataSet(data, QStringLiteral("qryRapport"));
    engine.SetTitle(title);
    ostrel::report::TReportDocument doc = engine.Prepare();
    if (cbForhandsvisning->isChecked()) {
        TfrmReportPreview preview(std::move(doc), this);
        preview.setWindowTitle(title);
        preview.FormCreate();
        QTimer::singleShot(0, &preview, [&preview] { preview.FitPage(); });
        preview.ShowModal();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    if (ostrel::report::DefaultPrinter()(printer, this))
        doc.Print(printer);
}

void TKundeRapportForm::Salgsstatistikk()
{
    if (rbSsVelgSelger->isChecked() && cbSsSelger->currentData().isNull())
        throw Exception(QStringLiteral("Du må velge en selger først"));
    const QString kundenr = edSsKundenr->text().trimmed();
    bool numeric = false;
    const int ku = kundenr.toInt(&numeric);
    const QVariant selger = rbSsVelgSelger->isChecked() ? cbSsSelger->currentData() : QVariant();
    const QVariant avdeling = rbSsVelgAvdeling->isChecked() ? cbSsAvdeling->currentData() : QVariant();
    TDataSet data(nullptr, QStringLiteral("qryRapport"));
    data.SetConnectionName(ostrel::db::kMainConnection);
    data.SetSQL(QString::fromUtf8(kSalgSql) +
                ostrel::customers::SalgsstatistikkOrden(cbSsGrpSelger->isChecked(), cbSsGrpKunde->isChecked(),
                                                        cbSsGrpVaregruppe->isChecked(), cbSsGrpVare->isChecked()));
    data.ParamByName(QStringLiteral("Fra")).SetValue(QDateTime(deSsFra->date(), QTime(0, 0)));
    data.ParamByName(QStringLiteral("Til")).SetValue(QDateTime(deSsTil->date(), QTime(23, 59, 59)));
    data.ParamByName(QStringLiteral("Ku")).SetValue(numeric ? QVariant(ku) : QVariant());
    data.ParamByName(QStringLiteral("Selger")).SetValue(selger);
    data.ParamByName(QStringLiteral("Avd")).SetValue(avdeling);
    data.ParamByName(QStringLiteral("Lager")).SetValue(cbSsLager->isChecked() ? 1 : 0);
    data.Open();

    QString bands = Header(ostrel::customers::SalgsstatistikkUtvalg(deSsFra->date(), deSsTil->date(), numeric ? kundenr : QString(),
                                                                    selger.isNull() ? QString() : cbSsSelger->currentText(),
                                                                    avdeling.isNull() ? QString() : cbSsAvdeling->currentText()));
    const bool db = cbSsDB->isChecked();
    const auto sums = [db](double y) {
        QString s = Col("expr", 110, 25, QStringLiteral("expr=\"SUM(LinjeSumFoerRabatt)\" format=\"#,##0.00\" align=right"));
        s += Col("expr", 135, 25, QStringLiteral("expr=\"SUM(LinjeSumEtterRabatt)\" format=\"#,##0.00\" align=right"));
        if (db)
            s += Col("expr", 160, 25, QStringLiteral("expr=\"SUM(DB)\" format=\"#,##0.00\" align=right"));
        Q_UNUSED(y);
        return s;
    };
    struct TLevel {
        bool on;
        const char* name;
        const char* key;
        const char* caption;
    };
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
    for (int i = int(std::size(levels)) - 1; i >= 0; --i)
        if (levels[i].on)
            bands += QStringLiteral("band kind=groupfooter name=%1Sum group=%1 height=5\n").arg(QLatin1String(levels[i].name)) + sums(0) +
                     QStringLiteral("end\n");
    bands += QStringLiteral("band kind=summary name=qrbTotalt height=6\n") + Col("label", 0, 40, QStringLiteral("text=\"Totalt\"")) + sums(0) +
             QStringLiteral("end\n");
    Kjoer(QStringLiteral("Salgsstatistikk"), bands, &data);
}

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
    data.SetSQL(QString::fromUtf8(kKundelisteSql) +
                (rbKlSortNavn->isChecked() ? QStringLiteral("order by Ku_Navn, Ku_ID")
                                           : rbKlSortSted->isChecked() ? QStringLiteral("order by Po_Navn, Ku_ID") : QStringLiteral("order by Ku_ID")));
    data.ParamByName(QStringLiteral("Typer")).SetValue(QStringLiteral("{%1}").arg(typer.join(QLatin1Char(','))));
    data.ParamByName(QStringLiteral("Selger")).SetValue(selger);
    data.ParamByName(QStringLiteral("Avd")).SetValue(avdeling);
    data.Open();
    QString bands = Header(ostrel::customers::KundelisteUtvalg(selger.isNull() ? QString() : cbKlSelger->currentText(),
                                                               avdeling.isNull() ? QString() : cbKlAvdeling->currentText(),
                                                               cbKlIntern->isChecked(), cbKlFirma->isChecked(), cbKlPostordre->isChecked()));
    bands += QStringLiteral("band kind=detail name=qrbDetalj dataset=qryRapport height=5\n") +
             Col("field", 0, 14, QStringLiteral("field=Ku_ID")) + Col("field", 14, 36, QStringLiteral("field=Ku_Navn")) +
             Col("field", 50, 16, QStringLiteral("field=Ku_Orgnr")) + Col("field", 66, 26, QStringLiteral("field=Ku_Adresse1")) +
             Col("field", 92, 24, QStringLiteral("field=PostnrOgSted")) + Col("field", 116, 7, QStringLiteral("field=PDF")) +
             Col("field", 123, 7, QStringLiteral("field=E2b")) + Col("field", 130, 16, QStringLiteral("field=Betaling")) +
             Col("field", 146, 16, QStringLiteral("field=Kundeavtale")) +
             Col("field", 162, 12, QStringLiteral("field=Siste12 format=\"#,##0\" align=right")) +
             Col("field", 174, 12, QStringLiteral("field=IFjor format=\"#,##0\" align=right")) + QStringLiteral("end\n");
    Kjoer(QStringLiteral("Kundeliste"), bands, &data);
}
