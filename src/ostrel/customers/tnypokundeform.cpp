/*
 * Runs the dialog that registers a new customer or picks an existing one that resembles it, and
 * hands the customer's number back through ChooseKey. Leaving the name field searches for similar
 * customers, while country, postcode and place keep each other in step through LandChanged,
 * PostnrLeft and PoststedLeft. nyKu_Id is the shared result: -1 until a number is drawn in Ok or
 * taken from the list in VelgEksisterende. Ok checks the input, creates the customer in a
 * transaction, and then sets the owner in a separate step. Only a modal result of mrOk makes the
 * number count.
 */
#include "tnypokundeform.h"

#include "kundenummer.h"
#include "tkundeformrules.h"
#include "tnypokundeformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::customers;
using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

// Wildcards the user typed are taken as letters.
const char* const kLignendeSql =
    "select k.Ku_ID, k.Ku_Navn, k.Ku_Telefon, k.Ku_Epost, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_La_ID, k.Ku_Po_ID, p.Po_Navn,\n"
    "       concat_ws(' ', k.Ku_La_ID, trim(k.Ku_Po_ID), trim(p.Po_Navn)) as LandPostnrOgSted\n"
    "from Kunde k left join Poststed p on p.Po_La_ID = k.Ku_La_ID and p.Po_ID = k.Ku_Po_ID\n"
    "where (:Notater = 1 and k.Ku_DivInfo like :Tekst)\n"
    "   or (:Notater = 0 and k.Ku_Type = 2\n"
    "       and k.Ku_Navn like replace(replace(replace(:Tekst, '\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%')\n"
    "order by k.Ku_Navn, k.Ku_ID limit 200";

// The SQL passes its arguments by position, so the placeholders must keep the order the database
// function expects. The names in Params must match both the placeholders and the keys that Ok
// fills in.
const TStatement kNyKunde{
    {.Name = "TNyPoKundeForm.NyKunde",
     .SQL = "select dbo.NyPostordreKunde(:Ku, :Navn, :Adresse1, :Adresse2, :La, :Po, :Lev1, :Lev2, :Lev3, :Telefon, :Epost, "
            ":Lb, :Pro, :Pi, :Bb, :Katalog, :Eier, :Iku)",
     .Params = {{"Ku", TParamType::Integer},      {"Navn", TParamType::Text},   {"Adresse1", TParamType::Text},
                {"Adresse2", TParamType::Text},   {"La", TParamType::Text},     {"Po", TParamType::Text},
                {"Lev1", TParamType::Text},       {"Lev2", TParamType::Text},   {"Lev3", TParamType::Text},
                {"Telefon", TParamType::Text},    {"Epost", TParamType::Text},  {"Lb", TParamType::Integer},
                {"Pro", TParamType::Integer},     {"Pi", TParamType::Integer},  {"Bb", TParamType::Integer},
                {"Katalog", TParamType::Integer}, {"Eier", TParamType::Integer}, {"Iku", TParamType::Text}}}};
// An update creates no row, so this relies on the customer already having one in vKundeEier and
// must run after kNyKunde.
const TStatement kEier{{.Name = "TNyPoKundeForm.Eier",
                        .SQL = "update vKundeEier set Krl_Til_Ku_ID = :Eier where Krl_Fra_Ku_ID = :Ku",
                        .Params = {{"Ku", TParamType::Integer}, {"Eier", TParamType::Integer}}}};
// Executed as soon as the user confirms a new place, before OK. Cancelling the dialog afterwards
// does not take the row back.
const TStatement kNyttPoststed{{.Name = "TNyPoKundeForm.NyttPoststed",
                                .SQL = "insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values (:Po, :La, :Navn)",
                                .Params = {{"Po", TParamType::Text}, {"La", TParamType::Text}, {"Navn", TParamType::Text}}}};

// Read-only stops typing but not setText from code. The maximum length cuts text from both
// sources.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QComboBox* Lookup(QWidget* parent, const char* name, const char* lookup)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    ostrel::ui::BindLookup(c, QString::fromLatin1(lookup));
    return c;
}

// A null or blank key leaves the combo as it was. A key that is not in the list selects the first
// row, since findData gives -1 and max lifts it to 0.
void Select(QComboBox* combo, const QVariant& key)
{
    if (!key.isNull() && !key.toString().trimmed().isEmpty())
        combo->setCurrentIndex(std::max(0, combo->findData(key)));
}

