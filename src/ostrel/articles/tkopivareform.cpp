/*
 * Copies an article to a new number, if wanted under a new product, with chosen colour, size,
 * attributes, prices and an EAN code. SetVa_ID loads the source article and its choices; Ok checks
 * the input and runs the copy. The database function KopierVare does the main work, prices go in
 * the same transaction, and the EAN code follows after the commit. Both KopierVare methods end by
 * calling SetVa_ID with the new number, so FVa_ID then names the copy. Without the attribute
 * register the choice lists stay empty.
 */
#include "tkopivareform.h"

#include "ui_tkopivareform.h"

#include "articlenumbers.h"
#include "ean13rules.h"
#include "tfrmgenereeandlg.h"
#include "tfrmledigeproduktid.h"
#include "tkopivareformrules.h"
#include "tvareformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/statements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

// to_regclass gives null instead of an error for a table that does not exist, so this can run on a
// database without the register.
const TStatement kAttributeRegister{{.Name = "TKopiVareForm.AttributtregisterFinnes",
                                     .SQL = "select to_regclass('AttributtGruppeMedlem')"}};
// The inner joins give no rows for an article without a product or a product whose group has no
// member of the asked type; SetVa_ID then hides that list.
const TStatement kAttributeValues{{.Name = "TKopiVareForm.Attributtverdier",
                                   .SQL = R"(select distinct av.Av_Id as ID, av.Av_Navn as Navn,
       av.Av_VarenrTekst as Kode, agm.Agm_VarenavnPrioriet as Prioritet
from Vare va
join Produkt p on p.P_Id = va.Va_P_ID
join AttributtGruppeMedlem agm on agm.Agm_Agr_Id = p.P_Agr_Id and agm.Agm_Type = :Type
join AttributtVerdi av on av.Av_A_Id = agm.Agm_A_Id
where va.Va_ID = :Va_ID
order by av.Av_Navn)",
                                   .Params = {{"Type", TParamType::Integer}, {"Va_ID", TParamType::Text}}}};
// Lists the attributes the article has values for, once each however many values there are. Colour
// and size (types 0 and 1) are left out, having lists of their own. An attribute outside the
// product's group is kept by the left joins: its Agm_Type is null, counts as 2 and passes.
const TStatement kAttributes{{.Name = "TKopiVareForm.Attributter",
                              .SQL = R"(select distinct a.A_ID, a.A_Navn
from VareAttributt vat
join AttributtVerdi av on av.Av_Id = vat.Vat_Av_ID
join Attributt a on a.A_ID = av.Av_A_Id
join Vare va on va.Va_ID = vat.Vat_Va_Id
left join Produkt p on p.P_Id = va.Va_P_ID
left join AttributtGruppeMedlem agm on agm.Agm_Agr_Id = p.P_Agr_Id and agm.Agm_A_Id = a.A_ID
where vat.Vat_Va_Id = :Va_ID and coalesce(agm.Agm_Type, 2) = 2
order by a.A_Navn)",
                              .Params = {{"Va_ID", TParamType::Text}}}};
const TStatement kNextProductNumber{{.Name = "TKopiVareForm.NesteProduktnummer",
                                     .SQL = "select P_Id from sp_GetNextProductNumber(0, :Lengde)",
                                     .Params = {{"Lengde", TParamType::Integer}}}};
const TStatement kCopyArticle{{.Name = "TKopiVareForm.KopierVare",
                               .SQL = "select KopierVare(:Va_ID, :Ny_Va_Id, :KopierDimensjoner, :KopierBeskrivelser, :Farge, "
                                      ":Storrelse, :KopierAttributter, :KopierSymboler, :Ny_P_ID, :Ny_P_Navn, :KopierTollinfo, "
                                      ":KopierVaremarked)",
                               .Params = {{"Va_ID", TParamType::Text}, {"Ny_Va_Id", TParamType::Text},
                                          {"KopierDimensjoner", TParamType::Boolean}, {"KopierBeskrivelser", TParamType::Boolean},
                                          {"Farge", TParamType::Integer}, {"Storrelse", TParamType::Integer},
                                          {"KopierAttributter", TParamType::Text}, {"KopierSymboler", TParamType::Boolean},
                                          {"Ny_P_ID", TParamType::Text}, {"Ny_P_Navn", TParamType::Text},
                                          {"KopierTollinfo", TParamType::Boolean}, {"KopierVaremarked", TParamType::Boolean}}}};
