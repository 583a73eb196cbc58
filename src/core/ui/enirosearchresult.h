// "Resultat fra søk": the hits of a directory lookup as cards, one of which the user
// chooses with "Velg".
#pragma once

#include "core/enirosearch.h"
#include "core/ui/genericdlg.h"

#include <optional>

class QPushButton;
class QTableWidget;

class TfrmEniroSearchResult : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEniroSearchResult(QWidget* parent = nullptr);

    // Fills the hits of the finished lookup in its order and shows the dialog; true when the
    // user chose a hit.
    bool Execute(const TEniroSearch& AEniroSearch);
    bool Execute(const QList<TEniroHit>& hits);
    // The hits shown, and the one at the current card.
    const QList<TEniroHit>& memEniro() const { return FHits; }
    TEniroHit Chosen() const;

    QTableWidget* cvEniro;
    QPushButton* btnVelg;
    QPushButton* btnAvbryt;

private:
    void Fill(const QList<TEniroHit>& hits);
    QList<TEniroHit> FHits;
};

// Searches the directory by name or by number through the REST service, behind its waiting
// dialog: the hits; nullopt when the user cancelled; an Exception with the job's Norwegian
// reason when it failed.
std::optional<QList<TEniroHit>> SearchDirectory(QWidget* parent, bool byName, const QString& text);
