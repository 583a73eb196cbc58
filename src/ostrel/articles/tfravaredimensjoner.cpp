/*
 * Edits the single row of measures and weights that belongs to an article and shows the volumes
 * that follow from it. Execute takes the article dataset, and MasterKey reads the key from it
 * whenever it is needed. A change to the row first puts the article in edit mode through the
 * dataset events, and each post passes BeforePost. Volumes and kilogram boxes are filled by
 * Compute when the dataset reports a reset or a changed record, while KgTyped carries a typed
 * kilogram value back to its gram field. The host ends an edit with Save, which checks the
 * required measures, or with CancelChanges.
 */
#include "tfravaredimensjoner.h"

#include "articleframeparts.h"
#include "varemaalrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/lookupcombo.h"
#include "core/valuetext.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

// The order is shared with FTyping, with the box arrays in Compute and KgTyped, and with the
// Netto, Brutto and Dpak values used as indexes; a change of order must be made in all of them.
const char* const kGramFields[] = {"Vd_nettovekt", "Vd_bruttovekt", "Vd_Dpak_Vekt"};

// Indexes into FComputed. Gross volume has no dm3 entry because that number is a stored field,
// Vd_BruttoDm3, with a bound edit of its own.
enum Computed { NettoDm3, NettoM3, BruttoM3, KartongDm3, KartongM3, DpakDm3, DpakM3 };