// Used where surrounding spaces would spoil a comparison or a search, such as the postcode against
// the keys of the place list.
QString Text(const QLineEdit* e)
{
    return e->text().trimmed();
}

} // namespace

TNyPoKundeForm::TNyPoKundeForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("NyPoKundeForm"));
    setWindowTitle(QStringLiteral("Ny postordre/Internett kunde"));
    // PreviewField is computed for each row and does not come from the query, so the address,
    // country, postcode and place columns must stay in the select even though the grid does not
    // show them.
    qryLignende = BuildDataSet(
        this, {.Name = "qryLignende", .SQL = QString::fromUtf8(kLignendeSql), .KeyFields = {"Ku_ID"},
               .CalcFields = {{.Name = "PreviewField", .Type = TFieldType::ftString, .DisplayLabel = "Adresse"}},
               .Events = {.OnCalcFields = [](TDataSet& d) {
                   const auto text = [&d](const char* f) { return d.FieldByName(QString::fromLatin1(f))->AsString(); };
                   // The PreviewField called for the value is the function of that name; the
                   // quoted one is the calculated field.
                   d.FieldByName(QStringLiteral("PreviewField"))
                       ->SetValue(PreviewField({text("Ku_Adresse1"), text("Ku_Adresse2")}, text("Ku_La_ID"), text("Ku_Po_ID"),
                                               text("Po_Navn")));
               }}});
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    Ku_Navn = Edit(this, "Ku_Navn", 50);
    Ku_Adresse1 = Edit(this, "Ku_Adresse1", 50);
    Ku_Adresse2 = Edit(this, "Ku_Adresse2", 50);
    Ku_La_Id = Lookup(this, "Ku_La_Id", "Land");
    Ku_Po_ID = Edit(this, "Ku_Po_ID", 10);
    cxLookupComboBox1 = new QComboBox(this);
    cxLookupComboBox1->setObjectName(QStringLiteral("cxLookupComboBox1"));
    // Editable so that a place missing from the list can be typed, which PoststedLeft then offers
    // to create. By default Qt adds typed text as an item without data when Enter is pressed, so
    // code reading an item's postcode must allow for an empty one.
    cxLookupComboBox1->setEditable(true);
    Ku_LevAdresse1 = Edit(this, "Ku_LevAdresse1", 50);
    Ku_LevAdresse2 = Edit(this, "Ku_LevAdresse2", 50);
    Ku_LevAdresse3 = Edit(this, "Ku_LevAdresse3", 50);
    Ku_Telefon = Edit(this, "Ku_Telefon", 20);
    Ku_Lb_Id = Lookup(this, "Ku_Lb_Id", "Leveringsbetingelse");
    Ku_Pro_Id = Lookup(this, "Ku_Pro_Id", "Profil");
    Ku_Pi_Id = Lookup(this, "Ku_Pi_Id", "Priskategori");
    Ku_Bb_Id = Lookup(this, "Ku_Bb_Id", "Betalingsbetingelse");
    cbSendKatalog = new QCheckBox(QStringLiteral("Sende katalog"), this);
    cbSendKatalog->setObjectName(QStringLiteral("cbSendKatalog"));
    cbSendKatalog->setChecked(true);
    leEier = Lookup(this, "leEier", "Avdeling");
    // The user cannot type in these three. Ok stores Ku_Epost and txtInternetid with the customer,
    // but not txtKundeid.
    Ku_Epost = Edit(this, "Ku_Epost", 255, true);
    txtInternetid = Edit(this, "txtInternetid", 50, true);
    txtKundeid = Edit(this, "txtKundeid", 50, true);
    form->addRow(QStringLiteral("Navn:"), Ku_Navn);
    form->addRow(QStringLiteral("Adresse:"), Ku_Adresse1);
    form->addRow(QString(), Ku_Adresse2);
    auto* place = new QHBoxLayout;
    place->addWidget(Ku_La_Id);
    place->addWidget(Ku_Po_ID);
    place->addWidget(cxLookupComboBox1, 1);
    form->addRow(QStringLiteral("Land, postnr. og sted"), place);
    form->addRow(QStringLiteral("Leveringsadresse:"), Ku_LevAdresse1);
    form->addRow(QString(), Ku_LevAdresse2);
    form->addRow(QString(), Ku_LevAdresse3);
    form->addRow(QStringLiteral("Privat telefon:"), Ku_Telefon);
    form->addRow(QStringLiteral("Levering:"), Ku_Lb_Id);
    form->addRow(QStringLiteral("Profil:"), Ku_Pro_Id);
    form->addRow(QStringLiteral("Priskategori:"), Ku_Pi_Id);
    form->addRow(QStringLiteral("Betaling:"), Ku_Bb_Id);
    form->addRow(QString(), cbSendKatalog);
    form->addRow(QStringLiteral("Eier:"), leEier);
    form->addRow(QStringLiteral("E-post:"), Ku_Epost);
    form->addRow(QStringLiteral("Internetid:"), txtInternetid);
    form->addRow(QStringLiteral("Kundeid:"), txtKundeid);
    left->addLayout(form);
    left->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    layout->addLayout(left, 1);

    auto* similar = new QGroupBox(QStringLiteral("Eksisterende kunder som ligner"), this);
    similar->setObjectName(QStringLiteral("gbLignende"));
    auto* sv = new QVBoxLayout(similar);
    auto* grid = new TGrid(similar, QStringLiteral("cxGridLignende"));
    viewLignende = grid->AddView(QStringLiteral("viewLignende"));
    viewLignende->SetGridMode(false);
    viewLignende->AddColumns({{"Ku_Navn", "Navn"}, {"Ku_Telefon", "Telefon"}, {"PreviewField", "Adresse"}});
    viewLignende->SetDataSet(qryLignende);
    sv->addWidget(grid, 1);
    btnVelgEksisterende = new QPushButton(QStringLiteral("Velg eksisterende"), similar);
    btnVelgEksisterende->setObjectName(QStringLiteral("btnVelgEksisterende"));
    // Stays disabled until NavnLeft has found at least one similar customer.
    btnVelgEksisterende->setEnabled(false);
    sv->addWidget(btnVelgEksisterende, 0, Qt::AlignLeft);
    layout->addWidget(similar, 1);

    for (QWidget* w : std::initializer_list<QWidget*>{Ku_Navn, Ku_Po_ID, cxLookupComboBox1, Ku_La_Id})
        w->installEventFilter(this);
    connect(Ku_La_Id, &QComboBox::currentIndexChanged, this, Guarded([this] { LandChanged(); }));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so selecting
    // a place in code does not write back to the postcode.
    connect(cxLookupComboBox1, &QComboBox::activated, this, Guarded([this] {
                const QString po = cxLookupComboBox1->currentData().toString();
                if (!po.isEmpty() && po != Text(Ku_Po_ID))
                    Ku_Po_ID->setText(po);
            }));
    connect(cxLookupComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& t) { CurrentPo_Navn = t; });
    connect(btnVelgEksisterende, &QPushButton::clicked, this, Guarded([this] { VelgEksisterende(); }));
    // A double-click follows the button's state, so it does nothing while there is no customer to
    // choose.
    connect(viewLignende, &QAbstractItemView::doubleClicked, this, Guarded([this] {
                if (btnVelgEksisterende->isEnabled())
                    VelgEksisterende();
            }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { Ok(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // Must come last, as it selects rows in combos that have to exist and be bound.
    LoadDefaults();
}

// The employee's defaults: country, price category, terms, profile and owner.
void TNyPoKundeForm::LoadDefaults()
{
    // Ok draws a number only while this is -1.
    nyKu_Id = -1;
    const TDataSet* sv = dmDataModul ? dmDataModul->qryStandardVerdi : nullptr;
    // Gives a null value when the defaults are absent, closed or empty, or lack the field. Select
    // then leaves the combo alone, so missing defaults never stop the dialog.
    const auto standard = [sv](const char* f) -> QVariant {
        if (!sv || !sv->Active() || sv->IsEmpty())
            return {};
        const TField* field = sv->FindField(QString::fromLatin1(f));
        return field ? field->Value() : QVariant();
    };
    // The country falls back in steps: the employee's default, the main country code, and "NO"
    // when there is no data module.
    QVariant la = standard("Sv_La_Id");
    if (la.isNull() || la.toString().trimmed().isEmpty())
        la = dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO");
    Select(Ku_La_Id, la);
    // Called directly because selecting the row that is already current sends no change signal,
    // and the place list would then stay unbound.
    LandChanged();
    Select(Ku_Pi_Id, standard("Sv_Pi_ID"));
    Select(Ku_Bb_Id, standard("Sv_Bb_ID"));
    Select(Ku_Lb_Id, standard("Sv_Lb_ID"));
    Select(Ku_Pro_Id, standard("Sv_Pro_ID"));
    Select(leEier, standard("Sv_Eier_Ik_ID"));
}

QVariant TNyPoKundeForm::ChooseKey()
{
    Ku_Navn->setFocus();
    // Both tests are needed: after a failed OK nyKu_Id may already hold a drawn number, and
    // cancelling must still give null.
    return ShowModal() == TModalResult::mrOk && nyKu_Id > 0 ? QVariant(nyKu_Id) : QVariant();
}

// No selection and a blank key both become null, which the database receives as no value. A key of
// 0 is kept, since its text "0" is not blank.
QVariant TNyPoKundeForm::Choice(const QComboBox* combo) const
{
    const QVariant v = combo->currentIndex() < 0 ? QVariant() : combo->currentData();
    return v.isValid() && !v.toString().trimmed().isEmpty() ? v : QVariant();
}

bool TNyPoKundeForm::eventFilter(QObject* watched, QEvent* event)
{
    // Exceptions must not escape through Qt's event delivery, so the handlers, which may query or
    // write to the database, run inside RunGuarded. The event is still passed on afterwards;
    // swallowing it would leave the widget unaware that it lost focus.
    if (event->type() == QEvent::FocusOut)
        ostrel::ui::RunGuarded([&] {
            if (watched == Ku_Navn)
                NavnLeft();
            else if (watched == Ku_Po_ID)
                PostnrLeft();
            else if (watched == cxLookupComboBox1)
                PoststedLeft();
        });
    return TGenericDlgForm::eventFilter(watched, event);
}

void TNyPoKundeForm::LandChanged()
{
    const QVariant la = Choice(Ku_La_Id);
    // The list is bound anew for the chosen country, which drops the old selection. The postcode
    // is then looked up again; if the new country lacks it, no place is selected.
    ostrel::ui::BindLookup(cxLookupComboBox1, QStringLiteral("Poststed"),
                           {.Values = {{QStringLiteral("La"), la.isNull() ? QString() : la.toString()}}});
    cxLookupComboBox1->setCurrentIndex(std::max(-1, cxLookupComboBox1->findData(Text(Ku_Po_ID))));
}

void TNyPoKundeForm::NavnLeft()
{
    // The old result is cleared before anything can return or fail, so customers matching a
    // previous name cannot be chosen by mistake.
    btnVelgEksisterende->setEnabled(false);
    qryLignende->Close();
    const QString name = Text(Ku_Navn);
    if (name.isEmpty())
        return;
    // This picks the branch of the query. With Notater 0 the text is the beginning of a name among
    // customers of type 2, so "Han" finds "Hansen"; with 1 it is compared with Ku_DivInfo for
    // customers of every type. Both stop at 200 rows.
    const bool notes = SearchByNotes(name);
    qryLignende->ParamByName(QStringLiteral("Notater")).SetValue(notes ? 1 : 0);
    qryLignende->ParamByName(QStringLiteral("Tekst")).SetValue(name);
    qryLignende->Open();
    btnVelgEksisterende->setEnabled(!qryLignende->IsEmpty());
}

void TNyPoKundeForm::PostnrLeft()
{
    const QString po = Text(Ku_Po_ID);
    const int index = po.isEmpty() ? -1 : cxLookupComboBox1->findData(po);
    // An unknown postcode leaves the place untouched, so a new name can be typed for it.
    if (index >= 0)
        cxLookupComboBox1->setCurrentIndex(index);
    // Without a postcode the user goes on to the place, which can supply it. The visibility test
    // avoids moving focus while the dialog is hidden.
    if (po.isEmpty() && isVisible())
        cxLookupComboBox1->setFocus();
}

// A known place gives its postcode; a new place name with a postcode may be made.
void TNyPoKundeForm::PoststedLeft()
{
    const QString typed = cxLookupComboBox1->currentText().trimmed();
    // MatchFixedString ignores case, so "oslo" finds "Oslo". A match without a postcode is treated
    // as a new place.
    const int index = cxLookupComboBox1->findText(typed, Qt::MatchFixedString);
    if (index >= 0 && !cxLookupComboBox1->itemData(index).toString().isEmpty()) {
        Ku_Po_ID->setText(cxLookupComboBox1->itemData(index).toString());
        return;
    }
    const QString po = Text(Ku_Po_ID);
    const QString la = Choice(Ku_La_Id).toString();
    // A new row needs name, postcode and country; if one is missing, the typed text simply stays.
    if (typed.isEmpty() || po.isEmpty() || la.isEmpty())
        return;
    if (!Confirm(QStringLiteral("Poststedet %1 finnes ikke i land %2. Vil du opprette det med postnr %3 ?").arg(typed, la, po),
                 TModalResult::mrNo))
        return;
    kNyttPoststed.Exec({{QStringLiteral("Po"), po}, {QStringLiteral("La"), la}, {QStringLiteral("Navn"), typed}});
    // The order matters: the lookups are told of the new row first, then LandChanged binds the
    // list again, and only then can the postcode be found in it.
    ostrel::lookups::TablesChanged({QStringLiteral("Poststed")});
    LandChanged();
    cxLookupComboBox1->setCurrentIndex(cxLookupComboBox1->findData(po));
}

// An existing customer is chosen as it is; nothing is written.
void TNyPoKundeForm::VelgEksisterende()
{
    if (!qryLignende->Active() || qryLignende->IsEmpty())
        return;
    // Takes the row the dataset stands on. It replaces any number drawn by an earlier failed OK.
    nyKu_Id = qryLignende->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    SetModalResult(TModalResult::mrOk);
}

void TNyPoKundeForm::Ok()
{
    const QVariant owner = Choice(leEier);
    // An empty message means the input passed. This runs before a number is drawn, so rejected
    // input uses none up.
    const TNyPoKundeFault fault =
        CheckNyPoKunde({.Navn = Ku_Navn->text(), .LaId = Choice(Ku_La_Id).toString(), .PoId = Ku_Po_ID->text(), .HasOwner = !owner.isNull()});
    if (!fault.Message.isEmpty()) {
        // The control is found by object name, so the names given in the constructor must agree
        // with those CheckNyPoKunde returns.
        if (auto* w = findChild<QWidget*>(fault.Control))
            w->setFocus();
        throw Exception(fault.Message);
    }
    // The number is drawn once; a failed attempt tries again with it.
    if (nyKu_Id == -1)
        nyKu_Id = NewCustomerNumber(kMainConnection, ktInternett);
    // Empty fields are stored as null rather than as empty text. Nothing is trimmed here, so a
    // field with only spaces keeps them.
    const auto text = [](const QLineEdit* e) { return e->text().isEmpty() ? QVariant() : QVariant(e->text()); };
    {
        // The inner block ends the transaction before the owner is updated. If the insert throws,
        // Commit is not reached, the dialog stays open and nyKu_Id keeps its number for the next
        // try.
        TScopedTransaction transaction(kMainConnection);
        kNyKunde.Exec({{QStringLiteral("Ku"), nyKu_Id},
                       {QStringLiteral("Navn"), Ku_Navn->text()},
                       {QStringLiteral("Adresse1"), text(Ku_Adresse1)},
                       {QStringLiteral("Adresse2"), text(Ku_Adresse2)},
                       {QStringLiteral("La"), Choice(Ku_La_Id)},
                       {QStringLiteral("Po"), Text(Ku_Po_ID)},
                       {QStringLiteral("Lev1"), text(Ku_LevAdresse1)},
                       {QStringLiteral("Lev2"), text(Ku_LevAdresse2)},
                       {QStringLiteral("Lev3"), text(Ku_LevAdresse3)},
                       {QStringLiteral("Telefon"), text(Ku_Telefon)},
                       {QStringLiteral("Epost"), text(Ku_Epost)},
                       {QStringLiteral("Lb"), Choice(Ku_Lb_Id)},
                       {QStringLiteral("Pro"), Choice(Ku_Pro_Id)},
                       {QStringLiteral("Pi"), Choice(Ku_Pi_Id)},
                       {QStringLiteral("Bb"), Choice(Ku_Bb_Id)},
                       {QStringLiteral("Katalog"), cbSendKatalog->isChecked() ? 1 : 0},
                       {QStringLiteral("Eier"), owner},
                       {QStringLiteral("Iku"), text(txtInternetid)}});
        transaction.Commit();
    }
    // The owner is the one chosen; a failure here is told and the customer kept.
    try {
        // Caught here because the customer is already committed. Letting the error out would keep
        // the dialog open, and a second OK would try to create the same number again.
        kEier.Exec({{QStringLiteral("Ku"), nyKu_Id}, {QStringLiteral("Eier"), owner}});
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    // Announced after the commit, so that lookups reading the table again can see the new
    // customer.
    ostrel::lookups::TablesChanged({QStringLiteral("Kunde")});
    SetModalResult(TModalResult::mrOk);
}
