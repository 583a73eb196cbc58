// The article window's page "Undervare": the components of an article (what it consists of,
// added to an order with it). A component that is the article itself, or whose own component
// structure leads back to an article on the same path, is refused (varemaalrules.h); the
// database refuses such rows too.
#pragma once

#include "articleframeparts.h"

#include "core/ui/genericframe.h"

#include <QHash>

class QAction;
class QMenu;
class TDataSet;
class TField;
class TGridView;

class TfraDelvare : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraDelvare(QWidget* parent = nullptr);
    ~TfraDelvare() override;

    TDataSet* qryDelvare;
    TGridView* viewDelvare;
    QMenu* pmDelvare;
    QAction* pmiAapneVare;

    // The list follows master's current article (its field "Va_Id").
    void SetMaster(TDataSet* master);

private:
    void ComponentChanged(TField& field);
    void OpenArticle();
    QString MainArticle() const;
    bool FRefused = false;
    ostrel::articles::TArticleNames FNames; // read once per visit
};
