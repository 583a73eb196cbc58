/*
 * Carries an article record, and the product it may belong to, through creation, editing, saving
 * and deletion. Events of the Vare and qryProdukt datasets drive the methods, and work that
 * belongs to a screen or another page is handed to FParts. Saving is split in two: the handler
 * before the post asks its questions and notes the answers, the insert flag and the
 * certifications, and the handler after it uses them once the row is stored. qryProdukt and
 * qryProduktVare follow the article through Va_P_ID, so Vare must hold the right row before either
 * is reopened. FShownVaId holds the article last announced, which lets many dataset signals end in
 * one announcement.
 */
#include "articlemodel.h"

#include "articlenumbers.h"
#include "tfrmnyvareellerprodukt.h"
#include "tvareformrules.h"
#include "vareinternettdata.h"

#include "api/client/apiwrapper.h"
#include "api/models/productmodels.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/sertifisering.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QGuiApplication>
#include <QScopeGuard>

using namespace ostrel::api;
using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

// An article row deleted only when nothing refers to it any more; otherwise it stays for the
// nightly deletion of marked articles.
const QString kVareDeleteSql = QStringLiteral("select SlettVareHvisMulig(:Old_Va_ID)");

// The change stamp of a saved row.
const TStatement kStamp{{.Name = "TVareForm.Endringsstempel", .SQL = "select GetCurrentUser(), localtimestamp"}};
// Counts the article's calculations that have neither an order nor an activation date. An
// activated calculation without an order is not counted.
const TStatement kUnlinkedCalculations{
    {.Name = "TVareForm.KalkylerUtenBestilling",
     .SQL = "select count(*) from VarePrisKalkyle2 where Vpk_Va_ID = :Va and Vpk_Be_ID is null and Vpk_AktivertDato is null",
     .Params = {{"Va", TParamType::Text}}}};
// The default article counts only while it still belongs to the product, hence the join on Va_P_ID
// as well as Va_ID. If the default is unset or has moved to another product, the lowest Va_ID of
// the product is taken; a product without articles gives null.
const TStatement kFirstArticleOfProduct{
    {.Name = "TVareForm.ProduktetsVare",
     .SQL = "select coalesce((select v.Va_ID from Produkt p join Vare v on v.Va_ID = p.P_Default_Va_Id and v.Va_P_ID = p.P_Id "
            "where p.P_Id = :P_Id), (select min(Va_ID) from Vare where Va_P_ID = :P_Id))",
     .Params = {{"P_Id", TParamType::Text}}}};
// Fetches all three rates of the currency in one row; RateForNewCurrency picks among them, so the
// column order here carries no priority.
const TStatement kCurrencyRates{
    {.Name = "TVareForm.Valutakurser",
     .SQL = "select Vu_KursVedKalkyle, Vu_SisteVaremottakKurs, Vu_Kurs from Valuta where Vu_ID = :Vu_ID",
     .Params = {{"Vu_ID", TParamType::Text}}}};
// The terms and country that FieldChanged copies to the article when its supplier changes.
const TStatement kSupplierTerms{
    {.Name = "TVareForm.Leverandorbetingelser",
     .SQL = "select Le_Lb_Id, Le_Bb_Id, Le_Post_La_Id from Leverandor where Le_ID = :Le_ID",
     .Params = {{"Le_ID", TParamType::Integer}}}};
// Detach the deleted article from its product; the product goes when no article is left.
const TStatement kLeaveProduct{{.Name = "TVareForm.ForlatProdukt", .SQL = R"(
        update Vare set Va_P_ID = null where Va_ID = :Va_ID;
        update Produkt set P_Default_Va_Id = null where P_Id = :P_Id and P_Default_Va_Id = :Va_ID;
        delete from Produkt where P_Id = :P_Id and not exists (select 1 from Vare where Va_P_ID = :P_Id);)",
                                .Params = {{"Va_ID", TParamType::Text}, {"P_Id", TParamType::Text}}}};
// Sets the mark only: the articles keep their rows and their link to the product.
const TStatement kMarkVariantsDeleted{{.Name = "TVareForm.MerkVarianterSlettet",
                                       .SQL = "update Vare set Va_Slettet = 1 where Va_P_ID = :P_Id",
                                       .Params = {{"P_Id", TParamType::Text}}}};
