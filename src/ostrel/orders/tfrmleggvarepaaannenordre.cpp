/*
 * Offers another warehouse for an article that cannot be delivered from the chosen one. Execute
 * fills the fields, runs the stock query for the article and turns the modal result into a
 * TResultat. OkClick parses the quantity and stores it together with the query's current row
 * before it closes the dialog. ValgtLager and Antall belong to the call only after lvAnnenOrdre;
 * the other outcomes leave them untouched.
 */
#include "tfrmleggvarepaaannenordre.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/formatfloat.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLeggVarePaaAnnenOrdre::TfrmLeggVarePaaAnnenOrdre(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmLeggVarePaaAnnenOrdre"));
    setWindowTitle(QStringLiteral("Varen kan ikke leveres fra valgt lager"));
    auto* layout = new QVBoxLayout(this);
    auto* overskrift = new QLabel(QStringLiteral("Varen kan ikke leveres fra valgt lager."), this);
    overskrift->setObjectName(QStringLiteral("lblOverskrift"));
    QFont fet = overskrift->font();
    fet.setBold(true);
    overskrift->setFont(fet);
    layout->addWidget(overskrift);
    auto* tekst = new QLabel(
        QStringLiteral("Velg et alternativt lager nedenfor, for å legge varen til på en ordre fra dette lageret."), this);
    tekst->setObjectName(QStringLiteral("lblTekst"));
    tekst->setWordWrap(true);
    layout->addWidget(tekst);
    auto* felt = new QFormLayout;
    stVa_Id = new QLabel(this);
    stVa_Id->setObjectName(QStringLiteral("stVa_Id"));
    felt->addRow(QStringLiteral("Varenummer:"), stVa_Id);
    dxmeAntall = new QLineEdit(this);
    dxmeAntall->setObjectName(QStringLiteral("dxmeAntall"));
    felt->addRow(QStringLiteral("Antall:"), dxmeAntall);
    layout->addLayout(felt);

    // "is distinct from" treats null as an ordinary value, so a row is dropped only when its
    // department equals Fra; with a plain "<>" a null on either side would drop the row as well.
    qryValidFromStock = BuildDataSet(this, {.Name = "qryValidFromStock",
                                            .SQL = "select ik_ku_id, ku_adresse1, bh_antall from dbo.VareGyldigeFraLager(:Va_Id) "
                                                   "where ik_ku_id is distinct from :Fra"});
    grLager = new TGrid(this, QStringLiteral("grLager"));
    viewLager = grLager->AddView(QStringLiteral("viewLager"));
    viewLager->AddColumns({{"ik_ku_id", "Kundenr"}, {"ku_adresse1", "Lager"}, {"bh_antall", "Beholdning"}});
    viewLager->SetDataSet(qryValidFromStock);
    layout->addWidget(grLager, 1);

    QHBoxLayout* knapper = ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true);
    btnOverstyr = ostrel::ui::AddButton(this, knapper, "btnOverstyr", QStringLiteral("Overstyr"));
    layout->addLayout(knapper);
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // Overriding closes without going through OkClick, so the quantity typed is neither parsed nor
    // stored.
    connect(btnOverstyr, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrIgnore); });
    resize(460, 320);
}

TfrmLeggVarePaaAnnenOrdre::~TfrmLeggVarePaaAnnenOrdre() = default;

void TfrmLeggVarePaaAnnenOrdre::OkClick()
{
    TCurrency antall;
    // Ordinary and no-break spaces used between thousands are taken out before parsing: "1 250"
    // reaches TryParse as "1250". Text that fails to parse leaves the dialog open for another try.
    if (!TCurrency::TryParse(dxmeAntall->text().trimmed().remove(QChar(0xa0)).remove(QLatin1Char(' ')), antall)) {
        ShowInformation(QStringLiteral("Tast inn et gyldig antall"));
        return;
    }
    // With no warehouse listed there is no current row to read the department from. Execute also
    // disables OK in that case.
    if (qryValidFromStock->IsEmpty())
        return;
    FAntall = antall;
    FValgtLager = qryValidFromStock->FieldByName(QStringLiteral("ik_ku_id"))->AsInteger();
    SetModalResult(TModalResult::mrOk);
}

TfrmLeggVarePaaAnnenOrdre::TResultat TfrmLeggVarePaaAnnenOrdre::Execute(int fraLager, const QString& vaId, TCurrency antall)
{
    stVa_Id->setText(vaId);
    dxmeAntall->setText(ostrel::FormatFloat(QStringLiteral("0.##"), antall));
    // The query is closed and reopened so that a second Execute on the same dialog lists the
    // warehouses of the new article.
    qryValidFromStock->Close();
    qryValidFromStock->ParamByName(QStringLiteral("Va_Id")).SetValue(vaId);
    qryValidFromStock->ParamByName(QStringLiteral("Fra")).SetValue(fraLager);
    qryValidFromStock->Open();
    btnOK->setEnabled(!qryValidFromStock->IsEmpty());
    // Any result other than OK or override counts as cancelled.
    switch (ShowModal()) {
    case TModalResult::mrOk:
        return lvAnnenOrdre;
    case TModalResult::mrIgnore:
        return lvOverstyr;
    default:
        return lvAvbrutt;
    }
}
