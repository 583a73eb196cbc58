/*
 * Shows stock for an article on one of two pages: a list with department figures, or a matrix
 * frame for the article's product. Only the page in front is loaded: Execute remembers the article
 * and fills that page, and a page change calls Execute again with the remembered id. The list is
 * read by article id, while the matrix needs the product id, which kProduct looks up first.
 */
#include "tfraproduktbeholdning.h"

#include "ui_tfraproduktbeholdning.h"

#include "tfrabeholdningframe.h"
#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

namespace {

const TStatement kProduct{{.Name = "TfraProduktBeholdning.Produkt",
                           .SQL = "select Va_P_Id from Vare where Va_ID = :Va_ID",
                           .Params = {{"Va_ID", TParamType::Text}}}};

} // namespace

TfraProduktBeholdning::TfraProduktBeholdning(QWidget* parent) : TfraGeneric(parent), ui(new Ui::TfraProduktBeholdning)
{
    // The result follows the order of the declarations, so the indexes below must change with it.
    // Beholdning takes its va_id from the current row of qryProduktBeholdning through the master
    // link, which is why Execute sets the parameter of the master only.
    const QList<TDataSet*> sets =
        BuildDataSets(this, {{.Name = "qryProduktBeholdning", .SQL = "select * from dbo.ProduktBeholdningListe(:Va_ID)"},
                             {.Name = "Beholdning",
                              .SQL = "select * from dbo.ProduktVareBeholdningListe(:va_id)",
                              .Master = "qryProduktBeholdning",
                              .MasterFields = {"va_id"}}});
    qryProduktBeholdning = sets[0];
    Beholdning = sets[1];
    ui->setupUi(this);
    setObjectName(QStringLiteral("fraProduktBeholdning"));
    AddViewColumns(ui->viewProduktBeholdning, {{"va_id", "Varenr."},
                                               {"Navn", "Navn"},
                                               {"Beholdning hovedlager", "Beholdning hovedlager"},
                                               {"I ordre", "I ordre"},
                                               {"I år", "I år"},
                                               {"I fjor", "I fjor"},
                                               {"Blokkert", "Blokkert"}});
    AddViewColumns(ui->viewAvdelingBeholdning, {{"Ik_Avdelingsnummer", "Avd"},
                                                {"Avdeling", "Avdeling"},
                                                {"Beholdning", "Beholdning", true, TGridColumn::skSum},
                                                {"Short", "For lite", false},
                                                {"IAar", "I år", true, TGridColumn::skSum},
                                                {"IFjor", "I fjor", true, TGridColumn::skSum},
                                                {"Blokkert", "Blokkert"}});
    connect(ui->pcProduktBeholdning, &QTabWidget::currentChanged, this,
            ostrel::ui::Guarded([this] { Execute(FVaId, true); }));
}

TfraProduktBeholdning::~TfraProduktBeholdning() = default;

void TfraProduktBeholdning::Execute(const QString& vaId, bool focus)
{
    FVaId = vaId;
    if (ui->pcProduktBeholdning->currentWidget() == ui->tsListe) {
        // Closed before the parameter changes, so that Open runs the query again for the new
        // article.
        qryProduktBeholdning->Close();
        qryProduktBeholdning->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
        qryProduktBeholdning->Open();
        if (focus && ui->viewProduktBeholdning->isVisible())
            ui->viewProduktBeholdning->setFocus();
        return;
    }
    const QString pId = kProduct.Value({{QStringLiteral("Va_ID"), vaId}})
                            .toString();
    // The matrix frame is made on the first visit to its page and reused afterwards. Until then
    // the pointer is null, which is why Close tests it.
    if (!fraBeholdningFrame) {
        fraBeholdningFrame = CreateFrame<TfraBeholdningFrame>(ui->tsMatrise);
        ui->layMatrise->addWidget(fraBeholdningFrame);
    }
    if (pId.trimmed().isEmpty())
        fraBeholdningFrame->Clear(); // no product: not the whole assortment
    else
        fraBeholdningFrame->Execute(pId);
}

// FVaId is kept, so a later page change loads the same article again.
void TfraProduktBeholdning::Close()
{
    qryProduktBeholdning->Close();
    if (fraBeholdningFrame)
        fraBeholdningFrame->Clear();
}
