#include "tkundeform.h"

#include "ui_tkundeform.h"

#include "kundenummer.h"
#include "tfrmnyttpoststed.h"
#include "tkundekortfaner.h"
#include "tkundeformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>

using namespace ostrel::customers;
using ostrel::db::kMainConnection;

namespace {

// Every column the card reads and writes; no rows until the base loads them by key.
const QString kKundeSql = QStringLiteral("select Kunde.*\nfrom Kunde\norder by Ku_ID");

QString Text(const TDataSet* d, const char* field)
{
    const TField* f = d->FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

} // namespace

TKundeForm::TKundeForm() : ui(new Ui::TKundeForm)
{
    SetupForm(*ui);
    const QList<TDataSet*> sets =
        BuildDataSets(this, {{.Name = "Kunde",
                              .SQL = kKundeSql,
                              .UpdatingTable = "Kunde",
                              .KeyFields = {"Ku_ID"},
                              .Events = {.BeforePost = [this](TDataSet&) { KundeBeforePost(); },
                                         .AfterPost = [this](TDataSet&) { KundeAfterPost(); },
                                         .BeforeDelete = [this](TDataSet&) { KundeBeforeDelete(); },
                                         .OnNewRecord = [this](TDataSet&) { KundeNewRecord(); },
                                         .AfterScroll = [this](TDataSet&) { KundeDataChange(); }}}});
    Kunde = sets[0];
    SetDescription({.MainDataSet = "Kunde", .MainTable = "Kunde", .IdFieldname = "Ku_ID", .LookupFieldname = "Ku_Navn",
                    .Windowed = true});

    ui->rgKu_Type->addItem(QStringLiteral("Intern"), ktIntern);
    ui->rgKu_Type->addItem(QStringLiteral("Ekstern"), ktEkstern);
    ui->rgKu_Type->addItem(QStringLiteral("Internett"), ktInternett);
    using ostrel::ui::FillLookupCombo;
    FillLookupCombo(ui->cbKu_La_ID, QStringLiteral("select La_ID, La_Navn from Land order by La_Navn"));
    FillLookupCombo(ui->cbKu_Pi_ID, QStringLiteral("select Pi_ID, Pi_Navn from Priskategori order by Pi_Navn"));
    FillLookupCombo(ui->cbKu_Bb_ID, QStringLiteral("select Bb_ID, Bb_Navn from Betalingsbetingelse order by Bb_Navn"));
    FillLookupCombo(ui->cbKu_Lb_Id, QStringLiteral("select Lb_ID, Lb_Navn from Leveringsbetingelse order by Lb_Navn"));
    FillLookupCombo(ui->cbKu_Pro_ID, QStringLiteral("select Pro_ID, Pro_Navn from Profil order by Pro_Navn"));
    FillLookupCombo(ui->cbKu_Kav_Id, QStringLiteral("select Kav_Id, Kav_Navn from KundeAvtale order by Kav_Navn"));

    Faner = new TKundeKortFaner(this, ui->cxpcKundeTop, Kunde);
    ui->layKundeForm->addWidget(Faner, 1);

    connect(ui->btnNyttPoststed, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { NyttPoststed(); }));
    connect(Kunde, &TDataSet::recordChanged, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::currentChanged, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::stateChanged, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::dataReset, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::fieldChanged, this, [this](TField* f) { ostrel::ui::RunGuarded([this, f] { FieldChanged(f); }); });
}

TKundeForm::~TKundeForm() = default;

void TKundeForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    Prev_Ku_Id = -1;
    LastInsertKu_Id = -1;
    Last_La_Id_Modified = StandardValue("Sv_La_Id").toString();
    if (Last_La_Id_Modified.trimmed().isEmpty())
        Last_La_Id_Modified = dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO");
    if (!Kunde->Active())
        Kunde->Open();
    KundeDataChange();
}

