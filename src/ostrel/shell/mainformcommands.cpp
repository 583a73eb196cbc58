// What the main window's own commands do once they are wired: the menu list, the help
// addresses, the budget imports, the choice of theme, the POS accumulation, the
// user-defined buttons, the extended logging switch and the searches other areas call.
#include "mainform.h"

#include "budgetimport.h"
#include "mainformdata.h"
#include "mainformrules.h"
#include "ribbon.h"
#include "runexternalprogram.h"
#include "styles.h"
#include "userbuttons.h"

#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/serverbatch.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/katalog.h"
#include "core/ui/progress.h"
#include "core/ui/searchengine.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace shell = ostrel::shell;

// Each menu goes in as a list of its own, submenus included, because findChildren searches the
// whole tree below the window. A submenu can thus show up twice: as one entry in its parent and as
// the list of its own items.
void TMainForm::WriteMenuList(const QString& fileName) const
{
    QList<QList<shell::TMenuEntry>> menus;
    for (const QMenu* menu : findChildren<QMenu*>()) {
        QList<shell::TMenuEntry>& entries = menus.emplace_back();
        for (const QAction* a : menu->actions())
            entries.append({.Separator = a->isSeparator(),
                            .OpensSubMenu = a->menu() != nullptr,
                            .SubMenu = a->menu() ? a->menu()->objectName() : QString(),
                            .Action = a->objectName()});
    }
    shell::WriteLinesFile(fileName, shell::MenuListNames(menus));
}

// The registry address wins over the installation's own, and only when both are empty does this
// raise. A missing registry key is created empty, which changes nothing for the lookup, since an
// empty value falls through to In_NettbutikkUrl.
void TMainForm::OpenWebShop()
{
    const QString key = QStringLiteral("ECommerce/Shop1URL");
    if (!OstrelRegistry->contains(key))
        OstrelRegistry->setValue(key, QString());
    const QString url =
        shell::WebShopAddress(OstrelRegistry->value(key).toString(), shell::InstallationSetting(QStringLiteral("In_NettbutikkUrl")));
    if (url.isEmpty())
        throw Exception(QStringLiteral("Adressen til nettbutikken er ikke satt i innstillingene."));
    shell::OpenAddress(url);
}

void TMainForm::MailToSupport()
{
    const QString mailbox = shell::InstallationSetting(QStringLiteral("In_SupportEpost"));
    if (mailbox.isEmpty())
        throw Exception(QStringLiteral("Support-adressen er ikke satt i innstillingene."));
    shell::OpenAddress(shell::SupportMailAddress(mailbox, shell::InstallationSetting(QStringLiteral("In_Firmanavn"))));
}

void TMainForm::OpenInstallationAddress(const QString& column, const QString& what)
{
    const QString url = shell::InstallationSetting(column);
    if (url.isEmpty())
        throw Exception(shell::MissingAddressText(what));
    shell::OpenAddress(url);
}

void TMainForm::ImportBudget(shell::TBudgetKind kind)
{
    const std::optional<QString> fileName = ostrel::ui::Shell().OpenFileName(this, shell::BudgetFileCaption(kind),
                                                                             QStringLiteral("CSV (Semikolondelt) (*.CSV *.csv)"));
    if (!fileName)
        return;
    const shell::TBudgetImportResult result = shell::ImportBudgetFile(kind, *fileName);
    if (!result.Error.isEmpty())
        ShowError(result.Error);
    ShowInformation(shell::BudgetImportSummary(result));
}

// Themes are previewed live: a new selection calls SkinChanged at once, and leaving by any way but
// OK puts back the theme held in previous. OK has nothing left to do, as the chosen theme is
// already in use.
void TMainForm::ChooseTheme()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmStil"));
    dialog.setWindowTitle(QStringLiteral("Tema (stil)"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstStil"));
    list->addItems(shell::StyleNames());
    layout->addWidget(list);
    QPushButton *ok, *cancel;
    layout->addLayout(ostrel::ui::OkCancelButtons(&dialog, ok, cancel, true));
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    const QString previous = FSkinName;
    // The row is selected before currentTextChanged is connected; the other way round, opening the
    // dialog could itself set off a theme change.
    const QList<QListWidgetItem*> current = list->findItems(shell::ResolveStyleName(previous), Qt::MatchExactly);
    if (!current.isEmpty())
        list->setCurrentItem(current.first());
    // QListWidget sends an empty text when no row is current, and that must not reach SkinChanged
    // as a theme name.
    connect(list, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty())
            SkinChanged(name);
    });
    if (dialog.exec() != QDialog::Accepted && FSkinName != previous)
        SkinChanged(previous);
}

