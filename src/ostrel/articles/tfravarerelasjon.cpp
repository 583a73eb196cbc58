/*
 * Shows the table Varerelasjon from both ends: one list of rows where the article is the source,
 * one where it is the target, both editable. The owner calls SetMasterSource first and then
 * SetMasterField, which opens everything through SetActive; the two lists then follow the master's
 * current article. New rows are filled from that article and the type box, and every post is
 * checked against a relation to itself. The type dataset and the name cache FNames serve the
 * display of both lists.
 */
#include "tfravarerelasjon.h"

#include "articleframeparts.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/statements.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

// Replaces, rather than merges: the other variants first lose all relations they have as source,
// even when the article has none to give. With variants A1, A2 and A3, where A1 points to A2 and
// X, A3 gets A2 and X, while A2 gets only X. An article without a product matches no variant, so
// nothing is deleted or inserted.
const TStatement kCopyToVariants{{.Name = "TfraVarerelasjon.KopierTilVarianter",
                                  .SQL = R"(
            delete from Varerelasjon r using Vare a, Vare v
              where a.Va_ID = :A and a.Va_P_ID is not null and v.Va_P_ID = a.Va_P_ID and v.Va_ID <> a.Va_ID
                and r.Vrl_Fra_Va_ID = v.Va_ID;
            insert into Varerelasjon (Vrl_Fra_Va_ID, Vrl_Til_Va_ID, Vrl_Vrt_ID, Vrl_Faktor)
              select v.Va_ID, r.Vrl_Til_Va_ID, r.Vrl_Vrt_ID, r.Vrl_Faktor
                from Vare a join Vare v on v.Va_P_ID = a.Va_P_ID and v.Va_ID <> a.Va_ID
                join Varerelasjon r on r.Vrl_Fra_Va_ID = a.Va_ID
               where a.Va_ID = :A and r.Vrl_Til_Va_ID <> v.Va_ID;)",
                                  .Params = {{"A", TParamType::Text}}}};

// %1 is the column that must hold the article, %2 the first sort column. In the upper list
// Vrl_Fra_Va_ID is the same on every row, so the rows are in effect sorted by target and then
// type.
const QString kRelasjonSql = QStringLiteral(
    "select * from Varerelasjon where %1 = :Va_ID order by %2, Vrl_Fra_Va_ID, Vrl_Til_Va_ID, Vrl_Vrt_ID");

// Focus on a list hands the record commands to its dataset.
class TFocusWatch : public QObject {
public:
    TFocusWatch(QObject* parent, std::function<void()> entered) : QObject(parent), FEntered(std::move(entered)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            FEntered();
        // False lets the list handle the focus event itself as well; true would swallow it.
        return false;
    }

private:
    std::function<void()> FEntered;
};

} // namespace

