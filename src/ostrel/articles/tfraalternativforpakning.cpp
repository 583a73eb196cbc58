/*
 * Edits the alternative packagings of the article that the surrounding window shows. Execute takes
 * that window's dataset as master, fills the category choice once and loads the list of packaging
 * types, where a check mark means that the article has a row in Vareforpakning. Checking or
 * clearing a type inserts or deletes the row directly by SQL, while the measures of the current
 * type are edited through qryVareforpakning. Edits there put the master in edit too, and the
 * window finishes them with Save or CancelChanges. FLoading, FComputing and FTyping keep the
 * signals of these steps from setting each other off.
 */
#include "tfraalternativforpakning.h"

#include "articleframeparts.h"
#include "tfraalternativforpakningrules.h"
#include "varemaalrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/formbinding.h"
#include "core/statements.h"
#include "core/valuetext.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

const TStatement kCategories{{.Name = "TfraAlternativForpakning.Varekategorier",
                              .SQL = "select Vk_Id, Vk_Navn, Vk_Hoved_Vk_Id from Varekategori"}};
const TStatement kHas{{.Name = "TfraAlternativForpakning.Har",
                       .SQL = "select count(*) from Vareforpakning where Vfpk_Vfpt_ID = :T and Vfpk_Va_ID = :V",
                       .Params = {{"T", TParamType::Integer}, {"V", TParamType::Text}}}};
const TStatement kRemove{{.Name = "TfraAlternativForpakning.Fjern",
                          .SQL = "delete from Vareforpakning where Vfpk_Vfpt_ID = :T and Vfpk_Va_ID = :V",
                          .Params = {{"T", TParamType::Integer}, {"V", TParamType::Text}}}};
// Inserts the two keys only; the measures are filled in afterwards through qryVareforpakning or
// HentStandardmaal.
const TStatement kAdd{{.Name = "TfraAlternativForpakning.Legg",
                       .SQL = "insert into Vareforpakning (Vfpk_Vfpt_ID, Vfpk_Va_ID) values (:T, :V)",
                       .Params = {{"T", TParamType::Integer}, {"V", TParamType::Text}}}};
const TStatement kStamp{{.Name = "TfraAlternativForpakning.Endringsstempel",
                         .SQL = "update Vare set Va_UpdDato = localtimestamp, Va_UpdBruker = GetCurrentUser() where Va_ID = :V",
                         .Params = {{"V", TParamType::Text}}}};
// An inner join: an article without a row in VareDimensjoner gives no row at all, and
// HentStandardmaal then copies nothing, not even the columns from Vare.
const TStatement kStandardMeasures{{.Name = "TfraAlternativForpakning.Standardmaal",
                                    .SQL = R"(select v.Va_AntPrEnhet, v.Va_MengdePrKartong, v.Va_FullBehIButikk, v.Va_Vk_Id, d.*
from Vare v join VareDimensjoner d on d.Vd_Va_ID = v.Va_ID where v.Va_ID = :V)",
                                    .Params = {{"V", TParamType::Text}}}};

// Positions in FComputed, so a label must be created under the same name that Compute writes to.
enum Computed { KartongDm3, KartongM3, DpakDm3, DpakM3, DpakKg };

// Reads a field without demanding a row: a closed or empty dataset and an unknown field all give
// null. A first row being inserted is read as well, although the dataset may still count as empty
// then.
QVariant Val(const TDataSet* d, const char* field)
{
    const TField* f = d->Active() && (!d->IsEmpty() || d->State() == TDataSetState::dsInsert)
                          ? d->FindField(QString::fromLatin1(field))
                          : nullptr;
    return f ? f->Value() : QVariant();
}

bool Editing(const TDataSet* d)
{
    return d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert;
}

} // namespace

