#include "tfravarebeskrivelse2.h"

#include "tfrmvarebeskrivelsedlg.h"
#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfraVarebeskrivelse2::TfraVarebeskrivelse2(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraVarebeskrivelse2"));
    qryVarebeskrivelse = BuildDataSet(this, {.Name = "qryVarebeskrivelse",
                                             .SQL = "select * from dbo.VareBeskrivelseVerdier(:Va_ID)"});
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnEndreBeskrivelser = new QPushButton(QStringLiteral("Endre beskrivelser..."), this);
    btnEndreBeskrivelser->setObjectName(QStringLiteral("btnEndreBeskrivelser"));
    bar->addWidget(btnEndreBeskrivelser);
    bar->addStretch();
    lay->addLayout(bar);
    auto* grid = new TGrid(this);
    grid->setObjectName(QStringLiteral("cxgrVarebeskrivelse"));
    viewVarebeskrivelse = new TGridView(grid, QStringLiteral("viewVarebeskrivelse"));
    viewVarebeskrivelse->SetDataSet(qryVarebeskrivelse);
    AddViewColumns(viewVarebeskrivelse,
                   {{"Bk_Navn", "Kategori"}, {"Vab_Gruppe", "Gruppe"}, {"B_Navn", "Verdi"}, {"Vab_Info", "Info"}, {"B_Bilde", "Bilde"}});
    lay->addWidget(grid, 1);
    connect(btnEndreBeskrivelser, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { EndreBeskrivelser(); }));
}

TfraVarebeskrivelse2::~TfraVarebeskrivelse2() = default;

void TfraVarebeskrivelse2::Execute(const QString& vaId)
{
    FVaId = vaId;
    qryVarebeskrivelse->Close();
    btnEndreBeskrivelser->setEnabled(!vaId.isEmpty());
    if (vaId.isEmpty())
        return;
    qryVarebeskrivelse->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryVarebeskrivelse->Open();
}

void TfraVarebeskrivelse2::Close()
{
    qryVarebeskrivelse->Close();
}

void TfraVarebeskrivelse2::EndreBeskrivelser()
{
    if (FVaId.isEmpty())
        return;
    std::unique_ptr<TfrmVarebeskrivelseDlg> dlg(CreateForm<TfrmVarebeskrivelseDlg>(this));
    if (dlg->Execute(FVaId))
        Execute(FVaId);
}
