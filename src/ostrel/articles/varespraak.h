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
    // Puts the heading and the grid under the fields of page (a form layout). The grid is part
    // of the page's height, and the upper pages are as high as the highest: once a grid's size
    // hints are known in this process (NoteGridSize), a stand-in with those hints holds its
    // place until MakeGrid, so the page keeps its size while the grid is not made.
    TVareSpraak(TDataSet* vare, QWidget* page);

    TDataSet* qryVareSpraak;
    TGridView* viewVareSpraak = nullptr; // nullptr until made

    // Makes the grid in the stand-in's place (the page's first showing); nothing once made.
    void MakeGrid();
    // Notes the made grid's size hints (as the window's first layout took them) for the
    // stand-ins of the windows made after.
    void NoteGridSize();

    void SlettOversettelse();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BeforePost();
    TDataSet* FVare;
    QWidget* FPage;
    QWidget* FStandIn = nullptr;
};
