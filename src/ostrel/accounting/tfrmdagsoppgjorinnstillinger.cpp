// The transfer settings of the daily settlement window, per user: the system, client or file
// name and options of the standard and the alternative transfer page.
#include "tfrmdagsoppgjor.h"

#include "dagsoppgjorrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/windowsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

using ostrel::accounting::ProposedExportName;

// Moves the transfer choices between the two transfer tabs and the user's stored settings.
// LoadTransferSettings fills the standard tab and then the alternative one through
// LoadTabSettings; SaveTransferSettings writes both back under the same group names, so a key
// renamed on one side must be renamed on the other. The system number kept as item data in each
// combo box decides which name key applies. The company name, empty when its dataset is not open,
// is only a fallback for system 0.
QString TfrmDagsoppgjor::CompanyName()
{
    if (!dmDataModul || !dmDataModul->Innstillinger || !dmDataModul->Innstillinger->Active())
        return {};
    const TField* f = dmDataModul->Innstillinger->FindField(QStringLiteral("In_Firmanavn"));
    return f ? f->AsString() : QString();
}

void TfrmDagsoppgjor::LoadTransferSettings(bool setSystem)
{
    if (IsLoading)
        return;
    // The flag makes a load that is started from within this one return at once. The local struct
    // clears it on exceptions too; left set, it would block later loads.
    IsLoading = true;
    struct TDone {
        bool& F;
        ~TDone() { F = false; }
    } done{IsLoading};
    LoadTabSettings(false, setSystem);
    LoadTabSettings(true, setSystem);
}

void TfrmDagsoppgjor::LoadTabSettings(bool alternative, bool setSystem)
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmDagsoppgjor")) +
                         (alternative ? QStringLiteral("/AlternativeSettings") : QStringLiteral("/Settings")));
    QComboBox* box = alternative ? cbAltAccountingSystem : lcbAccountingSystem;
    if (setSystem) {
        const int system = ostrel::ui::StoredInt(*settings, QStringLiteral("AccountingSystem")).value_or(0);
        const int at = box->findData(system);
        // A stored number that the box does not list gives -1 from findData, and the first entry
        // is taken instead.
        box->setCurrentIndex(at < 0 ? 0 : at);
    }
    // Read back from the box, so with setSystem false the name fetched belongs to the system the
    // user has selected now. An empty box gives -1, which matches no name key.
    const int system = box->currentIndex() < 0 ? -1 : box->currentData().toInt();
    const QString key = system == 0   ? QStringLiteral("VismaClient")
                        : system == 1 ? QStringLiteral("DIClient")
                        : system == 2 ? QStringLiteral("VismaBusinessClient")
                                      : QString();
    const QString stored = key.isEmpty() ? QString() : ostrel::ui::StoredValue(*settings, key).toString();
    const QString client = ProposedExportName(system, stored, alternative, IsSettlementView(), QDate::currentDate(),
                                              system == 0 && stored.isEmpty() ? CompanyName() : QString());
    if (!alternative && system == 2)
        cbPowerOffice->setChecked(ostrel::ui::StoredInt(*settings, QStringLiteral("PowerOffice")).value_or(0) != 0);
    // The logon code is never stored by this window; one left by an older setup is still read.
    const QVariant bapi = ostrel::ui::StoredValue(*settings, QStringLiteral("Bapi"));
    // An absent value leaves the field as it stands, unlike the export name, which is overwritten
    // on each load.
    if (bapi.isValid())
        (alternative ? teAltBapi : teBapi)->setText(bapi.toString());
    if (!alternative) {
        const QVariant dato = ostrel::ui::StoredValue(*settings, QStringLiteral("UniMicroDateFormat"));
        if (dato.isValid())
            teUniDatoformat->setText(dato.toString());
    }
    (alternative ? edAltExportTo : edExportTo)->setText(client);
    (alternative ? lblAltBapi : Label3)->setVisible(system == 0);
    (alternative ? teAltBapi : teBapi)->setVisible(system == 0);
    (alternative ? lblAltClientOrFile : lblClientOrFile)->setText(system == 0 ? QStringLiteral("Klient:") : QStringLiteral("Filnavn:"));
}

void TfrmDagsoppgjor::SaveTransferSettings()
{
    auto settings = ostrel::ui::UserSettings();
    const QString key = ostrel::ui::WindowKey(QStringLiteral("TfrmDagsoppgjor"));
    settings->beginGroup(key + QStringLiteral("/Settings"));
    const int system = lcbAccountingSystem->currentIndex() < 0 ? -1 : lcbAccountingSystem->currentData().toInt();
    ostrel::ui::StoreValue(*settings, QStringLiteral("AccountingSystem"), system);
    // Only the selected system's value is written, so what is stored for the other systems
    // survives a switch between them.
    if (system == 0)
        ostrel::ui::StoreValue(*settings, QStringLiteral("VismaClient"), edExportTo->text());
    else if (system == 1)
        ostrel::ui::StoreValue(*settings, QStringLiteral("DIClient"), edExportTo->text());
    else if (system == 2)
        ostrel::ui::StoreValue(*settings, QStringLiteral("PowerOffice"), cbPowerOffice->isChecked() ? 1 : 0);
    ostrel::ui::StoreValue(*settings, QStringLiteral("UniMicroDateFormat"), teUniDatoformat->text());
    // Groups nest: without this the alternative tab's values would land below the standard group,
    // where LoadTabSettings does not look for them.
    settings->endGroup();
    settings->beginGroup(key + QStringLiteral("/AlternativeSettings"));
    const int alt = cbAltAccountingSystem->currentIndex() < 0 ? -1 : cbAltAccountingSystem->currentData().toInt();
    ostrel::ui::StoreValue(*settings, QStringLiteral("AccountingSystem"), alt);
    if (alt == 0)
        ostrel::ui::StoreValue(*settings, QStringLiteral("VismaClient"), edAltExportTo->text());
    else if (alt == 1)
        ostrel::ui::StoreValue(*settings, QStringLiteral("DIClient"), edAltExportTo->text());
}
