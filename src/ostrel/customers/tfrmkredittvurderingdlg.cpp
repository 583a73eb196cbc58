/*
 * Shows a customer's earlier credit assessments and records a new one with limit, expiry date,
 * source and comment. Execute resets the limit and the date, loads the history and runs the
 * dialog. While the user types, UpdateOk decides whether OK is enabled, and Confirm checks once
 * more, inserts the row in KundeKredittVurdering and leaves the rounded limit in FResult. The
 * customer itself is not updated here; the caller gets the limit as the return value, or -1 when
 * nothing was recorded.
 */
#include "tfrmkredittvurderingdlg.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/nullabledateedit.h"
#include "core/valuetext.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>


namespace {

// Newest first, with the id deciding between rows of the same time, so the first row is the latest
// assessment.
const TStatement kHistorikk{{.Name = "TfrmKredittvurderingDlg.Historikk",
                             .SQL = "select Kkv_Dato, Kkv_Bruker, Kkv_MaksKreditt, Kkv_GyldigTil, Kkv_Kilde, Kkv_Kommentar\n"
                                    "from KundeKredittVurdering where Kkv_Ku_Id = :Ku order by Kkv_Dato desc, Kkv_Id desc",
                             .Params = {{"Ku", TParamType::Integer}}}};
// Time and user are taken from the database, not from this machine. Each assessment becomes a new
// row, and the earlier ones stay as history.
const TStatement kNyVurdering{
    {.Name = "TfrmKredittvurderingDlg.NyVurdering",
     .SQL = "insert into KundeKredittVurdering (Kkv_Ku_Id, Kkv_Dato, Kkv_Bruker, Kkv_MaksKreditt, Kkv_GyldigTil, "
            "Kkv_Kilde, Kkv_Kommentar) values (:Ku, localtimestamp, GetCurrentUser(), :Maks, :GyldigTil, "
            ":Kilde, :Kommentar)",
     .Params = {{"Ku", TParamType::Integer},
                {"Maks", TParamType::Decimal},
                {"GyldigTil", TParamType::Date},
                {"Kilde", TParamType::Text},
                {"Kommentar", TParamType::Text}}}};
// The empty "Gyldig til" is the lowest date the box takes, shown blank.
const QDate kNoDate(1900, 1, 1);

// Turns the typed text into a number, or nothing if it cannot be read. When parsing fails, ok
// keeps its false, so an unreadable text and a failed conversion give the same answer; infinity
// and NaN are refused as well. A negative number does pass, and is dealt with in Confirm.
std::optional<double> Limit(const QString& text)
{
    const std::optional<QString> typed = ostrel::ParseDecimal(text);
    bool ok = false;
    const double v = typed ? typed->toDouble(&ok) : 0.0;
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}
} // namespace

