/*
 * Holds the fixed tables of standard forms and reports and writes them to the database.
 * StoreStandardLayouts asks the caller's read function for each layout's text, drops the empty
 * ones and then inserts forms, links and reports, in that order. In between it keeps pointers into
 * the two tables, which works because they are static and don't change.
 */
#include "core/standardlayouts.h"

#include "core/dataset.h"
#include "core/transaction.h"

#include <QPair>

namespace ostrel::report {

// Filled on the first call and shared after that. The texts are UTF-8 bytes and must be read with
// fromUtf8, or names with Norwegian letters come out wrong.
const QList<TStandardLayout>& StandardForms()
{
    static const QList<TStandardLayout> forms{
        {"Ordrebekreftelse", "Ordrebekreftelse", "OBK"},
        {"Plukkliste", "Plukkliste", "OPL"},
        {"Faktura", "Eksternfaktura", "OEF"},
        {"Internfaktura", "Internfaktura", "OIF"},
        {"Postordrefaktura", "Postordrefaktura", "OPF"},
        {"Plukkliste eksternlager", "Plukkliste eksternlager", "OPE"},
        {"Pakkseddel", "Pakkseddel", "OPS"},
    };
    return forms;
}

// Code isn't unique here: two reports share the category INKASSO, so a report is told apart by its
// Description, which becomes Ra_Navn.
const QList<TStandardLayout>& StandardReports()
{
    static const QList<TStandardLayout> reports{
        {"Bestilling norsk", "Bestilling norsk", "BESTILLING"},
        {"Betalingsvarsel", "Betalingsvarsel", "INKASSO"},
        {"Inkassoliste", "Inkassoliste", "INKASSO"},
        {"Kontoutdrag", "Kontoutdrag", "Kontoutdrag"},
        {"Åpne poster", "Åpne poster", "Åpne poster"},
        {"Hylleetikett", "Hylleetikett", "VAREETIKETT"},
    };
    return reports;
}

// The comparison is case-sensitive: "oef" is no invoice type.
bool IsInvoiceFormType(const QString& code)
{
    return code == QLatin1String("OIF") || code == QLatin1String("OEF") || code == QLatin1String("OPF");
}

void StoreStandardLayouts(const std::function<QString(const TStandardLayout&, bool isForm)>& read, bool linkEverything,
                          const QString& connection)
{
    QList<QPair<const TStandardLayout*, QString>> forms, reports;
    for (const TStandardLayout& f : StandardForms())
        if (QString text = read(f, true); !text.isEmpty())
            forms.append({&f, text});
    for (const TStandardLayout& r : StandardReports())
        if (QString text = read(r, false); !text.isEmpty())
            reports.append({&r, text});
    // Opened after the reads, so the transaction isn't held open while layout texts are fetched.
    TScopedTransaction tx(connection);
    // Must run before the links, which select from the whole Formular table. For the same reason
    // forms that were there before this call are linked as well.
    for (const auto& [f, text] : forms) {
        // Each form takes a new id from the database, so nothing here can collide with an earlier
        // form of the same type.
        const int id = TDataSet::SelectValue(connection, QStringLiteral("select dbo.GetID('Fo_ID')")).toInt();
        TDataSet::Exec(connection,
                       QStringLiteral("insert into Formular (Fo_ID, Fo_Formular, Fo_Fot_ID, Fo_TilFil, Fo_Beskrivelse) "
                                      "values (:Fo_ID, :Tekst, :Fot, 0, :Beskrivelse)"),
                       {{QStringLiteral("Fo_ID"), id}, {QStringLiteral("Tekst"), text},
                        {QStringLiteral("Fot"), QString::fromUtf8(f->Code)},
                        {QStringLiteral("Beskrivelse"), QString::fromUtf8(f->Description)}});
    }
    // Links that exist already are kept.
    if (linkEverything)
        for (const char* link : {
                 "INSERT INTO FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) SELECT Fo_ID, Bb_ID FROM Betalingsbetingelse, Formular",
                 "INSERT INTO FormularLB (Folb_Fo_ID, Folb_Lb_ID) SELECT Fo_ID, Lb_ID FROM Leveringsbetingelse, Formular",
                 "INSERT INTO FormularInternkunde (Foik_Fo_ID, Foik_Ik_Ku_ID) SELECT Fo_ID, Ik_Ku_ID FROM Internkunde, Formular",
                 "INSERT INTO FormularProfil (Fop_Fo_ID, Fop_Pro_ID) SELECT Fo_ID, Pro_ID FROM Profil, Formular",
                 "INSERT INTO FormularOrdreprofil (FoOr_Fo_ID, FoOr_Os_ID, FoOr_Ort_ID) SELECT Fo_ID, 0, Ort_ID FROM Ordretype, Formular"})
            TDataSet::Exec(connection, QString::fromLatin1(link) + QStringLiteral(" ON CONFLICT DO NOTHING"));
    // The report name is the key: a stored report that a user has changed keeps its text.
    for (const auto& [r, text] : reports)
        TDataSet::Exec(connection,
                       QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) values (:Navn, :Kategori, :Tekst) "
                                      "on conflict (Ra_Navn) do nothing"),
                       {{QStringLiteral("Navn"), QString::fromUtf8(r->Description)},
                        {QStringLiteral("Kategori"), QString::fromUtf8(r->Code)}, {QStringLiteral("Tekst"), text}});
    // Last, so that forms, links and reports become visible to other sessions together.
    tx.Commit();
}

} // namespace ostrel::report