// The order matters: the second insert copies just Ps_Prisen and Ps_ValutaPris, and the update
// after it fills the calculation columns too, also for the rows just inserted. If the source has
// price categories 1 and 2 and the new article has 1, category 2 is inserted and then both are
// updated. Rows the new article already has in Varekostpris stay as they are, as no update follows
// there.
const TStatement kCopyPrices{{.Name = "TKopiVareForm.KopierPriser",
                              .SQL = R"(
insert into Varekostpris (Vak_Va_Id, Vak_Vakt_id, Vak_Prisinn, Vak_Kostpris, Vak_Kurs, Vak_Toll, Vak_Diversekost,
                          Vak_SalgsprisPaaslag)
select :Ny_Va_Id, k.Vak_Vakt_id, k.Vak_Prisinn, k.Vak_Kostpris, k.Vak_Kurs, k.Vak_Toll, k.Vak_Diversekost,
       k.Vak_SalgsprisPaaslag
  from Varekostpris k
 where k.Vak_Va_Id = :Va_ID
   and not exists (select 1 from Varekostpris n where n.Vak_Va_Id = :Ny_Va_Id and n.Vak_Vakt_id = k.Vak_Vakt_id);
insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris)
select :Ny_Va_Id, p.Ps_Pi_ID, p.Ps_Prisen, p.Ps_ValutaPris
  from Pris p
 where p.Ps_Va_ID = :Va_ID
   and not exists (select 1 from Pris n where n.Ps_Va_ID = :Ny_Va_Id and n.Ps_Pi_ID = p.Ps_Pi_ID);
update Pris n
   set Ps_Prisen = p.Ps_Prisen, PS_KalkylePris = p.PS_KalkylePris, PS_KalkylePris2 = p.PS_KalkylePris2,
       PS_Kalkylepris3 = p.PS_Kalkylepris3, Ps_ValutaPris = p.Ps_ValutaPris,
       PS_KalkyleValutaPris = p.PS_KalkyleValutaPris, PS_KalkyleValutaPris2 = p.PS_KalkyleValutaPris2,
       PS_KalkyleValutaPris3 = p.PS_KalkyleValutaPris3
  from Pris p
 where p.Ps_Va_ID = :Va_ID and n.Ps_Va_ID = :Ny_Va_Id and n.Ps_Pi_ID = p.Ps_Pi_ID;)",
                              .Params = {{"Ny_Va_Id", TParamType::Text}, {"Va_ID", TParamType::Text}}}};
const TStatement kHasEan{{.Name = "TKopiVareForm.HarEan",
                          .SQL = "select exists (select 1 from Varealias where Vr_Va_ID = :Va_ID and Vr_Navn = 'EAN13')",
                          .Params = {{"Va_ID", TParamType::Text}}}};
const TStatement kCreateEan{{.Name = "TKopiVareForm.LagEan",
                             .SQL = "insert into Varealias (Vr_Va_ID, Vr_ID, Vr_Navn, Vr_UpdBruker, Vr_UpdDato) values "
                                    "(:Va_ID, :Vr_ID, 'EAN13', GetCurrentUser(), localtimestamp)",
                             .Params = {{"Va_ID", TParamType::Text}, {"Vr_ID", TParamType::Text}}}};

// Values of the attribute group of the article's product, per member type (0 colour, 1 size);
// read only where the attribute register is part of the database.


// Prices of the source the new article lacks, then every shared category takes the source's.


bool AttributeRegisterPresent()
{
    return !kAttributeRegister.Value().isNull();
}

