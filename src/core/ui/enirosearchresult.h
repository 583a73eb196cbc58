// "Resultat fra søk": the hits of a directory lookup as cards, one of which the user
// chooses with "Velg".
#pragma once

#include "core/enirosearch.h"
#include "core/ui/genericdlg.h"

class QPushButton;
class QTableWidget;

class TfrmEniroSearchResult : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEniroSearchResult(QWidget* parent = nullptr);

    // Fills the hits of the finished lookup in its order and shows the dialog; true when the
    // user chose a hit.
    bool Execute(const TEniroSearch& AEniroSearch);
    // The hits shown, and the one at the current card.
    const QList<TEniroHit>& memEniro() const { return FHits; }
    TEniroHit Chosen() const;

    QTableWidget* cvEniro;
    QPushButton* btnVelg;
    QPushButton* btnAvbryt;

private:
    void Fill(const TEniroSearch& search);
    QList<TEniroHit> FHits;
};