// An unknown field gives an invalid QVariant instead of an error.
QVariant Val(const TDataSet* d, const char* field)
{
    const TField* f = d->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

// The box gets no data field: the stored weight is in grams, so Compute fills the box and KgTyped
// writes it back.
QLineEdit* AddKgBox(QFormLayout* form, const char* name)
{
    auto* box = new QLineEdit(QStringLiteral("0"), form->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Kg"), box);
    return box;
}

} // namespace

TfraVaredimensjoner::TfraVaredimensjoner(QWidget* parent) : TfraGeneric(parent)
{
    // The hooks tie this row to the article: starting an insert or an edit here calls MasterToEdit
    // first, which can stop it, so the article is in edit mode before a measure changes.
    qryVareDimensjoner = BuildDataSet(
        this, {.Name = "qryVareDimensjoner",
               .SQL = "select * from VareDimensjoner where Vd_Va_ID = :Vd_Va_ID",
               .UpdatingTable = "VareDimensjoner",
               .KeyFields = {"Vd_Va_ID"},
               .Events = {.BeforeInsert = [this](TDataSet&) { MasterToEdit(); },
                          .BeforeEdit = [this](TDataSet&) { MasterToEdit(); },
                          .BeforePost = [this](TDataSet&) { BeforePost(); },
                          .OnNewRecord = [this](TDataSet& d) {
                              // A new row takes its key from the article, as no edit on the page
                              // is bound to Vd_Va_ID.
                              d.FieldByName(QStringLiteral("Vd_Va_ID"))->SetValue(MasterKey());
                          }}});
    // Names the dataset for the form binding; the edits and unit lists below carry just a field
    // name.
    setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryVareDimensjoner"));

    auto* lay = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    lay->addLayout(columns);
    auto* left = new QWidget(this);
    left->setLayout(new QVBoxLayout);
    auto* right = new QWidget(this);
    right->setLayout(new QVBoxLayout);
    columns->addWidget(left);
    columns->addWidget(right);

    QFormLayout* f = AddGroup(left, "gbNetto", QStringLiteral("Nettomål/produktmål (èn stk salgsenhet)"));
    f->addRow(new QLabel(QStringLiteral("Dette er størrelsen på produktet når det er pakket ut")));
    AddBoundEdit(f, "Vd_l_netto", QStringLiteral("Lengde:"));
    AddBoundEdit(f, "Vd_h_netto", QStringLiteral("Høyde:"));
    AddBoundEdit(f, "Vd_b_netto", QStringLiteral("Bredde:"));
    AddBoundEdit(f, "Vd_nettovekt", QStringLiteral("Vekt:"));
    edNettoVektIKg = AddKgBox(f, "edNettoVektIKg");
    AddBoundEdit(f, "Vd_volum_netto", QStringLiteral("Volum:"));
    AddBoundEdit(f, "Vd_diameter_netto", QStringLiteral("Diameter:"));
    FComputed[NettoDm3] = AddComputed(f, "lblNettoVolum", QStringLiteral("dm3 (liter)"));
    FComputed[NettoM3] = AddComputed(f, "lblNettoVolumM3", QStringLiteral("m3"));

    f = AddGroup(left, "gbBrutto", QStringLiteral("Bruttomål (Produkt med emballasje)"));
    AddBoundEdit(f, "Vd_l", QStringLiteral("Lengde:"));
    AddBoundEdit(f, "Vd_h", QStringLiteral("Høyde:"));
    AddBoundEdit(f, "Vd_b", QStringLiteral("Bredde:"));
    AddBoundEdit(f, "Vd_bruttovekt", QStringLiteral("Vekt:"));
    edBruttoVektIKg = AddKgBox(f, "edBruttoVektIKg");
    AddBoundEdit(f, "Vd_BruttoDm3", QStringLiteral("dm3 (liter)"));
    FComputed[BruttoM3] = AddComputed(f, "lblBruttoVolumM3", QStringLiteral("m3"));
    btnBeregnVolum = new QPushButton(QStringLiteral("Beregn volum"), this);
    btnBeregnVolum->setObjectName(QStringLiteral("btnBeregnVolum"));
    btnBeregnVolum->setVisible(false);

    f = AddGroup(left, "gbDpak", QStringLiteral("Distribusjonsforpakning (D-PAK)"));
    f->addRow(new QLabel(QStringLiteral("Inner unit (polybag/innercarton)")));
    AddBoundEdit(f, "Vd_Dpak_L", QStringLiteral("Lengde:"));
    AddBoundEdit(f, "Vd_Dpak_H", QStringLiteral("Høyde:"));
    AddBoundEdit(f, "Vd_Dpak_B", QStringLiteral("Bredde:"));
    AddBoundEdit(f, "Vd_Dpak_Vekt", QStringLiteral("Vekt:"));
    edDPakVektIKg = AddKgBox(f, "edDPakVektIKg");
    AddBoundEdit(f, "Vd_Dpak_Diameter", QStringLiteral("Diameter:"));
    FComputed[DpakDm3] = AddComputed(f, "lblDpakVolum", QStringLiteral("dm3 (liter)"));
    FComputed[DpakM3] = AddComputed(f, "lblDpakVolumM3", QStringLiteral("m3"));

    f = AddGroup(right, "gbKartong", QStringLiteral("Kartongmål (exportkartong)"));
    AddBoundEdit(f, "Vd_l_kartong", QStringLiteral("Lengde:"));
    AddBoundEdit(f, "Vd_h_kartong", QStringLiteral("Høyde:"));
    AddBoundEdit(f, "Vd_b_kartong", QStringLiteral("Bredde:"));
    AddBoundEdit(f, "Vd_AntKolliPrVare", QStringLiteral("Ant kolli:"))->setToolTip(QStringLiteral("stk"));
    FComputed[KartongDm3] = AddComputed(f, "lblKartongVolum", QStringLiteral("dm3 (liter)"));
    FComputed[KartongM3] = AddComputed(f, "lblKartongVolumM3", QStringLiteral("m3"));

    f = AddGroup(right, "gbSalgsenhet", QStringLiteral("Salgsenhet"));
    auto* note = new QLabel(QStringLiteral("Fyll ut enten vekt, volum, areal, lengde, eller antall for å angi hvordan prisen "
                                           "skal vises pr. denne enheten."));
    note->setWordWrap(true);
    f->addRow(note);
    // The position in this table is also the value given to the lookup parameter T in Execute, so
    // weight is 0, volume 1, area 2, length 3 and count 4. Reordering the rows would give the
    // units of one measure to another.
    const char* const units[][2] = {{"Vd_Salg_Vekt", "Vekt:"},
                                    {"Vd_Salg_Volum", "Volum:"},
                                    {"Vd_Salg_Areal", "Areal:"},
                                    {"Vd_Salg_Lengde", "Lengde:"},
                                    {"Vd_Salg_Antall", "Antall:"}};
    for (int type = 0; type < 5; ++type) {
        QLineEdit* value = AddBoundEdit(f, units[type][0], QString::fromUtf8(units[type][1]));
        auto* unit = new QComboBox(this);
        // The unit field is named after its value field: Vd_Salg_Vekt goes with
        // Vd_Salg_Vekt_Me_Id, and the list is then called cbVd_Salg_Vekt_Me_Id.
        const QString unitField = QString::fromLatin1(units[type][0]) + QStringLiteral("_Me_Id");
        unit->setObjectName(QStringLiteral("cb") + unitField);
        unit->setProperty(ostrel::ui::kDataFieldProperty, unitField);
        FUnits[type] = unit;
        ostrel::ui::ClearWithKey(unit, Qt::Key_Backspace);
        // The unit beside its value.
        const int row = f->rowCount() - 1;
        // The form layout does not put a layout into a cell that is taken, so the edit is lifted
        // out first; the row and its label stay. The edit then returns inside the pair.
        f->removeWidget(value);
        auto* pair = new QHBoxLayout;
        pair->addWidget(value);
        pair->addWidget(unit);
        f->setLayout(row, QFormLayout::FieldRole, pair);
    }

    AddKontrollGroup(right, QStringLiteral("Vd_"));
    lay->addStretch(1);

    connect(qryVareDimensjoner, &TDataSet::dataReset, this, [this] { Compute(); });
    connect(qryVareDimensjoner, &TDataSet::recordChanged, this, [this] { Compute(); });
    // Just the three gross sides lead to a new gross volume. Vd_BruttoDm3, which SetGrossVolume
    // writes, is not among them, so that write does not start another round.
    connect(qryVareDimensjoner, &TDataSet::fieldChanged, this, [this](TField* field) {
        const QString name = field ? field->FieldName().toLower() : QString();
        if (name == QLatin1String("vd_h") || name == QLatin1String("vd_b") || name == QLatin1String("vd_l"))
            ostrel::ui::RunGuarded([this] { SetGrossVolume(); });
    });
    // A kilogram box writes its grams when the user leaves it (or presses Enter).
    connect(edNettoVektIKg, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { KgTyped(Netto); }));
    connect(edBruttoVektIKg, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { KgTyped(Brutto); }));
    connect(edDPakVektIKg, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { KgTyped(Dpak); }));
    // SetGrossVolume does nothing in browse state, so the row is put in edit first; the post then
    // stores the volume at once.
    connect(btnBeregnVolum, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (qryVareDimensjoner->State() == TDataSetState::dsBrowse)
                    qryVareDimensjoner->Edit();
                SetGrossVolume();
                qryVareDimensjoner->Post();
            }));
}

