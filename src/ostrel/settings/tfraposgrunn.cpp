/*
 * Builds three tabs: reasons with their translations, reason types with theirs, and reason groups
 * with a list of members and one of available reasons. The helpers table and translations write
 * the dataset declarations, and master links make the dependent lists follow the row chosen in the
 * main one. Medlemmer moves the selected reasons with a single statement and rereads both lists.
 * MainDataSet turns the current tab into the dataset the host window acts on, so the order of the
 * tabs matters.
 */
#include "tfraposgrunn.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::ui;

namespace {
// The ids arrive as one text such as "4,9", which the server splits and casts to integers, so one
// statement serves a selection of whatever size. They are matched against PosGrunn, so the id of a
// deleted reason adds nothing. A reason that has joined the group since the list was read is
// passed over by the conflict clause and does not make the statement fail.
const TStatement kLeggTilMedlemmer{{.Name = "TfraPosGrunn.LeggTilMedlemmer",
                                    .SQL = "insert into PosGrunnGruppeGrunn (Pos_Ggg_Ggrp_ID, Pos_Ggg_Gr_Id)\n"
                                           "select :Gruppe, pg.Pos_Gr_Id from PosGrunn pg\n"
                                           "where pg.Pos_Gr_Id = any(string_to_array(:Ids, ',')::integer[])\n"
                                           "on conflict do nothing",
                                    .Params = {{"Gruppe", TParamType::Integer}, {"Ids", TParamType::Text}}}};
// Removes the link between group and reason only; the reason itself stays in PosGrunn and can be
// in other groups. Ids that are not members match no row.
const TStatement kFjernMedlemmer{{.Name = "TfraPosGrunn.FjernMedlemmer",
                                  .SQL = "delete from PosGrunnGruppeGrunn where Pos_Ggg_Ggrp_ID = :Gruppe\n"
                                         "and Pos_Ggg_Gr_Id = any(string_to_array(:Ids, ',')::integer[])",
                                  .Params = {{"Gruppe", TParamType::Integer}, {"Ids", TParamType::Text}}}};

// Every language with the row's translation when it has one; saving writes or replaces it.
TDataSetDecl translations(const char* name, const char* table, const char* prefix, const char* masterKey,
                          const QStringList& texts)
{
    // Builds the declaration from names alone: the prefix gives the column names, masterKey the
    // parameter and texts the columns the user translates. The names are placed in the SQL as they
    // are, so they have to be constants of the program and not input.
    const QString p = QString::fromLatin1(prefix);
    const QString t = QString::fromLatin1(table);
    // cols[0] is the column of the translated row and cols[1] that of the language; the rest of
    // the function relies on this order. The first entry is only a placeholder until the next
    // line. Prefix "Pos_Grs" with PosGrunnSpraak gives Pos_Grs_Gr_Id and Pos_Grs_Spr_Id, while
    // "Pos_Gts" with the other table gives Pos_Gts_Gt_Id and Pos_Gts_Spr_Id.
    QStringList cols{p + QStringLiteral("_Id"), p + QStringLiteral("_Spr_Id")};
    cols[0] = QString::fromLatin1(prefix) + (t == QLatin1String("PosGrunnSpraak") ? QStringLiteral("_Gr_Id") : QStringLiteral("_Gt_Id"));
    // For the types this gives the columns Pos_Gts_Gt_Id, Pos_Gts_Spr_Id and Pos_Gts_Navn, the
    // same three names with a colon as values, and the update "Pos_Gts_Navn =
    // excluded.Pos_Gts_Navn". The key columns are left out of the update, as they are what the
    // conflict was found on.
    QStringList all = cols + texts;
    QStringList values, updates;
    for (const QString& c : all)
        values << QLatin1Char(':') + c;
    for (const QString& c : texts)
        updates << c + QStringLiteral(" = excluded.") + c;
    const QString masterField = QString::fromLatin1(masterKey);
    // The master's condition stands in the join and not in a where clause, which would drop the
    // languages that have no translation yet. For those the columns of t are null, so the language
    // id is the row's key. To the dataset such a row exists already and its change is an update,
    // hence an update statement that can also insert. The conflict clause needs a unique index on
    // the two key columns.
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select s.Spr_Id, s.Spr_Navn, t.* from Spraak s left join %1 t on t.%2 = s.Spr_Id and t.%3 = :%4 "
                                  "order by s.Spr_Navn")
                       .arg(t, cols[1], cols[0], masterField),
            .KeyFields = {QStringLiteral("Spr_Id")},
            .ReadOnlyFields = {QStringLiteral("Spr_Id"), QStringLiteral("Spr_Navn")},
            .UpdateSQL = QStringLiteral("insert into %1 (%2) values (%3) on conflict (%4, %5) do update set %6")
                             .arg(t, all.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), cols[0], cols[1],
                                  updates.join(QStringLiteral(", "))),
            .Events = {.BeforePost = [cols, masterField](TDataSet& d) {
                           // A language without a translation has null in both key columns, so
                           // they are filled from the row's own language and the master's current
                           // row before saving. The declaration names no master; SetMaster has to
                           // be called on the dataset before a row is posted.
                           d.FieldByName(cols[1])->SetValue(d.FieldByName(QStringLiteral("Spr_Id"))->Value());
                           d.FieldByName(cols[0])->SetValue(d.Master()->FieldByName(masterField)->Value());
                       }}};
}

