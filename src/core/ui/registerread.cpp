/*
 * Reads a register through a search runner and shows the progress in a small panel. Start closes
 * the target dataset and sends the statement with a row limit; the runner answers with Finished,
 * which leads to Arrived and opens the dataset on the rows, or with Failed, which leaves it
 * closed. Stop and Drop cancel in between, and Stopped sets the panel for a read that was
 * cancelled, failed or cut.
 */
#include "registerread.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/pgquery.h"
#include "core/searchrunner.h"
#include "core/ui/eventguard.h"
#include "core/valuetext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVariantHash>

namespace {

// Lets a label begin with the name of the rows: "kundene" gives "Kundene", and an empty text stays
// empty.
QString Capitalised(const QString& text)
{
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace

// CutText is filled in two steps: "%1" is put back in place of itself while %2 becomes what, so
// Arrived can still insert the limit. The dataset's SQL is copied here, so a later change to it
// does not reach Start.
TRegisterRead::TRegisterRead(TDataSet* target, const QString& what, QWidget* parent, const QString& statement)
    : QWidget(parent), ReadingText(QStringLiteral("Henter %1 ...").arg(what)),
      CutText(QStringLiteral("Viser de første %1 radene av %2.").arg(QStringLiteral("%1"), what)), FTarget(target), FWhat(what),
      FSql(target->SQL()), FStatement(statement)
{
    setObjectName(QStringLiteral("pnlHenter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    lblHenter = new QLabel(this);
    lblHenter->setObjectName(QStringLiteral("lblHenter"));
    lblHenter->setWordWrap(true);
    pbHenter = new QProgressBar(this);
    pbHenter->setObjectName(QStringLiteral("pbHenter"));
    pbHenter->setRange(0, 0); // the server tells nothing of how far it has come
    pbHenter->setTextVisible(false);
    btnAvbrytHenting = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbrytHenting->setObjectName(QStringLiteral("btnAvbrytHenting"));
    btnHentIgjen = new QPushButton(QStringLiteral("Hent på nytt"), this);
    btnHentIgjen->setObjectName(QStringLiteral("btnHentIgjen"));
    row->addWidget(lblHenter, 1);
    row->addWidget(pbHenter);
    row->addWidget(btnAvbrytHenting);
    row->addWidget(btnHentIgjen);
    hide();
    connect(btnAvbrytHenting, &QPushButton::clicked, this, [this] { Stop(); });
    connect(btnHentIgjen, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Start(); }));
}

TRegisterRead::~TRegisterRead() = default;

void TRegisterRead::Start()
{
    // Made and connected once, then reused; connecting at each Start would make Arrived run
    // several times for one result.
    if (!FRunner) {
        FRunner = std::make_unique<ostrel::search::TSearchRunner>(FTarget->ConnectionName());
        connect(FRunner.get(), &ostrel::search::TSearchRunner::Finished, this,
                ostrel::ui::Guarded([this](int, std::shared_ptr<ostrel::db::TPgResult> result) { Arrived(std::move(result)); }));
        connect(FRunner.get(), &ostrel::search::TSearchRunner::Failed, this, [this](int, const QString& message) {
            Stopped(QStringLiteral("%1 kunne ikke hentes.").arg(Capitalised(FWhat)));
            ostrel::ui::RunGuarded([&] { throw Exception(message); });
        });
    }
    // The old rows go before the new read starts, and FCut with them, so Cut() does not speak of
    // the previous result.
    FTarget->Close();
    FCut = false;
    QVariantHash values;
    if (FStatement.isEmpty())
        for (const TParam* p : FTarget->Params())
            values.insert(p->Name(), p->Value());
    // One row beyond the limit tells that the register was cut.
    values.insert(QStringLiteral("RegisterReadLimit"), MaxRows + 1);
    lblHenter->setText(ReadingText);
    pbHenter->show();
    btnAvbrytHenting->show();
    btnHentIgjen->hide();
    show();
    // The line break keeps the limit effective even when the statement ends in a "--" comment.
    FRunner->Start((FStatement.isEmpty() ? FSql : FStatement) + QStringLiteral("\nlimit :RegisterReadLimit"), values);
}

void TRegisterRead::Stop()
{
    if (FRunner)
        FRunner->Cancel();
    Stopped(QStringLiteral("Hentingen ble avbrutt."));
}

// Unlike Stop it leaves no message and no button to read again.
void TRegisterRead::Drop()
{
    if (FRunner)
        FRunner->Cancel();
    FCut = false;
    hide();
}

bool TRegisterRead::Loading() const
{
    return FRunner && FRunner->Busy();
}

void TRegisterRead::WaitForResult()
{
    if (FRunner)
        FRunner->WaitForResult();
}

void TRegisterRead::Arrived(std::shared_ptr<ostrel::db::TPgResult> result)
{
    // With MaxRows 100000 the statement asks for 100001 rows: 100000 arriving means a whole
    // register, 100001 means a cut one, and the extra row is dropped.
    FCut = result->RowCount() > MaxRows;
    if (FCut)
        result->KeepRows(MaxRows);
    Q_EMIT Arriving();
    try {
        // The dataset is given its own SQL even when the rows came from FStatement.
        FTarget->OpenWithResult(FSql, std::move(result));
    } catch (...) {
        // Closed again and Read emitted before rethrowing, so listeners learn of the end also when
        // opening fails.
        FTarget->Close();
        Stopped(QStringLiteral("%1 kunne ikke hentes.").arg(Capitalised(FWhat)));
        Q_EMIT Read();
        throw;
    }
    if (FCut) {
        Stopped(CutText.arg(ostrel::FormatNumber(MaxRows)));
        // Must follow Stopped, which shows the button; reading again would meet the same limit.
        btnHentIgjen->hide();
    } else {
        hide();
    }
    Q_EMIT Read();
}

void TRegisterRead::Stopped(const QString& text)
{
    lblHenter->setText(text);
    pbHenter->hide();
    btnAvbrytHenting->hide();
    btnHentIgjen->show();
    show();
}