TfraVaredimensjoner::~TfraVaredimensjoner() = default;

// An empty result means there is no article to work on, and the callers test for that. A master in
// insert state counts as an article although its dataset may still hold no rows.
QString TfraVaredimensjoner::MasterKey() const
{
    if (!FMaster || !FMaster->Active() || (FMaster->IsEmpty() && FMaster->State() != TDataSetState::dsInsert))
        return QString();
    const TField* f = FMaster->FindField(FKeyField);
    return f ? f->AsString() : QString();
}

void TfraVaredimensjoner::Execute(TDataSet* master, const QString& keyField)
{
    FMaster = master;
    FKeyField = keyField;
    // A flag left set would keep Compute from filling that box for the new article.
    for (bool& typing : FTyping)
        typing = false;
    // The unit lists are filled once, on the first call; later articles use the same entries. This
    // must come before Reload, which looks up the stored unit among them.
    for (int type = 0; type < 5; ++type)
        if (FUnits[type]->count() == 0)
            ostrel::ui::BindLookup(FUnits[type], QStringLiteral("MaaleEnhet"), {.Values = {{QStringLiteral("T"), type}}});
    Reload();
    // Net weight is typed in grams; its kilogram box just shows the result.
    edNettoVektIKg->setEnabled(false);
    if (dmDataModul && dmDataModul->SpecialReadOnly()) {
        // The two other kilogram boxes are disabled as well, so that KgTyped gets no input from
        // them in read-only mode.
        SetReadOnly(this, true);
        edBruttoVektIKg->setEnabled(false);
        edDPakVektIKg->setEnabled(false);
    }
}

// Reads the row for the key the master has now, so a master that has moved to another article
// takes effect here.
void TfraVaredimensjoner::Reload()
{
    qryVareDimensjoner->Close();
    qryVareDimensjoner->ParamByName(QStringLiteral("Vd_Va_ID")).SetValue(MasterKey());
    qryVareDimensjoner->Open();
    // The unit lists were filled after the binding showed the row.
    for (QComboBox* unit : FUnits) {
        const QVariant v = qryVareDimensjoner->IsEmpty() ? QVariant() : qryVareDimensjoner->FieldByName(
                                                                            unit->property(ostrel::ui::kDataFieldProperty).toString())->Value();
        // Selecting the stored unit must not look like a choice by the user, which could put the
        // row and the article in edit mode.
        const QSignalBlocker quiet(unit);
        // An empty value, and a unit that is not in the list, both select the first entry.
        const int index = v.isNull() ? 0 : unit->findData(v);
        unit->setCurrentIndex(index >= 0 ? index : 0);
    }
}

