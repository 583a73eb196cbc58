/*
 * Edits one article's attribute values in two in-memory datasets and hands them to the database
 * only after Lagre's checks and the user's yes. Load must run first: it fills the name lookups
 * that the grids draw on, then the list of several-valued attributes, then the list of group
 * members. While the user works, signals from the two datasets keep the buttons and the
 * all-variants box in step with the focused row and with what was changed. Lagre settles pending
 * edits, copies both lists into plain records, checks them, asks, and then saves. Values outside
 * the group take another path: they are removed through the main connection at once, so "Avbryt"
 * does not bring them back.
 */
#include "tfrmattributtendringdlg.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

// Reads the values of all attributes in one go, so the lookups need no query per row. The
// attribute name comes along on each value row, which means an attribute without values
// contributes no name either.
const TStatement kValues{{.Name = "TfrmAttributtEndringDlg.Verdier",
                          .SQL = R"(select av.Av_Id, av.Av_A_Id, av.Av_Navn, a.A_Navn from AttributtVerdi av
join Attributt a on a.A_Id = av.Av_A_Id order by av.Av_A_Id, av.Av_Id)"}};
// Only attributes with a nonzero A_TillatFlereVerdier are picked. Each value the article holds
// becomes a row of its own, grouped by attribute and then sorted by name.
const TStatement kSeveralValues{{.Name = "TfrmAttributtEndringDlg.FlereVerdier",
                                 .SQL = R"(select av.Av_A_Id, vat.Vat_Va_Id, vat.Vat_Av_ID, vat.Vat_DesimaltallVerdi
from VareAttributt vat join AttributtVerdi av on av.Av_Id = vat.Vat_Av_ID
join Attributt a on a.A_Id = av.Av_A_Id
where vat.Vat_Va_Id = :Va and a.A_TillatFlereVerdier <> 0
order by av.Av_A_Id, av.Av_Navn)",
                                 .Params = {{"Va", TParamType::Text}}}};
// The lateral join with "limit 1" keeps the result at one row per group member. If the article
// holds values 12 and 7 of one attribute, the row carries 7; if it holds none, the left join still
// returns the member with nulls, so the user can fill it in. A product without a group gives no
// rows.
const TStatement kMembers{{.Name = "TfrmAttributtEndringDlg.Medlemmer",
                           .SQL = R"(select a.A_Id, a.A_Navn, m.Agm_Paakrevd, m.Agm_Type, a.A_TillatFlereVerdier, x.Vat_Av_ID, x.Vat_DesimaltallVerdi
from Produkt p
join AttributtGruppeMedlem m on m.Agm_Agr_Id = p.P_Agr_Id
join Attributt a on a.A_Id = m.Agm_A_Id
left join lateral (select vat.Vat_Av_ID, vat.Vat_DesimaltallVerdi from VareAttributt vat
                   join AttributtVerdi av on av.Av_Id = vat.Vat_Av_ID
                   where vat.Vat_Va_Id = :Va and av.Av_A_Id = a.A_Id order by vat.Vat_Av_ID limit 1) x on true
where p.P_Id = :P
order by a.A_Navn)",
                           .Params = {{"Va", TParamType::Text}, {"P", TParamType::Text}}}};

// The parent owns the button. The object name is set apart from the Norwegian caption, so the
// button can be found whatever its text is.
QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Takes the row number as an argument, so loops can read a whole dataset without stepping its
// current record, and the focused grid row is left alone.
QVariant Cell(const TDataSet* d, int row, const char* field)
{
    return d->CellValue(row, d->FieldByName(QString::fromLatin1(field))->Index());
}

} // namespace

