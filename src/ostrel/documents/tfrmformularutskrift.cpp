/*
 * Edits which printer, bin and number of copies a workstation uses for each print form. The
 * workstation grid and the form combo box together pick one row of FormularUtskrift, and
 * FollowWorkstation reopens that table whenever either changes. If there is no row,
 * EnsureSettingRow begins a new one that stays unposted until it is saved. ShowSetting copies the
 * row to the controls and SaveSetting copies them back. FEdited records that the user changed
 * something, and FShowing keeps ShowSetting's own updates from being taken for that.
 */
#include "tfrmformularutskrift.h"

#include "tfrmformularutskriftrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScopeGuard>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ostrel::documents;
using ostrel::ui::Guarded;

namespace ostrel::documents {

// One shared object, made on the first call. Its functions ask QPrinterInfo when they run, so the
// names are not fixed at program start.
TPrinters& Printers()
{
    static TPrinters printers{[] { return QPrinterInfo::availablePrinterNames(); }, [] { return QPrinterInfo::defaultPrinterName(); },
                              // The printing system names no paper bins of a printer here: the bin
                              // list keeps its entries, as for a printer that reports none.
                              [](const QString&) { return QList<std::pair<QString, int>>(); }};
    return printers;
}

} // namespace ostrel::documents

TfrmFormularUtskrift::TfrmFormularUtskrift(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmFormularUtskrift"));
    setWindowTitle(QStringLiteral("Utskriftsinnstillinger"));
    setWindowFlag(Qt::Dialog);
    // The sets come back as a plain list and are picked by position below, so a declaration added
    // or moved here must be matched in those three assignments. FormularUtskrift is limited by
    // workstation, domain and form, which are also its key fields, so the window works on one row
    // at a time.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryFormular",
                .SQL = "select Fo_ID, Fo_Fot_ID, Fo_Filnavn, Fo_Beskrivelse, Fo_TilFil, Fo_SendEpost from Formular order by Fo_ID"},
               {.Name = "tblKlient",
                .SQL = "select Klt_Navn, Klt_Domain from Klient order by Klt_Navn, Klt_Domain",
                .UpdatingTable = "Klient",
                .KeyFields = {"Klt_Navn", "Klt_Domain"},
                .Fields = {{.Name = "Klt_Navn", .DisplayLabel = "Maskinnavn", .Required = true},
                           {.Name = "Klt_Domain", .DisplayLabel = "Domene/Arbeidsgruppe"}},
                .Events = {.OnNewRecord = [](TDataSet& d) { d.FieldByName(QStringLiteral("Klt_Domain"))->SetValue(QString()); }}},
               {.Name = "tblFormularUtskrift",
                .SQL = "select * from FormularUtskrift where FoU_Klt_Navn = :Klt_Navn and FoU_Klt_Domain = :Klt_Domain "
                       "and FoU_Fo_ID = :Fo_ID",
                .UpdatingTable = "FormularUtskrift",
                .KeyFields = {"FoU_Fo_ID", "FoU_Klt_Navn", "FoU_Klt_Domain"}}});
    qryFormular = sets[0];
    tblKlient = sets[1];
    tblFormularUtskrift = sets[2];

    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Bruk * som maskinnavn hvis du vil lage en standard innstilling for alle ."), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(hint);
    grKlient = new TGrid(this, QStringLiteral("grKlient"));
    viewKlient = grKlient->AddView(QStringLiteral("viewKlient"));
    for (TGridColumn* c : viewKlient->AddColumns({{"Klt_Navn", "Maskinnavn"}, {"Klt_Domain", "Domene/Arbeidsgruppe"}}, true))
        c->SetWidth(230);
    viewKlient->SetDataSet(tblKlient);
    layout->addWidget(grKlient, 1);
    auto* klientRow = new QHBoxLayout;
    btnNyKlient = ostrel::ui::AddButton(this, klientRow, "btnNyKlient", QStringLiteral("Ny"));
    btnSlettKlient = ostrel::ui::AddButton(this, klientRow, "btnSlettKlient", QStringLiteral("Slett"));
    klientRow->addStretch();
    layout->addLayout(klientRow);

    pnlInnstillinger = new QWidget(this);
    pnlInnstillinger->setObjectName(QStringLiteral("pnlInnstillinger"));
    auto* form = new QFormLayout(pnlInnstillinger);
    cbFormular = new QComboBox(pnlInnstillinger);
    cbFormular->setObjectName(QStringLiteral("cbFormular"));
    form->addRow(QStringLiteral("Velg et formular:"), cbFormular);
    cbSkriver = new QComboBox(pnlInnstillinger);
    cbSkriver->setObjectName(QStringLiteral("cbSkriver"));
    form->addRow(QStringLiteral("&Skriver:"), cbSkriver);
    cbSkuff = new QComboBox(pnlInnstillinger);
    cbSkuff->setObjectName(QStringLiteral("cbSkuff"));
    form->addRow(QStringLiteral("Sk&uff:"), cbSkuff);
    udAntall = new QSpinBox(pnlInnstillinger);
    udAntall->setObjectName(QStringLiteral("udAntall"));
    udAntall->setRange(kMinCopies, kMaxCopies);
    udAntall->setValue(1);
    form->addRow(QStringLiteral("A&ntall eksemplar"), udAntall);
    auto* settingRow = new QHBoxLayout;
    btnLagre = ostrel::ui::AddButton(pnlInnstillinger, settingRow, "btnLagre", QStringLiteral("Lagre"));
    btnSlett = ostrel::ui::AddButton(pnlInnstillinger, settingRow, "btnSlett", QStringLiteral("Slett"));
    settingRow->addStretch();
    form->addRow(settingRow);
    layout->addWidget(pnlInnstillinger);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));
    // These entries stay for as long as the selected printer reports no bins of its own, since
    // LoadPrinterBins then leaves the list alone.
    for (const auto& [name, number] : DefaultBins())
        cbSkuff->addItem(name, number);

    connect(btnNyKlient, &QPushButton::clicked, this, Guarded([this] {
                // The pending setting is settled while its workstation is still the current one;
                // Append then moves to a new row and the settings panel is hidden.
                KeepPendingEdit();
                tblKlient->Append();
            }));
    connect(btnSlettKlient, &QPushButton::clicked, this, Guarded([this] {
                if (!tblKlient->IsEmpty())
                    tblKlient->Delete();
            }));
    // The combo boxes use activated, which Qt emits for the user's choices and not for
    // setCurrentIndex in code. That is why Execute and ShowSetting can set them without starting
    // an edit.
    connect(cbFormular, &QComboBox::activated, this, Guarded([this] { ChooseForm(CurrentForm()); }));
    connect(cbSkriver, &QComboBox::activated, this, Guarded([this] {
                LoadPrinterBins(cbSkriver->currentText());
                Edited();
            }));
    connect(cbSkuff, &QComboBox::activated, this, Guarded([this] { Edited(); }));
    // Unlike activated, valueChanged also fires when code sets the value, so Edited has to check
    // FShowing.
    connect(udAntall, &QSpinBox::valueChanged, this, Guarded([this] { Edited(); }));
    connect(btnLagre, &QPushButton::clicked, this, Guarded([this] { SaveSetting(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] { DeleteSetting(); }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                // SaveSetting looks at the state of the row and not at FEdited, so OK also stores
                // a new row the user left untouched. The workstation row is settled next, and an
                // exception from either call skips the closing.
                SaveSetting();
                tblKlient->CheckBrowseMode();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // A workstation being entered has no settings yet; once it is posted they follow it.
    tblKlient->AfterScroll = [this](TDataSet&) { FollowWorkstation(); };
    tblKlient->AfterInsert = [this](TDataSet&) { pnlInnstillinger->setVisible(false); };
    tblKlient->AfterPost = [this](TDataSet&) { FollowWorkstation(); };
    tblKlient->AfterCancel = [this](TDataSet&) { FollowWorkstation(); };
    setFixedSize(520, 460);
}

TfrmFormularUtskrift::~TfrmFormularUtskrift() = default;

// Reads forms, printers and workstations afresh on each call, so one window object can be used
// again. With ShowWindow false the data is loaded in the same way, but nothing is shown.
bool TfrmFormularUtskrift::Execute(int Fo_ID, bool ShowWindow)
{
    qryFormular->Close();
    qryFormular->Open();
    cbFormular->clear();
    for (qryFormular->First(); !qryFormular->Eof(); qryFormular->Next())
        cbFormular->addItem(qryFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString(),
                            qryFormular->FieldByName(QStringLiteral("Fo_ID"))->AsInteger());
    // A form that is not listed gives index -1, which clears the selection and makes CurrentForm
    // return 0.
    cbFormular->setCurrentIndex(cbFormular->findData(Fo_ID));
    cbSkriver->clear();
    cbSkriver->addItems(Printers().Names());
    // The default printer is set before FollowWorkstation, so it remains the choice when the row
    // shown has no printer name.
    cbSkriver->setCurrentText(Printers().Default());
    tblKlient->Close();
    tblKlient->Open();
    FollowWorkstation();
    if (ShowWindow)
        ShowModal();
    return true;
}

int TfrmFormularUtskrift::CurrentForm() const
{
    return cbFormular->currentData().toInt();
}

void TfrmFormularUtskrift::ChooseForm(int foId)
{
    // When the user picks a form, the combo box has already moved. The pending row is still saved
    // under the form it was made for, because EnsureSettingRow wrote the key fields when it was
    // appended.
    KeepPendingEdit();
    cbFormular->setCurrentIndex(cbFormular->findData(foId));
    FollowWorkstation();
}

// A setting the user changed is saved before another workstation or form is shown; a new
// row nobody touched is dropped.
void TfrmFormularUtskrift::KeepPendingEdit()
{
    // Browse state means there is no unposted change, so there is nothing to save or drop.
    if (!tblFormularUtskrift->Active() || tblFormularUtskrift->State() == TDataSetState::dsBrowse)
        return;
    if (FEdited)
        SaveSetting();
    else
        tblFormularUtskrift->Cancel();
}

// Called for a new position in the grid, after a workstation is posted or cancelled, and when the
// form changes. Pending edits are handled first, because SaveSetting reads the controls and these
// still show the old setting until ShowSetting runs.
void TfrmFormularUtskrift::FollowWorkstation()
{
    KeepPendingEdit();
    // An inserted workstation does not count, since it is not stored yet and has no key that
    // settings could refer to. One being edited does.
    const bool real = tblKlient->Active() && !tblKlient->IsEmpty() && tblKlient->State() != TDataSetState::dsInsert;
    pnlInnstillinger->setVisible(real);
    if (!real) {
        tblFormularUtskrift->Close();
        return;
    }
    // Closed before the parameters change, so that Open runs the query with the new workstation
    // and form.
    tblFormularUtskrift->Close();
    tblFormularUtskrift->ParamByName(QStringLiteral("Klt_Navn")).SetValue(tblKlient->FieldByName(QStringLiteral("Klt_Navn"))->Value());
    tblFormularUtskrift->ParamByName(QStringLiteral("Klt_Domain")).SetValue(tblKlient->FieldByName(QStringLiteral("Klt_Domain"))->Value());
    tblFormularUtskrift->ParamByName(QStringLiteral("Fo_ID")).SetValue(CurrentForm());
    tblFormularUtskrift->Open();
    // Must come before ShowSetting, which reads the current row and needs one even where nothing
    // is stored.
    EnsureSettingRow();
    ShowSetting();
}

// A workstation without a row for the form gets a new one, posted only when saved.
void TfrmFormularUtskrift::EnsureSettingRow()
{
    // The state test prevents a second Append while a new row is already waiting to be saved.
    if (!tblFormularUtskrift->IsEmpty() || tblFormularUtskrift->State() == TDataSetState::dsInsert)
        return;
    tblFormularUtskrift->Append();
    tblFormularUtskrift->FieldByName(QStringLiteral("FoU_Fo_ID"))->SetValue(CurrentForm());
    tblFormularUtskrift->FieldByName(QStringLiteral("FoU_Klt_Navn"))->SetValue(tblKlient->FieldByName(QStringLiteral("Klt_Navn"))->Value());
    tblFormularUtskrift->FieldByName(QStringLiteral("FoU_Klt_Domain"))
        ->SetValue(tblKlient->FieldByName(QStringLiteral("Klt_Domain"))->Value());
    // A new row starts with the first printer listed, not the default one, and ShowSetting then
    // selects it. Without printers the field is set to null and the combo box keeps what it had.
    const QStringList printers = Printers().Names();
    tblFormularUtskrift->FieldByName(QStringLiteral("FoU_SkriverNavn"))->SetValue(printers.isEmpty() ? QVariant() : printers.first());
}

void TfrmFormularUtskrift::ShowSetting()
{
    FShowing = true;
    // The guard resets the flag on every way out, exceptions included. If it stayed true, Edited
    // would ignore all later changes by the user.
    const auto done = qScopeGuard([this] { FShowing = false; });
    const QString printer = tblFormularUtskrift->FieldByName(QStringLiteral("FoU_SkriverNavn"))->AsString();
    if (!printer.isEmpty())
        cbSkriver->setCurrentText(printer);
    // The bins must be loaded before one is selected, because loading can clear the list and set
    // another index.
    LoadPrinterBins(cbSkriver->currentText());
    // The blob first, then the columns, which win.
    const TInnstillinger stored = ReadInnstillinger(tblFormularUtskrift->FieldByName(QStringLiteral("FoU_Skriverinstillinger"))->AsBytes());
    // The blob holds a position in the list, which may not fit the bins of this printer: position
    // 7 in a list of 5 falls back to 0.
    cbSkuff->setCurrentIndex(stored.Skuff < cbSkuff->count() ? stored.Skuff : 0);
    const QString bin = tblFormularUtskrift->FieldByName(QStringLiteral("FoU_Skuff"))->AsString();
    // The stored bin name beats the position, but just when the list has an entry with that text;
    // otherwise the choice from the blob stands.
    if (!bin.isEmpty() && cbSkuff->findText(bin) >= 0)
        cbSkuff->setCurrentIndex(cbSkuff->findText(bin));
    const TField* copies = tblFormularUtskrift->FieldByName(QStringLiteral("FoU_AntEks"));
    udAntall->setValue(copies->IsNull() ? 1 : copies->AsInteger());
}

// Runs both when a setting is shown and when the user picks another printer, so the table may be
// closed or empty here. A printer without reported bins leaves the list and its selection
// unchanged.
void TfrmFormularUtskrift::LoadPrinterBins(const QString& printer)
{
    const QList<std::pair<QString, int>> bins = Printers().Bins(printer);
    if (bins.isEmpty())
        return;
    cbSkuff->clear();
    for (const auto& [name, number] : bins)
        cbSkuff->addItem(name, number);
    const TField* id = tblFormularUtskrift->Active() && !tblFormularUtskrift->IsEmpty()
                           ? tblFormularUtskrift->FieldByName(QStringLiteral("FoU_SkuffID"))
                           : nullptr;
    // The stored ID is looked up among the new entries. If it is missing, findData gives -1 and
    // max turns that into the first entry. A row still being inserted has no stored bin to look
    // for.
    if (id && !id->IsNull() && tblFormularUtskrift->State() != TDataSetState::dsInsert)
        cbSkuff->setCurrentIndex(std::max(0, cbSkuff->findData(id->AsInteger())));
}

// Puts the row in a state that can be posted before marking it as changed. A row already in insert
// or edit state is left as it is, since Edit is called from browse state alone.
void TfrmFormularUtskrift::Edited()
{
    if (FShowing || !tblFormularUtskrift->Active())
        return;
    EnsureSettingRow();
    if (tblFormularUtskrift->State() == TDataSetState::dsBrowse)
        tblFormularUtskrift->Edit();
    FEdited = true;
}

// Takes the values from the controls when saving, not while the user edits; until then the row has
// merely been put in edit state.
void TfrmFormularUtskrift::SaveSetting()
{
    if (!tblFormularUtskrift->Active() || tblFormularUtskrift->State() == TDataSetState::dsBrowse)
        return;
    int copies = 1;
    // The spin box text is checked, and copies receives the number. If the check fails, both the
    // control and the stored value become 1, and the user is told.
    if (!CopiesValid(udAntall->text(), copies)) {
        udAntall->setValue(1);
        copies = 1;
        ShowInformation(QStringLiteral("Antall kopier settes til 1, fordi verdien var feil"));
    }
    // No selection and the kNoBin entry are treated alike: the name is cleared and the ID is
    // stored as -1.
    const bool chosen = cbSkuff->currentIndex() >= 0 && cbSkuff->currentText() != kNoBin;
    TDataSet& s = *tblFormularUtskrift;
    s.FieldByName(QStringLiteral("FoU_SkriverNavn"))->SetValue(cbSkriver->currentText());
    s.FieldByName(QStringLiteral("FoU_Skuff"))->SetValue(chosen ? cbSkuff->currentText() : QString());
    s.FieldByName(QStringLiteral("FoU_SkuffID"))->SetValue(chosen ? cbSkuff->currentData().toInt() : -1);
    s.FieldByName(QStringLiteral("FoU_AntEks"))->SetValue(copies);
    // The blob repeats the copies and stores the bin by its position, the form in which
    // ShowSetting reads it back. Third entry and two copies give {2, 2}; no selection, index -1,
    // is stored as 0.
    s.FieldByName(QStringLiteral("FoU_Skriverinstillinger"))
        ->SetValue(WriteInnstillinger({std::max(0, cbSkuff->currentIndex()), copies}));
    s.Post();
    // Cleared after Post, so if posting throws the change still counts as the user's and
    // KeepPendingEdit will not drop it.
    FEdited = false;
}

void TfrmFormularUtskrift::DeleteSetting()
{
    // A new row that was never posted has nothing stored to delete, so the question is not asked.
    if (!tblFormularUtskrift->Active() || tblFormularUtskrift->IsEmpty() || tblFormularUtskrift->State() == TDataSetState::dsInsert)
        return;
    if (!Confirm(QStringLiteral("Vil du slette de valgte innstillingene ?"), TModalResult::mrNo))
        return;
    tblFormularUtskrift->Delete();
    // Cleared before the replacement row is made, so that row counts as untouched and is dropped
    // if the user moves on without changing it.
    FEdited = false;
    // The deletion leaves the table without a row for this form, so a new one is begun with the
    // starting values and shown in the controls.
    EnsureSettingRow();
    ShowSetting();
}