TfraAlternativForpakning::TfraAlternativForpakning(QWidget* parent) : TfraGeneric(parent)
{
    // The datasets come back in the order they are declared, and sets[0] and sets[1] below depend
    // on it. The left join keeps the types the article lacks, with Valgt false, so the list can
    // offer them.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryVareforpakningtype",
                .SQL = "select t.Vfpt_ID, t.Vfpt_Navn, t.Vfpt_Vk_ID, (f.Vfpk_Va_ID is not null) as Valgt\n"
                       "from Vareforpakningtype t\n"
                       "left join Vareforpakning f on f.Vfpk_Vfpt_ID = t.Vfpt_ID and f.Vfpk_Va_ID = :Va_ID\n"
                       "order by t.Vfpt_ID"},
               {.Name = "qryVareforpakning",
                .SQL = "select * from Vareforpakning where Vfpk_Va_ID = :Va_ID and Vfpk_Vfpt_ID = :Vfpt_ID",
                .UpdatingTable = "Vareforpakning",
                .KeyFields = {"Vfpk_Vfpt_ID", "Vfpk_Va_ID"},
                .Events = {.BeforeInsert = [this](TDataSet&) { MasterToEdit(); },
                           .BeforeEdit = [this](TDataSet&) { MasterToEdit(); },
                           .AfterPost = [this](TDataSet&) { RowWritten(); }}}});
    qryVareforpakningtype = sets[0];
    qryVareforpakning = sets[1];
    setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryVareforpakning"));

    auto* lay = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    left->setLayout(new QVBoxLayout);
    auto* right = new QWidget(this);
    right->setLayout(new QVBoxLayout);
    lay->addWidget(left);
    lay->addWidget(right, 1);

    QGroupBox* box = nullptr;
    QFormLayout* f = AddGroup(left, "gbForpakningstyper", QStringLiteral("Alternative forpakningstyper"), &box);
    auto* help = new QLabel(QStringLiteral("Velg alternative forpakningstyper for denne varen, samt hvilket sortment. Trykk "
                                           "\"I bruk\" for aktivere en alternativ forpakningstype."),
                            box);
    help->setWordWrap(true);
    f->addRow(help);
    lbForpakningstyper = new QListWidget(box);
    lbForpakningstyper->setObjectName(QStringLiteral("lbForpakningstyper"));
    lbForpakningstyper->setToolTip(QStringLiteral("I bruk"));
    f->addRow(lbForpakningstyper);
    // The article's own column, bound to the window's article below.
    edtVa_AvrundingAntall = new QLineEdit(box);
    edtVa_AvrundingAntall->setObjectName(QStringLiteral("edtVa_AvrundingAntall"));
    edtVa_AvrundingAntall->setToolTip(QStringLiteral("Brukes i stedet for antall pr. enhet hvis satt."));
    f->addRow(QStringLiteral("Avrunding ved fordeling:"), edtVa_AvrundingAntall);
    for (const char* text : {"Denne verdien benyttes i stedet for antall pr. enhet ved fordeling til butikker dersom verdien er satt.",
                             "Avrunding ved fordeling blir ikke synkronisert til satellitt-databaser, og vedlikeholdes separat."}) {
        auto* note = new QLabel(QString::fromUtf8(text), box);
        note->setWordWrap(true);
        f->addRow(note);
    }
    cbVfpk_Vk_Id = new QComboBox(box);
    cbVfpk_Vk_Id->setObjectName(QStringLiteral("cbVfpk_Vk_Id"));
    cbVfpk_Vk_Id->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Vfpk_Vk_Id"));
    f->addRow(QStringLiteral("Alternativt sortiment:"), cbVfpk_Vk_Id);
    ostrel::ui::ClearWithKey(cbVfpk_Vk_Id, Qt::Key_Backspace);
    btnHentStandardmaal = new QPushButton(QStringLiteral("Hent verdier fra standardmål i varekortet"), box);
    btnHentStandardmaal->setObjectName(QStringLiteral("btnHentStandardmaal"));
    f->addRow(btnHentStandardmaal);

    f = AddGroup(right, "gbDistribusjon", QStringLiteral("Distribusjon"), &box);
    // Collected so that EnableGroups can switch the boxes as one. The control group added last is
    // not in the list and keeps its state.
    FValueGroups << box;
    AddBoundEdit(f, "Vfpk_FullBehIButikk", QStringLiteral("Antall i full hylle:"));
    f = AddGroup(right, "gbEnheter", QStringLiteral("Enheter"), &box);
    FValueGroups << box;
    AddBoundEdit(f, "Vfpk_MengdePrEnhet", QStringLiteral("Antall pr. enhet:"));
    AddBoundEdit(f, "Vfpk_MengdePrKartong", QStringLiteral("Mengde pr. kartong:"));
    f = AddGroup(right, "gbDpak", QStringLiteral("Distribusjonsforpakning (D-PAK)"), &box);
    FValueGroups << box;
    AddBoundEdit(f, "Vfpk_Dpak_L", QStringLiteral("Lengde:"));
    AddBoundEdit(f, "Vfpk_Dpak_H", QStringLiteral("Høyde:"));
    AddBoundEdit(f, "Vfpk_Dpak_B", QStringLiteral("Bredde:"));
    AddBoundEdit(f, "Vfpk_Dpak_Vekt", QStringLiteral("Vekt:"));
    // Not bound: it shows Vfpk_Dpak_Vekt, which is held in grams, as kilograms. Compute fills it
    // and KgTyped writes it back.
    edDPakVektIKg = new QLineEdit(box);
    edDPakVektIKg->setObjectName(QStringLiteral("edDPakVektIKg"));
    edDPakVektIKg->setAlignment(Qt::AlignRight);
    f->addRow(QStringLiteral("Kg"), edDPakVektIKg);
    FComputed[DpakDm3] = AddComputed(f, "lblDpakVolum", QStringLiteral("Volum dm3 (liter)"));
    FComputed[DpakM3] = AddComputed(f, "lblDpakVolumM3", QStringLiteral("m3"));
    AddBoundEdit(f, "Vfpk_Dpak_Diameter", QStringLiteral("Diameter:"));
    f = AddGroup(right, "gbKartong", QStringLiteral("Kartongmål (exportkartong)"), &box);
    FValueGroups << box;
    AddBoundEdit(f, "Vfpk_b_kartong", QStringLiteral("Bredde:"));
    AddBoundEdit(f, "Vfpk_h_kartong", QStringLiteral("Høyde:"));
    AddBoundEdit(f, "Vfpk_l_kartong", QStringLiteral("Lengde:"));
    FComputed[KartongDm3] = AddComputed(f, "lblKartongVolum", QStringLiteral("Volum dm3 (liter)"));
    FComputed[KartongM3] = AddComputed(f, "lblKartongVolumM3", QStringLiteral("m3"));
    AddKontrollGroup(right, QStringLiteral("Vfpk_"));
    right->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Both signals are needed: one covers a reopened dataset, the other a change in the current
    // row.
    connect(qryVareforpakning, &TDataSet::dataReset, this, [this] { Compute(); });
    connect(qryVareforpakning, &TDataSet::recordChanged, this, [this] { Compute(); });
    // itemChanged comes for check marks set by code as well as by the user, so code that sets them
    // must block the list's signals or have FLoading set.
    connect(lbForpakningstyper, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { ostrel::ui::RunGuarded([this, item] { TypeChecked(item); }); });
    connect(lbForpakningstyper, &QListWidget::currentRowChanged, this, ostrel::ui::Guarded([this] {
                if (!FLoading)
                    ShowType();
            }));
    connect(edDPakVektIKg, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { KgTyped(); }));
    connect(btnHentStandardmaal, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { HentStandardmaal(); }));
}

