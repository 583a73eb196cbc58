/*
 * Asks for the choices behind an order run and, in a second dialog, lists the messages such a run
 * gave. The first dialog makes no orders itself: it fills in defaults for the current user and
 * main department, checks the choices on OK, and leaves the caller to read them through its
 * getters. Velg and Valgt are the common way in and out of the combo boxes, so that a missing
 * choice is a null value everywhere. The message dialog copies its texts into a dataset of its own
 * for the grid.
 */
#include "tdlgbestillfratil.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/utilities.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// Of several 'INV' relations from the department, the one with the lowest target id is taken, so
// the suggestion is the same each time.
const TStatement kLager{{.Name = "TdlgBestillFraTil.Lager",
                         .SQL = "select Krl_Til_Ku_ID from vLager where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'INV' order by Krl_Til_Ku_ID limit 1",
                         .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kBrukerkode{{.Name = "TdlgBestillFraTil.Brukerkode",
                              .SQL = "select An_ID from Ansatt where An_Bruker_ID = cast(:Bruker as citext) order by An_ID limit 1",
                              .Params = {{"Bruker", TParamType::Text}}}};

// Selects the entry whose data equals the key, or none when the key is null or not in the list.
// Both sides are compared as text because their types may differ: a key of integer 7 finds an
// entry stored as "7".
void Velg(QComboBox* combo, const QVariant& key)
{
    // Cleared first, so that a key without an entry does not leave the former choice standing.
    combo->setCurrentIndex(-1);
    if (key.isNull() || !key.isValid())
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).isValid() && combo->itemData(i).toString() == key.toString()) {
            combo->setCurrentIndex(i);
            return;
        }
}

// An entry whose data is empty counts as no choice, just like index -1, so callers need to test
// for null only.
QVariant Valgt(const QComboBox* combo)
{
    const QVariant v = combo->currentIndex() < 0 ? QVariant() : combo->currentData();
    return v.isValid() && !v.toString().isEmpty() ? v : QVariant();
}

} // namespace

