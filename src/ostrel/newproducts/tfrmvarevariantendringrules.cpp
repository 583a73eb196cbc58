/*
 * Defines what can be copied between variants and turns a list of ticks into the names the
 * database call expects. UpdateItems is the single ordered table: the window shows its captions,
 * and PlanCopy matches ticks to it by position. Plain article fields end up as column names,
 * everything else as the name of a data group.
 */
#include "tfrmvarevariantendringrules.h"

#include <QRegularExpression>

namespace ostrel::newproducts {

// A run of blanks, commas and semicolons counts as one separator, so "Va_Vu_Id,
// Va_SisteVaremottakKurs" gives two names. Empty parts are dropped, and an empty text gives an
// empty list.
QStringList SplitColumnNames(const QString& names)
{
    static const QRegularExpression separators(QStringLiteral("[ ,;]+"));
    return names.split(separators, Qt::SkipEmptyParts);
}

const QList<TUpdateItem>& UpdateItems()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. The order is the order on screen, with Navn first because the window
    // asks before copying it.
    static const QList<TUpdateItem> items = [] {
        using T = TUpdateTarget;
        const std::pair<const char*, const char*> vare[] = {
            {"Navn", "Va_Navn"}, {"Betalingsbetingelse", "Va_Bb_Id"}, {"Leverandør", "Va_Le_Id"}, {"Leveringsbetingelse", "Va_Lb_Id"},
            {"Valuta og kurs", "Va_Vu_Id, Va_SisteVaremottakKurs"}, {"Varegruppe", "Va_Vg_Id"}, {"Utgått", "Va_Utgaatt"},
            {"Enhet", "Va_Enhet"}, {"Prislapp", "Va_Prislapp"}, {"Katalogside", "Va_Katalogside"}, {"Min. lager", "Va_Minlager"},
            {"Maks. lager", "Va_Makslager"}, {"Maks. hovedlager", "Va_MaksHovedlager"}, {"Min. hovedlager", "Va_MinHovedlager"},
            {"Pris inn", "Va_PrisInn"}, {"Toll", "Va_Toll"}, {"Kostpris", "Va_Kostpris"}, {"Send til kasser", "Va_SendTilButikkKasser"},
            {"Med på lister", "Va_MedPaaLister"}, {"Prosess leverandør", "Va_ProsessLeverandor"}, {"Prosess pris", "Va_ProsessPris"},
            {"Oppgi serienr.", "Va_OppgiSerienr"}, {"Eksternlager", "Va_Eksternlager"}, {"Ant. pr. enhet", "Va_AntPrEnhet"},
            {"Vekt i gram", "Va_VektIGram"}, {"Internett", "Va_Internettbutikk"}, {"Kampanje", "Va_Kampanje"},
            {"Diverse kostnader", "Va_DiverseKost"}, {"m3", "Va_M3PrEnhet"}, {"Samlenavn", "Va_Samlenavn"}, {"Varetype", "Va_Varetype"}};
        QList<TUpdateItem> list;
        // Captions contain letters such as ø and å and are read as UTF-8; the column names are
        // plain ASCII.
        for (const auto& [caption, columns] : vare)
            list.append({QString::fromUtf8(caption), T::updt_Vare, SplitColumnNames(QString::fromLatin1(columns))});
        list.append({QStringLiteral("Tolltariffnummer"), T::updt_VareTollTariff, {}});
        const std::pair<const char*, const char*> more[] = {
            {"Fast dekningsgrad", "Va_FastDekningsgrad"}, {"Opprinnelsesland", "Va_La_Id"}, {"Fritekst 1", "Va_Fritekst1"},
            {"Fritekst 2", "Va_Fritekst2"}, {"Produsent", "Va_Produsent_Le_Id"}, {"Sortimentskategori", "Va_Vk_Id"},
            {"Sesong", "Va_Ses_Id"}, {"Prisstige", "Va_Pg_Id"}, {"Varemerke", "Va_Vme_Id"}};
        for (const auto& [caption, columns] : more)
            list.append({QString::fromUtf8(caption), T::updt_Vare, SplitColumnNames(QString::fromLatin1(columns))});
        // Since the target is not updt_Vare, PlanCopy adds a group for this entry and leaves the
        // column names out of the plan.
        list.append({QStringLiteral("Priser"), T::updt_Pris, {QStringLiteral("Ps_Prisen"), QStringLiteral("Ps_ValutaPris")}});
        list.append({QStringLiteral("Varebeskrivelse"), T::updt_ProduktVare, {}});
        list.append({QStringLiteral("Internettkategorier"), T::updt_InternetVareKategori, {}});
        list.append({QStringLiteral("Varebilder"), T::updt_VareVarebilde, {}});
        list.append({QStringLiteral("Mål og vekt"), T::updt_VareDimensjoner, {}});
        const std::pair<const char*, const char*> last[] = {
            {"Full hylle", "Va_FullBehIButikk"}, {"Distribuer fra dato", "Va_DistribueresFraDato"},
            {"Minste bestillingskvantum", "Va_MinBestKvantum"}, {"Fritekst 3", "Va_Fritekst3"}, {"Maks rabatt", "Va_MaksRabatt"},
            {"Utfasing", "Va_Utgaaende"}, {"Ledetid", "Va_Ledetid"}, {"Kostprisfaktor", "Va_Kostprisfaktor"},
            {"Kvotekostnad", "Va_Kvotekostnad"}, {"Partinummer", "Va_PartiNr"}};
        for (const auto& [caption, columns] : last)
            list.append({QString::fromUtf8(caption), T::updt_Vare, SplitColumnNames(QString::fromLatin1(columns))});
        list.append({QStringLiteral("Plassering"), T::updt_VareReol, {}});
        list.append({QStringLiteral("Internetvaretype"), T::updt_InternetVareVaretype, {}});
        list.append({QStringLiteral("Dokumenter"), T::updt_DokumentVare, {}});
        return list;
    }();
    return items;
}

// Ticks at positions 0 and 4 give the columns Va_Navn, Va_Vu_Id and Va_SisteVaremottakKurs and no
// groups.
TCopyPlan PlanCopy(const QList<bool>& ticked)
{
    // Indexed by the numeric value of TUpdateTarget, so a change to the order of that enum must be
    // repeated here.
    static const char* const groups[] = {"", "Pris", "ProduktVare", "InternetVareKategori", "VareVarebilde", "VareDimensjoner",
                                         "VareTollTariff", "VareReol", "InternetVareVaretype", "DokumentVare"};
    TCopyPlan plan;
    const QList<TUpdateItem>& items = UpdateItems();
    // Stops at the shorter list: items without a tick value count as unticked, and surplus ticks
    // are ignored.
    for (int i = 0; i < items.size() && i < ticked.size(); ++i) {
        if (!ticked[i])
            continue;
        if (items[i].UpdateTarget == TUpdateTarget::updt_Vare)
            plan.Columns << items[i].ColumnNames;
        else
            plan.Groups << QString::fromLatin1(groups[int(items[i].UpdateTarget)]);
    }
    return plan;
}

} // namespace ostrel::newproducts
