/*
 * Keeps one supplier row and the rules around it as handlers of the dataset's events. A new record
 * is given its number and profile from small named statements, a save is checked step by step in
 * BeforePost, and a delete is asked about first. The handlers work on the same Leverandor dataset
 * and stop an operation by throwing or by calling Abort.
 */
#include "leverandormodel.h"

#include "tleverandorformrules.h"

#include "api/client/apiwrapper.h"
#include "api/models/bankwarehousemodels.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"

using namespace ostrel::purchasing;

namespace {

// The max with coalesce gives a value even when Innstillinger has no row: 0, which AutoNumber
// reads as off.
const TStatement kAutoNummer{{.Name = "TLeverandorForm.AutoNummer",
                              .SQL = "select coalesce(max(In_AutoLe_Id), 0) from Innstillinger"}};
// The comparison in the SQL turns the integer parameter into the truth value the function takes:
// NewRecord sends 1, NextFreeNumber sends 0.
const TStatement kNyttNummer{{.Name = "TLeverandorForm.NyttNummer", .SQL = "select dbo.NyttLeverandorNummer(:MedAvdeling <> 0)",
                              .Params = {{"MedAvdeling", TParamType::Integer}}}};
const TStatement kHovedProfil{{.Name = "TLeverandorForm.HovedProfil",
                               .SQL = "select k.Ku_Pro_ID from Innstillinger i join Kunde k on k.Ku_ID = i.In_Hoved_Ik_Ku_ID limit 1"}};
const TStatement kNummerIBruk{{.Name = "TLeverandorForm.NummerIBruk", .SQL = "select count(*) from Leverandor where Le_ID = :Le",
                               .Params = {{"Le", TParamType::Integer}}}};

} // namespace

TLeverandorModel::TLeverandorModel(QObject* parent)
    : TRecordModel(parent),
      Leverandor(Declare({.Name = "Leverandor",
                          .SQL = "select Leverandor.*\nfrom Leverandor\norder by Le_ID",
                          .UpdatingTable = "Leverandor",
                          .KeyFields = {"Le_ID"},
                          // written by the database with every save
                          .ReadOnlyFields = {"Le_InsDato", "Le_InsBruker", "Le_UpdDato", "Le_UpdBruker"},
                          .Events = {.BeforePost = [this](TDataSet&) { BeforePost(); },
                                     .BeforeDelete = [this](TDataSet&) { BeforeDelete(); },
                                     .OnNewRecord = [this](TDataSet&) { NewRecord(); }}}))
{
}

bool TLeverandorModel::Inserting() const
{
    return Leverandor->Active() && Leverandor->State() == TDataSetState::dsInsert;
}

// The number is read from the row itself, so during an insert this gives what has been entered so
// far, before anything is saved.
int TLeverandorModel::LeId() const
{
    if (!Leverandor->Active() || Leverandor->IsEmpty())
        return -1;
    const QVariant id = Leverandor->FieldByName(QStringLiteral("Le_ID"))->Value();
    return id.isNull() ? -1 : id.toInt();
}

bool TLeverandorModel::AutoNumber() const
{
    return kAutoNummer.Value().toInt() != 0;
}

TFaultList TLeverandorModel::Check() const
{
    const auto f = [this](const char* n) { return Leverandor->FieldByName(QLatin1String(n)); };
    return CheckLeverandorBeforeSave({.LeId = f("Le_ID")->Value(), .Navn = f("Le_Navn")->AsString(), .ProId = f("Le_Pro_ID")->Value()});
}

// Without automatic numbering Le_ID is not set here and has to be entered before the save. If the
// main department's customer is not found, the profile comes back null and the field is left
// alone.
void TLeverandorModel::NewRecord()
{
    if (AutoNumber())
        Leverandor->FieldByName(QStringLiteral("Le_ID"))->SetValue(kNyttNummer.Value({{QStringLiteral("MedAvdeling"), 1}}));
    const QVariant profil = kHovedProfil.Value();
    if (!profil.isNull())
        Leverandor->FieldByName(QStringLiteral("Le_Pro_ID"))->SetValue(profil);
}

// Works only on a supplier being inserted; an existing one keeps its number.
void TLeverandorModel::NextFreeNumber()
{
    if (!Inserting())
        return;
    Leverandor->FieldByName(QStringLiteral("Le_ID"))->SetValue(kNyttNummer.Value({{QStringLiteral("MedAvdeling"), 0}}));
}

void TLeverandorModel::BeforePost()
{
    // The card's own checks ran before (CheckRecord); a save from elsewhere gets them here.
    if (const TFaultList faults = Check(); !faults.isEmpty())
        throw Exception(faults.first().Message);
    TField* nr = Leverandor->FieldByName(QStringLiteral("Le_ID"));
    // Counted only for an insert. On an edit the supplier's own row would be found, the count
    // would be 1, and every save would be refused.
    if (Inserting() && kNummerIBruk.Value({{QStringLiteral("Le"), nr->Value()}}).toInt() > 0)
        throw Exception(QStringLiteral("Leverandørnummer %1 er allerede i bruk. Velg et annet nummer.").arg(nr->AsInteger()));
    TField* iban = Leverandor->FieldByName(QStringLiteral("Le_Iban"));
    // An IBAN of only blanks is stored as null, and a field that is null already is not touched.
    // Otherwise the service is asked only when the row is new or the IBAN has changed, so that a
    // change of address does not bring up the question about an old IBAN again.
    if (iban->AsString().trimmed().isEmpty()) {
        if (!iban->IsNull())
            iban->Clear();
    } else if ((Inserting() || iban->Value() != iban->OldValue()) && !IbanAccepted(iban->AsString().trimmed())) {
        // The user has just answered no to the question in IbanAccepted, so the save stops without
        // a further message.
        Abort();
    }
}

bool TLeverandorModel::IbanAccepted(const QString& ibanText) const
{
    TapiWrapper* api = TapiWrapper::Instance();
    if (!api || !api->Available())
        return true; // without the service the IBAN is saved untested
    auto request = std::make_shared<TapiIbanQueryRequest>();
    request->SetbankAccount(TNullable<QString>(ibanText));
    // The save waits here for the answer, because BeforePost must decide before the row is
    // written.
    const auto answer = TapiWrapper::WaitAndFree(api->Iban().BeginValidateBankAccount(request));
    // No answer at all lets the save go on, as an unavailable service does; only an answer that
    // reports failure leads to the question.
    if (!answer || answer->GetSuccess())
        return true;
    const QString error = answer->GetErrorMessage().HasValue() ? answer->GetErrorMessage().Value().trimmed() : QString();
    return Confirm(QStringLiteral("Kontroll av IBAN returnerte følgende feil: %1. Vil du lagre likevel?").arg(error), TModalResult::mrNo);
}

// Called by the dataset before the row is removed; Abort keeps the row when the answer is no.
void TLeverandorModel::BeforeDelete()
{
    if (!Confirm(QStringLiteral("Er du sikker på at du vil slette leverandøren \n%1 ?")
                     .arg(Leverandor->FieldByName(QStringLiteral("Le_Navn"))->AsString().trimmed()),
                 TModalResult::mrNo))
        Abort();
}
