// "Statistikk": the article statistics in a window of their own, for the windows whose current
// line names the article to show (purchase orders, purchase proposals, price offers). It stays
// on top of them; closing it tells its owner through OnCloseWindow and frees it.
#pragma once

#include "core/ui/articletoolinterfaces.h"
#include "core/ui/genericform.h"

class TfraVareStatistikk;

class TfrmBestillingStatistikk : public TfrmGenericForm, public IArticleStatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmBestillingStatistikk(QWidget* parent = nullptr);

    TfraVareStatistikk* fraVareStatistikk;

    // Shows the statistics of the article, leaving the focus where it is.
    void Execute(const QString& vaId);
    void SetKunButikksalg(bool on);
    // Hides the year and measure choices, for owners that show the statistics as they are.
    void HideUpperPanel();

    // IArticleStatisticsWindow
    void ShowArticle(const QString& vaId) override { Execute(vaId); }
    void HideChoices() override { HideUpperPanel(); }
    void SetClosed(std::function<void()> closed) override { FClosed = std::move(closed); }

signals:
    void OnCloseWindow(TfrmBestillingStatistikk* window);

protected:
    void FormClose() override;

private:
    std::function<void()> FClosed;
};
