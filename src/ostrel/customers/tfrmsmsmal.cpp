/*
 * Builds the register form for SMS templates over one updatable dataset. The constructor declares
 * the dataset with its event handlers, passes TSmsMalUi to SetupForm for the editors, describes
 * the table and opens the data last. Each editor carries its column name as a property, which ties
 * it to the dataset. Focus on the title of a new template is set in two places, depending on
 * whether the form is already visible.
 */
#include "tfrmsmsmal.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/formbinding.h"
#include "core/ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>

namespace {

struct TSmsMalUi {
    TfrmSmsMal* Form;
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("SMS maler"));
        auto* fields = new QFormLayout(page);
        // Returns the widget so that naming it, tying it to a column and adding it to the layout
        // fit in one call.
        const auto bind = [](QWidget* w, const char* name, const char* field) {
            w->setObjectName(QLatin1String(name));
            w->setProperty(ostrel::ui::kDataFieldProperty, QLatin1String(field));
            return w;
        };
        Form->edtSmsm_Tittel = new QLineEdit(page);
        Form->edtSmsm_Tittel->setMaxLength(100);
        fields->addRow(QStringLiteral("Tittel"), bind(Form->edtSmsm_Tittel, "edtSmsm_Tittel", "Smsm_Tittel"));
        fields->addRow(QStringLiteral("Tekst"), bind(new QPlainTextEdit(page), "memSmsm_Tekst", "Smsm_Tekst"));
        fields->addRow(QString(), bind(new QCheckBox(QStringLiteral("Aktiv"), page), "chkSmsm_Aktiv", "Smsm_Aktiv"));
        auto* kode = new QComboBox(page);
        const char* const types[][2] = {
            {"KLIKK_HENT_ORDREBEKREFTELSE_TIL_KUNDE", "Ordrebekreftelse til kunde ved klikk & hent ordre"},
            {"KLIKK_HENT_ORDREBEKREFTELSE_TIL_BUTIKK", "Melding til butikk om at de har fått en ny klikk & hent ordre"},
            {"KLIKK_HENT_ORDRE_KLAR_FOR_HENT_TIL_KUNDE", "Melding til kunde om at klikk & hent ordren er klar for henting i butikk"},
            {"INTERNETT_KLAR_FOR_HENT_TIL_KUNDE", "Melding til kunde om at internett-ordre er klar for henting"}};
        // The blank choice carries a null value, not an empty text, and stands for no type. The
        // other entries show the description and carry the code as item data.
        kode->addItem(QString(), QVariant::fromValue(nullptr));
        for (const auto& t : types)
            kode->addItem(QString::fromUtf8(t[1]), QString::fromLatin1(t[0]));
        fields->addRow(QStringLiteral("Type SMS:"), bind(kode, "cbSmsm_Kode", "Smsm_Kode"));
        auto* sortering = new QSpinBox(page);
        sortering->setRange(0, 9999);
        fields->addRow(QStringLiteral("Sortering:"), bind(sortering, "seSmsm_Sortering", "Smsm_Sortering"));
        auto* spraak = new QComboBox(page);
        bind(spraak, "cbSmsm_Spr_Id", "Smsm_Spr_Id");
        ostrel::ui::BindLookup(spraak, QStringLiteral("SpraakNavn"));
        fields->addRow(QStringLiteral("Språk:"), spraak);
    }
};

} // namespace

TfrmSmsMal::TfrmSmsMal()
{
    tblSmsMal = BuildDataSet(
        this, {.Name = QStringLiteral("tblSmsMal"), .SQL = QStringLiteral("select * from dbo.smsmal order by Smsm_Id"),
               .UpdatingTable = QStringLiteral("dbo.smsmal"), .KeyFields = {QStringLiteral("Smsm_Id")},
               .Events = {.AfterInsert =
                              [this](TDataSet&) {
                                  // The dataset is built before the editors, so the pointer may
                                  // still be null here. On a hidden form the focus is left to
                                  // showEvent.
                                  if (edtSmsm_Tittel && edtSmsm_Tittel->isVisible())
                                      edtSmsm_Tittel->setFocus();
                              },
                          .BeforeDelete = [](TDataSet&) {
                              // Throwing from the handler stops the delete before it is carried
                              // out.
                              if (!Confirm(QStringLiteral("Vil du slette denne SMSL malen?"), TModalResult::mrNo))
                                  throw EAbort();
                          },
                          .OnNewRecord = [](TDataSet& d) {
                              // The key comes from the table's own sequence.
                              d.FieldByName(QStringLiteral("Smsm_Id"))
                                  ->SetValue(TDataSet::SelectValue(ostrel::db::kMainConnection,
                                                                   QStringLiteral("select nextval('dbo.smsmal_smsm_id_seq')")));
                              // A new template starts as active.
                              d.FieldByName(QStringLiteral("Smsm_Aktiv"))->SetValue(1);
                          }}});
    TSmsMalUi ui{this};
    SetupForm(ui);
    SetDescription({.MainDataSet = QStringLiteral("tblSmsMal"), .MainTable = QStringLiteral("smsmal"),
                    .IdFieldname = QStringLiteral("Smsm_Id"), .LookupFieldname = QStringLiteral("Smsm_Tittel")});
    tblSmsMal->Open();
}

void TfrmSmsMal::showEvent(QShowEvent* event)
{
    TfrmGenericMDIForm::showEvent(event);
    // Covers a record inserted before the form was visible, which AfterInsert passes over. The
    // zero timer waits until the show event has been handled, and with the editor as context the
    // call is dropped if the editor is destroyed first.
    if (tblSmsMal->State() == TDataSetState::dsInsert)
        QTimer::singleShot(0, edtSmsm_Tittel, [e = edtSmsm_Tittel] { e->setFocus(); });
}
