// "Bilde": the pictures linked to the article, one card each with its file name and the picture
// itself, read from the picture folder. Pictures are linked by dragging them from the picture
// archive onto the cards; "Slett bilde..." takes the focused one away from the article.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;

// The drag format of one archive picture: its id as text.
extern const char* const kVarebildeMime;

class TfraVarebilder : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVarebilder(QWidget* parent = nullptr);
    ~TfraVarebilder() override;

    QLabel* lblInfo;
    QListWidget* lvBilder;
    QMenu* pmBilder;
    QAction* pmiSlettBilde;
    QAction* pmiApneBildearkiv;
    QAction* pmiVisFaktiskStorrelse;

    // Reads the article's pictures; with no picture folder or no article the cards stay.
    void Execute(const QString& vaId);
    // Links an archive picture to the article (a drop) and reads the cards again.
    void LinkPicture(int vblId);
    void SlettBilde();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FVaId;
};
