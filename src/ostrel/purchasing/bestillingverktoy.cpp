/*
 * Hangs four commands on the purchase-order window and runs them against widgets it knows only by
 * registered class name and interface. The constructor builds the actions and buttons and ends in
 * UpdateCommands, which sets their visibility from the part registry. A command takes its input
 * from the current line, the order or a grid view, has the registry create the widget and casts it
 * to the interface it needs. Three of the widgets live only as long as the call; the statistics
 * window stays open and is fed again by FollowLine at each move to another line.
 */
#include "bestillingverktoy.h"

#include "bestillingmodel.h"
#include "tbestillingform.h"
#include "ui_tbestillingform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/articletoolinterfaces.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/purchaseorderinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using ostrel::ui::Guarded;

// The order of the choices is a contract with TAntall: Execute turns the chosen index straight
// into the enum, so a choice added or moved here must be moved there too. The base class is
// constructed before the members, so its constructor has to fill Choices for the four button
// pointers to be taken from it.
TfrmEtikettAntallDlg::TfrmEtikettAntallDlg(QWidget* parent)
    : TEtikettAntallDlg(parent, "frmEtikettAntallDlg", QStringLiteral("Utskrift av etiketter"),
                        {{"rbBestilt", QStringLiteral("Bestilt antall")},
                         {"rbLevert", QStringLiteral("Levert antall")},
                         {"rbMottak", QStringLiteral("Levert antall på aktivt varemottak")},
                         {"rbManuelt", QStringLiteral("Oppgi manuelt før utskrift")}},
                        0),
      rbBestilt(Choices[0]), rbLevert(Choices[1]), rbMottak(Choices[2]), rbManuelt(Choices[3])
{
}

std::optional<TfrmEtikettAntallDlg::TAntall> TfrmEtikettAntallDlg::Execute()
{
    const std::optional<int> valg = ExecuteChoice();
    if (!valg)
        return std::nullopt;
    // Index 0 becomes Bestilt and index 2 becomes Mottak; nothing checks the range, so there can
    // be no more choices than enum values.
    return TAntall(*valg);
}

