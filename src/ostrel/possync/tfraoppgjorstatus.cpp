/*
 * Keeps the tills in a row model, FRows, and rebuilds two in-memory datasets from it, so the grids
 * only show what the model holds. Each slot changes the model and then calls Show, which refills
 * the status dataset and ends in ShowCurrentTill; that refills the log dataset and the message box
 * for the current row. Moving to another row reaches ShowCurrentTill alone, through AfterScroll.
 * Both refills read the error filter box. The constructor must have declared the fields and built
 * the widgets before its closing Show, which uses them.
 */
#include "tfraoppgjorstatus.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

using namespace ostrel::possync;

namespace {

// Till id and till number as one comparable key: 12 and " 3 " give "12;3". Trimming makes padded
// numbers compare equal, and the semicolon keeps 1 with "23" apart from 12 with "3".
QString tillKey(int ikKuId, const QString& kasseNr) { return QStringLiteral("%1;%2").arg(ikKuId).arg(kasseNr.trimmed()); }

} // namespace

TfraOppgjorStatus::TfraOppgjorStatus(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraOppgjorStatus"));
    // The order of the names here decides which dataset is sets[0] and which is sets[1] below.
    const QList<TDataSet*> sets = BuildDataSets(this, {{.Name = "memStatus"}, {.Name = "memLogg"}});
    memStatus = sets[0];
    memLogg = sets[1];
    using F = TFieldType;
    // Show fills these fields by name, so a field renamed or removed here has to be changed there
    // as well.
    const std::pair<const char*, F> statusFields[] = {
        {"Avdnr", F::ftString}, {"AvdNavn", F::ftString}, {"Kassenr", F::ftString}, {"Status", F::ftString},
        {"Hentet", F::ftBoolean}, {"Sendt", F::ftBoolean}, {"Melding", F::ftString}, {"TidBrukt", F::ftTime},
        {"DagerSidenBackup", F::ftInteger}, {"StatusIcon", F::ftInteger}, {"Ik_Ku_Id", F::ftInteger},
        {"SisteOppgjor", F::ftDateTime}, {"AntSalgIkkeOppgjort", F::ftInteger}, {"AvdnrSort", F::ftInteger},
        {"Opplast_mbps", F::ftFloat}, {"Logg", F::ftMemo}};
    for (const auto& [name, type] : statusFields)
        memStatus->DeclareField(QString::fromLatin1(name), type);
    memStatus->FieldByName(QStringLiteral("TidBrukt"))->DisplayFormat = QStringLiteral("hh:nn:ss");
    memStatus->FieldByName(QStringLiteral("Opplast_mbps"))->DisplayFormat = QStringLiteral("0.00");
    // These fields still carry data the frame needs: ShowCurrentTill reads Ik_Ku_Id for the till's
    // key and Melding for the message box, and Logg is the text of the preview under the row.
    for (const char* hidden : {"StatusIcon", "Ik_Ku_Id", "AvdnrSort", "Melding", "Logg"})
        memStatus->FieldByName(QString::fromLatin1(hidden))->Visible = false;
    const std::pair<const char*, F> logFields[] = {{"Ik_Ku_Id", F::ftInteger}, {"Kassenr", F::ftString},
                                                   {"Kasse", F::ftString},     {"Severity", F::ftInteger},
                                                   {"MsgNo", F::ftInteger},    {"DateAndTime", F::ftDateTime},
                                                   {"Msg", F::ftMemo}};
    for (const auto& [name, type] : logFields)
        memLogg->DeclareField(QString::fromLatin1(name), type);
    memLogg->FieldByName(QStringLiteral("DateAndTime"))->DisplayFormat = QStringLiteral("hh:nn:ss");

    grdStatus = new TGrid(this, QStringLiteral("grdStatus"));
    viewStatus = grdStatus->AddView(QStringLiteral("viewStatus"));
    viewStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewStatus->AddColumns({{"Avdnr", "Avd"},
                            {"AvdNavn", "Avdeling"},
                            {"Kassenr", "Kasse"},
                            {"Status", "Status"},
                            {"Hentet", "Hentet"},
                            {"Sendt", "Sendt"},
                            {"TidBrukt", "Tid brukt"},
                            {"DagerSidenBackup", "Dager siden backup"},
                            {"SisteOppgjor", "Siste oppgjør"},
                            {"AntSalgIkkeOppgjort", "Ant. ikke oppgjorte salg"},
                            {"Opplast_mbps", "Opplasting (Mbps)"},
                            {"Logg", "Logg"}});
    // The footer: the time used by all tills, the number of tills, the sales not settled.
    viewStatus->ColumnByFieldName(QStringLiteral("Avdnr"))->SetSummary(TGridColumn::skCount);
    viewStatus->ColumnByFieldName(QStringLiteral("AntSalgIkkeOppgjort"))->SetSummary(TGridColumn::skSum);
    TGridColumn* used = viewStatus->ColumnByFieldName(QStringLiteral("TidBrukt"));
    used->SetSummary(TGridColumn::skSum);
    // The footer text for the time is worked out from the model's rows, not from the values in the
    // dataset.
    used->OnGetSummaryText = [this](const TGridView*) { return TotalTimeText(FRows.Rows()); };
    // Each till's log under its row while the rows are expanded.
    viewStatus->SetPreviewColumn(viewStatus->ColumnByFieldName(QStringLiteral("Logg")));
    viewStatus->setSortingEnabled(false); // the rows stand in department order
    // Show finds the current row again by the same pair of fields. The department number has to be
    // part of it so that equal till numbers in two departments stay apart.
    viewStatus->KeyFieldNames = QStringLiteral("Avdnr;Kassenr");
    viewStatus->SetDataSet(memStatus);
    actUtvidAlle = new QAction(QStringLiteral("Utvid alle"), this);
    actUtvidAlle->setObjectName(QStringLiteral("actUtvidAlle"));
    actTrekkSammenAlle = new QAction(QStringLiteral("Trekk sammen alle"), this);
    actTrekkSammenAlle->setObjectName(QStringLiteral("actTrekkSammenAlle"));
    // Expanding and the preview go together in both actions: the log text is turned on with the
    // expanded rows and off again with the collapsed ones.
    connect(actUtvidAlle, &QAction::triggered, this, [this] {
        viewStatus->FullExpand();
        viewStatus->SetPreviewVisible(true);
    });
    connect(actTrekkSammenAlle, &QAction::triggered, this, [this] {
        viewStatus->FullCollapse();
        viewStatus->SetPreviewVisible(false);
    });
    // With this policy Qt builds the context menu from the widget's own actions, so adding the two
    // actions is all the menu needs.
    viewStatus->setContextMenuPolicy(Qt::ActionsContextMenu);
    viewStatus->addAction(actUtvidAlle);
    viewStatus->addAction(actTrekkSammenAlle);

    grpVisning = new QGroupBox(QStringLiteral("Visningsalternativer"), this);
    grpVisning->setObjectName(QStringLiteral("grpVisning"));
    cbVisKunFeil = new QCheckBox(QStringLiteral("Vis kun feil detaljer"), grpVisning);
    cbVisKunFeil->setObjectName(QStringLiteral("cbVisKunFeil"));
    (new QHBoxLayout(grpVisning))->addWidget(cbVisKunFeil);
    // Needs the whole Show and not just ShowCurrentTill, because the filter also decides the Logg
    // text stored in each status row.
    connect(cbVisKunFeil, &QCheckBox::toggled, this, [this] { Show(); });

    // A child of the viewport and in no layout, so it lies over the empty grid; its geometry has
    // to be set by hand, which eventFilter and Show do.
    lblIngenData = new QLabel(QStringLiteral("<Ikke noe data å vise>"), viewStatus->viewport());
    lblIngenData->setObjectName(QStringLiteral("lblIngenData"));
    // The text starts with "<" and ends with ">", so it must not be taken for markup.
    lblIngenData->setTextFormat(Qt::PlainText);
    lblIngenData->setAlignment(Qt::AlignCenter);
    // Lets clicks through to the grid below, including the right click for the context menu.
    lblIngenData->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Installed after the label is created, since eventFilter uses lblIngenData at the viewport's
    // first resize.
    viewStatus->viewport()->installEventFilter(this);

    grdLogg = new TGrid(this, QStringLiteral("grdLogg"));
    viewLogg = grdLogg->AddView(QStringLiteral("viewLogg"));
    viewLogg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QList<TGridColumn*> loggColumns = viewLogg->AddColumns({{"DateAndTime", "Tid"}, {"Msg", "Melding"}});
    // The message takes the width the time leaves.
    loggColumns[0]->SetWidth(90);
    loggColumns[1]->SetWidth(900);
    viewLogg->SetColumnAutoWidth(true);
    viewLogg->SetDataSet(memLogg);

    mmoMelding = new QPlainTextEdit(this);
    mmoMelding->setObjectName(QStringLiteral("mmoMelding"));
    mmoMelding->setReadOnly(true);
    mmoMelding->setMaximumHeight(mmoMelding->fontMetrics().lineSpacing() * 4);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splStatus"));
    split->addWidget(grdStatus);
    split->addWidget(grdLogg);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grpVisning);
    layout->addWidget(split, 1);
    layout->addWidget(mmoMelding);

    // Attached only now that memLogg and mmoMelding exist, as ShowCurrentTill writes to both.
    memStatus->AfterScroll = [this](TDataSet&) { ShowCurrentTill(); };
    Show();
}

