/*
 * Builds the tabs for a customer's electronic documents: general choices, then invoice, packing
 * slip and order confirmation. Each of those three kinds has an address, a format and a profile
 * field in the customer dataset, and the copy buttons carry all three from one kind to another.
 * The dataset is handed in by the creator and must outlive this widget's use of it. The invoice
 * codes have a dataset of their own, opened by Vis and closed by Lukk.
 */
#include "tfrakundeedokument.h"

#include "kundegridhelpers.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/kundevareview.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// The three document kinds: address list, file formats and e-mail profile.
enum { kFaktura, kPakkseddel, kOrdrebekreftelse };
// The rows follow the enum above and the columns are address, format and profile in every row.
// Kopier pairs fields by column, so a changed column order in one row would put, say, a format
// into a profile field.
const char* const kFelter[3][3] = {{"Ku_Epost_Faktura", "Ku_Epost_Faktura_Format", "Ku_Epp_ID"},
                                    {"Ku_Epost_Pakkseddel", "Ku_Epost_Pakkseddel_Format", "Ku_Pakkseddel_Epp_ID"},
                                    {"Ku_Epost_Ordrebekreftelse", "Ku_Epost_Ordrebekreftelse_Format",
                                     "Ku_Ordrebekreftelse_Epp_ID"}};

// Only records the field name in the property dataField; no value is read or written here.
QComboBox* BoundCombo(QWidget* parent, const char* name, const char* field)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setProperty("dataField", QString::fromLatin1(field));
    return combo;
}

QSpinBox* FormatSpin(QWidget* parent, const char* name, const char* field)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setProperty("dataField", QString::fromLatin1(field));
    spin->setToolTip(QStringLiteral("1 PDF, 2 XML, 4 CSV"));
    // The tooltip's values add up: 3 is PDF and XML, and 7 is 1 + 2 + 4, all three. The lower
    // bound is QSpinBox's default 0, no format, which HarInnhold counts as empty.
    spin->setMaximum(7);
    return spin;
}

QPushButton* Button(QWidget* parent, QBoxLayout* row, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

} // namespace

