// The bank settlement window's decisions that need no widget.
#pragma once

#include <QDate>
#include <QString>

namespace ostrel::bank {

// The name the transfer panel shows for the system when the settings hold stored: the
// Visma Global client (the company's compact name when none is stored), else the file,
// by default "DIImport<date>_Bank.xml", "VismaBusinessImport<date>_Bank.xml" or
// "UniMIcroImport<date>_Bank.csv".
QString BankExportName(int system, const QString& stored, const QDate& today, const QString& companyName);

// The Uni Micro (or other file) name of an unattended run: the ini path, "Bankoppgjør", the
// date as ddmmyyyy and ".txt".
QString UnattendedFileName(const QString& path, const QDate& today);

} // namespace ostrel::bank
