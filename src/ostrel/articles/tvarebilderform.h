// "Bildearkiv": the archive menus, the pictures of the focused menu and the articles that use
// the focused picture, with a preview (the small picture when asked for). The preview is
// dragged onto an article's picture page to link it; "Hent bilder..." imports into the menu;
// "Slett bildereferanser uten vare" removes the rows no article or web-shop category uses.
#pragma once

#include "core/ui/genericmdiform.h"

#include <memory>

namespace Ui {
class TVarebilderForm;
}
class TDataSet;

class TVarebilderForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TVarebilderForm();
    ~TVarebilderForm() override;

    std::unique_ptr<Ui::TVarebilderForm> ui;
    TDataSet* qryMeny;
    TDataSet* qryBilder;
    TDataSet* qryVarer;

    void FormCreate() override;
    // The picture file of the focused picture, or its small picture when the box is ticked.
    QString PreviewPath() const;
    void ShowPreview();
    void HentBilder();
    void SlettUtenVare();
    // Opens the article window on the focused linked article.
    void ApneVare();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FShownPath = QStringLiteral("\x01");
};
