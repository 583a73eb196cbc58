// The second "Beskrivelse" page: the article's description values by category (read-only),
// changed through "Endre beskrivelser...", and below them "Bilder og symboler": a place for the
// picture frame and the article's symbol cards, changed through "Endre symboler...". Where the
// two splitters stand is kept per user.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class TDataSet;
class TGridView;

class TfraVarebeskrivelse2 : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVarebeskrivelse2(QWidget* parent = nullptr);
    ~TfraVarebeskrivelse2() override;

    TDataSet* qryVarebeskrivelse;
    TDataSet* qryVareSymbol;
    TDataSet* memSymboler;
    TGridView* viewVarebeskrivelse;
    QPushButton* btnEndreBeskrivelser;
    QSplitter* splHorisontal;
    QSplitter* splVertikal;
    QGroupBox* gbBilderOgSymboler;
    // Where a host puts the picture frame; hidden while it holds none.
    QGroupBox* gbPictures;
    QListWidget* lvSymboler;
    QMenu* pmBeskrivelser;
    QAction* pmiEndreBeskrivelser;
    QMenu* pmSymboler;
    QAction* pmiEndreSymboler;

    void Execute(const QString& vaId);
    void Close();
    // Opens the description dialog for the article and reads the values again when it saved.
    void EndreBeskrivelser();
    // Opens the symbol dialog for the article and reads the cards again, saved or not.
    void EndreSymboler();
    // Makes the article's symbol cards anew.
    void LesSymboler();
    // Puts a frame into the picture group and shows the group.
    void PlacePictures(QWidget* frame);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplySplitters();
    QString FVaId;
    bool FApplying = false;
};
