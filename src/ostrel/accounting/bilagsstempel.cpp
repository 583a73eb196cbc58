/*
 * Turns dataset rows into voucher lines and, as a writer puts those lines in its file, into stamps
 * for the settlements they belong to. TOppgjorStempel compares a line only with the one before it,
 * through SammeOppgjor, so the lines of a settlement must come together. Finish() must follow the
 * last line.
 */
#include "bilagsstempel.h"

#include "core/dataset.h"

#include <QCoreApplication>

namespace ostrel::accounting {

TBilagslinje BilagslinjeFra(const TDataSet& q)
{
    auto v = [&q](const char* n) {
        // A column the dataset lacks gives an invalid QVariant, which becomes 0, an empty text or
        // an invalid date below; the fields kept as QVariant still tell null from 0.
        const TField* f = q.FindField(QString::fromLatin1(n));
        return f ? f->Value() : QVariant();
    };
    TBilagslinje r;
    r.Id = v("Bil_ID").toInt();
    r.BihId = v("Bil_Bih_ID").toInt();
    r.RegDato = v("Bil_RegDato").toDateTime();
    r.Dato = v("Bil_Dato").toDateTime();
    r.InsDato = v("Bih_InsDato").toDateTime();
    r.PostType = v("Bil_PostType");
    r.BilagsArt = v("Bil_Bilagsart");
    r.Bilagsnummer = v("Bil_Bilagsnummer");
    r.Fakturanummer = v("Bil_Fakturanummer");
    r.Avd = v("Bil_Avd");
    r.Konto = v("Bil_Konto");
    r.SubKonto = v("Bil_SubKonto");
    r.Avgiftskode = v("Bil_Avgiftskode");
    r.Forfallsdato = v("Bil_Forfallsdato");
    r.BelopValuta = v("Bil_BelopValuta");
    r.VuId = v("Bil_Vu_Id");
    r.Tekst = v("Bil_Tekst").toString();
    r.Prosjekt = v("Bil_Prosjekt").toString();
    r.Zod = v("Bil_ZOD").toString();
    r.Kassenr = v("Bil_Kassenr").toString();
    r.Belop = TCurrency::FromVariant(v("Bil_Belop"));
    r.OpId = v("Bil_Op_ID").toInt();
    r.IkKuId = v("Bil_Ik_Ku_ID").toInt();
    return r;
}

QList<TBilagslinje> Bilagslinjer(TDataSet& q)
{
    QList<TBilagslinje> rows;
    // Starts over wherever the cursor stood, and leaves it at the end.
    for (q.First(); !q.Eof(); q.Next())
        rows << BilagslinjeFra(q);
    return rows;
}

QString Text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

bool UtenBelop(const TBilagslinje& r)
{
    return r.Belop <= TCurrency::FromScaled(1) && r.Belop >= TCurrency::FromScaled(-1);
}

bool SammeOppgjor(const TBilagslinje& a, const TBilagslinje& b)
{
    return a.OpId == b.OpId && a.IkKuId == b.IkKuId && a.Kassenr == b.Kassenr;
}

void Fremdrift(const std::function<void(const QString&)>& status, const QString& text)
{
    if (!status)
        return;
    status(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Numbers 10 and 11 for settlement A and 12 for B give A from 10, A to 12 and B from 12; Finish()
// then gives B to 12.
void TOppgjorStempel::Skrevet(const TBilagslinje& r, qlonglong batch)
{
    const qlonglong nr = r.Bilagsnummer.toLongLong();
    if (!FAny || !SammeOppgjor(FForrige, r)) {
        if (FAny && FStempler)
            FStempler->append({FForrige.OpId, FForrige.IkKuId, FForrige.Kassenr, QVariant(), QVariant(), nr});
        if (FStempler)
            FStempler->append({r.OpId, r.IkKuId, r.Kassenr, batch, nr, QVariant()});
    }
    FAny = true;
    FForrige = r;
}

void TOppgjorStempel::Finish()
{
    // Without a written line there is no settlement to close.
    if (FAny && FStempler)
        FStempler->append({FForrige.OpId, FForrige.IkKuId, FForrige.Kassenr, QVariant(), QVariant(),
                           FForrige.Bilagsnummer.toLongLong()});
}

} // namespace ostrel::accounting
