/*
 * Edits the Produktbeskrivelse rows of type 0 through one dataset, which fills the archive grid
 * and takes new records and copies. The constructor creates that dataset first and then hands
 * SetupForm a small adapter whose setupUi runs Build, where the widgets are made and the grid is
 * connected. A new record gets its key, type and language from the dataset's events, and
 * BeforePost holds it back while its name is blank. LagKopiAvPost goes through the same events and
 * then replaces the defaults with the source's values.
 */
#include "tproduktbeskrivelseform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// Gives the private Build the setupUi shape that SetupForm is handed; the form declares it a
// friend for that reason.
struct TProduktbeskrivelseSide {
    TProduktbeskrivelseForm* Form;
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("Produktbeskrivelse"));
        Form->Build(page);
    }
};

TProduktbeskrivelseForm::TProduktbeskrivelseForm()
{
    // Must exist before SetupForm, since Build passes it to the grid. The event handlers use
    // edtNavn and cbSpraak, which Build creates, so no insert may start before the page is built.
    tblProduktbeskrivelse = BuildDataSet(
        this, {.Name = "tblProduktbeskrivelse",
               .SQL = "select * from Produktbeskrivelse where Pbs_Type = 0 order by Pbs_Navn, Pbs_ID",
               .UpdatingTable = "Produktbeskrivelse",
               .KeyFields = {"Pbs_ID"},
               .Events = {.BeforeInsert = [this](TDataSet&) { FNyttSpraak = cbSpraak->currentData(); },
                          .AfterInsert = [this](TDataSet&) { QTimer::singleShot(0, edtNavn, [this] { edtNavn->setFocus(); }); },
                          .BeforePost = [](TDataSet& d) {
                              // A description without a name is not stored; the user goes on typing.
                              if (d.FieldByName(QStringLiteral("Pbs_Navn"))->AsString().trimmed().isEmpty())
                                  Abort();
                          },
                          .OnNewRecord = [this](TDataSet& d) {
                              d.FieldByName(QStringLiteral("Pbs_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("Pbs_ID")));
                              // Matches the where clause above; a row with another type would not
                              // come back when the register is read again.
                              d.FieldByName(QStringLiteral("Pbs_Type"))->SetValue(0);
                              // The language was noted in BeforeInsert, while the combo still
                              // showed the previous record. If none was chosen there, the new
                              // record gets Hoved_Spr_Id.
                              d.FieldByName(QStringLiteral("Pbs_Spr_ID"))
                                  ->SetValue(FNyttSpraak.isValid() && !FNyttSpraak.isNull() ? FNyttSpraak : QVariant(dmDataModul->Hoved_Spr_Id));
                          }}});
    TProduktbeskrivelseSide side{this};
    SetupForm(side);
    SetDescription({.MainDataSet = "tblProduktbeskrivelse", .MainTable = "Produktbeskrivelse", .IdFieldname = "Pbs_ID",
                    .LookupFieldname = "Pbs_Navn"});
}

void TProduktbeskrivelseForm::Build(QWidget* page)
{
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Arkiv:"), page));
    auto* grid = new TGrid(page, QStringLiteral("cxgrArkiv"));
    viewArkiv = grid->AddView(QStringLiteral("viewArkiv"));
    viewArkiv->AddColumns({{"Pbs_Spr_ID", "Språk"}, {"Pbs_Navn", "Navn"}}, false);
    // The grid is for choosing a record; its values are changed in the fields beside it.
    viewArkiv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewArkiv->SetDataSet(tblProduktbeskrivelse);
    left->addWidget(grid, 1);
    layout->addLayout(left, 1);

    auto* form = new QFormLayout;
    edtNavn = new QLineEdit(page);
    edtNavn->setObjectName(QStringLiteral("edtNavn"));
    // The same limit as the cut in LagKopiAvPost; change the two together.
    edtNavn->setMaxLength(50);
    edtNavn->setProperty("dataField", QStringLiteral("Pbs_Navn"));
    form->addRow(QStringLiteral("Navn:"), edtNavn);
    cbSpraak = new QComboBox(page);
    cbSpraak->setObjectName(QStringLiteral("cbSpraak"));
    cbSpraak->setProperty("dataField", QStringLiteral("Pbs_Spr_ID"));
    form->addRow(QStringLiteral("Språk:"), cbSpraak);
    memBeskrivelse = new QPlainTextEdit(page);
    memBeskrivelse->setObjectName(QStringLiteral("memBeskrivelse"));
    memBeskrivelse->setProperty("dataField", QStringLiteral("Pbs_Tekst"));
    form->addRow(QStringLiteral("Beskrivelse:"), memBeskrivelse);
    // The editor takes at most kMaksTekst characters; what is typed or pasted beyond is cut.
    connect(memBeskrivelse, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the text below fires textChanged again; that second call finds exactly
        // kMaksTekst characters and returns, which ends the recursion.
        const QString text = memBeskrivelse->toPlainText();
        if (text.size() <= kMaksTekst)
            return;
        QTextCursor cursor = memBeskrivelse->textCursor();
        // Setting the text moves the cursor to the start, so its place is kept and put back. With
        // 4000 characters and 10 pasted at position 100, the last 10 characters of the text go and
        // the cursor stays at 110; a position beyond 4000 becomes 4000.
        const int at = qMin(cursor.position(), kMaksTekst);
        memBeskrivelse->setPlainText(text.left(kMaksTekst));
        cursor = memBeskrivelse->textCursor();
        cursor.setPosition(at);
        memBeskrivelse->setTextCursor(cursor);
    });
    layout->addLayout(form, 2);
}

void TProduktbeskrivelseForm::FormCreate()
{
    ostrel::ui::BindLookup(cbSpraak, QStringLiteral("Spraak"));
    TfrmGenericMDIForm::FormCreate();
}

// Opens the register on demand, so a key can be looked up before the dataset has been opened. The
// second argument is ignored.
bool TProduktbeskrivelseForm::FindByPK(const QVariant& SearchValue, int)
{
    if (!tblProduktbeskrivelse->Active())
        tblProduktbeskrivelse->Open();
    return tblProduktbeskrivelse->Locate(QStringLiteral("Pbs_ID"), SearchValue);
}

void TProduktbeskrivelseForm::LagKopiAvPost()
{
    TDataSet* d = tblProduktbeskrivelse;
    if (d->State() == TDataSetState::dsInsert || d->State() == TDataSetState::dsEdit) {
        Dialogs().Show(TMsgDlgType::mtInformation, QStringLiteral("Du holder på å legge til, eller endre en post"));
        return;
    }
    if (!d->Active() || d->IsEmpty())
        return;
    // Read before Append, which makes the new, empty record the current one.
    const QString navn = d->FieldByName(QStringLiteral("Pbs_Navn"))->AsString();
    const QVariant tekst = d->FieldByName(QStringLiteral("Pbs_Tekst"))->Value();
    const QVariant spraak = d->FieldByName(QStringLiteral("Pbs_Spr_ID"))->Value();
    d->Append();
    // "Kopi av " takes 8 of the 50 characters, so a 50-character name keeps its first 42. The
    // prefix also means BeforePost never finds the name blank.
    d->FieldByName(QStringLiteral("Pbs_Navn"))->SetValue(QString(QStringLiteral("Kopi av ") + navn).left(50));
    d->FieldByName(QStringLiteral("Pbs_Tekst"))->SetValue(tekst);
    // Replaces the language OnNewRecord has just filled in; the key and type set there are kept.
    d->FieldByName(QStringLiteral("Pbs_Spr_ID"))->SetValue(spraak);
    d->Post();
    // The whole name is selected, so typing replaces "Kopi av ..." at once.
    edtNavn->setFocus();
    edtNavn->selectAll();
}