// Current reads the item data back by the same roles: the default role holds the ID, UserRole + 1
// the code and UserRole + 2 the priority. A change here must be made there too.
void FillChoices(QComboBox* combo, const QString& vaId, int type)
{
    combo->clear();
    if (!AttributeRegisterPresent())
        return;
    const std::unique_ptr<TDataSet> qRows =
        kAttributeValues.Open({{QStringLiteral("Type"), type}, {QStringLiteral("Va_ID"), vaId}});
    TDataSet& q = *qRows;
    for (; !q.Eof(); q.Next()) {
        combo->addItem(q.FieldByName(QStringLiteral("Navn"))->AsString(), q.FieldByName(QStringLiteral("ID"))->Value());
        const int i = combo->count() - 1;
        combo->setItemData(i, q.FieldByName(QStringLiteral("Kode"))->AsString(), Qt::UserRole + 1);
        combo->setItemData(i, q.FieldByName(QStringLiteral("Prioritet"))->Value(), Qt::UserRole + 2);
    }
    // A QComboBox selects its first item by itself when it is added; -1 undoes that, so a value
    // counts as chosen only when it has been picked.
    combo->setCurrentIndex(-1);
}

} // namespace

TKopiVareForm::TKopiVareForm(QWidget* parent) : TfrmGenericForm(parent), ui(new Ui::TKopiVareForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    ui->pnlProduct->setVisible(false);
    ui->lblAutoVa_IdMsg->setVisible(false);
    connect(ui->OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Ok(); }));
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(ui->chNewProduct, &QCheckBox::clicked, this, ostrel::ui::Guarded([this](bool on) { NewProductToggled(on); }));
    // These signals also fire when code changes the text or refills the lists, as SetVa_ID does.
    // BuildArticleNumber returns at once unless a new product is asked for.
    connect(ui->edProductNumber, &QLineEdit::textChanged, this, [this] { BuildArticleNumber(); });
    connect(ui->lcbColor, &QComboBox::currentIndexChanged, this, [this] { BuildArticleNumber(); });
    connect(ui->lcbSize, &QComboBox::currentIndexChanged, this, [this] { BuildArticleNumber(); });
    // An empty result keeps the number that is there. A new one fires textChanged, which rebuilds
    // the article number.
    connect(ui->btnFinnLedige, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                const QString number = TfrmLedigeProduktID::Execute();
                if (!number.isEmpty())
                    ui->edProductNumber->setText(number);
            }));
    connect(ui->btnBarcodeSetting, &QPushButton::clicked, this, ostrel::ui::Guarded([] { TfrmGenererEanDlg::Execute(); }));
    connect(ui->clbAttributes, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    if (dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_AutoVa_Id")).toBool()) {
        // The number is drawn now, so it is used up even when the copy is cancelled.
        ui->lblAutoVa_IdMsg->setVisible(true);
        ui->NyVa_Id_Edit->setText(DrawArticleNumber());
    }
}

TKopiVareForm::~TKopiVareForm() = default;

void TKopiVareForm::SetVa_ID(const QString& vaId)
{
    // Ok copies from this article, so it has to be set before the user can confirm.
    FVa_ID = vaId;
    FillChoices(ui->lcbColor, vaId, 0);
    FillChoices(ui->lcbSize, vaId, 1);
    ui->lblColor->setVisible(ui->lcbColor->count() > 0);
    ui->lcbColor->setVisible(ui->lcbColor->count() > 0);
    ui->lblSize->setVisible(ui->lcbSize->count() > 0);
    ui->lcbSize->setVisible(ui->lcbSize->count() > 0);
    ui->clbAttributes->clear();
    if (AttributeRegisterPresent()) {
        const std::unique_ptr<TDataSet> qRows = kAttributes.Open({{QStringLiteral("Va_ID"), vaId}});
        TDataSet& q = *qRows;
        for (; !q.Eof(); q.Next()) {
            auto* item = new QListWidgetItem(q.FieldByName(QStringLiteral("A_Navn"))->AsString(), ui->clbAttributes);
            item->setData(Qt::UserRole, q.FieldByName(QStringLiteral("A_ID"))->Value());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            // Qt draws a check box only for an item that has a check state, so the state is set
            // even though it is off.
            item->setCheckState(Qt::Unchecked);
        }
    }
    ui->lblAttributes->setVisible(ui->clbAttributes->count() > 0);
    ui->clbAttributes->setVisible(ui->clbAttributes->count() > 0);
}

