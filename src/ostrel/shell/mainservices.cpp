/*
 * Passes calls from the areas on to the main window and its search catalogue through one guarded
 * pointer, FMainForm. Methods that must act go through Form(), which raises once the window is
 * gone; those that only look or refresh test the pointer themselves and answer with an empty value
 * or do nothing. The catalogue methods trigger actiFind first, then find a panel by its class name
 * and either read its result or give it a new query. No state is kept here besides the pointer.
 */
#include "mainservices.h"
#include "mainform.h"
#include "ribbon.h"
#include "styles.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/katalog.h"
#include "core/ui/searchengine.h"
#include "core/ui/searchenginehandelslisens.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

TMainFormServices::TMainFormServices(TMainForm* mainForm) : FMainForm(mainForm) {}

TMainForm& TMainFormServices::Form() const
{
    // FMainForm is a QPointer, so it turns null by itself when the window is destroyed; an area
    // that still holds the services then gets an exception instead of a dangling reference.
    if (!FMainForm)
        throw Exception(QStringLiteral("Hovedvinduet er lukket."));
    return *FMainForm;
}

void TMainFormServices::UpdateProgress(bool& CancelRequested, double percent)
{
    Form().UpdateProgress(CancelRequested, percent);
}

void TMainFormServices::VareSearch(QWidget* caller, const QString& searchText)
{
    Form().VareSearch(caller, searchText);
}

namespace {

// The search catalogue's order panel, when the catalogue is made.
TfrmSearchEngine* OrderPanel(TMainForm* form, TKatalogForm** catalogue = nullptr)
{
    // The qobject_cast gives null both for a missing catalogue and for a form of another type, so
    // callers need only the one null check on the panel.
    auto* katalog = form ? qobject_cast<TKatalogForm*>(form->KatalogForm()) : nullptr;
    if (catalogue)
        *catalogue = katalog;
    return katalog ? katalog->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineOrdre")) : nullptr;
}

} // namespace

// Reads FMainForm directly, so a refresh after the main window has closed passes silently. A
// hidden or missing order panel is left alone.
void TMainFormServices::RefreshOrdreSearch()
{
    TfrmSearchEngine* ordre = OrderPanel(FMainForm);
    if (!ordre || !ordre->isVisible())
        return;
    // A search still waiting on timSearch is held back while the result reopens and started again
    // afterwards, with its full interval. Without the stop it could fire in the middle of Reopen;
    // without the restart, the text just typed would never be searched for.
    const bool venter = ordre->timSearch->isActive();
    ordre->timSearch->stop();
    ordre->Reopen();
    if (venter)
        ordre->timSearch->start();
}

