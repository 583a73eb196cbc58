/*
 * Exports the store sales of the listed departments for a date range to Visma Global and marks
 * them as transferred. The constructor builds the form, restores the kept fields and loads the
 * department list, which the ownership buttons reload. What that list holds when OK is pressed is
 * what gets exported. OKBtnClick then runs account plan, logon, selection, batch, confirmation,
 * marking and commit in that order, and reports failure by throwing.
 */
#include "tbutikksalgtilregnskapdlg.h"

#include "vismaglobal.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

using namespace ostrel::accounting;

namespace {

// %1 takes the ownership line from rbAlleClick, or nothing. It needs a line of its own, because
// those filters end in an SQL comment that would otherwise swallow the order by. Customers with a
// non-zero Ku_Sperret are left out, null counting as zero. An empty store name falls back to
// Ku_Adresse1, a missing sort value to the department number.
const char* const kAvdelingerSql = R"(
select ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer, coalesce(nullif(ik.Ik_Butikknavn, ''), k.Ku_Adresse1) as Ku_Adresse1, ik.Ik_Properties
  from Internkunde ik join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
 where coalesce(k.Ku_Sperret, 0) = 0
%1
 order by coalesce(ik.Ik_Sortering, ik.Ik_Avdelingsnummer))";
const TStatement kKontoplan{{.Name = "ButikksalgTilRegnskap.Kontoplan", .SQL = "select Kp_Id, Kp_Konto from Kontoplan"}};
const TStatement kUtvalg{{.Name = "ButikksalgTilRegnskap.Utvalg",
                          .SQL = "select * from dbo.ButikksalgTilRegnskap(:Avd, :Fra, :Til, true)",
                          .Params = {{"Avd", TParamType::IntegerArray}, {"Fra", TParamType::Timestamp}, {"Til", TParamType::Timestamp}}}};
// Runs with the departments and range given to kUtvalg plus, as Maks, the maks_bu_id read from
// that selection's result, so the marking works from the figures of the selection that was
// exported.
const TStatement kMarker{{.Name = "ButikksalgTilRegnskap.Marker", .SQL = "select dbo.MarkerButikksalgOverfort(:Avd, :Fra, :Til, :Maks)",
                          .Params = {{"Avd", TParamType::IntegerArray},
                                     {"Fra", TParamType::Timestamp},
                                     {"Til", TParamType::Timestamp},
                                     {"Maks", TParamType::Integer}}}};

// Returns w itself, so a widget is made, named and stored in one expression. The names are also
// lookup keys: the kept fields are found by them when settings are read and written.
template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The fields kept per user, with their first values. The logon code is a secret and is not
// kept.
constexpr std::pair<const char*, const char*> kKept[] = {
    {"edVismaKlient", ""}, {"teProsjekt", "10"}, {"teBilagsart", "51"}, {"tePosteringstype", "51"}};

} // namespace

