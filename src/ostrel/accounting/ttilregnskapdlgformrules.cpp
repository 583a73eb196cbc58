/*
 * Keeps the transfer dialog's decisions apart from its widgets: the functions take plain values
 * and return plain values, and the SQL is declared here but run elsewhere. The tables of accounts,
 * type edits and options are constant lists built on first use and tied to the widgets by object
 * name, so a name must be the same here and where the page is built. Accounts go from KontoOppsett
 * to the page, through ShownAccounts once the stored ones are read, and back through
 * ChangedAccounts when saved. An export asks EksportFor for its road first; the file name helpers
 * then serve the roads that write files.
 */
#include "ttilregnskapdlgformrules.h"

#include "regnskapsfil.h"
#include "tilregnskaprules.h"

#include "core/statements.h"

#include <QDir>
#include <QFileInfo>

namespace ostrel::accounting::tilregnskapdlg {

const TStatement kEksportSti{{.Name = "TTilRegnskapDlgForm.EksportSti",
                              .SQL = "select In_RegnskapEksportSti from Innstillinger limit 1"}};
const TStatement kHovedAvdeling{{.Name = "TTilRegnskapDlgForm.HovedAvdeling",
                                 .SQL = "select In_Hoved_Ik_Ku_ID from Innstillinger limit 1"}};
const TStatement kKontoplan{{.Name = "TTilRegnskapDlgForm.Kontoplan", .SQL = "select Kp_Id, Kp_Konto from Kontoplan"}};
// The conflict clause needs a unique key on Kp_Id. With it one statement serves both a first save
// and a later change of the same account.
const TStatement kLagreKonto{{.Name = "TTilRegnskapDlgForm.LagreKonto", .SQL = R"(
insert into Kontoplan (Kp_Id, Kp_Konto) values (:Id, :Konto)
on conflict (Kp_Id) do update set Kp_Konto = excluded.Kp_Konto)",
                              .Params = {{"Id", TParamType::Text}, {"Konto", TParamType::Text}}}};
// Asks the database for the current user's INSERT right on the table, so the answer follows the
// grants and not a setting of the program.
const TStatement kKanEndreKontoplan{{.Name = "TTilRegnskapDlgForm.KanEndreKontoplan",
                                     .SQL = "select has_table_privilege('dbo.kontoplan', 'INSERT')"}};
const TStatement kFtpServere{{.Name = "TTilRegnskapDlgForm.FtpServere",
                              .SQL = "select Eds_ID, Eds_Servernavn from EdiServer order by Eds_Servernavn"}};
// A count gives one row even when nothing matches, so 0 means that no invoice has the number.
const TStatement kFinnFaktura{{.Name = "TTilRegnskapDlgForm.FinnFaktura",
                               .SQL = "select count(*) from Ordre where Or_Fakturanummer = :Nr",
                               .Params = {{"Nr", TParamType::Integer}}}};
// The correction is a database function called through a select, so running this statement changes
// data although it reads like a query.
const TStatement kKorrigerMva{{.Name = "TTilRegnskapDlgForm.KorrigerMva", .SQL = "select dbo.KorrigerMvaForFaktura(:Nr)",
                               .Params = {{"Nr", TParamType::Integer}}}};

