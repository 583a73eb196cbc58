/*
 * Mirrors the rows of a TDocumentProcessor in a table while the processor does the work. RowAdded
 * makes a table row and RowChanged refreshes one, both by way of ShowRow, which reads the current
 * values from the processor. AddDocuments hands its call straight on, and the button's click
 * reaches the processor's SetAbort.
 */
#include "archive/documentadd.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ostrel::archive;

TfrmDocumentAdd::TfrmDocumentAdd(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmDocumentAdd"));
    setWindowTitle(QStringLiteral("Behandler filer"));
    setWindowFlag(Qt::Dialog);
    resize(560, 260);
    auto* layout = new QVBoxLayout(this);
    grFiles = new QTableWidget(0, 3, this);
    grFiles->setObjectName(QStringLiteral("grFiles"));
    grFiles->setHorizontalHeaderLabels({QStringLiteral("Filnavn"), QStringLiteral("Forløp"), QStringLiteral("Status")});
    grFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grFiles->horizontalHeader()->setStretchLastSection(true);
    grFiles->verticalHeader()->hide();
    layout->addWidget(grFiles);
    btnAbort = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    layout->addWidget(btnAbort, 0, Qt::AlignRight);
    Processor = new TDocumentProcessor(this);
    connect(btnAbort, &QPushButton::clicked, Processor, &TDocumentProcessor::SetAbort);
    // The bar and the two items must exist before ShowRow runs, since it uses them unchecked.
    // Inserting at the processor's own index keeps row numbers equal on both sides.
    connect(Processor, &TDocumentProcessor::RowAdded, this, [this](int row) {
        grFiles->insertRow(row);
        auto* bar = new QProgressBar(grFiles);
        bar->setRange(0, 100);
        grFiles->setCellWidget(row, 1, bar);
        grFiles->setItem(row, 0, new QTableWidgetItem);
        grFiles->setItem(row, 2, new QTableWidgetItem);
        ShowRow(row);
    });
    connect(Processor, &TDocumentProcessor::RowChanged, this, &TfrmDocumentAdd::ShowRow);
}

void TfrmDocumentAdd::ShowRow(int row)
{
    // The same index addresses Rows() and the table, so neither may be sorted or filtered alone.
    const TProcessRow& r = Processor->Rows().at(row);
    grFiles->item(row, 0)->setText(r.FileName);
    static_cast<QProgressBar*>(grFiles->cellWidget(row, 1))->setValue(r.Progress);
    grFiles->item(row, 2)->setText(r.Status);
}

bool TfrmDocumentAdd::AddDocuments(const QStringList& files, const QString& folder, bool autoRename)
{
    return Processor->AddDocuments(files, folder, autoRename);
}