TfraVarerelasjon::TfraVarerelasjon(QWidget* parent) : TfraGeneric(parent)
{
    // The key is source, target and type together, so the same two articles can be related several
    // times under different types. Both lists edit the same table and differ in which end NewRow
    // fills with the article.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryVareRelasjonFra",
                .SQL = kRelasjonSql.arg(QStringLiteral("Vrl_Fra_Va_ID"), QStringLiteral("Vrl_Fra_Va_ID")),
                .UpdatingTable = "Varerelasjon",
                .KeyFields = {"Vrl_Fra_Va_ID", "Vrl_Til_Va_ID", "Vrl_Vrt_ID"},
                .Events = {.BeforePost = [this](TDataSet& d) { RefuseSelfRelation(d); },
                           .OnNewRecord = [this](TDataSet& d) { NewRow(d, "Vrl_Fra_Va_ID"); }}},
               {.Name = "qryVareRelasjonTil",
                .SQL = kRelasjonSql.arg(QStringLiteral("Vrl_Til_Va_ID"), QStringLiteral("Vrl_Fra_Va_ID")),
                .UpdatingTable = "Varerelasjon",
                .KeyFields = {"Vrl_Fra_Va_ID", "Vrl_Til_Va_ID", "Vrl_Vrt_ID"},
                .Events = {.BeforePost = [this](TDataSet& d) { RefuseSelfRelation(d); },
                           .OnNewRecord = [this](TDataSet& d) { NewRow(d, "Vrl_Til_Va_ID"); }}},
               {.Name = "qryVareRelasjonType",
                .SQL = "select Vrt_ID, Vrt_Navn from VareRelasjonType order by Vrt_ID"}});
    qryVareRelasjonFra = sets[0];
    qryVareRelasjonTil = sets[1];
    qryVareRelasjonType = sets[2];

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lay->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Forvalgt relasjonstype ved nye registreringer"), this));
    lcVareRelasjonType = new QComboBox(this);
    lcVareRelasjonType->setObjectName(QStringLiteral("lcVareRelasjonType"));
    top->addWidget(lcVareRelasjonType, 1);
    btnSynkroniser = new QToolButton(this);
    btnSynkroniser->setObjectName(QStringLiteral("btnSynkroniser"));
    btnSynkroniser->setText(QStringLiteral("Synkroniser til ..."));
    btnSynkroniser->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnSynkroniser);
    pmiAlleVarianter = menu->addAction(QStringLiteral("alle varianter"));
    pmiAlleVarianter->setObjectName(QStringLiteral("pmiAlleVarianter"));
    pmiAlleVarianter->setToolTip(QStringLiteral("Bruk disse relasjonene på alle variantene"));
    btnSynkroniser->setMenu(menu);
    top->addWidget(btnSynkroniser);
    connect(pmiAlleVarianter, &QAction::triggered, this, ostrel::ui::Guarded([this] { SynkroniserAlleVarianter(); }));

    // Shows the type's name in place of its number. Locate moves the cursor of qryVareRelasjonType
    // whenever a cell is drawn, so no other code may count on that dataset's current row. With the
    // dataset closed or the type unknown, the raw number is shown.
    const auto typeColumn = [this](TGridView* view, const QString& nameField) {
        TGridColumn* type = view->ColumnByFieldName(QStringLiteral("Vrl_Vrt_ID"));
        type->OnGetDisplayText = [this, nameField](const QVariant& v) {
            return qryVareRelasjonType->Active() && qryVareRelasjonType->Locate(QStringLiteral("Vrt_ID"), v)
                       ? qryVareRelasjonType->FieldByName(nameField)->AsString()
                       : v.toString();
        };
        type->LookupItems = [this, nameField] {
            QList<std::pair<QVariant, QString>> items;
            for (qryVareRelasjonType->First(); !qryVareRelasjonType->Eof(); qryVareRelasjonType->Next())
                items.append({qryVareRelasjonType->FieldByName(QStringLiteral("Vrt_ID"))->Value(),
                              qryVareRelasjonType->FieldByName(nameField)->AsString()});
            return items;
        };
    };
    // Adds a second column on the same article number field, shown as the article's name through
    // FNames. It is not editable, since typing there would change the number.
    const auto nameColumn = [this](TGridView* view, const QString& name, const char* field) {
        TGridColumn* c = view->CreateColumn(name, QString::fromLatin1(field));
        c->SetCaption(QStringLiteral("Navn"));
        c->SetEditing(false);
        c->OnGetDisplayText = [this](const QVariant& v) { return FNames.Name(v.toString()); };
    };

    auto* upper = new QLabel(QStringLiteral("Varer som er relatert til denne varen:"), this);
    lay->addWidget(upper);
    viewFra = AddGridView(this, lay, "grVareRelasjonFra", "viewFra", qryVareRelasjonFra,
                          {{"Vrl_Til_Va_ID", QStringLiteral("Varenummer"), true},
                           {"Vrl_Vrt_ID", QStringLiteral("Relasjon"), true},
                           {"Vrl_Faktor", QStringLiteral("Faktor"), true}});
    nameColumn(viewFra, QStringLiteral("viewFraNavn"), "Vrl_Til_Va_ID");
    typeColumn(viewFra, QStringLiteral("Vrt_Navn"));
    lay->addWidget(new QLabel(QStringLiteral("Andre varer som får relasjon fra denne varen:"), this));
    viewTil = AddGridView(this, lay, "grVareRelasjonTil", "viewTil", qryVareRelasjonTil,
                          {{"Vrl_Fra_Va_ID", QStringLiteral("Varenummer"), true},
                           {"Vrl_Vrt_ID", QStringLiteral("Relasjon"), true},
                           {"Vrl_Faktor", QStringLiteral("Faktor"), true}});
    nameColumn(viewTil, QStringLiteral("viewTilNavn"), "Vrl_Fra_Va_ID");
    typeColumn(viewTil, QStringLiteral("Vrt_Navn"));

    // The field paired with each list is the article at the other end of the relation: the target
    // in the upper list, the source in the lower. Opening an article and dropping articles both
    // work on that one.
    for (auto [view, dataSet, field] : {std::tuple{viewFra, qryVareRelasjonFra, "Vrl_Til_Va_ID"},
                                        std::tuple{viewTil, qryVareRelasjonTil, "Vrl_Fra_Va_ID"}}) {
        auto* popup = new QMenu(this);
        popup->setObjectName(QStringLiteral("pm") + view->objectName());
        QAction* open = popup->addAction(QStringLiteral("Åpne vare"));
        // Dropping the first four letters, "view", turns viewFra into pmiAapneVareFra.
        open->setObjectName(QStringLiteral("pmiAapneVare") + view->objectName().mid(4));
        view->SetPopupMenu(popup);
        const QString column = QString::fromLatin1(field);
        // Structured bindings cannot be captured by name in C++17, so they are copied into
        // captures of their own; ds below serves the same purpose.
        connect(open, &QAction::triggered, this, ostrel::ui::Guarded([view = view, dataSet = dataSet, column] {
                    if (dataSet->Active() && !dataSet->IsEmpty())
                        TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), view, column);
                }));
        TDataSet* ds = dataSet;
        // The filter object is a child of the view and is deleted with it.
        view->installEventFilter(new TFocusWatch(view, [this, ds] { emit ListEntered(ds); }));
        // Articles dragged from another grid become relations of the list's side.
        AcceptDroppedArticles(view, dataSet, column);
    }
}

