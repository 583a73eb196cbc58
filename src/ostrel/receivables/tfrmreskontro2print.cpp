/*
 * Runs the print dialog of the customer ledger, for account statements or open-item lists. Execute
 * ties the customer and owner datasets to the ledger's customer level, fills the form list through
 * CategoryChanged and shows the dialog. Ok prepares the report runner and branches to
 * PrintStatements or PrintOpenItems, which move or open the ledger's own datasets while the
 * reports read them. When the dialog closes the datasets are released and the chosen form is
 * remembered per report category.
 */
#include "tfrmreskontro2print.h"

#include "reskontromodel.h"
#include "tfrmreskontro2.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"
#include "ostrel/documents/reportfunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

QRadioButton* Radio(QGroupBox* box, const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, box);
    r->setObjectName(QLatin1String(name));
    box->layout()->addWidget(r);
    return r;
}

// The layout is created here because Radio adds its button through box->layout(), which would
// otherwise be null. Radio buttons with the same parent exclude each other, so the two boxes hold
// independent choices.
QGroupBox* Box(QWidget* parent, const char* name, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    new QVBoxLayout(g);
    return g;
}

// Shared by StoreChoice and CategoryChanged, so the remembered form is written and read in the
// same settings group.
QString SettingsKey()
{
    return ostrel::ui::WindowKey(QStringLiteral("TfrmReskontro2Print"));
}

} // namespace

