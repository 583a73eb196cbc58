// The settlement readers' look-ups answered from the database on one connection. Each answer
// is read once per file and kept, so a file of many records asks each question once.
#pragma once

#include "ostrel/bank/readers/bankoppslag.h"

#include <QHash>
#include <QString>
#include <QVariant>

class TStatement;

namespace ostrel::bank {

class TBankOppslagDb : public IBankOppslag {
public:
    // connection: empty for the main connection.
    explicit TBankOppslagDb(QString connection = {}) : FConnection(std::move(connection)) {}

    int HovedAvdeling() const override;
    std::optional<int> NettbutikkAvdeling() const override;
    int NettbutikkBrukerstedsNr() const override;
    std::optional<std::optional<QString>> BrukerstedsID(int avdeling, int formidler) const override;
    std::optional<int> TerminalAvdelingTekst(const QString& bax) const override;
    std::optional<int> TerminalAvdelingTall(qint64 bax) const override;
    std::optional<TCurrency> MvaSats(int kode) const override;
    std::optional<int> Konto(const QString& kontoId) const override;
    std::optional<int> OrdreAvdeling(qint64 ordreId) const override;
    std::optional<int> KvitteringAvdeling(int avdelingsnummer, int kasseNr, qint64 kvitteringId) const override;
    std::optional<int> BetalingAvdeling(const QString& referanse) const override;

private:
    // The first column of the statement's first row, asked once per key; invalid when there
    // is no row.
    QVariant Cached(const ::TStatement& statement, const QString& key, const QVariantHash& args) const;
    QString FConnection;
    mutable QHash<QString, QVariant> FCache;
};

} // namespace ostrel::bank