// Builds datasets, then widgets, then connections. The grids need the datasets to exist, and the
// signals are connected last so the slots find every button they touch. No article is read here;
// that is left to Load.
TfrmAttributtEndringDlg::TfrmAttributtEndringDlg(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmAttributtEndringDlg"));
    setWindowTitle(QStringLiteral("Redigering av attributter"));
    // Makes the form a window of its own even when it has a parent; otherwise Qt would place it
    // inside that parent.
    setWindowFlag(Qt::Dialog);
    memVareAttributt = BuildDataSet(this, {.Name = "memVareAttributt"});
    memVareAttributt->DeclareField(QStringLiteral("A_Id"), TFieldType::ftInteger);
    memVareAttributt->DeclareField(QStringLiteral("A_Navn"), TFieldType::ftString);
    memVareAttributt->DeclareField(QStringLiteral("Av_Id"), TFieldType::ftInteger);
    memVareAttributt->DeclareField(QStringLiteral("Agm_Paakrevd"), TFieldType::ftBoolean);
    // Held as text, not as a number, so what the user typed stays as it is until Lagre parses it.
    memVareAttributt->DeclareField(QStringLiteral("Vat_DesimaltallVerdi"), TFieldType::ftString);
    memVareAttributt->DeclareField(QStringLiteral("Agm_Type"), TFieldType::ftInteger);
    memVareAttributt->DeclareField(QStringLiteral("Va_ID"), TFieldType::ftString);
    memVareAttributt->DeclareField(QStringLiteral("A_TillatFlereVerdier"), TFieldType::ftBoolean);
    memVareAttributtMulti = BuildDataSet(this, {.Name = "memVareAttributtMulti",
                                                .Events = {.OnNewRecord = [this](TDataSet& d) {
                                                    // A new row belongs to the article being edited, so
                                                    // the user never has to enter the article number.
                                                    d.FieldByName(QStringLiteral("Vat_Va_Id"))->SetValue(FVatVaId);
                                                    // The new row takes its attribute from the focused
                                                    // row of the upper list: with A_Id 5 focused,
                                                    // Av_A_ID becomes 5, and the value cell then offers
                                                    // the values of attribute 5. With an empty upper
                                                    // list the attribute stays unset.
                                                    if (!memVareAttributt->IsEmpty())
                                                        d.FieldByName(QStringLiteral("Av_A_ID"))
                                                            ->SetValue(memVareAttributt->FieldByName(QStringLiteral("A_Id"))->Value());
                                                }}});
    memVareAttributtMulti->DeclareField(QStringLiteral("Av_A_ID"), TFieldType::ftInteger);
    memVareAttributtMulti->DeclareField(QStringLiteral("Vat_Va_Id"), TFieldType::ftString);
    memVareAttributtMulti->DeclareField(QStringLiteral("Vat_Av_Id"), TFieldType::ftInteger);
    memVareAttributtMulti->DeclareField(QStringLiteral("Vat_DesimaltallVerdi"), TFieldType::ftString);
    // Only prepared here. It needs its Va_ID parameter before it can be opened, and Load supplies
    // that.
    qryUtenforGruppe = BuildDataSet(this, {.Name = "qryUtenforGruppe", .SQL = QString::fromLatin1(kVerdierUtenforGruppeSql)});

    auto* layout = new QVBoxLayout(this);
    auto* help = new QLabel(QStringLiteral("For å fjerne en verdi, klikk i verdi-kolonnen og trykk Del"), this);
    help->setObjectName(QStringLiteral("lblHjelp1"));
    layout->addWidget(help);
    grAttributt = new TGrid(this, QStringLiteral("grAttributt"));
    viewAttributt = grAttributt->AddView(QStringLiteral("viewAttributt"));
    const QList<TGridColumn*> cols = viewAttributt->AddColumns({{"A_Navn", "Attributt"},
                                                                 {"Av_Id", "Verdi"},
                                                                 {"Vat_DesimaltallVerdi", "Verdi (desimaltall)"},
                                                                 {"Agm_Paakrevd", "Påkrevd"},
                                                                 {"A_TillatFlereVerdier", "Flere verdier tillatt"}});
    cols[1]->SetEditing(true);
    cols[2]->SetEditing(true);
    // The value cell offers the values of the row's own attribute only.
    cols[1]->LookupItems = [this] { return VerdierAv(memVareAttributt->FieldByName(QStringLiteral("A_Id"))->AsInteger()); };
    // The cell stores the value's id and shows its name.
    cols[1]->OnGetDisplayText = [this](const QVariant& v) { return VerdiNavn(v); };
    viewAttributt->SetDataSet(memVareAttributt);
    layout->addWidget(grAttributt, 2);

    auto* help2 = new QLabel(QStringLiteral("Der det er tillatt med flere verdier, trykk Ins eller F12 for å legge til, Del for å slette."), this);
    help2->setObjectName(QStringLiteral("lblHjelp2"));
    layout->addWidget(help2);
    grMulti = new TGrid(this, QStringLiteral("grMulti"));
    viewMulti = grMulti->AddView(QStringLiteral("viewMulti"));
    const QList<TGridColumn*> multiCols = viewMulti->AddColumns(
        {{"Av_A_ID", "Attributt"}, {"Vat_Va_Id", "Varenummer"}, {"Vat_Av_Id", "Verdi"}, {"Vat_DesimaltallVerdi", "Verdi (desimaltall)"}});
    // The hash gives an empty text for an attribute it does not know, which includes one that has
    // no values in the register.
    multiCols[0]->OnGetDisplayText = [this](const QVariant& v) { return FAttributtNavn.value(v.toInt()); };
    multiCols[2]->SetEditing(true);
    multiCols[3]->SetEditing(true);
    // Evaluated when the list is asked for, so the choices follow the attribute of the lower row
    // in focus, not that of the upper list.
    multiCols[2]->LookupItems = [this] {
        return VerdierAv(memVareAttributtMulti->FieldByName(QStringLiteral("Av_A_ID"))->AsInteger());
    };
    multiCols[2]->OnGetDisplayText = [this](const QVariant& v) { return VerdiNavn(v); };
    viewMulti->SetDataSet(memVareAttributtMulti);
    layout->addWidget(grMulti, 1);

    auto* multiButtons = new QHBoxLayout;
    btnNew = Button(this, "btnNew", QStringLiteral("Ny"));
    btnDelete = Button(this, "btnDelete", QStringLiteral("Slett"));
    multiButtons->addWidget(btnNew);
    multiButtons->addWidget(btnDelete);
    multiButtons->addStretch();
    layout->addLayout(multiButtons);

    gbUtenforAttributtGruppe = new QGroupBox(QStringLiteral("Attributtverdier som ikke er med i gjeldende attributtgruppe"), this);
    gbUtenforAttributtGruppe->setObjectName(QStringLiteral("gbUtenforAttributtGruppe"));
    auto* outside = new QVBoxLayout(gbUtenforAttributtGruppe);
    auto* grUtenfor = new TGrid(gbUtenforAttributtGruppe, QStringLiteral("grUtenfor"));
    viewUtenfor = grUtenfor->AddView(QStringLiteral("viewUtenfor"));
    viewUtenfor->AddColumns({{"A_Navn", "Attributt"}, {"Av_Navn", "Verdi"}});
    viewUtenfor->SetDataSet(qryUtenforGruppe);
    outside->addWidget(grUtenfor);
    btnSlettUtenfor = Button(gbUtenforAttributtGruppe, "btnSlettUtenfor", QStringLiteral("Slett"));
    outside->addWidget(btnSlettUtenfor, 0, Qt::AlignLeft);
    layout->addWidget(gbUtenforAttributtGruppe, 1);

    cbApplyToAll = new QCheckBox(QStringLiteral("Endre alle varianter på dette produkt"), this);
    cbApplyToAll->setObjectName(QStringLiteral("cbApplyToAll"));
    layout->addWidget(cbApplyToAll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = Button(this, "OKBtn", QStringLiteral("Lagre og lukk"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("Avbryt"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(640, 560);

    // With Qt::WidgetShortcut the key works only while this view itself has the focus. Both grids
    // use Del, and a window-wide shortcut would make the key ambiguous between them.
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), viewAttributt, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, Guarded([this] { FjernVerdi(); }));
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_F12)}) {
        auto* sc = new QShortcut(key, viewMulti, nullptr, nullptr, Qt::WidgetShortcut);
        connect(sc, &QShortcut::activated, this, Guarded([this] { NyMultiVerdi(); }));
    }
    auto* delMulti = new QShortcut(QKeySequence(Qt::Key_Delete), viewMulti, nullptr, nullptr, Qt::WidgetShortcut);
    connect(delMulti, &QShortcut::activated, this, Guarded([this] { SlettMultiVerdi(); }));
    connect(btnNew, &QPushButton::clicked, this, Guarded([this] { NyMultiVerdi(); }));
    connect(btnDelete, &QPushButton::clicked, this, Guarded([this] { SlettMultiVerdi(); }));
    connect(btnSlettUtenfor, &QPushButton::clicked, this, Guarded([this] { SlettUtenforGruppe(); }));
    // The dialog closes only when Lagre returns true. After a "no", or an exception from one of
    // the checks, the modal result is not set and the edits remain on screen.
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] {
                if (Lagre())
                    SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // The state of "Ny" and "Slett" depends on the focused upper row and on whether the lower list
    // has rows, so moves in the former and resets, removals and insertions in the latter all lead
    // to the same method.
    connect(memVareAttributt, &TDataSet::currentChanged, this, [this] { AttributtRowChanged(); });
    connect(memVareAttributt, &TDataSet::fieldChanged, this, [this] { AttributtFieldChanged(); });
    connect(memVareAttributtMulti, &TDataSet::dataReset, this, [this] { AttributtRowChanged(); });
    connect(memVareAttributtMulti, &TDataSet::rowRemoved, this, [this] { AttributtRowChanged(); });
    connect(memVareAttributtMulti, &TDataSet::rowInserted, this, [this] { AttributtRowChanged(); });
}

