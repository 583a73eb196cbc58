/*
 * Edits the component rows of the article the master dataset stands on. A changed component number
 * goes to ComponentChanged, which reads the structure below it and lets SjekkDelvare judge whether
 * the article would end up inside itself. A refusal is shared through FRefused: BeforePost aborts
 * while it is set, the handling of dropped articles can ask for it, and a queued call cancels the
 * row and clears it.
 */
#include "tfradelvare.h"

#include "articleframeparts.h"
#include "varemaalrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

// Starts with the component rows of C and goes on with those of each component found. The union
// drops rows already found, so the walk ends even when the stored rows form a circle. With upper
// on both columns, a number gives the same hash key whether it stands as h or d.
const TStatement kTree{{.Name = "TfraDelvare.Tre",
                        .SQL = R"(with recursive e(h, d) as (
  select Dv_Hoved_Va_ID, Dv_Delvare_Va_ID from Delvare where Dv_Hoved_Va_ID = :C
  union select d.Dv_Hoved_Va_ID, d.Dv_Delvare_Va_ID from Delvare d join e on d.Dv_Hoved_Va_ID = e.d)
select upper(h) as h, upper(d) as d from e)",
                        .Params = {{"C", TParamType::Text}}}};

// Indexed by bit number, not by value: the last text belongs to bit 4, which is the value 16.
const char* const kFlags[] = {"Ikke i bruk", "Ikke i bruk", "Ikke i bruk", "Ikke i bruk", "Skal ikke skrives ut"};

} // namespace

TfraDelvare::TfraDelvare(QWidget* parent) : TfraGeneric(parent)
{
    qryDelvare = BuildDataSet(
        this, {.Name = "qryDelvare",
               .SQL = "select * from Delvare where Dv_Hoved_Va_ID = :Va_ID order by Dv_Delvare_Va_ID",
               .UpdatingTable = "Delvare",
               .KeyFields = {"Dv_Hoved_Va_ID", "Dv_Delvare_Va_ID"},
               .Events = {.BeforePost = [this](TDataSet&) {
                              // The refused row stays in edit until the queued cancel runs. A post
                              // that comes in between is stopped here.
                              if (FRefused)
                                  Abort();
                          },
                          .OnNewRecord = [this](TDataSet& d) {
                              // This half of the key comes from the master's current row, so a new
                              // component belongs to the article shown. The user fills in the
                              // other half.
                              d.FieldByName(QStringLiteral("Dv_Hoved_Va_ID"))->SetValue(MainArticle());
                              d.FieldByName(QStringLiteral("Dv_IkkeTaMedDelVarer"))->SetValue(0);
                              d.FieldByName(QStringLiteral("Dv_Utskriftsregel"))->SetValue(0);
                          }}});
    qryDelvare->DeclareField(QStringLiteral("Dv_Delvare_Va_ID"))->OnChange = [this](TField& f) { ComponentChanged(f); };

    auto* lay = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Her angir du hvilke varer (komponenter) den aktuelle varen består av. Når et "
                                           "hovednummer tastes i ordrevinduet legges disse varene automatisk inn."),
                            this);
    note->setObjectName(QStringLiteral("lblDelvare"));
    note->setWordWrap(true);
    lay->addWidget(note);
    viewDelvare = AddGridView(this, lay, "grDelvare", "viewDelvare", qryDelvare,
                              {{"Dv_Delvare_Va_ID", QStringLiteral("Varenummer"), true},
                                {"Dv_Antall", QStringLiteral("Antall"), true},
                               {"Dv_Pris", QStringLiteral("Pris"), true},
                               {"Dv_IkkeTaMedDelVarer", QStringLiteral("Ikke med delvarer"), true},
                               {"Dv_Utskriftsregel", QStringLiteral("Utskriftsregel"), true}});
    viewDelvare->ColumnByFieldName(QStringLiteral("Dv_Delvare_Va_ID"))->EditMask = QStringLiteral(">cccccccccccccc;0; ");
    // The component's name beside its number; a number that is no article shows no name.
    TGridColumn* navn = viewDelvare->CreateColumn(QStringLiteral("viewDelvareNavn"), QStringLiteral("Dv_Delvare_Va_ID"));
    navn->SetCaption(QStringLiteral("Navn"));
    navn->SetEditing(false);
    navn->OnGetDisplayText = [this](const QVariant& v) { return FNames.Name(v.toString()); };
    TGridColumn* rule = viewDelvare->ColumnByFieldName(QStringLiteral("Dv_Utskriftsregel"));
    rule->OnGetDisplayText = [](const QVariant& v) {
        QStringList set;
        // Tests one bit at a time: 16 shows only the last text, and 17 shows the first and the
        // last with a comma between.
        for (int bit = 0; bit < 5; ++bit)
            if (v.toInt() & (1 << bit))
                set << QString::fromUtf8(kFlags[bit]);
        return set.join(QStringLiteral(", "));
    };
    rule->LookupItems = [] {
        // The list offers just 0 and 16. Other bits in a stored value still show through the
        // display text above.
        return QList<std::pair<QVariant, QString>>{{0, QString()}, {16, QString::fromUtf8(kFlags[4])}};
    };
    // Articles dragged from another grid become components; the structure check refuses a
    // component that would contain the article.
    AcceptDroppedArticles(viewDelvare, qryDelvare, QStringLiteral("Dv_Delvare_Va_ID"), [this] { return FRefused; });
    pmDelvare = new QMenu(this);
    pmDelvare->setObjectName(QStringLiteral("pmDelvare"));
    pmiAapneVare = pmDelvare->addAction(QStringLiteral("Åpne vare"));
    pmiAapneVare->setObjectName(QStringLiteral("pmiAapneVare"));
    viewDelvare->SetPopupMenu(pmDelvare);
    connect(pmDelvare, &QMenu::aboutToShow, this, [this] { pmiAapneVare->setEnabled(qryDelvare->Active() && !qryDelvare->IsEmpty()); });
    connect(pmiAapneVare, &QAction::triggered, this, ostrel::ui::Guarded([this] { OpenArticle(); }));
}