TDataSetDecl table(const char* name, const char* tableName, const char* key)
{
    // Reads whole rows, so a frame can show a column of the table by naming it in its own
    // declaration alone. Rows are ordered by the single key column and saved back by it.
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select * from dbo.%1 order by %2").arg(QString::fromLatin1(tableName), QString::fromLatin1(key)),
            .UpdatingTable = QStringLiteral("dbo.") + QString::fromLatin1(tableName),
            .KeyFields = {QString::fromLatin1(key)}};
}

QWidget* split(QWidget* parent, const QString& name, QWidget* top, QWidget* bottom)
{
    auto* s = new QSplitter(Qt::Vertical, parent);
    s->setObjectName(name);
    top->setParent(s);
    bottom->setParent(s);
    // The order of these two calls decides which frame is above; the splitter owns both from here
    // on.
    s->addWidget(top);
    s->addWidget(bottom);
    return s;
}

QString chosenIds(TGridView* view, const char* field)
{
    // Gives the selected rows' ids as the text the member statements expect, for instance "4,9"
    // for two rows. toInt keeps anything but whole numbers out of it, as the server casts each
    // part to integer. A view without an open dataset or without rows gives an empty text, which
    // Medlemmer takes as nothing to do.
    QStringList ids;
    TGridColumn* c = view->ColumnByFieldName(QString::fromLatin1(field));
    if (view->DataSet() && view->DataSet()->Active() && !view->DataSet()->IsEmpty())
        for (int r : view->SelectedRecords())
            ids << QString::number(view->RecordValue(r, c).toInt());
    return ids.join(QLatin1Char(','));
}
} // namespace

