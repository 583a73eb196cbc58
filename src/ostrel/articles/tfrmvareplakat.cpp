/*
 * Edits the text Va_Plakat of an article in one memo that serves two uses. As a dialog, Execute
 * opens qryPlakat, binds the memo to it and posts or cancels by the modal result. Docked, Execute
 * just hides the buttons, and SetDatasource then binds the memo to the caller's dataset. FBinding
 * holds the one binding in force, and FDocked decides whether SetDatasource is allowed.
 */
#include "tfrmvareplakat.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/dialogbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVarePlakat::TfrmVarePlakat(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVarePlakat"));
    setWindowTitle(QStringLiteral("Plakat/Diverse"));
    // UpdatingTable and KeyFields tell the dataset where Post writes: the row of Vare with this
    // Va_ID.
    qryPlakat = BuildDataSet(this, {.Name = "qryPlakat",
                                    .SQL = "select Va_ID, Va_Plakat from Vare where Va_ID = :Va_ID",
                                    .UpdatingTable = "Vare",
                                    .KeyFields = {"Va_ID"}});
    auto* lay = new QVBoxLayout(this);
    lblForklaring = new QLabel(QStringLiteral("Skriv inn teksten du ønsker skal brukes på plakater. Alternativt kan du "
                                              "benytte feltet nedenfor til  lagring av diverse informasjon om varen."),
                               this);
    lblForklaring->setObjectName(QStringLiteral("lblForklaring"));
    lblForklaring->setWordWrap(true);
    lay->addWidget(lblForklaring);
    memPlakat = new QPlainTextEdit(this);
    memPlakat->setObjectName(QStringLiteral("memPlakat"));
    lay->addWidget(memPlakat, 1);
    pnlKnapper = new QWidget(this);
    pnlKnapper->setObjectName(QStringLiteral("pnlKnapper"));
    // OkCancelButtons fills btnOK and btnCancel, so the connects below must follow it.
    pnlKnapper->setLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    pnlKnapper->layout()->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(pnlKnapper);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmVarePlakat::~TfrmVarePlakat() = default;

bool TfrmVarePlakat::Execute(const QString& vaId, bool docked)
{
    // Set before the early return, because SetDatasource raises until a docked call has been made.
    FDocked = docked;
    pnlKnapper->setVisible(!docked);
    if (docked)
        return false;
    qryPlakat->Close();
    qryPlakat->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryPlakat->Open();
    if (qryPlakat->IsEmpty())
        throw Exception(QStringLiteral("Finner ikke varenummer %1").arg(vaId));
    // The old binding goes first, so the memo is not tied to two datasets. On the first call it is
    // null, which delete accepts.
    delete FBinding;
    FBinding = new TDBBinding(qryPlakat, this);
    FBinding->Bind(memPlakat, QStringLiteral("Va_Plakat"));
    qryPlakat->Edit();
    // Every result other than mrOk cancels, so the dataset does not stay in edit mode after the
    // dialog.
    if (ShowModal() != TModalResult::mrOk) {
        qryPlakat->Cancel();
        return false;
    }
    qryPlakat->Post();
    return true;
}

void TfrmVarePlakat::SetDatasource(TDataSet* articles)
{
    if (!FDocked)
        throw Exception(QStringLiteral("Cannot set datasource when TfrmVarePlakat is not docked"));
    delete FBinding;
    FBinding = new TDBBinding(articles, this);
    FBinding->Bind(memPlakat, QStringLiteral("Va_Plakat"));
}

TDataSet* TfrmVarePlakat::Datasource() const
{
    // Null until the dialog or SetDatasource has made a binding; after a dialog it is qryPlakat.
    return FBinding ? FBinding->DataSet() : nullptr;
}