TfraDelvare::~TfraDelvare() = default;

void TfraDelvare::SetMaster(TDataSet* master)
{
    // Names looked up for the previous article's components are dropped, so that they are read
    // anew for this one.
    FNames.Clear();
    OpenDetail(qryDelvare, master, QStringLiteral("Va_ID"));
}

// Gives an empty string when there is no master, when it is closed or without rows, or when it has
// no Va_ID field.
QString TfraDelvare::MainArticle() const
{
    const TDataSet* m = qryDelvare->Master();
    const TField* f = m && m->Active() && !m->IsEmpty() ? m->FindField(QStringLiteral("Va_ID")) : nullptr;
    return f ? f->AsString() : QString();
}

void TfraDelvare::ComponentChanged(TField& field)
{
    // Each new number is judged afresh, so an earlier refusal does not stick to it. An emptied
    // field returns without any check.
    FRefused = false;
    const QString component = field.AsString().trimmed();
    if (component.isEmpty())
        return;
    TDelvareSjekk result = TDelvareSjekk::Ok;
    try {
        // Every component row below the new component, read in one statement.
        const std::unique_ptr<TDataSet> edgesRows = kTree.Open({{QStringLiteral("C"), component}});
        TDataSet& edges = *edgesRows;
        // Maps an article to its direct components. Say A contains B and the user types A as a
        // component of B: the map then holds A with B below it, so the check can find the main
        // article B under A and refuse.
        QHash<QString, QStringList> below;
        for (edges.First(); !edges.Eof(); edges.Next())
            below[edges.FieldByName(QStringLiteral("h"))->AsString()] << edges.FieldByName(QStringLiteral("d"))->AsString();
        result = SjekkDelvare(MainArticle(), component, [&below](const QString& a) { return below.value(a); });
    } catch (const EAbort&) {
        // An abort is no read error, so it goes on to the caller without a message.
        throw;
    } catch (const std::exception& e) {
        // The structure could not be read: nothing is stored on a guess.
        ShowError(ExceptionMessage(e));
        // Any result other than Ok leads to the cancel below. FRefused is set already here so that
        // the warning about a circle is not shown on top of the read error.
        result = TDelvareSjekk::Rekursjon;
        FRefused = true;
    }
    if (result == TDelvareSjekk::SegSelv)
        ShowWarning(QStringLiteral("En vare kan ikke inneholde seg selv."));
    else if (result == TDelvareSjekk::Rekursjon && !FRefused)
        ShowWarning(QStringLiteral("Dette nummeret fører til en uendelig undervaregruppe kjede.\r(Rekursjon)"));
    if (result != TDelvareSjekk::Ok) {
        FRefused = true;
        // The row's edit is dropped once the editor has let go of it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Runs from the event loop, when the row may already have been left, so only an
                // edit or insert still open is cancelled. The flag is cleared after the cancel,
                // which lets later rows be posted.
                if (qryDelvare->State() == TDataSetState::dsEdit || qryDelvare->State() == TDataSetState::dsInsert)
                    qryDelvare->Cancel();
                FRefused = false;
            },
            Qt::QueuedConnection);
        return;
    }
    FNames.Name(component); // read now, shown with the row
}

void TfraDelvare::OpenArticle()
{
    // The menu item's state is refreshed only when the menu opens, so the same condition is tested
    // again here.
    if (!qryDelvare->Active() || qryDelvare->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), viewDelvare, QStringLiteral("Dv_Delvare_Va_ID"));
}
