/*
 * Shows a modal dialog where tick boxes switch criteria on, and turns them into the parameters of
 * one database function call that adds customers to a campaign. The constructor builds the widgets
 * and fills the check lists from queries, and UpdateEnabled keeps the inputs in step with their
 * boxes. Execute has to start the dialog, because it stores the campaign id that LeggTilClick
 * sends. An unused criterion is sent as null, and the returned count is kept before the dialog
 * closes with OK.
 */
#include "tkampanjekundeform.h"

#include "kundegridhelpers.h"
#include "tkampanjeformrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

const TStatement kKundegrupper{{.Name = "TKampanjeKundeForm.Kundegrupper", .SQL = "select Kg_ID, Kg_Navn from Kundegruppe order by Kg_Navn"}};
const TStatement kVaregrupper{{.Name = "TKampanjeKundeForm.Varegrupper", .SQL = "select Vg_ID, Vg_Navn from Varegruppe order by Vg_ID"}};
const TStatement kEiere{{.Name = "TKampanjeKundeForm.Eiere", .SQL = R"(
select i.Ik_Ku_ID, k.Ku_Navn from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID order by i.Ik_Ku_ID)"}};
// The countries that have customers, each with its first name.
const TStatement kLand{{.Name = "TKampanjeKundeForm.Land", .SQL = R"(
select l.La_ID, min(l.La_Navn) from Land l where exists (select 1 from Kunde k where k.Ku_La_ID = l.La_ID)
group by l.La_ID order by 2, 1)"}};
// Countries travel as a JSON array in a text parameter and are unpacked in the statement. The case
// expression keeps an unused criterion null: array() over a null JSON value would give an empty
// array instead, which is a different argument.
const TStatement kLeggTil{{.Name = "TKampanjeKundeForm.LeggTil", .SQL = R"(
select dbo.KampanjeLeggTilKunder(:Ka, :Typer, :IkkeSperrede = 1, :Kg, :Ik,
  case when :La::text is null then null else array(select jsonb_array_elements_text(:La::jsonb)) end,
  :PoFra, :PoTil, :Vg, :Fra, :Til))",
                           .Params = {{"Ka", TParamType::Integer},
                                      {"Typer", TParamType::IntegerArray},
                                      {"IkkeSperrede", TParamType::Boolean},
                                      {"Kg", TParamType::IntegerArray},
                                      {"Ik", TParamType::IntegerArray},
                                      {"La", TParamType::Text},
                                      {"PoFra", TParamType::Text},
                                      {"PoTil", TParamType::Text},
                                      {"Vg", TParamType::IntegerArray},
                                      {"Fra", TParamType::Date},
                                      {"Til", TParamType::Date}}}};

// The chosen keys of a ticked criterion; null when the criterion is not used (not ticked, or
// ticked with nothing chosen).
QVariant Criterion(const QCheckBox* box, const QListWidget* list)
{
    const QVariantList keys = ostrel::customers::TickedKeys(list);
    // A disabled list keeps its ticks, so the box decides whether they count.
    return box->isChecked() && !keys.isEmpty() ? QVariant(keys) : QVariant();
}

} // namespace