TfrmKredittvurderingDlg::TfrmKredittvurderingDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmKredittvurderingDlg"));
    setWindowTitle(QStringLiteral("Kredittvurdering"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);

    auto* history = new QGroupBox(QStringLiteral("Historiske kredittvurderinger"), this);
    history->setObjectName(QStringLiteral("gbHistorikk"));
    auto* h = new QVBoxLayout(history);
    // Source and comment have no columns in the table; they can run over several lines and are
    // shown for the selected row in the two boxes below.
    cxGridHistorikk = new QTableWidget(0, 4, history);
    cxGridHistorikk->setObjectName(QStringLiteral("cxGridHistorikk"));
    cxGridHistorikk->setHorizontalHeaderLabels(
        {QStringLiteral("Tidspunkt"), QStringLiteral("Bruker"), QStringLiteral("Kredittgrense"), QStringLiteral("Gyldig til")});
    cxGridHistorikk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridHistorikk->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridHistorikk->horizontalHeader()->setStretchLastSection(true);
    h->addWidget(cxGridHistorikk);
    auto* hf = new QFormLayout;
    memHistKilde = new QPlainTextEdit(history);
    memHistKilde->setObjectName(QStringLiteral("memHistKilde"));
    memHistKommentar = new QPlainTextEdit(history);
    memHistKommentar->setObjectName(QStringLiteral("memHistKommentar"));
    for (QPlainTextEdit* m : {memHistKilde, memHistKommentar}) {
        m->setReadOnly(true);
        m->setMaximumHeight(50);
    }
    hf->addRow(QStringLiteral("Kilde:"), memHistKilde);
    hf->addRow(QStringLiteral("Kommentar:"), memHistKommentar);
    h->addLayout(hf);
    layout->addWidget(history);

    auto* fresh = new QGroupBox(QStringLiteral("Ny kredittvurdering"), this);
    fresh->setObjectName(QStringLiteral("gbNy"));
    auto* f = new QFormLayout(fresh);
    ceNyKredittgrense = new QLineEdit(fresh);
    ceNyKredittgrense->setObjectName(QStringLiteral("ceNyKredittgrense"));
    ceNyKredittgrense->setAlignment(Qt::AlignRight);
    deGyldigTil = new QDateEdit(fresh);
    deGyldigTil->setObjectName(QStringLiteral("deGyldigTil"));
    deGyldigTil->setCalendarPopup(true);
    // Qt shows the special text in place of the date when the box is at its minimum, so kNoDate
    // appears as blank. The text is one space because an empty one would turn the feature off.
    deGyldigTil->setMinimumDate(kNoDate);
    deGyldigTil->setSpecialValueText(QStringLiteral(" "));
    deGyldigTil->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ostrel::ui::TNullableDateEdit::Attach(deGyldigTil);
    memKilde = new QPlainTextEdit(fresh);
    memKilde->setObjectName(QStringLiteral("memKilde"));
    memKilde->setPlaceholderText(QStringLiteral("Grunnlag for vurderingen"));
    memKommentar = new QPlainTextEdit(fresh);
    memKommentar->setObjectName(QStringLiteral("memKommentar"));
    f->addRow(QStringLiteral("Ny kredittgrense:"), ceNyKredittgrense);
    f->addRow(QStringLiteral("Gyldig til:"), deGyldigTil);
    f->addRow(QStringLiteral("Kilde:"), memKilde);
    f->addRow(QStringLiteral("Kommentar:"), memKommentar);
    layout->addWidget(fresh);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));

    connect(ceNyKredittgrense, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(deGyldigTil, &QDateEdit::dateChanged, this, [this] { UpdateOk(); });
    // The row is -1 when no cell is current, and it can also point past FHistory while the table
    // is being refilled. Both cases empty the two boxes.
    connect(cxGridHistorikk, &QTableWidget::currentCellChanged, this, [this](int row) {
        const bool has = row >= 0 && row < FHistory.size();
        memHistKilde->setPlainText(has ? FHistory[row].Kilde : QString());
        memHistKommentar->setPlainText(has ? FHistory[row].Kommentar : QString());
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

double TfrmKredittvurderingDlg::Execute(int Ku_Id, double Kredittgrense)
{
    FKuId = Ku_Id;
    // The answer is set back to -1, so a limit from an earlier showing does not remain.
    FResult = -1;
    // The suggestion is rounded to a whole number, so 12500.4 becomes 12500 before it is
    // formatted. A value that is not finite leaves the box empty, and OK stays disabled until a
    // limit is typed.
    ceNyKredittgrense->setText(std::isfinite(Kredittgrense) ? ostrel::FormatNumber(qint64(std::nearbyint(Kredittgrense))) : QString());
    deGyldigTil->setDate(kNoDate);
    LoadHistory();
    // Called directly because Qt sends no change signal when a box is given the value it already
    // holds.
    UpdateOk();
    // With the whole text selected, the first key typed replaces the suggested limit.
    ceNyKredittgrense->selectAll();
    ceNyKredittgrense->setFocus();
    return ShowModal() == TModalResult::mrOk ? FResult : -1;
}

void TfrmKredittvurderingDlg::LoadHistory()
{
    const std::unique_ptr<TDataSet> q = kHistorikk.Open({{QStringLiteral("Ku"), FKuId}});
    // The list is emptied before the table rows, so a change of current cell during the clearing
    // finds no old source or comment to show.
    FHistory.clear();
    cxGridHistorikk->setRowCount(0);
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = cxGridHistorikk->rowCount();
        cxGridHistorikk->insertRow(row);
        // The order must follow the four column headings set in the constructor.
        const QStringList cells = {q->FieldByName(QStringLiteral("Kkv_Dato"))->DisplayText(),
                                   q->FieldByName(QStringLiteral("Kkv_Bruker"))->AsString(),
                                   q->FieldByName(QStringLiteral("Kkv_MaksKreditt"))->DisplayText(),
                                   q->FieldByName(QStringLiteral("Kkv_GyldigTil"))->DisplayText()};
        for (int c = 0; c < cells.size(); ++c)
            cxGridHistorikk->setItem(row, c, new QTableWidgetItem(cells[c]));
        // One entry is added for each table row in the same order, so the row number serves as
        // index into FHistory. Sorting or skipping rows in only one of them would show the wrong
        // texts.
        FHistory << Row{q->FieldByName(QStringLiteral("Kkv_Kilde"))->AsString(),
                        q->FieldByName(QStringLiteral("Kkv_Kommentar"))->AsString()};
    }
    // Done when FHistory is complete, because selecting the cell triggers the handler that fills
    // the source and comment boxes.
    if (!FHistory.isEmpty())
        cxGridHistorikk->setCurrentCell(0, 0);
}

bool TfrmKredittvurderingDlg::GyldigTilSet() const
{
    // The date can never be below kNoDate, the box's minimum, so anything other than kNoDate was
    // chosen by the user.
    return deGyldigTil->date() > kNoDate;
}

// OK takes a limit and a "Gyldig til" that is empty or still to come.
void TfrmKredittvurderingDlg::UpdateOk()
{
    // A valid Now takes the place of the system clock, so the date check can be run against a
    // fixed time.
    const QDateTime now = Now.isValid() ? Now : QDateTime::currentDateTime();
    // The date counts from its midnight and must lie after the present time, so today is refused.
    // At 14:30 on 10 May, 10 May is turned down and 11 May is accepted.
    btnOK->setEnabled(Limit(ceNyKredittgrense->text()).has_value() &&
                      (!GyldigTilSet() || QDateTime(deGyldigTil->date(), QTime(0, 0)) > now));
}

void TfrmKredittvurderingDlg::Confirm()
{
    // Checked again because time passes without any signal: 11 May is accepted at 23:59 on 10 May,
    // but no longer one minute later.
    UpdateOk();
    if (!btnOK->isEnabled())
        return;
    // The value can be read without a test, since OK is enabled only when the same text gave a
    // limit.
    const double limit = *Limit(ceNyKredittgrense->text());
    // -1 is the answer of Avbryt, and no firm has a negative credit.
    if (limit < 0) {
        // Nothing has been stored yet at this point; the dialog stays open so the limit can be
        // corrected.
        ShowError(QStringLiteral("Kredittgrensen kan ikke være negativ."));
        ceNyKredittgrense->setFocus();
        return;
    }
    // The row keeps the limit as typed, decimals included, while the caller gets a whole number:
    // 2500.50 is stored as such and returned as 2500. An empty date is sent as an invalid
    // QVariant, so that kNoDate itself is not stored as a real expiry date.
    kNyVurdering.Exec({{QStringLiteral("Ku"), FKuId},
                       {QStringLiteral("Maks"), QVariant::fromValue(TCurrency::FromDouble(limit))},
                       {QStringLiteral("GyldigTil"), GyldigTilSet() ? QVariant(deGyldigTil->date()) : QVariant()},
                       {QStringLiteral("Kilde"), memKilde->toPlainText()},
                       {QStringLiteral("Kommentar"), memKommentar->toPlainText()}});
    FResult = std::nearbyint(limit); // the default rounding: halves to even
    // Reached only after the insert; if that throws, the dialog is not closed with mrOk.
    SetModalResult(TModalResult::mrOk);
}
