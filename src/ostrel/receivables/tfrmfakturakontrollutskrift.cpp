/*
 * Builds a small modal dialog that starts the deviation report of an invoice control. Execute
 * takes the current control's id from the calling window, puts it in the ID field and shows the
 * dialog. The print button leads to SkrivUt, which turns the field and the check box into the
 * report's selection and opens the preview. FkhId carries the id from Execute to SkrivUt, so
 * Execute has to run before printing.
 */
#include "tfrmfakturakontrollutskrift.h"

#include "tfrmfakturakontroll.h"
#include "tfrmfakturakontrollavvikqr.h"

#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFakturakontrollUtskrift::TfrmFakturakontrollUtskrift(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmFakturakontrollUtskrift"));
    setWindowTitle(QStringLiteral("Utskrift fra fakturakontroll"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Velg rapport"), this);
    group->setObjectName(QStringLiteral("gbVelgRapport"));
    auto* g = new QVBoxLayout(group);
    lbRapporter = new QListWidget(group);
    lbRapporter->setObjectName(QStringLiteral("lbRapporter"));
    lbRapporter->addItem(QStringLiteral("Avviksliste"));
    lbRapporter->setCurrentRow(0);
    g->addWidget(lbRapporter);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Kun fakturakontroll ID (blank=alle):"), this));
    edFkhId = new QLineEdit(this);
    edFkhId->setObjectName(QStringLiteral("edFkhId"));
    layout->addWidget(edFkhId);
    cbKunMedAvvik = new QCheckBox(QStringLiteral("Kun med avvik"), this);
    cbKunMedAvvik->setObjectName(QStringLiteral("cbKunMedAvvik"));
    cbKunMedAvvik->setChecked(true);
    layout->addWidget(cbKunMedAvvik);
    auto* buttons = new QHBoxLayout;
    btnSkrivUt = new QPushButton(QStringLiteral("Skriv ut"), this);
    btnSkrivUt->setObjectName(QStringLiteral("btnSkrivUt"));
    btnSkrivUt->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addStretch();
    buttons->addWidget(btnSkrivUt);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    connect(btnSkrivUt, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SkrivUt(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TfrmFakturakontrollUtskrift::Execute(TfrmFakturakontroll* AfrmFakturakontroll)
{
    // AfrmFakturakontroll may be null; the id is then 0 and the ID field is left as it is. With a
    // current id of 42 the field shows 42, and clearing it before printing widens the list to all
    // controls.
    FkhId = AfrmFakturakontroll ? AfrmFakturakontroll->CurrentFkhId() : 0;
    if (FkhId > 0)
        edFkhId->setText(QString::number(FkhId));
    ShowModal();
}

void TfrmFakturakontrollUtskrift::SkrivUt()
{
    // A filled ID field restricts the list to the control of the calling window.
    const int id = edFkhId->text().trimmed().isEmpty() ? 0 : FkhId;
    // The report lives on the stack and is gone once SkrivUt returns. No modal result is set here,
    // so printing does not itself close the dialog.
    TfrmFakturakontrollAvvikQR report(this);
    report.FormCreate();
    report.SetSelection(cbKunMedAvvik->isChecked(), id);
    report.Preview();
}
