/*
 * Lets the user tick forms in a grid that edits an in-memory dataset, memFormular, directly.
 * Execute loads the dataset for one form type through Fill, shows the dialog and reduces the way
 * it was closed to three results. ChosenIds and Fo_Id_List read the same dataset afterwards, so
 * the ticks can be fetched until the next Fill. SaveStandard writes the ticks to the user settings
 * by form id, and Fill reads them back from there.
 */
#include "tfrmvelgformularmanueltdlg.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// The order by fixes the order in which Fill appends the rows, and so the order of the ids that
// ChosenIds returns.
const TStatement kFormsOfType{{.Name = "TfrmVelgFormularManueltDlg.Formularer",
                               .SQL = "select Fo_ID, Fo_Beskrivelse from Formular where Fo_Fot_Id = :Fot_Id order by Fo_ID",
                               .Params = {{"Fot_Id", TParamType::Text}}}};

// Under this key a ticked form has an entry named by its id, such as Forms/12 = 1. A form without
// an entry counts as unticked.
const QString kStandardKey = QStringLiteral("Windows/frmVelgFormularManueltDlg/Forms");

// Null without a data module, so callers test the pointer: Fill then lists the forms unticked and
// SaveStandard does nothing.
QSettings* Registry()
{
    return dmDataModul ? &dmDataModul->OstrelRegistry() : nullptr;
}

} // namespace

TfrmVelgFormularManueltDlg::TfrmVelgFormularManueltDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmVelgFormularManueltDlg"));
    setWindowTitle(QStringLiteral("Velg formular manuelt"));
    memFormular = BuildDataSet(this, {.Name = "memFormular"});
    memFormular->DeclareField(QStringLiteral("Fo_Id"), TFieldType::ftInteger);
    memFormular->DeclareField(QStringLiteral("Fo_Beskrivelse"), TFieldType::ftString)->Size = 255;
    memFormular->DeclareField(QStringLiteral("Fo_Valgt"), TFieldType::ftBoolean);

    auto* layout = new QVBoxLayout(this);
    grFormular = new TGrid(this, QStringLiteral("grFormular"));
    viewFormular = grFormular->AddView(QStringLiteral("viewFormular"));
    // The column order matters, since width and editing are set by position below; only the tick
    // column is opened for editing here.
    const QList<TGridColumn*> cols = viewFormular->AddColumns({{"Fo_Beskrivelse", "Formular"}, {"Fo_Valgt", "Skriv ut"}});
    cols[0]->SetWidth(300);
    cols[1]->SetWidth(80);
    cols[1]->SetEditing(true);
    viewFormular->SetDataSet(memFormular);
    layout->addWidget(grFormular, 1);
    cbApplyToAll = new QCheckBox(QStringLiteral("Bruk valgte formular for alle ordrene denne gangen"), this);
    cbApplyToAll->setObjectName(QStringLiteral("cbApplyToAll"));
    layout->addWidget(cbApplyToAll);

    auto* row = new QHBoxLayout;
    btnLagreStandard = ostrel::ui::AddButton(this, row, "btnLagreStandard", QStringLiteral("Lagre som standardvalg"));
    row->addStretch();
    btnOK = ostrel::ui::AddButton(this, row, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnBrukStandard = ostrel::ui::AddButton(this, row, "btnBrukStandard", QStringLiteral("Bruk standard"));
    btnBrukStandard->setToolTip(QStringLiteral("Bruker standard oppsett i stedet for manuelt valg"));
    btnAvbryt = ostrel::ui::AddButton(this, row, "btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // A row still in edit is settled before the result is set, so that the last tick
                // counts.
                memFormular->CheckBrowseMode();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnBrukStandard, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrAbort); });
    connect(btnLagreStandard, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SaveStandard(); }));
    resize(420, 320);
}

TfrmVelgFormularManueltDlg::~TfrmVelgFormularManueltDlg() = default;

void TfrmVelgFormularManueltDlg::Fill(const QString& fotId)
{
    fCurrent_Fot_Id = fotId;
    // Close and Open start the list afresh, so that a second Fill does not append its forms below
    // the earlier ones.
    memFormular->Close();
    memFormular->Open();
    QSettings* registry = Registry();
    if (registry)
        registry->beginGroup(kStandardKey);
    const auto forms = kFormsOfType.Open({{"Fot_Id", fotId}});
    for (forms->First(); !forms->Eof(); forms->Next()) {
        const int id = forms->FieldByName(QStringLiteral("Fo_ID"))->AsInteger();
        bool ticked = false;
        if (registry) {
            const QVariant v = registry->value(QString::number(id));
            // A missing entry gives an invalid QVariant, for which toInt sets ok to false, and the
            // form stays unticked. An entry that is no number, or is 0, ends the same way; an
            // entry of 1 gives the tick.
            bool ok = false;
            const int n = v.toInt(&ok);
            ticked = ok && n != 0;
        }
        memFormular->Append();
        memFormular->FieldByName(QStringLiteral("Fo_Id"))->SetValue(id);
        memFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->SetValue(forms->FieldByName(QStringLiteral("Fo_Beskrivelse"))->Value());
        memFormular->FieldByName(QStringLiteral("Fo_Valgt"))->SetValue(ticked);
        memFormular->Post();
    }
    if (registry)
        registry->endGroup();
    memFormular->First();
}

TModalResult TfrmVelgFormularManueltDlg::Execute(const QString& fotId)
{
    Fill(fotId);
    const TModalResult result = ShowModal();
    memFormular->CheckBrowseMode();
    // Anything but mrOk and mrAbort becomes mrCancel, so callers have three results to handle
    // however the window was closed.
    return result == TModalResult::mrOk || result == TModalResult::mrAbort ? result : TModalResult::mrCancel;
}

QList<int> TfrmVelgFormularManueltDlg::ChosenIds() const
{
    QList<int> ids;
    for (int row = 0; row < memFormular->RecordCount(); ++row)
        if (memFormular->CellValue(row, memFormular->FieldByName(QStringLiteral("Fo_Valgt"))->Index()).toBool())
            ids << memFormular->CellValue(row, memFormular->FieldByName(QStringLiteral("Fo_Id"))->Index()).toInt();
    return ids;
}

QString TfrmVelgFormularManueltDlg::Fo_Id_List() const
{
    // The leading -1 keeps the list valid SQL when nothing is ticked: "(-1," loses its comma and
    // becomes "(-1)", where "()" would be a syntax error. With form 12 ticked, "(-1,12," becomes
    // "(-1,12)".
    QString list = QStringLiteral("(-1,");
    for (int id : ChosenIds())
        list += QString::number(id) + QLatin1Char(',');
    list.chop(1);
    return list + QLatin1Char(')');
}

void TfrmVelgFormularManueltDlg::SaveStandard()
{
    memFormular->CheckBrowseMode();
    QSettings* registry = Registry();
    if (!registry)
        return;
    // Only ticked ids are written below, so the old entries have to go first; otherwise a form
    // unticked since the last save would come back ticked.
    registry->remove(kStandardKey);
    registry->beginGroup(kStandardKey);
    for (int id : ChosenIds())
        registry->setValue(QString::number(id), 1);
    registry->endGroup();
    registry->sync();
}
