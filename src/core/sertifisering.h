// The certification data module: the certification register as the lists that tick them, and
// the certifications of an article. One process-wide instance, dmSertifisering().
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TdmSertifisering {
public:
    // Every certification (id and name), in the register's order.
    QList<QPair<int, QString>> LoadSertifisering() const;
    // The ids of the article's certifications.
    QList<int> LoadVareSertifisering(const QString& vaId) const;
    // Replaces the article's certifications by serIds in one transaction (joining one that
    // is open); ids no longer in the register are left out.
    void SaveVareSertifisering(const QString& vaId, const QList<int>& serIds) const;
};

TdmSertifisering& dmSertifisering();