void TfraVaredimensjoner::Compute()
{
    // Setting texts can lead back here through signals; the flag stops that, and KgTyped also
    // returns while it is set. The scope guard clears it on every way out.
    if (FComputing || !qryVareDimensjoner->Active())
        return;
    FComputing = true;
    const auto done = qScopeGuard([this] { FComputing = false; });
    const TDataSet* d = qryVareDimensjoner;
    // A row being inserted counts even if the dataset still calls itself empty, so volumes show
    // while a new row is typed.
    const bool row = !d->IsEmpty() || d->State() == TDataSetState::dsInsert;
    const auto vol = [d](const char* h, const char* b, const char* l) { return VolumDm3(Val(d, h), Val(d, b), Val(d, l)); };
    // Without a row all volumes are 0, so the labels do not keep the numbers of the previous
    // article.
    const double netto = row ? vol("Vd_h_netto", "Vd_b_netto", "Vd_l_netto") : 0;
    const double brutto = row ? vol("Vd_h", "Vd_b", "Vd_l") : 0;
    const double kartong = row ? vol("Vd_h_kartong", "Vd_b_kartong", "Vd_l_kartong") : 0;
    const double dpak = row ? vol("Vd_Dpak_H", "Vd_Dpak_B", "Vd_Dpak_L") : 0;
    FComputed[NettoDm3]->setText(MaalTekst(netto));
    FComputed[NettoM3]->setText(MaalTekst(DmTilM3(netto), 4));
    FComputed[BruttoM3]->setText(MaalTekst(DmTilM3(brutto), 4));
    FComputed[KartongDm3]->setText(MaalTekst(kartong));
    FComputed[KartongM3]->setText(MaalTekst(DmTilM3(kartong)));
    FComputed[DpakDm3]->setText(MaalTekst(dpak));
    FComputed[DpakM3]->setText(MaalTekst(DmTilM3(dpak), 4));
    btnBeregnVolum->setEnabled(brutto > 0);
    if (!row)
        return; // an article without a row: the boxes keep their text
    QLineEdit* boxes[] = {edNettoVektIKg, edBruttoVektIKg, edDPakVektIKg};
    // The box whose value is being written is left out, so its text is not replaced in the middle
    // of KgTyped. Signals are blocked for the others.
    for (int i = 0; i < 3; ++i)
        if (!FTyping[i]) {
            const QSignalBlocker quiet(boxes[i]);
            boxes[i]->setText(ostrel::FormatNumber(GramTilKg(Val(d, kGramFields[i]))));
        }
}

void TfraVaredimensjoner::KgTyped(KgBox box)
{
    // Leaving a box is enough to call this, so it must do nothing when there is no open dataset or
    // no article.
    if (FComputing || !qryVareDimensjoner->Active() || MasterKey().isEmpty())
        return;
    QLineEdit* boxes[] = {edNettoVektIKg, edBruttoVektIKg, edDPakVektIKg};
    const std::optional<double> gram = KgTekstTilGram(boxes[box]->text());
    if (!gram) {
        // Not a number (an emptied box too): show the stored weight again.
        qryVareDimensjoner->CheckBrowseMode();
        Reload();
        return;
    }
    // Edit, SetValue and Post below can each bring Compute back; the flag protects the typed text
    // and is cleared when the method ends, also by an exception.
    FTyping[box] = true;
    const auto done = qScopeGuard([this, box] { FTyping[box] = false; });
    // With no row there is nothing to compare with, and FieldByName is not asked for a value; any
    // number typed is then written.
    const TField* current = qryVareDimensjoner->IsEmpty() && qryVareDimensjoner->State() != TDataSetState::dsInsert
                                ? nullptr
                                : qryVareDimensjoner->FieldByName(QString::fromLatin1(kGramFields[box]));
    // editingFinished also comes when the user just tabs through. Without this test that would put
    // the article in edit mode and post an unchanged row.
    if (current && !current->IsNull() && current->AsFloat() == *gram)
        return;
    // A row already in edit or insert is used as it is, and the post below then stores its other
    // pending changes too.
    if (qryVareDimensjoner->State() == TDataSetState::dsBrowse)
        qryVareDimensjoner->Edit();
    qryVareDimensjoner->FieldByName(QString::fromLatin1(kGramFields[box]))->SetValue(*gram);
    qryVareDimensjoner->Post();
}