TfraVarerelasjon::~TfraVarerelasjon() = default;

void TfraVarerelasjon::SetMasterSource(TDataSet* master)
{
    FMaster = master;
}

void TfraVarerelasjon::SetMasterField(const QString& field)
{
    // FMaster is a QPointer, so this also catches a master that has been destroyed since it was
    // set.
    if (!FMaster)
        throw Exception(QStringLiteral("You must choose a datasource before setting this property"));
    FMasterField = field;
    SetActive(true);
}

bool TfraVarerelasjon::Active() const
{
    return qryVareRelasjonFra->Active();
}

void TfraVarerelasjon::SetActive(bool active)
{
    // Everything is closed first, also when activating, so a call with true reloads the types and
    // starts with an empty name cache.
    for (TDataSet* d : {qryVareRelasjonFra, qryVareRelasjonTil, qryVareRelasjonType})
        d->Close();
    FNames.Clear();
    if (!active || !FMaster)
        return;
    // The types are opened before the two lists, so that the relation column can show names from
    // its first drawing.
    qryVareRelasjonType->Open();
    ostrel::ui::BindLookup(lcVareRelasjonType, QStringLiteral("VareRelasjonType"));
    // Falls back to the first type when the binding leaves nothing chosen, so that new rows get a
    // type.
    if (lcVareRelasjonType->currentIndex() < 0 && lcVareRelasjonType->count() > 0)
        lcVareRelasjonType->setCurrentIndex(0);
    for (TDataSet* d : {qryVareRelasjonFra, qryVareRelasjonTil})
        OpenDetail(d, FMaster, FMasterField);
}

QString TfraVarerelasjon::Article() const
{
    // A missing, closed or empty master, or one without the field, gives an empty article number
    // instead of an error.
    const TField* f = FMaster && FMaster->Active() && !FMaster->IsEmpty() ? FMaster->FindField(FMasterField) : nullptr;
    return f ? f->AsString() : QString();
}

QVariant TfraVarerelasjon::DefaultType() const
{
    // Invalid when the box has no chosen entry; a new row's type is then left without a value.
    return lcVareRelasjonType->currentData();
}

void TfraVarerelasjon::NewRow(TDataSet& d, const char* articleField)
{
    // Only the shown article's own end is filled. For article 100 a new row in the lower list gets
    // 100 as its target, and the user enters the source.
    d.FieldByName(QString::fromLatin1(articleField))->SetValue(Article());
    d.FieldByName(QStringLiteral("Vrl_Vrt_ID"))->SetValue(DefaultType());
    d.FieldByName(QStringLiteral("Vrl_Faktor"))->SetValue(1);
}

void TfraVarerelasjon::RefuseSelfRelation(TDataSet& d)
{
    // Blanks around the number and upper or lower case do not count, so "ab1 " and "AB1" are the
    // same article. The exception is raised before the post, so the row is not written.
    if (d.FieldByName(QStringLiteral("Vrl_Fra_Va_ID"))->AsString().trimmed().compare(
            d.FieldByName(QStringLiteral("Vrl_Til_Va_ID"))->AsString().trimmed(), Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("En vare kan ikke ha relasjon til seg selv."));
}

void TfraVarerelasjon::SynkroniserAlleVarianter()
{
    if (!FMaster)
        throw Exception(QStringLiteral("Kan ikke synkronisere nå."));
    const QString article = Article();
    if (!article.isEmpty()) {
        // The copy reads the table and not the list, so a row still under edit must be settled
        // first to be included.
        qryVareRelasjonFra->CheckBrowseMode();
        // The delete and the insert belong together: without a transaction, a failing insert could
        // leave the variants stripped of their relations.
        TScopedTransaction tx(kMainConnection);
        // The product's other variants get the article's relations; a relation to the variant
        // itself is left out.
        kCopyToVariants.Exec({{QStringLiteral("A"), article}});
        tx.Commit();
        // Only the lower list can have changed. The variants' old relations to this article are
        // deleted and not recreated, as the article has none to itself; its own rows in the upper
        // list are untouched.
        qryVareRelasjonTil->Refresh();
    }
    ShowInformation(QStringLiteral("Fullført synkronisering til alle varianter"));
}
