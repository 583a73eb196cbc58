// "Lagre/vise resultat fra katalogen": saves what a grid shows (its visible columns, rows in
// the shown order and filter, optionally the totals) as XLS, XLSX, XML, HTML or text, and
// may open the file afterwards. The format follows the file name's extension and the other
// way round; the last format is remembered per user.
#pragma once

#include <functional>

#include "core/export/exporttable.h"
#include "core/ui/genericform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class QToolButton;
class TGrid;
class TGridView;

class TfrmSearchEngineSaveResult : public TfrmGenericForm {
    Q_OBJECT
public:
    enum TFileFormat { ffXls, ffXlsx, ffXml, ffHtml, ffText };

    explicit TfrmSearchEngineSaveResult(QWidget* parent = nullptr);

    // Shows the dialog for the grid's active view; true when the file was written. A file
    // name whose folder exists is offered instead of a new name in the documents folder.
    bool Execute(TGrid* AGrid, const QString& AFileName = QString());
    // The same for a table that is no grid view: source gives its rows (with the totals when asked).
    using TTableSource = std::function<ostrel::exporting::TExportTable(bool withTotals)>;
    bool Execute(const TTableSource& source, const QString& AFileName = QString());

    // The rows of a view as an export table: visible columns in display order, the records
    // the view shows in its order, the footer's summaries as totals when asked.
    static ostrel::exporting::TExportTable TableOf(TGridView* view, bool withTotals);
    static QString Extension(TFileFormat format);

    QLineEdit* edFileName;
    QToolButton* SpeedButton1;
    QComboBox* cbFileFormat;
    QCheckBox* cbOpenAfterSave;
    QCheckBox* cbExpand;
    QCheckBox* cbShowTotals;
    QWidget* pnlTextOptions;
    QLineEdit* edFieldSeparator;
    QLineEdit* edColStart;
    QLineEdit* edColEnd;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void FileNameChanged();
    void FileFormatChanged();
    void ChooseFile();
    void Save(const TTableSource& source);
    bool FAdjusting = false;
};