const QList<TKontoOppsett>& KontoOppsett()
{
    // The captions are shared constants because the page compares them as text: entries with the
    // same Row text land on the same line of the sales table, and a Column text must equal one of
    // the headings in BuildAccountPage.
    static const QString salg = QStringLiteral("Salgskontoer:");
    static const QString pliktig = QStringLiteral("Standard avg.pliktig salgskonto:");
    static const QString lav = QStringLiteral("Standard lav sats avg.pliktig salgskonto:");
    static const QString fritt = QStringLiteral("Standard avgiftsfri salgskonto:");
    static const QString samle = QStringLiteral("Samlekonto for kunder i hovedbok:");
    static const QString mva = QStringLiteral("Merverdiavgiftskontoer:");
    static const QString intern = QStringLiteral("Internt"), ekstern = QStringLiteral("Eksternt"),
                         franchise = QStringLiteral("Franchise"), internett = QStringLiteral("Internett");
    // The order here is the order on the page, both for the lines of the sales table and for the
    // group boxes. An entry with a Column goes into the sales table, one without goes into the box
    // named by its Group. Keys are in lower case because ShownAccounts looks them up exactly among
    // stored keys in lower case.
    static const QList<TKontoOppsett> kontoer = {
        {"ku_type_0_salg_pliktig", "edSalgPliktigIntern", "3000", salg, pliktig, intern},
        {"ku_type_1_salg_pliktig", "edSalgPliktigEkstern", "3000", salg, pliktig, ekstern},
        {"ku_type_1_fr_salg_pliktig", "edSalgPliktigFranchise", "3000", salg, pliktig, franchise},
        {"ku_type_2_salg_pliktig", "edSalgPliktigPostordre", "3000", salg, pliktig, internett},
        {"ku_type_0_salg_lav", "edSalgLavIntern", "3110", salg, lav, intern},
        {"ku_type_1_salg_lav", "edSalgLagEkstern", "3110", salg, lav, ekstern},
        {"ku_type_1_fr_salg_lav", "edSalgLagFranchise", "3110", salg, lav, franchise},
        {"ku_type_2_salg_lav", "edSalgLavPostordre", "3110", salg, lav, internett},
        {"ku_type_0_salg_fritt", "edSalgFrittIntern", "3100", salg, fritt, intern},
        {"ku_type_1_salg_fritt", "edSalgFrittEkstern", "3100", salg, fritt, ekstern},
        {"ku_type_1_fr_salg_fritt", "edSalgFrittFranchise", "3100", salg, fritt, franchise},
        {"ku_type_2_salg_fritt", "edSalgFrittPostordre", "3100", salg, fritt, internett},
        {"ku_type_0_debitor", "edReskontroSamleIntern", "1500", salg, samle, intern},
        {"ku_type_1_debitor", "edReskontroSamleEkstern", "1500", salg, samle, ekstern},
        {"ku_type_2_debitor", "edReskontroSamlePostordre", "1500", salg, samle, internett},
        {"utg_mva", "edUtgMva", "2700", mva, "Kontonummer utgående MVA:", {}},
        {"mva_pliktig", "edMvaPliktig", "2734", mva, "Hovedbokskonto avg.pliktig omsetning:", {}},
        {"mva_motkonto_pliktig", "edMvaMotkontoPliktig", "2735", mva, "Hovedboksmotkonto avg.pliktig omsetning:", {}},
        {"mva_grunnlag_fritt", "edMvaGrunnlagFri", "6010", mva, "Hovedbokskonto grl. avg.fri omsetning:", {}},
        {"mva_grunnlag_motkonto_fritt", "edMvaGrunnlagMotkontoFritt", "2737", mva, "Hovedboksmotkonto grl. avg.fri omsetning:", {}},
        {"varekjop", "edVarekjopskonto", "4010", "Leverandørfakturakontoer:", "Varekjøpskonto", {}},
        {"bank", "edBank", "1920", "Bank-/post-/kontantkonto:", "Kontonummer for bank/post:", {}},
        {"kontant", "edCash", "1900", "Bank-/post-/kontantkonto:", "Kontonummer for kontantsalg:", {}},
    };
    return kontoer;
}

QString AccountCaption(const QString& key)
{
    // The comparison ignores case, so a key spelled as the database has it is found too. For
    // example ku_type_1_salg_lav gives «Standard lav sats avg.pliktig salgskonto:» (Eksternt),
    // while bank has no column and gives «Kontonummer for bank/post:».
    for (const TKontoOppsett& k : KontoOppsett())
        if (k.Key.compare(key, Qt::CaseInsensitive) == 0)
            return k.Column.isEmpty() ? QStringLiteral("«%1»").arg(k.Row)
                                      : QStringLiteral("«%1» (%2)").arg(k.Row, k.Column);
    return QStringLiteral("«%1»").arg(key);
}

const QStringList& TypeEdits()
{
    // These are object names of edits that BuildAccountPage creates. A name changed in one place
    // must be changed in the other, or the edit and its kept value lose each other.
    static const QStringList typer = {
        "teInternFakturaBilagsart",       "teEksternFakturaBilagsart",      "teInternettFakturaBilagsart",
        "teInnbetalingerBilagsart",       "teLeverandorFakturaBilagsart",   "teInternFakturaPosteringstype",
        "teEksternFakturaPosteringstype", "teInternettFakturaPosteringstype", "teInnbetPosteringstype",
        "teLeverandorFakturaPosteringstype",
    };
    return typer;
}

QHash<QString, QString> TypeTexts(const QString& payment, const std::function<QVariant(const QString& edit)>& kept)
{
    QHash<QString, QString> texts;
    for (const QString& edit : TypeEdits()) {
        const QVariant v = kept(edit);
        // An invalid value means nothing was kept, which differs from a kept empty text: a user
        // who cleared the payment posting type keeps it empty and does not get payment back. The
        // other types become empty when nothing is kept.
        texts.insert(edit, !v.isValid() && edit == QLatin1String("teInnbetPosteringstype") ? payment : v.toString());
    }
    return texts;
}

