/*
 * Lets the user edit one article's rows in Varealias in a modal grid. Execute sets the article and
 * opens qryVareAlias; from then on the grid, the buttons and Generer all work through that
 * dataset, so its events see every change. BeforePost checks a row for an empty or already used
 * number, and after a post or delete MarkArticleChanged stamps the article. FVa_Id ties it
 * together: it selects the rows, fills new ones and names the article to stamp.
 */
#include "tandrevarenrform.h"

#include "ui_tandrevarenrform.h"

#include "ean13rules.h"
#include "tfrmgenereeandlg.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QPushButton>

using ostrel::db::kMainConnection;

namespace {

// A new row has no old number; coalesce turns that null into '', which matches no entered number,
// so nothing is left out. "is distinct from" makes a row without a description count as another
// kind of code, where "<>" would give null and drop it. Example: number 123 as LEVNR on an article
// of a different supplier is no hit, but 123 as EAN13 on that article is one.
const TStatement kDuplicate{{.Name = "TAndreVarenrForm.Duplikat",
                             .SQL = R"(select a.Vr_Va_ID
from Varealias a
where a.Vr_ID = :Vr_ID
  and not (a.Vr_Va_ID = :Va_ID and a.Vr_ID = coalesce(:Old_Vr_ID, ''))
  and ((a.Vr_Navn = 'LEVNR' and a.Vr_Va_ID <> :Va_ID
        and exists (select 1 from Vare x join Vare y on y.Va_Le_ID = x.Va_Le_ID
                     where x.Va_ID = a.Vr_Va_ID and y.Va_ID = :Va_ID))
       or a.Vr_Navn is distinct from 'LEVNR')
order by a.Vr_Va_ID
limit 1)",
                             .Params = {{"Vr_ID", TParamType::Text}, {"Va_ID", TParamType::Text}, {"Old_Vr_ID", TParamType::Text}}}};
const TStatement kStamp{{.Name = "TAndreVarenrForm.Endringsstempel",
                         .SQL = "update Vare set Va_UpdDato = localtimestamp, Va_UpdBruker = GetCurrentUser() where Va_ID = "
                                ":Va_ID",
                         .Params = {{"Va_ID", TParamType::Text}}}};

const QString kAliasSql =
    QStringLiteral("select Vr_Va_ID, Vr_ID, Vr_Navn, Vr_UpdBruker, Vr_UpdDato from Varealias where Vr_Va_ID = :Va_ID order by Vr_ID");
const QString kInsertSql = QStringLiteral(
    "insert into Varealias (Vr_Va_ID, Vr_ID, Vr_Navn, Vr_UpdBruker, Vr_UpdDato) "
    "values (:Vr_Va_ID, :Vr_ID, :Vr_Navn, GetCurrentUser(), localtimestamp)");
// The number is part of the key and can be edited, so the row is found by its old values: changing
// 123 to 456 must search for 123.
const QString kUpdateSql = QStringLiteral(
    "update Varealias set Vr_ID = :Vr_ID, Vr_Navn = :Vr_Navn, Vr_UpdBruker = GetCurrentUser(), "
    "Vr_UpdDato = localtimestamp where Vr_Va_ID = :Old_Vr_Va_ID and Vr_ID = :Old_Vr_ID");
const QString kDeleteSql = QStringLiteral("delete from Varealias where Vr_Va_ID = :Old_Vr_Va_ID and Vr_ID = :Old_Vr_ID");

// The article that already has the number: a supplier number of another article of the same
// supplier, or any other kind of code on any article. The row being edited is left out.

} // namespace