// An attribute without values gives an empty list; value() does not add an entry to the hash, as
// operator[] would.
QList<std::pair<QVariant, QString>> TfrmAttributtEndringDlg::VerdierAv(int attribute) const
{
    return FVerdier.value(attribute);
}

// No value shows as blank. An id missing from the lookup shows as its own number, so an unknown 41
// appears as "41" and not as an empty cell.
QString TfrmAttributtEndringDlg::VerdiNavn(const QVariant& av) const
{
    return av.isNull() || av.toString().isEmpty() ? QString() : FVerdiNavn.value(av.toInt(), av.toString());
}

// Can be called again for another article, so it first resets what the previous one left behind.
// Va_ID is used only for the values outside the group; both editable lists are read for
// AVat_Va_Id.
void TfrmAttributtEndringDlg::Load(const QString& Va_ID, const QString& AVat_Va_Id, const QString& AP_Id)
{
    FVaId = Va_ID;
    FVatVaId = AVat_Va_Id;
    FPId = AP_Id;
    // Stays false until every list is filled. If a query throws halfway, later field changes are
    // still ignored by AttributtFieldChanged.
    bLoaded = false;
    fColorOrSizeHasChanged = false;
    // A colour or size change on the previous article may have locked the box, and nothing else
    // unlocks it.
    cbApplyToAll->setEnabled(true);
    cbApplyToAll->setChecked(false);
    bLoading = true;
    // The scope guard lowers the flag on every way out, including an exception from one of the
    // queries.
    const auto done = qScopeGuard([this] { bLoading = false; });

    // The value lists below are built by appending. Without clearing, a second Load would offer
    // values 1 and 2 as 1, 2, 1, 2.
    FVerdier.clear();
    FVerdiNavn.clear();
    FAttributtNavn.clear();
    const std::unique_ptr<TDataSet> valuesRows = kValues.Open();
    TDataSet& values = *valuesRows;
    for (int row = 0; row < values.RecordCount(); ++row) {
        const int id = Cell(&values, row, "Av_Id").toInt();
        const int attribute = Cell(&values, row, "Av_A_Id").toInt();
        FVerdier[attribute].append({id, Cell(&values, row, "Av_Navn").toString()});
        FVerdiNavn.insert(id, Cell(&values, row, "Av_Navn").toString());
        FAttributtNavn.insert(attribute, Cell(&values, row, "A_Navn").toString());
    }

    qryUtenforGruppe->Close();
    qryUtenforGruppe->ParamByName(QStringLiteral("Va_ID")).SetValue(Va_ID);
    qryUtenforGruppe->Open();
    // The whole box is hidden when the article has no values outside the group, which leaves the
    // room to the grids.
    gbUtenforAttributtGruppe->setVisible(!qryUtenforGruppe->IsEmpty());

    memVareAttributtMulti->Close();
    memVareAttributtMulti->Open();
    const std::unique_ptr<TDataSet> multiRows = kSeveralValues.Open({{QStringLiteral("Va"), AVat_Va_Id}});
    TDataSet& multi = *multiRows;
    for (int row = 0; row < multi.RecordCount(); ++row) {
        // Append also triggers OnNewRecord, which fills in defaults for article and attribute. The
        // assignments below replace them with what was read from the database.
        memVareAttributtMulti->Append();
        memVareAttributtMulti->FieldByName(QStringLiteral("Av_A_ID"))->SetValue(Cell(&multi, row, "Av_A_Id"));
        memVareAttributtMulti->FieldByName(QStringLiteral("Vat_Va_Id"))->SetValue(Cell(&multi, row, "Vat_Va_Id"));
        memVareAttributtMulti->FieldByName(QStringLiteral("Vat_Av_Id"))->SetValue(Cell(&multi, row, "Vat_Av_ID"));
        const QVariant d = Cell(&multi, row, "Vat_DesimaltallVerdi");
        // Null is kept as null and not turned into an empty text, so "no decimal value" stays
        // distinct from a typed one.
        memVareAttributtMulti->FieldByName(QStringLiteral("Vat_DesimaltallVerdi"))->SetValue(d.isNull() ? QVariant() : QVariant(d.toString()));
        memVareAttributtMulti->Post();
    }
    memVareAttributtMulti->First();

    // One row per member of the product's group with the article's value (the one of the
    // smallest id when it holds several).
    memVareAttributt->Close();
    memVareAttributt->Open();
    const std::unique_ptr<TDataSet> membersRows =
        kMembers.Open({{QStringLiteral("Va"), AVat_Va_Id}, {QStringLiteral("P"), AP_Id}});
    TDataSet& members = *membersRows;
    for (int row = 0; row < members.RecordCount(); ++row) {
        const bool several = Cell(&members, row, "A_TillatFlereVerdier").toInt() != 0;
        memVareAttributt->Append();
        memVareAttributt->FieldByName(QStringLiteral("A_Id"))->SetValue(Cell(&members, row, "A_Id"));
        memVareAttributt->FieldByName(QStringLiteral("A_Navn"))->SetValue(Cell(&members, row, "A_Navn"));
        memVareAttributt->FieldByName(QStringLiteral("Agm_Paakrevd"))->SetValue(Cell(&members, row, "Agm_Paakrevd").toInt() != 0);
        const QVariant type = Cell(&members, row, "Agm_Type");
        // Members without a type get kAttributtUtenType, so later comparisons with the colour and
        // size types always have a number to work on.
        memVareAttributt->FieldByName(QStringLiteral("Agm_Type"))->SetValue(type.isNull() ? kAttributtUtenType : type.toInt());
        // This field holds the article whose values are edited, AVat_Va_Id, and not the parameter
        // that shares the field's name.
        memVareAttributt->FieldByName(QStringLiteral("Va_ID"))->SetValue(AVat_Va_Id);
        memVareAttributt->FieldByName(QStringLiteral("A_TillatFlereVerdier"))->SetValue(several);
        // An attribute that allows several values keeps its value cells blank here, since its
        // values are in the lower list. Filling both would hand the same value to Lagre twice.
        if (!several) {
            const QVariant av = Cell(&members, row, "Vat_Av_ID");
            if (!av.isNull())
                memVareAttributt->FieldByName(QStringLiteral("Av_Id"))->SetValue(av);
            const QVariant d = Cell(&members, row, "Vat_DesimaltallVerdi");
            if (!d.isNull())
                memVareAttributt->FieldByName(QStringLiteral("Vat_DesimaltallVerdi"))->SetValue(d.toString());
        }
        memVareAttributt->Post();
    }
    memVareAttributt->First();
    bLoaded = true;
    OKBtn->setEnabled(true);
    // The signals sent during loading saw half-filled lists. This call sets the buttons from the
    // finished ones.
    AttributtRowChanged();
}

