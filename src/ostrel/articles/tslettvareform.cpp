/*
 * Deletes an article, either at once or by putting it on the list in VarerTilSletting, and can
 * mark it as discontinued instead. ValidateVarenr controls the two action buttons: they are
 * enabled only while the number entered belongs to an existing article. OKBtnClick checks the
 * number again, lets the installation's own check refuse, asks twice and then takes one of the two
 * routes. Both routes write to the same log table, where an empty Vts_SlettetDatoTid means the
 * article is still waiting. The log panel reads that table through qryLogg, which stays closed
 * until the log is first shown, and waiting rows can be taken off the list there.
 */
#include "tslettvareform.h"

#include "tvareform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/utilities.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

// The coalesce keeps two cases apart: an article without a name gives an empty string, while a
// number with no article gives null, which ValidateVarenr reads as not found.
const TStatement kArticleName{{.Name = "TSlettVareForm.Varenavn",
                               .SQL = "select coalesce(Va_Navn, '') from Vare where Va_ID = :Va",
                               .Params = {{"Va", TParamType::Text}}}};
// The case has no else, so Slettet = false leaves Vts_SlettetDatoTid null and the row counts as
// waiting. With true, both time columns get the same moment. The user name is the database
// session's, cut to 50 characters.
const TStatement kLogRow{{.Name = "TSlettVareForm.Logg",
                          .SQL = R"(insert into VarerTilSletting (Vts_Va_Id, Vts_User_Id, Vts_DatoTid, Vts_SlettetDatoTid)
values (:Va, left(session_user, 50), localtimestamp, case when cast(:Slettet as boolean) then localtimestamp end))",
                          .Params = {{"Va", TParamType::Text}, {"Slettet", TParamType::Boolean}}}};
const TStatement kDelete{{.Name = "TSlettVareForm.Slett",
                          .SQL = "select dbo.SlettVare(:Va, 0, :Erstatning)",
                          .Params = {{"Va", TParamType::Text}, {"Erstatning", TParamType::Text}}}};
// The null test is made by the database at the moment of deletion, so it holds even when the grid
// shows an older state of the row.
const TStatement kUndoDeletion{{.Name = "TSlettVareForm.AngreSletting",
                                .SQL = "delete from VarerTilSletting where Vts_Id = :Id and Vts_SlettetDatoTid is null",
                                .Params = {{"Id", TParamType::Integer}}}};

// Contains "å", so it has to be read with QString::fromUtf8, as the constructor does.
const char* const kForklaring =
    "Sletter varen og alle poster som viser til den, blant annet i tabellene:\n"
    "Beholdning\nOrdrelinje\nVaretellinglinje\nPristilbudlinje\nBestillingslinje\nPris\nVarestatistikk\nPrislapp\n"
    "Delvare\nBestforslag\nInternetSpesial\nVareVarebilde\nProduktVare\nVarerelasjon\nKundevare\nVareReol\n"
    "Varerelasjon\nVareAlias\nKasseTransaksjonlinje\nVare\n\n"
    "Rutinen kan ta lang tid. Som et alternativ kan varen settes til \"Er utgått\".";

// The article window of the main window's active tab, when one is shown.
TVareForm* ActiveVareForm()
{
    // Each step may come up empty: no application context, no tab, a tab of another kind, or a
    // container that is closed or has no windows. Callers get nullptr for all of these, and also
    // when the window in front is not an article window.
    QMdiArea* area = TApplicationContext::Exists() ? TApplicationContext::Instance().MDIClient() : nullptr;
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    auto* container = sub ? qobject_cast<TfrmGenericMDIContainer*>(sub->widget()) : nullptr;
    if (!container || container->IsClosed() || container->GetGenericMDICount() == 0)
        return nullptr;
    return qobject_cast<TVareForm*>(container->GetMDIInstance(false, false));
}

