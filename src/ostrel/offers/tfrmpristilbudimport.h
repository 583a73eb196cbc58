// "Import av varer til pristilbud": the lines of a saved offer from a tab-separated text file
// in one of four layouts, all or nothing.
#pragma once

#include "pristilbudimportrules.h"

#include "core/ui/genericdlg.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrel::offers {

// Reads, checks and imports the file into the offer in one transaction; returns the lines
// written. A fault of the file names its line and nothing is stored.
int ImportOfferLines(int prId, const QString& fileName, TImportFormat format, bool deleteFirst);
// The number of offers of the offer's group (0 when it has none).
int GroupOfferCount(int prId);

} // namespace ostrel::offers

class TfrmPristilbudImport : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPristilbudImport(QWidget* parent = nullptr);
    // Shows the dialog for the offer; true when lines were imported.
    bool Execute(int prId);

    QLineEdit* beFileName;
    QPushButton *btnBrowse, *btnOK, *btnCancel;
    QRadioButton *rbFileFormat1, *rbFileFormat2, *rbFileFormat3, *rbFileFormat4;
    QCheckBox* cbDeleteFirst;

private:
    void Import();
    ostrel::offers::TImportFormat Format() const;
    int FPrId = -1;
};
