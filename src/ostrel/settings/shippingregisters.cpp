/*
 * Lets the user maintain shipping places, freight times between them, customs areas and quotas. In
 * the first frame two place lists feed POL and POD, and a change of either runs PairChanged, which
 * makes sure a freight time row exists for the pair and opens it behind the day field. The average
 * of earlier shipments can be written into that same row. The second frame is a set of register
 * pages whose shown tab decides the main dataset. Neither constructor opens a dataset itself;
 * Execute and the tab handlers start the reading.
 */
#include "shippingregisters.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/genericmdiform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::ui;

namespace {
// The %1 takes the column of Sending to look in, so one text serves both lists. With KunBenyttede
// false the bracket holds for every place; with true it keeps only places some shipment refers to.
// Trailing blanks do not count towards the five characters: 'NOOSL' passes, 'OSL' padded to five
// does not, and a null code drops out as well.
const QString kSteder = QStringLiteral(R"(select Ss_ID, Ss_Navn, Ss_Kode from Skipningssted
 where length(rtrim(Ss_Kode)) >= 5
   and (not :KunBenyttede or exists (select 1 from Sending where %1 = Ss_ID))
 order by Ss_Navn)");

// Adds the pair with 0 days only when it has no row yet. Running it again for the same pair
// inserts nothing, so days already entered stay as they are.
const TStatement kOpprettFrakttid{
    {.Name = "TfraSkipningssted.OpprettFrakttid",
     .SQL = "insert into Frakttid (Frt_POL_Ss_Id, Frt_POD_Ss_Id, Frt_AntDager) select :POL, :POD, 0 "
            "where not exists (select 1 from Frakttid where Frt_POL_Ss_Id = :POL and Frt_POD_Ss_Id = :POD)",
     .Params = {{"POL", TParamType::Integer}, {"POD", TParamType::Integer}}}};
// Whole days from departure (actual, else estimated) to arrival; the whole-number average.
const TStatement kFrakttidFraSendinger{{.Name = "TfraSkipningssted.FrakttidFraSendinger",
                                        .SQL = R"(select count(*) as Antall, coalesce(sum(d) / nullif(count(*), 0), 0) as Dager
  from (select coalesce(Se_ATA, Se_ETA)::date - coalesce(Se_ATD, Se_ETD)::date as d
          from Sending
         where Se_POL_Ss_ID = :POL and Se_POD_Ss_ID = :POD
           and coalesce(Se_ATD, Se_ETD) is not null and coalesce(Se_ATA, Se_ETA) is not null) s)",
                                        .Params = {{"POL", TParamType::Integer}, {"POD", TParamType::Integer}}}};

// Hands the page back with its own type, so a frame can be made, added and assigned to its member
// in one expression.
template <typename T>
T* inPage(QTabWidget* tabs, T* content, const QString& caption)
{
    tabs->addTab(content, caption);
    return content;
}


// Declares a dataset over one table whose single key is filled from GetID when a record is begun.
// The key is set before extra runs, so extra may rely on it. For "Tollomrade" and "To_ID" the text
// becomes "select * from dbo.Tollomrade order by To_ID".
TDataSetDecl counted(const char* name, const char* table, const char* key, const std::function<void(TDataSet&)>& extra = {})
{
    // Captured by value below, because OnNewRecord runs long after this function has returned.
    const QString keyField = QString::fromLatin1(key);
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select * from dbo.%1 order by %2").arg(QString::fromLatin1(table), keyField),
            .UpdatingTable = QStringLiteral("dbo.") + QString::fromLatin1(table),
            .KeyFields = {keyField},
            .Events = {.OnNewRecord = [keyField, extra](TDataSet& d) {
                d.FieldByName(keyField)->SetValue(dmDataModul->GetID(keyField));
                if (extra)
                    extra(d);
            }}};
}

} // namespace

// ---- shipping places and freight times ---------------------------------------------------

