// The lines of the purchase order's record model: a new line's defaults and dates, the
// article's price, packaging and warnings, the other date after the transit days, and a
// line's save with its status and delivered quantity written by the database's functions.
#include "bestillingmodel.h"

#include "bestillingmodelrules.h"
#include "bestillingmodelsql.h"
#include "bestillingmodelsupport.h"
#include "tdmbestillingdata.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"

#include <QDateTime>

using ostrel::db::kMainConnection;

namespace ostrel::purchasing {

using namespace bestillingsql;
using namespace bestillingstotte;

// --- the lines -------------------------------------------------------------------------------

void TBestillingModel::LinjeNewRecord()
{
    // BL_ID is fetched before the row is saved, so the line has its key from the start. The
    // quantities and status start at 0 rather than null, which lets the later comparisons and sums
    // work on plain numbers.
    const auto s = [this](const char* f, const QVariant& v) { Bestillingslinje->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    s("BL_ID", dmDataModul->GetID(QStringLiteral("BL_ID")));
    s("BL_Be_ID", Be_ID());
    s("BL_Bestilt", 0);
    s("Bl_Antall", 0);
    s("BL_Levert", 0);
    s("BL_Status", 0);
    // Holds off LinjeDatoChange while the defaults are set. Without it, filling in the arrival
    // date would calculate a dispatch date from the transit days before the order's own suggestion
    // had been considered.
    FSettingDates = true;
    if (ForslagEta)
        if (const auto eta = ForslagEta())
            s("BL_ForventetInnDato", QDateTime(*eta, QTime()));
    // The latest dispatch date among the order's stored lines. It is null for the first line, and
    // then NyLinjeEtd has only the window's suggestion to go by.
    const QVariant siste = kSisteEtd.Value({{QStringLiteral("Be"), Be_ID()}});
    const auto etd = NyLinjeEtd(siste.isNull() ? std::nullopt : std::optional(siste.toDate()),
                                ForslagEtd ? ForslagEtd() : std::nullopt);
    if (etd)
        s("BL_SendesDato", QDateTime(*etd, QTime()));
    FSettingDates = false;
    // A new line starts with the flag cleared, whatever the previous line left in it.
    FLevertEndret = false;
}

// Fills the line from its article in a fixed order: the checks that can stop the change come
// first, then price, packaging and unit, and last the warnings, which only inform. The article is
// read once, and the price choice and the comparisons are left to the plain functions of the rules
// file.
void TBestillingModel::LinjeVaIdChange()
{
    TDataSet* l = Bestillingslinje;
    const auto s = [l](const char* f, const QVariant& v) { l->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    const QString vaId = l->FieldByName(QStringLiteral("BL_Va_ID"))->AsString().trimmed();
    const auto vare = kVare.Open({{QStringLiteral("Va"), vaId}});
    // An unknown or empty article number clears what the previous article brought, so its price
    // and packaging do not stay behind. No warning is given here.
    if (vare->IsEmpty()) {
        s("BL_Pris", 0);
        for (const char* f : {"Bl_AntPrEnhet", "Bl_Enhet", "Bl_MengdePrKartong"})
            s(f, QVariant());
        return;
    }
    const auto v = [&vare](const char* f) { return vare->FieldByName(QString::fromLatin1(f)); };
    const QString navn = v("Navn")->AsString();
    // The question is put only when the setting is on and the article is marked as discontinued. A
    // No drops the whole edit of the line, and Abort keeps the rest of this method from writing to
    // it.
    if (Setting("In_MuligAaBestilleUtgVare").toInt() != 0 && v("Va_Utgaatt")->AsInteger() != 0 &&
        !AskYesNo(TMsgDlgType::mtInformation, QStringLiteral("Varenr. %1 (%2) er utgått. Vil du likevel bestille den?").arg(vaId, navn))) {
        l->Cancel();
        Abort();
    }
    // Stops before price or packaging is written. Unlike the No above, this does not cancel the
    // line, so the user can still choose another article.
    if (!kMarked.Value({{QStringLiteral("Ik"), Param(Value("Be_Ik_Ku_ID"))}, {QStringLiteral("Va"), vaId}}).toBool())
        throw Exception(QStringLiteral("Denne varen distribueres ikke i marked hvor dette lageret distribuerer til"));
    // The price: none for an article in another currency; else the newest calculation not yet
    // activated, else the article's, and a process price before both.
    TVarePrisInput prisInn{.VareValuta = v("Vu")->AsString(), .BestillingValuta = Value("Be_Vu_ID").toString(),
                           .PrisInn = v("Va_PrisInn")->Value(), .ProsessPris = v("Va_ProsessPris")->Value()};
    // The calculation is looked up only when its price can be used. The test matches the one in
    // VarePrisForLinje: an article without currency counts as being in the order's currency, and
    // letter case is ignored.
    if (prisInn.VareValuta.isEmpty() || prisInn.VareValuta.compare(prisInn.BestillingValuta, Qt::CaseInsensitive) == 0)
        prisInn.KalkylePris = kKalkylePris.Value({{QStringLiteral("Va"), vaId}, {QStringLiteral("Be"), Be_ID()}});
    const TVarePris pris = VarePrisForLinje(prisInn);
    s("BL_Pris", pris.Pris);
    // Silencing the warnings hides only the message; the price has been set to 0 either way.
    if (pris.AnnenValuta && LineWarnings)
        ShowInformation(QString::fromUtf8(kVareAnnenValuta));
    const auto pk = kForpakning.Open({{QStringLiteral("Ik"), Param(Value("Be_Ik_Ku_ID"))}, {QStringLiteral("Va"), vaId}});
    // Each quantity falls back on its own. If the warehouse's packaging row has 6 per unit and
    // null per carton, and the article has 10 and 48, the line gets 6 and 48.
    const auto either = [&pk](const char* own, const TField* article) {
        if (!pk->IsEmpty() && !pk->FieldByName(QString::fromLatin1(own))->IsNull())
            return pk->FieldByName(QString::fromLatin1(own))->Value();
        return article->Value();
    };
    s("Bl_AntPrEnhet", either("Vfpk_MengdePrEnhet", v("Va_AntPrEnhet")));
    s("Bl_MengdePrKartong", either("Vfpk_MengdePrKartong", v("Va_MengdePrKartong")));
    // An article without a unit leaves the line's unit as it was.
    if (!v("Enhet")->AsString().isEmpty())
        s("Bl_Enhet", v("Enhet")->AsString());
    if (LineWarnings) {
        if (VareHarAnnenLeverandor(v("Va_Le_ID")->Value(), Value("Be_Le_ID").toInt(), Setting("In_Direkteordre_Le_ID").toInt()))
            ShowWarning(QString::fromUtf8(kVareAnnenLeverandor));
        const QVariant produsent = Value("Be_Produsent_Le_ID");
        // The database is asked only when the producers differ. The warning is dropped if the
        // article is already on another order with this producer.
        if (VareKanHaAnnenProdusent(produsent, v("Va_Produsent_Le_ID")->Value()) &&
            !kVarePaaAnnenMedProdusent
                 .Value({{QStringLiteral("Va"), vaId}, {QStringLiteral("Be"), Be_ID()}, {QStringLiteral("P"), produsent}})
                 .toBool())
            ShowWarning(QString::fromUtf8(kVareAnnenProdusent));
    }
}

// Combines the line's own BL_Se_Id with the order's ports, receiving department and supplier. Ny
// tells the lookup whether the line is still being inserted.
int TBestillingModel::TransittDager() const
{
    TDataSet* l = Bestillingslinje;
    return TdmBestillingData().TransittDagerForLinje({.Se_ID = l->FieldByName(QStringLiteral("BL_Se_Id"))->Value(),
                                                      .Pol_Ss_ID = Value("Be_Ss_ID"),
                                                      .Pod_Ss_ID = Value("Be_POD_Ss_ID"),
                                                      .Ik_Ku_ID = Value("Be_Ik_Ku_ID"),
                                                      .Le_ID = Value("Be_Le_ID"),
                                                      .Ny = l->State() == TDataSetState::dsInsert});
}

int TBestillingModel::TransittDagerForHavner() const
{
    return TdmBestillingData().FinnTransportTidPolPod(Be_ID(), Value("Be_Ss_ID"), Value("Be_POD_Ss_ID"));
}

// Calculates the opposite date when one of the two is changed: etd is true when the dispatch date
// was changed, false for the arrival date.
void TBestillingModel::LinjeDatoChange(bool etd)
{
    // Returns when the change comes from the model's own writing, or when the line is not being
    // edited.
    if (FSettingDates || !Editing(Bestillingslinje))
        return;
    TDataSet* l = Bestillingslinje;
    const auto date = [l](const char* f) {
        const TField* d = l->FieldByName(QString::fromLatin1(f));
        return d->IsNull() ? std::nullopt : std::optional(d->AsDate());
    };
    const int dager = TransittDager();
    // With no known transit time the other date is left as the user has it.
    if (dager < 1)
        return;
    const TLinjeDatoer d = DatoerEtterTransitt({date("BL_SendesDato"), date("BL_ForventetInnDato")}, etd, dager);
    // Writing the other date triggers this rule again; the flag stops the two dates from
    // recalculating each other.
    FSettingDates = true;
    if (etd && d.Eta)
        l->FieldByName(QStringLiteral("BL_ForventetInnDato"))->SetValue(QDateTime(*d.Eta, QTime()));
    else if (!etd && d.Etd)
        l->FieldByName(QStringLiteral("BL_SendesDato"))->SetValue(QDateTime(*d.Etd, QTime()));
    FSettingDates = false;
}

// Asks every question before the transaction is opened, so a No leaves nothing to roll back here.
// Status and, in the simple mode, delivered quantity are then taken out of the row and kept for
// LinjeAfterPost.
void TBestillingModel::LinjeBeforePost()
{
    TDataSet* l = Bestillingslinje;
    const auto f = [l](const char* n) { return l->FieldByName(QString::fromLatin1(n)); };
    const auto date = [&f](const char* n) { return f(n)->IsNull() ? std::nullopt : std::optional(f(n)->AsDate()); };
    // Written beside the ordered quantity, as every writer of lines keeps it.
    f("Bl_Antall")->SetValue(f("BL_Bestilt")->Value());
    if (LinjeDatoPassert(date("BL_SendesDato"), date("BL_ForventetInnDato"), QDate::currentDate())) {
        if (FFennik && !AskYesNo(TMsgDlgType::mtWarning, QStringLiteral("Datoen ligger bakover i tid. ønsker du likevel å oppdatere?"))) {
            l->Cancel();
            Abort();
        }
        if (f("BL_Levert")->IsNull())
            f("BL_Levert")->SetValue(0);
        if (LinjeBlirLevert(FLevertEndret, f("BL_Bestilt")->AsCurrency(), f("BL_Levert")->AsCurrency()))
            f("BL_Status")->SetValue(3);
        FLevertEndret = false;
    }
    if (FFennik) {
        // The line's own packaging counts first; where it is null, the article's, which the line
        // select reads along.
        const TCurrency enhet = f("Bl_AntPrEnhet")->IsNull() ? f("Va_AntPrEnhet")->AsCurrency() : f("Bl_AntPrEnhet")->AsCurrency();
        const TCurrency kartong =
            f("Bl_MengdePrKartong")->IsNull() ? f("Va_MengdePrKartong")->AsCurrency() : f("Bl_MengdePrKartong")->AsCurrency();
        f("BL_Bestilt")->SetAsCurrency(AvrundTilForpakning(f("BL_Bestilt")->AsCurrency(), enhet, kartong, f("BL_Va_ID")->AsString()));
        // Copied a second time because the rounding may have changed the ordered quantity.
        f("Bl_Antall")->SetValue(f("BL_Bestilt")->Value());
    }
    if (!AskExportGuard()) {
        l->Cancel();
        // The order's pending edit is dropped together with the line, so neither half of a refused
        // change remains.
        if (Editing(Bestilling))
            Bestilling->Cancel();
        Abort();
    }
    // Status and delivered quantity are written by the database's functions after the row,
    // from the values the line had.
    const bool inserting = l->State() == TDataSetState::dsInsert;
    // With stored status 1 and 3 chosen in the edit, the row is posted with 1 and LinjeAfterPost
    // asks for the change from 1 to 3. An unchanged status gives no call, and a new line always
    // counts from 0.
    FLineStatusFor = inserting ? 0 : f("BL_Status")->OldValue().toInt();
    const int status = f("BL_Status")->AsInteger();
    FLineStatusNew = status != FLineStatusFor ? std::optional(status) : std::nullopt;
    f("BL_Status")->SetValue(FLineStatusFor);
    FLevertNew.reset();
    if (SimpleMode) {
        // The same split for the delivered quantity: with 0 stored and 5 typed, the row is posted
        // with 0 and the change from 0 to 5 goes to kSettLevert. Outside the simple mode BL_Levert
        // is posted with the row.
        FLevertFor = inserting ? QVariant(0) : f("BL_Levert")->OldValue();
        if (TCurrency::FromVariant(FLevertFor) != f("BL_Levert")->AsCurrency())
            FLevertNew = f("BL_Levert")->Value();
        f("BL_Levert")->SetValue(inserting ? QVariant(0) : FLevertFor);
    }
    // The row and what the functions write after it go together (inside the order's save when
    // it posts the line).
    FLineTx.reset();
    // The old transaction is reset first because the assignment alone would begin the new one
    // before ending one left by a save that never reached LinjeAfterPost.
    FLineTx = std::make_unique<TScopedTransaction>(kMainConnection);
}

void TBestillingModel::LinjeAfterPost()
{
    const int blId = Bestillingslinje->FieldByName(QStringLiteral("BL_ID"))->AsInteger();
    // Noted now, since both values are cleared before it is used.
    const bool follow = FLineStatusNew || FLevertNew;
    // A refusal below rolls the line back and leaves the line as stored.
    struct TUndo {
        TBestillingModel* m;
        ~TUndo()
        {
            // A transaction still held here means that the commit was not reached or failed. After
            // a commit the pointer is empty, so an error in the later refresh undoes nothing.
            if (m->FLineTx) {
                // Rolled back before the refresh, which would otherwise read the row as the failed
                // save wrote it.
                m->FLineTx.reset();
                m->FLineStatusNew.reset();
                m->FLevertNew.reset();
                // An exception leaving a destructor while another is under way would end the
                // program.
                try {
                    m->Bestillingslinje->Refresh();
                } catch (const Exception&) {
                    // the refusal that brought us here is what the user is told
                }
            }
        }
    } undo{this};
    if (FLevertNew)
        // The goods receipt's function writes the delivered quantity and the stock that follows it.
        kSettLevert.Value({{QStringLiteral("Bl"), blId}, {QStringLiteral("Old"), FLevertFor}, {QStringLiteral("New"), *FLevertNew}});
    if (FLineStatusNew)
        kLinjeSettStatus.Value({{QStringLiteral("Bl"), blId}, {QStringLiteral("Fra"), FLineStatusFor}, {QStringLiteral("Til"), *FLineStatusNew}});
    FLineStatusNew.reset();
    FLevertNew.reset();
    if (FLineTx) {
        FLineTx->Commit();
        FLineTx.reset();
    }
    if (follow) {
        // The functions have changed the stored row behind the data set, so it is read again and
        // the cursor put back on the same line.
        Bestillingslinje->Refresh();
        Bestillingslinje->Locate(QStringLiteral("BL_ID"), blId);
    }
    RefreshTotals();
}

} // namespace ostrel::purchasing