// Asks twice, starts the batch and returns while it still runs; the Finished handler does the
// rest. FPosAccumulation is set from just before the start until that handler clears it, which is
// what bars a second run.
void TMainForm::AccumulatePosData()
{
    if (FPosAccumulation)
        throw Exception(QStringLiteral("Akkumulering av Pos data pågår allerede."));
    const TMsgDlgButtons yesNo{TModalResult::mrYes, TModalResult::mrNo};
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du utføre akkumulering av Pos data?"), yesNo,
                      TModalResult::mrYes) != TModalResult::mrYes)
        return;
    // Three outcomes are possible: No gives a value holding false, so the accumulation runs
    // without the statistics, while Abort gives no value and stops the command. The test below
    // asks whether there is a value, not whether it is true.
    const std::optional<bool> statistics = shell::PosAccumulationWithStatistics(
        Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du også oppdatere varestatistikk nå?"),
                      {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes));
    if (!statistics)
        return;
    // The batch runs them on a connection of its own, off this thread.
    const QStringList statements = shell::PosAccumulationStatements(*statistics);

    auto* batch = new ostrel::db::TServerBatch(ostrel::db::kMainConnection, this);
    batch->setObjectName(QStringLiteral("AccumulatePosData"));
    auto* progress = new TfrmProgress(this);
    progress->setObjectName(QStringLiteral("frmAkkumulerPosData"));
    progress->setWindowTitle(QStringLiteral("Akkumulere Pos data"));
    progress->lblStatus->setText(shell::PosAccumulationText(*statistics));
    progress->sbProgress->setRange(0, 100);
    progress->sbProgress->setValue(0);
    // Nothing is taken down here. The progress window stays up with its button disabled, so the
    // request goes out once, until Finished arrives.
    connect(progress->btnCancel, &QPushButton::clicked, batch, [batch, progress] {
        progress->btnCancel->setEnabled(false);
        progress->lblStatus->setText(QStringLiteral("Avbryter..."));
        batch->Cancel();
    });
    connect(batch, &ostrel::db::TServerBatch::Progress, progress, [progress](double percent) {
        progress->sbProgress->setValue(int(percent));
    });
    QAction* command = Command(QStringLiteral("dxBtnAccumulatePosData"));
    // The window is tidied before any message is shown, because a message box may run an event
    // loop of its own, and by then the command must be ready for use again. The batch goes by
    // deleteLater, not delete, since it is the sender of the signal being handled.
    connect(batch, &ostrel::db::TServerBatch::Finished, this,
            [this, batch, progress, command](ostrel::db::TBatchOutcome outcome, const QString& error, const QStringList&) {
                progress->hide();
                progress->deleteLater();
                batch->deleteLater();
                FPosAccumulation = nullptr;
                command->setEnabled(true);
                // Qt does not support exceptions that leave a slot, and once AccumulatePosData has
                // returned, no caller of it could catch one raised here.
                ostrel::ui::RunGuarded([&] {
                    const shell::TOutcomeMessage message = shell::PosAccumulationOutcome(outcome, error);
                    if (message.IsError)
                        ShowError(message.Text);
                    else
                        ShowInformation(message.Text);
                });
            });
    // Set before Start, so that the handler's reset to null comes after it even when the batch
    // ends at once.
    FPosAccumulation = batch;
    command->setEnabled(false);
    batch->Start(statements, 600);
    progress->show();
}

int TMainForm::UserButtonIndex(QAction* action, const QWidget* bar)
{
    // Separators do not count: a button keeps its number when the bar is grouped anew.
    const QList<QAction*> actions = bar->actions();
    QList<bool> separatorAt;
    for (const QAction* a : actions)
        separatorAt << a->isSeparator();
    return shell::UserButtonNumber(separatorAt, int(actions.indexOf(action)));
}

// The number comes from the button's place on the bar and picks its stored setting. Putting a new
// button ahead of others therefore makes those read the setting of another number. An action that
// is not on the bar gives -1 and does nothing.
void TMainForm::UserButtonClicked(QAction* action, QWidget* bar)
{
    const shell::TUserButton button = shell::UserButtonOf(TRibbon::CommandName(action));
    const int index = UserButtonIndex(action, bar);
    if (index < 0)
        return;
    // Shift is read once, before any dialog opens, and handed down so that the three kinds of
    // button treat it alike.
    const bool configure = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    switch (button) {
    case shell::TUserButton::ExternalProgram:
        RunExternalProgramButton(index, configure);
        break;
    case shell::TUserButton::SingleReport:
        RunSingleReportButton(index, configure);
        break;
    case shell::TUserButton::SearchCatalogue:
        SearchCatalogButton(index, configure);
        break;
    case shell::TUserButton::None:
        break;
    }
}

// One click either starts the stored program or edits its setting, not both: what is saved after
// OK takes effect at the next click. Program and folder are trimmed, so a program of blanks counts
// as unset, while the arguments are kept as typed.
void TMainForm::RunExternalProgramButton(int index, bool configure)
{
    const shell::TExternalProgramKeys keys =
        shell::ExternalProgramKeys(RegistryKey(shell::UserButtonKey(shell::TUserButton::ExternalProgram, index)));
    const QString program = OstrelRegistry->value(keys.Program).toString().trimmed();
    const QString arguments = OstrelRegistry->value(keys.Arguments).toString();
    const QString folder = OstrelRegistry->value(keys.WorkingFolder).toString().trimmed();
    if (!shell::UserButtonAsks(configure, program)) {
        shell::StartExternalProgram(program, arguments, folder);
        return;
    }
    TfrmRunExternalProgram dialog(this);
    dialog.beProgram->setText(program);
    dialog.beArguments->setText(arguments);
    dialog.beWorkingFolder->setText(folder);
    if (dialog.exec() == QDialog::Accepted) {
        OstrelRegistry->setValue(keys.Program, dialog.CurrentProgramName().trimmed());
        OstrelRegistry->setValue(keys.Arguments, dialog.beArguments->text());
        OstrelRegistry->setValue(keys.WorkingFolder, dialog.beWorkingFolder->text().trimmed());
    }
}

