/*
 * Builds a page with certifications on top and three tabs below: their countries, the properties
 * chosen for the current certification, and the list of properties themselves. Countries follow
 * the certification as a master-detail set, but the two property lists are plain queries that
 * ReadPropertyLists feeds with the current Ser_Id. AddProperty and RemoveProperty write the link
 * table by statement, bypassing the datasets, and then reread both lists. Execute opens
 * tblSertifisering before the lists are read, as their parameter comes from its current row.
 */
#include "tfrasertifisering.h"

#include "settingsfields.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::settings;

namespace {
// Only when both exist and the link is not there yet.
const TStatement kLeggTilEgenskap{{.Name = "TfraSertifisering.LeggTilEgenskap",
                                   .SQL = R"(insert into dbo.SertifiseringSertifiseringEgenskaper (SerSeg_Ser_Id, SerSeg_Seg_Id)
select s.Ser_Id, e.Seg_Id from dbo.Sertifisering s, dbo.SertifiseringEgenskaper e
 where s.Ser_Id = :Ser_Id and e.Seg_Id = :Seg_Id
on conflict do nothing)",
                                   .Params = {{"Ser_Id", TParamType::Integer}, {"Seg_Id", TParamType::Integer}}}};
// Removes the link and leaves the property itself in SertifiseringEgenskaper, where other
// certifications may use it.
const TStatement kFjernEgenskap{
    {.Name = "TfraSertifisering.FjernEgenskap",
     .SQL = "delete from dbo.SertifiseringSertifiseringEgenskaper where SerSeg_Ser_Id = :Ser_Id and SerSeg_Seg_Id = :Seg_Id",
     .Params = {{"Ser_Id", TParamType::Integer}, {"Seg_Id", TParamType::Integer}}}};
} // namespace

TfraSertifisering::TfraSertifisering(QWidget* parent) : TfraGeneric(parent)
{
    // The members below are taken from this list by position, so the order here and the indexes
    // must change together. The last two queries split the properties between them: of properties
    // 1, 2 and 3, with 2 linked to the certification, the first returns 2 and the other 1 and 3.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = QStringLiteral("tblSertifisering"),
          .SQL = QStringLiteral("select Ser_Id, Ser_Navn from dbo.Sertifisering order by Ser_Id"),
          .UpdatingTable = QStringLiteral("dbo.Sertifisering"),
          .KeyFields = {QStringLiteral("Ser_Id")}},
         {.Name = QStringLiteral("tblSertifiseringLand"),
          .SQL = QStringLiteral("select * from dbo.SertifiseringLand where Serla_Ser_Id = :Ser_Id order by Serla_La_Id"),
          .UpdatingTable = QStringLiteral("dbo.SertifiseringLand"),
          .KeyFields = {QStringLiteral("Serla_Ser_Id"), QStringLiteral("Serla_La_Id")},
          .Master = QStringLiteral("tblSertifisering"),
          .MasterFields = {QStringLiteral("Ser_Id")},
          .Events = {.OnNewRecord =
                         [this](TDataSet& d) {
                             // The country grid shows just Serla_La_Id, so the other half of the
                             // key is filled in here. The lambda reads tblSertifisering through
                             // this when a row is created, by which time the member has been
                             // assigned.
                             d.FieldByName(QStringLiteral("Serla_Ser_Id"))
                                 ->SetValue(tblSertifisering->FieldByName(QStringLiteral("Ser_Id"))->Value());
                         }}},
         {.Name = QStringLiteral("tblSertifiseringEgenskaper"),
          .SQL = QStringLiteral("select Seg_Id, Seg_Navn from dbo.SertifiseringEgenskaper order by Seg_Navn"),
          .UpdatingTable = QStringLiteral("dbo.SertifiseringEgenskaper"),
          .KeyFields = {QStringLiteral("Seg_Id")}},
         {.Name = QStringLiteral("qryValgteEgenskaper"),
          .SQL = QStringLiteral("select e.Seg_Id, e.Seg_Navn from dbo.SertifiseringSertifiseringEgenskaper l\n"
                                "  join dbo.SertifiseringEgenskaper e on e.Seg_Id = l.SerSeg_Seg_Id\n"
                                " where l.SerSeg_Ser_Id = :Ser_Id order by e.Seg_Navn")},
         {.Name = QStringLiteral("qryIkkeValgteEgenskaper"),
          .SQL = QStringLiteral("select e.Seg_Id, e.Seg_Navn from dbo.SertifiseringEgenskaper e\n"
                                " where not exists (select 1 from dbo.SertifiseringSertifiseringEgenskaper l\n"
                                "                    where l.SerSeg_Ser_Id = :Ser_Id and l.SerSeg_Seg_Id = e.Seg_Id)\n"
                                " order by e.Seg_Navn")}});
    tblSertifisering = sets[0];
    tblSertifiseringLand = sets[1];
    tblSertifiseringEgenskaper = sets[2];
    qryValgteEgenskaper = sets[3];
    qryIkkeValgteEgenskaper = sets[4];

    auto* layout = new QVBoxLayout(this);
    // Grids refer to their dataset by the name given in the declarations above, so a rename has to
    // be made in both places.
    AddGrid(this, layout, QStringLiteral("Sertifisering"), QStringLiteral("tblSertifisering"),
            {{QStringLiteral("Ser_Id"), QStringLiteral("Id"), true}, {QStringLiteral("Ser_Navn"), QStringLiteral("Navn")}});
    pcSertifisering = new QTabWidget(this);
    pcSertifisering->setObjectName(QStringLiteral("pcSertifisering"));
    layout->addWidget(pcSertifisering, 1);

    QWidget* countries = AddTabPage(pcSertifisering, QStringLiteral("tsLand"), QStringLiteral("Land"));
    PageLayout(countries)->addWidget(new QLabel(QStringLiteral("Oppgi hvilke land sertifiseringen gjelder for"), countries));
    AddGrid(countries, PageLayout(countries), QStringLiteral("SertifiseringLand"), QStringLiteral("tblSertifiseringLand"),
            {{QStringLiteral("Serla_La_Id"), QStringLiteral("Land")}});

    QWidget* chosen = AddTabPage(pcSertifisering, QStringLiteral("tsEgenskaperValgt"), QStringLiteral("Egenskaper for denne sertifisering"));
    PageLayout(chosen)->addWidget(
        new QLabel(QStringLiteral("Listen til venstre er valgte egenskaper på denne sertifiseringen"), chosen));
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // Both columns are read-only: membership is changed with the buttons, and names are edited on
    // the last tab.
    viewValgte = AddGrid(chosen, left, QStringLiteral("Valgte"), QStringLiteral("qryValgteEgenskaper"),
                         {{QStringLiteral("Seg_Id"), QStringLiteral("Id"), true}, {QStringLiteral("Seg_Navn"), QStringLiteral("Navn"), true}});
    auto* buttons = new QVBoxLayout;
    btnSelect = new QPushButton(QStringLiteral("<<"), chosen);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnDeselect = new QPushButton(QStringLiteral(">>"), chosen);
    btnDeselect->setObjectName(QStringLiteral("btnDeselect"));
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnDeselect);
    buttons->addStretch();
    auto* right = new QVBoxLayout;
    viewIkkeValgte = AddGrid(chosen, right, QStringLiteral("IkkeValgte"), QStringLiteral("qryIkkeValgteEgenskaper"),
                             {{QStringLiteral("Seg_Id"), QStringLiteral("Id"), true},
                              {QStringLiteral("Seg_Navn"), QStringLiteral("Navn"), true}});
    lists->addLayout(left, 1);
    lists->addLayout(buttons);
    lists->addLayout(right, 1);
    PageLayout(chosen)->addLayout(lists, 1);

    QWidget* all = AddTabPage(pcSertifisering, QStringLiteral("tsEgenskaper"), QStringLiteral("Liste over alle tilgjengelige egenskaper"));
    AddGrid(all, PageLayout(all), QStringLiteral("Egenskaper"), QStringLiteral("tblSertifiseringEgenskaper"),
            {{QStringLiteral("Seg_Id"), QStringLiteral("Id"), true}, {QStringLiteral("Seg_Navn"), QStringLiteral("Navn")}});

    connect(btnSelect, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { AddProperty(); }));
    connect(btnDeselect, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { RemoveProperty(); }));
    // Properties may have been added or renamed on the last tab, so the lists are read again when
    // this page comes forward. Connecting after the pages are added matters, because adding the
    // first one already emits currentChanged.
    connect(pcSertifisering, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
                if (pcSertifisering->currentWidget()->objectName() == QLatin1String("tsEgenskaperValgt"))
                    ReadPropertyLists();
            }));
    // Until Execute has opened the lists they are inactive, and a move in tblSertifisering is
    // skipped; Execute reads them itself once the tables are open.
    connect(tblSertifisering, &TDataSet::currentChanged, this, [this] {
        if (qryValgteEgenskaper->Active())
            ostrel::ui::RunGuarded([this] { ReadPropertyLists(); });
    });
}

