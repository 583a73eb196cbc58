// "Objekt tilgang for roller": the administrator points at any control of any open window
// and decides per role whether it is visible and usable. Rows go to sysusertilgang,
// addressed by the class of the window or frame that holds the control and the control's
// component name; they take effect the next time a window showing it is opened.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmSysUserTilgang : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSysUserTilgang(QWidget* parent = nullptr);
    ~TfrmSysUserTilgang() override;

    QLineEdit *teObjectName, *teObjectOwner;
    QCheckBox *cbVisible, *cbEnabled;
    QListWidget* viewRolle;
    QPushButton *btnStart, *btnSave;
    bool EnableEvent = false; // picking is on

    // The class name of the nearest window or frame among the widget's parents (itself
    // included); empty when there is none.
    static QString OwnerOf(const QWidget* widget);
    // Replaces the object's rows by one per role, in one transaction.
    static void SaveRights(const QString& owner, const QString& object, const QStringList& roles, bool enabled, bool visible);

    void Save();
    void SetPicking(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
