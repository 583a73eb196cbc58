// The article window's commands beyond loading and editing: the menu "Funksjoner", the pop-ups
// on the supplier, producer, terms, article-group and brand lookups, and the export mark. A
// command that opens another window names it by class and is hidden while that class is not
// part of the program.
#pragma once

#include <QObject>
#include <QPointer>

#include "core/dataset.h"

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class TVareForm;

class TVareFormKommandoer : public QObject {
    Q_OBJECT
public:
    explicit TVareFormKommandoer(TVareForm* form);

    QMenuBar* dxbmVare;
    QMenu* dxsiFunksjoner;
    QAction* dxBtnPrislapper;
    QAction* dxBtnVareplakat;
    QAction* btnFjernDistribusjonsregler;
    QMenu* AndreRegistrePopupMenu;
    QAction* pmiVisProdusent;
    QAction* Visleverandrer1;
    QAction* Visbetaling1;
    QAction* Visleveringsbetingelser1;
    QAction* Visvaregrupper1;
    QMenu* pmVaremerke;
    QAction* pmiRedigerVaremerker;
    QPushButton* btnExportFlag;
    QPushButton* tbtnMottakUtlevInfo;
    QPushButton* btnVareMarked;
    QPushButton* btnTolltariffnummer;
    QPushButton* SpeedButton2; // "Slett katalog..."
    // "&Ny", "&Slett", "&Første", "&Siste" on the rows of the shown lower page that has a list
    // of its own to keep; hidden while no page has given one.
    QAction* actiNew;
    QAction* actiDelete;
    QAction* actiFirst;
    QAction* actiLast;
    TDataSet* ActionsDataSet() const { return FActionsDataSet; }

    // "Fjern distribusjonsregler (faktorer) for denne vare".
    void FjernDistribusjonsregler();
    // "Plakat/Diverse...": the poster text as a dialog; the shown article is read again when it
    // was saved, so the docked text and a later save of the article carry it.
    void VisVareplakat();
    // "Marked...": the markets the article is kept out of; the article is read again after.
    void VisVareMarked();
    void VisTolltariffnummer();
    // "Eksporter": marks the article for a new export to external systems.
    void MerkForEksport();
    // Empties the catalogue page of every article that has one, after asking.
    void SlettKatalog();
    // Opens the settings window on a register page and shows the article's row there.
    void VisInnstillingSide(const QString& page, const QString& keyField, const QString& articleField, const QString& busyText);

private:
    QString VaId() const;
    void UpdateVisibility();
    // The rows the dataset actions act on, chosen by the lower page just loaded.
    void PageLoaded(const QString& page, QWidget* frame);
    // A slot, so that frames of other areas can name it in their connections.
    Q_SLOT void SetActionsDataSet(TDataSet* dataSet);
    TVareForm* FForm;
    QPointer<TDataSet> FActionsDataSet;
};