// Only watches: the event is handed on to the base class, so the viewport still handles its own
// resize.
bool TfraOppgjorStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewStatus->viewport() && event->type() == QEvent::Resize)
        lblIngenData->setGeometry(viewStatus->viewport()->rect());
    return TfraGeneric::eventFilter(watched, event);
}

// Goes through the whole log for each till and joins the matching lines, for example "08:15:02
// Start | 08:15:09  Slutt". With the filter ticked only severity 3 remains; a till without
// matching lines gets an empty text. ShowCurrentTill applies the same test to the lower grid, so
// change the two together.
QString TfraOppgjorStatus::NestedLog(int ikKuId, const QString& kasseNr) const
{
    QStringList lines;
    const QString key = tillKey(ikKuId, kasseNr);
    for (const TTillLogRow& l : FRows.LogRows())
        if (tillKey(l.IkKuId, l.KasseNr) == key && (!cbVisKunFeil->isChecked() || l.Severity == 3))
            lines << QStringLiteral("%1  %2").arg(l.DateAndTime.toString(QStringLiteral("HH:mm:ss")), l.Msg);
    // Shown as one line under the till's row: the lines one after the other.
    return lines.join(QStringLiteral(" | "));
}

// Queued delivery runs the slots from the event loop of the frame's thread, so FRows and the
// widgets are not touched from the engine's thread. Call it once per engine: a second call
// connects every signal again, and each slot would then run twice. UpdateStatus and
// UpdateOpplastMbps are not among the connections made here.
void TfraOppgjorStatus::FollowEngine(TOstrelPos* engine)
{
    connect(engine, &TOstrelPos::StatusCleared, this, &TfraOppgjorStatus::Clear, Qt::QueuedConnection);
    connect(engine, &TOstrelPos::StatusSet, this, &TfraOppgjorStatus::SetStatus, Qt::QueuedConnection);
    connect(engine, &TOstrelPos::SisteOppgjorUpdated, this, &TfraOppgjorStatus::UpdateSisteOppgjor, Qt::QueuedConnection);
    connect(engine, &TOstrelPos::NonReconciledSalesUpdated, this, &TfraOppgjorStatus::UpdateNonReconsiledSales,
            Qt::QueuedConnection);
    connect(engine, &TOstrelPos::StatusRefreshed, this, &TfraOppgjorStatus::Refresh, Qt::QueuedConnection);
}