TAndreVarenrForm::TAndreVarenrForm(QWidget* parent) : TfrmGenericForm(parent), ui(new Ui::TAndreVarenrForm)
{
    qryVareAlias = BuildDataSet(this, {.Name = "qryVareAlias",
                                       .SQL = kAliasSql,
                                       .ReadOnlyFields = {"Vr_UpdBruker", "Vr_UpdDato"},
                                       .InsertSQL = kInsertSql,
                                       .UpdateSQL = kUpdateSql,
                                       .DeleteSQL = kDeleteSql,
                                       .Events = {.BeforePost = [this](TDataSet&) { BeforePost(); },
                                                  .AfterPost = [this](TDataSet&) { MarkArticleChanged(); },
                                                  .AfterDelete = [this](TDataSet&) { MarkArticleChanged(); },
                                                  .OnNewRecord = [this](TDataSet& d) {
                                                      d.FieldByName(QStringLiteral("Vr_Va_ID"))->SetValue(FVa_Id);
                                                  }}});
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    TGridView* view = ui->viewVareAlias;
    for (const auto& [field, caption] : {std::pair{"Vr_ID", "Varenummer"}, std::pair{"Vr_Navn", "Beskrivelse av varenr."}})
        view->CreateColumn(QStringLiteral("viewVareAlias") + QString::fromLatin1(field), QString::fromLatin1(field))
            ->SetCaption(QString::fromUtf8(caption));
    // BeforePost and Generer report by throwing, and Qt does not support exceptions that leave a
    // slot, so every button runs through Guarded.
    const auto guarded = [this](QPushButton* b, std::function<void()> run) {
        connect(b, &QPushButton::clicked, this, ostrel::ui::Guarded(std::move(run)));
    };
    guarded(ui->btnNy, [this] {
        qryVareAlias->Append();
        ui->viewVareAlias->setFocus();
    });
    guarded(ui->btnSlett, [this] {
        if (qryVareAlias->Active() && !qryVareAlias->IsEmpty())
            qryVareAlias->Delete();
    });
    guarded(ui->btnGenerer, [this] { Generer(); });
    guarded(ui->btnOppsett, [] { TfrmGenererEanDlg::Execute(); });
    // A row still being edited is settled first. If its check throws, the modal result is not set
    // and the window stays open with the row.
    guarded(ui->btnLukk, [this] {
        qryVareAlias->CheckBrowseMode();
        SetModalResult(TModalResult::mrOk);
    });
}

TAndreVarenrForm::~TAndreVarenrForm() = default;

// The parameter takes effect when the query is opened, so the dataset is closed and opened again
// around the change.
void TAndreVarenrForm::SetVa_Id(const QString& vaId)
{
    FVa_Id = vaId;
    qryVareAlias->Close();
    qryVareAlias->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryVareAlias->Open();
}

void TAndreVarenrForm::Execute(const QVariant& vaId)
{
    SetVa_Id(vaId.toString());
    ShowModal();
}

// Runs before each insert and update. An empty number always stops the row; a number in use only
// asks, because the same code may be wanted on two articles.
void TAndreVarenrForm::BeforePost()
{
    const QString number = qryVareAlias->FieldByName(QStringLiteral("Vr_ID"))->AsString().trimmed();
    if (number.isEmpty())
        throw Exception(QStringLiteral("Du må oppgi et varenummer"));
    // Without the old number, an edit that only changes the description would find its own row and
    // ask about it.
    const QVariant old = qryVareAlias->State() == TDataSetState::dsInsert
                             ? QVariant()
                             : qryVareAlias->FieldByName(QStringLiteral("Vr_ID"))->OldValue();
    const QVariant other = kDuplicate.Value({{QStringLiteral("Vr_ID"), number}, {QStringLiteral("Va_ID"), FVa_Id},
                                             {QStringLiteral("Old_Vr_ID"), old}});
    if (other.isNull())
        return;
    // Anything but Yes ends in Abort, which breaks off the post before the row is written.
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Dette nummeret er allerede knyttet til varenummer %1. Vil du likevel legge det til på "
                                     "denne varen?")
                          .arg(other.toString()),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
}

// The numbers lie in their own table, so a change there would otherwise leave the date and user on
// the article row as they were.
void TAndreVarenrForm::MarkArticleChanged()
{
    kStamp.Exec({{QStringLiteral("Va_ID"), FVa_Id}});
}

void TAndreVarenrForm::Generer()
{
    const int n = dmDataModul->GetID(QStringLiteral("EAN13")); // the series moves on even if the row is not kept
    // An empty code means that prefix and number do not fit in the 12 digits before the check
    // digit. A prefix of 7 digits leaves room for 5, so number 99999 fits and 100000 does not.
    // This is tested before the dataset is touched, so a failure adds no row.
    const QString code = ostrel::articles::Ean13Code(dmDataModul->SettingValue(QStringLiteral("In_EanStamme")).toString(), n);
    if (code.isEmpty())
        throw Exception(QStringLiteral("Prefiks og løpenummer gir mer enn 12 siffer foran sjekksifferet, så koden blir ikke "
                                       "en gyldig EAN-13. Rett prefikset under \"Oppsett...\"."));
    // A row already begun with the New button is filled in; appending again would start a second
    // one.
    if (qryVareAlias->State() != TDataSetState::dsInsert)
        qryVareAlias->Append();
    qryVareAlias->FieldByName(QStringLiteral("Vr_ID"))->SetValue(code);
    qryVareAlias->FieldByName(QStringLiteral("Vr_Navn"))->SetValue(QStringLiteral("EAN13"));
    // Goes through BeforePost like a typed number, so a generated code that is already in use also
    // asks first.
    qryVareAlias->Post();
}
