/*
 * Adds commands to the line popup, a discount button and a hand-out page to the order window, and
 * reacts to the model's signals. Menu commands reach the dialogs directly, while a saved line
 * arrives through lineSaved and LinjeLagret, which decides whether the same dialogs are needed.
 * FIArbeid is shared between the two paths: it is set while a serial number or complaint dialog
 * runs, so that a line saved meanwhile does not open another. The complaint dialog and the
 * hand-out frame are created on first use and then kept.
 */
#include "orderlinecommands.h"

#include "orderlinegrid.h"
#include "orderlinetools.h"
#include "ordermodel.h"
#include "ordrestatus.h"
#include "tfraordredelleveringframe.h"
#include "tfrmordrerabattdlg.h"
#include "tfrmordrereklamasjon.h"
#include "tfrmserienummer.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericframe.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace ostrel::orders {

using ostrel::ui::Guarded;

namespace {

// Sets flag for the lifetime of the scope.
struct TIArbeid {
    // Holds a reference to the caller's flag, so the flag must outlive the guard; the destructor
    // clears it on an early return or an exception too. It writes false rather than the earlier
    // value, so an inner guard on the same flag would end the outer one's protection early.
    explicit TIArbeid(bool& flag) : F(flag) { F = true; }
    ~TIArbeid() { F = false; }
    bool& F;
};

} // namespace

// The complaint toggle, the discount row and the page control may be null, and their features then
// fall away. The window, model, popup and view are used without a check and must exist.
TOrderLineCommands::TOrderLineCommands(QWidget* window, TOrderModel* model, QMenu* linePopup, TGridView* view,
                                       QAction* complaintOnReturn, QBoxLayout* discountRow, QTabWidget* pages)
    : QObject(window), FWindow(window), FModel(model), FView(view), FComplaintOnReturn(complaintOnReturn), FPages(pages)
{
    // The window is the parent of each action, which also makes it findable there by object name.
    // The action is added to the window as well as to the menu, so it belongs to both.
    const auto action = [window, linePopup](const char* name, const char* caption, bool toggle = false) {
        auto* a = new QAction(QString::fromUtf8(caption), window);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(toggle);
        window->addAction(a);
        linePopup->addAction(a);
        return a;
    };
    linePopup->addSeparator();
    pmiSerienummer = action("pmiSerienummer", "Oppgi/vis serienummer...");
    pmiReklamasjon = action("pmiReklamasjon", "Reklamasjon...");
    pmiFinnVarenr = action("pmiFinnVarenr", "Ordrelinje med varenummer...");
    pmiFinnLokasjon = action("pmiFinnLokasjon", "Ordrelinje med lokasjon...");
    pmiOpprinneligRekkefolge = action("pmiOpprinneligRekkefolge", "Sorter etter opprinnelig rekkefølge");
    pmiGrupperVaregruppe = action("pmiGrupperVaregruppe", "Gruppèr linjene på varegruppe", true);
    // Visibility depends on the current line, so it is worked out each time the menu opens instead
    // of on every move between lines.
    connect(linePopup, &QMenu::aboutToShow, this, [this] { PopupShown(); });
    connect(pmiSerienummer, &QAction::triggered, this, Guarded([this] { Serienummer(true); }));
    connect(pmiReklamasjon, &QAction::triggered, this, Guarded([this] { Reklamasjon(true); }));
    connect(pmiFinnVarenr, &QAction::triggered, this, Guarded([this] { FinnVarenr(); }));
    connect(pmiFinnLokasjon, &QAction::triggered, this, Guarded([this] { FinnLokasjon(); }));
    connect(pmiOpprinneligRekkefolge, &QAction::triggered, this, Guarded([this] { FView->SortByColumns({}); }));
    connect(pmiGrupperVaregruppe, &QAction::toggled, this,
            Guarded([this](bool on) { GroupByField(FView, QStringLiteral("Varegruppe"), on); }));
    connect(model, &TOrderModel::lineSaved, this, Guarded([this] { LinjeLagret(); }));

    btnOrdreRabatt = new QToolButton(window);
    btnOrdreRabatt->setObjectName(QStringLiteral("btnOrdreRabatt"));
    btnOrdreRabatt->setText(QStringLiteral("..."));
    btnOrdreRabatt->setToolTip(QStringLiteral("Oppgi en % rabatt som skal legges på alle linjer"));
    // Index 1 puts the button right after the row's first item.
    if (discountRow)
        discountRow->insertWidget(1, btnOrdreRabatt);
    connect(btnOrdreRabatt, &QToolButton::clicked, this, Guarded([this] { OrdreRabatt(); }));

    tsUtleveringButikk = new QWidget(window);
    tsUtleveringButikk->setObjectName(QStringLiteral("tsUtleveringButikk"));
    // The layout stays empty until VisUtlevering puts the frame in it, the first time the page is
    // shown.
    new QVBoxLayout(tsUtleveringButikk);
    if (pages) {
        pages->addTab(tsUtleveringButikk, QStringLiteral("Utlevering butikk"));
        connect(pages, &QTabWidget::currentChanged, this, Guarded([this] { VisUtlevering(); }));
    }
    connect(model, &TOrderModel::scrolled, this, Guarded([this] {
                VisUtlevering();
                // A new order starts without the kept complaint settings.
                if (frmOrdreReklamasjon)
                    frmOrdreReklamasjon->SetBrukPaaAlle(false);
            }));
}

