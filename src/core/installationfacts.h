// Facts of the installation that windows need for presentation, set by the data module
// after login from the settings row: the article-number edit mask and whether article
// numbers are shown in hyphenated groups (installations whose company name holds "FENNIK").
#pragma once

#include <QString>

struct TInstallationFacts {
    QString VaIdMask;      // In_Va_Id_Mask
    bool IsFennik = false; // company name contains "FENNIK"
};

const TInstallationFacts& InstallationFacts();
void SetInstallationFacts(const TInstallationFacts& facts);