void TfraOppgjorStatus::Clear()
{
    FRows.Clear();
    Show();
}

void TfraOppgjorStatus::SetStatus(const TTillStatus& status)
{
    FRows.SetStatus(status);
    Show();
    // Collapses after Show, because Show replaces the rows that the collapse is to act on. The
    // other slots do not collapse.
    viewStatus->FullCollapse();
}

void TfraOppgjorStatus::UpdateStatus(int ikKuId, const QString& avdNr, int status, const QString& kasseNr,
                                     const QString& avdNavn)
{
    FRows.UpdateStatus(ikKuId, avdNr, status, kasseNr, avdNavn);
    Show();
}

void TfraOppgjorStatus::UpdateSisteOppgjor(const QString& avdNr, const QString& kasseNr, const QDateTime& newest)
{
    FRows.UpdateSisteOppgjor(avdNr, kasseNr, newest);
    Show();
}

void TfraOppgjorStatus::UpdateOpplastMbps(const QString& avdNr, const QString& kasseNr, double speed)
{
    FRows.UpdateOpplastMbps(avdNr, kasseNr, speed);
    Show();
}

void TfraOppgjorStatus::UpdateNonReconsiledSales(const QString& avdNr, const QString& kasseNr, int count)
{
    FRows.UpdateNonReconsiledSales(avdNr, kasseNr, count);
    Show();
}

void TfraOppgjorStatus::Refresh(const QList<TTillLogRow>& rows, bool fetching, bool sending)
{
    FRows.Refresh(rows, fetching, sending);
    Show();
}