// The certifications stay the main list whichever tab is in front.
TDataSet* TfraSertifisering::MainDataSet() const
{
    return tblSertifisering;
}

void TfraSertifisering::Execute()
{
    // tblSertifisering is listed before tblSertifiseringLand, which takes its Ser_Id from it.
    TDataSet::OpenAll({tblSertifisering, tblSertifiseringLand, tblSertifiseringEgenskaper});
    ReadPropertyLists();
}

void TfraSertifisering::ReadPropertyLists()
{
    // With no certification to read, -1 is used: provided no row has that id, the chosen list is
    // empty and the other shows all properties.
    const QVariant serId = tblSertifisering->Active() && !tblSertifisering->IsEmpty()
                               ? tblSertifisering->FieldByName(QStringLiteral("Ser_Id"))->Value()
                               : QVariant(-1);
    for (TDataSet* d : {qryValgteEgenskaper, qryIkkeValgteEgenskaper}) {
        // The close makes Open run the query again even when Ser_Id is unchanged, as it is after
        // an add or remove.
        d->Close();
        d->ParamByName(QStringLiteral("Ser_Id")).SetValue(serId);
        d->Open();
    }
}

void TfraSertifisering::AddProperty()
{
    // Without certifications the right list can still be full, so both sets are tested before the
    // focused rows are read.
    if (tblSertifisering->IsEmpty() || qryIkkeValgteEgenskaper->IsEmpty())
        return;
    // The insert selects from both tables, so it adds one row, or none if either row has since
    // been deleted or the link exists.
    kLeggTilEgenskap.Exec({{QStringLiteral("Ser_Id"), tblSertifisering->FieldByName(QStringLiteral("Ser_Id"))->AsInteger()},
                           {QStringLiteral("Seg_Id"), qryIkkeValgteEgenskaper->FieldByName(QStringLiteral("Seg_Id"))->AsInteger()}});
    ReadPropertyLists();
}

void TfraSertifisering::RemoveProperty()
{
    if (tblSertifisering->IsEmpty() || qryValgteEgenskaper->IsEmpty())
        return;
    kFjernEgenskap.Exec({{QStringLiteral("Ser_Id"), tblSertifisering->FieldByName(QStringLiteral("Ser_Id"))->AsInteger()},
                         {QStringLiteral("Seg_Id"), qryValgteEgenskaper->FieldByName(QStringLiteral("Seg_Id"))->AsInteger()}});
    ReadPropertyLists();
}