// Va_Navn is accepted but not used. If Load throws, the dialog is never shown.
bool TfrmAttributtEndringDlg::Execute(const QString& Va_ID, const QString& /*Va_Navn*/, const QString& AVat_Va_Id,
                                      const QString& AP_Id)
{
    Load(Va_ID, AVat_Va_Id, AP_Id);
    return ShowModal() == TModalResult::mrOk;
}

void TfrmAttributtEndringDlg::AttributtRowChanged()
{
    // The test for an empty list comes first, so the field is read only when there is a current
    // row. For an attribute that allows several values while the lower list is empty, "Ny" is
    // enabled and "Slett" is not.
    const bool several = !memVareAttributt->IsEmpty() &&
                         memVareAttributt->FieldByName(QStringLiteral("A_TillatFlereVerdier"))->AsBoolean();
    btnNew->setEnabled(several);
    btnDelete->setEnabled(several && !memVareAttributtMulti->IsEmpty());
}

void TfrmAttributtEndringDlg::AttributtFieldChanged()
{
    // Load writes to the same fields, and those writes must not count as the user's changes;
    // otherwise loading a colour row would already lock the all-variants box.
    if (bLoading || !bLoaded)
        return;
    OKBtn->setEnabled(true);
    // The type is read from the current row, which is the row being edited.
    const int type = memVareAttributt->FieldByName(QStringLiteral("Agm_Type"))->AsInteger();
    if (type == kAttributtFarge || type == kAttributtStorrelse) {
        // Colours and sizes name one variant each: they are never written to all variants.
        fColorOrSizeHasChanged = true;
        cbApplyToAll->setChecked(false);
        // The lock lasts until the next Load, even if the user puts the old colour or size back.
        cbApplyToAll->setEnabled(false);
    }
}

