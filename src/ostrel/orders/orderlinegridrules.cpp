/*
 * Answers questions for the line grid without touching the grid: some functions decide from plain
 * values alone, the others run fixed statements on the connection the caller names and turn the
 * rows into values. No function keeps state between calls, so their order is free; SistePlukkTekst
 * simply words what SistePlukk returned. Where nothing is found, the lookups return nullopt or an
 * empty list, and the caller decides what the user sees.
 */
#include "orderlinegridrules.h"

#include "core/dataset.h"
#include "core/formatfloat.h"
#include "core/statements.h"
#include "core/utilities.h"

namespace ostrel::orders {

namespace {

// Descending order puts nulls first in PostgreSQL, so without the not-null condition an unpicked
// line would win. Ol_ID settles equal pick times.
const TStatement kSistePlukk{{.Name = "OrderLineGrid.SistePlukk",
                              .SQL = "select Ol_PlukketDato, Ol_PlukketAv from Ordrelinje where Ol_Va_ID = :Va_Id "
                                     "and Ol_PlukketDato is not null order by Ol_PlukketDato desc, Ol_ID desc limit 1",
                              .Params = {{"Va_Id", TParamType::Text}}}};

// The pictures in the order they were added; the folder rule is the article window's.
const TStatement kVarebilder{{.Name = "OrderLineGrid.Varebilder", .SQL = R"(select b.Vbl_Id, b.Vbl_FilNavn, i.In_BildeSti,
       coalesce(i.In_BildeStiErKomplett, 0) <> 0 as Komplett
  from VareVarebilde v
  join Varebilde b on b.Vbl_Id = v.Vv_Vbl_Id
  cross join (select In_BildeSti, In_BildeStiErKomplett from Innstillinger limit 1) i
 where v.Vv_Va_Id = :Va_Id
 order by b.Vbl_Id)",
    .Params = {{"Va_Id", TParamType::Text}}}};

// Category 1 applies when the setting is null. With documents 12 and 7 in the category, 7 is
// taken.
const TStatement kRapportDokument{{.Name = "OrderLineGrid.RapportDokument", .SQL = R"(select i.In_DokumentSti, d.D_Sti
  from DokumentVare dv
  join Dokument d on d.D_Id = dv.Dv_D_Id
  cross join (select In_DokumentSti, coalesce(In_Rapport_Dk_Id, 1) as Dk from Innstillinger limit 1) i
 where dv.Dv_Va_Id = :Va_Id and d.D_Dk_ID = i.Dk
 order by d.D_Id
 limit 1)",
    .Params = {{"Va_Id", TParamType::Text}}}};

// An aggregate returns a row even when nothing matches, so "no such order" arrives as a null
// value, not as an empty result.
const TStatement kSamlefaktura{{.Name = "OrderLineGrid.Samlefaktura",
                                .SQL = "select min(Or_ID) from Ordre where Or_Fakturanummer = :Nr",
                                .Params = {{"Nr", TParamType::Integer}}}};

// The trimmed text is tried as a whole number first: " 0 " is false here, while QVariant's own
// toBool would call that string true. Text that is no number, such as "false", falls back to
// toBool.
bool Sann(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n != 0 : v.toBool();
}

} // namespace

TLinjeStil LinjeStil(bool fokusert, bool uthevTomReol, const QVariant& tomPlukkReol)
{
    return {.Fet = fokusert, .Rod = uthevTomReol && !tomPlukkReol.isNull() && !tomPlukkReol.toString().trimmed().isEmpty()};
}

// All three conditions must hold to hide a line: with the column shown and a fee on the group, a
// line with parent 57 is hidden, and one with a null parent stays.
bool VisLinjeMedMiljogebyr(bool egenKolonne, const QVariant& vgMiljogebyr, const QVariant& hovedOlId)
{
    return !(egenKolonne && Sann(vgMiljogebyr) && !hovedOlId.isNull() && hovedOlId.isValid());
}

bool ErSifferTast(const QString& tekst, Qt::KeyboardModifiers modifiers)
{
    // Arrow and function keys carry no single digit as text and fall out here. Shift and the
    // keypad flag are let through, so keypad digits count.
    return tekst.size() == 1 && tekst.at(0).isDigit() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
}

std::optional<TSistePlukk> SistePlukk(const QString& vaId, const QString& connection)
{
    const std::unique_ptr<TDataSet> rad = kSistePlukk.Open({{QStringLiteral("Va_Id"), vaId}}, connection);
    if (rad->IsEmpty())
        return std::nullopt;
    return TSistePlukk{rad->FieldByName(QStringLiteral("Ol_PlukketDato"))->Value().toDateTime(),
                       rad->FieldByName(QStringLiteral("Ol_PlukketAv"))->AsString()};
}

QString SistePlukkTekst(const std::optional<TSistePlukk>& plukk)
{
    if (!plukk)
        return QStringLiteral("Det er ingen informasjon tilgjengelig om siste plukk tidspunkt på denne varen.");
    // Both values go into one arg call, so a "%1" inside the name is not taken for a placeholder.
    return QStringLiteral("Siste plukk fra denne lokasjon er utført %1 av %2")
        .arg(ostrel::FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), plukk->Tid), plukk->PlukketAv);
}

QStringList VarebildeFiler(const QString& vaId, const QString& connection)
{
    QStringList filer;
    if (vaId.trimmed().isEmpty())
        return filer;
    const std::unique_ptr<TDataSet> bilder = kVarebilder.Open({{QStringLiteral("Va_Id"), vaId.trimmed()}}, connection);
    for (bilder->First(); !bilder->Eof(); bilder->Next()) {
        const QString mappe = PictureFolder(bilder->FieldByName(QStringLiteral("In_BildeSti"))->AsString(),
                                            bilder->FieldByName(QStringLiteral("Komplett"))->Value().toBool(),
                                            bilder->FieldByName(QStringLiteral("Vbl_Id"))->AsInteger());
        // Without a picture folder the name alone would point into the working folder.
        if (!mappe.isEmpty())
            filer << mappe + bilder->FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString();
    }
    // The document is also the fallback when pictures exist but none of them got a folder.
    if (!filer.isEmpty())
        return filer;
    const std::unique_ptr<TDataSet> dok = kRapportDokument.Open({{QStringLiteral("Va_Id"), vaId.trimmed()}}, connection);
    if (!dok->IsEmpty()) {
        const QString rot = dok->FieldByName(QStringLiteral("In_DokumentSti"))->AsString().trimmed();
        // Root and path are joined as they stand, so the separator must already be in one of them.
        if (!rot.isEmpty())
            filer << rot + dok->FieldByName(QStringLiteral("D_Sti"))->AsString();
    }
    return filer;
}

std::optional<int> SamlefakturaOrdre(const QVariant& fakturanummer2, const QString& connection)
{
    bool tall = false;
    const int nr = fakturanummer2.toString().trimmed().toInt(&tall);
    // Null, "A12" or a number too large for int ends here, before the database is asked.
    if (fakturanummer2.isNull() || !tall)
        return std::nullopt;
    const QVariant id = kSamlefaktura.Value({{QStringLiteral("Nr"), nr}}, connection);
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

} // namespace ostrel::orders
