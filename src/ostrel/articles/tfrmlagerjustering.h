// "Lagerjustering": manual corrections of stock. Lines of department, article, current stock
// and adjusted stock are collected in memory; "OK" makes them one stock adjustment in one
// transaction (lagerjustering.h). The stock page opens it on one department and article.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

namespace Ui {
class TfrmLagerjustering;
}
class QPushButton;
class TDataSet;
class TField;

class TfrmLagerjustering : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmLagerjustering(QWidget* parent = nullptr);
    ~TfrmLagerjustering() override;

    std::unique_ptr<Ui::TfrmLagerjustering> ui;
    TDataSet* memLagerjusteringLinje;

    // The department (0: none) and article new lines start with; setting them puts them into the
    // line being edited. The article is taken only once.
    void SetDefaultLager(int ikKuId);
    void SetDefaultVare(const QString& vaId);
    // Asks and adjusts; true when the window may close with OK.
    bool Confirm();
    // Opens the window modally on one department and article; true when stock was adjusted.
    static bool Execute(int ikKuId, const QString& vaId);
    // "Legg til fra utvalg...": the selection dialog, then its lines added.
    void LeggTilFraUtvalg();
    // A line per department (outer, in order) and article (inner) that is not there yet, with
    // the mark as its description and 0 as the adjusted stock; the button's caption shows the
    // progress.
    void LeggTilLinjer(const QList<int>& avdelinger, const QStringList& varer, const QString& merk);

    QPushButton* btnLeggTilFraUtvalg;

private:
    void LineChanged(TField* field);
    void NewLine();
    bool Editing() const;
    int FDefaultLager = 0;
    QString FDefaultVare;
    bool FReading = false;
};