void TfrmAttributtEndringDlg::FjernVerdi()
{
    if (memVareAttributt->IsEmpty())
        return;
    // Thrown before Edit, so a refused removal does not leave the row in edit mode.
    if (memVareAttributt->FieldByName(QStringLiteral("Agm_Paakrevd"))->AsBoolean())
        throw Exception(QStringLiteral("Denne attributten må ha en verdi"));
    memVareAttributt->Edit();
    memVareAttributt->FieldByName(QStringLiteral("Av_Id"))->Clear();
    memVareAttributt->Post();
}

void TfrmAttributtEndringDlg::NyMultiVerdi()
{
    // The button is disabled in these cases, but Ins and F12 also lead here and do not look at the
    // button, so the condition is tested again.
    if (memVareAttributt->IsEmpty() || !memVareAttributt->FieldByName(QStringLiteral("A_TillatFlereVerdier"))->AsBoolean())
        return;
    // Settles a row still being edited before another is started. The new row itself is left open
    // for the user to fill in, and Lagre settles it at the latest.
    memVareAttributtMulti->CheckBrowseMode();
    memVareAttributtMulti->Append();
    OKBtn->setEnabled(true);
}

// Removes the row from the in-memory list only. The stored value is untouched until Lagre writes
// the lists, so "Avbryt" still leaves the article as it was.
void TfrmAttributtEndringDlg::SlettMultiVerdi()
{
    if (memVareAttributtMulti->IsEmpty())
        return;
    memVareAttributtMulti->Delete();
}