int TOrderLineCommands::CurrentLine() const
{
    // A line being inserted counts as none, whatever its id field holds; a saved line being edited
    // still gives its id.
    TDataSet* l = FModel->Ordrelinje;
    if (!l->Active() || l->IsEmpty() || l->State() == TDataSetState::dsInsert)
        return 0;
    const TField* id = l->FindField(QStringLiteral("Ol_ID"));
    return id && !id->IsNull() ? id->AsInteger() : 0;
}

void TOrderLineCommands::PopupShown()
{
    TDataSet* l = FModel->Ordrelinje;
    const bool linje = l->Active() && !l->IsEmpty();
    const TField* serie = linje ? l->FindField(QStringLiteral("Va_OppgiSerienr")) : nullptr;
    pmiSerienummer->setVisible(serie && serie->AsInteger() != 0);
    pmiReklamasjon->setEnabled(CurrentLine() > 0);
}

// Lets the user register serial numbers for the current line. From the menu an article that is not
// flagged for serial numbers needs a confirmation first; after a save LinjeLagret has already
// tested the flag.
void TOrderLineCommands::Serienummer(bool fromMenu)
{
    TDataSet* l = FModel->Ordrelinje;
    if (!l->Active() || l->IsEmpty())
        return;
    const TField* serie = l->FindField(QStringLiteral("Va_OppgiSerienr"));
    if (fromMenu && !(serie && serie->AsInteger() != 0) &&
        Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Denne varen er i utgangspunktet ikke serienummer styrt. Vil du likevel registrere serienumre?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // The state is noted before CheckBrowseMode ends the edit, so that the line can be put back in
    // edit at the end. The id is fetched afterwards, because CurrentLine gives 0 for a line still
    // being inserted.
    const bool redigerte = l->State() == TDataSetState::dsEdit;
    l->CheckBrowseMode();
    const int olId = CurrentLine();
    if (olId <= 0)
        return;
    // Truncates toward zero: 2.7 delivered gives 2 and -2.7 gives -2.
    const int antall = int(std::trunc(l->FieldByName(QStringLiteral("Ol_Levert"))->Value().toDouble()));
    TIArbeid arbeid(FIArbeid);
    TfrmSerienummer dlg(FWindow);
    if (dlg.Execute(olId, antall, TSerienummerMode::snmCustomerOrderLine))
        dlg.Save();
    if (redigerte)
        l->Edit();
}

// Needs a saved line and throws otherwise, since the complaint is registered on the line's id.
// LinjeLagret checks for the id before it calls, so the message concerns the menu command.
void TOrderLineCommands::Reklamasjon(bool fromMenu)
{
    const int olId = CurrentLine();
    if (olId <= 0)
        throw Exception(QStringLiteral("Ordrelinjen må lagres før du kan registrere reklamasjoner på den"));
    // One instance serves all lines, because its "use for all" setting must carry over from one
    // line to the next. The scrolled handler resets that setting when the order changes.
    if (!frmOrdreReklamasjon)
        frmOrdreReklamasjon = new TfrmOrdreReklamasjon(FWindow);
    TIArbeid arbeid(FIArbeid);
    // The second argument is true from the menu, and after a save unless the settings are kept for
    // all lines. Execute runs in both cases; the refresh below it is what depends on fromMenu.
    if (frmOrdreReklamasjon->Execute(olId, fromMenu || !frmOrdreReklamasjon->GetBrukPaaAlle()) && fromMenu) {
        // Read again as saved; after a save the lines are being read already.
        FModel->Ordrelinje->Refresh();
        FModel->Ordrelinje->Locate(QStringLiteral("Ol_ID"), olId);
    }
}

void TOrderLineCommands::LinjeLagret()
{
    // A save made while one of these dialogs is open ends here.
    if (FIArbeid)
        return;
    TDataSet* l = FModel->Ordrelinje;
    const int olId = CurrentLine();
    if (olId <= 0)
        return;
    const double levert = l->FieldByName(QStringLiteral("Ol_Levert"))->Value().toDouble();
    if (FComplaintOnReturn && FComplaintOnReturn->isChecked() && levert < 0)
        Reklamasjon(false);
    const TField* serie = l->FindField(QStringLiteral("Va_OppgiSerienr"));
    // Returns count as positive here: -2 delivered needs two serial numbers, so a list of two asks
    // nothing and a list of one opens the dialog. The call is qualified because the member
    // function of the same name hides the free function that lists the numbers.
    const int antall = std::abs(int(std::trunc(levert)));
    if (serie && serie->AsInteger() != 0 && antall != 0 && ostrel::orders::Serienummer(olId).size() != antall)
        Serienummer(false);
}

void TOrderLineCommands::FinnVarenr()
{
    const std::optional<QString> nr = Dialogs().Input(QStringLiteral("Søk"), QStringLiteral("Oppgi varenummer"), QString(), false);
    if (!nr)
        return;
    FModel->Ordrelinje->Locate(QStringLiteral("Ol_Va_ID"), nr->trimmed(), TDataSet::loCaseInsensitive);
}

void TOrderLineCommands::FinnLokasjon()
{
    const std::optional<QString> lok = Dialogs().Input(QStringLiteral("Søk"), QStringLiteral("Oppgi lokasjon"), QString(), false);
    if (!lok)
        return;
    // Sorting first gathers the lines of one location. Without a location column in the view the
    // search still runs on the dataset.
    if (TGridColumn* kolonne = FView->ColumnByFieldName(QStringLiteral("Lokasjon")))
        FView->SortBy(kolonne, Qt::AscendingOrder);
    FModel->Ordrelinje->Locate(QStringLiteral("Lokasjon"), lok->trimmed(), TDataSet::loCaseInsensitive);
}

void TOrderLineCommands::OrdreRabatt()
{
    // A new order may have no row yet, so an empty dataset is let through while inserting and
    // meets the save-first message below.
    if (!FModel->Ordre->Active() || (FModel->Ordre->IsEmpty() && !FModel->Inserting()))
        return;
    if (FModel->OrdreLaast()) {
        ShowInformation(kOrdreLaastTekst);
        return;
    }
    if (FModel->Inserting())
        throw Exception(QStringLiteral("Du må lagre ordren først."));
    // Finishes a pending line edit before SettOrdreRabatt changes the lines, as they are read
    // again right after.
    FModel->Ordrelinje->CheckBrowseMode();
    TfrmOrdreRabattDlg dlg(FWindow);
    if (!dlg.Execute())
        return;
    SettOrdreRabatt(FModel->Value("Or_ID").toInt(), dlg.Rabatt);
    FModel->Ordrelinje->Refresh();
    for (TDataSet* t : {FModel->Total, FModel->TotalValuta})
        if (t->Active())
            t->Refresh();
    // Tells the listeners that the totals have changed, after the open total datasets have been
    // read again.
    Q_EMIT FModel->totalsChanged();
}

// Called on both page and order changes. It does nothing unless the page is in front, so moving
// through orders costs no reading for a hidden page; turning to the page catches up. An id of -1
// stands for no order.
void TOrderLineCommands::VisUtlevering()
{
    if (!FPages || FPages->currentWidget() != tsUtleveringButikk)
        return;
    if (!fraOrdreDelleveringFrame) {
        fraOrdreDelleveringFrame = CreateFrame<TfraOrdreDelleveringFrame>(tsUtleveringButikk);
        tsUtleveringButikk->layout()->addWidget(fraOrdreDelleveringFrame);
    }
    fraOrdreDelleveringFrame->Execute(FModel->HasOrder() ? FModel->Value("Or_ID").toInt() : -1);
}

} // namespace ostrel::orders
