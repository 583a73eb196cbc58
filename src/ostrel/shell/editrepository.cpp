#include "editrepository.h"

#include "core/datamodul.h"

void TEditRepository::Fill(TdmDataModul& dm)
{
    const auto lookup = [](const char* name, const char* key, TDataSet* source) {
        return TEditRepositoryItem{QString::fromLatin1(name), QString::fromLatin1(key), source, {}};
    };
    FItems = {
        lookup("Betalingsbetingelse", "Bb_ID", dm.Betalingsbetingelse),
        lookup("Priskategori", "Pi_ID", dm.Priskategori),
        lookup("Poststed", "PO_ID", dm.Poststed),
        lookup("Leveringsbetingelse", "Lb_ID", dm.Leveringsbetingelse),
        lookup("Profil", "Pro_ID", dm.qryProfil),
        lookup("Land", "La_Id", dm.qryLand),
        lookup("Ansatt", "An_ID", dm.Ansatt),
        lookup("Bransje", "Br_Id", dm.tblBransje),
        lookup("Valuta", "Vu_ID", dm.Valuta),
        lookup("Internkunde", "Ik_Ku_ID", dm.Internkunde),
        lookup("Ordretype", "Ort_ID", dm.qryOrdretype),
        lookup("Varegruppe", "Vg_ID", dm.Varegruppe),
        lookup("Agent", "Ag_ID", dm.Agent),
        lookup("Mvakode", "Mva_Id", dm.Mvakode),
        lookup("Farge", "Fa_ID", dm.Farge),
        lookup("Prosjekt", "Pkt_ID", dm.Prosjekt),
        lookup("InternkundeAnsatt", "Ika_Id", dm.InternkundeAnsatt),
        lookup("Skipningssted", "Ss_ID", dm.Skipningssted),
        lookup("Befrakter", "Bfr_ID", dm.Befrakter),
        lookup("Spraak", "Spr_Id", dm.Spraak),
        lookup("PriskategoriValuta", "Pi_ID", dm.PriskategoriValuta),
        lookup("KundeAvtale", "Kav_Id", dm.qryKundeAvtale),
        lookup("Sesong", "Ses_Id", dm.qrySesong),
        lookup("Stil", "Sti_Id", dm.qryStil),
        lookup("EpostProfil", "Epp_ID", dm.tblEpostProfil),
        lookup("Transportor", "Tra_Id", dm.qryTransportoer),
        lookup("Prisrolle", "Prr_Id", dm.qryPrisrolle),
        lookup("OrdretypeEx", "Ortex_ID", dm.qryOrdretypeEx),
    };
    FItems << TEditRepositoryItem{QStringLiteral("Kundetype"), QString(), nullptr,
                                  {QStringLiteral("Intern (egen avdeling)"), QStringLiteral("Normal"),
                                   QStringLiteral("Postordre")}};
}

const TEditRepositoryItem* TEditRepository::Item(const QString& name) const
{
    for (const TEditRepositoryItem& item : FItems)
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}