TfraSkipningssted::TfraSkipningssted(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraSkipningssted"));
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = QStringLiteral("qryPOL"), .SQL = kSteder.arg(QStringLiteral("Se_POL_Ss_ID"))},
               {.Name = QStringLiteral("qryPOD"), .SQL = kSteder.arg(QStringLiteral("Se_POD_Ss_ID"))},
               {.Name = QStringLiteral("qryFrakttid"),
                .SQL = QStringLiteral("select * from dbo.Frakttid where Frt_POL_Ss_Id = :POL and Frt_POD_Ss_Id = :POD"),
                .UpdatingTable = QStringLiteral("dbo.Frakttid"),
                .KeyFields = {QStringLiteral("Frt_POL_Ss_Id"), QStringLiteral("Frt_POD_Ss_Id")}}});
    // The results come in the order of the declarations above; a dataset inserted between them
    // shifts these indexes.
    qryPOL = sets[0];
    qryPOD = sets[1];
    qryFrakttid = sets[2];

    auto* layout = new QVBoxLayout(this);
    pcSkipningssted = new QTabWidget(this);
    pcSkipningssted->setObjectName(QStringLiteral("pcSkipningssted"));
    layout->addWidget(pcSkipningssted);
    fraSteder = inPage(pcSkipningssted,
                       NewRegisterFrame(pcSkipningssted, QStringLiteral("fraSteder"),
                                     {.DataSet = QStringLiteral("Skipningssted"),
                                      .Columns = {{QStringLiteral("Ss_Navn"), QStringLiteral("Navn")},
                                                  {QStringLiteral("Ss_Kode"), QStringLiteral("Kode")}}}),
                       QStringLiteral("Skipningssted"));

    // The tab handler further down recognises this page by its object name, so the two texts must
    // stay equal.
    auto* tider = new QWidget(pcSkipningssted);
    tider->setObjectName(QStringLiteral("tsFrakttider"));
    auto* grid = new QGridLayout(tider);
    // Builds one place list with its check box and puts it in the given column. The check box goes
    // out through the reference parameter, while the connection captures the dataset pointer by
    // value, since it outlives this call.
    const auto placeList = [this, tider, grid](const char* caption, const char* name, TDataSet* d, QCheckBox*& used, int column) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), tider);
        auto* v = new QVBoxLayout(box);
        used = new QCheckBox(QStringLiteral("Vis kun benyttede"), box);
        used->setObjectName(QStringLiteral("cb") + QString::fromLatin1(name) + QStringLiteral("Benyttede"));
        v->addWidget(used);
        auto* g = new TGrid(box, QStringLiteral("grd") + QString::fromLatin1(name));
        TGridView* view = g->AddView(QStringLiteral("view") + QString::fromLatin1(name));
        view->SetDataSet(d);
        view->AddColumns({{"Ss_Navn", "Navn"}, {"Ss_Kode", "Kode"}});
        v->addWidget(g);
        grid->addWidget(box, 0, column);
        connect(used, &QCheckBox::toggled, this, ostrel::ui::Guarded([this, d](bool on) { ReadPlaces(d, on); }));
    };
    placeList("POL (Fra)", "POL", qryPOL, cbPOLBenyttede, 0);
    placeList("POD (Til)", "POD", qryPOD, cbPODBenyttede, 1);
    auto* dager = new QGroupBox(QStringLiteral("Frakttid (dager)"), tider);
    auto* dv = new QVBoxLayout(dager);
    edtAntDager = new QLineEdit(dager);
    edtAntDager->setObjectName(QStringLiteral("edtAntDager"));
    dv->addWidget(edtAntDager);
    btnBeregn = new QPushButton(QStringLiteral("Beregn fra sendingshistorikk"), dager);
    btnBeregn->setObjectName(QStringLiteral("btnBeregn"));
    dv->addWidget(btnBeregn);
    dv->addStretch();
    grid->addWidget(dager, 0, 2);
    pcSkipningssted->addTab(tider, QStringLiteral("Frakttider"));

    auto* binding = new TDBBinding(qryFrakttid, this);
    binding->Bind(edtAntDager, QStringLiteral("Frt_AntDager"));
    // Leaving the field or pressing Enter settles the row at once, so a typed number needs no save
    // button.
    connect(edtAntDager, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { qryFrakttid->CheckBrowseMode(); }));
    connect(btnBeregn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { BeregnFraSendinger(); }));
    // An empty list gives -1, which PairChanged takes as no place chosen; an ID of 0 would count
    // as a place.
    connect(qryPOL, &TDataSet::currentChanged, this, [this] {
        ostrel::ui::RunGuarded([this] {
            POL = qryPOL->IsEmpty() ? -1 : qryPOL->FieldByName(QStringLiteral("Ss_ID"))->AsInteger();
            PairChanged();
        });
    });
    connect(qryPOD, &TDataSet::currentChanged, this, [this] {
        ostrel::ui::RunGuarded([this] {
            POD = qryPOD->IsEmpty() ? -1 : qryPOD->FieldByName(QStringLiteral("Ss_ID"))->AsInteger();
            PairChanged();
        });
    });
    connect(pcSkipningssted, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int) {
                if (pcSkipningssted->currentWidget()->objectName() != QLatin1String("tsFrakttider"))
                    return;
                // Each list is read when the tab is first shown. Later visits find it active and
                // keep its rows and position.
                if (!qryPOL->Active())
                    ReadPlaces(qryPOL, cbPOLBenyttede->isChecked());
                if (!qryPOD->Active())
                    ReadPlaces(qryPOD, cbPODBenyttede->isChecked());
            }));
    // Both places are still -1 here, so this only disables the day field and hides the button; no
    // statement runs.
    PairChanged();
}