void TfrmAttributtEndringDlg::SlettUtenforGruppe()
{
    // The query is closed until the first Load, so both its state and its contents are checked
    // before a row is read.
    if (!qryUtenforGruppe->Active() || qryUtenforGruppe->IsEmpty())
        return;
    // Works on FVaId, the article the outside list was read for, and not on FVatVaId. A false
    // result leaves the list as it stands.
    if (!SlettVerdiFraVare(kMainConnection, FVaId, qryUtenforGruppe->FieldByName(QStringLiteral("Av_Id"))->Value()))
        return;
    // Reads the list again so the removed value disappears; when it was the last one, the box goes
    // with it.
    qryUtenforGruppe->Refresh();
    gbUtenforAttributtGruppe->setVisible(!qryUtenforGruppe->IsEmpty());
}

// Copies the upper list into plain records, so the checks and the save work on the same snapshot
// and need no access to the grid's dataset.
QList<TAttributtRad> TfrmAttributtEndringDlg::Rader() const
{
    QList<TAttributtRad> rader;
    const TDataSet* m = memVareAttributt;
    for (int row = 0; row < m->RecordCount(); ++row) {
        const QVariant av = Cell(m, row, "Av_Id");
        // An empty text and a null both become an unset Av_Id. Plain toInt() would turn them into
        // 0, which could be taken for a real value id.
        rader.append({.A_Id = Cell(m, row, "A_Id").toInt(),
                      .A_Navn = Cell(m, row, "A_Navn").toString(),
                      .Av_Id = av.isNull() || av.toString().isEmpty() ? QVariant() : QVariant(av.toInt()),
                      .Paakrevd = Cell(m, row, "Agm_Paakrevd").toBool(),
                      .Desimal = Cell(m, row, "Vat_DesimaltallVerdi"),
                      .Agm_Type = Cell(m, row, "Agm_Type").toInt(),
                      .FlereVerdier = Cell(m, row, "A_TillatFlereVerdier").toBool()});
    }
    return rader;
}

