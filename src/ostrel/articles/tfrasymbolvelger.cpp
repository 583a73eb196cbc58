/*
 * Lets the user pick symbols for an article by moving cards between two lists. Execute reads the
 * symbols with a mark for those linked to the article and deals them out to two memory datasets,
 * which from then on hold the choice; the card lists are drawn from them. Buttons, shortcuts and
 * the key filter all end in Flytt, which moves a row between the datasets and redraws both lists.
 * The database is not touched by a move: SaveVare writes the chosen set when the owner calls it.
 */
#include "tfrasymbolvelger.h"

#include "symbolkort.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/statements.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

// The ids travel as one text parameter in PostgreSQL's array form, for example {3,7,12}, and are
// cast to integer[] in the statement, so one call covers any number of symbols.
const TStatement kSave{{.Name = "TfraSymbolVelger.Lagre",
                        .SQL = "select dbo.LagreVareSymboler(:Va, cast(:Ids as integer[]))",
                        .Params = {{"Va", TParamType::Text}, {"Ids", TParamType::Text}}}};

} // namespace

TfraSymbolVelger::TfraSymbolVelger(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraSymbolVelger"));
    // The article is matched in the join condition, so symbols without a link stay in the result
    // with Valgt false. An empty number matches no link and gives them all as not chosen.
    qrySymboler = BuildDataSet(this, {.Name = "qrySymboler",
                                      .SQL = "select s.Sym_Id, s.Sym_Syk_Id, s.Sym_Navn, k.Syk_Navn, s.Sym_Filnavn,\n"
                                             "  (vs.Vas_Sym_Id is not null) as Valgt\n"
                                             "from Symbol s\n"
                                             "left join Symbolkategori k on k.Syk_Id = s.Sym_Syk_Id\n"
                                             "left join VareSymbol vs on vs.Vas_Sym_Id = s.Sym_Id and vs.Vas_Va_Id = :Va_ID\n"
                                             "order by s.Sym_Syk_Id, s.Sym_Id"});
    // These two have no SQL and are filled by Execute. They get their fields from the same
    // function, so a row fits in either when it is moved.
    memSymbolIkkeValgt = BuildDataSet(this, {.Name = "memSymbolIkkeValgt"});
    memSymbolValgt = BuildDataSet(this, {.Name = "memSymbolValgt"});
    DeklarerSymbolFelter(*memSymbolIkkeValgt);
    DeklarerSymbolFelter(*memSymbolValgt);

    auto* lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Ikke valgt:"), this), 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("Valgt:"), this), 0, 2);
    lvIkkeValgt = LagSymbolKortliste(this, "lvIkkeValgt");
    lvValgt = LagSymbolKortliste(this, "lvValgt");
    lay->addWidget(lvIkkeValgt, 1, 0);
    lay->addWidget(lvValgt, 1, 2);

    actVelg = new QAction(QStringLiteral("Velg"), this);
    actVelg->setObjectName(QStringLiteral("actVelg"));
    actVelg->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
    // The shortcut works while the focus is on the frame or a widget inside it, so the keys stay
    // free for other parts of the window.
    actVelg->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actVelg->setToolTip(QStringLiteral("Du kan også velge med Ctrl + høyre piltast"));
    actIkkeVelg = new QAction(QStringLiteral("Ikke velg"), this);
    actIkkeVelg->setObjectName(QStringLiteral("actIkkeVelg"));
    actIkkeVelg->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
    actIkkeVelg->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actIkkeVelg->setToolTip(QStringLiteral("Du kan også velge bort med Ctrl + venstre piltast"));
    // The actions must be added to the frame itself for their shortcuts to be tied to it.
    addAction(actVelg);
    addAction(actIkkeVelg);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    btnVelg = new QToolButton(this);
    btnVelg->setObjectName(QStringLiteral("btnVelg"));
    // The default action gives the button its text, tooltip and enabled state, so UpdateActions
    // needs to deal with the action alone.
    btnVelg->setDefaultAction(actVelg);
    btnIkkeVelg = new QToolButton(this);
    btnIkkeVelg->setObjectName(QStringLiteral("btnIkkeVelg"));
    btnIkkeVelg->setDefaultAction(actIkkeVelg);
    buttons->addWidget(btnVelg);
    buttons->addWidget(btnIkkeVelg);
    buttons->addStretch();
    lay->addLayout(buttons, 1, 1);

    connect(actVelg, &QAction::triggered, this, ostrel::ui::Guarded([this] { Velg(); }));
    connect(actIkkeVelg, &QAction::triggered, this, ostrel::ui::Guarded([this] { IkkeVelg(); }));
    // The filter sees the key presses before the lists handle them.
    lvIkkeValgt->installEventFilter(this);
    lvValgt->installEventFilter(this);
    connect(lvIkkeValgt, &QListWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(lvValgt, &QListWidget::currentItemChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

TfraSymbolVelger::~TfraSymbolVelger() = default;

// Ctrl+Right and Ctrl+Left reach the lists as keys when the shortcuts do not take them first
// (the lists use the arrows themselves).
bool TfraSymbolVelger::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl must be the sole modifier; Ctrl+Shift+Right, for one, goes on to the list. The key
        // counts as handled even when the action is disabled, so that the list does not move its
        // current card instead.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
            QAction* action = key->key() == Qt::Key_Right ? actVelg : actIkkeVelg;
            if (action->isEnabled())
                action->trigger();
            return true;
        }
    }
    return TfraGeneric::eventFilter(watched, event);
}

