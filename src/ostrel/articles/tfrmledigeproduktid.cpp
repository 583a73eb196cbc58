/*
 * Lists unused product numbers between two bounds and returns the one the user picks. Search fills
 * the list from a database function, a click on a row copies its text to SelectedP_ID and enables
 * OK, and the static Execute hands that text to the caller.
 */
#include "tfrmledigeproduktid.h"

#include "ui_tfrmledigeproduktid.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/statements.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Both bounds are sent as text, just as typed apart from trimming, and a blank field goes as empty
// text. What counts as free is decided by the database function, not here.
const TStatement kFree{{.Name = "TfrmLedigeProduktID.Ledige",
                        .SQL = "select tp_Id from LedigeProduktNummer(:Fra, :Til, :MatchVa_ID)",
                        .Params = {{"Fra", TParamType::Text}, {"Til", TParamType::Text}, {"MatchVa_ID", TParamType::Boolean}}}};

} // namespace

TfrmLedigeProduktID::TfrmLedigeProduktID(QWidget* parent) : TfrmGenericForm(parent), ui(new Ui::TfrmLedigeProduktID)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ui->OKBtn->setEnabled(false);
    connect(ui->btnSok, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Search(); }));
    connect(ui->lbP_Id, &QListWidget::itemClicked, this, [this] {
        const QListWidgetItem* item = ui->lbP_Id->currentItem();
        ui->OKBtn->setEnabled(item != nullptr);
        if (item)
            SelectedP_ID = item->text();
    });
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    ui->ed_Fra_P_Id->setFocus();
}

TfrmLedigeProduktID::~TfrmLedigeProduktID() = default;

void TfrmLedigeProduktID::Search()
{
    // The reset comes before the query, so if Open throws, no number from the previous search can
    // be accepted: OK is off, the list is empty and SelectedP_ID is cleared.
    ui->OKBtn->setEnabled(false);
    ui->lbP_Id->clear();
    SelectedP_ID.clear();
    const std::unique_ptr<TDataSet> qRows = kFree.Open({{QStringLiteral("Fra"), ui->ed_Fra_P_Id->text().trimmed()},
                                                        {QStringLiteral("Til"), ui->ed_Til_P_Id->text().trimmed()},
                                                        {QStringLiteral("MatchVa_ID"), ui->chMatchVa_ID->isChecked()}});
    TDataSet& q = *qRows;
    for (; !q.Eof(); q.Next())
        ui->lbP_Id->addItem(q.Fields().first()->AsString());
    ui->lbP_Id->setFocus();
}

QString TfrmLedigeProduktID::Execute()
{
    std::unique_ptr<TfrmLedigeProduktID> form(CreateForm<TfrmLedigeProduktID>());
    // The text is copied into the return value before the form is destroyed. After a cancel the
    // result is empty even if a row had been clicked.
    return form->ShowModal() == TModalResult::mrOk ? form->SelectedP_ID : QString();
}
