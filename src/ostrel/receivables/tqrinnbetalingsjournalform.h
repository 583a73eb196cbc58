// "Innbetalingsjournal": the lines of the batches ready for the journal, chosen by batch
// interval or by account, day and user code, per batch with its totals. The same selection
// is what the confirmed journal posts (InnbetalingsjournalBunter in the database).
#pragma once

#include "core/report/genericqr.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class TDataSet;

class TQRInnbetalingsjournalForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRInnbetalingsjournalForm(QWidget* parent = nullptr);
    void FormCreate() override;
    void OnValidateSelection(QObject* Sender) override;

    // The criteria of the selection (null: not chosen).
    struct TUtvalg {
        QVariant Fra, Til;
        bool Tidligere = false;
        QVariant Dato, Konto, An_Id;
    };
    TUtvalg Utvalg() const { return FUtvalg; }
    // The subtitle of the report for the criteria.
    static QString Undertittel(const TUtvalg& u);

    TDataSet* qryJournal;
    QRadioButton *rbAlleBrukerkoder, *rbBareBrukerkode, *rbAlleDatoer, *rbBareDato, *rbAlleKonti, *rbKonto;
    QComboBox *cbAnsatt, *cbKonto;
    QDateEdit* deDato;
    QCheckBox *cbBuntIntervall, *cbTidligereUtskrevne;
    QLineEdit *edFraBunt, *edTilBunt;

private:
    void UpdateGroups();
    TUtvalg FUtvalg;
    bool FLaidOut = false;
};
