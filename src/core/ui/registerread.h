// A window's read of a whole register, done on a worker while the window is already open and
// usable: the dataset's statement with its parameter values goes to a search runner's
// connection (core/searchrunner.h), at most MaxRows rows are read, and the dataset opens on
// them when they are in. The panel shows what is read with a running bar and "Avbryt" while
// it reads, and afterwards tells a result cut at the limit or a read that was stopped or
// failed, with "Hent på nytt". It is hidden when the whole register was read.
//
//   lesKunder = new TRegisterRead(qryKunder, QStringLiteral("kundene"), page);
//   lesKunder->setObjectName(QStringLiteral("pnlHenterKunder"));
//   box->addWidget(lesKunder);
//   lesKunder->Start();
//
// The statement must end where a LIMIT may follow (no LIMIT or semicolon of its own). A
// statement of its own (without parameters) may be read instead of the dataset's, when the
// dataset's reads one record's rows and the register is all of them.
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TDataSet;
namespace ostrel::db {
class TPgResult;
}
namespace ostrel::search {
class TSearchRunner;
}

class TRegisterRead : public QWidget {
    Q_OBJECT
public:
    // what: the rows read, as the label names them ("kundene", "innbetalingene").
    TRegisterRead(TDataSet* target, const QString& what, QWidget* parent, const QString& statement = {});
    ~TRegisterRead() override;

    QLabel* lblHenter;
    QProgressBar* pbHenter;
    QPushButton* btnAvbrytHenting;
    QPushButton* btnHentIgjen;

    // The rows read at most.
    int MaxRows = 100000;
    // What the label says while reading, and of a result cut at the limit (%1: the limit).
    QString ReadingText;
    QString CutText;

    // Starts reading the dataset's statement with its parameter values; a read still running
    // is cancelled. The dataset is closed until the rows are in.
    void Start();
    // Stops the read running and says so; the dataset stays closed.
    void Stop();
    // Stops the read running, if any, and hides the panel (the dataset is read otherwise).
    void Drop();
    bool Loading() const;
    // Whether the rows shown are the first MaxRows of more.
    bool Cut() const { return FCut; }
    // Waits until the read has reported (for tests).
    void WaitForResult();

Q_SIGNALS:
    // The rows are in and the dataset opens on them now: views let go of what they showed.
    void Arriving();
    // The read has ended: the dataset is open on the rows read, or closed when they could not
    // be shown.
    void Read();

private:
    void Arrived(std::shared_ptr<ostrel::db::TPgResult> result);
    void Stopped(const QString& text);
    TDataSet* FTarget;
    QString FWhat;
    QString FSql;
    QString FStatement;
    std::unique_ptr<ostrel::search::TSearchRunner> FRunner;
    bool FCut = false;
};
