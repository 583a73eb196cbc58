/*
 * Turns plain snapshots of an order into lists of field values, faults, questions and refusal
 * texts, and leaves every write and dialog to the caller. A save passes three stages:
 * CheckOrdreBeforeSave finds faults and fills gaps, SaveCompletions lists the quiet writes, and
 * AfterOrderSave tells what follows. A delete has two: OrdreSlettNekt, then DeleteQuestions. The
 * only state is two constant string lists, and the time comes in as Now, so equal input gives
 * equal answers.
 */
#include "tordreformrules.h"

#include "ordrestatus.h"

namespace ostrel::orders {

std::optional<int> OptionalInt(const QVariant& v)
{
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    // Reads through text, so a number and its typed form give the same result: " 12 " gives 12,
    // while "2.5" or a number too large for an int gives nothing.
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

bool IsNamedWarehouse(std::optional<int> named, std::optional<int> warehouse)
{
    // Two empty optionals compare equal, so without the first test an order lacking a warehouse
    // would match a setting that names none.
    return named && warehouse == named;
}

TNewOrder NewOrderValues(const TNewOrderInput& in)
{
    TNewOrder n;
    TFieldValues& v = n.Values;
    v << TFieldValue{"Or_ID", in.OrId} << TFieldValue{"Or_Status", 0} << TFieldValue{"Or_AntKolli", in.PackQuantities ? 0 : 1}
      << TFieldValue{"Or_Fra_Ik_Ku_ID", in.MainWarehouse} << TFieldValue{"Or_Eier_Ik_Ku_ID", in.MainWarehouse}
      << TFieldValue{"Or_Ordretype", in.ProposedType}
      // The main currency is the order's as it stands: it does not give way to a price category's.
      << TFieldValue{"Or_Vu_ID", in.MainCurrency.isEmpty() ? QVariant() : QVariant(in.MainCurrency), true}
      << TFieldValue{"Or_Vu_Kurs", 1} << TFieldValue{"Or_Dato", in.Now};
    for (const char* f : {"Or_Porto", "Or_Rabatt"})
        v << TFieldValue{f, 0};
    v << TFieldValue{"Or_OrdretypeEx", 1} << TFieldValue{"Or_MvaBeregnes", 1};
    for (const char* f : {"Or_OverstyrPorto", "Or_Suppleringsordre", "Or_AntPaller", "Or_AntPlastPaller", "Or_AntPlastKasser"})
        v << TFieldValue{f, 0};
    v << TFieldValue{"Or_Prislapp", 1};
    n.UserCode = in.UserCode;
    // Kept out of Values, which already hold the main warehouse, so that it can be set last. With
    // main warehouse 1 and active department 5 the list says 1 and FromWarehouse 5; with -1 the
    // main warehouse stands.
    if (in.ActiveDepartment != -1)
        n.FromWarehouse = in.ActiveDepartment;
    return n;
}

const QStringList& ZeroWhenEmptyFields()
{
    static const QStringList felter{"Or_Porto",         "Or_Rabatt",        "Or_AntPaller",       "Or_AntPlastPaller",
                                    "Or_AntPlastKasser", "Or_OverstyrPorto", "Or_Suppleringsordre"};
    return felter;
}

TFieldValues SaveCompletions(const TSaveCompletionInput& in)
{
    TFieldValues v;
    const QString porto = QStringLiteral("Or_Porto");
    // Without the override the freight is cleared even when it holds a value. The loop below then
    // skips it, so that it isn't listed twice; an overridden but empty freight gets its 0 from the
    // loop.
    if (!in.PortoOverridden)
        v << TFieldValue{porto, 0, true};
    for (const QString& f : ZeroWhenEmptyFields())
        if (in.EmptyFields.contains(f) && !(f == porto && !in.PortoOverridden))
            v << TFieldValue{f, 0, true};
    if (in.Department)
        v << TFieldValue{"Or_MvaBeregnes", 0, true} << TFieldValue{"Or_MvaSats", 0, true};
    const QString user = in.User.left(15);
    if (in.Inserting)
        v << TFieldValue{"Or_InsDato", in.Now, true} << TFieldValue{"Or_InsBruker", user, true};
    v << TFieldValue{"Or_UpdDato", in.Now, true} << TFieldValue{"Or_UpdBruker", user, true};
    return v;
}

TAfterSave AfterOrderSave(int orId, int status, bool wasEdit, int typeBefore, int typeNow)
{
    // Both types are needed because only the change counts: an edit from 6 to 3 drops the counts,
    // 6 to 6 keeps them, and a newly inserted order has none to drop.
    return {.Freight = orId > 0 && status < osFakturert,
            .DropCommissionCounts = wasEdit && typeBefore == kKommisjonsordre && typeNow != kKommisjonsordre};
}

TFreightAfterLine FreightAfterLine(bool portoOverridden, bool inserting, bool editing)
{
    // Tested before editing, so an overridden freight leads to no save even while the order is
    // being edited.
    if (portoOverridden || inserting)
        return TFreightAfterLine::None;
    return editing ? TFreightAfterLine::SaveOrder : TFreightAfterLine::Compute;
}

TOrdreSaveDecision CheckOrdreBeforeSave(const TOrdreSaveInput& in)
{
    // Checks add to one list without returning early, so the user gets all the faults at once, in
    // the order of the checks.
    TOrdreSaveDecision d;
    TFaultList& f = d.Faults;
    f.Check(!in.KundeSperret, QStringLiteral("Denne kunden er sperret. Ordrer kan ikke registreres."), QStringLiteral("Or_Ku_ID"));
    f.Check(!in.LbId.trimmed().isEmpty(), QStringLiteral("Du må registrere en leveringsbetingelse før du kan lagre ordren."),
            QStringLiteral("Or_Lb_ID"));
    f.Check(!in.AnId.trimmed().isEmpty(), QStringLiteral("Brukerkode må fylles ut"), QStringLiteral("Or_An_ID"));
    // Documents and invoices are made only for an order with a type.
    f.Check(in.OrdretypeFinnes, QStringLiteral("Du må velge en ordretype før du kan lagre ordren."), QStringLiteral("Or_Ordretype"));
    std::optional<int> fra = in.FraIkKuId;
    if (in.Ordretype == kDirekteordre) {
        // A from-warehouse of 0 counts as missing. The local copy is updated too, so the Autostore
        // check below judges the warehouse that would be saved: with 0 entered and both owner and
        // Autostore 7, the order is refused.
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
        // Only a change to Autostore is refused. With Autostore 9 and lines present, going from 2
        // to 9 fails, while an order already at 9 can be saved again.
        f.Check(!(replenish && in.TilIkKuId != in.PrevTilIkKuId && in.HarLinjer),
                QStringLiteral("Du kan ikke endre til-lager til Autostore når ordren allerede har ordrelinjer"),
                QStringLiteral("Or_Til_Ik_Ku_ID"));
    }
    // Compares the warehouse as entered, not the owner filled in above. The check runs only when
    // the caller has supplied Wms.
    if (!in.Inserting && in.FraIkKuId != in.PrevFraIkKuId && in.Wms) {
        const QString nekt = FraLagerNekt(*in.Wms);
        f.Check(nekt.isEmpty(), nekt, QStringLiteral("Or_Fra_Ik_Ku_ID"));
    }
    f.Check(!in.BbId.trimmed().isEmpty(), QStringLiteral("Du må registrere en betalingsbetingelse før du kan lagre ordren."),
            QStringLiteral("Or_Bb_ID"));
    f.Check(in.HarKurs, QStringLiteral("Du må registrere en kunde eller en valutakurs før du kan lagre ordren."),
            QStringLiteral("Or_Vu_Kurs"));
    // A refused save must complete nothing, or the warning would announce a supplier that was not
    // saved.
    if (!f.isEmpty()) {
        d.LeId.reset();
        d.FraIkKuId.reset();
        d.Warning.clear();
    }
    return d;
}

QString FraLagerNekt(const TWmsStatus& wms)
{
    // The first match gives the reason. Delivered lines block the change only when the warehouse
    // is run by the WMS.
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

QList<TDeleteQuestion> DeleteQuestions(int orId, bool harBookinger, bool harAlias, bool harLevert)
{
    QList<TDeleteQuestion> q;
    if (harBookinger)
        q.append({true, QStringLiteral("Ordren du prøver å slette har en eller flere bookinger koblet til seg. Vil du likevel "
                                       "slette?")});
    if (harAlias)
        q.append({false, QStringLiteral("Det eksisterer koblinger til eksterne systemer (alias). Vil du slette ordren likevel?")});
    // Added whatever the flags, so the list is never empty and a delete is always confirmed. With
    // only harLevert set there are two questions, this one first.
    q.append({false, OrdreSlettSporsmaal(orId)});
    if (harLevert)
        q.append({true, QStringLiteral("Ordren du prøver å slette har linjer med levert antall. Vil du likevel slette?")});
    return q;
}

TCurrency ValutaSum(TCurrency sumInklMva, TCurrency kurs, TCurrency forhold)
{
    if (kurs == TCurrency())
        return {};
    try {
        // A ratio of 0 counts as 1. For example, 1150 at rate 115 and ratio 100 gives 1000; with
        // ratio 0 it gives 10. An exception from the arithmetic gives 0, like a zero rate.
        return sumInklMva / kurs * (forhold == TCurrency() ? TCurrency(1) : forhold);
    } catch (const std::exception&) {
        return {};
    }
}

bool HalvmarkInstallasjon(const QString& firmanavn)
{
    // Case-sensitive match anywhere in the name.
    return firmanavn.contains(QStringLiteral("Halvmark"));
}

bool PackQuantityInstallation(const QString& firmanavn)
{
    return firmanavn.contains(QStringLiteral("Fennik")) || firmanavn.contains(QStringLiteral("Tolvmar"));
}

bool LinesInPacks(const QString& database)
{
    // True for every other database name, so it has meaning only together with
    // PackQuantityInstallation.
    return database != QLatin1String("OstrelSverige");
}

QString MainCurrencyOfOrders(const QString& loginCurrency, const QString& lokalVuId)
{
    return loginCurrency.isEmpty() ? lokalVuId : loginCurrency;
}

const QStringList& OrdreleveringStatuser()
{
    // The position is the stored value, so the order must stay: kOrdreleveringGodkjent (1) relies
    // on "Godkjent" being second.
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
