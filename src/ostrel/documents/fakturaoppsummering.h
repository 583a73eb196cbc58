// The invoice summary of a new-invoice run: the invoices just made, grouped by the channel they
// will be sent through (e-mail, e2b, paper), written as a text file into the log folder so the
// operator sees which invoices still have to be posted. Nothing is mailed.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TFakturaoppsummering {
public:
    QString OrdreListe;  // comma list of the invoiced order ids ("-1" for none)
    QList<int> IkkeSkrevetUt; // of those, the orders the run made no document of
    QString Connection;  // the main connection when empty
    QString BrukerId;    // shown in the heading
    QString Katalog;     // folder of the file, with a trailing separator
    QStringList Rapport; // the summary's lines
    // The time of the heading and the file name; now when not set (tests set it).
    std::function<QDateTime()> Clock;

    // Logs the run, builds the lines and saves them; returns the file written, empty when the
    // file could not be saved.
    QString LagOgSendRapport();
    void LagRapport();
    QString LagreRapport();

private:
    QDateTime Now() const;
    QDateTime FMadeAt;
};

namespace ostrel::documents {
// Writes the summary of the run's orders into <application folder>/Log/Fakturaoppsummering/
// (or under folder when given); the orders of notPrinted are listed apart as not sent. Never
// raises: the summary does not stop or alter the run; returns the file written, empty when
// none was.
QString LagFakturaoppsummering(const QString& orderList, const QString& folder = {}, const QList<int>& notPrinted = {});
} // namespace ostrel::documents