TKopiVareForm::TChoice TKopiVareForm::Current(const QComboBox* combo)
{
    // The chosen value, else the first of the list, else nothing.
    const int index = combo->currentIndex() >= 0 ? combo->currentIndex() : (combo->count() > 0 ? 0 : -1);
    if (index < 0)
        return {};
    const QVariant priority = combo->itemData(index, Qt::UserRole + 2);
    // The code is given only for a real choice, whereas ID and priority also come from the
    // fallback. With IDs 7 and 9 in the list and none chosen, the result is ID 7, no code and the
    // priority of 7. A null priority becomes nullopt, since toInt would make it 0.
    return {combo->itemData(index), combo->currentIndex() >= 0 ? combo->itemData(index, Qt::UserRole + 1).toString() : QString(),
            priority.isNull() ? std::nullopt : std::optional<int>(priority.toInt())};
}

void TKopiVareForm::NewProductToggled(bool checked)
{
    ui->pnlProduct->setVisible(true);
    if (!checked)
        return;
    // Setting the text fires textChanged, and the box is already checked by then, so the article
    // number is rebuilt at once from the drawn product number. Without the setting the field is
    // emptied for the user to fill in.
    if (dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_AutoP_ID")).toBool())
        ui->edProductNumber->setText(
            kNextProductNumber.Value({{QStringLiteral("Lengde"), dmDataModul->SettingValue(QStringLiteral("In_AutoP_ID_Lengde"))}})
                .toString());
    else
        ui->edProductNumber->clear();
}

void TKopiVareForm::BuildArticleNumber()
{
    if (!ui->chNewProduct->isChecked())
        return;
    const TChoice colour = Current(ui->lcbColor);
    const TChoice size = Current(ui->lcbSize);
    const QString number =
        BuildCopyArticleNumber(ui->edProductNumber->text(), colour.Code, colour.Priority, size.Code, size.Priority);
    // An empty result leaves the field alone, so a typed or drawn number is not wiped.
    if (!number.isEmpty())
        ui->NyVa_Id_Edit->setText(number);
}

void TKopiVareForm::Ok()
{
    // Cleared first, so that values from an earlier press cannot reach the copy once the box is no
    // longer checked.
    FNyP_ID = QVariant();
    FNyP_Navn = QVariant();
    const TFaultList faults = CheckCopy({ui->chNewProduct->isChecked(), ui->NyVa_Id_Edit->text(),
                                         ui->edProductNumber->text(), ui->edProductName->text()});
    if (!faults.isEmpty()) {
        // Only the first fault is shown. One that names neither product field sends the focus to
        // the article number.
        const TFault& fault = faults.first();
        ShowError(fault.Message);
        QWidget* focus = fault.FieldName == QLatin1String("P_Id")     ? static_cast<QWidget*>(ui->edProductNumber)
                         : fault.FieldName == QLatin1String("P_Navn") ? static_cast<QWidget*>(ui->edProductName)
                                                                      : static_cast<QWidget*>(ui->NyVa_Id_Edit);
        if (focus->isVisible() && focus->isEnabled())
            focus->setFocus();
        return;
    }
    if (ui->chNewProduct->isChecked()) {
        FNyP_ID = ui->edProductNumber->text().trimmed();
        FNyP_Navn = ui->edProductName->text().trimmed();
    }
    // A failing copy is shown; the window still closes and the caller shows the source again.
    const auto close = qScopeGuard([this] { SetModalResult(TModalResult::mrOk); });
    KopierVare(FVa_ID, ui->NyVa_Id_Edit->text().trimmed());
}

void TKopiVareForm::KopierVare(const QString& fraVaId, const QString& tilVaId)
{
    QStringList attributes;
    // The checked IDs go to the database as one text: 4 and 9 checked give "4,9".
    for (int i = 0; i < ui->clbAttributes->count(); ++i)
        if (ui->clbAttributes->item(i)->checkState() == Qt::Checked)
            attributes << ui->clbAttributes->item(i)->data(Qt::UserRole).toString();
    {
        // One transaction holds the copy and its prices. An exception from either leaves before
        // Commit and skips the EAN code and the reload as well. The block ends the transaction's
        // scope before CreateEan runs.
        TScopedTransaction transaction(kMainConnection);
        // Current falls back to the first value, so a colour or size list that was left untouched
        // still sends an ID. FNyP_ID and FNyP_Navn are null unless Ok has set them for a new
        // product.
        kCopyArticle.Value({{QStringLiteral("Va_ID"), fraVaId},
                               {QStringLiteral("Ny_Va_Id"), tilVaId},
                               {QStringLiteral("KopierDimensjoner"), ui->cbCopyDimensions->isChecked()},
                               {QStringLiteral("KopierBeskrivelser"), ui->cbCopyDescriptions->isChecked()},
                               {QStringLiteral("Farge"), Current(ui->lcbColor).Id},
                               {QStringLiteral("Storrelse"), Current(ui->lcbSize).Id},
                               {QStringLiteral("KopierAttributter"), attributes.join(QLatin1Char(','))},
                               {QStringLiteral("KopierSymboler"), ui->cbCopySymbols->isChecked()},
                               {QStringLiteral("Ny_P_ID"), FNyP_ID},
                               {QStringLiteral("Ny_P_Navn"), FNyP_Navn},
                               {QStringLiteral("KopierTollinfo"), ui->cbCopyCustomsTarif->isChecked()},
                               {QStringLiteral("KopierVaremarked"), ui->cbCopyMarkeds->isChecked()}});
        if (ui->cbCopyPrices->isChecked())
            kCopyPrices.Exec({{QStringLiteral("Va_ID"), fraVaId}, {QStringLiteral("Ny_Va_Id"), tilVaId}});
        transaction.Commit();
    }
    // Done after the commit: CreateEan turns its failures into a warning, and the copy stands even
    // when no code could be made.
    if (ui->cbCreateEan->isChecked())
        CreateEan(tilVaId);
    SetVa_ID(tilVaId);
}

void TKopiVareForm::KopierVare(const QString& fraVaId, const QString& tilVaId, const QString& pNavn, bool copySymbols,
                               bool copyDescriptions, bool copyDimensions)
{
    // This variant takes the caller's flags in place of the check boxes and leaves out prices, the
    // EAN code and a transaction of its own. The product name is passed on, but no product number.
    SetVa_ID(fraVaId);
    kCopyArticle.Value({{QStringLiteral("Va_ID"), fraVaId},
                           {QStringLiteral("Ny_Va_Id"), tilVaId},
                           {QStringLiteral("KopierDimensjoner"), copyDimensions},
                           {QStringLiteral("KopierBeskrivelser"), copyDescriptions},
                           {QStringLiteral("Farge"), -1},
                           {QStringLiteral("Storrelse"), -1},
                           {QStringLiteral("KopierAttributter"), QString(QLatin1String(""))},
                           {QStringLiteral("KopierSymboler"), copySymbols},
                           {QStringLiteral("Ny_P_ID"), QVariant()},
                           {QStringLiteral("Ny_P_Navn"), pNavn},
                           {QStringLiteral("KopierTollinfo"), QVariant()},
                           {QStringLiteral("KopierVaremarked"), QVariant()}});
    SetVa_ID(tilVaId);
}

void TKopiVareForm::CreateEan(const QString& vaId)
{
    try {
        // An article that has an EAN13 alias keeps it, and no running number is drawn.
        if (kHasEan.Value({{QStringLiteral("Va_ID"), vaId}})
                .toBool())
            return;
        const int n = dmDataModul->GetID(QStringLiteral("EAN13"));
        const QString code = Ean13Code(dmDataModul->SettingValue(QStringLiteral("In_EanStamme")).toString(), n);
        // Prefix and running number may fill 12 digits, the check digit being the 13th. A 7-digit
        // prefix with 12345 just fits; with 123456 it makes 13 and ends in the exception below,
        // after the number has been drawn.
        if (code.isEmpty())
            throw Exception(QStringLiteral("Prefiks og løpenummer gir mer enn 12 siffer foran sjekksifferet."));
        kCreateEan.Exec({{QStringLiteral("Va_ID"), vaId}, {QStringLiteral("Vr_ID"), code}});
    } catch (const std::exception& e) {
        // Exceptions end here, so KopierVare still goes on to load the new article.
        ShowWarning(QStringLiteral("Det ble ikke opprettet strekkode. %1").arg(ExceptionMessage(e)));
    }
}