namespace {

// The order ids of the catalogue's order panel: every filtered row, or the selected ones only.
QList<int> CatalogueOrders(TMainForm& form, bool selectedOnly)
{
    TfrmSearchEngine* ordre = OrderPanel(&form);
    QList<int> ids;
    if (!ordre || !ordre->qryResult->Active() || ordre->qryResult->IsEmpty())
        return ids;
    // GetPKList gives the keys as one comma-separated text, perhaps quoted: "'12','34'" becomes 12
    // and 34. The loop takes each key by value because remove() changes it. A part that is no
    // integer is skipped, not turned into 0.
    for (QString key : ordre->GetPKList(QStringLiteral("Or_Id"), selectedOnly).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = key.remove(QLatin1Char('\'')).trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

} // namespace

QList<int> TMainFormServices::OrderCatalogueSelection()
{
    TMainForm& form = Form();
    // The command runs before the panel is read, so the catalogue is there to be asked.
    // OrderCatalogueSelectedOrders leaves this out and reads only what is already open.
    form.actiFind->trigger();
    return CatalogueOrders(form, false);
}

QList<int> TMainFormServices::OrderCatalogueSelectedOrders()
{
    return FMainForm ? CatalogueOrders(*FMainForm, true) : QList<int>{};
}

namespace {

// Opens the search catalogue on the panel of the class with exactly these records as its
// result: the panel's own select statement followed by the key line, filled with the numbers.
// The numbers are integers written here, never text from outside.
bool ShowInCataloguePanel(TMainForm& form, const QString& panelClass, const QString& keyLine, const QList<int>& keys)
{
    // An empty list would give "in ()", which SQL Server rejects, so it ends here before the
    // catalogue is opened.
    if (keys.isEmpty())
        return false;
    form.actiFind->trigger();
    auto* katalog = qobject_cast<TKatalogForm*>(form.KatalogForm());
    TfrmSearchEngine* panel = katalog ? katalog->GetSearchEngineByClassName(panelClass) : nullptr;
    if (!panel)
        return false;
    QStringList ids;
    for (int id : keys)
        ids << QString::number(id);
    QStringList sql = panel->SelectSQLTemplate();
    // With keys 5 and 9, " and or_id in (%1)" becomes " and or_id in (5,9)". The key line starts
    // with a space and must suit the end of the panel's template: "and" where a condition already
    // stands, "where" where none does.
    sql << keyLine.arg(ids.join(QLatin1Char(',')));
    katalog->ActivatePanel(panel);
    panel->Activate();
    panel->PerformQuery(sql);
    // True means that the panel was found and given the query; it does not say that any row
    // matched.
    return true;
}

} // namespace

bool TMainFormServices::ShowOrdersInCatalogue(const QList<int>& orders)
{
    // The list is tested before Form() is called, so an empty one gives false even when the main
    // window is gone. The key line starts with "and" because it continues a condition in the order
    // panel's own statement.
    return !orders.isEmpty() &&
           ShowInCataloguePanel(Form(), QStringLiteral("TfrmSearchEngineOrdre"), QStringLiteral(" and or_id in (%1)"), orders);
}

// The purchase-order panel's statement has no condition of its own.
bool TMainFormServices::ShowPurchaseOrdersInCatalogue(const QList<int>& orders)
{
    return !orders.isEmpty() && ShowInCataloguePanel(Form(), QStringLiteral("TfrmSearchEngineBestilling"),
                                                     QStringLiteral(" where be_id in (%1)"), orders);
}

// The article panel's statement has no condition of its own.
bool TMainFormServices::ShowSupplierArticlesInCatalogue(int leId)
{
    // The key is a supplier and not an article: one number selects all articles with that
    // va_le_id.
    return ShowInCataloguePanel(Form(), QStringLiteral("TfrmSearchEngineVare"), QStringLiteral(" where va_le_id = %1"), {leId});
}

void TMainFormServices::TradeLicencesOfOrder(int orId)
{
    TMainForm& form = Form();
    form.actiFind->trigger();
    auto* katalog = qobject_cast<TKatalogForm*>(form.KatalogForm());
    auto* lisens = katalog ? qobject_cast<TfrmSearchEngineHandelslisens*>(
                                 katalog->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineHandelslisens")))
                           : nullptr;
    if (!lisens)
        throw Exception(QStringLiteral("Søkekatalogen har ikke søk etter handelslisenser."));
    katalog->ActivatePanel(lisens);
    // The panel's own order criterion: licences linked to a line of the order.
    lisens->OrdrenrRB->setChecked(true);
    lisens->edSearchText->setText(QString::number(orId));
    // Stopped after the text is set, so that no delayed search is left to repeat the one DoSelect
    // runs at once.
    lisens->timSearch->stop();
    lisens->DoSelect(lisens);
}

void TMainFormServices::KundeSearch(QWidget* caller)
{
    Form().KundeSearch(caller);
}

void TMainFormServices::OrdreSearch(QWidget* caller)
{
    Form().OrdreSearch(caller);
}

TLoginFacts TMainFormServices::LoginFacts() const
{
    // Gives default facts instead of raising, so callers may ask while the program closes and must
    // cope with empty values.
    if (!FMainForm)
        return {};
    const TMainForm& f = *FMainForm;
    // C++ requires designated initialisers in the order the members are declared, so a new fact
    // must go in at the same place as in TLoginFacts.
    return {.UserName = f.UserName,
            .ComputerName = f.ComputerName,
            .Ik_Ku_ID = f.Ik_Ku_ID,
            .Hoved_La_Id = f.Hoved_La_Id,
            .Hoved_Spr_Id = f.Hoved_Spr_Id,
            .Hoved_Vu_Id = f.Hoved_Vu_Id,
            .Spr_ID = f.Spr_ID,
            .TempPath = f.TempPath,
            .IsAdmin = f.IsAdmin,
            .Personalcontroller = f.FPersonalcontroller,
            .An_Forslag_KundeType = f.An_Forslag_KundeType,
            .An_Forslag_OrdreType = f.An_Forslag_OrdreType};
}

QStringList TMainFormServices::StyleNames() const
{
    // The full qualification is needed: a bare StyleNames() would find this method first and call
    // itself without end.
    return ostrel::shell::StyleNames();
}

QString TMainFormServices::CurrentStyle() const
{
    // The window's skin name goes through ResolveStyleName, so the answer can differ from the text
    // SkinName() holds.
    return FMainForm ? ostrel::shell::ResolveStyleName(FMainForm->SkinName()) : QString();
}

void TMainFormServices::ShowStyle(const QString& name)
{
    Form().SkinChanged(name);
}

QByteArray TMainFormServices::SaveMenuLayout() const
{
    return Form().dxRibbon1->SaveLayout();
}

bool TMainFormServices::ApplyMenuLayout(const QByteArray& layout)
{
    // Takes the bytes SaveMenuLayout gave for the same ribbon; the result is LoadLayout's own
    // answer.
    return Form().dxRibbon1->LoadLayout(layout);
}