// The article itself stays and merely loses its attribute values and its product. P_Default_Va_Id
// is not touched, but kFirstArticleOfProduct passes over a default whose Va_P_ID no longer
// matches.
const TStatement kRemoveVariant{{.Name = "TVareForm.FjernVariantFraProdukt", .SQL = R"(
        delete from VareAttributt where Vat_Va_Id = :Va_ID;
        update Vare set Va_P_ID = null where Va_ID = :Va_ID;)",
                                 .Params = {{"Va_ID", TParamType::Text}}}};
// The order matters. The sub-selects find the articles through Vare, so rows hanging on them must
// go while the Vare rows still exist. The product's default article is cleared before the articles
// are deleted, and the product row goes last, after its articles and its ProduktSpraak rows.
const TStatement kDeleteProduct{{.Name = "TVareForm.SlettProdukt", .SQL = R"(
            delete from Varealias where Vr_Va_ID in (select Va_ID from Vare where Va_P_ID = :P_Id);
            update Produkt set P_Default_Va_Id = null where P_Id = :P_Id;
            delete from VareSymbol where Vas_Va_Id in (select Va_ID from Vare where Va_P_ID = :P_Id);
            delete from Varekostpris where Vak_Va_Id in (select Va_ID from Vare where Va_P_ID = :P_Id);
            delete from Pris where Ps_Va_ID in (select Va_ID from Vare where Va_P_ID = :P_Id);
            delete from Vare where Va_P_ID = :P_Id;
            delete from ProduktSpraak where Psr_P_Id = :P_Id;
            delete from Produkt where P_Id = :P_Id;)",
                                 .Params = {{"P_Id", TParamType::Text}}}};

// Lets callers read a field that the dataset may not have: an absent field gives an empty string
// instead of an error.
QString Text(const TDataSet* d, const char* field)
{
    const TField* f = d->FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

} // namespace

// The event lambdas look up FParts when they run, not when they are declared, so parts set later
// with SetParts receive the events too.
TArticleModel::TArticleModel(QObject* parent)
    : TRecordModel(parent),
      Vare(Declare({.Name = "Vare",
                    .SQL = "select Vare.*\nfrom Vare\norder by Va_ID",
                    .UpdatingTable = "Vare",
                    .KeyFields = {"Va_ID"},
                    .Fields = [this] {
                        // The cost rules of the article's purchase inputs.
                        QList<TFieldDecl> fields;
                        // Each name here has a branch in FieldChanged, which matches on the
                        // lower-case name. A field added to this list does nothing until it gets a
                        // branch there as well.
                        for (const char* name : {"Va_Le_ID", "Va_Vu_ID", "Va_PrisInn", "Va_Kvotekostnad", "Va_KostprisFaktor",
                                                 "Va_Toll", "Va_DiverseKost", "Va_Lb_ID", "Va_KostPris", "Va_Bb_ID",
                                                 "Va_EksternLager"})
                            fields.append({.Name = QString::fromLatin1(name), .OnChange = [this](TField& f) { FieldChanged(f); }});
                        return fields;
                    }(),
                    .DeleteSQL = kVareDeleteSql,
                    .Events = {.BeforeInsert = [this](TDataSet&) { VareBeforeInsert(); },
                               .BeforeEdit = [this](TDataSet&) { VareBeforeEdit(); },
                               .BeforePost = [this](TDataSet&) { VareBeforePost(); },
                               .AfterPost = [this](TDataSet&) { VareAfterPost(); },
                               .BeforeCancel = [this](TDataSet&) { FParts->CancelParts(); },
                               .AfterCancel = [this](TDataSet&) { FParts->LoadCertifications(VaId()); },
                               .BeforeDelete = [this](TDataSet&) { VareBeforeDelete(); },
                               .OnNewRecord = [this](TDataSet&) { VareNewRecord(); },
                               // Unsaved entered prices belong to the article they were entered for.
                               .AfterScroll = [this](TDataSet&) { FollowArticle(); }}})),
      qryProdukt(Declare({.Name = "qryProdukt",
                          .SQL = "select * from Produkt where P_Id = :Va_P_ID",
                          .UpdatingTable = "Produkt",
                          .KeyFields = {"P_Id"},
                          .Master = "Vare",
                          .MasterFields = {"Va_P_ID"},
                          .ReadOnlyFields = {"P_Ref_ID"},
                          .Events = {.BeforePost = [this](TDataSet&) { ProduktBeforePost(); },
                                     .AfterPost = [this](TDataSet&) { ProduktAfterPost(); },
                                     .AfterCancel = [this](TDataSet&) { FParts->ListProductTags(ProductId()); }}})),
      qryProduktVare(Declare({.Name = "qryProduktVare",
                              .SQL = "select Va_ID, Va_Navn from Vare where Va_P_ID = :Va_P_ID order by Va_ID",
                              .Master = "Vare",
                              .MasterFields = {"Va_P_ID"}}))
{
    // qryProduktVare stays out of the chain because it is a plain list with no table to update.
    SetSaveChain({Vare, qryProdukt});
    // One move in the dataset may raise several of these signals. That is harmless, because
    // FollowArticle compares with FShownVaId and announces an article once.
    connect(Vare, &TDataSet::recordChanged, this, [this] { FollowArticle(); });
    connect(Vare, &TDataSet::currentChanged, this, [this] { FollowArticle(); });
    connect(Vare, &TDataSet::stateChanged, this, [this] { FollowArticle(); });
    connect(Vare, &TDataSet::dataReset, this, [this] { FollowArticle(); });
}