TButikksalgTilRegnskapDlg::TButikksalgTilRegnskapDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    // This name also goes into the key of the settings group, here and in FormClose. Changing it
    // would leave the values users have stored behind under the old key.
    setObjectName(QStringLiteral("ButikksalgTilRegnskapDlg"));
    setWindowTitle(QStringLiteral("Eksport av butikksalg til regnskap"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    dtpFra = Named(new QDateEdit(QDate::currentDate(), this), "dtpFra");
    dtpTil = Named(new QDateEdit(QDate::currentDate(), this), "dtpTil");
    for (QDateEdit* d : {dtpFra, dtpTil}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto* datoer = new QHBoxLayout;
    datoer->addWidget(dtpFra);
    datoer->addWidget(dtpTil);
    form->addRow(QStringLiteral("Butikksalgsdato intervall:"), datoer);
    edVismaKlient = Named(new QLineEdit(this), "edVismaKlient");
    teBapi = Named(new QLineEdit(this), "teBapi");
    teBapi->setEchoMode(QLineEdit::Password);
    teProsjekt = Named(new QLineEdit(QStringLiteral("10"), this), "teProsjekt");
    teBilagsart = Named(new QLineEdit(QStringLiteral("51"), this), "teBilagsart");
    tePosteringstype = Named(new QLineEdit(QStringLiteral("51"), this), "tePosteringstype");
    form->addRow(QStringLiteral("Klient:"), edVismaKlient);
    form->addRow(QStringLiteral("Bapi:"), teBapi);
    form->addRow(QStringLiteral("Prosjekt:"), teProsjekt);
    form->addRow(QStringLiteral("Bilagsart"), teBilagsart);
    form->addRow(QStringLiteral("Posteringstype"), tePosteringstype);
    layout->addLayout(form);

    auto* eierskap = new QGroupBox(QStringLiteral("Eierskap:"), this);
    auto* el = new QHBoxLayout(eierskap);
    rbAlle = Named(new QRadioButton(QStringLiteral("Alle avd."), eierskap), "rbAlle");
    rbEgne = Named(new QRadioButton(QStringLiteral("Egne avd."), eierskap), "rbEgne");
    rbFranchise = Named(new QRadioButton(QStringLiteral("Franchise avd."), eierskap), "rbFranchise");
    rbAlle->setChecked(true);
    // One handler serves all three buttons and reads their state itself. setChecked does not emit
    // clicked, so checking rbAlle loads nothing; the first load is the explicit call at the end of
    // the constructor.
    for (QRadioButton* rb : {rbAlle, rbEgne, rbFranchise}) {
        el->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, ostrel::ui::Guarded([this] { rbAlleClick(); }));
    }
    layout->addWidget(eierskap);

    Internkunde = new TDataSet(this, QStringLiteral("Internkunde"));
    Internkunde->SetConnectionName(ostrel::db::kMainConnection);
    grAvd = new TGrid(this, QStringLiteral("grAvd"));
    viewAvd = grAvd->AddView(QStringLiteral("viewAvd"));
    const std::tuple<const char*, const char*, bool> cols[] = {{"Ik_Ku_ID", "Kundenr.", true},
                                                               {"Ik_Avdelingsnummer", "Avd.nr.", true},
                                                               {"Ku_Adresse1", "Avdeling", true},
                                                               {"Ik_Properties", "Ik_Properties", false}};
    for (const auto& [field, caption, visible] : cols) {
        TGridColumn* c = viewAvd->CreateColumn(QStringLiteral("col%1").arg(QLatin1String(field)), QLatin1String(field));
        c->SetCaption(QString::fromLatin1(caption));
        c->SetEditing(false);
        c->SetVisible(visible);
    }
    layout->addWidget(grAvd);

    EksporterKundeLabel = Named(new QLabel(QStringLiteral("Eksporterer:"), this), "EksporterKundeLabel");
    EksportererKunde2Label = Named(new QLabel(QStringLiteral("<ingen>"), this), "EksportererKunde2Label");
    EksporterKundeLabel->hide();
    EksportererKunde2Label->hide();
    layout->addWidget(EksporterKundeLabel);
    layout->addWidget(EksportererKunde2Label);
    auto* grey = new QLabel(QStringLiteral("Kan ta noen minutter."), this);
    grey->setStyleSheet(QStringLiteral("color: grey"));
    layout->addWidget(grey);
    layout->addWidget(new QLabel(QStringLiteral("Viktig:"), this));
    auto* viktig = new QLabel(QStringLiteral("Før du eksporterer data for en gitt dato, så er det viktig at du er sikker på at "
                                             "alt butikksalg for angitt dato er importert."),
                              this);
    viktig->setWordWrap(true);
    layout->addWidget(viktig);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("Avbryt"), this), "CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // A throw from OKBtnClick skips SetModalResult, so mrOk means that the batch was made and the
    // sales were marked.
    connect(OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                OKBtnClick();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });

    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(objectName()));
    // A stored value wins even when it is an empty text; the initial value serves only when
    // nothing valid is stored. Each name in kKept must be that of a QLineEdit made above, since
    // findChild gives null for an unknown name.
    for (const auto& [name, initial] : kKept) {
        const QVariant v = ostrel::ui::StoredValue(*settings, QString::fromLatin1(name));
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(v.isValid() ? v.toString() : QString::fromLatin1(initial));
    }
    rbAlleClick();
    viewAvd->SetDataSet(Internkunde);
}

TButikksalgTilRegnskapDlg::~TButikksalgTilRegnskapDlg() = default;

// Bit 0 of Ik_Properties decides the ownership: 5 & 1 is 1 and counts as franchise, 4 & 1 is 0 and
// counts as own. With rbAlle checked the filter is empty and the bit plays no part.
void TButikksalgTilRegnskapDlg::rbAlleClick()
{
    // The ownership filter is one of three fixed lines.
    const QString filter = rbEgne->isChecked()       ? QStringLiteral("AND (Ik_Properties & 1) = 0 -- Not franchise")
                           : rbFranchise->isChecked() ? QStringLiteral("AND (Ik_Properties & 1) = 1 -- Only franchise")
                                                      : QString();
    // The SQL text itself changes with the choice, so the set is closed, given its new text and
    // opened again.
    Internkunde->Close();
    Internkunde->SetSQL(QString::fromLatin1(kAvdelingerSql).arg(filter));
    Internkunde->Open();
}