TdlgBestillFraTil::TdlgBestillFraTil(int antallVarer, QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("dlgBestillFraTil"));
    setWindowTitle(QStringLiteral("Bestillinger"));
    auto* layout = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QStringLiteral("Opprett bestillinger fra håndterminal"), this);
    gruppe->setObjectName(QStringLiteral("gbOpprett"));
    auto* g = new QVBoxLayout(gruppe);
    auto* tekst = new QLabel(QStringLiteral("Lager bestillinger basert på dataene du har samlet inn via håndterminalen."), gruppe);
    tekst->setWordWrap(true);
    g->addWidget(tekst);
    auto* form = new QFormLayout;
    lblAntall = new QLabel(QString::number(antallVarer), gruppe);
    lblAntall->setObjectName(QStringLiteral("lblAntall"));
    form->addRow(QStringLiteral("Antall varer:"), lblAntall);
    cbBrukerkode = new QComboBox(gruppe);
    cbBrukerkode->setObjectName(QStringLiteral("cbBrukerkode"));
    ostrel::ui::BindLookup(cbBrukerkode, QStringLiteral("AnsattNavnNr"));
    form->addRow(QStringLiteral("Brukerkode:"), cbBrukerkode);
    cbBestiller = new QComboBox(gruppe);
    cbBestiller->setObjectName(QStringLiteral("cbBestiller"));
    ostrel::ui::BindLookup(cbBestiller, QStringLiteral("Avdeling"));
    form->addRow(QStringLiteral("Bestiller:"), cbBestiller);
    cbTilLager = new QComboBox(gruppe);
    cbTilLager->setObjectName(QStringLiteral("cbTilLager"));
    ostrel::ui::BindLookup(cbTilLager, QStringLiteral("Avdeling"));
    form->addRow(QStringLiteral("Til lager:"), cbTilLager);
    g->addLayout(form);
    cbViaAgent = new QCheckBox(QStringLiteral("Bestilling via agent"), gruppe);
    cbViaAgent->setObjectName(QStringLiteral("cbViaAgent"));
    cbBrukAntSomLevert = new QCheckBox(QStringLiteral("Bruk antall som levert"), gruppe);
    cbBrukAntSomLevert->setObjectName(QStringLiteral("cbBrukAntSomLevert"));
    g->addWidget(cbViaAgent);
    g->addWidget(cbBrukAntSomLevert);
    layout->addWidget(gruppe);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = ostrel::ui::AddButton(this, bottom, "btnOK", QStringLiteral("OK"));
    btnAvbryt = ostrel::ui::AddButton(this, bottom, "btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(bottom);

    // Connected before the defaults are set, so choosing the main department below already brings
    // its stock along.
    connect(cbBestiller, &QComboBox::currentIndexChanged, this, Guarded([this] { BestillerEndret(); }));
    if (dmDataModul) {
        Velg(cbBrukerkode, kBrukerkode.Value({{QStringLiteral("Bruker"), dmDataModul->CurrentUser()}}));
        const QVariant hoved = dmDataModul->SettingValue(QStringLiteral("In_Hoved_Ik_Ku_ID"));
        // Kept for the ownership check in Ok. Without a data module or a usable setting it is 0.
        FHoved = hoved.toInt();
        Velg(cbBestiller, hoved);
    } else {
        cbBrukerkode->setCurrentIndex(-1);
        cbBestiller->setCurrentIndex(-1);
    }
    // Needed as well as the signal: when the index does not change, as when it was -1 already, no
    // signal comes and the stock would keep whatever the binding selected.
    BestillerEndret();
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { Ok(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TdlgBestillFraTil::BestillerEndret()
{
    const QVariant bestiller = Bestiller();
    // Runs at each change of the ordering department, so a stock the user picked by hand is
    // replaced. With no department the stock is cleared without a query.
    Velg(cbTilLager, bestiller.isNull() ? QVariant() : kLager.Value({{QStringLiteral("Ku"), bestiller.toInt()}}));
}

QVariant TdlgBestillFraTil::Bestiller() const { return Valgt(cbBestiller); }
QVariant TdlgBestillFraTil::TilLager() const { return Valgt(cbTilLager); }
bool TdlgBestillFraTil::ViaAgent() const { return cbViaAgent->isChecked(); }
bool TdlgBestillFraTil::BrukAntSomLevert() const { return cbBrukAntSomLevert->isChecked(); }
// A null choice becomes an empty string here, which is what Ok tests for.
QString TdlgBestillFraTil::An_Id() const { return Valgt(cbBrukerkode).toString().trimmed(); }

void TdlgBestillFraTil::Ok()
{
    if (An_Id().isEmpty())
        throw Exception(QStringLiteral("Du må velge en brukerkode som bestillingen skal registreres med"));
    const QSqlDatabase db = QSqlDatabase::database(ostrel::db::kMainConnection);
    // The same rule covers both departments. One that is not chosen passes, so callers must be
    // ready for null from Bestiller() and TilLager(). The main department passes without a lookup:
    // with FHoved 1, Bestiller 1 and TilLager 5, only 5 is looked up.
    for (const QVariant& avd : {Bestiller(), TilLager()})
        if (!avd.isNull() && avd.toInt() != FHoved && !IsCustomerOfDepartment(db, FHoved, avd.toInt()))
            throw Exception(QStringLiteral("Du har ikke lov å opprette bestillinger på denne avdelingen. Kun avdelinger som denne avdelingen er "
                                           "eier av kan velges."));
    // Reached only when no check has raised, so mrOk tells the caller that a user code is present
    // and the chosen departments were accepted.
    SetModalResult(TModalResult::mrOk);
}

TfrmBestillingFraVarelisteResultat::TfrmBestillingFraVarelisteResultat(const QStringList& meldinger, QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmBestillingFraVarelisteResultat"));
    setWindowTitle(QStringLiteral("Meldinger"));
    auto* layout = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QStringLiteral("Meldinger fra kjøring"), this);
    gruppe->setObjectName(QStringLiteral("gbMeldinger"));
    auto* g = new QVBoxLayout(gruppe);
    g->addWidget(new QLabel(QStringLiteral("Vennligst bekreft meldingen(e) nedenfor"), gruppe));
    // The grid needs a dataset, so the list is put into one with a single declared field. The
    // field must be declared before Open, and the dialog owns the dataset.
    memMeldinger = new TDataSet(this, QStringLiteral("memMeldinger"));
    memMeldinger->DeclareField(QStringLiteral("Mld_Tekst"), TFieldType::ftString);
    memMeldinger->Open();
    // Each message becomes a row in the order given, with repeated texts kept.
    for (const QString& m : meldinger) {
        memMeldinger->Append();
        memMeldinger->FieldByName(QStringLiteral("Mld_Tekst"))->SetValue(m);
        memMeldinger->Post();
    }
    // Appending leaves the last row current; this puts the user at the first message.
    memMeldinger->First();
    auto* grid = new TGrid(gruppe, QStringLiteral("grMeldinger"));
    TGridView* view = grid->AddView(QStringLiteral("viewMeldinger"));
    view->SetDataSet(memMeldinger);
    view->AddColumns({{"Mld_Tekst", "Melding"}});
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(grid, 1);
    layout->addWidget(gruppe, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = ostrel::ui::AddButton(this, bottom, "btnOK", QStringLiteral("OK"));
    layout->addLayout(bottom);
    resize(520, 320);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}
