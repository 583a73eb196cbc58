// The search catalogue: one window per program run holding the search panels as tabs. It
// picks the panel that suits what the user works on (the field in focus, else the record
// window's class) and keeps its size and options per user. Docked beside the work area it
// asks for the width of its widest panel; floating, "Lås katalogen" docks it on the main
// window's left side and back to where it floated.
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/pagecontrol.h"

#include <QList>
#include <QRect>
#include <functional>

class QAction;
class QMenu;
class TfrmSearchEngine;
class TfrmSearchEngineAgent;
class TfrmSearchEngineBestilling;
class TfrmSearchEngineFakturakontroll;
class TfrmSearchEngineHandelslisens;
class TfrmSearchEngineInnbetaling;
class TfrmSearchEngineKampanje;
class TfrmSearchEngineKunde;
class TfrmSearchEngineLeverandor;
class TfrmSearchEngineOrdre;
class TfrmSearchEnginePristilbud;
class TfrmSearchEngineProdukt;
class TfrmSearchEngineProsjekt;
class TfrmSearchEngineSortimentsplan;
class TfrmSearchEngineVare;

// The search-engine id ("VA_", "KU_", ...) of the panel that a field name points to: the
// first register prefix, in a fixed order, found anywhere in the upper-cased name ("IK_"
// counts as a customer). Empty when none does.
QString KatalogSearchEngineIdOfField(const QString& fieldName);

class TKatalogForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TKatalogForm(QWidget* parent = nullptr);
    ~TKatalogForm() override;
    void FormCreate() override;

    // Picks and activates the panel for the main window's active record window.
    void FormActivate();
    // The panel whose class name is exactly AClassName; nullptr when none.
    TfrmSearchEngine* GetSearchEngineByClassName(const QString& AClassName) const;
    // The panel of a search-engine id; nullptr when the catalogue has none.
    TfrmSearchEngine* SearchEngineById(const QString& id) const;
    // Brings a panel's tab to front and focuses its search box.
    void ActivatePanel(TfrmSearchEngine* panel);
    QList<TfrmSearchEngine*> Panels() const { return FPanels; }
    // The width the catalogue asks of the place it docks in: its stored width, and at least
    // what its widest panel needs to show its criteria whole.
    int PreferredWidth() const;
    // "Lås katalogen": the main window docks the catalogue (true) or lets it float again
    // (false); the catalogue keeps its floating place meanwhile.
    std::function<void(bool lock)> LockHandler;
    bool Locked() const;
    // Unlocks without moving the window (the catalogue went into the navigation bar).
    void ForgetLock();
    QRect SaveFloatRect;

    TfrmSearchEngineKunde* SearchEngineKunde = nullptr;
    TfrmSearchEngineVare* SearchEngineVare = nullptr;
    TfrmSearchEngineOrdre* SearchEngineOrdre = nullptr;
    TfrmSearchEngineLeverandor* SearchEngineLeverandor = nullptr;
    TfrmSearchEngineAgent* SearchEngineAgent = nullptr;
    TfrmSearchEngineBestilling* SearchEngineBestilling = nullptr;
    TfrmSearchEnginePristilbud* SearchEnginePristilbud = nullptr;
    TfrmSearchEngineInnbetaling* SearchEngineInnbetaling = nullptr;
    TfrmSearchEngineKampanje* SearchEngineKampanje = nullptr;
    TfrmSearchEngineHandelslisens* SearchEngineHandelslisens = nullptr;
    TfrmSearchEngineSortimentsplan* SearchEngineSortimentsplan = nullptr;
    TfrmSearchEngineFakturakontroll* SearchEngineFakturakontroll = nullptr;
    TfrmSearchEngineProsjekt* searchEngineProsjekt = nullptr;
    TfrmSearchEngineProdukt* SearchEngineProdukt = nullptr;
    bool SearchWindowSelect = false;

    TPageControl* pcMain;
    QMenu* pmKatalog;
    QAction* Skevinduvelgesutfraaktivtvindu1;
    QAction* pmiMultiLine;     // "Vis faneark over flere linjer"
    QAction* pmiShowTabImages; // "Vis symboler på faneark"
    QAction* pmiExtendedSearch;
    QAction* est1; // "Lås katalogen"

private:
    void AddPanel(TfrmSearchEngine* panel);
    void ApplyExtendedSearch();
    // Each tab shows its panel's symbol while "Vis symboler på faneark" is checked.
    void ApplyTabImages();
    QList<TfrmSearchEngine*> FPanels;
    int FStoredWidth = 0;
};
