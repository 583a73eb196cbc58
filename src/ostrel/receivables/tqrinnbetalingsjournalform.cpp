/*
 * Lets the user choose payment batches and prints their lines as a journal grouped per batch. The
 * constructor adds the criteria to the base's selection panel, and FormCreate appends the bands to
 * the base's report. OnValidateSelection turns the widgets into a TUtvalg, keeps it for the caller
 * that posts the journal, and passes it to the query and the subtitle. A batch interval and the
 * other criteria exclude each other, in the widgets as in the validation.
 */
#include "tqrinnbetalingsjournalform.h"

#include "receivablesstatements.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/report/reportlayoutformat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace ostrel::report;

namespace {

// InnbetalingsjournalBunter picks the batches; the casts give null parameters a type. A blank line
// name falls back to the customer's. For an invoice line that customer comes from the orders with
// the invoice number, and min() keeps it to one value when several orders share it. With
// Il_AvskrivDifferanse = 1, an outstanding 1000 and a payment of 950 give Avskrives 50; an
// overpayment gives a negative amount. The order by Ib_Id must stay, because the group band breaks
// when Ib_Id changes.
const char* const kJournalSql = R"(select b.Ib_Id, b.Ib_Ibk_Konto, l.Il_Id,
       case when l.Il_KuFaIndex = 0 then 'Kunde' else 'Faktura' end as GaarMot, l.Il_KuFa_Id,
       coalesce(nullif(btrim(l.Il_Navn), ''), k.Ku_Navn) as Navn, l.Il_Belop, l.Il_Dato,
       case when l.Il_AvskrivDifferanse = 1 then coalesce(l.Il_Restbelop, 0) - l.Il_Belop else 0 end as Avskrives,
       coalesce(l.Il_Kontantrabatt, 0) as Kontantrabatt
  from Innbetaling b
  join Innbetalinglinje l on l.Il_Ib_Id = b.Ib_Id
  left join Kunde k on k.Ku_ID = case when l.Il_KuFaIndex = 0 then l.Il_KuFa_Id
                                      else (select min(o.Or_Ku_ID) from Ordre o where o.Or_Fakturanummer = l.Il_KuFa_Id) end
 where b.Ib_Id in (select j.Ib_Id from dbo.InnbetalingsjournalBunter(cast(:Fra as integer), cast(:Til as integer),
                                                                    cast(:Tidligere as boolean), cast(:Dato as timestamp),
                                                                    cast(:Konto as citext), cast(:An_Id as citext)) j)
 order by b.Ib_Id, l.Il_Id)";

// The batch groups with their totals; the page frame comes from the report base.
const char* const kBands = R"L(ostrel-rapport 1
report title="Innbetalingsjournal"
band kind=title name=qrbTitle height=7
  label name=qrlblUndertittel x=0 y=0 w=180 h=5 text="" font="DejaVu Sans 9"
end
band kind=columnheader height=6
  label x=0 y=0 w=18 h=5 text="Går mot" font="DejaVu Sans 8 bold"
  label x=18 y=0 w=24 h=5 text="Kunde/Fakt. nr" font="DejaVu Sans 8 bold"
  label x=42 y=0 w=52 h=5 text="Kunde" font="DejaVu Sans 8 bold"
  label x=94 y=0 w=24 h=5 text="Innbetalt beløp" align=right font="DejaVu Sans 8 bold"
  label x=120 y=0 w=18 h=5 text="Innbetalt dato" font="DejaVu Sans 8 bold"
  label x=138 y=0 w=22 h=5 text="Avskrives" align=right font="DejaVu Sans 8 bold"
  label x=160 y=0 w=20 h=5 text="Kont. rab." align=right font="DejaVu Sans 8 bold"
end
band kind=groupheader name=qrgBunt expr=Ib_Id height=6
  expr x=0 y=0 w=60 h=5 expr="'Bunt ' + STR(Ib_Id)" font="DejaVu Sans 9 bold"
  expr x=60 y=0 w=100 h=5 expr="'Konto ' + Ib_Ibk_Konto" font="DejaVu Sans 9"
end
band kind=detail name=qrbDetalj dataset=qryJournal height=5
  field x=0 y=0 w=18 h=5 field=GaarMot font="DejaVu Sans 8"
  field x=18 y=0 w=24 h=5 field=Il_KuFa_Id font="DejaVu Sans 8"
  field x=42 y=0 w=52 h=5 field=Navn font="DejaVu Sans 8"
  field x=94 y=0 w=24 h=5 field=Il_Belop format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=120 y=0 w=18 h=5 field=Il_Dato format="dd.mm.yy" font="DejaVu Sans 8"
  field x=138 y=0 w=22 h=5 field=Avskrives format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=160 y=0 w=20 h=5 field=Kontantrabatt format="#,##0.00" align=right font="DejaVu Sans 8"
