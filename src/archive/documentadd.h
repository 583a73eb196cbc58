// "Behandler filer": the files being copied or downloaded into the archive, each with its
// progress and status, and "Avbryt".
#pragma once

#include "archive/documentprocessor.h"
#include "core/ui/genericform.h"

class QPushButton;
class QTableWidget;

class TfrmDocumentAdd : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmDocumentAdd(QWidget* parent = nullptr);

    QTableWidget* grFiles;
    QPushButton* btnAbort;
    ostrel::archive::TDocumentProcessor* Processor;

    bool AddDocuments(const QStringList& files, const QString& folder, bool autoRename);
    const QStringList& FinalFileList() const { return Processor->FinalFileList(); }

private:
    void ShowRow(int row);
};
