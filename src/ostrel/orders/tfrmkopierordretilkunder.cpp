/*
 * Copies one order to a chosen set of departments and then lists the orders that were made. The
 * dialog has two stages in the same window: SetOr_ID fills the list of departments, and after a
 * successful Copy the result panel takes its place. Whether the result panel is shown is the state
 * that OKBtnClick and UpdateOk go by, so no separate flag is kept. FResult holds the new orders
 * for the catalogue, and the rows of the result list hold their numbers for OpenOrder.
 */
#include "tfrmkopierordretilkunder.h"

#include "core/dialogs.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel::orders;
using ostrel::ui::Guarded;

TfrmKopierOrdreTilKunder::TfrmKopierOrdreTilKunder(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmKopierOrdreTilKunder"));
    setWindowTitle(QStringLiteral("Kopiere ordre til flere Avdelinger"));
    auto* layout = new QVBoxLayout(this);
    auto* forklaring = new QGroupBox(QStringLiteral("Forklaring:"), this);
    forklaring->setObjectName(QStringLiteral("gbForklaring"));
    auto* fl = new QVBoxLayout(forklaring);
    for (const char* text : {"Denne rutinen kopierer valgte ordre til alle avdelingen som velges fra listen nedenfor.",
                             "Levert antall settes til 0"}) {
        auto* l = new QLabel(QString::fromUtf8(text), forklaring);
        l->setWordWrap(true);
        fl->addWidget(l);
    }
    layout->addWidget(forklaring);

    pnlValg = new QWidget(this);
    pnlValg->setObjectName(QStringLiteral("pnlValg"));
    auto* vl = new QVBoxLayout(pnlValg);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(new QLabel(QStringLiteral("Avdelinger:"), pnlValg));
    clbAvdelinger = new QListWidget(pnlValg);
    clbAvdelinger->setObjectName(QStringLiteral("clbAvdelinger"));
    vl->addWidget(clbAvdelinger);
    auto* velg = new QHBoxLayout;
    sbtnVelgAlle = new QPushButton(QStringLiteral("Velg Alle"), pnlValg);
    sbtnVelgAlle->setObjectName(QStringLiteral("sbtnVelgAlle"));
    sbtnFjernAlle = new QPushButton(QStringLiteral("Fjern alle"), pnlValg);
    sbtnFjernAlle->setObjectName(QStringLiteral("sbtnFjernAlle"));
    velg->addWidget(sbtnVelgAlle);
    velg->addWidget(sbtnFjernAlle);
    velg->addStretch();
    vl->addLayout(velg);
    layout->addWidget(pnlValg);

    pnlResultat = new QWidget(this);
    pnlResultat->setObjectName(QStringLiteral("pnlResultat"));
    auto* rl = new QVBoxLayout(pnlResultat);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(new QLabel(QStringLiteral("Følgende ordre er opprettet/oppdatert."), pnlResultat));
    grdResultat = new QTreeWidget(pnlResultat);
    grdResultat->setObjectName(QStringLiteral("grdResultat"));
    grdResultat->setRootIsDecorated(false);
    grdResultat->setHeaderLabels({QStringLiteral("Ordrenr"), QStringLiteral("Kundenr"), QStringLiteral("Avdeling"),
                                  QStringLiteral("Ant. linjer")});
    // With this policy Qt builds the context menu from the widget's own actions, so adding
    // pmiAapneOrdre below is enough.
    grdResultat->setContextMenuPolicy(Qt::ActionsContextMenu);
    pmiAapneOrdre = new QAction(QStringLiteral("Åpne ordre"), grdResultat);
    pmiAapneOrdre->setObjectName(QStringLiteral("pmiAapneOrdre"));
    grdResultat->addAction(pmiAapneOrdre);
    rl->addWidget(grdResultat);
    // Hidden explicitly so that isVisibleTo reports false and the dialog starts in the choosing
    // stage.
    pnlResultat->setVisible(false);
    layout->addWidget(pnlResultat);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);

    auto* knapper = new QHBoxLayout;
    btnShowResultInCatalog = new QPushButton(QStringLiteral("Vis disse i katalogen nå"), this);
    btnShowResultInCatalog->setObjectName(QStringLiteral("btnShowResultInCatalog"));
    btnShowResultInCatalog->setEnabled(false);
    knapper->addWidget(btnShowResultInCatalog);
    knapper->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    knapper->addWidget(OKBtn);
    knapper->addWidget(CancelBtn);
    layout->addLayout(knapper);
    resize(420, 480);

    connect(sbtnVelgAlle, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(sbtnFjernAlle, &QPushButton::clicked, this, [this] { TickAll(false); });
    // Covers ticks made by the user. Changes made in code block this signal and call UpdateOk
    // themselves.
    connect(clbAvdelinger, &QListWidget::itemChanged, this, [this] { UpdateOk(); });
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(grdResultat, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { OpenOrder(); }));
    connect(pmiAapneOrdre, &QAction::triggered, this, Guarded([this] { OpenOrder(); }));
    connect(btnShowResultInCatalog, &QPushButton::clicked, this, Guarded([this] { ShowResultInCatalog(); }));
}