TfraAlternativForpakning::~TfraAlternativForpakning() = default;

// Empty when there is no master, when it is closed or has no row, or when it lacks the key field.
// Callers that write test for this first.
QString TfraAlternativForpakning::Article() const
{
    const TField* f = FMaster && FMaster->Active() && !FMaster->IsEmpty() ? FMaster->FindField(FKeyField) : nullptr;
    return f ? f->AsString() : QString();
}

// The type number lies in the item's data; 0 stands for no current item.
int TfraAlternativForpakning::ShownType() const
{
    const QListWidgetItem* item = lbForpakningstyper->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TfraAlternativForpakning::Execute(TDataSet* masterSource, const QString& keyField)
{
    // Execute may run again for each article shown. The binding is made only when the master is
    // another dataset, so repeated calls do not stack bindings on the same edit box.
    if (FMaster != masterSource) {
        FMaster = masterSource;
        auto* binding = new TDBBinding(masterSource, this);
        binding->Bind(edtVa_AvrundingAntall, QStringLiteral("Va_AvrundingAntall"));
    }
    FKeyField = keyField;
    if (cbVfpk_Vk_Id->count() == 0) {
        // The assortment is chosen among the leaves of the category tree.
        const std::unique_ptr<TDataSet> rowsRows = kCategories.Open();
        TDataSet& rows = *rowsRows;
        QList<TKategoriRad> all;
        for (rows.First(); !rows.Eof(); rows.Next())
            all.append({rows.FieldByName(QStringLiteral("Vk_Id"))->AsInteger(), rows.FieldByName(QStringLiteral("Vk_Navn"))->AsString(),
                        rows.FieldByName(QStringLiteral("Vk_Hoved_Vk_Id"))->Value()});
        // Filling the box would otherwise signal changes of the choice that no user has made.
        const QSignalBlocker quiet(cbVfpk_Vk_Id);
        // The empty choice must stay first: ShowType picks index 0 for a row without a category.
        cbVfpk_Vk_Id->addItem(QString(), QVariant::fromValue(nullptr));
        for (const TKategoriBlad& leaf : KategoriBlader(all))
            cbVfpk_Vk_Id->addItem(leaf.Sti, leaf.Id);
    }
    LoadForpakningsdata();
    // Comes after the loading, which enables groups anew. These three are disabled themselves, not
    // just through a parent: in Qt a child disabled in its own right stays so when its group is
    // enabled again, as EnableGroups does for each type shown.
    if (dmDataModul && dmDataModul->SpecialReadOnly()) {
        SetReadOnly(this, true);
        edDPakVektIKg->setEnabled(false);
        lbForpakningstyper->setEnabled(false);
        btnHentStandardmaal->setEnabled(false);
    }
}

// Rebuilds the type list for the master's current article. Settling a pending row below can run
// RowWritten, which reopens the external dataset; FLoading turns away a call that comes back here
// from that.
void TfraAlternativForpakning::LoadForpakningsdata()
{
    if (FLoading)
        return;
    FLoading = true;
    // Resets the flag on an exception too; left set, it would make the frame ignore clicks from
    // then on.
    const auto done = qScopeGuard([this] { FLoading = false; });
    qryVareforpakning->CheckBrowseMode();
    qryVareforpakningtype->Close();
    qryVareforpakningtype->ParamByName(QStringLiteral("Va_ID")).SetValue(Article());
    qryVareforpakningtype->Open();
    // Blocked until the end of the method, so that neither the check marks nor the new current row
    // run their handlers. That is why ShowType is called directly afterwards.
    const QSignalBlocker quiet(lbForpakningstyper);
    lbForpakningstyper->clear();
    for (qryVareforpakningtype->First(); !qryVareforpakningtype->Eof(); qryVareforpakningtype->Next()) {
        auto* item = new QListWidgetItem(qryVareforpakningtype->FieldByName(QStringLiteral("Vfpt_Navn"))->AsString(),
                                         lbForpakningstyper);
        item->setData(Qt::UserRole, qryVareforpakningtype->FieldByName(QStringLiteral("Vfpt_ID"))->AsInteger());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(qryVareforpakningtype->FieldByName(QStringLiteral("Valgt"))->AsBoolean() ? Qt::Checked
                                                                                                    : Qt::Unchecked);
    }
    lbForpakningstyper->setCurrentRow(lbForpakningstyper->count() ? 0 : -1);
    ShowType();
}

// Opens the row of the current type. A type not in use gives an empty dataset, which clears the
// values and lets EnableGroups turn the boxes off. A row being edited is settled first, since
// closing would lose it.
void TfraAlternativForpakning::ShowType()
{
    qryVareforpakning->CheckBrowseMode();
    qryVareforpakning->Close();
    qryVareforpakning->ParamByName(QStringLiteral("Va_ID")).SetValue(Article());
    qryVareforpakning->ParamByName(QStringLiteral("Vfpt_ID")).SetValue(ShownType());
    qryVareforpakning->Open();
    // The bound list was filled after the binding showed the row.
    const QVariant vk = Val(qryVareforpakning, "Vfpk_Vk_Id");
    const QSignalBlocker quiet(cbVfpk_Vk_Id);
    // findData gives -1 for a category that is not among the leaves; max turns that into 0, the
    // empty choice. With signals blocked, this display does not write anything to the row.
    cbVfpk_Vk_Id->setCurrentIndex(vk.isNull() ? 0 : std::max(0, cbVfpk_Vk_Id->findData(vk)));
    EnableGroups();
}

// Follows two sources: the boxes go by the check mark, while the button goes by the row itself, as
// it needs one to write into, and by the read-only mode.
void TfraAlternativForpakning::EnableGroups()
{
    const QListWidgetItem* item = lbForpakningstyper->currentItem();
    const bool inUse = item && item->checkState() == Qt::Checked;
    for (QGroupBox* g : FValueGroups)
        g->setEnabled(inUse);
    cbVfpk_Vk_Id->setEnabled(inUse);
    btnHentStandardmaal->setEnabled(qryVareforpakning->Active() && !qryVareforpakning->IsEmpty() &&
                                    !(dmDataModul && dmDataModul->SpecialReadOnly()));
}

// Compares the new check mark with what the database holds. Cleared with a row asks and deletes,
// checked without a row inserts, and where the two already agree only the display is renewed.
void TfraAlternativForpakning::TypeChecked(QListWidgetItem* item)
{
    if (FLoading || !item || Article().isEmpty())
        return;
    // The box of a type can be clicked while another type is current. Making it current first
    // ensures that the values shown, and the row cancelled below, belong to the clicked type.
    lbForpakningstyper->setCurrentItem(item);
    const int type = item->data(Qt::UserRole).toInt();
    const QVariantHash keys{{QStringLiteral("T"), type}, {QStringLiteral("V"), Article()}};
    const bool hasRow =
        kHas.Value(keys)
            .toInt() > 0;
    if (item->checkState() == Qt::Unchecked && hasRow) {
        if (Dialogs().Ask(TMsgDlgType::mtWarning,
                          QStringLiteral("Vil du slette alle verdiene for forpakningstypen \"%1\"?").arg(item->text()),
                          {TModalResult::mrOk, TModalResult::mrCancel}, TModalResult::mrCancel) != TModalResult::mrOk) {
            // Puts the mark back without a signal, which would otherwise start this method again.
            const QSignalBlocker quiet(lbForpakningstyper);
            item->setCheckState(Qt::Checked);
            return;
        }
        // Must come before the delete: ShowType settles pending edits, and would then try to post
        // to a row that is gone.
        if (Editing(qryVareforpakning))
            qryVareforpakning->Cancel();
        // The delete and the article's stamp belong together, so they are committed as one; an
        // exception before Commit must not leave just one of them.
        TScopedTransaction tx(kMainConnection);
        kRemove.Exec(keys);
        StampArticle();
        tx.Commit();
    } else if (item->checkState() == Qt::Checked && !hasRow) {
        kAdd.Exec(keys);
    }
    // The SQL above went past qryVareforpakning, so the dataset is opened again to show the row
    // that came or went.
    ShowType();
    if (ExternalDataset && ExternalDataset->Active())
        ExternalDataset->Refresh();
}

// A removal does not touch qryVareforpakning's events, so MasterToEdit never runs for it, and the
// change is marked on the article by SQL instead.
void TfraAlternativForpakning::StampArticle()
{
    kStamp.Exec({{QStringLiteral("V"), Article()}});
}

// Renews the values derived from the current row: the two volumes, each in dm3 and m3, and the
// weight in kilograms. As 1 m3 is 1000 dm3, a carton of 24 dm3 shows 0.024 m3. FComputing stops a
// nested call and also makes KgTyped return.
void TfraAlternativForpakning::Compute()
{
    if (FComputing)
        return;
    FComputing = true;
    const auto done = qScopeGuard([this] { FComputing = false; });
    const TDataSet* d = qryVareforpakning;
    const double kartong = VolumDm3(Val(d, "Vfpk_h_kartong"), Val(d, "Vfpk_b_kartong"), Val(d, "Vfpk_l_kartong"));
    const double dpak = VolumDm3(Val(d, "Vfpk_Dpak_H"), Val(d, "Vfpk_Dpak_B"), Val(d, "Vfpk_Dpak_L"));
    FComputed[KartongDm3]->setText(MaalTekst(kartong));
    FComputed[KartongM3]->setText(MaalTekst(DmTilM3(kartong), 4));
    FComputed[DpakDm3]->setText(MaalTekst(dpak));
    FComputed[DpakM3]->setText(MaalTekst(DmTilM3(dpak), 4));
    // While KgTyped writes the weight, the box is left alone so that the user's text is not
    // replaced under the cursor. Otherwise 1500 grams are shown as 1.5 kg, and a null weight as an
    // empty box rather than 0.
    if (!FTyping) {
        const QVariant gram = Val(d, "Vfpk_Dpak_Vekt");
        const QSignalBlocker quiet(edDPakVektIKg);
        edDPakVektIKg->setText(gram.isNull() ? QString() : ostrel::FormatNumber(GramTilKg(gram)));
    }
}

// Takes the typed kilograms into the row as grams. It writes nothing without a row, except when
// one is being inserted.
void TfraAlternativForpakning::KgTyped()
{
    TDataSet* d = qryVareforpakning;
    if (FComputing || !d->Active() || (d->IsEmpty() && !Editing(d)))
        return;
    const std::optional<double> gram = KgTekstTilGram(edDPakVektIKg->text());
    if (!gram) {
        d->CheckBrowseMode();
        ShowType(); // shows the stored weight again
        return;
    }
    FTyping = true;
    const auto done = qScopeGuard([this] { FTyping = false; });
    const TField* current = d->FieldByName(QStringLiteral("Vfpk_Dpak_Vekt"));
    // editingFinished also comes when the user merely leaves the box. Without this test, that
    // alone would put both the row and the article in edit. A null weight differs from a typed 0,
    // which is written.
    if (!current->IsNull() && current->AsFloat() == *gram)
        return;
    // Edit is called only from browse; a row already being edited or inserted goes on in its
    // state.
    if (d->State() == TDataSetState::dsBrowse)
        d->Edit();
    d->FieldByName(QStringLiteral("Vfpk_Dpak_Vekt"))->SetValue(*gram);
    // Writes the whole row, including other fields changed but not yet posted, and so runs
    // RowWritten.
    d->Post();
}

// Copies the article's standard measures over the current packaging row. The row is left in edit,
// so the user can adjust the values before Save or drop them with CancelChanges.
void TfraAlternativForpakning::HentStandardmaal()
{
    const std::unique_ptr<TDataSet> stdRows = kStandardMeasures.Open({{QStringLiteral("V"), Article()}});
    TDataSet& std = *stdRows;
    if (std.IsEmpty() || !qryVareforpakning->Active() || qryVareforpakning->IsEmpty())
        return;
    qryVareforpakning->Edit();
    // Source and target in pairs, since the names do not follow one pattern: Va_ fields come from
    // the article, Vd_ fields from its dimensions. Nulls are copied too, so a measure missing in
    // the standard empties the one in the packaging.
    const char* const pairs[][2] = {{"Va_AntPrEnhet", "Vfpk_MengdePrEnhet"}, {"Va_MengdePrKartong", "Vfpk_MengdePrKartong"},
                                    {"Vd_h_kartong", "Vfpk_h_kartong"},      {"Vd_b_kartong", "Vfpk_b_kartong"},
                                    {"Vd_l_kartong", "Vfpk_l_kartong"},      {"Vd_Dpak_H", "Vfpk_Dpak_H"},
                                    {"Vd_Dpak_B", "Vfpk_Dpak_B"},            {"Vd_Dpak_L", "Vfpk_Dpak_L"},
                                    {"Vd_Dpak_Vekt", "Vfpk_Dpak_Vekt"},      {"Vd_Dpak_Diameter", "Vfpk_Dpak_Diameter"},
                                    {"Va_FullBehIButikk", "Vfpk_FullBehIButikk"}, {"Va_Vk_Id", "Vfpk_Vk_Id"}};
    for (const auto& [from, to] : pairs)
        qryVareforpakning->FieldByName(QString::fromLatin1(to))->SetValue(std.FieldByName(QString::fromLatin1(from))->Value());
}

// Runs before a packaging row is edited or inserted. Putting the master in edit makes the window
// treat the article as changed as well. A master already in edit or insert is left as it is, and
// Abort stops the change when there is no article to attach it to.
void TfraAlternativForpakning::MasterToEdit()
{
    if (Article().isEmpty())
        Abort();
    // FMaster needs no null test here, because Article gives an empty text without a master and
    // the method has then already left.
    if (FMaster->State() == TDataSetState::dsBrowse && !(dmDataModul && dmDataModul->SpecialReadOnly()))
        FMaster->Edit();
}

// Called after each post. The button depends on a row being there, and the external dataset is
// reopened so that it reads the written values.
void TfraAlternativForpakning::RowWritten()
{
    EnableGroups();
    if (ExternalDataset && ExternalDataset->Active()) {
        ExternalDataset->Close();
        ExternalDataset->Open();
    }
}

// Posts the pending row after checking the measures that the settings require. With no row in edit
// there is nothing to check, so stored rows that lack a measure do not stop the window from
// saving.
void TfraAlternativForpakning::Save()
{
    TDataSet* d = qryVareforpakning;
    if (!Editing(d))
        return;
    const auto setting = [](const char* name) {
        return dmDataModul && dmDataModul->SettingValue(QString::fromLatin1(name)).toBool();
    };
    const QString fault = SjekkPakrevdeMaal(
        {.Kartong = setting("In_Vare_KartongMaalKreves"), .Dpak = setting("In_Vare_DpakMaalKreves")},
        {.Kartong = {Val(d, "Vfpk_h_kartong"), Val(d, "Vfpk_b_kartong"), Val(d, "Vfpk_l_kartong")},
         .Dpak = {Val(d, "Vfpk_Dpak_H"), Val(d, "Vfpk_Dpak_B"), Val(d, "Vfpk_Dpak_L")}});
    // Thrown before Post, so the row stays in edit with its values and can be completed.
    if (!fault.isEmpty())
        throw Exception(fault);
    d->Post();
}

// Drops only the unposted values. Types checked or cleared in the list are already written to the
// database and are not undone here.
void TfraAlternativForpakning::CancelChanges()
{
    if (Editing(qryVareforpakning))
        qryVareforpakning->Cancel();
}