TArticleModel::~TArticleModel() = default;

// Null puts FNoParts back, so after this call FParts can be used without a null check. The pointer
// is only borrowed: parts that are about to be destroyed must first be replaced.
void TArticleModel::SetParts(TArticleParts* parts)
{
    FParts = parts ? parts : &FNoParts;
}

// Keeps the address, not the value, so the caller's flag must live as long as the model uses it.
void TArticleModel::SetPromptFlag(bool* promptBeforeSave)
{
    FPromptBeforeSave = promptBeforeSave;
}

// Returned untrimmed, unlike ProductId, so the number goes into statements just as the field holds
// it.
QString TArticleModel::VaId() const
{
    return Text(Vare, "Va_ID");
}

// Trimmed so that callers can take isEmpty as "no product", also when the field holds only blanks.
QString TArticleModel::ProductId() const
{
    return Text(Vare, "Va_P_ID").trimmed();
}

void TArticleModel::Open()
{
    // Forgets the last announced article, so the first row is announced even if it is the same
    // article as before.
    FShownVaId.reset();
    if (!Vare->Active())
        Vare->Open();
}

bool TArticleModel::Inserting() const
{
    return Vare->State() == TDataSetState::dsInsert;
}

// True only for a new row while In_AutoVa_Id is off; when it is on, VareNewRecord draws the number
// itself. Without the data module the number counts as typed.
bool TArticleModel::NumberTyped() const
{
    return Inserting() && !(dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_AutoVa_Id")).toBool());
}

QString TArticleModel::Caption() const
{
    // The first new article in an empty list still gets a caption, so emptiness alone does not
    // decide.
    if (!Vare->Active() || (Vare->IsEmpty() && !Inserting()))
        return {};
    const TField* deleted = Vare->FindField(QStringLiteral("Va_Slettet"));
    return ArticleCaption(Inserting(), VaId(), deleted && deleted->AsBoolean());
}

// The parts hear of each state change, but ArticleShown follows only when the number differs from
// the last one announced. For example, going from browse to edit on article 100 gives
// ArticleStateChanged alone, while moving on to 101 gives both.
void TArticleModel::FollowArticle()
{
    if (!Vare->Active())
        return;
    FParts->ArticleStateChanged();
    // An empty dataset is treated as the article with an empty number. After a reset FShownVaId
    // holds no value at all, which differs even from the empty number, so the empty case is
    // announced too.
    const QString vaId = Vare->IsEmpty() && !Inserting() ? QString() : VaId();
    // A row being inserted is not announced and leaves FShownVaId as it was. Cancelling back to
    // the earlier article therefore causes no second ArticleShown.
    if (Inserting() || vaId == FShownVaId)
        return;
    FShownVaId = vaId;
    FParts->ArticleShown(vaId);
}

// --- the checks -----------------------------------------------------------------------------

TFaultList TArticleModel::Check() const
{
    // The article's own checks do not apply while the product side is in use, so no faults are
    // reported there.
    if (ProductSide)
        return {};
    TVareSaveInput in;
    in.VaId = VaId();
    in.Navn = Text(Vare, "Va_Navn");
    in.VgId = Text(Vare, "Va_Vg_ID");
    in.PrisInn = Text(Vare, "Va_PrisInn");
    in.VuId = Text(Vare, "Va_Vu_ID");
    in.LeId = Text(Vare, "Va_Le_ID");
    in.BbId = Text(Vare, "Va_Bb_ID");
    in.LbId = Text(Vare, "Va_Lb_ID");
    in.FastDekningsgrad = Text(Vare, "Va_FastDekningsgrad");
    return CheckArticleBeforeSave(in);
}

// --- new articles ---------------------------------------------------------------------------

void TArticleModel::VareBeforeInsert()
{
    // Cleared before any early return, so an insert that asks nothing cannot inherit "new variant"
    // from an earlier one and be linked to a product in VareNewRecord.
    FNewChoice = -1;
    if (TemplateMark || ProductSide)
        return;
    const bool hasArticle = Vare->Active() && !Vare->IsEmpty();
    const int choice = FParts->AskNewChoice(hasArticle);
    // Abort throws, so the insert ends here before a new row exists.
    if (choice == TfrmNyVareEllerProdukt::Cancelled)
        Abort();
    if (choice == TfrmNyVareEllerProdukt::NewProductFromCurrent && !hasArticle)
        throw Exception(QStringLiteral("Du kan ikke lage produkt av gjeldende vare, fordi du har ingen vare"));
    // With the product wizard a new product or variant is made there, and this insert ends;
    // without it a new product starts as its first article here.
    if (FParts->HasProductWizard()) {
        // A new product starts with an empty template number, while one made from the current
        // article passes that article's number. The wizard creates the rows itself, so this insert
        // ends whether or not anything was made.
        if (choice == TfrmNyVareEllerProdukt::NewProduct || choice == TfrmNyVareEllerProdukt::NewProductFromCurrent) {
            QStringList articles;
            const QString templateVaId = choice == TfrmNyVareEllerProdukt::NewProductFromCurrent ? VaId() : QString();
            // The wizard returns the product's number and fills the list with its articles. The
            // first article is shown only when both are present, and only later, since this insert
            // has yet to be unwound by Abort.
            if (!FParts->RunProductWizard(QString(), templateVaId, QString(), &articles).isEmpty() && !articles.isEmpty())
                FParts->ShowArticleLater(articles.first());
            Abort();
        }
        // Without a new-product form this choice is not handled here, and the insert goes on as an
        // ordinary new article.
        if (choice == TfrmNyVareEllerProdukt::NewProductNewMethod && FParts->HasNewProductForm()) {
            const QString first = FParts->RunNewProductForm();
            if (!first.isEmpty())
                FParts->ShowArticleLater(first);
            Abort();
        }
        // With the wizard, a variant is added by editing the current article's product. The
        // NewVariant case in VareNewRecord is thus reached only without a wizard.
        if (choice == TfrmNyVareEllerProdukt::NewVariant) {
            EditProduct();
            Abort();
        }
    }
    FNewChoice = choice;
}

// Fills the new row with defaults between two calls to the parts: NewArticleStarted before any
// value is set, and NewArticleFilled once all are in place.
void TArticleModel::VareNewRecord()
{
    const auto set = [this](const char* f, const QVariant& v) { Vare->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    FParts->NewArticleStarted();
    if (dmDataModul->SettingValue(QStringLiteral("In_AutoVa_Id")).toBool())
        set("Va_ID", DrawArticleNumber());
    // Stays empty when the standard values are not open, have no row or lack the field.
    // DefaultCurrency then has only the local currency setting to go by.
    QString employeeCurrency;
    if (dmDataModul && dmDataModul->qryStandardVerdi && dmDataModul->qryStandardVerdi->Active() &&
        !dmDataModul->qryStandardVerdi->IsEmpty())
        if (const TField* f = dmDataModul->qryStandardVerdi->FindField(QStringLiteral("Sv_Vu_ID")))
            employeeCurrency = f->AsString();
    set("Va_Utgaatt", 0);
    set("Va_Utgaaende", 0);
    set("Va_La_Id", dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO"));
    set("Va_Vu_ID", DefaultCurrency(employeeCurrency, dmDataModul->SettingValue(QStringLiteral("In_Lokal_Vu_ID")).toString()));
    set("Va_MedPaaLister", 1);
    set("Va_MaksLager", 1);
    // These columns start at 0 instead of null, so a new article has a definite value in each even
    // if the user never touches it.
    for (const char* zero : {"Va_Prislapp", "Va_EksternLager", "Va_SendTilButikkKasser", "Va_OppgiSerienr", "Va_ProsessPris",
                             "Va_PrisInn", "Va_Toll", "Va_Kampanje", "Va_Varetype", "Va_DiverseKost", "Va_VektIGram",
                             "Va_M3PrEnhet", "Va_Kvotekostnad", "Va_Internettbutikk", "Va_Slettet"})
        set(zero, 0);
    set("Va_AntPrEnhet", 1);
    set("Va_KostprisFaktor", 1);
    FParts->ShowCertifications({}); // not the ticks of the article shown before
    // Links the new variant to the product that qryProdukt currently holds; with no product open
    // the article starts without one.
    if (FNewChoice == TfrmNyVareEllerProdukt::NewVariant && qryProdukt->Active() && !qryProdukt->IsEmpty())
        set("Va_P_ID", qryProdukt->FieldByName(QStringLiteral("P_Id"))->Value());
    FParts->NewArticleFilled();
}

// Each edit starts with no cost update pending and with the save question switched on again, since
// VareAfterPost switches it off. The cost price is noted here, before any change can overwrite it.
void TArticleModel::VareBeforeEdit()
{
    bPriceNeedsUpdate = false;
    Prompt() = true;
    FCostBeforeEdit = Vare->FieldByName(QStringLiteral("Va_KostPris"))->Value();
}

// --- saving ---------------------------------------------------------------------------------

void TArticleModel::VareBeforePost()
{
    const bool inserting = Inserting();
    for (const char* f : {"Va_MaksLager", "Va_MinLager", "Va_MaksHovedlager", "Va_MinHovedlager"})
        if (Vare->FieldByName(QString::fromLatin1(f))->IsNull())
            Vare->FieldByName(QString::fromLatin1(f))->SetValue(0);
    // Decided afresh for each save, so a Yes given before a save that failed does not spread the
    // next save to the other variants.
    UpdateAllVariants = false;
    // Asks for the keys held down at this moment, not those of the last handled event. Without
    // Shift the question is not put and only this article is saved.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
        switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Skal endringene også gjøres på de andre variantene ?"),
                              {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
        // Abort throws, so this case never runs on into the Yes below it.
        case TModalResult::mrAbort: Abort();
        case TModalResult::mrYes: UpdateAllVariants = true; break;
        default: break;
        }
    }
    RecentPostWasAnInsert = inserting;
    // A save that asks nothing counts as a Yes. The other answers leave through Abort, so
    // SavePrices sees this value only when the post went ahead.
    FSaveAnswerYes = true;
    if (Prompt()) {
        const QString question = inserting ? QStringLiteral("Vil du lagre den nye varen ?")
                                           : QStringLiteral("Vil du lagre endringene på varen ?");
        switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, question,
                              {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
        case TModalResult::mrYes: break;
        case TModalResult::mrNo:
            // No keeps nothing: the edit and the entered prices are dropped, nothing is written.
            Vare->Cancel();
            Abort();
        // Unlike No, this stops the save but leaves the row open with everything that was typed.
        default: Abort();
        }
    }
    // Change stamp in the saved row itself, so a refused save writes nothing.
    const std::unique_ptr<TDataSet> stamp = kStamp.Open();
    // The fields are read by position and must match the select list of kStamp: user first, then
    // time. Both come from the database, so the stamp does not depend on the workstation's clock.
    const QVariant user = stamp->Fields().at(0)->AsString();
    const QVariant now = stamp->Fields().at(1)->Value();
    Vare->FieldByName(QStringLiteral("Va_UpdDato"))->SetValue(now);
    Vare->FieldByName(QStringLiteral("Va_UpdBruker"))->SetValue(user);
    // A first save gets the same user and time in the insert and update columns, since both come
    // from one reading of the stamp.
    if (inserting) {
        Vare->FieldByName(QStringLiteral("Va_InsDato"))->SetValue(now);
        Vare->FieldByName(QStringLiteral("Va_InsBruker"))->SetValue(user);
    }
    // The country can be blank even though new articles start with one, because choosing a
    // supplier copies the supplier's country, which may be empty.
    if (Text(Vare, "Va_La_Id").trimmed().isEmpty() && dmDataModul)
        Vare->FieldByName(QStringLiteral("Va_La_Id"))->SetValue(dmDataModul->GetMainCountryCode());
    LastInsertVa_Id = VaId();
    // Taken now: a new article's row is shown as stored, with no certifications yet, as the post
    // ends.
    FPostedCertifications = FParts->Certifications();
}

// The article row is already stored when this runs, so a failure here does not take it back.
// Pages, calculations and prices are saved first, then the copy to other variants, the
// certifications and finally the cost prices. A step that throws keeps the later ones from
// running.
void TArticleModel::VareAfterPost()
{
    Prompt() = false;
    // A new article's stored row was shown (ticks read from the database) before its
    // certifications are saved below.
    FParts->ShowCertifications(FPostedCertifications);
    try {
        FParts->SavePages();
    } catch (...) {
        Vare->Edit(); // the article row is stored; its pages' rows wait for the next save
        throw;
    }
    FParts->SaveCalculationsAndWeb(VaId());
    // Counted after SaveCalculationsAndWeb, so calculations stored by this very save are included.
    // It is only a warning, and the save continues.
    if (kUnlinkedCalculations.Value({{QStringLiteral("Va"), VaId()}}).toInt() > 0)
        ShowWarning(QStringLiteral("Denne varen har kalkyler som mangler kobling til bestilling!"));
    FParts->SavePrices(FSaveAnswerYes);
    // The current row is read again only when the copy reports that it was carried out.
    if (UpdateAllVariants && FParts->RunVariantCopy(VaId(), ProductId()))
        Vare->Refresh();
    UpdateAllVariants = false;
    // The reset lets the new article be announced as freshly shown. Showing it may read the ticks
    // from the database, where they are not yet saved, so the noted ones are put back afterwards.
    if (RecentPostWasAnInsert) {
        FShownVaId.reset();
        FParts->NewArticleSaved(LastInsertVa_Id);
        FParts->ShowCertifications(FPostedCertifications);
    }
    try {
        dmSertifisering().SaveVareSertifisering(VaId(), FPostedCertifications);
    } catch (...) {
        EditAsChanged(Vare, QStringLiteral("Va_ID")); // the article row is stored; the ticks wait for the next save
        throw;
    }
    // Only an edited article whose cost inputs changed gets here. Changing just the name leaves
    // the flag false, and a new article is skipped even if the flag was set while it was filled
    // in.
    if (!RecentPostWasAnInsert && bPriceNeedsUpdate)
        FParts->UpdateCostPrices();
    bPriceNeedsUpdate = false;
    FParts->RefreshPrices();
    // Marks the saved article as already shown, so dataset signals that follow the save do not
    // announce it again.
    FShownVaId = VaId();
}

// --- field rules ----------------------------------------------------------------------------

void TArticleModel::ResetPurchaseRate()
{
    const std::unique_ptr<TDataSet> vu = kCurrencyRates.Open({{QStringLiteral("Vu_ID"), Vare->FieldByName(QStringLiteral("Va_Vu_ID"))->Value()}});
    TValutaKurser k;
    k.Found = !vu->IsEmpty();
    if (k.Found) {
        // Keeps a missing rate apart from a rate of 0: null becomes nullopt, while 0 is passed on
        // as a value for RateForNewCurrency to judge.
        const auto opt = [&vu](const char* f) -> std::optional<TCurrency> {
            const TField* x = vu->FieldByName(QString::fromLatin1(f));
            return x->IsNull() ? std::nullopt : std::optional<TCurrency>(x->AsCurrency());
        };
        k.KursVedKalkyle = opt("Vu_KursVedKalkyle");
        k.SisteVaremottakKurs = opt("Vu_SisteVaremottakKurs");
        k.Kurs = opt("Vu_Kurs");
    }
    // When no rate can be chosen the field is set to null, so the rate of the previous currency
    // does not linger on the article.
    const auto rate = RateForNewCurrency(k);
    Vare->FieldByName(QStringLiteral("Va_SisteVaremottakKurs"))->SetValue(rate ? QVariant(rate->ToPlainString()) : QVariant());
}

// Applies the rule of the field that changed. Rules set other watched fields themselves, and
// FInFieldRule makes those nested calls return at once. A new supplier, for instance, sets
// Va_Lb_ID and Va_Bb_ID, yet CostInputChanged is called once.
void TArticleModel::FieldChanged(const TField& field)
{
    if (FInFieldRule || Vare->State() == TDataSetState::dsBrowse)
        return;
    FInFieldRule = true;
    // Clears the flag on every way out, exceptions included. If a lookup failed and left it set,
    // no field rule would run again.
    const auto done = qScopeGuard([this] { FInFieldRule = false; });
    const QString name = field.FieldName().toLower();
    const auto set = [this](const char* f, const QVariant& v) { Vare->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    if (name == QLatin1String("va_le_id")) {
        // An unknown or empty supplier finds no row and the article keeps its terms, but the cost
        // is still flagged as changed.
        const std::unique_ptr<TDataSet> le = kSupplierTerms.Open({{QStringLiteral("Le_ID"), field.Value()}});
        if (!le->IsEmpty()) {
            set("Va_Lb_ID", le->FieldByName(QStringLiteral("Le_Lb_Id"))->Value());
            set("Va_Bb_ID", le->FieldByName(QStringLiteral("Le_Bb_Id"))->Value());
            set("Va_La_Id", le->FieldByName(QStringLiteral("Le_Post_La_Id"))->Value());
        }
        bPriceNeedsUpdate = true;
        FParts->CostInputChanged(false);
    } else if (name == QLatin1String("va_vu_id") || name == QLatin1String("va_prisinn") ||
               name == QLatin1String("va_kvotekostnad") || name == QLatin1String("va_kostprisfaktor")) {
        // A new purchase price is costed at the currency's present rate, not at the rate of
        // the article's last receipt.
        ResetPurchaseRate();
        bPriceNeedsUpdate = true;
        FParts->CostInputChanged(false);
    } else if (name == QLatin1String("va_toll") || name == QLatin1String("va_diversekost")) {
        // These amounts do not involve the purchase currency, so the stored rate is left as it is.
        bPriceNeedsUpdate = true;
        FParts->CostInputChanged(false);
    } else if (name == QLatin1String("va_lb_id")) {
        bPriceNeedsUpdate = true;
        FParts->CostInputChanged(true); // the freight surcharge of the new terms
    } else if (name == QLatin1String("va_kostpris") || name == QLatin1String("va_bb_id")) {
        // Only flagged for the update after saving; CostInputChanged is not called, as none of the
        // inputs it follows has changed.
        bPriceNeedsUpdate = true;
    } else if (name == QLatin1String("va_eksternlager") && field.AsBoolean()) {
        // Warns when the mark is switched on; switching it off passes silently.
        ShowWarning(QStringLiteral("Denne varen er markert for eksternt lager"));
    }
}

// --- deleting -------------------------------------------------------------------------------

void TArticleModel::VareBeforeDelete()
{
    // The article is first marked through the API, then detached from its product, and only then
    // does the dataset go on to its own delete statement. Abort at any point before that keeps the
    // row in the list.
    const QString vaId = VaId();
    const QString article = vaId + QLatin1Char(' ') + Text(Vare, "Va_Navn");
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Er du sikker på at du vil slette varenr %1 ?").arg(vaId),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    bool marked = false;
    QString error;
    QString information;
    TapiWrapper* api = TapiWrapper::Instance();
    try {
        // Thrown inside the try so that a missing API ends in the same error message as a failed
        // call.
        if (!api)
            throw Exception(QStringLiteral("OstrelAPI er ikke satt opp."));
        auto request = std::make_shared<TapiProductItemDeleteStatusRequestDto>();
        request->SetProductItemIds(QList<TNullable<QString>>{TNullable<QString>(vaId)});
        request->SetUserId(dmDataModul ? dmDataModul->CurrentUser() : QString());
        const auto response = api->Product().BeginMarkForDeletion(request)->WaitForResultWithDialog();
        if (!response) {
            error = QStringLiteral("Ingen respons fra OstrelAPI.");
        } else {
            const auto statuses = response->GetProductItemDeleteStatuses().value_or(
                QList<std::shared_ptr<IapiProductItemDeleteStatusDto>>());
            // An empty answer is an error, because the article was never confirmed as marked.
            if (statuses.isEmpty())
                error = QStringLiteral("Undefined Error");
            // Each branch clears the other's text, so only one of the two messages is shown after
            // the loop.
            for (const auto& status : statuses) {
                if (status && status->GetFailedValidation()) {
                    error = QLatin1Char('\n') + status->GetMessage().GetValueOrDefault();
                    information.clear();
                } else if (status) {
                    marked = true;
                    error.clear();
                    information = QStringLiteral("%1 er markert for sletting. Merk at selve sletting utføres rutinemessig "
                                                 "en gang i døgnet.")
                                      .arg(article);
                }
            }
        }
    } catch (const EAbort&) {
        // Must stand before the general handler, otherwise a cancelled wait would be reported as
        // an error.
        throw;
    } catch (const std::exception& e) {
        error = ExceptionMessage(e);
    }
    if (!information.isEmpty())
        ShowInformation(information);
    else
        ShowError(QStringLiteral("Varen %1 kan ikke slettes: %2").arg(article, error));
    if (!marked)
        Abort();
    // Runs only once the article is marked. With two articles in the product, deleting one leaves
    // the product and clears its default if it was that article; deleting the last one removes the
    // product too.
    kLeaveProduct.Exec({{QStringLiteral("Va_ID"), vaId}, {QStringLiteral("P_Id"), Text(Vare, "Va_P_ID")}});
}

// --- the product ----------------------------------------------------------------------------

QVariant TArticleModel::FirstArticleOfProduct(const QVariant& pId) const
{
    return kFirstArticleOfProduct.Value({{QStringLiteral("P_Id"), pId}});
}

// The notes inform and do not stop the save. A missing or null date is passed as nullopt, so a
// deviation that is not closed can be told from one that is.
void TArticleModel::ProduktBeforePost()
{
    const auto date = [this](const char* field) -> std::optional<QDateTime> {
        const TField* f = qryProdukt->FindField(QString::fromLatin1(field));
        return f && !f->IsNull() ? std::optional<QDateTime>(f->AsDateTime()) : std::nullopt;
    };
    for (const QString& note : ProductDeviationNotes(date("P_AvvikOpprettet"), date("P_AvvikAvsluttet"),
                                                     QDateTime::currentDateTime()))
        ShowInformation(note);
}

// The product's tags and its name in the main department's language go with the product.
void TArticleModel::ProduktAfterPost()
{
    const QString product = ProductId();
    if (product.isEmpty())
        return;
    // Tags and name share one transaction, and the commit comes last, so a failure in either
    // leaves both uncommitted.
    TScopedTransaction tx(kMainConnection);
    FParts->SaveProductTags(product);
    SettProduktnavnPaaHovedspraak(product, Text(qryProdukt, "P_Navn"));
    tx.Commit();
}

// Marks the articles without deleting anything, after a question that defaults to No. The refresh
// brings the new mark to the shown article and its caption.
void TArticleModel::MarkAllVariantsDeleted()
{
    const QString product = ProductId();
    if (product.isEmpty())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Vil du merke alle varianter som \"Slettet\" (slettes ikke, kun merkes)?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    kMarkVariantsDeleted.Exec({{QStringLiteral("P_Id"), product}});
    Vare->Refresh();
}

// Opens the wizard on the shown article's product, or with an empty product number if it has none.
// An empty result means there is nothing to reload, and the datasets are left alone.
void TArticleModel::EditProduct()
{
    const QString product = FParts->RunProductWizard(ProductId(), QString(), VaId(), nullptr);
    if (product.isEmpty())
        return;
    // The article must be read again first, because the wizard may have given it a product and
    // qryProdukt selects by the article's Va_P_ID.
    Vare->Refresh();
    if (qryProdukt->Active())
        qryProdukt->Close();
    qryProdukt->Open();
    // Confirms that the article now leads to the product the wizard returned. Case is ignored, so
    // "ab1" and "AB1" are the same product.
    if (qryProdukt->IsEmpty() || QString::compare(Text(qryProdukt, "P_Id"), product, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Finner ikke %1").arg(product));
    if (qryProduktVare->Active())
        qryProduktVare->Close();
    qryProduktVare->Open();
}

// Acts on the selected row in the list of variants, which need not be the article shown on the
// screen. The number and names are read before the question, so the user sees exactly which link
// will be cut.
void TArticleModel::RemoveVariantFromProduct()
{
    if (!qryProduktVare->Active() || qryProduktVare->IsEmpty())
        return;
    const QString vaId = qryProduktVare->FieldByName(QStringLiteral("Va_ID"))->AsString();
    const QString variant = QStringLiteral("Varenummer: %1 Navn: %2")
                                .arg(vaId, qryProduktVare->FieldByName(QStringLiteral("Va_Navn"))->AsString());
    const QString product = Text(qryProdukt, "P_Id") + QLatin1Char(' ') + Text(qryProdukt, "P_Navn");
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du fjerne kobling mellom varianten (%1) og produktet (%2) ?").arg(variant, product),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    kRemoveVariant.Exec({{QStringLiteral("Va_ID"), vaId}});
    ostrel::lookups::TablesChanged({QStringLiteral("Vare")}); // the product's list of variants
    if (VaId().compare(vaId, Qt::CaseInsensitive) == 0)
        Vare->Refresh(); // the shown article has no product any more
    qryProduktVare->Close();
    qryProduktVare->Open();
}

// Deletes the product with all its articles directly in the database, without the API marking used
// for a single article. If the statement fails, the method returns before touching the open
// dataset.
void TArticleModel::DeleteProduct()
{
    const QString product = ProductId();
    if (product.isEmpty())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette produktet med alle tilhørende varianter?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    try {
        kDeleteProduct.Exec({{QStringLiteral("P_Id"), product}});
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Produktet ble ikke slettet. Sjekk at ingen varianter har beholdning"));
        return;
    }
    ShowInformation(QStringLiteral("Produktet er slettet"));
    // The shown article went with the product, so the dataset is reopened instead of refreshed on
    // a row that is gone. The reset makes sure whatever comes up next is announced, even an empty
    // list.
    FShownVaId.reset();
    Vare->Close();
    Vare->Open();
}