TKampanjeKundeForm::TKampanjeKundeForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("KampanjeKundeForm"));
    setWindowTitle(QStringLiteral("Legg til kunder i kampanje"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Her angir du kriterier for hvilke kunder som skal være med i kampanjen."), this));
    auto* grid = new QGridLayout;
    layout->addLayout(grid, 1);
    const auto box = [this](const char* name, const QString& text, bool checked) {
        auto* b = new QCheckBox(text, this);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        // Connected after setChecked on purpose: UpdateEnabled touches widgets from every group,
        // and most of them do not exist yet while the first boxes are being made.
        connect(b, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
        return b;
    };
    cbKundegruppe = box("cbKundegruppe", QStringLiteral("Kunder som er medlem i kundegruppe:"), false);
    clbKundegruppe = ostrel::customers::CheckListOf(this, "clbKundegruppe", kKundegrupper);
    cbVaregruppe = box("cbVaregruppe", QStringLiteral("Kunder som har handlet i varegruppe:"), false);
    clbVaregruppe = ostrel::customers::CheckListOf(this, "clbVaregruppe", kVaregrupper);
    cbLand = box("cbLand", QStringLiteral("Kunder fra dette landet:"), false);
    clbLand = ostrel::customers::CheckListOf(this, "clbLand", kLand);
    cbEier = box("cbEier", QStringLiteral("Kunder som er eiet av dette firma"), false);
    clbEier = ostrel::customers::CheckListOf(this, "clbEier", kEiere);
    grid->addWidget(cbKundegruppe, 0, 0);
    grid->addWidget(clbKundegruppe, 1, 0);
    grid->addWidget(cbVaregruppe, 0, 1);
    grid->addWidget(clbVaregruppe, 1, 1);
    grid->addWidget(cbLand, 2, 0);
    grid->addWidget(clbLand, 3, 0);
    grid->addWidget(cbEier, 2, 1);
    grid->addWidget(clbEier, 3, 1);

    auto* periode = new QHBoxLayout;
    cbPeriode = box("cbPeriode", QStringLiteral("I perioden"), false);
    const QDate today = QDate::currentDate();
    // Both ends come from the same reading of the clock, so the default period is 90 days long
    // even if midnight passes. With today at 31 March in a leap year it starts on 1 January.
    deFra = new QDateEdit(today.addDays(-90), this);
    deFra->setObjectName(QStringLiteral("deFra"));
    deTil = new QDateEdit(today, this);
    deTil->setObjectName(QStringLiteral("deTil"));
    for (QDateEdit* d : {deFra, deTil}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    periode->addWidget(cbPeriode);
    periode->addWidget(deFra);
    periode->addWidget(deTil);
    periode->addStretch();
    layout->addLayout(periode);

    auto* postnr = new QHBoxLayout;
    cbPostnr = box("cbPostnr", QStringLiteral("Postnummer i følgende intervall"), false);
    edPostnrFra = new QLineEdit(this);
    edPostnrFra->setObjectName(QStringLiteral("edPostnrFra"));
    edPostnrTil = new QLineEdit(this);
    edPostnrTil->setObjectName(QStringLiteral("edPostnrTil"));
    postnr->addWidget(cbPostnr);
    postnr->addWidget(new QLabel(QStringLiteral("Fra"), this));
    postnr->addWidget(edPostnrFra);
    postnr->addWidget(new QLabel(QStringLiteral("Til"), this));
    postnr->addWidget(edPostnrTil);
    postnr->addStretch();
    layout->addLayout(postnr);

    auto* typer = new QHBoxLayout;
    // The starting ticks select mail-order customers and leave out blocked ones; company customers
    // have to be ticked.
    cbPostordre = box("cbPostordre", QStringLiteral("Postordre kunder"), true);
    cbFirma = box("cbFirma", QStringLiteral("Firma kunder"), false);
    cbIkkeSperrede = box("cbIkkeSperrede", QStringLiteral("Ikke ta med sperrede"), true);
    typer->addWidget(cbPostordre);
    typer->addWidget(cbFirma);
    typer->addWidget(cbIkkeSperrede);
    typer->addStretch();
    layout->addLayout(typer);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnLeggTil = new QPushButton(QStringLiteral("Legg til i utvalg"), this);
    btnLeggTil->setObjectName(QStringLiteral("btnLeggTil"));
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnLeggTil);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    // LeggTilClick throws on a bad interval or a failed insert, so it is called through Guarded;
    // cancelling only sets the result.
    connect(btnLeggTil, &QPushButton::clicked, this, Guarded([this] { LeggTilClick(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // No toggle has been signalled so far, so the first enabled state has to be set by hand.
    UpdateEnabled();
}

void TKampanjeKundeForm::UpdateEnabled()
{
    clbKundegruppe->setEnabled(cbKundegruppe->isChecked());
    clbVaregruppe->setEnabled(cbVaregruppe->isChecked());
    // The period belongs to the article-group criterion. Disabling cbPeriode does not untick it,
    // so the date fields have to test both boxes.
    cbPeriode->setEnabled(cbVaregruppe->isChecked());
    deFra->setEnabled(cbVaregruppe->isChecked() && cbPeriode->isChecked());
    deTil->setEnabled(cbVaregruppe->isChecked() && cbPeriode->isChecked());
    clbLand->setEnabled(cbLand->isChecked());
    clbEier->setEnabled(cbEier->isChecked());
    edPostnrFra->setEnabled(cbPostnr->isChecked());
    edPostnrTil->setEnabled(cbPostnr->isChecked());
}

TModalResult TKampanjeKundeForm::Execute(int Ka_ID)
{
    // Stored before the modal loop starts, since the insert runs from a button click inside
    // ShowModal.
    FKa_ID = Ka_ID;
    return ShowModal();
}

void TKampanjeKundeForm::LeggTilClick()
{
    const bool postnr = cbPostnr->isChecked();
    // Tested before anything is sent. The exception skips SetModalResult, so the dialog stays open
    // with the input intact.
    if (postnr && !ostrel::customers::KampanjePostnrIntervallGyldig(edPostnrFra->text(), edPostnrTil->text()))
        throw Exception(QStringLiteral("Ugyldig postnummer intervall"));
    // Company customers are type 1 and mail-order customers type 2. Both ticked gives the list 1,
    // 2; neither ticked gives an empty list, not the null used for an unused criterion.
    QVariantList typer;
    if (cbFirma->isChecked())
        typer << 1;
    if (cbPostordre->isChecked())
        typer << 2;
    // Sent further down as compact JSON, so the keys A and B become ["A","B"]. A null has to
    // bypass the conversion, or it would arrive as an empty array.
    const QVariant land = Criterion(cbLand, clbLand);
    const QVariant varegrupper = Criterion(cbVaregruppe, clbVaregruppe);
    // The dates count only together with at least one chosen article group. If cbVaregruppe is
    // ticked with no group chosen, both dates are sent as null even when cbPeriode is ticked.
    const bool periode = !varegrupper.isNull() && cbPeriode->isChecked();
    LagtTil = kLeggTil
                  .Value({{QStringLiteral("Ka"), FKa_ID},
                          {QStringLiteral("Typer"), typer},
                          {QStringLiteral("IkkeSperrede"), cbIkkeSperrede->isChecked()},
                          {QStringLiteral("Kg"), Criterion(cbKundegruppe, clbKundegruppe)},
                          {QStringLiteral("Ik"), Criterion(cbEier, clbEier)},
                          {QStringLiteral("La"), land.isNull() ? QVariant()
                                                               : QVariant(QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(land.toList()))
                                                                                                .toJson(QJsonDocument::Compact)))},
                          {QStringLiteral("PoFra"), postnr ? QVariant(edPostnrFra->text()) : QVariant()},
                          {QStringLiteral("PoTil"), postnr ? QVariant(edPostnrTil->text()) : QVariant()},
                          {QStringLiteral("Vg"), varegrupper},
                          {QStringLiteral("Fra"), periode ? QVariant(deFra->date()) : QVariant()},
                          {QStringLiteral("Til"), periode ? QVariant(deTil->date()) : QVariant()}})
                  .toInt();
    // Reached only when the insert has returned its count; a database error leaves the dialog open
    // and LagtTil unchanged.
    SetModalResult(TModalResult::mrOk);
}
