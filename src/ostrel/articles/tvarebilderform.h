// "Bildearkiv": the archive menus, the pictures of the focused menu and the articles that use
// the focused picture, with a preview (the small picture when asked for). The preview is
// dragged onto an article's picture page to link it, and a picture row onto a menu to move it
// there; "Hent bilder..." imports into the menu; "Erstatt bilde..." gives the picture another
// file; "Slett bildereferanser uten vare" removes the rows no article or web-shop category
// uses. "Søk på filnavn:" narrows the menu's pictures to names that begin with the text, "Søk på
// varenr:" lists instead the pictures of the articles whose numbers begin with it.
#pragma once

#include "core/ui/genericmdiform.h"

#include <memory>

namespace Ui {
class TVarebilderForm;
}
class TDataSet;
class TGrid;
class TGridView;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

class TVarebilderForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TVarebilderForm();
    ~TVarebilderForm() override;

    std::unique_ptr<Ui::TVarebilderForm> ui;
    TDataSet* qryMeny;
    TDataSet* qryBilder;
    TDataSet* qryVarer;
    TDataSet* qrySokVarenr = nullptr;
    QLineEdit* edtSokFilnavn = nullptr;
    QLineEdit* edtSokVarenr = nullptr;
    QPushButton* btnErstattBilde = nullptr;
    TGrid* cxgrSokVarenr = nullptr;
    TGridView* viewSokVarenr = nullptr;
    QMenu* pmVarer = nullptr;
    QAction* pmiApneVare = nullptr;

    void FormCreate() override;
    // The picture file of the focused picture, or its small picture when the box is ticked.
    QString PreviewPath() const;
    void ShowPreview();
    void HentBilder();
    void SlettUtenVare();
    // Opens the article window on the focused linked article.
    void ApneVare();
    // The pictures shown: the menu's, or the result of the article-number search.
    TDataSet* Bilder() const;
    void SokFilnavn();
    void SokVarenr();
    // Moves the picture to the archive menu.
    void FlyttTilMeny(int vblId, const QVariant& vbmId);
    void ErstattBilde();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPictureList(bool searchResult);
    void ReadLinkedArticles();
    int FDropMenuRecord = -1;
    QString FShownPath = QStringLiteral("\x01");
};
