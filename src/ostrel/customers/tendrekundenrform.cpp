/*
 * Merges one customer into another or gives a customer a new number, through a database function.
 * Leaving a number field looks the customer up and puts a text beside it, and those two texts
 * decide whether OK is enabled. OkClick does not rely on the texts: it parses both numbers again,
 * looks the customer up anew and asks for confirmation before it runs the change.
 */
#include "tendrekundenrform.h"

#include "tendrekundenrformrules.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ostrel::customers;

namespace {

// The coalesce keeps two cases apart: a customer without a name gives an empty text, an unknown
// number gives no value.
const TStatement kNavn{{.Name = "TEndreKundenrForm.Navn",
                        .SQL = "select coalesce(Ku_Navn, '') from Kunde where Ku_ID = :Ku_ID",
                        .Params = {{"Ku_ID", TParamType::Integer}}}};
const TStatement kReferanser{{.Name = "TEndreKundenrForm.Referanser",
                              .SQL = "select dbo.KundenummerReferanser(:Ku_ID)",
                              .Params = {{"Ku_ID", TParamType::Integer}}}};
// The change is made by a function inside a select, so it is run with Value and not as an update.
// The comparison with 1 turns the integer parameter into a truth value.
const TStatement kEndre{{.Name = "TEndreKundenrForm.Endre",
                         .SQL = "select dbo.EndreKundenummer(:Fra, :Til, :SlaaSammen = 1)",
                         .Params = {{"Fra", TParamType::Integer},
                                    {"Til", TParamType::Integer},
                                    {"SlaaSammen", TParamType::Integer}}}};

const QString kVelg = QStringLiteral("<Velg et eksisterende kundenummer>");

// Returns nothing both for a text that is no customer number and for a number without a customer;
// callers that must tell these apart parse the number themselves first, as OkClick does.
std::optional<QString> CustomerName(const QString& typed)
{
    const std::optional<int> number = ParseCustomerNumber(typed);
    if (!number)
        return std::nullopt;
    const QVariant name = kNavn.Value({{QStringLiteral("Ku_ID"), *number}});
    if (!name.isValid() || name.isNull())
        return std::nullopt;
    return name.toString().trimmed();
}

} // namespace

TEndreKundenrForm::TEndreKundenrForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setWindowFlag(Qt::Dialog);
    setWindowTitle(QStringLiteral("Endring av kundenummer"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Denne rutinen kan brukes til en av to oppgaver:"), this));
    rbFlytte = new QRadioButton(
        QStringLiteral("Flytte all historikk fra en kunde til en annen, og deretter slette den kunden det ble flyttet fra"), this);
    rbFlytte->setObjectName(QStringLiteral("rbFlytte"));
    // The two radio buttons share a parent, so Qt keeps just one of them checked, and OkClick
    // needs to read only this one.
    rbFlytte->setChecked(true);
    layout->addWidget(rbFlytte);
    auto* note = new QLabel(QStringLiteral("(Dette er spesielt nyttig hvis du oppdager at samme kunden er registrert 2 ganger)"), this);
    note->setIndent(20);
    layout->addWidget(note);
    rbNyttkundenr = new QRadioButton(QStringLiteral("Gi en eksisterende kunde et nytt kundenummer"), this);
    rbNyttkundenr->setObjectName(QStringLiteral("rbNyttkundenr"));
    layout->addWidget(rbNyttkundenr);

    auto* form = new QFormLayout;
    // The edit and the label are passed by reference, so the helper sets the form's own members;
    // the connects below need them set.
    const auto numberRow = [this, form](const char* editName, const char* textName, const QString& caption,
                                        QLineEdit*& edit, QLabel*& text) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        text = new QLabel(kVelg, this);
        text->setObjectName(QLatin1String(textName));
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(text, 1);
        form->addRow(caption, row);
    };
    numberRow("FraEdit", "stFraKunde", QStringLiteral("Gamment kundenummer:"), FraEdit, stFraKunde);
    numberRow("TilEdit", "stTilKunde", QStringLiteral("Nytt kundenummer:"), TilEdit, stTilKunde);
    layout->addLayout(form);
    // Creates the buttons into btnOK and btnCancel, which UpdateOk and the connects use.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));

    // The name is looked up when the field is left or Enter is pressed, not at every key, which
    // spares a query per digit.
    connect(FraEdit, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { NumberLeft(FraEdit, stFraKunde); }));
    connect(TilEdit, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] { NumberLeft(TilEdit, stTilKunde); }));
    // The text beside the new number was made for a merge, where that customer has to exist. It is
    // cleared when the task changes, and OK is judged again from what is left.
    connect(rbNyttkundenr, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            stTilKunde->clear();
            UpdateOk();
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
}

// The text depends on the chosen task and on the text beside the old number as well as on the
// field itself. That text is read before the label is set, so for FraEdit it is the previous one.
void TEndreKundenrForm::NumberLeft(QLineEdit* edit, QLabel* text)
{
    text->setText(CustomerNumberText(edit->text(), CustomerName(edit->text()), rbNyttkundenr->isChecked(),
                                     stFraKunde->text()));
    UpdateOk();
}

// Judges by the labels and not by the fields, so it has to be called after each change to a label.
void TEndreKundenrForm::UpdateOk()
{
    btnOK->setEnabled(CustomerNumberOkAllowed(stFraKunde->text(), stTilKunde->text()));
}

void TEndreKundenrForm::OkClick()
{
    const std::optional<int> from = ParseCustomerNumber(FraEdit->text());
    const std::optional<int> to = ParseCustomerNumber(TilEdit->text());
    if (!from || !to) {
        ShowInformation(QStringLiteral("Du må taste inn et gyldig siffer."));
        return;
    }
    // Only the old number must belong to a customer here. The new one may be free, and its name
    // then goes into the question as an empty text.
    const std::optional<QString> fromName = CustomerName(FraEdit->text());
    if (!fromName) {
        ShowInformation(QStringLiteral("Finner ingen kunde med kundenummer %1").arg(FraEdit->text().trimmed()));
        return;
    }
    const bool merge = rbFlytte->isChecked();
    // Fetched for the question alone, so that the user sees what refers to the old number before
    // answering.
    const QString references = kReferanser.Value({{QStringLiteral("Ku_ID"), *from}}).toString();
    // A declined question returns to the open dialog with the numbers still in place.
    if (!Confirm(CustomerNumberQuestion(merge, *from, *fromName, *to, CustomerName(TilEdit->text()).value_or(QString()),
                                        references),
                 TModalResult::mrNo))
        return;
    try {
        kEndre.Value({{QStringLiteral("Fra"), *from}, {QStringLiteral("Til"), *to}, {QStringLiteral("SlaaSammen"), merge ? 1 : 0}});
    } catch (const Exception& e) {
        // Nothing was changed; the dialog closes as after a run.
        ShowInformation(e.Message());
    }
    // Reached after a refused change too, so mrOk does not tell the caller that the number was
    // changed.
    SetModalResult(TModalResult::mrOk);
}