void TfraSymbolVelger::Execute(const QString& vaId)
{
    FVaId = vaId;
    // Both memory sets are closed and reopened before the fill, so that it starts without the rows
    // of the previous article.
    for (TDataSet* list : {memSymbolIkkeValgt, memSymbolValgt}) {
        list->Close();
        list->Open();
    }
    qrySymboler->Close();
    qrySymboler->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qrySymboler->Open();
    for (qrySymboler->First(); !qrySymboler->Eof(); qrySymboler->Next())
        LeggTilSymbol(qrySymboler->FieldByName(QStringLiteral("Valgt"))->Value().toBool() ? *memSymbolValgt : *memSymbolIkkeValgt,
                      *qrySymboler);
    // The query is just the source of the fill; later moves are made in the memory sets, and it is
    // not read again until the next Execute.
    qrySymboler->Close();
    VisSymbolKort(lvIkkeValgt, *memSymbolIkkeValgt);
    VisSymbolKort(lvValgt, *memSymbolValgt);
    UpdateActions();
}

void TfraSymbolVelger::Velg()
{
    Flytt(lvIkkeValgt, memSymbolIkkeValgt, memSymbolValgt);
}

void TfraSymbolVelger::IkkeVelg()
{
    Flytt(lvValgt, memSymbolValgt, memSymbolIkkeValgt);
}

// Moves the current card's symbol, found by the id stored in its user data, and leaves the card
// lists as they are when FlyttSymbol returns false. Row and id are taken before the redraw, as the
// item may not survive it. If the last of four cards (row 3) is moved, three remain and qMin(3, 2)
// makes row 2 current. When the only card is moved the source list has no current card, and its
// action is disabled.
void TfraSymbolVelger::Flytt(QListWidget* fromCards, TDataSet* from, TDataSet* to)
{
    QListWidgetItem* item = fromCards->currentItem();
    if (!item)
        return;
    const int row = fromCards->currentRow();
    const int symId = item->data(Qt::UserRole).toInt();
    if (!FlyttSymbol(*from, *to, symId))
        return;
    QListWidget* toCards = fromCards == lvIkkeValgt ? lvValgt : lvIkkeValgt;
    VisSymbolKort(fromCards, *from);
    VisSymbolKort(toCards, *to);
    // The next card of the source list becomes current, so the key can be pressed again.
    if (fromCards->count() > 0)
        fromCards->setCurrentRow(qMin(row, fromCards->count() - 1));
    toCards->setCurrentRow(toCards->count() - 1);
    UpdateActions();
}

// A move needs a current card in the list it starts from, so each action follows its own list.
void TfraSymbolVelger::UpdateActions()
{
    actVelg->setEnabled(lvIkkeValgt->currentItem() != nullptr);
    actIkkeVelg->setEnabled(lvValgt->currentItem() != nullptr);
}

// With no article there is nothing to write to, so the call returns at once. The ids are read by
// row and column index from the memory set, which leaves its current row alone. With nothing
// chosen the statement still runs, with {} as an empty array.
void TfraSymbolVelger::SaveVare()
{
    if (FVaId.isEmpty())
        return;
    QStringList ids;
    const int id = memSymbolValgt->FieldByName(QStringLiteral("Sym_Id"))->Index();
    for (int r = 0; r < memSymbolValgt->RecordCount(); ++r)
        ids << QString::number(memSymbolValgt->CellValue(r, id).toInt());
    kSave.Exec({{QStringLiteral("Va"), FVaId},
                {QStringLiteral("Ids"), QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}')}});
}
