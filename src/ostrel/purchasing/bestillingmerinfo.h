// The purchase-order window's pages of "Mer informasjon" beside the note: the follow-up dates
// behind their check boxes, artwork, the letter of credit, freight with the shipments' costs,
// deviations, clause, the supplier's agent, the campaign, payment, the EDI state, the inbound
// comment and the tags; and the top page "Endringslogg" with the header's change log, which
// "Endringshistorikk..." on a field shows filtered to that field. The fields are bound to the
// window's dataset "Bestilling"; what a page reads of other tables is read while it shows.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDataSet;
class TGridView;

namespace ostrel::purchasing {

// A follow-up check box and the order's dates behind it: ticked while the first is set.
struct TOppfolgingBox {
    QCheckBox* Box = nullptr;
    QStringList Dates;          // the first one decides
    QList<QWidget*> Editors;    // the date fields, shown while ticked
};

class TBestillingMerInfo : public QObject {
    Q_OBJECT
public:
    // Adds the pages to pages (after those it has) and "Endringslogg" to topPages; ensureEdit
    // puts the order into edit mode. Made before the window binds its form.
    TBestillingMerInfo(QWidget* window, QTabWidget* pages, QTabWidget* topPages, TDataSet* bestilling, std::function<void()> ensureEdit);

    QTabWidget* Pages;
    QTabWidget* TopPages;
    QWidget *tsOppfolging, *tsArtwork, *tsRemburs, *tsFrakt, *tsAvvik, *tsKlausul, *tsAgent, *tsKampanje, *tsBetaling, *tsEdi,
        *tsInbound, *tsTags, *tsEndringslogg;
    QList<TOppfolgingBox> Oppfolging;
    QListWidget* lstAvvik;
    QPlainTextEdit* memAvvikKommentar = nullptr;
    QLabel* lblKlausulTekst;
    QLabel *lblAgentNavn, *lblAgentAdresse, *lblAgentTelefon, *lblAgentTelefax;
    QComboBox* cbKampanje;
    QLabel *lblVerdiLokal, *lblVerdiValuta, *lblBetaltLokal, *lblRestLokal, *lblRestValuta;
    QLabel *lblFraktkostnad, *lblFraktProsent;
    QPushButton* btnSendMedEdi;
    QListWidget* lstTags;
    TDataSet *qryEndringslogg, *qryRemburs;
    TGridView *viewEndringslogg, *viewRemburs;
    QLineEdit* edtRemNummer;
    QLabel* lblRemburs;
    QPushButton *btnRembursNy, *btnRembursVis, *btnRembursSlett;
    QString EndringsloggFilter; // the label shown, empty: every field

    // The order's data or position changed: boxes, deviations, marks and the shown page follow.
    void OrderChanged();
    // "Endringshistorikk..." on a control: the change log filtered to that field's label.
    void AddChangeHistoryMenu(QWidget* control, const QString& label);
    void ShowChangeLog(const QString& label);
    // The letter-of-credit number typed on the page is written with the order's save, and
    // forgotten with its cancel.
    void PostPending();
    void CancelPending();

private:
    QWidget* FWindow;
    TDataSet* FBestilling;
    std::function<void()> FEnsureEdit;
    bool FSetting = false; // the boxes are being set from the order: their clicks are not the user's
    bool FRemNummerEndret = false;
    int BeId() const;
    void BuildOppfolging();
    void BuildArtwork();
    void BuildRemburs();
    void BuildFrakt();
    void BuildAvvik();
    void BuildKlausul();
    void BuildAgent();
    void BuildKampanje();
    void BuildBetaling();
    void BuildEdi();
    void BuildTags();
    void BuildEndringslogg();
    QCheckBox* AddBox(QWidget* page, const char* name, const QString& caption, const QStringList& dates, const QStringList& hints);
    void BoxClicked(int index, bool ticked);
    void AvvikToggled();
    void TagsToggled();
    void PageShown();
    void LoadKlausul();
    void LoadAgent();
    void LoadKampanje();
    void LoadBetaling();
    void LoadFrakt();
    void LoadTags();
    void LoadRemburs();
    void ShowRemburs();
    void LoadEndringslogg();
    void RembursNy();
    void RembursSlett();
};

} // namespace ostrel::purchasing
