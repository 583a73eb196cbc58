// "Håndterminal": the lines scanned with a hand terminal, fetched as "data.txt" from the
// exchange folder ("Filer til/frå katalog"), each resolved to an article, edited and merged
// here and read by the windows that use them (IHandTerminal). The list survives closing the
// window and restarting the program through a working copy in the user's data folder.
#pragma once

#include "haandterminalfiler.h"
#include "haandterminalrules.h"
#include "haandterminalvarer.h"

#include "core/ui/genericmdiform.h"
#include "core/ui/handterminalinterfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;
class TfrmHaandTerminalVelgVare;
class TfrmActiveSync;
class TFtpUpload;
namespace ostrel::platform {
enum class TDccManSinkEventType;
}

class TfrmHaandTerminal : public TfrmGenericMDIForm, public IHandTerminal {
    Q_OBJECT
public:
    TfrmHaandTerminal();
    ~TfrmHaandTerminal() override;
    void FormCreate() override;
    void FormClose() override;
    // The list lives in memory: there are no records to load.
    void LoadRecords() override {}

    // IHandTerminal
    QList<THandTerminalLine> ScannedLines() const override;
    int LineCount() const override;
    bool CheckData() override;
    bool DeleteData(bool confirmation) override;
    void BringToFront() override;

    // The transfer methods, as "TransferMethod" keeps them.
    enum TTransferMethod { tmActiveSync = 0, tmFolder = 1, tmFtp = 2 };
    TTransferMethod TransferMethod() const;

    // "Les data fra håndterminalen": fetches "data.txt" by the chosen method and reads it.
    void LesFraTerminal();
    // "Overfør varer til terminalen": builds "vare.txt" and sends it by the chosen method.
    void SendTilTerminal();
    // How long the device link waits for the docked terminal.
    int DeviceWaitMs = 5000;
    // Reads a scanned-lines file's text into the list, replacing it; each number resolved.
    // False when a quantity could not be read (the rows before it are kept).
    bool LesInn(const ostrel::store::TDataFil& fil);
    // "Skanner-modus": the scan panel shown, the grid and the functions off while it is on.
    void SettSkannerModus(bool on);
    // A number keyed or scanned in scanner mode: one more of its article, on its own row or,
    // with "Akkumuler samme vare på en linje", on the article's row. An unknown number beeps
    // and is refused, or with "Ikke vis meldinger (kun lyd)" added without article.
    void Skann(const QString& text);
    // "Samle like varenr" and "Slett innhold".
    void SamleLikeVarenr();
    void SlettInnhold();
    // "Les linjer fra fil (varenr<TAB>antall)...": the chosen file replaces the list.
    void LesFraFil();
    // "Lag etiketter..." and the print command: labels of the selected rows (article number,
    // quantity and supplier's number); an empty list cannot be printed.
    void LagEtiketter();
    void Print() override;
    bool CanPrint() const override;
    // Deletes the rows selected in the grid after a question.
    void SlettMerkedeLinjer();
    // "Mottak varer...": the receipt against open purchase orders.
    void MottakVarer();
    // "Lag bestillinger...": new purchase orders from the list for a chosen orderer and stock,
    // merged with existing ones when the user wants, then shown in the search catalogue.
    void LagBestillinger();

    QList<ostrel::store::TTerminalLinje> Linjer() const;
    void SettLinjer(const QList<ostrel::store::TTerminalLinje>& linjer);
    // The exchange root of the folder method, as the user set it ("Path").
    QString Katalog() const;
    void SettKatalog(const QString& path);
    QString Statustekst() const;

    // Chooses among the articles a number may mean; unset: the dialog.
    std::function<std::optional<ostrel::store::TVareValg>(const QList<ostrel::store::TVareValg>&)> VelgVare;
    ostrel::store::THaandTerminalFiler Filer;

    TDataSet* memData;
    QTabWidget* pcMain;
    QWidget* tsData;
    QWidget* tsInnstillinger;
    TGrid* grdMain;
    TGridView* viewMain;
    QLabel* lblIngenData;
    QLabel* lblTransferMethodFolder;
    QPushButton* btnReadFromTerminal;
    QPushButton* btnAggregatePerSKU;
    QPushButton* btnSlett;
    QPushButton* cxButton1; // "Mottak varer..."
    QPushButton* btnLagBestillinger; // "Lag bestillinger..."
    QPushButton* cxButton2; // "Lag etiketter...", while the label dialog is part of the program
    QLineEdit* edtPath;
    QPushButton* btnVelgKatalog;
    QComboBox* cbTransferMethod;
    QCheckBox* cbActiveSyncActive;
    QPushButton* btnSendToTerminal;
    QLabel* lblTilkobling; // the connection state
    QLineEdit* edtVarePath;
    QLineEdit* edtDataPath;
    QLineEdit* edtDeviceFolder;
    QLineEdit* edtFtpServer;
    QLineEdit* edtFtpDirectory;
    QLineEdit* edtFtpUserName;
    QLineEdit* edtFtpPassword;
    QCheckBox* cbFtpPassive;
    QCheckBox* cbSkannerModus;
    QWidget* pnlSkanner;
    QLineEdit* edtSkann;           // "Tast eller scan varenr/EAN:"
    QCheckBox* cbAccumulate;       // "Akkumuler samme vare på en linje"
    QCheckBox* cbIkkeVisMelding;   // "Ikke vis meldinger (kun lyd)"
    QGroupBox* gbFunksjoner;
    QAction* miSlettLinjer;
    QAction* pmiOpenVare; // "Åpne vare"
    QAction* fraFil;      // "Les linjer fra fil (varenr<TAB>antall)..."
    QLabel* lblStatus;

private:
    void SetStatus(const QString& text);
    // The grid drawn again only when the result goes.
    std::shared_ptr<void> Frozen();
    void ResolveArticle(); // the current row's name and supplier's number from its Va_Id
    void SetComputed(const char* field, const QVariant& value);
    void UpdateCommands();
    void ReadSettings();
    void WriteSettings();
    void MethodChanged();
    void ActiveSyncToggled(bool on);
    void ApplyConnection();
    void OnActiveSyncEvent(TfrmActiveSync* listener, ostrel::platform::TDccManSinkEventType event, std::uint32_t param);
    // One FTP session with the settings: connect, the server folder, the work, disconnect.
    void FtpSession(const std::function<void(TFtpUpload&)>& work);
    QString DeviceFolder() const;
    std::optional<ostrel::store::TVareValg> Velg(const QList<ostrel::store::TVareValg>& valg);

    TfrmHaandTerminalVelgVare* FVelgVare = nullptr; // made on first need, kept
    bool FLoading = false;
    bool FSaved = false;
    bool fConnected = false;
    bool Va_Id_Changed = false; // the scan box was edited since it was last handled
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString RemoteVareFileName; // formed when the window is made
};
