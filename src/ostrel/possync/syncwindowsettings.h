// The synchronisation window's own settings, stored per user under Kalvani/OstrelPosSync
// ("Lagre standard innstillinger"). A value that is missing or of the wrong type leaves the
// value as it stands, except those with a default of their own (the replacement number, the
// fetch-only and last-store-first choices, pick priority, the days of changes, the automatic
// start and the DTS choice).
#pragma once

#include <QString>
#include <optional>
#include <QTime>

class QSettings;

namespace ostrel::possync {

struct TSyncWindowSettings {
    bool ReplaceProductNoOnNoExist = false;
    QString ReplacementProductNo;
    int Timeout = 5; // seconds between tills
    QTime AutoStartTime{4, 0};
    int ProductsToSync = 2; // 0 "Ingen", 1 "Bare endringer", 2 "Alle varer"
    bool SystemTray = false;
    bool KunHent = false;
    bool HentSisteForst = false;
    bool IncludeDTS = false;
    bool PlukkPrioritet = false;
    int ChangeNumberOfDays = 0;
    bool AutoStart = false;

    // Reads the stored values over these; with no stored settings nothing changes.
    // dtsAvailable is the default of IncludeDTS.
    void Load(QSettings& settings, bool dtsAvailable);
    void Save(QSettings& settings) const;

    // The settings of the current user (QSettings "Kalvani", "OstrelPosSync").
    static constexpr const char* kOrganisation = "Kalvani";
    static constexpr const char* kApplication = "OstrelPosSync";
};

} // namespace ostrel::possync
