/*
 * Adds commands to the order window's two menus and takes over the deletion of several selected
 * lines. The constructor does all the wiring and needs the form's menus, grid and model to exist
 * already. Each menu runs UpdateCommands just before it opens, so what is offered follows the
 * registries, the user's rights and the grid's layout at that moment. Deletion goes through the
 * line dataset's BeforeDelete, where BeforeDeleteLine comes before the handler that was there;
 * FDeletingSelected tells it that its own loop is deleting.
 */
#include "bestillinglinjemeny.h"

#include "ui_tbestillingform.h"

#include "bestillingmodel.h"
#include "bestillingmodelrules.h"
#include "bestillingmodelsupport.h"
#include "tbestillingform.h"
#include "tdmbestillingdata.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/valuetext.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

#include <memory>

namespace ostrel::purchasing {

using ostrel::ui::Guarded;

// These classes are reached by name through the registries, so the texts must equal the registered
// names. UpdateCommands hides the command of a name that is not registered.
const char* const TBestillingLinjeMeny::kBestillingsforslagClass = "TBestForslagForm";
const char* const TBestillingLinjeMeny::kHandelslisensClass = "TfrmHandelslisens";
const char* const TBestillingLinjeMeny::kTekstilClass = "TfrmBestillingTekstil";

namespace {

// The array is joined to one text so that it comes back as a single value, ready to be put in the
// warning; an empty text means that no article lacks a calculation.
const TStatement kUtenKalkyle{{.Name = "TBestillingForm.VarerUtenKalkyle",
                               .SQL = "select array_to_string(dbo.BestillingVarerUtenKalkyle(:Be), ', ')",
                               .Params = {{"Be", TParamType::Integer}}}};
const TStatement kKnyttKalkyler{{.Name = "TBestillingForm.KnyttPriskalkyler", .SQL = "select dbo.BestillingKnyttPriskalkyler(:Be)",
                                 .Params = {{"Be", TParamType::Integer}}}};

// Settings key of the toggle, used for both reading and writing. With another text here the
// choices users have stored would no longer be found.
const char* const kAutoTilBestilt = "dxBtnAutoTilBestiltKolonne";

// Appends the action to the end of the menu; a caller that wants it elsewhere moves it with
// insertAction.
QAction* Toggle(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    return a;
}

} // namespace

TBestillingLinjeMeny::TBestillingLinjeMeny(TBestillingForm* form) : QObject(form), FForm(form)
{
    setObjectName(QStringLiteral("BestillingLinjeMeny"));
    TBestillingModel* model = form->model;
    TGridView* linjer = form->ui->dbgBestillingslinjeDBTableView1;
    QMenu* meny = form->mnuBestilling;
    // Creates the action with the menu as owner but does not put it in the menu; that is left to
    // the caller, which decides the place.
    const auto command = [this](QMenu* menu, const char* name, const QString& caption, auto run) {
        QAction* a = new QAction(caption, menu);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, Guarded(run));
        return a;
    };

