/*
 * Lets the operator choose among the active tills in a grid and hands the choice back as a
 * TKasseCollection. Execute runs the course: Open queries and fills the grid, the window is shown
 * modally, and ReadSelection copies the selected tills after OK. The dataset is addressed by
 * record number and the grid by view row, so code that goes from one to the other has to convert.
 * SelectionChanged keeps the count and the OK button in step with the selection.
 */
#include "velginternkundekasse.h"

#include "core/dbconnection.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace ostrel::possync {

// Two equal flags, both true or both false, set no limit on the version. With only the first, null
// and 0 pass; with only the second, 1 passes; a 2 is listed only when there is no limit.
QString TillPickerCondition(bool ostrelPosSync, bool dotNetV1)
{
    QString line = QStringLiteral("  ikk_aktiv=1");
    if (ostrelPosSync && !dotNetV1)
        line += QStringLiteral(" and ( Ikk_SynkVersjon is null or Ikk_SynkVersjon = 0 )");
    else if (dotNetV1 && !ostrelPosSync)
        line += QStringLiteral(" and Ikk_SynkVersjon = 1");
    return line;
}

} // namespace ostrel::possync

namespace {

// The condition goes into the SQL as it stands, so it must be built from fixed text, never from
// input. The inner joins give one row per till: a department with three tills gives three rows,
// one without tills none.
QString TillQuery(const QString& condition)
{
    return QStringList{QStringLiteral("SELECT"),
                       QStringLiteral("  ku_id,"),
                       QStringLiteral("  ku_navn,"),
                       QStringLiteral("  ku_adresse1,"),
                       QStringLiteral("  ik_avdelingsnummer,"),
                       QStringLiteral("  ikk_kassenummer,"),
                       QStringLiteral("  rtrim(ik_avdelingsnummer::text) || rtrim(ikk_kassenummer) AS PK,"),
                       QStringLiteral("  Ikk_SynkVersjon"),
                       QStringLiteral("FROM"),
                       QStringLiteral("  kunde"),
                       QStringLiteral("JOIN"),
                       QStringLiteral("  internkunde on (ku_id=ik_ku_id)"),
                       QStringLiteral("JOIN"),
                       QStringLiteral("  internkundekasse on ( ikk_ik_ku_id=ik_ku_id)"),
                       QStringLiteral("WHERE"),
                       condition,
                       QStringLiteral("ORDER BY"),
                       QStringLiteral("  ik_avdelingsnummer,ikk_kassenummer")}
        .join(QLatin1Char('\n'));
}

} // namespace

using namespace ostrel::possync;