TfraPosGrunn::TfraPosGrunn(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraPosGrunn"));
    auto* layout = new QVBoxLayout(this);
    pcPosGrunn = new QTabWidget(this);
    pcPosGrunn->setObjectName(QStringLiteral("pcPosGrunn"));
    layout->addWidget(pcPosGrunn);

    fraGrunner = NewRegisterFrame(
        pcPosGrunn, QStringLiteral("fraGrunner"),
        {.DataSet = QStringLiteral("qryPosGrunn"),
         .Own = {table("qryPosGrunn", "PosGrunn", "Pos_Gr_Id")},
         .Columns = {{QStringLiteral("Pos_Gr_Id"), QStringLiteral("GrunnID")},
                     {QStringLiteral("Pos_Gr_Gt_Id"), QStringLiteral("Type"), QStringLiteral("PosGrunnType")},
                     {QStringLiteral("Pos_Gr_Navn"), QStringLiteral("Navn")},
                     {QStringLiteral("Pos_Gr_Utskriftsflagg"), QStringLiteral("Utskriftsflagg")},
                     {QStringLiteral("Pos_Gr_Farge"), QStringLiteral("Farge")},
                     {QStringLiteral("Pos_Gr_Synlig_Kasse"), QStringLiteral("Synlig på Kasse")},
                     {QStringLiteral("Pos_Gr_Synlig_Internett"), QStringLiteral("Synlig på Internett")},
                     {QStringLiteral("Pos_Gr_Reklamasjon"), QStringLiteral("Reklamasjon")},
                     {QStringLiteral("Pos_Gr_Sortering"), QStringLiteral("Sortering")},
                     {QStringLiteral("Pos_Gr_GruppeNavn"), QStringLiteral("Gruppe Navn")},
                     {QStringLiteral("Pos_Gr_UavhentetButikk"), QStringLiteral("Uavhentet Butikk")},
                     {QStringLiteral("Pos_Gr_UavhentetHovedlager"), QStringLiteral("Uavhentet Hovedlager")},
                     {QStringLiteral("Pos_Gr_PaavirkerIkkeLager"), QStringLiteral("Paavirker ikke lager")},
                     {QStringLiteral("Pos_Gr_ReturGebyr_Va_Id"), QStringLiteral("VareNr. ved returgebyr")},
                     {QStringLiteral("Pos_Gr_Synlig_Kasse_AvbrytOrdre"), QStringLiteral("Synlig ved avbrutt salg")},
                     {QStringLiteral("Pos_Gr_Foraarsaker_Erstattnings_Ordre"), QStringLiteral("Erstattnings ordre")},
                     {QStringLiteral("Pos_Gr_TilbakebetalingTypeId"), QStringLiteral("Refunderes"),
                      QStringLiteral("PosGrunnTilbakebetalingType")}}});
    // A reason has two texts in each language, its name and its group name; a type further down
    // has one.
    fraGrunnSpraak = NewRegisterFrame(
        pcPosGrunn, QStringLiteral("fraGrunnSpraak"),
        {.DataSet = QStringLiteral("qryPosGrunnSpraak"),
         .Own = {translations("qryPosGrunnSpraak", "PosGrunnSpraak", "Pos_Grs", "Pos_Gr_Id",
                              {QStringLiteral("Pos_Grs_Navn"), QStringLiteral("Pos_Grs_GruppeNavn")})},
         .Columns = {{QStringLiteral("Spr_Navn"), QStringLiteral("Språk")}, {QStringLiteral("Pos_Grs_Navn"), QStringLiteral("Oversettelse")},
                     {QStringLiteral("Pos_Grs_GruppeNavn"), QStringLiteral("Gruppe Navn")}}});
    // The translations follow the reason of the list beside them.
    fraGrunnSpraak->DataSet()->SetMaster(fraGrunner->DataSet(), {QStringLiteral("Pos_Gr_Id")});
    // The reasons have to be the first tab, the types the second and the groups the third, because
    // MainDataSet chooses by index.
    pcPosGrunn->addTab(split(pcPosGrunn, QStringLiteral("tsPosGrunn"), fraGrunner, fraGrunnSpraak), QStringLiteral("POS Årsaker"));

    fraTyper = NewRegisterFrame(pcPosGrunn, QStringLiteral("fraTyper"),
                                {.DataSet = QStringLiteral("qryPosGrunnType"),
                                 .Own = {table("qryPosGrunnType", "PosGrunnType", "POS_GT_ID")},
                                 .Columns = {{QStringLiteral("POS_GT_ID"), QStringLiteral("Id")},
                                             {QStringLiteral("POS_GT_NAVN"), QStringLiteral("Type")}}});
    fraTypeSpraak = NewRegisterFrame(pcPosGrunn, QStringLiteral("fraTypeSpraak"),
                                     {.DataSet = QStringLiteral("qryPosGrunnTypeSpraak"),
                                      .Own = {translations("qryPosGrunnTypeSpraak", "PosGrunnTypeSpraak", "Pos_Gts", "POS_GT_ID", {QStringLiteral("Pos_Gts_Navn")})},
                                      .Columns = {{QStringLiteral("Spr_Navn"), QStringLiteral("Språk")},
                                                  {QStringLiteral("Pos_Gts_Navn"), QStringLiteral("Oversettelse")}}});
    // The field has the same spelling as the masterKey given to translations, which is also the
    // name of the parameter in the statement.
    fraTypeSpraak->DataSet()->SetMaster(fraTyper->DataSet(), {QStringLiteral("POS_GT_ID")});
    pcPosGrunn->addTab(split(pcPosGrunn, QStringLiteral("tsPosGrunnType"), fraTyper, fraTypeSpraak), QStringLiteral("POS Årsakstyper"));

    auto* grupper = new QWidget(pcPosGrunn);
    grupper->setObjectName(QStringLiteral("tsPosGrunnGruppe"));
    auto* g = new QGridLayout(grupper);
    g->addWidget(new QLabel(QStringLiteral("Her kan du samle Årsakskoder i grupper. Disse gruppene kan du tilordne til enkelt-avdelinger i "
                                           "kundebildet under fanen \"Kasseoppsett\" slik at avdelingen kun har årsakskodene i gruppen "
                                           "tilgjengeligpå OstrelPOS kassene."),
                            grupper),
                 0, 0, 1, 4);
    // The grid's second row holds, from left to right, the groups, the members, the two buttons
    // and the available reasons; the explanation above spans all four columns.
    fraGrupper = NewRegisterFrame(grupper, QStringLiteral("fraGrupper"),
                                  {.DataSet = QStringLiteral("qryPosGrunnGruppe"),
                                   .Own = {table("qryPosGrunnGruppe", "PosGrunnGruppe", "Pos_Ggrp_id")},
                                   .Columns = {{QStringLiteral("Pos_Ggrp_id"), QStringLiteral("Id")},
                                               {QStringLiteral("Pos_Ggrp_navn"), QStringLiteral("Gruppenavn")}},
                                   .Fields = {TextField("Pos_Ggrp_navn", "Navn")}});
    g->addWidget(fraGrupper, 1, 0);
    // Both sets follow the current group. The first holds its members and the second, through "not
    // exists", the reasons that are not, so a reason is in one list or the other but not in both.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = QStringLiteral("qryMedlemmer"),
                .SQL = QStringLiteral("select m.Pos_Ggg_Gr_Id, pg.Pos_Gr_Navn from PosGrunnGruppeGrunn m join PosGrunn pg on pg.Pos_Gr_Id = m.Pos_Ggg_Gr_Id\n"
                                      "where m.Pos_Ggg_Ggrp_ID = :Pos_Ggrp_id order by m.Pos_Ggg_Gr_Id"),
                .Master = QStringLiteral("qryPosGrunnGruppe"), .MasterFields = {QStringLiteral("Pos_Ggrp_id")}},
               {.Name = QStringLiteral("qryTilgjengelige"),
                .SQL = QStringLiteral("select pg.Pos_Gr_Id, pg.Pos_Gr_Navn from PosGrunn pg where not exists (select 1 from PosGrunnGruppeGrunn m\n"
                                      "  where m.Pos_Ggg_Ggrp_ID = :Pos_Ggrp_id and m.Pos_Ggg_Gr_Id = pg.Pos_Gr_Id) order by pg.Pos_Gr_Id"),
                .Master = QStringLiteral("qryPosGrunnGruppe"), .MasterFields = {QStringLiteral("Pos_Ggrp_id")}}});
    // The sets are taken by position, so the two declarations above must keep their order.
    qryMedlemmer = sets[0];
    qryTilgjengelige = sets[1];
    // Builds one captioned list in the given column of the grid layout and returns its view, which
    // chosenIds reads later. Selection is by whole rows and may cover several, so that one click
    // on a button can move them all.
    const auto list = [grupper, g](const char* name, const char* caption, TDataSet* d, int column,
                                   const QList<QPair<const char*, const char*>>& columns) {
        auto* box = new QWidget(grupper);
        auto* v = new QVBoxLayout(box);
        v->addWidget(new QLabel(QString::fromUtf8(caption), box));
        auto* grid = new TGrid(box, QStringLiteral("grd") + QString::fromLatin1(name));
        TGridView* view = grid->AddView(QStringLiteral("view") + QString::fromLatin1(name));
        view->SetDataSet(d);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->AddColumns(columns);
        v->addWidget(grid);
        g->addWidget(box, 1, column);
        return view;
    };
    viewMedlemmer = list("Medlemmer", "POS Grunner som er med i denne gruppen", qryMedlemmer, 1,
                         {{"Pos_Ggg_Gr_Id", "Id"}, {"Pos_Gr_Navn", "Navn"}});
    auto* buttons = new QVBoxLayout;
    btnAdd = new QPushButton(QStringLiteral(">>"), grupper);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setToolTip(QStringLiteral("Legg valgte årsaker til gruppen"));
    btnRemove = new QPushButton(QStringLiteral("<<"), grupper);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setToolTip(QStringLiteral("Ta valgte årsaker ut av gruppen"));
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnRemove);
    buttons->addStretch();
    g->addLayout(buttons, 1, 2);
    viewTilgjengelige = list("Tilgjengelige", "Velg POS Årsaker  som skal være med i gruppen", qryTilgjengelige, 3,
                             {{"Pos_Gr_Id", "Id"}, {"Pos_Gr_Navn", "Navn"}});
    pcPosGrunn->addTab(grupper, QStringLiteral("POS Årsaksgrupper"));

    connect(btnAdd, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Medlemmer(true); }));
    connect(btnRemove, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Medlemmer(false); }));
    // Connected after the tabs are added, so adding the first tab does not set it off while the
    // frame is being built. Without a host window there is nobody to tell, and nothing happens.
    connect(pcPosGrunn, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int) {
                if (TfrmGenericMDIForm* form = HostWindowOf(this))
                    form->SetMainDataSet(MainDataSet());
            }));
    // A saved reason or type may change the names in the groups' lists.
    fraGrunner->DataSet()->AfterPost = [this](TDataSet&) { RereadGroups(); };
    fraTyper->DataSet()->AfterPost = [this](TDataSet&) { RereadGroups(); };
}