    // "Bestilling", in the menu's order around the commands already there.
    miBestillingsforslag = command(meny, "miBestillingsforslag", QStringLiteral("Bestillingsforslag"), [] {
        TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(kBestillingsforslagClass));
    });
    meny->insertAction(form->miLagSamlebestilling, miBestillingsforslag);
    // Looked up after the insertion above, which moved the positions. From A, Samle, B the menu is
    // now A, forslag, Samle, B: Samle has index 2, and index 3 gives B. The four actions below go
    // in front of B in the order of their list. If Samle is last, value() gives null and they are
    // appended.
    QAction* etterSamle = meny->actions().value(meny->actions().indexOf(form->miLagSamlebestilling) + 1);
    miAktiverPriskalkyler = command(meny, "miAktiverPriskalkyler", QStringLiteral("Denne bestilling aktiverer priskalkyler..."),
                                    [this] { AktiverPriskalkyler(); });
    miNyHandelslisens = command(meny, "miNyHandelslisens", QStringLiteral("Ny Handelslisens..."), [] {
        // The new licence is begun as an unsaved record in the window just opened; without a
        // window or a main dataset nothing more happens.
        if (TfrmGenericMDIForm* w = TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(kHandelslisensClass)))
            if (TDataSet* d = w->MainDataSet())
                d->Append();
    });
    miVis5Prosent = new QAction(QStringLiteral("Vis 5% av nettovekt"), meny);
    miVis5Prosent->setObjectName(QStringLiteral("miVis5Prosent"));
    miVis5Prosent->setCheckable(true);
    miOverstyr = new QAction(form->ui->dxBtnOverstyr->text(), meny);
    miOverstyr->setObjectName(QStringLiteral("miOverstyr"));
    miOverstyr->setCheckable(true);
    for (QAction* a : {miAktiverPriskalkyler, miNyHandelslisens, miVis5Prosent, miOverstyr})
        meny->insertAction(etterSamle, a);
    // The column shows while the toggle is down; the toggle follows a layout that shows it.
    TGridColumn* vekt = linjer->ColumnByFieldName(QStringLiteral("vektandel"));
    if (vekt)
        vekt->SetVisible(false);
    connect(miVis5Prosent, &QAction::toggled, this, [vekt](bool on) {
        if (vekt)
            vekt->SetVisible(on);
    });
    // One state for the toolbar button and the menu's toggle.
    connect(miOverstyr, &QAction::toggled, form->ui->dxBtnOverstyr, &QToolButton::setChecked);
    // The two connections do not run in circles, because toggled is sent only when the state
    // really changes.
    connect(form->ui->dxBtnOverstyr, &QToolButton::toggled, miOverstyr, &QAction::setChecked);

    mnuAvrunding = meny->addMenu(QStringLiteral("Avrunding"));
    mnuAvrunding->setObjectName(QStringLiteral("mnuAvrunding"));
    // Offered as the window always offered it; no rule reads it (a line save rounds to the
    // packaging only where the installation asks for it).
    miAvrundAutomatisk = Toggle(mnuAvrunding, "miAvrundAutomatisk", QStringLiteral("Avrund automatisk ved endring av bestilt antall"));
    miOmgaaendeLevering = command(meny, "miOmgaaendeLevering", QStringLiteral("Sett ETA/ETD for omgående levering"),
                                  [this] { OmgaaendeLevering(); });
    meny->addAction(miOmgaaendeLevering);
    miAutoTilBestilt = Toggle(meny, "miAutoTilBestilt", QStringLiteral("Gå automatisk til Bestilt kolonnen"));
    {
        const auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TBestillingForm")));
        // Set before the connection below is made, so reading the stored choice does not write it
        // back. Without a stored choice the toggle is off.
        miAutoTilBestilt->setChecked(ostrel::ui::StoredBool(*settings, QString::fromLatin1(kAutoTilBestilt)).value_or(false));
    }
    connect(miAutoTilBestilt, &QAction::toggled, this, [](bool on) {
        const auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TBestillingForm")));
        ostrel::ui::StoreValue(*settings, QString::fromLatin1(kAutoTilBestilt), on);
    });
    miFordelingTekstil = command(meny, "miFordelingTekstil", QStringLiteral("Fordeling tekstil"), [this] {
        if (!FForm->model->HasOrder())
            return;
        // Created anew for each use and destroyed when the command ends. A part that does not
        // offer the interface is dropped without being run.
        std::unique_ptr<QWidget> tool(TPartRegistry::Create(QString::fromLatin1(kTekstilClass), FForm));
        if (auto* t = dynamic_cast<IPurchaseOrderTool*>(tool.get()))
            t->Execute(FForm);
    });
    meny->addAction(miFordelingTekstil);
    connect(meny, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });

    // The lines' menu.
    miVisAntallLinjer = Toggle(form->mnuLinjer, "miVisAntallLinjer", QStringLiteral("Vis antall linjer"));
    // Toggle has already appended the action; insertAction moves it in front of the price command.
    // Without that command it stays last.
    if (QAction* pris = form->mnuLinjer->findChild<QAction*>(QStringLiteral("miOppdaterPris")))
        form->mnuLinjer->insertAction(pris, miVisAntallLinjer);
    connect(miVisAntallLinjer, &QAction::toggled, this, [this](bool on) { VisAntallLinjer(on); });
    miTilpassKolonner = command(form->mnuLinjer, "miTilpassKolonner", QStringLiteral("Tilpass kolonner..."),
                                [linjer] { linjer->CustomizeColumns(); });
    form->mnuLinjer->addAction(miTilpassKolonner);
    connect(form->mnuLinjer, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });

    // "Kontrollere mål?" before the line sum.
    const QList<TGridColumn*> maal = linjer->AddColumns({{"MaalErKontrollert", "Kontrollere mål?"}});
    // When the grid has no line sum, or no column was added, the columns stay in the order they
    // have.
    if (TGridColumn* sum = linjer->ColumnByFieldName(QStringLiteral("Linjesum")); sum && !maal.isEmpty())
        linjer->MoveColumn(maal.first(), int(linjer->Columns().indexOf(sum)));

    // Several lines may be selected; they are deleted after one question of their own.
    linjer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TDataSet* l = model->Bestillingslinje;
    // The earlier handler is captured before it is replaced and runs when BeforeDeleteLine returns
    // false. A handler assigned to BeforeDelete later without such a capture would cut off both.
    l->BeforeDelete = [this, own = l->BeforeDelete](TDataSet& d) {
        if (!BeforeDeleteLine() && own)
            own(d);
    };
    // Gives the commands their right state before a menu is opened for the first time.
    UpdateCommands();
}

