#include "tkunderapportformrules.h"

namespace ostrel::customers {

QString SalgsstatistikkUtvalg(const QDate& fra, const QDate& til, const QString& kundenr, const QString& selger,
                              const QString& avdeling)
{
    QString s = QStringLiteral("Fakturadato fra %1 til %2").arg(fra.toString(QStringLiteral("dd.MM.yy")), til.toString(QStringLiteral("dd.MM.yy")));
    if (!kundenr.isEmpty())
        s += QStringLiteral(" kundenr ") + kundenr;
    if (!selger.isEmpty())
        s += QStringLiteral(" for ") + selger;
    if (!avdeling.isEmpty())
        s += QStringLiteral(" for ") + avdeling;
    return s;
}

QString SalgsstatistikkOrden(bool selger, bool kunde, bool varegruppe, bool vare)
{
    QStringList by;
    if (selger)
        by << QStringLiteral("Selger");
    if (kunde)
        by << QStringLiteral("Ku_ID");
    if (varegruppe)
        by << QStringLiteral("Va_Vg_ID");
    if (vare)
        by << QStringLiteral("Ol_Va_ID");
    return by.isEmpty() ? QString() : QStringLiteral("order by ") + by.join(QStringLiteral(", "));
}

QString KundelisteUtvalg(const QString& selger, const QString& avdeling, bool intern, bool firma, bool postordre)
{
    QString s = QStringLiteral("Liste ");
    if (!selger.isEmpty())
        s += QStringLiteral(" for ") + selger;
    if (!avdeling.isEmpty())
        s += QStringLiteral(" for ") + avdeling;
    if (intern || firma || postordre) {
        s += QStringLiteral(" for kundetype ");
        if (intern)
            s += QStringLiteral("Intern ");
        if (firma)
            s += QStringLiteral("Firma ");
        if (postordre)
            s += QStringLiteral("Postordre ");
    }
    return s;
}

} // namespace ostrel::customers
