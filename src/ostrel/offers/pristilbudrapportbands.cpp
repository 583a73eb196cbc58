/*
 * Turns band-only layout text into report bands and makes the datasets the offer reports read.
 */
#include "pristilbudrapportbands.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/report/reportlayoutformat.h"

namespace ostrel::offers {

std::vector<ostrel::report::TReportBand> BandsOf(const QString& bands)
{
    // The parser gets a whole layout, so a format line and an untitled report statement go before
    // the bands.
    return ostrel::report::ParseLayout(QStringLiteral("ostrel-rapport 1\nreport title=\"\"\n") + bands).Bands;
}

TDataSet* ReportQuery(QObject* report, const char* name, const char* sql)
{
    auto* d = new TDataSet(report, QLatin1String(name));
    d->SetConnectionName(ostrel::db::kMainConnection);
    d->SetSQL(QString::fromUtf8(sql));
    return d;
}

} // namespace ostrel::offers