// The places register stays the main dataset on the freight time tab too, so record commands never
// act on a freight time row through this frame.
TDataSet* TfraSkipningssted::MainDataSet() const
{
    return fraSteder->DataSet();
}

void TfraSkipningssted::Execute()
{
    fraSteder->Execute();
    // With the pair forgotten first, PairChanged returns before its statements and leaves the day
    // field disabled.
    POL = POD = -1;
    PairChanged();
    pcSkipningssted->setCurrentIndex(0);
}

// Closes first so that the new parameter value takes effect in the Open. The tab handler also
// calls this for a list that has not been opened yet.
void TfraSkipningssted::ReadPlaces(TDataSet* list, bool onlyUsed)
{
    list->Close();
    list->ParamByName(QStringLiteral("KunBenyttede")).SetValue(onlyUsed);
    list->Open();
}

// Runs after a change of either place. Both must be chosen: POL 12 with POD -1 is no pair, while
// the same place on both sides is accepted as one.
void TfraSkipningssted::PairChanged()
{
    const bool pair = POL >= 0 && POD >= 0;
    edtAntDager->setEnabled(pair);
    btnBeregn->setVisible(pair);
    if (!pair)
        return;
    // Settles days typed for the previous pair while its row is still open; the Close below would
    // come too early for them.
    qryFrakttid->CheckBrowseMode();
    // The row has to exist before the reopening, so that the select finds one to show and edit.
    // Choosing a pair therefore already writes to the table. The insert uses the query's own
    // connection, so both work on the same database.
    kOpprettFrakttid.Exec({{QStringLiteral("POL"), POL}, {QStringLiteral("POD"), POD}}, qryFrakttid->ConnectionName());
    qryFrakttid->Close();
    qryFrakttid->ParamByName(QStringLiteral("POL")).SetValue(POL);
    qryFrakttid->ParamByName(QStringLiteral("POD")).SetValue(POD);
    qryFrakttid->Open();
}

// Replaces the stored days with the average over earlier shipments of this pair and saves at once.
// Three shipments of 30, 33 and 35 days give 98 / 3, stored as 32, since the integer division
// drops the remainder.
void TfraSkipningssted::BeregnFraSendinger()
{
    // The button is hidden without a pair, but the method is public and can be called directly.
    if (POL < 0 || POD < 0)
        return;
    const std::unique_ptr<TDataSet> avg =
        kFrakttidFraSendinger.Open({{QStringLiteral("POL"), POL}, {QStringLiteral("POD"), POD}}, qryFrakttid->ConnectionName());
    // The query answers 0 days when it finds no shipments, so the count must be tested; otherwise
    // the days already stored would be overwritten with 0.
    if (avg->FieldByName(QStringLiteral("Antall"))->AsInteger() == 0) {
        ShowInformation(QStringLiteral("Det finnes ingen tidligere sendinger mellom disse skipningsstedene."));
        edtAntDager->setFocus();
        return;
    }
    // A row already being edited is not put into edit mode again; the Post below then saves that
    // edit together with the average.
    if (qryFrakttid->State() == TDataSetState::dsBrowse)
        qryFrakttid->Edit();
    qryFrakttid->FieldByName(QStringLiteral("Frt_AntDager"))->SetValue(avg->FieldByName(QStringLiteral("Dager"))->AsInteger());
    qryFrakttid->Post();
}

// ---- customs areas and quotas ---------------------------------------------------------------