// Rows where no value has been chosen are included with an unset Av_Id, so the receiving functions
// must expect them.
QList<TAttributtMultiRad> TfrmAttributtEndringDlg::MultiRader() const
{
    QList<TAttributtMultiRad> rader;
    const TDataSet* m = memVareAttributtMulti;
    for (int row = 0; row < m->RecordCount(); ++row) {
        const QVariant av = Cell(m, row, "Vat_Av_Id");
        rader.append({.A_Id = Cell(m, row, "Av_A_ID").toInt(),
                      .Av_Id = av.isNull() || av.toString().isEmpty() ? QVariant() : QVariant(av.toInt()),
                      .Desimal = Cell(m, row, "Vat_DesimaltallVerdi")});
    }
    return rader;
}

// The order matters: pending edits are settled first, then come the checks that can throw, then
// the question, and the write is last. A failed check therefore leaves the database unchanged, and
// the user is not asked to confirm something that cannot be saved.
bool TfrmAttributtEndringDlg::Lagre()
{
    // A cell may still be in edit when the button is pressed. Both datasets are settled before
    // Rader and MultiRader copy the rows, so the last entry is included.
    memVareAttributt->CheckBrowseMode();
    memVareAttributtMulti->CheckBrowseMode();
    const QList<TAttributtRad> rader = Rader();
    const QList<TAttributtMultiRad> multi = MultiRader();
    // The decimal values are read before anything is asked.
    for (const TAttributtRad& r : rader)
        DesimaltallAvTekst(r.Desimal.toString());
    // The parsed numbers are not kept. The pass matters for its failure: an exception here ends
    // the save before the question and the write.
    for (const TAttributtMultiRad& m : multi)
        DesimaltallAvTekst(m.Desimal.toString());
    // The result is empty when the combination is free. Otherwise its two texts fill the message,
    // so "1001" and "Genser" give "... brukt på 1001 - Genser".
    if (const auto used = FargeOgStorrelseBruktAv(kMainConnection, FVatVaId, FPId, rader))
        throw Exception(QStringLiteral("Denne størrelsen/fargen er allerede brukt på %1 - %2").arg(used->first, used->second));
    // Needs both lists: a required attribute that allows several values has a blank Av_Id in the
    // upper one, and its values are found only in the lower.
    if (PaakrevdUtenVerdi(rader, multi)) {
        // Load and Lagre can be called without showing the dialog, and then there is no visible
        // grid to move the focus to.
        if (viewAttributt->isVisible())
            viewAttributt->setFocus();
        throw Exception(QStringLiteral("Du må velge en verdi for hver attributt som er påkrevd"));
    }
    // Any answer but yes returns false, which keeps the dialog open with its edits.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du lagre endringene på attributtene?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) != TModalResult::mrYes)
        return false;
    // The tick counts only while the box is also enabled, so a locked box can never send the
    // values to all variants.
    LagreVareAttributter(kMainConnection, FVatVaId, FPId, rader, multi, cbApplyToAll->isChecked() && cbApplyToAll->isEnabled());
    return true;
}
