#include "tordreformrules.h"

#include "ordrestatus.h"

namespace ostrel::orders {

TOrdreSaveDecision CheckOrdreBeforeSave(const TOrdreSaveInput& in)
{
    TOrdreSaveDecision d;
    TFaultList& f = d.Faults;
    f.Check(!in.KundeSperret, QStringLiteral("Denne kunden er sperret. Ordrer kan ikke registreres."), QStringLiteral("Or_Ku_ID"));
    f.Check(!in.LbId.trimmed().isEmpty(), QStringLiteral("Du må registrere en leveringsbetingelse før du kan lagre ordren."),
            QStringLiteral("Or_Lb_ID"));
    f.Check(!in.AnId.trimmed().isEmpty(), QStringLiteral("Brukerkode må fylles ut"), QStringLiteral("Or_An_ID"));
    std::optional<int> fra = in.FraIkKuId;
    if (in.Ordretype == kDirekteordre) {
        if (!fra || *fra == 0) {
            d.FraIkKuId = in.EierIkKuId;
            fra = in.EierIkKuId;
        }
        if (!in.LeId) {
            if (!in.DirekteordreLeId) {
                f.Add(QStringLiteral("Leverandør må velges på direkte ordre"), QStringLiteral("Or_Le_Id"));
            } else {
                d.LeId = in.DirekteordreLeId;
                d.Warning = QStringLiteral("Denne ordren er en direkte ordre, men manglet leverandør. Denne er automatisk satt til "
                                           "leverandørnr. %1")
                                .arg(*in.DirekteordreLeId);
            }
        }
    }
    if (in.AutostoreIkKuId) {
        f.Check(fra != in.AutostoreIkKuId, QStringLiteral("Du kan ikke opprette/endre en ordre hvor fra-lager er Autostore"),
                QStringLiteral("Or_Fra_Ik_Ku_ID"));
        const bool replenish = in.TilIkKuId == in.AutostoreIkKuId;
        f.Check(!(replenish && in.TilIkKuId != in.PrevTilIkKuId && in.HarLinjer),
                QStringLiteral("Du kan ikke endre til-lager til Autostore når ordren allerede har ordrelinjer"),
                QStringLiteral("Or_Til_Ik_Ku_ID"));
    }
    if (!in.Inserting && in.FraIkKuId != in.PrevFraIkKuId && in.Wms) {
        const QString nekt = FraLagerNekt(*in.Wms);
        f.Check(nekt.isEmpty(), nekt, QStringLiteral("Or_Fra_Ik_Ku_ID"));
    }
    f.Check(!in.BbId.trimmed().isEmpty(), QStringLiteral("Du må registrere en betalingsbetingelse før du kan lagre ordren."),
            QStringLiteral("Or_Bb_ID"));
    f.Check(in.HarKurs, QStringLiteral("Du må registrere en kunde eller en valutakurs før du kan lagre ordren."),
            QStringLiteral("Or_Vu_Kurs"));
    if (!f.isEmpty()) {
        d.LeId.reset();
        d.FraIkKuId.reset();
        d.Warning.clear();
    }
    return d;
}

QString FraLagerNekt(const TWmsStatus& wms)
{
    if (wms.IPlukkbolge)
        return QStringLiteral("Du kan ikke endre \"Fra lager\" fordi ordren allerede er med på en plukkbølge i WMS");
    if (wms.IOppdrag)
        return QStringLiteral("Du kan ikke endre \"Fra lager\" fordi ordren allerede er med i et oppdrag i WMS");
    if (wms.WmsLager && wms.HarLevert)
        return QStringLiteral("Du kan ikke endre \"Fra lager\" fordi det er et WMS lager og ordren allerede har plukkede "
                              "ordrelinjer");
    return QString();
}

QString OrdreSlettNekt(int status, bool autostoreOrdre, bool harSamleordre)
{
    if (autostoreOrdre)
        return QStringLiteral("Du kan ikke slette en Autostore-ordre");
    if (!OrdreKanSlettes(status))
        return QStringLiteral("Ordren kan ikke slettes, fordi den er effektuert.");
    if (harSamleordre)
        return QStringLiteral("Ordren kan ikke slettes/endres, fordi den er koblet til en samleordre");
    return {};
}

QString OrdreSlettSporsmaal(int orId)
{
    return QStringLiteral("Er du sikker på at du vil slette ordrenr %1 ?").arg(orId);
}

TCurrency ValutaSum(TCurrency sumInklMva, TCurrency kurs, TCurrency forhold)
{
    if (kurs == TCurrency())
        return {};
    try {
        return sumInklMva / kurs * (forhold == TCurrency() ? TCurrency(1) : forhold);
    } catch (const std::exception&) {
        return {};
    }
}

bool HalvmarkInstallasjon(const QString& firmanavn)
{
    return firmanavn.contains(QStringLiteral("Halvmark"));
}

const QStringList& OrdreleveringStatuser()
{
    static const QStringList statuser{QStringLiteral("Registrert"), QStringLiteral("Godkjent"), QStringLiteral("Avvist")};
    return statuser;
}

QString OrdreleveringLagreNekt(int odStatus, bool harArbeidsliste)
{
    if (odStatus == kOrdreleveringGodkjent && !harArbeidsliste)
        return QStringLiteral("Du kan ikke godkjenne en ordre uten at den tilhører en arbeidsliste");
    return {};
}

} // namespace ostrel::orders