TfraTollOgKvote::TfraTollOgKvote(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraTollOgKvote"));
    auto* layout = new QVBoxLayout(this);
    pcTollOgKvote = new QTabWidget(this);
    pcTollOgKvote->setObjectName(QStringLiteral("pcTollOgKvote"));
    layout->addWidget(pcTollOgKvote);
    fraTollomrade = inPage(pcTollOgKvote,
                           NewRegisterFrame(pcTollOgKvote, QStringLiteral("fraTollomrade"),
                                         {.DataSet = QStringLiteral("tblTollomrade"),
                                          .Own = {counted("tblTollomrade", "Tollomrade", "To_ID")},
                                          .Columns = {{QStringLiteral("To_ID"), QStringLiteral("Id")},
                                                      {QStringLiteral("To_Navn"), QStringLiteral("Navn")}}}),
                           QStringLiteral("Tollområder"));
    // A new category starts with quota 0 on top of its key. Its area and unit columns refer to
    // rows that the first and third tabs maintain.
    fraKvotekategori = inPage(
        pcTollOgKvote,
        NewRegisterFrame(pcTollOgKvote, QStringLiteral("fraKvotekategori"),
                      {.DataSet = QStringLiteral("tblKvotekategori"),
                       .Own = {counted("tblKvotekategori", "Kvotekategori", "Kvk_ID",
                                       [](TDataSet& d) { d.FieldByName(QStringLiteral("Kvk_Kvote"))->SetValue(0); })},
                       .Columns = {{QStringLiteral("Kvk_ID"), QStringLiteral("Id")},
                                   {QStringLiteral("Kvk_Kategori"), QStringLiteral("Kategori nr.")},
                                   {QStringLiteral("Kvk_Navn"), QStringLiteral("Navn")},
                                   {QStringLiteral("Kvk_To_ID"), QStringLiteral("Tollområde"), QStringLiteral("Tollomrade")},
                                   {QStringLiteral("Kvk_Kve_ID"), QStringLiteral("Kvote enhet"), QStringLiteral("Kvoteenhet")},
                                   {QStringLiteral("Kvk_Kvote"), QStringLiteral("Kvote kreves")}}}),
        QStringLiteral("Kvotekategori"));
    fraKvoteenhet = inPage(pcTollOgKvote,
                           NewRegisterFrame(pcTollOgKvote, QStringLiteral("fraKvoteenhet"),
                                         {.DataSet = QStringLiteral("tblKvoteenhet"),
                                          .Own = {counted("tblKvoteenhet", "Kvoteenhet", "Kve_ID")},
                                          .Columns = {{QStringLiteral("Kve_ID"), QStringLiteral("Id")},
                                                      {QStringLiteral("Kve_Navn"), QStringLiteral("Navn")}}}),
                           QStringLiteral("Kvoteenhet"));
    // A form over the settings row instead of a grid. Three characters are just enough for 100,
    // the highest share the validator accepts; 999 fits the length but not the range.
    fraStandardverdier = inPage(
        pcTollOgKvote,
        NewRegisterFrame(pcTollOgKvote, QStringLiteral("fraStandardverdier"),
                      {.DataSet = QStringLiteral("Innstillinger"),
                       .Fields = {{.Field = QStringLiteral("In_HandelslisensImportProsent"),
                                   .Caption = QStringLiteral("Prosentandel av bestilling  på handelslisenskvote:"), .MaxLength = 3}}}),
        QStringLiteral("Standardverdier"));
    // The settings row keeps a share from 0 to 100.
    if (auto* share = qobject_cast<QLineEdit*>(fraStandardverdier->Editor(QStringLiteral("In_HandelslisensImportProsent"))))
        share->setValidator(new QIntValidator(0, 100, share));
    // Connected after the tabs are added, so the page change that the first added tab causes is
    // not heard. A frame without a hosting window skips the update.
    connect(pcTollOgKvote, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int) {
                if (TfrmGenericMDIForm* form = HostWindowOf(this))
                    form->SetMainDataSet(MainDataSet());
            }));
}

// Follows the current tab, so the answer changes as the user moves between pages; without a
// current page it is null.
TDataSet* TfraTollOgKvote::MainDataSet() const
{
    auto* frame = qobject_cast<TfraRegister*>(pcTollOgKvote->currentWidget());
    return frame ? frame->DataSet() : nullptr;
}

// Loads all four registers, not just the visible one, and leaves the user on the tab last shown.
void TfraTollOgKvote::Execute()
{
    for (TfraRegister* f : {fraTollomrade, fraKvotekategori, fraKvoteenhet, fraStandardverdier})
        f->Execute();
}