void TBestillingLinjeMeny::UpdateCommands()
{
    miBestillingsforslag->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kBestillingsforslagClass)));
    miNyHandelslisens->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kHandelslisensClass)) && !FForm->SimpleForm());
    miFordelingTekstil->setVisible(TPartRegistry::Contains(QString::fromLatin1(kTekstilClass)));
    miTilpassKolonner->setVisible(TApplicationContext::LoggedInAsAdministrator());
    if (const TGridColumn* vekt = FForm->ui->dbgBestillingslinjeDBTableView1->ColumnByFieldName(QStringLiteral("vektandel"))) {
        // The tick is taken from the column, which a layout may have shown or hidden. Signals are
        // blocked so that this does not set the column's visibility in return.
        const QSignalBlocker quiet(miVis5Prosent);
        miVis5Prosent->setChecked(vekt->Visible());
    }
}

// Counts forward from today and asks no question first. With 10 days of production and 30 of
// transport, 1 March gives ETD 11 March and ETA 10 April.
void TBestillingLinjeMeny::OmgaaendeLevering()
{
    TBestillingModel* model = FForm->model;
    if (!model->HasOrder())
        return;
    model->Bestillingslinje->CheckBrowseMode();
    const TdmBestillingData data;
    const int beId = model->Be_ID();
    const QDate etd = QDate::currentDate().addDays(data.FinnProduksjonsTid(beId));
    const QDate eta = etd.addDays(data.FinnTransportTid(beId));
    // Every line of the order, whatever its status.
    TStatement::Named(QStringLiteral("TBestillingForm.LinjeDatoer"))
        .Exec({{QStringLiteral("Etd"), QDateTime(etd, QTime())},
               {QStringLiteral("Eta"), QDateTime(eta, QTime())},
               {QStringLiteral("Be"), beId}});
    // The dates were written straight to the database, so the grid shows them only after this.
    model->Bestillingslinje->Refresh();
}

void TBestillingLinjeMeny::AktiverPriskalkyler()
{
    TBestillingModel* model = FForm->model;
    if (!model->HasOrder())
        return;
    if (!Confirm(QStringLiteral("Vil du at alle varer på denne bestillingen som har kalkyle skal aktiveres når det foretas "
                                "varemottak på denne bestilling?")))
        return;
    // Ends the edit first, so that the list of missing articles is drawn from the saved lines.
    model->Bestillingslinje->CheckBrowseMode();
    const QVariantHash be{{QStringLiteral("Be"), model->Be_ID()}};
    // Articles without a calculation do not stop the command by themselves; the user is shown them
    // and may go on. A No at either question leaves before anything is linked.
    const QString mangler = kUtenKalkyle.Value(be).toString();
    if (!mangler.isEmpty() &&
        !bestillingstotte::AskYesNo(TMsgDlgType::mtWarning,
                                    QStringLiteral("følgende varer mangler kalkyle og vil ikke aktiveres av denne bestillingen. "
                                                   "Vil du fortsette likevel ? (") +
                                        mangler + QStringLiteral(")")))
        return;
    kKnyttKalkyler.Value(be);
}

// Moves to the ordered quantity when the toggle is down; the focus goes to the grid in either
// case.
void TBestillingLinjeMeny::ArticleDropped()
{
    TGridView* linjer = FForm->ui->dbgBestillingslinjeDBTableView1;
    if (miAutoTilBestilt->isChecked()) {
        const QModelIndex current = linjer->currentIndex();
        // Row 0 serves just to find the column; siblingAtColumn then keeps the current row. If
        // either index is invalid, the current cell stays.
        const QModelIndex bestilt = linjer->RowsIndex(0, QStringLiteral("BL_Bestilt"));
        if (current.isValid() && bestilt.isValid())
            linjer->setCurrentIndex(current.siblingAtColumn(bestilt.column()));
    }
    linjer->setFocus();
}

