/*
 * Shows the result of one query in a grid that cannot be edited. The constructor describes the
 * dataset and lays out the widgets; FormCreate then opens the query and hands it to the grid, so
 * it has to run before there is anything to see.
 */
#include "onlineusers.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/datasetmodel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmOnlineusers::TfrmOnlineusers(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmOnlineusers"));
    setWindowTitle(QStringLiteral("Online brukere:"));
    auto* layout = new QVBoxLayout(this);
    qryOnline = BuildDataSet(this, {.Name = QStringLiteral("qryOnline"),
                                    .SQL = QStringLiteral("select Login, DbNavn, Status from dbo.OnlineBrukere()")});
    grdOnline = new QTableView(this);
    grdOnline->setObjectName(QStringLiteral("grdOnline"));
    grdOnline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOnline->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdOnline);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    layout->addWidget(btnLukk, 0, Qt::AlignRight);
    // The result is set before the window closes, so it is in place once close() has run.
    connect(btnLukk, &QPushButton::clicked, this, [this] {
        SetModalResult(TModalResult::mrOk);
        close();
    });
    resize(480, 360);
}

void TfrmOnlineusers::FormCreate()
{
    TGenericDlgForm::FormCreate();
    qryOnline->Open();
    auto* model = new TDataSetModel(qryOnline, this);
    model->SetReadOnly(true);
    grdOnline->setModel(model);
}