namespace ostrel::purchasing {

const char* const TBestillingVerktoy::kEtikettClass = "TfrmVareEtikett";
const char* const TBestillingVerktoy::kPrislappClass = "TPrislappFraBestillingDlg";
const char* const TBestillingVerktoy::kStatistikkClass = "TfrmBestillingStatistikk";
const char* const TBestillingVerktoy::kReolClass = "TVelgReolForm";

// The shelf window is told no department by the purchase order: it starts with its own.
constexpr int kReolModus = 255;

namespace {

bool Registered(const char* className)
{
    return TPartRegistry::Contains(QString::fromLatin1(className));
}

} // namespace

// The window must already have its ui, its menu and its model, since the constructor reaches into
// all three. The commands are placed under the menu and the window, while this object is the
// context of the connections, so these end with it.
TBestillingVerktoy::TBestillingVerktoy(TBestillingForm* window) : QObject(window), FWindow(window)
{
    QMenu* menu = window->mnuBestilling;
    miBestillePrislapper = new QAction(QStringLiteral("Bestille prislapper"), menu);
    miBestillePrislapper->setObjectName(QStringLiteral("miBestillePrislapper"));
    // Goes in before the menu's first action. In an empty menu value(0) gives null, and
    // insertAction then appends.
    menu->insertAction(menu->actions().value(0), miBestillePrislapper);
    connect(miBestillePrislapper, &QAction::triggered, this, Guarded([this] { BestillePrislapper(); }));
    miUtskriftEtiketter = menu->addAction(QStringLiteral("Utskrift av etiketter..."));
    miUtskriftEtiketter->setObjectName(QStringLiteral("miUtskriftEtiketter"));
    connect(miUtskriftEtiketter, &QAction::triggered, this, Guarded([this] { UtskriftAvEtiketter(); }));

    dxBtnVisStatistikk = new QToolButton(window);
    dxBtnVisStatistikk->setObjectName(QStringLiteral("dxBtnVisStatistikk"));
    dxBtnVisStatistikk->setText(QStringLiteral("Vis statistikk"));
    // Inserted before the last item of the toolbar layout, so that whatever ends the row stays at
    // its end.
    window->ui->layVerktoy->insertWidget(window->ui->layVerktoy->count() - 1, dxBtnVisStatistikk);
    connect(dxBtnVisStatistikk, &QToolButton::clicked, this, Guarded([this] { VisStatistikk(); }));

    btnEndreLokasjon = new QPushButton(QStringLiteral("Endre lokasjon"), window);
    btnEndreLokasjon->setObjectName(QStringLiteral("btnEndreLokasjon"));
    window->ui->layEksternId->addWidget(btnEndreLokasjon);
    connect(btnEndreLokasjon, &QPushButton::clicked, this, Guarded([this] { EndreLokasjon(); }));

    // The statistics follow every move to another line.
    connect(window->model->Bestillingslinje, &TDataSet::currentChanged, this, [this] { FollowLine(); });
    // Runs last, since it touches all four commands created above.
    UpdateCommands();
}

void TBestillingVerktoy::UpdateCommands()
{
    miUtskriftEtiketter->setVisible(Registered(kEtikettClass));
    miBestillePrislapper->setVisible(Registered(kPrislappClass));
    dxBtnVisStatistikk->setVisible(Registered(kStatistikkClass));
    btnEndreLokasjon->setVisible(Registered(kReolClass));
    // The menu button is switched on here but never off: with neither class registered it keeps
    // the visibility it had.
    if (Registered(kEtikettClass) || Registered(kPrislappClass))
        FWindow->ui->btnMenyBestilling->setVisible(true);
}

// An empty string stands for no article, whether the lines are closed, there are none or the
// number is blank. EndreLokasjon stops on it, while FollowLine passes it on.
QString TBestillingVerktoy::CurrentArticle() const
{
    TDataSet* l = FWindow->model->Bestillingslinje;
    if (!l->Active() || l->IsEmpty())
        return {};
    return l->FieldByName(QStringLiteral("BL_Va_ID"))->AsString().trimmed();
}

void TBestillingVerktoy::UtskriftAvEtiketter()
{
    TDataSet* l = FWindow->model->Bestillingslinje;
    // A line still being edited is settled first, so that the labels are not made from a
    // half-finished row.
    l->CheckBrowseMode();
    if (!l->Active() || l->IsEmpty())
        throw Exception(QStringLiteral("Du kan ikke skrive ut, fordi det er ingen varelinjer registrert"));
    TfrmEtikettAntallDlg dlg(FWindow);
    const auto valg = dlg.Execute();
    if (!valg)
        return;
    // The order's own line grid is the source for three of the choices; Mottak replaces the view
    // and both field names together. For Manuelt the quantity field stays empty.
    QObject* view = FWindow->ui->dbgBestillingslinjeDBTableView1;
    QString va = QStringLiteral("BL_Va_ID"), antall;
    switch (*valg) {
    case TfrmEtikettAntallDlg::TAntall::Bestilt: antall = QStringLiteral("BL_Bestilt"); break;
    case TfrmEtikettAntallDlg::TAntall::Levert: antall = QStringLiteral("BL_Levert"); break;
    case TfrmEtikettAntallDlg::TAntall::Mottak: {
        // The receipt shown on the page "Mottak": its lines and their received quantity.
        QWidget* frame = FWindow->BottomPages->Frame(QStringLiteral("tsMottak"));
        // The receipt page may not have been built yet, so it is made on demand and its frame
        // asked for once more.
        if (!frame) {
            FWindow->BottomPages->MakePage(QStringLiteral("tsMottak"));
            frame = FWindow->BottomPages->Frame(QStringLiteral("tsMottak"));
        }
        // A missing frame and a frame without the grid both end as a null view, and so in the same
        // message.
        view = frame ? frame->findChild<TGridView*>(QStringLiteral("viewMottakslinje")) : nullptr;
        if (!view)
            throw Exception(QStringLiteral("Bestillingen har ikke noe aktivt varemottak"));
        va = QStringLiteral("Bl_Va_ID");
        antall = QStringLiteral("Bld_MottattAntall");
        break;
    }
    case TfrmEtikettAntallDlg::TAntall::Manuelt: break;
    }
    // Deleted when the method ends, also when an exception leaves it, although the window is
    // handed over at creation. A null widget and one without the label interface both make the
    // cast below null.
    std::unique_ptr<QWidget> etiketter(TPartRegistry::Create(QString::fromLatin1(kEtikettClass), FWindow));
    auto* skriv = dynamic_cast<IArticleLabelsFromGrid*>(etiketter.get());
    if (!skriv)
        throw Exception(QStringLiteral("Etikettutskrift er ikke tilgjengelig"));
    skriv->PrintFromGrid(view, va, antall, QString());
}

// Without an order, or when the created widget lacks the tool interface, nothing happens and no
// message is given, unlike the label command.
void TBestillingVerktoy::BestillePrislapper()
{
    if (!FWindow->model->HasOrder())
        return;
    std::unique_ptr<QWidget> dlg(TPartRegistry::Create(QString::fromLatin1(kPrislappClass), FWindow));
    if (auto* tool = dynamic_cast<IPurchaseOrderTool*>(dlg.get()))
        tool->Execute(FWindow);
}

void TBestillingVerktoy::VisStatistikk()
{
    // An open window is reused; a new one is made only after the pointer has been emptied.
    if (!FStatistikk) {
        QWidget* made = TPartRegistry::Create(QString::fromLatin1(kStatistikkClass), FWindow);
        auto* statistikk = dynamic_cast<IArticleStatisticsWindow*>(made);
        if (!statistikk) {
            // Nothing else holds the widget yet, so it is released here; delete accepts null.
            delete made;
            return;
        }
        // A window of its own beside the purchase order, freed when closed.
        made->setParent(FWindow, Qt::Window);
        statistikk->HideChoices();
        // FStatistikk is emptied either by this callback, when the window reports that it is
        // closed, or by QPointer when the widget is destroyed. After either, the next call builds
        // a new window.
        statistikk->SetClosed([this] { FStatistikk = nullptr; });
        FStatistikk = made;
    }
    // The article is set before the window is shown, so that it opens on the current line.
    FollowLine();
    FStatistikk->show();
    FStatistikk->raise();
}

// Runs at every currentChanged of the lines and does nothing until the statistics window exists.
// The window is brought to the front again at each move.
void TBestillingVerktoy::FollowLine()
{
    if (!FStatistikk)
        return;
    if (auto* statistikk = dynamic_cast<IArticleStatisticsWindow*>(FStatistikk.data())) {
        statistikk->ShowArticle(CurrentArticle());
        FStatistikk->raise();
    }
}

void TBestillingVerktoy::EndreLokasjon()
{
    const QString vaId = CurrentArticle();
    if (vaId.isEmpty())
        return;
    std::unique_ptr<QWidget> reol(TPartRegistry::Create(QString::fromLatin1(kReolClass), FWindow));
    if (auto* velg = dynamic_cast<IArticleInDepartment*>(reol.get()))
        velg->ShowMe(vaId, kReolModus);
}

} // namespace ostrel::purchasing
