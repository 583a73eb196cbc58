/*
 * Lets the user enter a postcode for a country and inserts it into Poststed. Execute preselects
 * the country and runs the dialog modally; Ok reads the fields through the trimming getters, looks
 * for an existing row, has CheckNewPostcode judge the values and inserts only when no fault is
 * found. The getters read the widgets directly, so they still give the entered values after the
 * dialog has closed.
 */
#include "tfrmnyttpoststed.h"

#include "ui_tfrmnyttpoststed.h"

#include "tfrmnyttpoststedrules.h"

#include "core/dataset.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"

#include <QPushButton>

using namespace ostrel::customers;

namespace {

const TStatement kFinnes{{.Name = "TfrmNyttpoststed.Finnes",
                          .SQL = "select count(*) from Poststed where Po_ID = :Po and Po_La_ID = :La",
                          .Params = {{"Po", TParamType::Text}, {"La", TParamType::Text}}}};
const TStatement kNytt{{.Name = "TfrmNyttpoststed.Nytt",
                        .SQL = "insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values (:Po, :La, :Navn)",
                        .Params = {{"Po", TParamType::Text}, {"La", TParamType::Text}, {"Navn", TParamType::Text}}}};

} // namespace

TfrmNyttpoststed::TfrmNyttpoststed(QWidget* parent) : TfrmGenericForm(parent), ui(new Ui::TfrmNyttpoststed)
{
    ui->setupUi(this);
    // Makes the form a window of its own even when it has a parent widget.
    setWindowFlag(Qt::Dialog);
    connect(ui->btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Ok(); }));
    connect(ui->btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TfrmNyttpoststed::~TfrmNyttpoststed() = default;

QString TfrmNyttpoststed::LaId() const
{
    return ui->dblcLand->currentData().toString().trimmed();
}

QString TfrmNyttpoststed::PoId() const
{
    return ui->edPo_Id->text().trimmed();
}

QString TfrmNyttpoststed::PoNavn() const
{
    return ui->edPo_Navn->text().trimmed();
}

bool TfrmNyttpoststed::Execute(const QString& laId)
{
    // findData returns -1 for an unknown country; qMax turns that into 0, the first entry.
    ui->dblcLand->setCurrentIndex(qMax(0, ui->dblcLand->findData(laId.trimmed())));
    return ShowModal() == TModalResult::mrOk;
}

void TfrmNyttpoststed::Ok()
{
    const TNyttPoststed p{LaId(), PoId(), PoNavn()};
    const QVariantHash key{{QStringLiteral("Po"), p.PoId}, {QStringLiteral("La"), p.LaId}};
    // The lookup is skipped while country or postcode is empty, so such input gets the
    // missing-field faults alone.
    const bool exists =
        !p.PoId.isEmpty() && !p.LaId.isEmpty() &&
        kFinnes.Value(key).toInt() > 0;
    TFaultCollector faults(this);
    for (const TFault& f : CheckNewPostcode(p, exists)) {
        // Ties each fault to the widget of its field; any name other than the two tested falls
        // through to the place name.
        QWidget* widget = f.FieldName == QLatin1String("Po_La_Id") ? static_cast<QWidget*>(ui->dblcLand)
                          : f.FieldName == QLatin1String("Po_ID")  ? static_cast<QWidget*>(ui->edPo_Id)
                                                                   : static_cast<QWidget*>(ui->edPo_Navn);
        faults.Add(f.Message, widget);
    }
    if (!faults.Show())
        return; // the dialog stays open with what was typed
    // The order matters: if the insert throws, the lookups are not told of a change and the dialog
    // does not close as OK.
    kNytt.Exec({{QStringLiteral("Po"), p.PoId}, {QStringLiteral("La"), p.LaId}, {QStringLiteral("Navn"), p.PoNavn}});
    ostrel::lookups::TablesChanged({QStringLiteral("Poststed")});
    SetModalResult(TModalResult::mrOk);
}