void TfraVaredimensjoner::SetGrossVolume()
{
    TDataSet* d = qryVareDimensjoner;
    // A field can be written only in an edit or insert, and a calculation must not start one by
    // itself.
    if (d->State() == TDataSetState::dsBrowse || d->State() == TDataSetState::dsInactive)
        return;
    const double dm3 = VolumDm3(Val(d, "Vd_h"), Val(d, "Vd_b"), Val(d, "Vd_l"));
    TField* f = d->FieldByName(QStringLiteral("Vd_BruttoDm3"));
    // Fifteen significant digits remove binary rounding noise, so 0.30000000000000004 becomes 0.3.
    // Comparing the texts then keeps an equal volume from being written again.
    const QVariant value = QString::number(dm3, 'g', 15);
    if (f->Value().toString() != value.toString())
        f->SetValue(value);
}

void TfraVaredimensjoner::BeforePost()
{
    TDataSet* d = qryVareDimensjoner;
    // Covers a row that reaches the post without having got its key from OnNewRecord.
    if (d->FieldByName(QStringLiteral("Vd_Va_ID"))->IsNull())
        d->FieldByName(QStringLiteral("Vd_Va_ID"))->SetValue(MasterKey());
    const double max = dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_MaxBruttovekt")).toDouble() : 0;
    TField* gross = d->FieldByName(QStringLiteral("Vd_bruttovekt"));
    // The limit is off when the setting is 0 or there is no data module. With a limit of 20000, a
    // weight of 20000 passes and 20001 brings the question.
    if (max > 0 && !gross->IsNull() && gross->AsFloat() > max) {
        const QString question = QStringLiteral("Oppgitt verdi er større enn %1 gram er dette korrekt?").arg(QString::number(max, 'f', 0));
        if (Dialogs().Ask(TMsgDlgType::mtConfirmation, question, {TModalResult::mrYes, TModalResult::mrNo},
                          TModalResult::mrNo) != TModalResult::mrYes)
            gross->Clear();
    }
    // Done last, so the stored volume matches the sides as they are posted, whichever way the post
    // was started.
    SetGrossVolume();
}

void TfraVaredimensjoner::MasterToEdit()
{
    // Abort has to leave the method: FMaster may be null when the key is empty, and it is used
    // right below.
    if (MasterKey().isEmpty())
        Abort(); // no article to measure
    // A master already in edit or insert is left alone, and in special read-only mode it is not
    // put in edit.
    if (FMaster->State() == TDataSetState::dsBrowse && !(dmDataModul && dmDataModul->SpecialReadOnly()))
        FMaster->Edit();
}

void TfraVaredimensjoner::Save()
{
    TDataSet* d = qryVareDimensjoner;
    // With no edit under way there is nothing to check or store, so a host can call this at any
    // time.
    if (d->State() != TDataSetState::dsEdit && d->State() != TDataSetState::dsInsert)
        return;
    const auto setting = [](const char* name) {
        return dmDataModul && dmDataModul->SettingValue(QString::fromLatin1(name)).toBool();
    };
    // Each kind of measure is required by its own setting; without a data module none is.
    TMaalKrav krav{.Kartong = setting("In_Vare_KartongMaalKreves"),
                   .Dpak = setting("In_Vare_DpakMaalKreves"),
                   .Brutto = setting("In_Vare_BruttoMaalKreves")};
    TMaalVerdier v{.Kartong = {Val(d, "Vd_l_kartong"), Val(d, "Vd_h_kartong"), Val(d, "Vd_b_kartong")},
                   .Dpak = {Val(d, "Vd_Dpak_L"), Val(d, "Vd_Dpak_H"), Val(d, "Vd_Dpak_B")},
                   .Brutto = {Val(d, "Vd_l"), Val(d, "Vd_h"), Val(d, "Vd_b")}};
    const QString fault = SjekkPakrevdeMaal(krav, v);
    if (!fault.isEmpty())
        throw Exception(fault);
    d->Post();
}

void TfraVaredimensjoner::CancelChanges()
{
    // Drops the changes to this row alone; the article dataset, which MasterToEdit may have put in
    // edit mode, is left for the host to cancel.
    if (qryVareDimensjoner->State() == TDataSetState::dsEdit || qryVareDimensjoner->State() == TDataSetState::dsInsert)
        qryVareDimensjoner->Cancel();
}