QVariant TKundeForm::StandardValue(const char* field) const
{
    if (!dmDataModul || !dmDataModul->qryStandardVerdi || !dmDataModul->qryStandardVerdi->Active() ||
        dmDataModul->qryStandardVerdi->IsEmpty())
        return {};
    const TField* f = dmDataModul->qryStandardVerdi->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

// --- following the customer ----------------------------------------------------------------

QString TKundeForm::PoststedNavn() const
{
    const QString po = Text(Kunde, "Ku_Po_ID").trimmed();
    const QString la = Text(Kunde, "Ku_La_ID").trimmed();
    if (po.isEmpty() || la.isEmpty())
        return {};
    return TDataSet::SelectValue(kMainConnection,
                                 QStringLiteral("select Po_Navn from Poststed where Po_ID = :Po and Po_La_ID = :La"),
                                 {{QStringLiteral("Po"), po}, {QStringLiteral("La"), la}})
        .toString();
}

void TKundeForm::ShowPoststed()
{
    ui->lblPo_Navn->setText(Kunde->Active() && (!Kunde->IsEmpty() || Kunde->State() == TDataSetState::dsInsert)
                                ? PoststedNavn()
                                : QString());
}

void TKundeForm::KundeDataChange()
{
    if (!Kunde->Active())
        return;
    const bool inserting = Kunde->State() == TDataSetState::dsInsert;
    if (!Kunde->IsEmpty() || inserting)
        SetCaption(CustomerCaption(inserting, Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), Text(Kunde, "Ku_Navn")));
    const int kuId = Kunde->IsEmpty() && !inserting ? -1 : Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    const bool blocked = !Kunde->IsEmpty() && Kunde->FieldByName(QStringLiteral("Ku_Sperret"))->AsBoolean();
    ui->cxpcKundeTop->setTabToolTip(0, blocked ? QStringLiteral("Kunden er sperret") : QString());
    ui->lblSperret->setVisible(blocked);
    const QString notes = Text(Kunde, "Ku_DivInfo");
    const int diverse = ui->cxpcKundeTop->indexOf(ui->tsDiverse);
    ui->cxpcKundeTop->setTabText(diverse, notes.trimmed().isEmpty()
                                              ? QStringLiteral("Diverse")
                                              : QStringLiteral("Diverse (%1)").arg(notes.split(QLatin1Char('\n')).size()));
    ui->rgKu_Type->setEnabled(kuId == 0);
    ui->edtKu_ID->setReadOnly(!inserting);
    ShowPoststed();
    Prev_Ku_Id = kuId;
}

void TKundeForm::FieldChanged(TField* field)
{
    if (!field || Kunde->State() == TDataSetState::dsBrowse)
        return;
    const QString name = field->FieldName().toLower();
    if (name == QLatin1String("ku_la_id")) {
        Last_La_Id_Modified = field->AsString();
        ShowPoststed();
    } else if (name == QLatin1String("ku_po_id")) {
        ShowPoststed();
    } else if (name == QLatin1String("ku_type") || name == QLatin1String("ku_navn") || name == QLatin1String("ku_divinfo") ||
               name == QLatin1String("ku_sperret")) {
        KundeDataChange();
    }
}

// A postcode made in the dialog becomes the customer's, with its country.
void TKundeForm::NyttPoststed()
{
    std::unique_ptr<TfrmNyttpoststed> dialog(CreateForm<TfrmNyttpoststed>());
    if (!dialog->Execute(Text(Kunde, "Ku_La_ID")))
        return;
    if (Kunde->State() == TDataSetState::dsBrowse)
        Kunde->Edit();
    Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->SetValue(dialog->LaId());
    Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->SetValue(dialog->PoId());
    ShowPoststed();
}

// --- new customers ---------------------------------------------------------------------------

