// The synchronisation's status frame: one row per till with its fetch and send result, time
// used, backup age, newest settlement, unsettled sales and upload speed, with the footer's
// sums ("<Ikke noe data å vise>" while there is no till); under each row, while expanded
// ("Utvid alle"), that till's log lines; below, the log lines of the till in the current row
// ("Vis kun feil detaljer" shows only the errors) and its messages. It lives on the window's
// thread and follows an engine through its signals.
#pragma once

#include "oppgjorstatusrules.h"

#include "core/ui/genericframe.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TDataSet;
class TGrid;
class TGridView;

class TfraOppgjorStatus : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraOppgjorStatus(QWidget* parent = nullptr);

    // Follows the engine's status signals (queued: the engine may run on a thread of its own).
    void FollowEngine(ostrel::possync::TOstrelPos* engine);
    const ostrel::possync::TOppgjorStatusRows& StatusRows() const { return FRows; }

    TDataSet* memStatus;
    TDataSet* memLogg;
    TGrid* grdStatus;
    TGridView* viewStatus;
    TGrid* grdLogg;
    TGridView* viewLogg;
    QGroupBox* grpVisning;
    QCheckBox* cbVisKunFeil;
    QPlainTextEdit* mmoMelding;
    QLabel* lblIngenData;
    QAction* actUtvidAlle;
    QAction* actTrekkSammenAlle;

public slots:
    void Clear();
    void SetStatus(const ostrel::possync::TTillStatus& status);
    void UpdateStatus(int ikKuId, const QString& avdNr, int status, const QString& kasseNr, const QString& avdNavn);
    void UpdateSisteOppgjor(const QString& avdNr, const QString& kasseNr, const QDateTime& newest);
    void UpdateOpplastMbps(const QString& avdNr, const QString& kasseNr, double speed);
    void UpdateNonReconsiledSales(const QString& avdNr, const QString& kasseNr, int count);
    void Refresh(const QList<ostrel::possync::TTillLogRow>& rows, bool fetching, bool sending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    // The till's log lines as shown under its row (only the errors while the box is ticked).
    QString NestedLog(int ikKuId, const QString& kasseNr) const;
    void ShowCurrentTill();

    ostrel::possync::TOppgjorStatusRows FRows;
};

