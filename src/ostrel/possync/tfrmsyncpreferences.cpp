/*
 * Builds the settings dialog page by page and moves the settings between its widgets, a
 * TSyncPreferenceValues and the stored settings. Loading begins with the widgets' present values,
 * lets LoadSyncPreferences change them and puts the result back through SetValues. Saving parses
 * the exclusion text first and stores nothing if that fails. FExcluded holds the tills last loaded
 * or saved, which may differ from the text being edited. OK closes the dialog only after a
 * successful save, while Cancel loads the stored settings again.
 */
#include "tfrmsyncpreferences.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace ostrel::possync;

namespace {

// An explanatory text that wraps, so that a long sentence does not set the width of the dialog.
QLabel* Note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression. The name is read as Latin-1.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TfrmSyncPreferences::TfrmSyncPreferences(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSyncPreferences"));
    setWindowTitle(QStringLiteral("Innstillinger"));
    auto* layout = new QVBoxLayout(this);
    pgcInnstillinger = Named(new QTabWidget(this), "pgcInnstillinger");
    layout->addWidget(pgcInnstillinger);

    // E-post innstillinger
    auto* mailPage = Named(new QWidget, "tsEpost");
    auto* mailGroup = new QGroupBox(QStringLiteral("E-post innstillinger for logg rapport"), mailPage);
    auto* mailForm = new QFormLayout(mailGroup);
    cbSendLog = Named(new QCheckBox(QStringLiteral("Send logg"), mailGroup), "cbSendLog");
    edtSmtpServer = Named(new QLineEdit(mailGroup), "edtSmtpServer");
    edtReceipients = Named(new QLineEdit(mailGroup), "edtReceipients");
    edtSender = Named(new QLineEdit(mailGroup), "edtSender");
    mailForm->addRow(cbSendLog);
    mailForm->addRow(QStringLiteral("Utgående e-post server:"), edtSmtpServer);
    mailForm->addRow(QStringLiteral("Mottaker(e):"), edtReceipients);
    mailForm->addRow(Note(QStringLiteral("Logg'en kan sendes til en eller flere e-post adresser. Oppgi adressene med komma mellom."),
                          mailGroup));
    mailForm->addRow(QStringLiteral("Avsender e-post:"), edtSender);
    (new QVBoxLayout(mailPage))->addWidget(mailGroup);
    // The page was created without a parent; addTab hands it to the tab widget, which then owns
    // it.
    pgcInnstillinger->addTab(mailPage, QStringLiteral("E-post innstillinger"));

    // Akkumulering
    auto* accPage = Named(new QWidget, "tsAkkumulering");
    auto* accGroup = new QGroupBox(QStringLiteral("Innstillinger for akkumulering"), accPage);
    auto* accLayout = new QVBoxLayout(accGroup);
    accLayout->addWidget(Note(QStringLiteral("Akkumulering er en prosess for å lage data i et format som gjør at rapporter skal kunne "
                                             "kjøres. Denne prosessen kan gjøres automatisk eller manuelt."),
                              accGroup));
    cbAutomaticAccumulate = Named(new QCheckBox(QStringLiteral("Automatisk akkumulering etter innhenting"), accGroup), "cbAutomaticAccumulate");
    cbAutomaticUpdateStatistics =
        Named(new QCheckBox(QStringLiteral("Oppdater vare og kundestatistikk samtidig"), accGroup), "cbAutomaticUpdateStatistics");
    accLayout->addWidget(cbAutomaticAccumulate);
    accLayout->addWidget(cbAutomaticUpdateStatistics);
    (new QVBoxLayout(accPage))->addWidget(accGroup);
    pgcInnstillinger->addTab(accPage, QStringLiteral("Akkumulering"));

    // Send
    auto* sendPage = Named(new QWidget, "tsSend");
    auto* sendGroup = new QGroupBox(QStringLiteral("Innstillinger for utsending"), sendPage);
    auto* sendLayout = new QVBoxLayout(sendGroup);
    cbSendPriceAndCustomer = Named(new QCheckBox(QStringLiteral("Send kunder, kundegrupper og priser"), sendGroup), "cbSendPriceAndCustomer");
    cbDeleteItems = Named(new QCheckBox(QStringLiteral("Slett varer fra kasse"), sendGroup), "cbDeleteItems");
    sendLayout->addWidget(cbSendPriceAndCustomer);
    sendLayout->addWidget(cbDeleteItems);
    static const char* const days[] = {"Mandag", "Tirsdag", "Onsdag", "Torsdag", "Fredag", "Lørdag", "Søndag"};
    auto* dayRow = new QHBoxLayout;
    // The index runs from 0, but the object names and stored day numbers run from 1: Monday is
    // cbDay1 and Sunday cbDay7. The names are decoded as UTF-8 because of the "ø" in two of them.
    for (int d = 0; d < 7; ++d) {
        cbDay[d] = new QCheckBox(QString::fromUtf8(days[d]), sendGroup);
        cbDay[d]->setObjectName(QStringLiteral("cbDay%1").arg(d + 1));
        dayRow->addWidget(cbDay[d]);
    }
    sendLayout->addLayout(dayRow);
    (new QVBoxLayout(sendPage))->addWidget(sendGroup);
    pgcInnstillinger->addTab(sendPage, QStringLiteral("Send"));

    // Generelt
    auto* generalPage = Named(new QWidget, "tsGenerelt");
    auto* jobGroup = new QGroupBox(QStringLiteral("Automatisk jobb"), generalPage);
    auto* jobLayout = new QVBoxLayout(jobGroup);
    cbSynchonizedRun = Named(new QCheckBox(QStringLiteral("Aktiver synkronisert kjøring"), jobGroup), "cbSynchonizedRun");
    jobLayout->addWidget(cbSynchonizedRun);
    jobLayout->addWidget(Note(QStringLiteral("OstrelPosSync kan kjøres synkronisert sammen med autogenerering (ordre til butikker) for å "
                                             "unngå samtidige jobber som kan låse hverandre."),
                              jobGroup));
    jobLayout->addWidget(Note(QStringLiteral("Innhenting kjøres først, deretter akkumulering, generering og til slutt utsending. Hvis de "
                                             "øvrige jobbene ikke er ferdig innen oppgitt tid nedenfor, fortsetter OstrelPosSync med "
                                             "utsending kl.:"),
                              jobGroup));
    // 03:00 is what the first load starts from, since LoadFromRegistry begins with the widgets'
    // values.
    tedStartSendingTime = Named(new QTimeEdit(QTime(3, 0), jobGroup), "tedStartSendingTime");
    tedStartSendingTime->setDisplayFormat(QStringLiteral("HH:mm"));
    jobLayout->addWidget(tedStartSendingTime);
    (new QVBoxLayout(generalPage))->addWidget(jobGroup);
    pgcInnstillinger->addTab(generalPage, QStringLiteral("Generelt"));

    pgcInnstillinger->addTab(Named(new QWidget, "tsAvdelingsutvalg"), QStringLiteral("Avdelingsutvalg"));

    // Debug: the tills left out, one a line.
    auto* debugPage = Named(new QWidget, "tsDebug");
    auto* debugLayout = new QVBoxLayout(debugPage);
    debugLayout->addWidget(Note(QStringLiteral("Denne innstillingen skal kun fylles ut av sys-admin"), debugPage));
    debugLayout->addWidget(Note(QStringLiteral("Oppgi vilkår som vil utelate enkelte kasser"), debugPage));
    debugLayout->addWidget(Note(QStringLiteral("Én avdeling eller kasse på hver linje: avdelingsnummeret («12») utelater alle "
                                               "avdelingens kasser, avdelingsnummer og kassenummer («12/3») én kasse."),
                                debugPage));
    memExcludePOSListSQL = Named(new QPlainTextEdit(debugPage), "memExcludePOSListSQL");
    debugLayout->addWidget(memExcludePOSListSQL);
    lblOldExclusion = Named(Note(QStringLiteral("Et tidligere lagret SQL-vilkår for å utelate kasser brukes ikke lenger. Oppgi "
                                                "kassene som skal utelates på nytt."),
                                 debugPage),
                            "lblOldExclusion");
    // Stays hidden until SetValues gets values with HasOldExclusion set.
    lblOldExclusion->setVisible(false);
    debugLayout->addWidget(lblOldExclusion);
    pgcInnstillinger->addTab(debugPage, QStringLiteral("Debug"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    btnAvbryt = Named(new QPushButton(QStringLiteral("Avbryt"), this), "btnAvbryt");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);

    connect(cbSendLog, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(cbDeleteItems, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { CancelClick(); }));
    // A check box sends toggled only when its state changes, so the initial state of the dependent
    // fields has to be set here.
    UpdateEnabled();
    // Comes last because SetValues writes to widgets on several of the pages built above.
    LoadFromRegistry();
}

// Only enables and disables; texts and ticks are kept. A day ticked while deletion is off is still
// in Values(), and is there again when deletion is turned back on.
void TfrmSyncPreferences::UpdateEnabled()
{
    for (QLineEdit* e : {edtSmtpServer, edtReceipients, edtSender})
        e->setEnabled(cbSendLog->isChecked());
    for (QCheckBox* day : cbDay)
        day->setEnabled(cbDeleteItems->isChecked());
}

// Reads the widgets as they stand, saved or not, except for the exclusions, which come from the
// fields.
TSyncPreferenceValues TfrmSyncPreferences::Values() const
{
    TSyncPreferenceValues v;
    v.SendLog = cbSendLog->isChecked();
    v.SmtpHost = edtSmtpServer->text();
    v.Recipients = edtReceipients->text();
    v.Sender = edtSender->text();
    v.AutoAccumulate = cbAutomaticAccumulate->isChecked();
    v.AccumulateStatistics = cbAutomaticUpdateStatistics->isChecked();
    v.SendCustomerAndPrice = cbSendPriceAndCustomer->isChecked();
    v.DeleteItemsOnSend = cbDeleteItems->isChecked();
    // Turns ticks into day numbers in rising order: Monday and Wednesday, d = 0 and d = 2, give 1
    // and 3.
    for (int d = 0; d < 7; ++d)
        if (cbDay[d]->isChecked())
            v.DeleteItemsWeekDays << d + 1;
    v.SynchronizedRun = cbSynchonizedRun->isChecked();
    v.StartSendingTime = tedStartSendingTime->time();
    // Not parsed from the text box, whose content may be invalid at this point. SavePreferences
    // therefore has to set both fields before it calls Values().
    v.ExcludedTills = FExcluded;
    v.HasOldExclusion = FHasOldExclusion;
    return v;
}

// The counterpart of Values(): a setting added to one belongs in the other too, or it is lost
// between loading and saving.
void TfrmSyncPreferences::SetValues(const TSyncPreferenceValues& v)
{
    cbSendLog->setChecked(v.SendLog);
    edtSmtpServer->setText(v.SmtpHost);
    edtReceipients->setText(v.Recipients);
    edtSender->setText(v.Sender);
    cbAutomaticAccumulate->setChecked(v.AutoAccumulate);
    cbAutomaticUpdateStatistics->setChecked(v.AccumulateStatistics);
    cbSendPriceAndCustomer->setChecked(v.SendCustomerAndPrice);
    cbDeleteItems->setChecked(v.DeleteItemsOnSend);
    // Each box is set either way, so days missing from the list are unticked and nothing is left
    // from earlier values.
    for (int d = 0; d < 7; ++d)
        cbDay[d]->setChecked(v.DeleteItemsWeekDays.contains(d + 1));
    cbSynchonizedRun->setChecked(v.SynchronizedRun);
    tedStartSendingTime->setTime(v.StartSendingTime);
    FExcluded = v.ExcludedTills;
    FHasOldExclusion = v.HasOldExclusion;
    // Replaces whatever stands in the box, including text not yet saved.
    memExcludePOSListSQL->setPlainText(ExclusionText(v.ExcludedTills));
    lblOldExclusion->setVisible(v.HasOldExclusion);
    // Called in any case, because setChecked sends no toggled signal when the box already had that
    // state.
    UpdateEnabled();
}

void TfrmSyncPreferences::LoadFromRegistry()
{
    // LoadSyncPreferences gets the values to change in place, so a setting it leaves alone keeps
    // what the widget shows now.
    TSyncPreferenceValues v = Values();
    const auto settings = SyncSettings();
    LoadSyncPreferences(*settings, v);
    SetValues(v);
}

// Returns false, with nothing stored and no field changed, when the exclusion text cannot be
// parsed. The parsing therefore stands before everything else.
bool TfrmSyncPreferences::SavePreferences()
{
    QList<TTillExclusion> excluded;
    try {
        excluded = ParseExclusionText(memExcludePOSListSQL->toPlainText());
    } catch (const Exception& e) {
        // The text box lies directly on the Debug page, so its parent is the page that
        // setCurrentWidget needs. Put into a group box, it would no longer lead to the right tab.
        // The page is shown before the message, so the user sees the text the error is about.
        pgcInnstillinger->setCurrentWidget(memExcludePOSListSQL->parentWidget());
        memExcludePOSListSQL->setFocus();
        ShowError(e.Message());
        return false;
    }
    // Set before Values() is called below, as it copies both fields into what is saved.
    FExcluded = excluded;
    // A successful save ends the old condition even if the box is empty, so the notice goes as
    // well.
    FHasOldExclusion = false;
    lblOldExclusion->setVisible(false);
    const auto settings = SyncSettings();
    SaveSyncPreferences(*settings, Values());
    // Writes the settings out at once instead of leaving it to a later moment.
    settings->sync();
    return true;
}

// Gives the ticked days as "1" to "7" and drops what the list held before. It reads the widgets,
// so unsaved ticks count, and days are given even while cbDeleteItems is off; the caller has to
// look at that setting separately.
void TfrmSyncPreferences::GetDeleteItemsWeekDays(QStringList& list) const
{
    list.clear();
    for (const int day : Values().DeleteItemsWeekDays)
        list << QString::number(day);
}

// True means that the settings were saved: OkClick sets mrOk only after SavePreferences succeeded.
bool TfrmSyncPreferences::Execute()
{
    return ShowModal() == TModalResult::mrOk;
}

void TfrmSyncPreferences::FormShow()
{
    TGenericDlgForm::FormShow();
    // An old SQL condition is not run; the user is told once and asked for the tills anew.
    if (FHasOldExclusion && !FOldExclusionTold) {
        // Kept in this dialog object only and not stored, so a new dialog tells the user again as
        // long as the old condition has not been replaced by a save.
        FOldExclusionTold = true;
        pgcInnstillinger->setCurrentWidget(memExcludePOSListSQL->parentWidget());
        ShowInformation(lblOldExclusion->text());
    }
}

// After a failed parse no modal result is set, so the dialog stays open on the Debug page for the
// text to be corrected.
void TfrmSyncPreferences::OkClick()
{
    if (SavePreferences())
        SetModalResult(TModalResult::mrOk);
}

void TfrmSyncPreferences::CancelClick()
{
    // Throws away the edits by loading again, so that Values() and the next showing of the same
    // dialog do not carry cancelled changes.
    LoadFromRegistry();
    SetModalResult(TModalResult::mrCancel);
}