// On the tabs with translations this is the upper list, not the translations, and on the third tab
// it is the groups and not the two reason lists. The default branch covers the first tab.
TDataSet* TfraPosGrunn::MainDataSet() const
{
    switch (pcPosGrunn->currentIndex()) {
    case 1:
        return fraTyper->DataSet();
    case 2:
        return fraGrupper->DataSet();
    default:
        return fraGrunner->DataSet();
    }
}

void TfraPosGrunn::Execute()
{
    // Each main list comes before the translations that follow it. The two reason lists are opened
    // last, since both need the current row of fraGrupper.
    for (TfraRegister* f : {fraTyper, fraTypeSpraak, fraGrunner, fraGrunnSpraak, fraGrupper})
        f->Execute();
    TDataSet::OpenAll({qryTilgjengelige, qryMedlemmer});
}

void TfraPosGrunn::RereadGroups()
{
    // The groups come first because the other two sets follow their current row. Sets that are not
    // open are passed over, so a Post made before Execute has opened them does no harm.
    for (TDataSet* d : {fraGrupper->DataSet(), qryMedlemmer, qryTilgjengelige})
        if (d->Active())
            d->Refresh();
}

void TfraPosGrunn::Medlemmer(bool add)
{
    // Adding reads the selection of the available reasons and removing that of the members. The id
    // column has a different name in each: Pos_Gr_Id in the first, Pos_Ggg_Gr_Id in the second.
    TDataSet* group = fraGrupper->DataSet();
    const QString ids = add ? chosenIds(viewTilgjengelige, "Pos_Gr_Id") : chosenIds(viewMedlemmer, "Pos_Ggg_Gr_Id");
    // With no row selected, or no group to work on, the click is ignored without a message.
    if (ids.isEmpty() || !group->Active() || group->IsEmpty())
        return;
    // With group 2 chosen and reasons 4 and 9 selected, Gruppe is 2 and Ids is "4,9", and adding
    // stores two rows. The statement runs on the connection of the groups' dataset.
    const QVariantHash params{{QStringLiteral("Gruppe"), group->FieldByName(QStringLiteral("Pos_Ggrp_id"))->Value()},
                              {QStringLiteral("Ids"), ids}};
    (add ? kLeggTilMedlemmer : kFjernMedlemmer).Exec(params, group->ConnectionName());
    // The statement bypasses the datasets, so both are read again; the moved reasons then leave
    // one list and appear in the other.
    qryTilgjengelige->Refresh();
    qryMedlemmer->Refresh();
}