end
band kind=groupfooter name=qrfBunt group=qrgBunt height=7
  expr x=0 y=0 w=90 h=5 expr="'Total bunt. ' + STR(Ib_Id)" font="DejaVu Sans 8 bold"
  expr x=94 y=0 w=24 h=5 expr="SUM(Il_Belop)" format="#,##0.00" align=right font="DejaVu Sans 8 bold"
  expr x=138 y=0 w=22 h=5 expr="SUM(Avskrives)" format="#,##0.00" align=right font="DejaVu Sans 8 bold"
  expr x=160 y=0 w=20 h=5 expr="SUM(Kontantrabatt)" format="#,##0.00" align=right font="DejaVu Sans 8 bold"
end
band kind=summary name=qrbTotalt height=8
  label x=0 y=1 w=90 h=5 text="Totalt denne journal" font="DejaVu Sans 9 bold"
  expr x=94 y=1 w=24 h=5 expr="SUM(Il_Belop)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
  expr x=138 y=1 w=22 h=5 expr="SUM(Avskrives)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
  expr x=160 y=1 w=20 h=5 expr="SUM(Kontantrabatt)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
end
)L";

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, bool checked)
{
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(QLatin1String(name));
    r->setChecked(checked);
    return r;
}

// Rows without a key are left out, since "no restriction" is expressed by the radio buttons and
// not by a list entry. The key goes into the item data, where OnValidateSelection fetches it with
// currentData.
void Fill(QComboBox* combo, const char* lookup)
{
    for (const TLookupRow& row : ostrel::lookups::ReadLookup(ostrel::lookups::LookupByName(QLatin1String(lookup))))
        if (!row.Key.isNull())
            combo->addItem(row.Text, row.Key);
}

} // namespace