// The customer dataset must not be null: the closing UpdateCopyButtons call already reads it
// through HarInnhold.
TfraKundeEDokument::TfraKundeEDokument(QWidget* parent, TDataSet* kunde) : QWidget(parent), FKunde(kunde)
{
    setObjectName(QStringLiteral("fraKundeEDokument"));
    msqleFakturaKundeAttributt = BuildDataSet(
        this, {.Name = "msqleFakturaKundeAttributt",
               .SQL = "select Efa_ID, Efa_Ku_Id, Efa_Kode, Efa_Aktiv from eFakturaKundeAttributt where Efa_Ku_Id = :Ku_ID "
                      "order by Efa_ID",
               .UpdatingTable = "eFakturaKundeAttributt",
               .KeyFields = {"Efa_ID"},
               .Events = {.OnNewRecord = [this](TDataSet& d) {
                   // The id is drawn as soon as the row is added. The customer comes from FKuId,
                   // so Vis must have been called before a code is added; a new code starts as
                   // active.
                   d.FieldByName(QStringLiteral("Efa_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("Efa_ID")));
                   d.FieldByName(QStringLiteral("Efa_Ku_Id"))->SetValue(FKuId);
                   d.FieldByName(QStringLiteral("Efa_Aktiv"))->SetValue(1);
               }}});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcEDokument = new QTabWidget(this);
    pcEDokument->setObjectName(QStringLiteral("pcEDokument"));
    layout->addWidget(pcEDokument);
    // Adds each page as it is made, so the order of the calls below is the order of the tabs.
    const auto page = [this](const char* name, const QString& title) {
        auto* w = new QWidget(pcEDokument);
        w->setObjectName(QString::fromLatin1(name));
        pcEDokument->addTab(w, title);
        return w;
    };
    tsEGenerelt = page("tsEGenerelt", QStringLiteral("Generelt"));
    tsEFaktura = page("tsEFaktura", QStringLiteral("Elektroniske faktura"));
    tsEPakkseddel = page("tsEPakkseddel", QStringLiteral("Elektronisk pakkseddel"));
    tsEOrdrebekreftelse = page("tsEOrdrebekreftelse", QStringLiteral("Elektronisk ordrebekreftelse"));

    auto* generelt = new QFormLayout(tsEGenerelt);
    cbKu_Eds_ID = BoundCombo(tsEGenerelt, "cbKu_Eds_ID", "Ku_Eds_ID");
    generelt->addRow(QStringLiteral("EDI server:"), cbKu_Eds_ID);
    cbKu_VareView = BoundCombo(tsEGenerelt, "cbKu_VareView", "Ku_VareView");
    generelt->addRow(QStringLiteral("Vareutvalg (visning):"), cbKu_VareView);

    auto* faktura = new QVBoxLayout(tsEFaktura);
    auto* fakturaForm = new QFormLayout;
    cbKu_Epp_ID = BoundCombo(tsEFaktura, "cbKu_Epp_ID", "Ku_Epp_ID");
    fakturaForm->addRow(QStringLiteral("E-post profil:"), cbKu_Epp_ID);
    faktura->addLayout(fakturaForm);
    auto* fakturaButtons = new QHBoxLayout;
    btnEOrdrebekrTilFaktura = Button(tsEFaktura, fakturaButtons, "btnEOrdrebekrTilFaktura",
                                     QStringLiteral("Kopier fra elektronisk ordrebekreftelse"));
    btnEPakkseddelTilFaktura = Button(tsEFaktura, fakturaButtons, "btnEPakkseddelTilFaktura",
                                      QStringLiteral("Kopier fra elektronisk pakkseddel"));
    fakturaButtons->addStretch();
    faktura->addLayout(fakturaButtons);
    auto* codes = new TGrid(tsEFaktura, QStringLiteral("grdFakturaKundeAttributt"));
    viewFakturaKundeAttributt = codes->AddView(QStringLiteral("viewFakturaKundeAttributt"));
    viewFakturaKundeAttributt->SetGridMode(false);
    ostrel::customers::AddColumns(viewFakturaKundeAttributt, {{"Efa_Kode", "Kode"}, {"Efa_Aktiv", "Aktiv"}});
    viewFakturaKundeAttributt->SetDataSet(msqleFakturaKundeAttributt);
    faktura->addWidget(codes, 1);
    auto* codeRow = new QHBoxLayout;
    btnNyFakturakode = Button(tsEFaktura, codeRow, "btnNyFakturakode", QStringLiteral("Ny kode"));
    codeRow->addStretch();
    faktura->addLayout(codeRow);

    // Lays out the parts that packing slip and order confirmation share. The two reference
    // parameters set the caller's member pointers, and the returned row is already in the page's
    // layout, so the caller can go on to put its own copy buttons in it.
    const auto kindPage = [](QWidget* w, QComboBox*& profile, QSpinBox*& format, const char* profileName,
                             const char* profileField, const char* formatName, const char* formatField) {
        auto* v = new QVBoxLayout(w);
        auto* form = new QFormLayout;
        profile = BoundCombo(w, profileName, profileField);
        format = FormatSpin(w, formatName, formatField);
        form->addRow(QStringLiteral("E-post profil:"), profile);
        form->addRow(QStringLiteral("Filformat:"), format);
        v->addLayout(form);
        auto* row = new QHBoxLayout;
        v->addLayout(row);
        v->addStretch();
        return row;
    };
    QHBoxLayout* pakkRow = kindPage(tsEPakkseddel, cbKu_Pakkseddel_Epp_ID, spnKu_Epost_Pakkseddel_Format, "cbKu_Pakkseddel_Epp_ID",
                                    "Ku_Pakkseddel_Epp_ID", "spnKu_Epost_Pakkseddel_Format", "Ku_Epost_Pakkseddel_Format");
    btnEFakturaTilPakkseddel = Button(tsEPakkseddel, pakkRow, "btnEFakturaTilPakkseddel",
                                      QStringLiteral("Kopier fra elektronisk faktura"));
    btnEOrdrebekrTilPakkseddel = Button(tsEPakkseddel, pakkRow, "btnEOrdrebekrTilPakkseddel",
                                        QStringLiteral("Kopier fra elektronisk ordrebekreftelse"));
    pakkRow->addStretch();
    QHBoxLayout* ordreRow =
        kindPage(tsEOrdrebekreftelse, cbKu_Ordrebekreftelse_Epp_ID, spnKu_Epost_Ordrebekreftelse_Format,
                 "cbKu_Ordrebekreftelse_Epp_ID", "Ku_Ordrebekreftelse_Epp_ID", "spnKu_Epost_Ordrebekreftelse_Format",
                 "Ku_Epost_Ordrebekreftelse_Format");
    btnEPakkseddelTilOrdreBekr = Button(tsEOrdrebekreftelse, ordreRow, "btnEPakkseddelTilOrdreBekr",
                                        QStringLiteral("Kopier fra elektronisk pakkseddel"));
    btnEFakturaTilOrdrebekr = Button(tsEOrdrebekreftelse, ordreRow, "btnEFakturaTilOrdrebekr",
                                     QStringLiteral("Kopier fra elektronisk faktura"));
    ordreRow->addStretch();

    // The lists the combos offer; an empty entry clears the choice.
    ostrel::ui::BindLookup(cbKu_Eds_ID, QStringLiteral("EdiServer"));
    for (QComboBox* c : {cbKu_Epp_ID, cbKu_Pakkseddel_Epp_ID, cbKu_Ordrebekreftelse_Epp_ID})
        ostrel::ui::BindLookup(c, QStringLiteral("EpostProfil"));
    ostrel::ui::BindLookup(cbKu_VareView, QStringLiteral("KundeVareView"));

    // One entry for each ordered pair of different kinds, 3 x 2 = 6, read as button, source,
    // target. The first, btnEOrdrebekrTilFaktura, calls Kopier(2, 0).
    const struct {
        QPushButton* button;
        int fra, til;
    } copies[] = {{btnEOrdrebekrTilFaktura, kOrdrebekreftelse, kFaktura},     {btnEPakkseddelTilFaktura, kPakkseddel, kFaktura},
                  {btnEFakturaTilPakkseddel, kFaktura, kPakkseddel},          {btnEOrdrebekrTilPakkseddel, kOrdrebekreftelse, kPakkseddel},
                  {btnEPakkseddelTilOrdreBekr, kPakkseddel, kOrdrebekreftelse}, {btnEFakturaTilOrdrebekr, kFaktura, kOrdrebekreftelse}};
    for (const auto& c : copies) {
        // Copied to locals so that the lambda captures plain numbers; c refers to an array that is
        // gone when the constructor ends, long before a click.
        const int fra = c.fra, til = c.til;
        connect(c.button, &QPushButton::clicked, this, Guarded([this, fra, til] { Kopier(fra, til); }));
    }
    // Connected after the pages and buttons exist, since adding the first tab already emits
    // currentChanged and UpdateCopyButtons uses all six buttons. Values typed on one tab are thus
    // taken into account on moving to the next.
    connect(pcEDokument, &QTabWidget::currentChanged, this, [this] { UpdateCopyButtons(); });
    connect(btnNyFakturakode, &QPushButton::clicked, this, Guarded([this] { msqleFakturaKundeAttributt->Append(); }));

    UpdateCopyButtons();
}

// Hooks the article range check into the dataset's BeforePost while keeping the handler already
// there. Each call wraps the previous handler, so calling it twice on one dataset runs the check
// twice. A handler assigned to BeforePost afterwards replaces the check.
void TfraKundeEDokument::CheckArticleRangeOnSave(TDataSet* kunde)
{
    const TDataSet::Event beforePost = kunde->BeforePost;
    kunde->BeforePost = [beforePost](TDataSet& d) {
        // A missing field or a blank value skips the check. The check comes first, so if it
        // throws, the earlier handler is not run. Its return value is not used.
        if (const TField* f = d.FindField(QStringLiteral("Ku_VareView")); f && !f->AsString().trimmed().isEmpty())
            ostrel::QuotedKundeVareView(d.ConnectionName(), f->AsString());
        if (beforePost)
            beforePost(d);
    };
}

// Tells whether a document kind has anything to copy: one filled field of its three is enough.
bool TfraKundeEDokument::HarInnhold(int kind) const
{
    // An empty dataset in browse state has no record. While a new customer is being inserted the
    // dataset may count as empty too, but its fields can hold values and are looked at.
    if (!FKunde->Active() || (FKunde->IsEmpty() && FKunde->State() == TDataSetState::dsBrowse))
        return false;
    for (const char* f : kFelter[kind]) {
        const TField* field = FKunde->FindField(QString::fromLatin1(f));
        // A format of 0 reads as the text "0", which is not blank, so it needs a test of its own.
        // With address and profile empty, format 0 gives false and format 2 gives true.
        if (field && !field->IsNull() && !field->AsString().trimmed().isEmpty() &&
            !(QByteArray(f).endsWith("_Format") && field->AsInteger() == 0))
            return true;
    }
    return false;
}

// Each button depends on its source kind only; what the target already holds does not matter.
void TfraKundeEDokument::UpdateCopyButtons()
{
    btnEOrdrebekrTilFaktura->setEnabled(HarInnhold(kOrdrebekreftelse));
    btnEPakkseddelTilFaktura->setEnabled(HarInnhold(kPakkseddel));
    btnEFakturaTilPakkseddel->setEnabled(HarInnhold(kFaktura));
    btnEOrdrebekrTilPakkseddel->setEnabled(HarInnhold(kOrdrebekreftelse));
    btnEPakkseddelTilOrdreBekr->setEnabled(HarInnhold(kPakkseddel));
    btnEFakturaTilOrdrebekr->setEnabled(HarInnhold(kFaktura));
}

// Copies all three fields, empty ones included, so what the target had is replaced, not merged.
// Kopier(2, 0) sets Ku_Epost_Faktura from Ku_Epost_Ordrebekreftelse, then the format and the
// profile likewise.
void TfraKundeEDokument::Kopier(int fra, int til)
{
    // Fields can be set only in an editing state; an edit or insert under way is continued.
    // Nothing is posted here, so the copy can still be cancelled with the rest of the edit.
    if (FKunde->State() == TDataSetState::dsBrowse)
        FKunde->Edit();
    for (int i = 0; i < 3; ++i)
        FKunde->FieldByName(QString::fromLatin1(kFelter[til][i]))
            ->SetValue(FKunde->FieldByName(QString::fromLatin1(kFelter[fra][i]))->Value());
    // The target may now have content of its own, which enables the buttons that copy from it.
    UpdateCopyButtons();
}

// The customer id and the buttons are updated on every call, but an open code list is kept as it
// is. To read another customer's codes, Lukk must come first.
void TfraKundeEDokument::Vis(int kuId)
{
    FKuId = kuId;
    UpdateCopyButtons();
    if (msqleFakturaKundeAttributt->Active())
        return;
    msqleFakturaKundeAttributt->ParamByName(QStringLiteral("Ku_ID")).SetValue(kuId);
    msqleFakturaKundeAttributt->Open();
}

void TfraKundeEDokument::Lukk()
{
    if (msqleFakturaKundeAttributt->Active()) {
        // Settles a code still being edited before the dataset closes. Once closed, the next Vis
        // sets the parameter and reads the codes again.
        msqleFakturaKundeAttributt->CheckBrowseMode();
        msqleFakturaKundeAttributt->Close();
    }
}
