#include "varespraak.h"

#include "vareattributter.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QFormLayout>
#include <QLabel>
#include <QKeyEvent>
#include <optional>

namespace {

const TStatement kLanguages{{.Name = "TVareSpraak.Spraak",
                             .SQL = "select Spr_ID, Spr_ID || ' - ' || coalesce(Spr_Navn, '') from Spraak order by Spr_ID"}};

// The grid's size as a layout takes it, and the font and style it was measured in.
struct TGridSize {
    QSize Hint, MinimumHint, Minimum, Maximum;
    QSizePolicy Policy;
    QString Key;
};

// Font, style object and vertical DPI all affect the grid's hints. A change in one of them gives
// another key, and the stored size no longer counts.
QString GridSizeKey(const QWidget* page)
{
    return page->font().key() + QLatin1Char('|') + QString::number(quintptr(page->style()), 16) + QLatin1Char('|') +
           QString::number(page->logicalDpiY());
}

std::optional<TGridSize>& GridSizes()
{
    static std::optional<TGridSize> known;
    return known;
}

const TGridSize* KnownGridSize(const QWidget* page)
{
    const std::optional<TGridSize>& known = GridSizes();
    // The pointer leads into the shared value, which NoteGridSize can overwrite, so use it at once
    // and don't keep it.
    return known && known->Key == GridSizeKey(page) ? &*known : nullptr;
}

// Holds the grid's place with its size hints until the grid is made.
class TGridStandIn : public QWidget {
public:
    TGridStandIn(const TGridSize& size, QWidget* parent) : QWidget(parent), FSize(size)
    {
        setObjectName(QStringLiteral("cxgrVareSpraakPlass"));
        setSizePolicy(size.Policy);
        setMinimumSize(size.Minimum);
        setMaximumSize(size.Maximum);
    }
    QSize sizeHint() const override { return FSize.Hint; }
    QSize minimumSizeHint() const override { return FSize.MinimumHint; }

private:
    TGridSize FSize;
};

} // namespace

TVareSpraak::TVareSpraak(TDataSet* vare, QWidget* page) : QObject(page), FVare(vare), FPage(page)
{
    setObjectName(QStringLiteral("VareSpraak"));
    qryVareSpraak = BuildDataSet(
        vare->parent(), // beside its master
        {.Name = QStringLiteral("qryVareSpraak"),
         .SQL = QStringLiteral("select Vas_Va_Id, Vas_Spr_Id, Vas_Navn from VareSpraak where Vas_Va_Id = :Va_ID order by Vas_Spr_Id"),
         .UpdatingTable = QStringLiteral("VareSpraak"),
         .KeyFields = {QStringLiteral("Vas_Va_Id"), QStringLiteral("Vas_Spr_Id")},
         .Master = QStringLiteral("Vare"),
         .MasterFields = {QStringLiteral("Va_ID")},
         .Events = {.BeforePost = [this](TDataSet&) { BeforePost(); },
                    .OnNewRecord = [this](TDataSet& d) {
                        // A new row gets the article's number here, as the user can't type it:
                        // that column is closed for editing in MakeGrid.
                        d.FieldByName(QStringLiteral("Vas_Va_Id"))->SetValue(FVare->FieldByName(QStringLiteral("Va_ID"))->Value());
                    }}});

    // The cast is unchecked: page must already have a QFormLayout.
    auto* form = static_cast<QFormLayout*>(page->layout());
    auto* heading = new QLabel(QStringLiteral("Her kan du legge til oversettelser for varenavnet"), page);
    heading->setObjectName(QStringLiteral("lblVareSpraak"));
    form->addRow(heading);
    // The first page in the process, or one with another font or style, finds no size and makes
    // its grid straight away.
    if (const TGridSize* size = KnownGridSize(page)) {
        FStandIn = new TGridStandIn(*size, page);
        form->addRow(FStandIn);
    } else
        MakeGrid();
}

