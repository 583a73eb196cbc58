// "Utskrift av etiketter": prints article labels with a stored layout of category
// "VAREETIKETT". Windows hand it the articles of a grid (or one article, or none to type in);
// the user picks a layout, adjusts the number of labels per article and prints. The labels
// reach the layout as the current user's rows of VareEtikett, written in one call of
// dbo.VareEtikettSkriv. The chosen layout and "Vis på skjerm" are kept per user.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/articletoolinterfaces.h"
#include "core/ui/partinterfaces.h"

#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TDataSet;
class TGrid;
class TGridView;
class TfrmRapport;

class TfrmVareEtikett : public TGenericDlgForm, public IArticleLabelsFromGrid, public IArticleLabel {
    Q_OBJECT
public:
    explicit TfrmVareEtikett(QWidget* parent = nullptr);
    ~TfrmVareEtikett() override;

    // One label line per row shown by the caller's view (fields by name, each may be empty;
    // all empty gives an empty list to type into), then the window modally. True on OK.
    bool Execute(TGridView* view, const QString& vaField, const QString& qtyField, const QString& levVarenrField,
                 const QString& priceField);
    // The same with one line for the article, with the default number of labels.
    bool Execute(const QString& vaId);
    // IArticleLabelsFromGrid
    void PrintFromGrid(QObject* view, const QString& articleField, const QString& quantityField,
                       const QString& supplierNumberField) override;
    // IArticleLabel
    bool ExecuteArticle(const QString& vaId) override { return Execute(vaId); }

    // Writes the labels of the selected lines and runs the chosen layout ("Skriv ut").
    void SkrivUt();
    // "Endre antall med": every quantity given changed by the percentage, rounded up.
    void EndreAntall(int prosent);
    void SelectAll(bool all);
    int SelectedCount() const;

    TDataSet* memLabels;
    TGrid* grdLabels;
    TGridView* viewLabels;
    TfrmRapport* frmRapport; // the layouts of category "VAREETIKETT", for the window's life
    QComboBox* cbFormular;   // "Velg et etikettformular"
    QSpinBox* edtStandardAntall; // "Antall eksemplar hvis ikke oppgitt pr. vare"
    QLabel* lblStandardAntall;
    QSpinBox* edtProsent;
    QPushButton *btnEndreAntall, *btnFjernAntall, *btnVelgAlle, *btnVelgIngen, *btnSkrivUt, *btnAvansert, *btnLukk;
    QCheckBox* cbVisPaaSkjerm;     // "&Vis på skjerm"
    QCheckBox* cbBrukInnstillinger; // "&Bruk innstillinger i formularet"
    QLabel* lblValgt;               // "Antall varer valgt:"
    QProgressBar* pbLaster;
    bool Cancelled = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AppendLine(const QString& vaId, const QVariant& antall, const QVariant& pris, const QVariant& levVarenr);
    static QHash<QString, QString> ArticleNames(const QStringList& vaIds);
    void FillNames(const QStringList& vaIds);
    void ShowSelected();
    void ReadSettings();
    void WriteSettings();
    bool ShowLoaded();
    bool FLoading = false;
    bool FSelectAllOnShow = false;
    QString FPrinterName;
};