void TKundeForm::KundeNewRecord()
{
    const auto set = [this](const char* f, const QVariant& v) { Kunde->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    ui->cxpcKundeTop->setCurrentWidget(ui->tsKundeOpplysninger);
    set("Ku_ID", 0);
    set("Ku_Epost_Faktura_Format", 0);
    const QVariant type = StandardValue("Sv_Kundetype");
    set("Ku_Type", type.isNull() ? QVariant(int(ktInternett)) : type);
    set("Ku_OverTilRegnskap", 1);
    set("Ku_Sperret", 0);
    set("Ku_Renteberegnes", 1);
    set("Ku_Purres", 1);
    set("Ku_FjernGebyr", 0);
    set("Ku_La_ID", Last_La_Id_Modified);
    const std::pair<const char*, const char*> defaults[] = {
        {"Ku_Pi_ID", "Sv_Pi_ID"}, {"Ku_Bb_ID", "Sv_Bb_ID"}, {"Ku_Lb_Id", "Sv_Lb_ID"}, {"Ku_Pro_ID", "Sv_Pro_ID"}};
    for (const auto& [field, standard] : defaults)
        if (const QVariant v = StandardValue(standard); !v.isNull() && !v.toString().trimmed().isEmpty())
            set(field, v);
    const QString user = TDataSet::SelectValue(kMainConnection, QStringLiteral("select GetCurrentUser()")).toString();
    const QVariant now = TDataSet::SelectValue(kMainConnection, QStringLiteral("select localtimestamp"));
    set("Ku_InsBruker", user);
    set("Ku_UpdBruker", user);
    set("Ku_InsDato", now);
    set("Ku_UpdDato", now);
    set("Ku_MvaBeregnes", IsVatPresent(QSqlDatabase::database(kMainConnection, false)) ? 1 : 0);
    ui->rgKu_Type->setEnabled(true);
    if (ui->edtKu_Navn->isVisible())
        ui->edtKu_Navn->setFocus();
}

// --- saving -----------------------------------------------------------------------------------

void TKundeForm::CheckRecord(TFaultCollector& faults)
{
    TKundeSaveInput in;
    in.Type = Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger();
    in.KuId = Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    in.Inserting = Kunde->State() == TDataSetState::dsInsert;
    in.AutoNumber = dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_AutoKu_Id")).toBool();
    in.Navn = Text(Kunde, "Ku_Navn");
    in.LaId = Text(Kunde, "Ku_La_ID");
    in.PoId = Text(Kunde, "Ku_Po_ID");
    in.PoststedFound = !PoststedNavn().isEmpty();
    in.PiId = Text(Kunde, "Ku_Pi_ID");
    in.BbId = Text(Kunde, "Ku_Bb_ID");
    in.LbId = Text(Kunde, "Ku_Lb_Id");
    in.ProId = Text(Kunde, "Ku_Pro_ID");
    in.EpostFaktura = Text(Kunde, "Ku_Epost_Faktura");
    in.EpostPakkseddel = Text(Kunde, "Ku_Epost_Pakkseddel");
    in.EpostOrdrebekreftelse = Text(Kunde, "Ku_Epost_Ordrebekreftelse");
    in.OneInvoiceFormatOnly = dmDataModul && (dmDataModul->IsSorvex() || dmDataModul->IsFennik());
    in.FakturaFormat = Text(Kunde, "Ku_Epost_Faktura_Format");
    if (const QVariant kav = Kunde->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value(); !kav.isNull())
        in.AgreementSingleOrdersOnly =
            TDataSet::SelectValue(kMainConnection,
                                  QStringLiteral("select coalesce(max(t.Kavt_KunPaaEnkeltOrdre), 0) from KundeAvtale a "
                                                 "join KundeAvtaleType t on t.Kavt_Id = a.Kav_Kavt_Id where a.Kav_Id = :Kav"),
                                  {{QStringLiteral("Kav"), kav}})
                .toInt() != 0;
    faults.Add(CheckCustomerBeforeSave(in));
}

void TKundeForm::KundeBeforePost()
{
    const auto field = [this](const char* f) { return Kunde->FieldByName(QString::fromLatin1(f)); };
    const bool inserting = Kunde->State() == TDataSetState::dsInsert;
    const int type = field("Ku_Type")->AsInteger();
    if (inserting && type != ktIntern && field("Ku_ID")->AsInteger() == 0) {
        // Only reached with automatic numbering: the checks refuse a missing number otherwise.
        try {
            field("Ku_ID")->SetValue(NewCustomerNumber(kMainConnection, type));
        } catch (const std::exception&) {
            ShowError(QStringLiteral("Klarte ikke å tildele kundenummer."));
            Abort();
        }
    }
    LastInsertKu_Id = field("Ku_ID")->AsInteger();
    for (const char* list : {"Ku_Epost_Faktura", "Ku_Epost_Pakkseddel", "Ku_Epost_Ordrebekreftelse"})
        if (!field(list)->IsNull())
            field(list)->SetValue(WithoutSpaces(field(list)->AsString()));
    if (inserting) {
        const QString home = dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO");
        const TVatQuestion q =
            VatQuestion(type, Text(Kunde, "Ku_La_ID"), home, field("Ku_MvaBeregnes")->AsBoolean(),
                        IsVatPresent(QSqlDatabase::database(kMainConnection, false)));
        if (q != TVatQuestion::None) {
            switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, VatQuestionText(q),
                                  {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
            case TModalResult::mrYes: field("Ku_MvaBeregnes")->SetValue(q == TVatQuestion::TurnOn ? 1 : 0); break;
            case TModalResult::mrNo: break;
            default: Abort();
            }
        }
    }
    field("Ku_UpdBruker")->SetValue(TDataSet::SelectValue(kMainConnection, QStringLiteral("select GetCurrentUser()")));
    field("Ku_UpdDato")->SetValue(TDataSet::SelectValue(kMainConnection, QStringLiteral("select localtimestamp")));
    LastPostWasInsert = inserting;
}

void TKundeForm::KundeAfterPost()
{
    // The standard agreement's membership; the customer's other memberships stay as they are.
    const QVariant kav = Kunde->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value();
    if (!kav.isNull())
        TDataSet::Exec(kMainConnection,
                       QStringLiteral("insert into KundeAvtaleKunde (Kak_Ku_ID, Kak_Kav_Id, Kak_FraDato) "
                                      "values (:Ku, :Kav, localtimestamp) on conflict do nothing"),
                       {{QStringLiteral("Ku"), LastInsertKu_Id}, {QStringLiteral("Kav"), kav}});
    if (LastPostWasInsert) {
        Prev_Ku_Id = -1;
        FindByPK(LastInsertKu_Id, RecentSearchToken);
    }
    KundeDataChange();
}

// --- deleting -----------------------------------------------------------------------------------

void TKundeForm::KundeBeforeDelete()
{
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du slette kunden ? NB! Data i alle tilhørende tabeller vil også slettes!"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("ER DU HELT SIKKER ?"), {TModalResult::mrYes, TModalResult::mrNo},
                      TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
}