QHash<QString, QString> ShownAccounts(const QHash<QString, QString>& stored, const QHash<QString, QString>& shown)
{
    // Starting from what is shown fixes the set of keys, so a stored account that the page has no
    // edit for is left out of the result.
    QHash<QString, QString> result = shown;
    for (auto it = result.begin(); it != result.end(); ++it)
        if (stored.contains(it.key()))
            it.value() = stored.value(it.key());
    // This comes after the loop so that the external account already has its stored value. If 3105
    // is stored for ku_type_1_salg_fritt and nothing for the franchise key, the franchise edit
    // shows 3105 and not its initial 3100.
    const QString franchise = QStringLiteral("ku_type_1_fr_salg_fritt");
    if (!stored.contains(franchise) && result.contains(franchise))
        result.insert(franchise, result.value(QStringLiteral("ku_type_1_salg_fritt")));
    return result;
}

QList<std::pair<QString, QString>> ChangedAccounts(const QHash<QString, QString>& loaded,
                                                   const QHash<QString, QString>& shown)
{
    QList<std::pair<QString, QString>> changed;
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        // The shown text is trimmed but the loaded one is not, so spaces typed around an unchanged
        // number cause no write, while a loaded value that itself has outer spaces counts as
        // changed.
        const QString text = it.value().trimmed();
        // A key missing from loaded reads as empty text. An empty edit for it is therefore not
        // written, but an initial account such as 3000 is. Clearing a loaded account gives a pair
        // with empty text.
        if (loaded.value(it.key()) != text)
            changed.append({it.key(), text});
    }
    return changed;
}

const QList<TOption>& Options()
{
    // The type of Default follows the widget: a bool for a check box, a text for an edit. The user
    // and ini keys are names of stored values, so renaming one leaves the values already stored
    // under the old name unread.
    static const QList<TOption> valg = {
        {"BrukDosTegnsett", "BrukDosTegnsett", "File/BrukDosTegnsett", false},
        {"cbReskontroPrPostordre", "ReskontroPrPostordre", "Accounting/ReskontroPrPostordre", false},
        {"cbVBBrukTilpassetRutine", "cbVBBrukTilpassetRutine", "XLEDGER/VBBrukTilpassetRutine", false},
        {"cbVBKunderTilEgenFil", "VismaBusinessSeparateCustomerFile", "VismaBusiness/SeparatKundefil", true},
        {"CbPosterPrVaregruppe", "PosterPrVaregruppe", "Accounting/PosterPrVaregruppe", false},
        {"cbOnlyOnePostingPerPaymentBatch", "cbOnlyOnePostingPerPaymentBatch", "Accounting/PosterSamletTilBank", false},
        {"cbUseVareforbruk", "cbUseVareforbruk", "Accounting/TaMedVareforbruk", false},
        {"cbUseLeverandorfaktura", "cbUseLeverandorfaktura", "Accounting/TaMedLeverandorfaktura", false},
        {"cbBrukAvdIReskontro", "cbBrukAvdIReskontro", "Accounting/BrukAvdIReskontro", false},
        {"cbVGEgenBuntForHverKundetype", "VGEgenBuntForHverKundetype", "", false},
        {"cbDIIkkeBrukAvdOgProsjekt", "cbDIIkkeBrukAvdOgProsjekt", "DI/DIIkkeBrukAvdOgProsjekt", false},
        {"cbDINyInnbetBuntPrMnd", "cbDINyInnbetBuntPrMnd", "DI/DINyInnbetBuntPrMnd", false},
        {"cbVBAvdNr", "BrukVismaBusinessAvdNr", "VismaBusiness/BrukVismaBusinessAvdNr", false},
        {"cbVBAlleEiereISammeFil", "VismaBusinesscbAlleEiereISammeFil", "VismaBusiness/VismaBusinessAlleEiereISammeFil", false},
        {"cbFTP", "FTPFakturaEksport", "FTP/FTPFakturaEksport", false},
        {"cbXLBrukTilpassetRutine", "XLBrukTilpassetRutine", "XLEDGER/XLBrukTilpassetRutine", false},
        {"cbXLIkkeOverforForetaksnr", "cbXLIkkeOverforForetaksnr", "XLEDGER/cbXLIkkeOverforForetaksnr", false},
        {"cbXLIkkeOverforTelefon", "cbXLIkkeOverforTelefon", "XLEDGER/cbXLIkkeOverforTelefon", false},
        {"cbVBIkkeTaMedVarekostnad", "cbVBIkkeTaMedVarekostnad", "VismaBusiness/VBIkkeTaMedVarekostnad", false},
        {"edVismaKlient", "edVismaKlient", "VismaGlobal/edVismaKlient", QString()},
        {"edVBAvdNr", "VismaBusinessAvdNr", "VismaBusiness/VismaBusinessAvdNr", QString()},
        {"teDIKundenrPrefix", "DIKundenrPrefix", "DI/DIKundenrPrefix", QStringLiteral("1")},
        // The Visma Global client's key is not kept per user.
        {"teBapi", "", "VismaGlobal/Bapi", QString()},
    };
    return valg;
}