TQRInnbetalingsjournalForm::TQRInnbetalingsjournalForm(QWidget* parent) : TGenericQRForm(parent)
{
    setObjectName(QStringLiteral("QRInnbetalingsjournalForm"));
    setWindowTitle(QStringLiteral("Innbetalingsjournal"));
    SetTitle(QStringLiteral("Innbetalingsjournal"));
    qryJournal = new TDataSet(this, QStringLiteral("qryJournal"));
    qryJournal->SetConnectionName(ostrel::db::kMainConnection);
    // The SQL is pure ASCII, so Latin-1 is enough; the bands hold Norwegian letters and are read
    // as UTF-8 in FormCreate.
    qryJournal->SetSQL(QString::fromLatin1(kJournalSql));

    // The criteria stand on the selection panel itself, above the base's options.
    auto* grid = new QGridLayout;
    // insertLayout belongs to QBoxLayout, so the cast requires the base to lay out pnlSelection
    // with a box layout. Changing that in the base means changing this line.
    static_cast<QBoxLayout*>(pnlSelection->layout())->insertLayout(0, grid);
    grid->addWidget(new QLabel(QStringLiteral("Oppgi ønskede utvalgskriterier:"), pnlSelection), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Brukerkode: "), pnlSelection), 1, 0);
    rbAlleBrukerkoder = Radio(pnlSelection, "rbAlleBrukerkoder", "Alle brukerkoder", true);
    rbBareBrukerkode = Radio(pnlSelection, "rbBareBrukerkode", "Bare for:", false);
    cbAnsatt = new QComboBox(pnlSelection);
    cbAnsatt->setObjectName(QStringLiteral("cbAnsatt"));
    grid->addWidget(rbAlleBrukerkoder, 1, 1);
    grid->addWidget(rbBareBrukerkode, 2, 1);
    grid->addWidget(cbAnsatt, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Dato:"), pnlSelection), 3, 0);
    rbAlleDatoer = Radio(pnlSelection, "rbAlleDatoer", "Alle med status \"Klar for journal\"", true);
    rbBareDato = Radio(pnlSelection, "rbBareDato", "Bare for:", false);
    // The date starts on today, but it counts only while rbBareDato is checked.
    deDato = new QDateEdit(QDate::currentDate(), pnlSelection);
    deDato->setObjectName(QStringLiteral("deDato"));
    deDato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    grid->addWidget(rbAlleDatoer, 3, 1);
    grid->addWidget(rbBareDato, 4, 1);
    grid->addWidget(deDato, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bunt nummer: "), pnlSelection), 5, 0);
    cbBuntIntervall = new QCheckBox(QStringLiteral("Bunt nummer intervall:"), pnlSelection);
    cbBuntIntervall->setObjectName(QStringLiteral("cbBuntIntervall"));
    edFraBunt = new QLineEdit(pnlSelection);
    edFraBunt->setObjectName(QStringLiteral("edFraBunt"));
    edTilBunt = new QLineEdit(pnlSelection);
    edTilBunt->setObjectName(QStringLiteral("edTilBunt"));
    cbTidligereUtskrevne = new QCheckBox(QStringLiteral("Ta også med tidligere utskrevne"), pnlSelection);
    cbTidligereUtskrevne->setObjectName(QStringLiteral("cbTidligereUtskrevne"));
    grid->addWidget(cbBuntIntervall, 5, 1);
    grid->addWidget(edFraBunt, 5, 2);
    grid->addWidget(new QLabel(QStringLiteral(" - "), pnlSelection), 5, 3);
    grid->addWidget(edTilBunt, 5, 4);
    grid->addWidget(cbTidligereUtskrevne, 6, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Konto:"), pnlSelection), 7, 0);
    rbAlleKonti = Radio(pnlSelection, "rbAlleKonti", "Alle konti", true);
    rbKonto = Radio(pnlSelection, "rbKonto", "Konto:", false);
    cbKonto = new QComboBox(pnlSelection);
    cbKonto->setObjectName(QStringLiteral("cbKonto"));
    grid->addWidget(rbAlleKonti, 7, 1);
    grid->addWidget(rbKonto, 8, 1);
    grid->addWidget(cbKonto, 8, 2);
    // The radio buttons of one criterion belong together.
    for (const auto& [a, b] : {std::pair{rbAlleBrukerkoder, rbBareBrukerkode}, {rbAlleDatoer, rbBareDato}, {rbAlleKonti, rbKonto}}) {
        // All six radio buttons share one parent, within which Qt lets a single one be on. A group
        // per pair makes the three criteria independent, so user code, date and account can be
        // restricted together.
        auto* group = new QButtonGroup(pnlSelection);
        group->addButton(a);
        group->addButton(b);
    }

    Fill(cbAnsatt, "AnsattAktivKode");
    Fill(cbKonto, "InnbetalingKonto");
    // The list starts on the employee of the login.
    const QVariant mine = ostrel::receivables::kAnsattForBruker.Value();
    // findData gives -1 when the login's employee is not in the list; the first entry is then
    // taken. In an empty list the index stays -1, which OnValidateSelection rejects if the user
    // asks for one code.
    cbAnsatt->setCurrentIndex(std::max(0, cbAnsatt->findData(mine)));

    // Typing a from number copies it to the to number; typing either ticks the interval.
    connect(edFraBunt, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText does not raise textEdited, so the handler of edTilBunt stays quiet and the tick
        // has to be set here as well. Typing 12 gives the interval 12 - 12; the end can then be
        // changed to 15, but typing in the first field again overwrites it.
        edTilBunt->setText(t);
        cbBuntIntervall->setChecked(!edFraBunt->text().isEmpty() || !edTilBunt->text().isEmpty());
    });
    connect(edTilBunt, &QLineEdit::textEdited, this, [this] {
        // Emptying the second field alone keeps the tick, because the first still holds a number.
        cbBuntIntervall->setChecked(!edFraBunt->text().isEmpty() || !edTilBunt->text().isEmpty());
    });
    // The "Alle" buttons need no connection: within a pair, checking one unchecks the other, so
    // the connected button reports the change either way.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{cbBuntIntervall, rbBareBrukerkode, rbBareDato, rbKonto})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateGroups(); });
    // Called once by hand, as no toggled signal has reached the connections above yet.
    UpdateGroups();
}

void TQRInnbetalingsjournalForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    // The bands are appended, so a second run would print every group and total twice. The base's
    // FormCreate is outside this guard and runs on each call.
    if (FLaidOut)
        return;
    FLaidOut = true;
    SetTitle(QStringLiteral("Innbetalingsjournal"));
    for (const TReportBand& b : ParseLayout(QString::fromUtf8(kBands)).Bands)
        Report().Bands.push_back(b);
}

void TQRInnbetalingsjournalForm::UpdateGroups()
{
    // An interval overrides the other criteria, so they are greyed out while it is ticked. Each
    // list or date field also needs its own "Bare for" or "Konto" button to be checked.
    const bool interval = cbBuntIntervall->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{rbAlleBrukerkoder, rbBareBrukerkode, rbAlleDatoer, rbBareDato, rbAlleKonti, rbKonto})
        w->setEnabled(!interval);
    cbAnsatt->setEnabled(!interval && rbBareBrukerkode->isChecked());
    deDato->setEnabled(!interval && rbBareDato->isChecked());
    cbKonto->setEnabled(!interval && rbKonto->isChecked());
}

QString TQRInnbetalingsjournalForm::Undertittel(const TUtvalg& u)
{
    // With an interval the other criteria are null and not worth a mention: 12 and 15 give "Bunt
    // nummer 12 - 15".
    if (!u.Fra.isNull())
        return QStringLiteral("Bunt nummer %1 - %2").arg(u.Fra.toString(), u.Til.toString());
    // The parts are joined in a fixed order. No restriction gives "Alle konti, alle brukerkoder";
    // account 1234 on 3 May 2024 gives "Konto 1234, for dato 03.05.24, alle brukerkoder".
    QString s = u.Konto.isNull() ? QStringLiteral("Alle konti") : QStringLiteral("Konto %1").arg(u.Konto.toString());
    if (!u.Dato.isNull())
        s += QStringLiteral(", for dato %1").arg(u.Dato.toDate().toString(QStringLiteral("dd.MM.yy")));
    s += u.An_Id.isNull() ? QStringLiteral(", alle brukerkoder") : QStringLiteral(", brukerkode: %1").arg(u.An_Id.toString());
    return s;
}

void TQRInnbetalingsjournalForm::OnValidateSelection(QObject*)
{
    // The criteria are gathered in a local value and reach FUtvalg after the last check, so an
    // exception leaves the previous selection untouched.
    TUtvalg u;
    if (cbBuntIntervall->isChecked()) {
        bool okFra = false, okTil = false;
        const int fra = edFraBunt->text().trimmed().toInt(&okFra);
        const int til = edTilBunt->text().trimmed().toInt(&okTil);
        // toInt fails on an empty field, on letters and on numbers beyond the int range such as
        // 3000000000, and both ends are required.
        if (!okFra || !okTil)
            throw Exception(QStringLiteral("Du må velge et bunt nummer intervall"));
        u.Fra = fra;
        u.Til = til;
        // Batches printed earlier can be asked for by interval only; in the other branch the flag
        // keeps its default of false.
        u.Tidligere = cbTidligereUtskrevne->isChecked();
    } else {
        if (rbBareBrukerkode->isChecked()) {
            if (cbAnsatt->currentIndex() < 0)
                throw Exception(QStringLiteral("Du må velge en ansatt kode"));
            u.An_Id = cbAnsatt->currentData();
        }
        if (rbKonto->isChecked()) {
            if (cbKonto->currentIndex() < 0)
                throw Exception(QStringLiteral("Du må velge en konto"));
            u.Konto = cbKonto->currentData();
        }
        // The parameter is a timestamp, so the day is passed as its midnight. Without this choice
        // Dato stays null, which stands for no restriction on the day.
        if (rbBareDato->isChecked())
            u.Dato = QDateTime(deDato->date(), QTime(0, 0));
    }
    FUtvalg = u;
    // Parameters are set on a closed dataset, so rows of an earlier selection cannot linger. This
    // method does not open it again.
    qryJournal->Close();
    // A criterion not chosen is a QVariant without a type. It is exchanged for a null of the
    // parameter's own type, so an unset Fra is bound as a null integer and not as an untyped
    // value.
    const auto typed = [](const QVariant& v, QMetaType::Type t) { return v.isNull() ? QVariant(QMetaType(t)) : v; };
    qryJournal->ParamByName(QStringLiteral("Fra")).SetValue(typed(u.Fra, QMetaType::Int));
    qryJournal->ParamByName(QStringLiteral("Til")).SetValue(typed(u.Til, QMetaType::Int));
    qryJournal->ParamByName(QStringLiteral("Tidligere")).SetValue(u.Tidligere);
    qryJournal->ParamByName(QStringLiteral("Dato")).SetValue(typed(u.Dato, QMetaType::QDateTime));
    qryJournal->ParamByName(QStringLiteral("Konto")).SetValue(typed(u.Konto, QMetaType::QString));
    qryJournal->ParamByName(QStringLiteral("An_Id")).SetValue(typed(u.An_Id, QMetaType::QString));
    const QString undertittel = Undertittel(u);
    // The label is found by the name it has in kBands. FormCreate must have added the bands by
    // now, otherwise nothing matches and no subtitle is printed.
    for (TReportBand& b : Report().Bands)
        for (TReportItem& it : b.Items)
            if (it.Name == QLatin1String("qrlblUndertittel"))
                it.Text = undertittel;
}
