// The weekly hour budget of every department ("Timebudsjett"): the list of budget rows and the
// import of a year's budget from a delimited text file (timebudsjettfil.h). An import is one
// transaction: it replaces the year's budget only when every line was read; an error at any
// line or the user's "Avbryt" leaves the year as it was.
#pragma once

#include "core/ui/genericmdiform.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TfrmTimebudsjett : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmTimebudsjett();

    // Replaces the budget of year by the lines (the first one dropped when header is set), in
    // one transaction on a connection of its own, so that nothing other windows save meanwhile
    // is part of it. progress(line, lines) runs after each line and returns false to cancel.
    // Returns the number of rows inserted.
    static int Importer(QStringList lines, bool header, int year, const std::function<bool(int, int)>& progress);

    QTabWidget* pcTimebudsjett;
    TDataSet* qryTimebudsjett;
    QLineEdit* edtFilnavn;
    QPushButton* btnVelgFil;
    QSpinBox* seAar;
    QCheckBox* cbOverskrift;
    QProgressBar* pbImport;
    QPushButton* btnImport;
    bool ImportCancelled = false;

private:
    void ImportClick();
    bool FImporting = false;
};