bool IniFlag(const QVariant& value)
{
    // A text that is no number converts to 0, so "true" in the ini file reads as not set, while
    // "1" and "-1" read as set.
    return value.toInt() != 0;
}

TEksportValg EksportFor(int format, bool unattended)
{
    // Refusals depend on how the run was started: an unattended run has nobody to choose a format
    // or answer a dialog. Uni Micro, for example, is an ordinary file transfer from the dialog but
    // an error when unattended.
    switch (format) {
    case ffErgoSoft:
    case ffMicro80:
        return {unattended ? TEksportVei::Konsoll : TEksportVei::Melding,
                format == ffErgoSoft ? QStringLiteral("ErgoSoft støttes ikke lenger")
                                     : QStringLiteral("Tilleggsmodul. Kan leveres på bestilling")};
    case ffMamut:
    case ffVismaBusiness:
    case ffXledger: return {TEksportVei::Overforing, {}};
    case ffVismaGlobal: return {TEksportVei::VismaGlobal, {}};
    case ffDIRegnskap: return {TEksportVei::DIRegnskap, {}};
    case ffUniMicro:
        if (unattended)
            return {TEksportVei::Feil, QStringLiteral("Uni Micro er ikke implemntert for atomatisk kjøring.")};
        return {TEksportVei::Overforing, {}};
    // An empty selection in the combo box, index -1, ends here as well as an unknown number from
    // an unattended run.
    default:
        if (unattended)
            return {TEksportVei::Melding,
                    QStringLiteral("Ukjent Regnskapssystem. Tillat verdier (2-7). Følgende regnskapssystem støttes: "
                                   "Mammut=2, VismaBusiness=3, VismaGlobal=4, DI regnskap=5,UniMicro=6, XLedger=7")};
        return {TEksportVei::VelgFormat, QStringLiteral("Du må velge filformat!")};
    }
}

TImportfil ImportfilFor(int format)
{
    // The suffix must agree with the filter, since WithSuffix appends it to a name typed without
    // one. Formats not named here get the text file's values.
    if (format == ffDIRegnskap)
        return {QStringLiteral("Lagre importfil"), QStringLiteral("XML-filer (*.xml)"), QStringLiteral(".xml")};
    if (format == ffXledger)
        return {QStringLiteral("Lagre importfil (det legges på klientnr som suffix)"), QStringLiteral("Felt med tegnskille (*.csv)"),
                QStringLiteral(".csv")};
    return {format == ffVismaBusiness ? QStringLiteral("Lagre importfil (det legges på klientnr som suffix)")
                                      : QStringLiteral("Lagre importfil"),
            QStringLiteral("Tekst filer (*.txt)"), QStringLiteral(".txt")};
}

QString WithSuffix(const QString& name, const QString& suffix)
{
    // Only the last part of the path is examined, so a dot in a folder name does not count:
    // "a.b/kunder" with ".txt" becomes "a.b/kunder.txt", while "kunder.dat" is kept as typed.
    return QFileInfo(name).suffix().isEmpty() ? name + suffix : name;
}

QString ExportFolderFile(const QString& folder, int mainDepartment, const QDateTime& now, const QString& word,
                         const QString& suffix)
{
    // In Qt's format MM is the month and mm the minute. Department 12 at 14:07 with the word
    // kunder and .txt gives a name that starts with 12-, then has the date, and ends in
    // -1407-kunder.txt. The time stops at the minute, so files made within the same minute differ
    // by their word.
    QString name = QStringLiteral("%1-%2").arg(mainDepartment).arg(now.toString(QStringLiteral("yyyy-MM-dd-hhmm")));
    if (!word.isEmpty())
        name += QLatin1Char('-') + word;
    return QDir(folder).filePath(name + suffix);
}

QString DIProposedFile(const QDateTime& now, const QString& word)
{
    // Both values go into one arg call, which replaces the places in a single pass, so a percent
    // sign in word is not taken for a place.
    return QStringLiteral("DIImport%1-%2.xml").arg(now.toString(QStringLiteral("yyyy-MM-dd")), word);
}

std::optional<int> TypedInvoiceNumber(const QString& text)
{
    bool ok = false;
    // The conversion fails for empty text, for letters and for a number too large for an int, and
    // all of these give nothing. " 1234 " gives 1234. Zero and negative numbers pass, so a result
    // says that a number was typed, not that the invoice exists.
    const int nr = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(nr) : std::nullopt;
}

QByteArray LogFileBytes(const QStringList& lines)
{
    // The join puts line ends between the lines and the last one is added after it, so an empty
    // log still gives one CR LF.
    return EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace ostrel::accounting::tilregnskapdlg
