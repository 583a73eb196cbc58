/*
 * Edits one employee's row of standardverdi in a modal window. Execute fills the fixed choices,
 * opens the dataset for that employee, puts it in insert or edit state and then shows the form. OK
 * posts the row before the window closes; after any other result Execute cancels what is still
 * pending. The event filter works on the same dataset, so a default cleared with Backspace is also
 * saved or dropped with the rest.
 */
#include "standardverdier.h"

#include "ui_tfrmstandardverdier.h"

#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"

#include <QKeyEvent>

namespace {

// Each item's data is its position in the list, so "2 Internettkunde" carries 2; reordering the
// texts would change the numbers.
void FillFixed(QComboBox* box, const QStringList& texts)
{
    box->clear();
    for (int i = 0; i < texts.size(); ++i)
        box->addItem(texts.at(i), i);
}

} // namespace

TfrmStandardverdier::TfrmStandardverdier(QWidget* parent)
    : TfrmGenericForm(parent), ui(std::make_unique<Ui::TfrmStandardverdier>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog);
    tblStandardverdi = BuildDataSet(this, {.Name = QStringLiteral("tblStandardverdi"),
                                           .SQL = QStringLiteral("select * from standardverdi where Sv_An_ID = :An_ID"),
                                           .UpdatingTable = QStringLiteral("Standardverdi"),
                                           .KeyFields = {QStringLiteral("Sv_An_ID")}});
    for (QComboBox* box : findChildren<QComboBox*>())
        box->installEventFilter(this);
    connect(ui->btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // When Post throws, the result is not set, so a row that failed to save does not
                // count as OK.
                tblStandardverdi->Post();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmStandardverdier::~TfrmStandardverdier() = default;

void TfrmStandardverdier::FillChoices()
{
    FillFixed(ui->cbOrdretype, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    FillFixed(ui->cbKundetype, {QStringLiteral("0 Internkunde"), QStringLiteral("1 Eksternkunde"), QStringLiteral("2 Internettkunde")});
}

bool TfrmStandardverdier::Execute(const QString& an_id)
{
    CurrentAn_Id = an_id;
    FillChoices();
    tblStandardverdi->Close();
    tblStandardverdi->ParamByName(QStringLiteral("An_ID")).SetValue(an_id);
    tblStandardverdi->Open();
    if (tblStandardverdi->IsEmpty()) {
        tblStandardverdi->Append();
        // The query selects by this column, so without it the new row would not be found for the
        // employee next time.
        tblStandardverdi->FieldByName(QStringLiteral("Sv_An_ID"))->SetValue(an_id);
    } else {
        tblStandardverdi->Edit();
    }
    FormCreate();
    const bool ok = ShowModal() == TModalResult::mrOk;
    if (!ok && (tblStandardverdi->State() == TDataSetState::dsEdit || tblStandardverdi->State() == TDataSetState::dsInsert))
        tblStandardverdi->Cancel();
    return ok;
}

bool TfrmStandardverdier::eventFilter(QObject* watched, QEvent* event)
{
    // Backspace in a choice box clears that default.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace)
        if (auto* box = qobject_cast<QComboBox*>(watched)) {
            const QString field = TDBBinding::FieldNameOf(box);
            if (!field.isEmpty()) {
                ostrel::ui::RunGuarded([&] {
                    // A row being inserted or edited keeps its state; only a browsing dataset has
                    // to enter edit first.
                    if (tblStandardverdi->State() == TDataSetState::dsBrowse)
                        tblStandardverdi->Edit();
                    tblStandardverdi->FieldByName(field)->Clear();
                });
                box->setCurrentIndex(-1);
                return true;
            }
        }
    return TfrmGenericForm::eventFilter(watched, event);
}
