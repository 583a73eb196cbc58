/*
 * Builds the panel where the user picks criteria and orders groupings, then runs the statement
 * KundeStatistikkSql composes from them and shapes the result as a grouped grid and a month chart.
 * Valg gathers the controls and the stored dialog answers into one value, and btnStartClick turns
 * that into SQL, parameters, columns and group levels, in that order. The order of lbGroup is
 * shared state: it decides the order of the selected columns as well as the nesting of the groups.
 * Changing a grouping, moving an entry or accepting a filter closes qryData, while the three "Vis"
 * boxes work on the result already loaded.
 */
#include "tfrakundestatistikk.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/barchart.h"
#include "core/ui/eventguard.h"
#include "core/ui/filterdialog.h"
#include "core/ui/genericform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::customers;
using ostrel::ui::Guarded;

namespace {

const QStringList kMaaneder = {QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("Mars"),
                               QStringLiteral("April"),  QStringLiteral("Mai"),     QStringLiteral("Juni"),
                               QStringLiteral("Juli"),   QStringLiteral("August"),  QStringLiteral("September"),
                               QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember")};

// The band over a sum column ("Total" or the month) and the column's own caption.
std::pair<QString, QString> SumCaption(const QString& column)
{
    // The keys are the kind parts of the names StatistikkSumKolonner builds, so a kind added there
    // needs an entry here or its caption comes out empty.
    static const QHash<QString, QString> kinds = {{QStringLiteral("oms"), QStringLiteral("Oms")},
                                                  {QStringLiteral("db"), QStringLiteral("Db")},
                                                  {QStringLiteral("ant"), QStringLiteral("Ant")}};
    const QString c = column.toLower().mid(3); // after "st_"
    // Totals are told apart first because they carry no month number: "st_omstot" becomes "omstot"
    // and then the band "Total" with the caption "Oms tot".
    if (c.endsWith(QLatin1String("tot")))
        return {QStringLiteral("Total"), kinds.value(c.chopped(3)) + QStringLiteral(" tot")};
    int digits = 0;
    // Counts characters from the end until a letter, so one-digit and two-digit months both work:
    // "ant12" gives two digits, kind "ant" and month 12, hence "Desember" and "Ant".
    while (digits < c.size() && !c.at(c.size() - 1 - digits).isLetter())
        ++digits;
    const QString kind = c.left(c.size() - digits);
    const int month = c.right(digits).toInt();
    // The range check guards the list lookup below; a name without a usable month gets no band and
    // keeps its column name as caption.
    if (month < 1 || month > 12)
        return {QString(), column};
    return {kMaaneder.at(month - 1), kinds.value(kind)};
}

} // namespace

TfraKundeStatistikk::TfraKundeStatistikk(QWidget* parent) : TfraStatistikkGrid(parent)
{
    setObjectName(QStringLiteral("fraKundeStatistikk"));
    qryData->SetConnectionName(ostrel::db::kMainConnection);
    // The "where false" makes this query return columns but no rows. The filter dialog needs the
    // fields, and ShowFilterDialog reads their names and types from here. KundeStatistikkSql
    // repeats the same joins in its filter subquery, so a table added here must be added there
    // too.
    qryKundeFilter = BuildDataSet(this, {.Name = "qryKundeFilter",
                                         .SQL = "select Kunde.*, Poststed.Po_Navn, Land.La_Navn from Kunde\n"
                                                "left join Poststed on Poststed.Po_ID = Kunde.Ku_Po_ID and Poststed.Po_La_ID = Kunde.Ku_La_ID\n"
                                                "left join Land on Land.La_ID = Kunde.Ku_La_ID\nwhere false"});

    auto* criteria = new QGridLayout;
    lblKu_Id = new QLabel(QStringLiteral("Kundenummer (blank=alle)"), pnlTop);
    lblKu_Id->setObjectName(QStringLiteral("lblKu_Id"));
    edKu_Id = new QLineEdit(pnlTop);
    edKu_Id->setObjectName(QStringLiteral("edKu_Id"));
    const auto check = [this](const char* name, const QString& text, bool on) {
        auto* box = new QCheckBox(text, pnlTop);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        return box;
    };
    cbFirma = check("cbFirma", QStringLiteral("Firmakunder"), true);
    cbPostordre = check("cbPostordre", QStringLiteral("Postordrekunder"), true);
    cbIntern = check("cbIntern", QStringLiteral("Intern (egne avd.)"), false);
    cbVisOmsetning = check("cbVisOmsetning", QStringLiteral("Vis omsetning"), true);
    cbVisDekningsbidrag = check("cbVisDekningsbidrag", QStringLiteral("Vis dekningsbidrag"), true);
    cbVisAntall = check("cbVisAntall", QStringLiteral("Vis antall"), true);
    criteria->addWidget(lblKu_Id, 0, 0);
    criteria->addWidget(edKu_Id, 0, 1);
    criteria->addWidget(cbFirma, 1, 0);
    criteria->addWidget(cbPostordre, 2, 0);
    criteria->addWidget(cbIntern, 3, 0);
    criteria->addWidget(cbVisOmsetning, 1, 1);
    criteria->addWidget(cbVisDekningsbidrag, 2, 1);
    criteria->addWidget(cbVisAntall, 3, 1);

    auto* groupLabel = new QLabel(QStringLiteral("Gruppering"), pnlTop);
    groupLabel->setObjectName(QStringLiteral("lblGruppering"));
    lbGroup = new QListWidget(pnlTop);
    lbGroup->setObjectName(QStringLiteral("lbGroup"));
    lbGroup->setMaximumHeight(150);
    // The entries are filled before itemChanged is connected further down, so setting their first
    // check state does not reach GroupChanged.
    for (TStatGruppe g : StandardGruppering()) {
        auto* item = new QListWidgetItem(GruppeTekst(g), lbGroup);
        // The enum value travels with the item, so an entry keeps its meaning when MoveGroup
        // changes its row; code that reads the list must go by this value and not by the row
        // number.
        item->setData(Qt::UserRole, int(g));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    btnOpp = new QPushButton(QStringLiteral("Opp"), pnlTop);
    btnOpp->setObjectName(QStringLiteral("btnOpp"));
    btnNed = new QPushButton(QStringLiteral("Ned"), pnlTop);
    btnNed->setObjectName(QStringLiteral("btnNed"));
    btnVisKolonnefilter = new QToolButton(pnlTop);
    btnVisKolonnefilter->setObjectName(QStringLiteral("btnVisKolonnefilter"));
    btnVisKolonnefilter->setText(QStringLiteral("Vis kolonnefilter"));
    btnVisKolonnefilter->setCheckable(true);
    btnFilter = new QPushButton(QStringLiteral("Filter..."), pnlTop);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    auto* groupButtons = new QVBoxLayout;
    groupButtons->addWidget(btnOpp);
    groupButtons->addWidget(btnNed);
    groupButtons->addWidget(btnVisKolonnefilter);
    groupButtons->addWidget(btnFilter);
    groupButtons->addStretch();
    auto* groupBox = new QVBoxLayout;
    groupBox->addWidget(groupLabel);
    groupBox->addWidget(lbGroup);
    // The cast is unchecked and relies on the base class giving pnlTop a QHBoxLayout. Inserting at
    // 0, 1 and 2 places these blocks to the left of what the layout already holds.
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    top->insertLayout(0, criteria);
    top->insertLayout(1, groupBox);
    top->insertLayout(2, groupButtons);

    chvMaaned = new ostrel::ui::TBarChart(QStringLiteral("Per måned"), this);
    chvMaaned->setObjectName(QStringLiteral("chvMaaned"));
    chvMaaned->setMinimumHeight(180);
    layout()->addWidget(chvMaaned);

    dbgResultTableView1->SetColumnFiltering(false);
    connect(btnOpp, &QPushButton::clicked, this, Guarded([this] { MoveGroup(-1); }));
    connect(btnNed, &QPushButton::clicked, this, Guarded([this] { MoveGroup(1); }));
    connect(lbGroup, &QListWidget::itemChanged, this, Guarded([this](QListWidgetItem* item) { GroupChanged(item); }));
    connect(btnVisKolonnefilter, &QToolButton::toggled, this,
            [this](bool on) { dbgResultTableView1->SetColumnFiltering(on); });
    connect(btnFilter, &QPushButton::clicked, this, Guarded([this] { ShowFilterDialog(); }));
    // These boxes change what is shown and not what is fetched, so they adjust the columns and the
    // chart without closing the query.
    for (QCheckBox* box : {cbVisOmsetning, cbVisDekningsbidrag, cbVisAntall})
        connect(box, &QCheckBox::toggled, this, [this] {
            ApplyColumnVisibility();
            UpdateChart();
        });
    // Closing the result keeps figures for one customer from standing under the number of another
    // until the next run.
    connect(edKu_Id, &QLineEdit::textChanged, this, [this] { qryData->Close(); });
    for (QCheckBox* box : {cbPostordre, cbIntern})
        connect(box, &QCheckBox::toggled, this, [this] { qryData->Close(); });
    connect(qryData, &TDataSet::dataReset, this, [this] { UpdateChart(); });
    // Gives the dataset a statement from the start. With nothing checked, no customer number and
    // no filter the statement has no parameters, so none need to be set here.
    qryData->SetSQL(KundeStatistikkSql(Valg()).Sql);
}

// Resets the interval and the filter, which come from dialogs and are held in these fields. The
// check boxes, the customer number and the list order are left as they are.
void TfraKundeStatistikk::Init()
{
    szFraPostnr.clear();
    szTilPostnr.clear();
    szKundeFilter = {};
}

// Reads the list from top to bottom and takes unchecked entries along with Checked false;
// KundeStatistikkSql skips those. The customer number is passed on as typed and is validated
// there.
TKundeStatistikkValg TfraKundeStatistikk::Valg() const
{
    TKundeStatistikkValg valg;
    valg.KuId = edKu_Id->text();
    valg.Firma = cbFirma->isChecked();
    valg.Postordre = cbPostordre->isChecked();
    valg.Intern = cbIntern->isChecked();
    for (int i = 0; i < lbGroup->count(); ++i)
        valg.Gruppering.append({TStatGruppe(lbGroup->item(i)->data(Qt::UserRole).toInt()),
                                lbGroup->item(i)->checkState() == Qt::Checked});
    valg.FraPostnr = szFraPostnr;
    valg.TilPostnr = szTilPostnr;
    valg.Filter = szKundeFilter;
    return valg;
}

// Runs the statistics for the present choices. A customer number that is not a number makes
// KundeStatistikkSql throw before the statement is replaced, which leaves the query closed with
// its former SQL.
void TfraKundeStatistikk::btnStartClick()
{
    qryData->Close();
    const TStatistikkSporring q = KundeStatistikkSql(Valg());
    qryData->SetSQL(q.Sql);
    // The parameters are named in the statement, so they are set after SetSQL. Params holds just
    // those the composed statement mentions.
    for (auto it = q.Params.cbegin(); it != q.Params.cend(); ++it)
        qryData->ParamByName(it.key()).SetValue(it.value());
    // The set of columns follows the checked groupings, so the columns of the former run are
    // removed before the base class starts the new one.
    dbgResultTableView1->RemoveColumns();
    TfraStatistikkGrid::btnStartClick();
    // Summaries, visibility and group levels are set on column objects, so they must be applied
    // again after each run, once the base class has done its part.
    for (TGridColumn* c : dbgResultTableView1->Columns())
        if (StatistikkSumKolonner().contains(c->FieldName().toLower()))
            c->SetSummary(TGridColumn::skSum);
    ApplyColumnVisibility();
    ApplyGroupLevels();
}

// Every checked entry but the last groups the result, in list order; the last shows as a
// column under the groups.
void TfraKundeStatistikk::ApplyGroupLevels()
{
    // Without an open result there are no columns to look up, and the lookup below would raise its
    // error for the wrong reason.
    if (!qryData->Active())
        return;
    QList<TGridColumn*> levels;
    for (int i = 0; i < lbGroup->count(); ++i) {
        if (lbGroup->item(i)->checkState() != Qt::Checked)
            continue;
        // GruppeKolonne also supplies the alias in the select list, which is what ties a list
        // entry to its result column.
        TGridColumn* column = dbgResultTableView1->ColumnByFieldName(
            GruppeKolonne(TStatGruppe(lbGroup->item(i)->data(Qt::UserRole).toInt())));
        if (!column)
            throw Exception(QStringLiteral("Klarte ikke å finne kolonnen"));
        levels << column;
    }
    // With "Årstall", "Kunde" and "Vare" checked in that order, the result is grouped by year and
    // then customer, with the items as rows. A single checked entry gives no group level at all.
    // The guard is needed because removeLast requires a non-empty list.
    if (!levels.isEmpty())
        levels.removeLast();
    dbgResultTableView1->SetGroupColumns(levels);
    dbgResultTableView1->FullExpand();
}

// Captions and visibility of the result's columns: grouping columns of checked entries, the
// sums of the kinds asked for.
void TfraKundeStatistikk::ApplyColumnVisibility()
{
    const QStringList sums = StatistikkSumKolonner();
    for (TGridColumn* c : dbgResultTableView1->Columns()) {
        const QString field = c->FieldName();
        // This column is selected whatever is checked, to give the statement something to group
        // by, and has nothing to show the user. Names are compared without regard to case because
        // the server returns unquoted aliases in lower case while GruppeKolonne has mixed case.
        if (field.compare(QStringLiteral("st_groupdummy"), Qt::CaseInsensitive) == 0) {
            c->SetVisible(false);
            continue;
        }
        bool isGroup = false;
        for (int i = 0; i < lbGroup->count(); ++i) {
            const auto g = TStatGruppe(lbGroup->item(i)->data(Qt::UserRole).toInt());
            if (GruppeKolonne(g).compare(field, Qt::CaseInsensitive) == 0) {
                isGroup = true;
                c->SetCaption(GruppeTekst(g));
                c->SetVisible(lbGroup->item(i)->checkState() == Qt::Checked);
            }
        }
        if (isGroup)
            continue;
        const QString lower = field.toLower();
        // A column that is neither a grouping nor a sum keeps the caption and visibility it has.
        if (!sums.contains(lower))
            continue;
        const auto [band, caption] = SumCaption(lower);
        c->SetBand(band);
        c->SetCaption(caption);
        // The prefix covers the total and the months alike, so "Vis omsetning" switches
        // "st_omstot" and "st_oms1" to "st_oms12" together. What is left after the two tests is
        // the quantity columns.
        if (lower.startsWith(QLatin1String("st_oms")))
            c->SetVisible(cbVisOmsetning->isChecked());
        else if (lower.startsWith(QLatin1String("st_db")))
            c->SetVisible(cbVisDekningsbidrag->isChecked());
        else
            c->SetVisible(cbVisAntall->isChecked());
    }
}

// The months of the whole result: turnover and margin side by side.
void TfraKundeStatistikk::UpdateChart()
{
    // An inactive or empty result clears the chart, so bars from an earlier run do not linger.
    if (!qryData->Active() || qryData->IsEmpty()) {
        chvMaaned->Clear();
        return;
    }
    QList<ostrel::ui::TBarSet> sets;
    // Adds up one kind over all the result's rows for each month. With rows for two customers
    // whose "st_oms3" is 100 and 250, the March bar is 350. Rows repeated by the customer group
    // grouping count once per group here as well.
    const auto addSet = [this, &sets](const QString& label, const QString& kind) {
        ostrel::ui::TBarSet set{label, {}, {}};
        for (int m = 1; m <= 12; ++m) {
            const TField* f = qryData->FindField(QStringLiteral("st_%1%2").arg(kind).arg(m));
            double sum = 0;
            // A field that is missing skips the loop and leaves the sum at 0, so each set still
            // has twelve values in step with the twelve month labels.
            for (int row = 0; f && row < qryData->RecordCount(); ++row)
                sum += qryData->CellValue(row, f->Index()).toDouble();
            set.Values.append(sum);
        }
        sets.append(set);
    };
    if (cbVisOmsetning->isChecked())
        addSet(QStringLiteral("Omsetning"), QStringLiteral("oms"));
    if (cbVisDekningsbidrag->isChecked())
        addSet(QStringLiteral("Dekningsbidrag"), QStringLiteral("db"));
    QStringList months;
    // Three letters are enough to tell the months apart: "Januar" becomes "Jan" and "Desember"
    // becomes "Des".
    for (const QString& m : kMaaneder)
        months.append(m.left(3));
    chvMaaned->SetBars(months, sets);
}

// Handles a changed entry in the grouping list. Checking the postcode interval asks for its
// limits, checking the customer group shows a notice, and each accepted change closes the result,
// since the columns no longer match the list.
void TfraKundeStatistikk::GroupChanged(QListWidgetItem* item)
{
    // The flag is set while the code itself alters the list, so that those changes are not taken
    // for the user's.
    if (FUpdatingList || !item)
        return;
    const auto g = TStatGruppe(item->data(Qt::UserRole).toInt());
    const bool on = item->checkState() == Qt::Checked;
    if (g == TStatGruppe::PostnrIntervall && on) {
        const std::optional<QString> answer =
            Dialogs().Input(QStringLiteral("Postnummer intervall"), QStringLiteral("Oppgi postnummer intervall"),
                            QStringLiteral("0000-9999"), false);
        if (!answer) {
            szFraPostnr.clear();
            szTilPostnr.clear();
        } else {
            // If parsing throws, the assignment has not happened and the earlier limits stand. The
            // entry is unchecked again under the flag, the result is closed and the exception goes
            // on to carry its message to the user.
            try {
                std::tie(szFraPostnr, szTilPostnr) = ParsePostnrIntervall(*answer);
            } catch (const Exception&) {
                FUpdatingList = true;
                item->setCheckState(Qt::Unchecked);
                FUpdatingList = false;
                qryData->Close();
                throw;
            }
        }
    }
    // The join to the membership table yields a row per group: a customer in two groups with a
    // turnover of 1000 shows 1000 under each, and a sum across the groups counts 2000.
    if (g == TStatGruppe::Kundegruppe && on)
        ShowInformation(QStringLiteral("Merk! Siden en kunde kan tilhøre flere kundegrupper, så kan samme omsetning vises "
                                       "flere ganger når gruppegruppe er med som gruppering."));
    qryData->Close();
}

// Moves the selected entry one step. The three checks come before any change, so a refused move
// leaves both the list and the result untouched.
void TfraKundeStatistikk::MoveGroup(int direction)
{
    const int row = lbGroup->currentRow();
    if (row < 0)
        throw Exception(QStringLiteral("Du må først velge i listen"));
    if (direction < 0 && row == 0)
        throw Exception(QStringLiteral("Denne er allerede øverst i grupperingsrekkefølgen"));
    if (direction > 0 && row == lbGroup->count() - 1)
        throw Exception(QStringLiteral("Denne er allerede nederst i grupperingsrekkefølgen"));
    FUpdatingList = true;
    // takeItem hands ownership to the caller and insertItem gives it back to the list, so nothing
    // between the two may throw or return. The target index fits the shortened list: moving row 2
    // down inserts at 3, just after the entry that was below it.
    QListWidgetItem* item = lbGroup->takeItem(row);
    lbGroup->insertItem(row + direction, item);
    // The selection follows the entry, so repeated clicks keep moving the same one.
    lbGroup->setCurrentRow(row + direction);
    FUpdatingList = false;
    // The order decides both the sorting in the statement and the nesting of the groups, so the
    // old result no longer fits.
    qryData->Close();
}

// The customer filter: conditions on the customer query, kept for the next run.
void TfraKundeStatistikk::ShowFilterDialog()
{
    if (!qryKundeFilter->Active())
        qryKundeFilter->Open();
    std::unique_ptr<TfrmFilter> dialog(CreateForm<TfrmFilter>(qryKundeFilter));
    // The dialog is created anew each time and is filled from the stored filter, so the user
    // continues from the last accepted conditions. Cancelling returns further down with the stored
    // filter and the result unchanged.
    for (const TKundeFilterBetingelse& b : szKundeFilter.Betingelser)
        dialog->cxDBFilter->AddCondition(b.Felt, TFilterControl::TOperator(b.Operator), b.Verdi);
    dialog->cxDBFilter->SetMatchAll(szKundeFilter.Alle);
    if (dialog->ShowModal() != TModalResult::mrOk)
        return;
    TKundeFilter filter;
    filter.Alle = dialog->cxDBFilter->MatchAll();
    // Records which field names a condition may use and which of them are numbers.
    // KundeStatistikkSql rejects names outside the first list and uses the second to choose
    // between numeric and case-insensitive text comparison.
    for (const TField* f : qryKundeFilter->Fields()) {
        filter.Felter << f->FieldName();
        const TFieldType t = f->DataType();
        if (t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftLargeint ||
            t == TFieldType::ftFloat || t == TFieldType::ftBCD)
            filter.Tallfelter << f->FieldName();
    }
    for (const TFilterControl::TCondition& c : dialog->cxDBFilter->Conditions())
        filter.Betingelser.append({c.FieldName, int(c.Op), c.Value});
    // The stored filter is replaced as a whole once it is complete.
    szKundeFilter = filter;
    qryData->Close();
}