// The batch is made in another system, which the database transaction does not cover. That is why
// the messages after its creation name the batch number and say that it must not be posted: the
// sales are then not marked here, though the batch exists there.
void TButikksalgTilRegnskapDlg::OKBtnClick()
{
    TVismaGlobal global(this);
    global.StatusLabel = EksportererKunde2Label;
    auto plan = kKontoplan.Open();
    // The account number is trimmed before conversion: " 3010 " becomes 3010, while a text that is
    // no number becomes 0.
    for (plan->First(); !plan->Eof(); plan->Next())
        global.OstrelAccountPlan.append({plan->FieldByName(QStringLiteral("Kp_Id"))->AsString(),
                                         plan->FieldByName(QStringLiteral("Kp_Konto"))->AsString().trimmed().toInt()});
    global.Logon(edVismaKlient->text().trimmed(), QString(), QString(), teBapi->text().trimmed());
    QList<int> avdelinger;
    // The departments come from the loaded list, so the ownership choice and the block on
    // customers apply to the export too.
    for (Internkunde->First(); !Internkunde->Eof(); Internkunde->Next())
        avdelinger << Internkunde->FieldByName(QStringLiteral("Ik_Ku_ID"))->AsString().trimmed().toInt();
    const QDateTime fra = dtpFra->date().startOfDay();
    // 86399 is 24 * 3600 - 1: on a day of 24 hours the range ends at 23:59:59 of the last day, so
    // the same date in both fields covers that one day.
    const QDateTime til = dtpTil->date().startOfDay().addSecs(86399);
    const QVariantHash range{{QStringLiteral("Avd"), QVariant::fromValue(avdelinger)}, {QStringLiteral("Fra"), fra},
                             {QStringLiteral("Til"), til}};
    // Hides the two labels on every way out, throws included. It is declared before they are
    // shown, and hiding a hidden label changes nothing.
    struct THide {
        TButikksalgTilRegnskapDlg* D;
        ~THide()
        {
            D->EksporterKundeLabel->hide();
            D->EksportererKunde2Label->hide();
        }
    } hide{this};
    TScopedTransaction tx(ostrel::db::kMainConnection);
    auto utvalg = kUtvalg.Open(range);
    // Stops before a batch is created, so an empty selection leaves none behind in Global.
    if (utvalg->IsEmpty())
        throw Exception(QStringLiteral("Det er ikke noe butikksalg å eksportere"));
    // Holds a pointer to global and must not outlive it; being declared later, it is destroyed
    // first.
    TVismaVoucherEntry entry(&global);
    EksporterKundeLabel->show();
    EksportererKunde2Label->show();
    // The entry is dated the last day of the range; a null QTime gives midnight.
    entry.EntryDate = QDateTime(dtpTil->date(), QTime());
    bool ok = false;
    // The project is optional: an empty or non-numeric text becomes 0, unlike the two fields
    // below, which must be numbers.
    int prosjekt = teProsjekt->text().trimmed().toInt(&ok);
    if (!ok)
        prosjekt = 0;
    // The trimmed text must be a number as a whole: " 51 " gives 51, while "51a", "5,5" and an
    // empty field throw, still before the batch is created.
    const auto whole = [](QLineEdit* e) {
        bool isNumber = false;
        const int v = e->text().trimmed().toInt(&isNumber);
        if (!isNumber)
            throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(e->text()));
        return v;
    };
    const int bilagsart = whole(teBilagsart), posteringstype = whole(tePosteringstype);
    const int bunt = entry.CreateButikksalgBatchFromOstrelDataset(*utvalg, prosjekt, bilagsart, posteringstype);
    if (bunt == -1)
        throw Exception(QStringLiteral("Klarte ikke å opprette bunt i Global"));
    // The batch exists by now. Answering no leaves before kMarker runs, so the sales stay
    // unmarked.
    if (!Confirm(QStringLiteral("Vil du oppdatere status til: Overført til regnskap ?")))
        throw Exception(QStringLiteral("Oppdatering avbrutt. Bunt nr. %1 i Global må ikke posteres").arg(bunt));
    // A failed marking and a failed commit are handled alike: the user is told which batch to
    // leave alone, and the rethrow keeps the success message and mrOk from following.
    try {
        QVariantHash mark = range;
        mark.insert(QStringLiteral("Maks"), utvalg->FieldByName(QStringLiteral("maks_bu_id"))->AsInteger());
        kMarker.Value(mark);
        tx.Commit();
    } catch (const Exception&) {
        ShowError(QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke postere bunt %1 i Global").arg(bunt));
        throw;
    }
    ShowInformation(QStringLiteral("Bunt nummer %1 er opprettet").arg(bunt));
}

// The modal result is not looked at, so the fields are stored after a cancelled export as well.
// The initial values in kKept matter only when reading.
void TButikksalgTilRegnskapDlg::FormClose()
{
    TGenericDlgForm::FormClose();
    ostrel::ui::RunGuarded([this] {
        auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(objectName()));
        for (const auto& [name, initial] : kKept) {
            Q_UNUSED(initial);
            ostrel::ui::StoreValue(*settings, QString::fromLatin1(name), findChild<QLineEdit*>(QString::fromLatin1(name))->text());
        }
    });
}
