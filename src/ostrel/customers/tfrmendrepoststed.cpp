/*
 * Shows a country and postcode as fixed labels with an editable name, and writes the new name to
 * Poststed. Execute keeps the two keys and runs the dialog. The OK button leads to Ok, which
 * checks the name, updates the row, announces the changed table and only then closes with mrOk.
 */
#include "tfrmendrepoststed.h"

#include "core/exception.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Both keys are needed: the same postcode may exist in several countries, and without Po_La_ID it
// would be renamed in all of them.
const TStatement kEndreNavn{{.Name = "TfrmEndrePoststed.EndreNavn",
                             .SQL = "update Poststed set Po_Navn = :Navn where Po_ID = :Po and Po_La_ID = :La",
                             .Params = {{"Navn", TParamType::Text}, {"Po", TParamType::Text}, {"La", TParamType::Text}}}};
} // namespace

TfrmEndrePoststed::TfrmEndrePoststed(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEndrePoststed"));
    setWindowTitle(QStringLiteral("Endring av poststed navn"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lblLand = new QLabel(this);
    lblLand->setObjectName(QStringLiteral("lblLand"));
    lblPostnummer = new QLabel(this);
    lblPostnummer->setObjectName(QStringLiteral("lblPostnummer"));
    edtPoststed = new QLineEdit(this);
    edtPoststed->setObjectName(QStringLiteral("edtPoststed"));
    edtPoststed->setMaxLength(50);
    form->addRow(QStringLiteral("Land:"), lblLand);
    form->addRow(QStringLiteral("Postnummer:"), lblPostnummer);
    form->addRow(QStringLiteral("Poststed (navn):"), edtPoststed);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    // Ok throws on a blank name, and Qt does not support exceptions passing through its event
    // loop, so the call is wrapped in Guarded.
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Ok(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmEndrePoststed::Execute(const QString& La_Id, const QString& Po_Id, const QString& Po_Navn)
{
    // The trimmed keys are used both for the labels and in the update's where clause.
    FLaId = La_Id.trimmed();
    FPoId = Po_Id.trimmed();
    lblLand->setText(FLaId);
    lblPostnummer->setText(FPoId);
    edtPoststed->setText(Po_Navn);
    return ShowModal() == TModalResult::mrOk;
}

void TfrmEndrePoststed::Ok()
{
    if (edtPoststed->text().trimmed().isEmpty()) {
        // The focus is moved first because the throw ends the method; the dialog stays open with
        // the cursor in the name.
        edtPoststed->setFocus();
        throw Exception(QStringLiteral("Du må skrive inn navn på poststedet"));
    }
    kEndreNavn.Exec({{QStringLiteral("Navn"), edtPoststed->text()}, {QStringLiteral("Po"), FPoId}, {QStringLiteral("La"), FLaId}});
    // Reported after the update, so that a failed update neither announces a change nor closes the
    // dialog.
    ostrel::lookups::TablesChanged({QStringLiteral("Poststed")});
    SetModalResult(TModalResult::mrOk);
}