// Refills the whole status dataset from the model, whatever the size of the change, and puts the
// user back on the same till.
void TfraOppgjorStatus::Show()
{
    // The current till stays current.
    QString avd, kasse;
    // Has to be read before Close below. On the first call the dataset is not open yet, so there
    // is no till to remember.
    if (memStatus->Active() && !memStatus->IsEmpty()) {
        avd = memStatus->FieldByName(QStringLiteral("Avdnr"))->AsString();
        kasse = memStatus->FieldByName(QStringLiteral("Kassenr"))->AsString();
    }
    // Takes the scroll handler off during the refill; otherwise moving through the rows being
    // appended could refill the log grid again and again.
    const auto scroll = std::exchange(memStatus->AfterScroll, nullptr);
    // Close and Open serve to empty the memory dataset; the loop then appends to it from nothing.
    memStatus->Close();
    memStatus->Open();
    // View sorting is off, so the order of Sorted() is the order the user sees.
    for (const TStatusRow& r : FRows.Sorted()) {
        memStatus->Append();
        const auto set = [this](const char* name, const QVariant& v) {
            memStatus->FieldByName(QString::fromLatin1(name))->SetValue(v);
        };
        set("Avdnr", r.Avdnr);
        set("AvdNavn", r.AvdNavn);
        set("Kassenr", r.Kassenr);
        set("Status", StatusIconText(r.StatusIcon));
        set("Hentet", r.Hentet);
        set("Sendt", r.Sendt);
        set("Melding", r.Melding);
        set("TidBrukt", r.TidBrukt);
        set("DagerSidenBackup", r.DagerSidenBackup);
        set("StatusIcon", r.StatusIcon);
        set("Ik_Ku_Id", r.Ik_Ku_Id);
        set("SisteOppgjor", r.SisteOppgjor);
        set("AntSalgIkkeOppgjort", r.AntSalgIkkeOppgjort);
        set("AvdnrSort", r.AvdnrSort);
        set("Opplast_mbps", r.Opplast_mbps);
        set("Logg", NestedLog(r.Ik_Ku_Id, r.Kassenr));
        memStatus->Post();
    }
    lblIngenData->setGeometry(viewStatus->viewport()->rect());
    lblIngenData->setVisible(FRows.Rows().isEmpty());
    // If the remembered till is gone from the model, or none was remembered, the first row becomes
    // current.
    if (!memStatus->Locate(QStringLiteral("Avdnr;Kassenr"), QVariantList{avd, kasse}))
        memStatus->First();
    // Put back only when the right row is current; the one call below then does the work that was
    // held back.
    memStatus->AfterScroll = scroll;
    ShowCurrentTill();
}

// Fills the message box and the log grid for the current status row. Without a row the key is
// empty, and since tillKey always puts in a semicolon no log line can match it, so both end up
// empty.
void TfraOppgjorStatus::ShowCurrentTill()
{
    const bool onRow = memStatus->Active() && !memStatus->IsEmpty();
    const QString key = onRow ? tillKey(memStatus->FieldByName(QStringLiteral("Ik_Ku_Id"))->AsInteger(),
                                        memStatus->FieldByName(QStringLiteral("Kassenr"))->AsString())
                              : QString();
    mmoMelding->setPlainText(onRow ? memStatus->FieldByName(QStringLiteral("Melding"))->AsString() : QString());
    memLogg->Close();
    memLogg->Open();
    for (const TTillLogRow& l : FRows.LogRows()) {
        if (tillKey(l.IkKuId, l.KasseNr) != key || (cbVisKunFeil->isChecked() && l.Severity != 3))
            continue;
        memLogg->Append();
        memLogg->FieldByName(QStringLiteral("Ik_Ku_Id"))->SetValue(l.IkKuId);
        memLogg->FieldByName(QStringLiteral("Kassenr"))->SetValue(l.KasseNr);
        // Kasse gets the joined key, such as "12;3", while Kassenr keeps the number as the log
        // line has it, untrimmed.
        memLogg->FieldByName(QStringLiteral("Kasse"))->SetValue(key);
        memLogg->FieldByName(QStringLiteral("Severity"))->SetValue(l.Severity);
        memLogg->FieldByName(QStringLiteral("MsgNo"))->SetValue(l.MsgNo);
        memLogg->FieldByName(QStringLiteral("DateAndTime"))->SetValue(l.DateAndTime);
        memLogg->FieldByName(QStringLiteral("Msg"))->SetValue(l.Msg);
        memLogg->Post();
    }
    // Appending leaves the last line current; this returns the grid to the top.
    memLogg->First();
}
