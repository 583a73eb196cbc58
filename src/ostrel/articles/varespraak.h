// "Mer variant informasjon": the article's name in other languages, in a grid over
// qryVareSpraak (detail of the article). A row is written as soon as it is left; the down key
// on the last row starts a new one, and Delete removes the focused one after asking.
#pragma once

#include <QObject>

class QWidget;
class TDataSet;
class TGridView;

class TVareSpraak : public QObject {
    Q_OBJECT
public:
    // Puts the heading and the grid under the fields of page (a form layout).
    TVareSpraak(TDataSet* vare, QWidget* page);

    TDataSet* qryVareSpraak;
    TGridView* viewVareSpraak;

    void SlettOversettelse();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BeforePost();
    TDataSet* FVare;
};