// The parent owns the button, so the form never deletes it itself.
QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TSlettvareForm::TSlettvareForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("SlettvareForm"));
    setWindowTitle(QStringLiteral("Slette en vare med tilhørende tabeller"));
    setWindowFlag(Qt::Dialog);
    // Only declared here; btnShowLogClick opens it, and the other methods test Active() before
    // they use it.
    qryLogg = BuildDataSet(this, {.Name = "qryLogg",
                                  .SQL = "select Vts_Id, Vts_Va_Id, Vts_User_Id, Vts_DatoTid, Vts_SlettetDatoTid\n"
                                         "from VarerTilSletting order by Vts_DatoTid, Vts_Id"});
    auto* layout = new QVBoxLayout(this);
    auto* numberRow = new QHBoxLayout;
    auto* numberLabel = new QLabel(QStringLiteral("Varenummer:"), this);
    numberLabel->setObjectName(QStringLiteral("lblVarenr"));
    VarenrEdit = new QLineEdit(this);
    VarenrEdit->setObjectName(QStringLiteral("VarenrEdit"));
    // The same length limit that CheckCopy sets for a new article number.
    VarenrEdit->setMaxLength(15);
    VarenavnLabel = new QLabel(this);
    VarenavnLabel->setObjectName(QStringLiteral("VarenavnLabel"));
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(VarenrEdit);
    numberRow->addWidget(VarenavnLabel, 1);
    layout->addLayout(numberRow);
    auto* explanation = new QLabel(QString::fromUtf8(kForklaring), this);
    explanation->setObjectName(QStringLiteral("lblForklaring"));
    layout->addWidget(explanation);
    cbSlettNesteNatt = new QCheckBox(QStringLiteral("Slett neste natt (raskere metode)"), this);
    cbSlettNesteNatt->setObjectName(QStringLiteral("cbSlettNesteNatt"));
    // The night list is the default, so deleting at once takes a deliberate choice.
    cbSlettNesteNatt->setChecked(true);
    layout->addWidget(cbSlettNesteNatt);
    auto* buttons = new QHBoxLayout;
    OKBtn = Button(this, "OKBtn", QStringLiteral("&Slett vare"));
    OKBtn->setToolTip(QStringLiteral("Sletter en vare, og relaterte poster i alle tilhørende tabeller"));
    btnIkkeAktiv = Button(this, "btnIkkeAktiv", QStringLiteral("Er utgått"));
    btnShowLog = Button(this, "btnShowLog", QStringLiteral("Vis slettelogg"));
    CancelBtn = Button(this, "CancelBtn", QStringLiteral("&Lukk"));
    CancelBtn->setToolTip(QStringLiteral("Lukker vinduet uten å slette"));
    for (QPushButton* b : {OKBtn, btnIkkeAktiv, btnShowLog})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    pnlLogg = new QWidget(this);
    pnlLogg->setObjectName(QStringLiteral("pnlLogg"));
    auto* logLayout = new QVBoxLayout(pnlLogg);
    auto* logText = new QLabel(QStringLiteral("Logg over slettede varer. Varer som ikke er merket for sletting,\n"
                                              "men som enda ikke er slettet, kan fjernes fra slettelisten."),
                               pnlLogg);
    logText->setObjectName(QStringLiteral("lblLogg"));
    logLayout->addWidget(logText);
    auto* grid = new TGrid(pnlLogg, QStringLiteral("grLogg"));
    viewLogg = grid->AddView(QStringLiteral("viewLogg"));
    viewLogg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewLogg->AddColumns({{"Vts_Va_Id", "Varenummer"},
                          {"Vts_User_Id", "Bruker"},
                          {"Vts_DatoTid", "Tid lagt i slettelogg"},
                          {"Vts_SlettetDatoTid", "Slettet tid"}});
    viewLogg->SetDataSet(qryLogg);
    logLayout->addWidget(grid, 1);
    sBtnOpphevSletting = Button(pnlLogg, "sBtnOpphevSletting", QStringLiteral("Ikke slett"));
    logLayout->addWidget(sBtnOpphevSletting, 0, Qt::AlignLeft);
    layout->addWidget(pnlLogg, 1);
    pnlLogg->setVisible(false);

    // Both stay off until ValidateVarenr has found an article.
    OKBtn->setEnabled(false);
    btnIkkeAktiv->setEnabled(false);
    // Fires when the user presses Enter or leaves the field, not on each keystroke, so the
    // database is asked once per entry.
    connect(VarenrEdit, &QLineEdit::editingFinished, this, Guarded([this] { ValidateVarenr(); }));
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { OKBtnClick(); }));
    connect(btnIkkeAktiv, &QPushButton::clicked, this, Guarded([this] { btnIkkeAktivClick(); }));
    connect(btnShowLog, &QPushButton::clicked, this, Guarded([this] { btnShowLogClick(); }));
    connect(sBtnOpphevSletting, &QPushButton::clicked, this, Guarded([this] { sBtnOpphevSlettingClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// The article of the article window in front, unless a new article is being entered there.
void TSlettvareForm::FormCreate()
{
    TfrmGenericForm::FormCreate();
    if (TVareForm* form = ActiveVareForm()) {
        TDataSet* vare = form->Vare;
        // An article still being entered is not in the table yet, so there would be nothing to
        // delete.
        if (vare->Active() && vare->State() != TDataSetState::dsInsert && !vare->IsEmpty()) {
            VarenrEdit->setText(vare->FieldByName(QStringLiteral("Va_ID"))->AsString());
            // Called directly because setText does not fire editingFinished; without it the name
            // would stay blank and the buttons disabled.
            ValidateVarenr();
        }
    }
}

// The one place the number is read from the field, so the lookup, the deletion and the log row all
// use the same trimmed form: " 1001 " becomes "1001".
QString TSlettvareForm::Varenr() const
{
    return VarenrEdit->text().trimmed();
}

void TSlettvareForm::ValidateVarenr()
{
    // An empty field gives null without asking the database and so counts as not found.
    const QVariant name = Varenr().isEmpty()
                              ? QVariant()
                              : kArticleName.Value({{QStringLiteral("Va"), Varenr()}});
    // Tests for null and not for empty text: an article without a name leaves the label blank but
    // still enables the buttons.
    const bool found = !name.isNull();
    OKBtn->setEnabled(found);
    btnIkkeAktiv->setEnabled(found);
    VarenavnLabel->setText(found ? name.toString() : QString());
}

void TSlettvareForm::OKBtnClick()
{
    // The button's state may be older than the text or the database, so the number is looked up
    // again before anything is asked.
    ValidateVarenr();
    if (!OKBtn->isEnabled())
        return;
    // Kept for the rest of the method, so the check, the deletion and the log row concern the same
    // number whatever happens to the field while the dialogs are open.
    const QString nr = Varenr();
    // The installation's own check may refuse the deletion.
    const bool hasCheck = DbObjectExists(QStringLiteral("SlettVareSjekk"), QStringLiteral("P"), QSqlDatabase::database(kMainConnection));
    if (hasCheck) {
        // The installation's own function, absent elsewhere: no named statement, which the
        // self-check would prepare on a database without it.
        const QString veto = TDataSet::SelectValue(kMainConnection, QStringLiteral("select dbo.SlettVareSjekk(:Va)"),
                                                   {{QStringLiteral("Va"), nr}})
                                 .toString();
        // Any text is the reason for refusing: it is shown, and the deletion ends before the user
        // is asked to confirm. Null and empty text both let it go on.
        if (!veto.isEmpty()) {
            ShowInformation(veto);
            return;
        }
    }
    // Both questions have No as the default, and any answer but Yes to either one ends here with
    // nothing written.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Alle data for denne varen slettes, også i tilhørende tabeller. Vil du fortsatt slette varen ?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("ER DU HELT SIKKER PÅ AT VAREN SKAL SLETTES ?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    if (cbSlettNesteNatt->isChecked()) {
        // Only puts the article on the list; the article itself is untouched, and the row can
        // still be removed with sBtnOpphevSletting.
        kLogRow.Exec({{QStringLiteral("Va"), nr}, {QStringLiteral("Slettet"), false}});
        ShowInformation(QStringLiteral("Vare er satt til sletting"));
    } else {
        // A blank setting is sent as a null of text type and not as an empty string, so
        // dbo.SlettVare can tell "no replacement" from an article number.
        const QString replacement = dmDataModul->SettingValue(QStringLiteral("In_Slett_Va_ID")).toString().trimmed();
        try {
            // The deletion and its log row stand or fall together.
            TScopedTransaction transaction(kMainConnection);
            kDelete.Exec({{QStringLiteral("Va"), nr},
                            {QStringLiteral("Erstatning"), replacement.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(replacement)}});
            kLogRow.Exec({{QStringLiteral("Va"), nr}, {QStringLiteral("Slettet"), true}});
            transaction.Commit();
        } catch (const EAbort&) {
            // An abort is passed on without the error dialog. It needs its own handler ahead of
            // the general one, which could otherwise take it as a failure.
            throw;
        } catch (const std::exception& e) {
            // The transaction object has already been destroyed when this handler runs, so the
            // dialog does not hold it open while waiting for the user.
            Dialogs().Ask(TMsgDlgType::mtError,
                          QStringLiteral("En feil oppstod under sletting. Ingen data er slettet.\n%1").arg(ExceptionMessage(e)),
                          {TModalResult::mrOk}, TModalResult::mrOk);
            return;
        }
        ShowInformation(QStringLiteral("Varen er slettet."));
        // A log that was never shown stays closed; btnShowLogClick reads it fresh when it opens
        // it.
        if (qryLogg->Active())
            qryLogg->Refresh();
        if (TVareForm* form = ActiveVareForm()) {
            form->close();
            SetModalResult(TModalResult::mrOk);
        }
        // The article is gone now, so this lookup finds nothing, clears the name and disables both
        // action buttons.
        ValidateVarenr();
        return;
    }
    // Reached only by the night route, as the other one has returned; shows the new waiting row if
    // the log is open.
    if (qryLogg->Active())
        qryLogg->Refresh();
}

// The milder choice: the article and the rows that refer to it stay, only Va_Utgaatt is set, and
// nothing is written to the deletion log.
void TSlettvareForm::btnIkkeAktivClick()
{
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du i stedet for å slette varen sette den til IKKE AKTIV."),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // The number goes to the server as a parameter, never inside the statement's text. The data
    // module's runner sends it, as it retries a failed write and shows the failure itself.
    if (dmDataModul->PerformSQL(QStringLiteral("update Vare set Va_Utgaatt = 1 where Va_ID = :Va"), false,
                                {{QStringLiteral("Va"), Varenr()}}) == -1)
        ShowError(QStringLiteral("Et problem oppstod når varen skulle markeres som utgått"));
    else
        ShowInformation(QStringLiteral("Varen er satt markert som utgått"));
}

void TSlettvareForm::btnShowLogClick()
{
    // The first click opens the query and later ones read it again, so the button also serves to
    // update a log already on screen.
    if (qryLogg->Active())
        qryLogg->Refresh();
    else
        qryLogg->Open();
    pnlLogg->setVisible(true);
    // The width is kept; the fixed height makes room for the panel, which was hidden until now.
    resize(width(), 585);
}

void TSlettvareForm::sBtnOpphevSlettingClick()
{
    if (!qryLogg->Active() || qryLogg->IsEmpty())
        return;
    // Tests the row as it was last read and tells the user why it cannot be taken back. The
    // statement below repeats the test in the database for rows that have changed since then.
    if (!qryLogg->FieldByName(QStringLiteral("Vts_SlettetDatoTid"))->IsNull())
        throw Exception(QStringLiteral("Denne varen er allerede slettet"));
    // A row deleted by the night meanwhile stays.
    kUndoDeletion.Exec({{QStringLiteral("Id"), qryLogg->FieldByName(QStringLiteral("Vts_Id"))->Value()}});
    // Shows what really happened: the row is gone, or it is still there with its deletion time if
    // the statement matched nothing.
    qryLogg->Refresh();
}