// Loads the departments for the order, all unticked, so OK is disabled until one is chosen. Each
// item carries its customer number as user data, which Copy reads instead of taking the text
// apart.
void TfrmKopierOrdreTilKunder::SetOr_ID(int orId)
{
    FOr_ID = orId;
    // Flags, check state and data would each send itemChanged for every item. Only the list
    // widget's own signals are blocked; its model is a separate object, so the view still follows
    // the changes.
    const QSignalBlocker quiet(clbAvdelinger);
    clbAvdelinger->clear();
    for (const TAvdelingItem& a : CopyDepartments(orId)) {
        auto* item = new QListWidgetItem(a.Text(), clbAvdelinger);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, a.Ik_Ku_Id);
    }
    UpdateOk();
}

void TfrmKopierOrdreTilKunder::TickAll(bool on)
{
    {
        // The inner block ends the silence before UpdateOk is called. Ticking 40 departments thus
        // leads to one check of the list instead of up to 40, each of which walks the items.
        const QSignalBlocker quiet(clbAvdelinger);
        for (int i = 0; i < clbAvdelinger->count(); ++i)
            clbAvdelinger->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    UpdateOk();
}

void TfrmKopierOrdreTilKunder::UpdateOk()
{
    // In the result stage OK closes the dialog and must stay enabled whatever the list holds.
    // isVisibleTo is used because isVisible would be false for as long as the dialog itself is not
    // shown.
    if (pnlResultat->isVisibleTo(this))
        return;
    bool any = false;
    for (int i = 0; i < clbAvdelinger->count() && !any; ++i)
        any = clbAvdelinger->item(i)->checkState() == Qt::Checked;
    OKBtn->setEnabled(any);
}

// The same button serves both stages: it starts the copying first and closes the dialog once the
// result is shown.
void TfrmKopierOrdreTilKunder::OKBtnClick()
{
    if (pnlResultat->isVisibleTo(this)) {
        SetModalResult(TModalResult::mrOk);
        return;
    }
    Copy();
}

// All departments in one transaction: should one be refused, none is made, so no order is
// left behind that the result does not list.
void TfrmKopierOrdreTilKunder::Copy()
{
    QList<int> kuIds;
    for (int i = 0; i < clbAvdelinger->count(); ++i)
        if (clbAvdelinger->item(i)->checkState() == Qt::Checked)
            kuIds.append(clbAvdelinger->item(i)->data(Qt::UserRole).toInt());
    // One step for each department: three ticked give a range of 0 to 3. OK requires at least one
    // tick, which matters because Qt shows a range of 0 to 0 as a busy bar without progress.
    ProgressBar1->setRange(0, static_cast<int>(kuIds.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    try {
        FResult = CopyToDepartments(FOr_ID, kuIds, [this] {
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            // Lets the bar repaint during the copying while mouse and keyboard input is held back,
            // so that a click cannot start a second copy in the middle of this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        // FResult is not assigned when the call throws, and the choosing panel is still in place
        // with its ticks, so the user can change them and try again.
        ProgressBar1->setVisible(false);
        ShowError(QStringLiteral("Ingen ordre er kopiert: ") + QString::fromUtf8(e.what()));
        return;
    }
    ProgressBar1->setVisible(false);
    grdResultat->clear();
    for (const TDepartmentCopy& c : FResult) {
        auto* row = new QTreeWidgetItem(grdResultat, {QString::number(c.Or_Id), QString::number(c.Ku_Id), c.Ku_Adresse1,
                                                      QString::number(c.LinjeAntall)});
        // The number is kept as data beside the displayed text, and OpenOrder reads it from there.
        row->setData(0, Qt::UserRole, c.Or_Id);
    }
    // From here the orders exist, so there is nothing left to cancel and the button for it goes
    // away. OK is enabled directly, because UpdateOk does nothing once this panel is shown.
    pnlResultat->setVisible(true);
    pnlValg->setVisible(false);
    CancelBtn->setVisible(false);
    OKBtn->setEnabled(true);
    OKBtn->setText(QStringLiteral("&Lukk"));
    btnShowResultInCatalog->setEnabled(!FResult.isEmpty());
}

// The orders made, as the result of the search catalogue's order panel; this window stays in
// front.
void TfrmKopierOrdreTilKunder::ShowResultInCatalog()
{
    QList<int> orders;
    for (const TDepartmentCopy& c : FResult)
        orders << c.Or_Id;
    TApplicationContext::Instance().MainServices().ShowOrdersInCatalogue(orders);
    // Comes after the catalogue call, which may bring another window to the front.
    raise();
    activateWindow();
}

void TfrmKopierOrdreTilKunder::OpenOrder()
{
    // Serves both the double-click and the menu action through the current row. With no current
    // row, as in an empty list, nothing happens.
    if (QTreeWidgetItem* row = grdResultat->currentItem())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), row->data(0, Qt::UserRole).toInt());
}