// The footer: the lines not cancelled under the article, their ordered quantity under
// "Bestilt", and the sums of "Levert", "Bestilt M3" and "Linjesum".
void TBestillingLinjeMeny::VisAntallLinjer(bool on)
{
    TGridView* linjer = FForm->ui->dbgBestillingslinjeDBTableView1;
    TDataSet* l = FForm->model->Bestillingslinje;
    // Adds the field over the records the view lists as shown; a field the dataset does not have
    // gives 0. The lambda is copied into the columns' text functions and lives on after this
    // method, so the dataset it points to must live as long as they do.
    const auto sum = [l](const TGridView* view, const char* field) {
        TCurrency total;
        const TField* f = l->FindField(QString::fromLatin1(field));
        if (f)
            for (const int record : view->ShownRecords())
                total += TCurrency::FromVariant(l->CellValue(record, f->Index()));
        return total;
    };
    // An empty text function leaves the footer to the grid's own sum. The article column shows a
    // sum as well: values 1, 1 and 0 give "2 linjer".
    const struct {
        const char* field;
        std::function<QString(const TGridView*)> text;
    } columns[] = {
        {"BL_Va_ID",
         [sum](const TGridView* v) { return QStringLiteral("%1 linjer").arg(ostrel::FormatFixed(sum(v, "BL_IkkeAvbestilt").ToPlainString(), 0)); }},
        {"BL_Bestilt", [sum](const TGridView* v) { return ostrel::FormatFixed(sum(v, "BL_BestiltIkkeAvbestilt").ToPlainString(), 2); }},
        {"BL_Levert", {}},
        {"M3Bestilt", {}},
        {"Linjesum", [sum](const TGridView* v) { return ostrel::FormatFixed(sum(v, "Linjesum").ToPlainString(), 3); }},
    };
    for (const auto& c : columns)
        if (TGridColumn* col = linjer->ColumnByFieldName(QString::fromLatin1(c.field))) {
            // Switching off clears both the text function and the summary kind. Columns the grid
            // does not have are passed over.
            col->OnGetSummaryText = on ? c.text : nullptr;
            col->SetSummary(on ? (QLatin1String(c.field) == QLatin1String("BL_Va_ID") ? TGridColumn::skCount : TGridColumn::skSum)
                               : TGridColumn::skNone);
        }
}

// True when the deletion was taken care of here (several selected lines: asked and deleted,
// the deletion that asked abandoned); false leaves it to the single line's guard and question.
bool TBestillingLinjeMeny::BeforeDeleteLine()
{
    TBestillingModel* model = FForm->model;
    const bool kanEndre = bestillingstotte::Setting("In_KanSletteBestillingEtterSendt").toInt() != 0;
    // The text says why deletion is refused and is empty when it is allowed. It is worked out on
    // each call, so the rule also holds for every line of a multiple deletion.
    const QString nekt = SlettLinjeNekt(model->Value("Be_Status").toInt(), model->ErSendtTilEksterntSystem(), kanEndre);
    // Reached again from the Delete calls further down. Returning true keeps the earlier handler
    // from running, so the user is not asked once per line.
    if (FDeletingSelected) {
        if (!nekt.isEmpty())
            throw Exception(nekt);
        return true;
    }
    TGridView* linjer = FForm->ui->dbgBestillingslinjeDBTableView1;
    const QList<int> valgte = linjer->SelectedRecords();
    if (valgte.size() <= 1)
        return false;
    // Refused before the question, so the user is not asked about something that cannot be done.
    if (!nekt.isEmpty())
        throw Exception(nekt);
    if (bestillingstotte::AskYesNo(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette valgte bestillingslinjer?"))) {
        TDataSet* l = model->Bestillingslinje;
        const int id = l->FieldByName(QStringLiteral("BL_ID"))->Index();
        // The ids are collected first because record numbers shift as lines go: with records 2 and
        // 3 selected, deleting 2 makes the former 3 the new 2.
        QVariantList ids;
        for (const int record : valgte)
            ids << l->CellValue(record, id);
        FDeletingSelected = true;
        try {
            for (const QVariant& blId : ids)
                if (l->Locate(QStringLiteral("BL_ID"), blId))
                    l->Delete();
        } catch (...) {
            // Cleared on failure too; if it stayed set, the next ordinary deletion would pass
            // without any question.
            FDeletingSelected = false;
            throw;
        }
        FDeletingSelected = false;
    }
    // Throws, and so ends the deletion that started this, whether the answer was Yes or No. After
    // a Yes the selected lines have already been deleted by the loop, and going on would delete
    // one more.
    Abort();
}

} // namespace ostrel::purchasing
