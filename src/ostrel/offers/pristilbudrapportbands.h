// The bands of the offer reports, written as layout text and laid under the page frame of the
// report base.
#pragma once

#include "core/report/reportlayout.h"

#include <QString>

class TDataSet;

namespace ostrel::offers {

// The bands of a layout text made of band statements only.
std::vector<ostrel::report::TReportBand> BandsOf(const QString& bands);
// A dataset of the report on the main connection, with the SQL given.
TDataSet* ReportQuery(QObject* report, const char* name, const char* sql);

} // namespace ostrel::offers
