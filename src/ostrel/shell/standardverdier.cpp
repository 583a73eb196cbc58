#include "standardverdier.h"

#include "ui_tfrmstandardverdier.h"

#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"

#include <QKeyEvent>

namespace {

// The look-ups of the choice boxes: key and shown name, ordered by the name.
struct TChoice {
    QComboBox* Ui::TfrmStandardverdier::*box;
    const char* sql;
};

const TChoice kChoices[] = {
    {&Ui::TfrmStandardverdier::cbSprak, "select Spr_Id, Spr_Navn from spraak order by Spr_Navn"},
    {&Ui::TfrmStandardverdier::cbProfil, "select Pro_ID, Pro_Navn from profil order by Pro_Navn"},
    {&Ui::TfrmStandardverdier::cbValuta, "select Vu_ID, Vu_Navn from valuta order by Vu_Navn"},
    {&Ui::TfrmStandardverdier::cbPriskategori, "select Pi_ID, Pi_Navn from priskategori where Pi_Id >= 0 order by Pi_Navn"},
    {&Ui::TfrmStandardverdier::cbKundegruppe, "select Kg_Id, Kg_Navn from kundegruppe order by Kg_Navn"},
    {&Ui::TfrmStandardverdier::cbLeveringsbetingelse, "select Lb_ID, Lb_Navn from leveringsbetingelse order by Lb_Navn"},
    {&Ui::TfrmStandardverdier::cbBetalingsbetingelse, "select Bb_ID, Bb_Navn from betalingsbetingelse order by Bb_Navn"},
    {&Ui::TfrmStandardverdier::cbLand, "select La_Id, La_Navn from land order by La_Navn"},
};

const char* const kDepartments = R"(select Ku_Id, rtrim(ku_navn) || ',' || rtrim(coalesce(ku_adresse1, '')) as Navn
  from kunde, internkunde where ku_id = ik_ku_id
 order by ku_navn, ku_adresse1)";

void Fill(QComboBox* box, const QString& sql)
{
    TDataSet q(nullptr, QStringLiteral("qryChoice"));
    q.SetConnectionName(ostrel::db::kMainConnection);
    q.SetSQL(sql);
    q.Open();
    box->clear();
    for (q.First(); !q.Eof(); q.Next())
        box->addItem(q.Fields().at(1)->AsString(), q.Fields().at(0)->Value());
}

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
                tblStandardverdi->Post();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmStandardverdier::~TfrmStandardverdier() = default;

void TfrmStandardverdier::FillChoices()
{
    for (const TChoice& c : kChoices)
        Fill((*ui).*(c.box), QString::fromUtf8(c.sql));
    for (QComboBox* box : {ui->cbKundeeier, ui->cbFraFirma, ui->cbTilFirma})
        Fill(box, QString::fromUtf8(kDepartments));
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