// Builds the controls only; no till is read before Open.
TfrmVelgInternkundeKasse::TfrmVelgInternkundeKasse(QWidget* parent, const QString& connectionName)
    : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVelgInternkundeKasse"));
    setWindowTitle(QStringLiteral("Velg avdelinger/kasser"));
    setWindowFlag(Qt::Dialog);
    resize(700, 450);
    qryKasser = new TDataSet(this, QStringLiteral("qryKasser"));
    // An empty name means the program's main connection.
    qryKasser->SetConnectionName(connectionName.isEmpty() ? ostrel::db::kMainConnection : connectionName);
    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(lblInfo);
    grdKasser = new TGrid(this, QStringLiteral("grdKasser"));
    viewKasser = grdKasser->AddView(QStringLiteral("viewKasser"));
    viewKasser->AddColumns({{"ku_id", "Kundenr"},
                            {"ku_navn", "Navn"},
                            {"ku_adresse1", "Adresse"},
                            {"ik_avdelingsnummer", "Avdeling"},
                            {"ikk_kassenummer", "Kassenr"}});
    viewKasser->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewKasser->SetGridMode(false);
    viewKasser->SetDataSet(qryKasser);
    layout->addWidget(grdKasser, 1);
    auto* buttons = new QHBoxLayout;
    lblValgt = new QLabel(QStringLiteral("0 valgt"), this);
    lblValgt->setObjectName(QStringLiteral("lblValgt"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // Disabled until SelectionChanged finds a selected row, so OK cannot return an empty choice.
    btnOK->setEnabled(false);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(lblValgt);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // Comes last because it writes to viewKasser and lblInfo, which must exist by then.
    SetMultiSelect(true);
}

// Sets the grid's selection mode and the guiding text together, so that the text does not promise
// Ctrl and Shift in single selection.
void TfrmVelgInternkundeKasse::SetMultiSelect(bool value)
{
    FMultiSelect = value;
    viewKasser->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    lblInfo->setText(value ? QStringLiteral("Velg de kassene som skal behandles. Bruk Ctrl og Shift for å markere flere")
                           : QStringLiteral("Velg den kassen som skal behandles."));
}

// Only stores the flags: a list already open stays as it is, and the next Open applies them.
void TfrmVelgInternkundeKasse::SetSyncVersions(bool ostrelPosSync, bool dotNetV1)
{
    FOstrelPosSync = ostrelPosSync;
    FDotNetV1 = dotNetV1;
}

// Reads the list afresh at each call, so it can be used again with other flags.
// Qt::UniqueConnection keeps a second opening from connecting the same selection model twice,
// while a new model gets its own connection. With a price offer, the tills not yet logged for it
// are selected beforehand.
void TfrmVelgInternkundeKasse::Open(std::optional<int> priceOfferId)
{
    qryKasser->Close();
    qryKasser->SetSQL(TillQuery(TillPickerCondition(FOstrelPosSync, FDotNetV1)));
    qryKasser->Open();
    // The selection model is the view's model's: it is followed after every opening.
    connect(viewKasser->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmVelgInternkundeKasse::SelectionChanged, Qt::UniqueConnection);
    // The first row is current, none selected: the operator chooses.
    if (viewKasser->model()->rowCount() > 0)
        viewKasser->selectionModel()->setCurrentIndex(viewKasser->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    // Takes away any selection but leaves the current row, so the keyboard still starts at the
    // first till.
    viewKasser->clearSelection();
    if (priceOfferId) {
        // Holds the tills already logged for the offer. A till is known by customer id and till
        // number together, since two departments may use the same number. The number is put in
        // lower case on both sides, so "K1" matches "k1". With tills (5, 01) and (5, 02) and a log
        // of (5, 01), only 02 is selected.
        QSet<QPair<int, QString>> logged;
        TDataSet log(nullptr, QStringLiteral("qryPristilbudLogg"));
        log.SetConnectionName(qryKasser->ConnectionName());
        log.SetSQL(QStringLiteral(
            "select Ptl_Ikk_Ik_Ku_ID,ptl_ikk_kassenummer from pristilbudlogg where Ptl_Pl_Pr_ID =:prid"));
        log.ParamByName(QStringLiteral("prid")).SetValue(*priceOfferId);
        log.Open();
        for (log.First(); !log.Eof(); log.Next())
            logged.insert({log.FieldByName(QStringLiteral("Ptl_Ikk_Ik_Ku_ID"))->AsInteger(),
                           log.FieldByName(QStringLiteral("ptl_ikk_kassenummer"))->AsString().toLower()});
        // The column positions are looked up once, not for each record.
        const int kuId = qryKasser->FieldByName(QStringLiteral("ku_id"))->Index();
        const int kasse = qryKasser->FieldByName(QStringLiteral("ikk_kassenummer"))->Index();
        QItemSelection selection;
        // Counts dataset records, not view rows: in a sorted grid, record 0 may stand in row 4,
        // which is why RowOfRecord is asked below.
        for (int r = 0; r < qryKasser->RecordCount(); ++r) {
            const QPair<int, QString> key{qryKasser->CellValue(r, kuId).toInt(),
                                          qryKasser->CellValue(r, kasse).toString().toLower()};
            if (logged.contains(key))
                continue;
            // No grouping: the view's rows are the rows model's.
            const int row = viewKasser->RowOfRecord(r);
            // A record without a view row gives an invalid index and is left unselected.
            const QModelIndex index = row < 0 ? QModelIndex() : viewKasser->model()->index(row, 0);
            if (index.isValid())
                selection.select(index, index);
        }
        // Applied in one go, so the selection model reports one change instead of one per till.
        // Rows widens each index in column 0 to its whole row, without which SelectedCount would
        // not count it.
        viewKasser->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Called directly because no signal comes when the selection did not change, as when nothing
    // was selected before or after; the label and the button must be right then too.
    SelectionChanged();
}

// Returns 0 as well while the view has no selection model.
int TfrmVelgInternkundeKasse::SelectedCount() const
{
    // Whole rows only: the view's focused row alone is no choice.
    return viewKasser->selectionModel() ? int(viewKasser->selectionModel()->selectedRows().size()) : 0;
}

void TfrmVelgInternkundeKasse::SelectionChanged()
{
    const int n = SelectedCount();
    lblValgt->setText(QStringLiteral("%1 valgt").arg(n));
    btnOK->setEnabled(n > 0);
}

// Reads from the open dataset, so it must run before the query is closed or opened again. The
// collection is emptied first, so earlier tills do not mix with the new choice.
void TfrmVelgInternkundeKasse::ReadSelection(TKasseCollection& tills) const
{
    tills.Clear();
    // With no whole row selected the collection stays empty.
    if (!SelectedCount())
        return;
    const auto col = [this](const char* name) { return qryKasser->FieldByName(QLatin1String(name))->Index(); };
    const int kuId = col("ku_id"), kasse = col("ikk_kassenummer"), avd = col("ik_avdelingsnummer"),
              adr = col("ku_adresse1"), versjon = col("Ikk_SynkVersjon");
    // These are record numbers already, so they go straight to CellValue with no conversion from
    // view rows.
    for (const int r : viewKasser->SelectedRecords()) {
        TKasseItem& item = tills.Add();
        item.Ik_Ku_ID = qryKasser->CellValue(r, kuId).toInt();
        item.Kassenr = qryKasser->CellValue(r, kasse).toString();
        item.Avdnr = qryKasser->CellValue(r, avd).toString();
        item.AvdNavn = qryKasser->CellValue(r, adr).toString();
        // Anything but 1 counts as this engine's version. A null reads as 0 and so lands there
        // too, in line with the null-or-0 test in TillPickerCondition.
        item.SyncVersion = qryKasser->CellValue(r, versjon).toInt() == 1 ? TSyncVersion::svDotNetV1
                                                                          : TSyncVersion::svOstrelPosSync;
        item.Taken = false;
    }
}

bool TfrmVelgInternkundeKasse::Execute(TKasseCollection& tills)
{
    // Emptied before the window is shown, so after a cancel the caller has an empty collection and
    // not its former one.
    tills.Clear();
    Open();
    if (ShowModal() != TModalResult::mrOk)
        return false;
    ReadSelection(tills);
    return true;
}

// As the other Execute, but with the tills that lack the offer selected at the start, so OK can be
// pressed at once. When every listed till is logged, nothing is selected and OK waits for a
// choice.
bool TfrmVelgInternkundeKasse::Execute(TKasseCollection& tills, int priceOfferId)
{
    tills.Clear();
    Open(priceOfferId);
    if (ShowModal() != TModalResult::mrOk)
        return false;
    ReadSelection(tills);
    return true;
}