TfrmReskontro2Print::TfrmReskontro2Print(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Utskrift fra reskontro oversikt"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbSkriver = new QComboBox(this);
    cbSkriver->setObjectName(QStringLiteral("cbSkriver"));
    cbSkriver->addItems(QPrinterInfo::availablePrinterNames());
    cbSkriver->setCurrentText(QPrinterInfo::defaultPrinterName());
    form->addRow(QStringLiteral("&Skriver:"), cbSkriver);
    cbFormular = new QComboBox(this);
    cbFormular->setObjectName(QStringLiteral("cbFormular"));
    form->addRow(QStringLiteral("Formular:"), cbFormular);
    layout->addLayout(form);

    rgRapportMeny = Box(this, "rgRapportMeny", QStringLiteral("Rapport meny "));
    rbKontoutdrag = Radio(rgRapportMeny, "rbKontoutdrag", kKontoutdrag);
    rbApnePoster = Radio(rgRapportMeny, "rbApnePoster", kApnePoster);
    rbKontoutdrag->setChecked(true);
    rgUtvalg = Box(this, "rgUtvalg", QStringLiteral("Utvalg "));
    rbValgtKunde = Radio(rgUtvalg, "rbValgtKunde", QStringLiteral("Valgt kunde"));
    rbAlleIUtvalget = Radio(rgUtvalg, "rbAlleIUtvalget", QStringLiteral("Alle i utvalget"));
    rbValgtKunde->setChecked(true);
    layout->addWidget(rgRapportMeny);
    layout->addWidget(rgUtvalg);
    cbPreview = new QCheckBox(QStringLiteral("Vis på skjerm"), this);
    cbPreview->setObjectName(QStringLiteral("cbPreview"));
    cbPreview->setChecked(true);
    layout->addWidget(cbPreview);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));
    btnAvbryt->setText(QStringLiteral("Avbryt"));

    using ostrel::ui::Guarded;
    // One connection covers both directions, since the two report buttons exclude each other and
    // rbKontoutdrag toggles whichever is clicked. It is made after the initial setChecked, so the
    // form list stays empty until Execute calls CategoryChanged.
    connect(rbKontoutdrag, &QRadioButton::toggled, this, Guarded([this] { CategoryChanged(); }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { Ok(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmReskontro2Print::~TfrmReskontro2Print() = default;

QString TfrmReskontro2Print::Category() const
{
    return rbApnePoster->isChecked() ? kApnePoster : kKontoutdrag;
}

void TfrmReskontro2Print::StoreChoice()
{
    // FCategory is empty until CategoryChanged has run; without it there is no key to store the
    // form under.
    if (FCategory.isEmpty())
        return;
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SettingsKey());
    ostrel::ui::StoreValue(*settings, FCategory, cbFormular->currentText());
}

void TfrmReskontro2Print::CategoryChanged()
{
    const QString category = Category();
    // A separate short-lived runner is used just to list the report names, so AReport does not
    // have to exist before the user prints.
    ostrel::report::TReportRunner list;
    list.SetCategories({category});
    cbFormular->clear();
    cbFormular->addItems(list.ReportNames());
    QString last;
    {
        auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(SettingsKey());
        last = ostrel::ui::StoredValue(*settings, category).toString();
    }
    // findText gives -1 when nothing was stored or the stored form no longer exists. The box then
    // has no selection, its text is empty, and Ok asks for a form instead of printing with an
    // arbitrary one.
    cbFormular->setCurrentIndex(cbFormular->findText(last));
    FCategory = category;
    // The choice between one customer and several matters only to PrintStatements. Coming back to
    // statements resets it to the selected customer, so a wide run has to be chosen anew.
    rgUtvalg->setEnabled(category == kKontoutdrag);
    if (category == kKontoutdrag)
        rbValgtKunde->setChecked(true);
}

void TfrmReskontro2Print::PrepareRunner()
{
    // The runner is kept in the dialog, but its settings are applied on each Ok: after a failed
    // attempt the dialog is still open, and printer or preview may have been changed.
    if (!AReport)
        AReport = std::make_unique<ostrel::report::TReportRunner>();
    AReport->SetCategories({kKontoutdrag, kApnePoster});
    AReport->SetDataOwner(CurrentfrmReskontro2->model);
    AReport->SetParentWidget(this);
    AReport->SetPrinterName(cbSkriver->currentText());
    AReport->SetPreview(cbPreview->isChecked());
    TDataSet* kunde = CurrentfrmReskontro2->model->qryKunde;
    if (!kunde->Active())
        kunde->Open();
}

void TfrmReskontro2Print::PrintStatements()
{
    TReskontroModel* m = CurrentfrmReskontro2->model;
    TDataSet* kunder = m->qryReskontroPrKunde;
    TGridView* view = CurrentfrmReskontro2->viewPrKunde;
    const TGridColumn* kundenr = view->ColumnByFieldName(QStringLiteral("re_ku_id"));
    if (rbValgtKunde->isChecked()) {
        const int record = view->FocusedRecord();
        if (record < 0 || !kunder->Active() || kunder->IsEmpty())
            throw Exception(QStringLiteral("Du må klikke på en kunde (markere denne) for å skrive ut kontoutdrag for bare en kunde"));
        // The customer level is moved to the record focused in the grid before the run, because
        // the customer and owner datasets follow it through the master link set in Execute.
        kunder->Locate(QStringLiteral("re_ku_id"), view->RecordValue(record, kundenr));
        AReport->LocateAndRunReport(cbFormular->currentText());
        return;
    }
    // The customers are read first: positioning the customer level may change the selection.
    QVariantList chosen;
    for (int record : view->SelectedRecords())
        chosen << view->RecordValue(record, kundenr);
    for (int i = 0; i < chosen.size(); ++i) {
        kunder->Locate(QStringLiteral("re_ku_id"), chosen[i]);
        AReport->LocateAndRunReport(cbFormular->currentText());
        // The question comes only in preview and only while customers remain. With three chosen it
        // is asked after the first and the second, not after the third; direct printing runs
        // through without asking.
        if (AReport->Preview() && i + 1 < chosen.size()
            && Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du kjøre flere ?"),
                             {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes)
                   != TModalResult::mrYes)
            break;
    }
}

void TfrmReskontro2Print::PrintOpenItems()
{
    TReskontroModel* m = CurrentfrmReskontro2->model;
    // The items follow the customer level while the list runs over every customer; the
    // transactions are not read for each item meanwhile, and are back as they were after.
    const bool transaksjonerApne = m->qryTransaksjon->Active();
    // Both states are noted before anything is closed. Only qryTransaksjon is closed explicitly,
    // but restore also reopens the notices if they were open and have become inactive by then.
    const bool inkassoApne = m->qryInkasso->Active();
    m->qryTransaksjon->Close();
    if (!m->qryReskontroPrKobling->Active())
        m->qryReskontroPrKobling->Open();
    const auto restore = [&] {
        if (transaksjonerApne && !m->qryTransaksjon->Active())
            m->qryTransaksjon->Open();
        if (inkassoApne && !m->qryInkasso->Active())
            m->qryInkasso->Open();
    };
    // The levels are restored on failure too, and the exception is passed on so that Ok does not
    // report success.
    try {
        AReport->LocateAndRunReport(cbFormular->currentText());
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TfrmReskontro2Print::Ok()
{
    // An exception here or during printing skips the modal result below, so the dialog stays open
    // and the user can correct the choice.
    if (cbFormular->currentText().trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må først velge et formular"));
    PrepareRunner();
    if (Category() == kKontoutdrag)
        PrintStatements();
    else
        PrintOpenItems();
    SetModalResult(TModalResult::mrOk);
}

// AfrmReskontro2 must not be null; it is dereferenced at once and used by the print methods
// through CurrentfrmReskontro2.
bool TfrmReskontro2Print::Execute(TfrmReskontro2* AfrmReskontro2)
{
    CurrentfrmReskontro2 = AfrmReskontro2;
    TReskontroModel* m = AfrmReskontro2->model;
    // The customer and its owner follow the customer level for the reports while the dialog
    // is up, and are let go after it.
    TDataSet* kunder = m->qryReskontroPrKunde;
    for (TDataSet* d : {m->qryKunde, m->qryEier}) {
        // The dataset is closed before its parameter and master change, so that Open reads with
        // the new values. Without a current customer the parameter becomes a null of type int.
        d->Close();
        d->ParamByName(QStringLiteral("re_ku_id"))
            .SetValue(kunder->Active() && !kunder->IsEmpty() ? kunder->FieldByName(QStringLiteral("re_ku_id"))->Value()
                                                             : QVariant(QMetaType(QMetaType::Int)));
        d->SetMaster(kunder, {QStringLiteral("re_ku_id")});
        d->Open();
    }
    const auto release = [m] {
        for (TDataSet* d : {m->qryKunde, m->qryEier}) {
            d->SetMaster(nullptr, {});
            d->Close();
        }
    };
    ostrel::documents::SetOpenItemsOnlyFlag(AfrmReskontro2->cbOpenItemsOnly->isChecked());
    CategoryChanged();
    bool ok = false;
    try {
        ok = ShowModal() == TModalResult::mrOk;
    } catch (...) {
        // An exception must not leave the two datasets tied to the customer level, where they
        // would go on following it after the dialog is gone.
        release();
        throw;
    }
    release();
    // The form is remembered after Avbryt as well as OK, but only for the category shown last.
    StoreChoice();
    return ok;
}
