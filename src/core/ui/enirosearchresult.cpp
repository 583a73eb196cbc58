/*
 * Shows directory hits in a read-only table and gives back the one on the current row.
 * SearchDirectory runs the lookup as an outbound job and turns its JSON answer into a list of
 * hits. Execute takes such a list, or gathers one from the cards of a finished search, fills the
 * table and runs the dialog modally. Chosen maps the current row back to FHits by index, so table
 * rows and list must keep the same order.
 */
#include "core/ui/enirosearchresult.h"

#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/outboundjobwait.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The columns of a card; the home number is carried but not shown.
struct TColumn {
    const char* caption;
    QString TEniroHit::*field;
};
// The position here is the column number in the table, for captions and cells alike. The nine
// entries have indices 0 to 8, and kHomeColumn must keep pointing at "Telefon hjem" when entries
// are added or moved.
const TColumn kColumns[] = {{"Navn", &TEniroHit::Navn},           {"Adresse 1", &TEniroHit::Adresse1},
                            {"Adresse 2", &TEniroHit::Adresse2},  {"Postnr", &TEniroHit::Postnr},
                            {"Poststed", &TEniroHit::Poststed},   {"Telefaks", &TEniroHit::Telefaks},
                            {"Telefon", &TEniroHit::TelefonBedrift}, {"Mobil", &TEniroHit::TelefonMobil},
                            {"Telefon hjem", &TEniroHit::TelefonHjem}};
constexpr int kHomeColumn = 8;

} // namespace

TfrmEniroSearchResult::TfrmEniroSearchResult(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEniroSearchResult"));
    setWindowTitle(QStringLiteral("Resultat fra søk"));
    resize(900, 400);
    auto* layout = new QVBoxLayout(this);
    cvEniro = new QTableWidget(0, int(std::size(kColumns)), this);
    cvEniro->setObjectName(QStringLiteral("cvEniro"));
    QStringList captions;
    for (const TColumn& c : kColumns)
        captions << QString::fromUtf8(c.caption);
    cvEniro->setHorizontalHeaderLabels(captions);
    cvEniro->setColumnHidden(kHomeColumn, true);
    cvEniro->setSelectionBehavior(QAbstractItemView::SelectRows);
    cvEniro->setSelectionMode(QAbstractItemView::SingleSelection);
    cvEniro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cvEniro->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cvEniro);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnVelg = ostrel::ui::AddButton(this, buttons, "btnVelg", QStringLiteral("Velg"));
    btnVelg->setDefault(true);
    btnAvbryt = ostrel::ui::AddButton(this, buttons, "btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(buttons);
    // Without a current row the click does nothing and the dialog stays open.
    connect(btnVelg, &QPushButton::clicked, this, [this] {
        if (cvEniro->currentRow() >= 0)
            SetModalResult(TModalResult::mrOk);
    });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TfrmEniroSearchResult::Fill(const QList<TEniroHit>& hits)
{
    FHits = hits;
    cvEniro->setUpdatesEnabled(false);
    // Drops the rows of an earlier fill, so that row i again stands for FHits[i].
    cvEniro->setRowCount(0);
    for (const TEniroHit& hit : hits) {
        const int row = cvEniro->rowCount();
        cvEniro->insertRow(row);
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            cvEniro->setItem(row, c, new QTableWidgetItem(hit.*kColumns[c].field));
    }
    cvEniro->setUpdatesEnabled(true);
    // The first hit becomes current, so the default button can accept it at once.
    if (!FHits.isEmpty())
        cvEniro->setCurrentCell(0, 0);
    btnVelg->setEnabled(!FHits.isEmpty());
}

bool TfrmEniroSearchResult::Execute(const TEniroSearch& AEniroSearch)
{
    QList<TEniroHit> hits;
    for (int i = 0; i < AEniroSearch.Count(); ++i)
        hits << HitOfVCard(*AEniroSearch.GetVCard(i));
    return Execute(hits);
}

bool TfrmEniroSearchResult::Execute(const QList<TEniroHit>& hits)
{
    Fill(hits);
    return ShowModal() == TModalResult::mrOk;
}

// Looks only at the current row, not at how the dialog ended, so the result of Execute decides
// whether the hit counts. With no current row (-1) it returns an empty hit.
TEniroHit TfrmEniroSearchResult::Chosen() const
{
    const int row = cvEniro->currentRow();
    return row >= 0 && row < FHits.size() ? FHits[row] : TEniroHit();
}

std::optional<QList<TEniroHit>> SearchDirectory(QWidget* parent, bool byName, const QString& text)
{
    const QJsonObject request{{byName ? QStringLiteral("Navn") : QStringLiteral("Nummer"), text}};
    const TOutboundOutcome outcome =
        RunOutboundJob(parent, TOutboundJob{.Kind = QStringLiteral("Katalogsok"), .Request = request, .Files = {}},
                       QStringLiteral("Søker i katalogtjenesten"));
    // Tested before Succeeded, so that a cancelled job gives nullopt and does not raise an error.
    if (outcome.Cancelled)
        return std::nullopt;
    if (!outcome.Succeeded)
        throw Exception(outcome.Error);
    // An answer without "Treff" is read as an empty array.
    return HitsOfJson(outcome.Result.value(QStringLiteral("Treff")).toArray());
}
