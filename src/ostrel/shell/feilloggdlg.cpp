#include "feilloggdlg.h"

#include "core/datamodul.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const TStatement kInsertComment{{.Name = "TFeilloggDlgForm.Lagre", .SQL = R"(insert into feillogg (Fg_ID, Fg_BrukerId, Fg_Tekst, Fg_DatoTid)
values (:Fg_ID, :Fg_BrukerId, :Fg_Tekst, localtimestamp))",
                                 .Params = {{"Fg_ID", TParamType::Integer},
                                            {"Fg_BrukerId", TParamType::Text},
                                            {"Fg_Tekst", TParamType::Text}}}};

} // namespace

TFeilloggDlgForm::TFeilloggDlgForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("FeilloggDlgForm"));
    setWindowTitle(QStringLiteral("Kommentarer til Ostrel"));
    auto* form = new QFormLayout(this);
    cbBrukerkode = new QComboBox(this);
    cbBrukerkode->setObjectName(QStringLiteral("cbBrukerkode"));
    cbBrukerkode->setEditable(true);
    cbBrukerkode->setMaxVisibleItems(15);
    meBeskrivelse = new QPlainTextEdit(this);
    meBeskrivelse->setObjectName(QStringLiteral("meBeskrivelse"));
    form->addRow(QStringLiteral("Brukerkode:"), cbBrukerkode);
    form->addRow(QStringLiteral("Beskrivelse:"), meBeskrivelse);
    form->addRow(new QLabel(QStringLiteral("Hvis du fikk feilmelding, så må meldingen også skrives inn."), this));
    form->addRow(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Save(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TFeilloggDlgForm::FormCreate()
{
    TGenericDlgForm::FormCreate();
    ostrel::ui::BindLookup(cbBrukerkode, QStringLiteral("AnsattAktivKode"));
    cbBrukerkode->setCurrentText(dmDataModul ? dmDataModul->Bruker_ID : QString());
    cbBrukerkode->setFocus();
}

void TFeilloggDlgForm::Save()
{
    QStringList faults;
    if (cbBrukerkode->currentText().trimmed().isEmpty())
        faults << QStringLiteral("Brukerkode må fylles ut.");
    if (meBeskrivelse->toPlainText().trimmed().isEmpty())
        faults << QStringLiteral("Beskrivelse må fylles ut.");
    if (!faults.isEmpty()) {
        (faults.first().startsWith(QLatin1String("Brukerkode")) ? static_cast<QWidget*>(cbBrukerkode) : meBeskrivelse)->setFocus();
        throw Exception(faults.join(QLatin1Char('\n')));
    }
    kInsertComment.Exec({{QStringLiteral("Fg_ID"), dmDataModul->GetID(QStringLiteral("FG_ID"))},
                         {QStringLiteral("Fg_BrukerId"), cbBrukerkode->currentText().trimmed().left(10)},
                         {QStringLiteral("Fg_Tekst"), meBeskrivelse->toPlainText().left(255)}});
    SetModalResult(TModalResult::mrOk);
}
