// The main window's services as the areas see them through the application context: the
// progress channel, the searches and the facts of the login, read from the main window
// while it exists.
#pragma once

#include "core/ui/applicationcontext.h"

#include <QPointer>

class TMainForm;

class TMainFormServices : public IMainServices {
public:
    explicit TMainFormServices(TMainForm* mainForm);

    void UpdateProgress(bool& CancelRequested, double percent) override;
    void VareSearch(QWidget* caller, const QString& searchText) override;
    void KundeSearch(QWidget* caller) override;
    void OrdreSearch(QWidget* caller) override;
    void RefreshOrdreSearch() override;
    QList<int> OrderCatalogueSelection() override;
    QList<int> OrderCatalogueSelectedOrders() override;
    bool ShowOrdersInCatalogue(const QList<int>& orders) override;
    bool ShowPurchaseOrdersInCatalogue(const QList<int>& orders) override;
    bool ShowSupplierArticlesInCatalogue(int leId) override;
    void TradeLicencesOfOrder(int orId) override;
    TLoginFacts LoginFacts() const override;
    QStringList StyleNames() const override;
    QString CurrentStyle() const override;
    void ShowStyle(const QString& name) override;
    QByteArray SaveMenuLayout() const override;
    bool ApplyMenuLayout(const QByteArray& layout) override;

private:
    TMainForm& Form() const; // raises once the main window is gone
    QPointer<TMainForm> FMainForm;
};