void TVareSpraak::MakeGrid()
{
    if (viewVareSpraak)
        return;
    auto* grid = new TGrid(FPage, QStringLiteral("cxgrVareSpraak"));
    viewVareSpraak = grid->AddView(QStringLiteral("viewVareSpraak"));
    const QList<TGridColumn*> columns = viewVareSpraak->AddColumns(
        {{"Vas_Va_Id", "Varenr."}, {"Vas_Spr_Id", "Språk"}, {"Vas_Navn", "Oversettelse"}}, true);
    columns[0]->SetEditing(false); // the article's own number
    columns[1]->LookupItems = [] {
        return ostrel::articles::ValgListe(kLanguages);
    };
    viewVareSpraak->SetAppendPastLastRow(true);
    viewVareSpraak->SetDataSet(qryVareSpraak);
    auto* form = static_cast<QFormLayout*>(FPage->layout());
    if (FStandIn) {
        delete form->replaceWidget(FStandIn, grid);
        delete FStandIn;
        FStandIn = nullptr;
    } else
        form->addRow(grid);

    // The filter is needed for the Delete key to reach SlettOversettelse.
    viewVareSpraak->installEventFilter(this);
}

void TVareSpraak::NoteGridSize()
{
    // A size that still fits the page's key is kept; only a missing or outdated one is measured
    // again.
    if (!viewVareSpraak || KnownGridSize(FPage))
        return;
    auto* grid = FPage->findChild<TGrid*>(QStringLiteral("cxgrVareSpraak"));
    // A grid whose height depended on its width could not be described by fixed hints, so it would
    // not be noted.
    if (grid && !grid->hasHeightForWidth())
        GridSizes() = TGridSize{grid->sizeHint(), grid->minimumSizeHint(), grid->minimumSize(), grid->maximumSize(),
                                grid->sizePolicy(), GridSizeKey(FPage)};
}

bool TVareSpraak::eventFilter(QObject* watched, QEvent* event)
{
    // Delete together with Shift, Ctrl or another modifier passes on to the view as usual.
    if (watched == viewVareSpraak && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        ostrel::ui::RunGuarded([this] { SlettOversettelse(); });
        // Reported as handled, whatever the user answered, so the view doesn't act on the same key
        // press.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TVareSpraak::SlettOversettelse()
{
    if (!qryVareSpraak->Active() || qryVareSpraak->IsEmpty())
        return;
    // A row not yet written is simply dropped, with no question and nothing to delete in the
    // table.
    if (qryVareSpraak->State() == TDataSetState::dsInsert) {
        qryVareSpraak->Cancel();
        return;
    }
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette oversettelsen?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    qryVareSpraak->CheckBrowseMode();
    qryVareSpraak->Delete();
}

// Collects the faults of the row and throws them as one message, a line for each, so the user sees
// them together. The exception is what keeps the row from being written.
void TVareSpraak::BeforePost()
{
    QStringList faults;
    const QString language = qryVareSpraak->FieldByName(QStringLiteral("Vas_Spr_Id"))->AsString().trimmed();
    if (language.isEmpty())
        faults << QStringLiteral("Du må velge språk for oversettelsen");
    // Emptiness is tested on the trimmed text but length on the text as typed, so 48 letters and 3
    // trailing spaces make 51 and are refused.
    if (qryVareSpraak->FieldByName(QStringLiteral("Vas_Navn"))->AsString().trimmed().isEmpty())
        faults << QStringLiteral("Du må oppgi oversettelsen");
    else if (qryVareSpraak->FieldByName(QStringLiteral("Vas_Navn"))->AsString().size() > 50)
        faults << QStringLiteral("Oversettelsen kan ikke være lengre enn 50 tegn");
    // RecNo counts from 1 and CellValue's rows from 0: record 3 is row 2. The row being written is
    // skipped, or it would be its own duplicate.
    const int current = qryVareSpraak->RecNo() - 1;
    const int column = qryVareSpraak->FieldByName(QStringLiteral("Vas_Spr_Id"))->Index();
    // Without a language there is nothing to compare, and the loop doesn't start.
    for (int row = 0; !language.isEmpty() && row < qryVareSpraak->RecordCount(); ++row)
        if (row != current && qryVareSpraak->CellValue(row, column).toString().trimmed().compare(language, Qt::CaseInsensitive) == 0) {
            faults << QStringLiteral("Varen har allerede en oversettelse på språket %1").arg(language);
            break;
        }
    if (!faults.isEmpty())
        throw Exception(faults.join(QLatin1Char('\n')));
}