void TMainForm::RunSingleReportButton(int index, bool configure)
{
    // Both hooks are required up front although a click uses just one, so the button fails the
    // same way whether it is run or set up.
    if (!StoredReports.LocateAndRunReport || !StoredReports.ChooseReport)
        throw Exception(QStringLiteral("Rapportene kan ikke kjøres herfra."));
    const QString key = RegistryKey(shell::UserButtonKey(shell::TUserButton::SingleReport, index));
    const QString report = OstrelRegistry->value(key).toString().trimmed();
    if (!shell::UserButtonAsks(configure, report)) {
        StoredReports.LocateAndRunReport(report, this);
        return;
    }
    if (const std::optional<QString> chosen = StoredReports.ChooseReport(report, this))
        OstrelRegistry->setValue(key, chosen->trimmed());
}

// The catalogue is opened first in both cases: the setup dialog is built on the open catalogue,
// and a stored search needs it to find its panel.
void TMainForm::SearchCatalogButton(int index, bool configure)
{
    const shell::TCatalogueButtonKeys keys =
        shell::CatalogueButtonKeys(RegistryKey(shell::UserButtonKey(shell::TUserButton::SearchCatalogue, index)));
    const shell::TCatalogueButton stored{OstrelRegistry->value(keys.ButtonName).toString(),
                                         OstrelRegistry->value(keys.SearchEngineClassName).toString()};
    if (!CatalogueFactory)
        return;
    EditFindItemClick();
    auto* katalog = qobject_cast<TKatalogForm*>(FKatalogForm.data());
    if (!katalog)
        return;
    // Only the class name decides whether to ask; an empty ButtonName alone does not bring up the
    // dialog.
    if (shell::UserButtonAsks(configure, stored.SearchEngineClassName)) {
        shell::TfrmSearchCatalogButton dialog(katalog, stored, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const shell::TCatalogueButton chosen = dialog.Current();
        OstrelRegistry->setValue(keys.ButtonName, chosen.ButtonName);
        OstrelRegistry->setValue(keys.SearchEngineClassName, chosen.SearchEngineClassName);
        return;
    }
    TfrmSearchEngine* panel = katalog->GetSearchEngineByClassName(stored.SearchEngineClassName);
    if (!panel)
        return;
    // The panel is activated before its button is clicked, so the search starts in the panel just
    // brought up. When no button has the stored caption, the panel is simply left open.
    katalog->ActivatePanel(panel);
    if (QPushButton* button = panel->GetButtonByCaption(stored.ButtonName))
        button->click();
}


// setChecked(false) sends toggled but not triggered. Wired to toggled, this method would run again
// after a No and report that logging has been switched off.
void TMainForm::ToggleExtensiveLogging()
{
    // The action has already flipped its state.
    if (actiExtensiveLoggingToggle->isChecked()) {
        if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Vil du virkelig slå på utvidet logging?"),
                          {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
            actiExtensiveLoggingToggle->setChecked(false);
    } else {
        ShowInformation(QStringLiteral("Utvidet logging er slått av"));
    }
}


// ---------------------------------------------------------------------------------------
// Services to other areas

namespace {
// Shared by the searches below. The test turns an unset runner into a message naming what was
// searched for; calling an empty std::function would throw std::bad_function_call instead.
template <typename... Args>
void RunSearch(const std::function<void(QWidget*, Args...)>& runner, const QString& what, QWidget* caller, Args... args)
{
    if (!runner)
        throw Exception(shell::SearchUnavailableText(what));
    runner(caller, args...);
}
} // namespace

void TMainForm::VareSearch(QWidget* caller, const QString& searchText)
{
    // Args has to be named here: the runner would give const QString& and the argument alone
    // QString, and the two deductions would clash. The searches without a text have nothing to
    // deduce.
    RunSearch<const QString&>(VareSearchRunner, QStringLiteral("varer"), caller, searchText);
}

void TMainForm::KundeSearch(QWidget* caller)
{
    RunSearch(KundeSearchRunner, QStringLiteral("kunder"), caller);
}

void TMainForm::OrdreSearch(QWidget* caller)
{
    RunSearch(OrdreSearchRunner, QStringLiteral("ordrer"), caller);
}

// Works on a copy, since replace changes a string in place. Every comma goes, so "1,234,5" becomes
// "1.234.5".
QString TMainForm::CommaToDot(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TMainForm::RemoveChar(const QString& text, QChar c)
{
    return QString(text).remove(c);
}
