#include "tfravarebeholdningframe.h"

#include "ui_tfravarebeholdningframe.h"

#include "aapnepost.h"
#include "tfrmbeholdningstransaksjonerapi.h"
#include "tfrmlagerjustering.h"
#include "tfrmmottakutleveringinfo.h"
#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

TfraVarebeholdningFrame::TfraVarebeholdningFrame(QWidget* parent)
    : TfraGeneric(parent), ui(new Ui::TfraVarebeholdningFrame)
{
    qryBeholdning = BuildDataSet(this, {.Name = "qryBeholdning",
                                        .SQL = "select * from dbo.VareBeholdningListe(:Va_ID)"});
    ui->setupUi(this);
    setObjectName(QStringLiteral("fraVarebeholdningFrame"));
    AddViewColumns(ui->viewBeholdning, {{"Ik_Avdelingsnummer", "Avd"},
                                        {"Avdeling", "Avdeling"},
                                        {"Beholdning", "Beholdning"},
                                        {"Blokkert", "Blokkert"},
                                        {"IOrdre", "Reservert"},
                                        {"AntPaaVisningslager", "Ant. i utstilling"},
                                        {"DisponibelBeholdning", "Disponibelt"},
                                        {"Bestillingspunkt", "Best.pkt"},
                                        {"Dr_Faktor", "Faktor"},
                                        {"Dr_MinLager", "Min. lager"},
                                        {"Dr_MaksLager", "Maks lager"},
                                        {"IAar", "I år"},
                                        {"IFjor", "I fjor"},
                                        {"Short", "For lite", false}});
    // The popup's "Endre beholdning..." is hidden; F12 runs it.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), ui->viewBeholdning, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    f12->setObjectName(QStringLiteral("scEndreBeholdning"));
    connect(f12, &QShortcut::activated, this, ostrel::ui::Guarded([this] { EndreBeholdning(); }));

    pmBeholdning = new QMenu(this);
    pmBeholdning->setObjectName(QStringLiteral("pmBeholdning"));
    actiGaaTilAvdeling = ostrel::articles::AddOpenRecordCommand(pmBeholdning, "actiGaaTilAvdeling", QStringLiteral("Gå til avdeling"),
                                                                QStringLiteral("TKundeForm"), qryBeholdning, QStringLiteral("Bh_Ik_Ku_Id"));
    actiVisVareutleveringer = pmBeholdning->addAction(QStringLiteral("Vis vareutleveringer..."));
    actiVisVareutleveringer->setObjectName(QStringLiteral("actiVisVareutleveringer"));
    actiBeholdningstransaksjoner = pmBeholdning->addAction(QStringLiteral("Beholdningstransaksjoner"));
    actiBeholdningstransaksjoner->setObjectName(QStringLiteral("actiBeholdningstransaksjoner"));
    ui->viewBeholdning->SetPopupMenu(pmBeholdning);
    connect(pmBeholdning, &QMenu::aboutToShow, this, [this] {
        const bool rows = qryBeholdning->Active() && !qryBeholdning->IsEmpty();
        actiVisVareutleveringer->setEnabled(rows);
        actiBeholdningstransaksjoner->setEnabled(rows);
    });
    connect(actiVisVareutleveringer, &QAction::triggered, this, ostrel::ui::Guarded([this] { VisVareutleveringer(); }));
    connect(actiBeholdningstransaksjoner, &QAction::triggered, this, ostrel::ui::Guarded([this] { VisBeholdningstransaksjoner(); }));
}

void TfraVarebeholdningFrame::VisVareutleveringer()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    std::unique_ptr<TfrmMottakUtleveringInfo> info(CreateForm<TfrmMottakUtleveringInfo>());
    info->Execute(FVaId, qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger());
}

void TfraVarebeholdningFrame::VisBeholdningstransaksjoner()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    std::unique_ptr<TfrmBeholdningstransaksjonerAPI> dialog(CreateForm<TfrmBeholdningstransaksjonerAPI>());
    dialog->Execute(qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger(), FVaId,
                    QDateTime(QDate(now.date().year(), 1, 1), QTime(0, 0)), now);
}

TfraVarebeholdningFrame::~TfraVarebeholdningFrame() = default;

void TfraVarebeholdningFrame::Execute(const QString& vaId)
{
    FVaId = vaId;
    Refresh();
}

void TfraVarebeholdningFrame::Refresh()
{
    qryBeholdning->Close();
    if (FVaId.isEmpty())
        return;
    qryBeholdning->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
    qryBeholdning->Open();
}

void TfraVarebeholdningFrame::Close()
{
    qryBeholdning->Close();
}

void TfraVarebeholdningFrame::EndreBeholdning()
{
    if (FVaId.isEmpty() || !qryBeholdning->Active() || qryBeholdning->IsEmpty())
        return;
    const int ik = qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger();
    TfrmLagerjustering::Execute(ik, FVaId);
    Refresh();
}
