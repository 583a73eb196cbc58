// "Internett": the web-shop categories the article is shown in (blue) and its main category
// (red), chosen in the tree of all categories. A change puts the article in edit mode; the
// choices are written when the article is saved.
#pragma once

#include "core/ui/genericframe.h"

#include <QHash>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfraInternetVareKategori : public TfraGeneric {
    Q_OBJECT
public:
    enum { ChosenRole = Qt::UserRole + 1, MainRole };

    explicit TfraInternetVareKategori(QWidget* parent = nullptr);
    ~TfraInternetVareKategori() override;

    QTreeWidget* tlKategorier;
    QMenu* pmKategori;
    QAction* pmiVelg;
    QAction* pmiIkkeVelg;
    QAction* pmiHovedkategori;
    QToolButton* btnSynkroniser;
    QAction* actSynkroniserAlle;
    QPushButton* bDeleteInternetCategoryLink;

    // Builds the tree once and marks the article's categories; nothing is modified after.
    void Execute(const QString& vaId);
    // Writes the choices when they were changed.
    void Save();
    bool Modified() const { return FModified; }
    QTreeWidgetItem* Node(int ikatId) const { return FItems.value(ikatId); }
    void SetChosen(QTreeWidgetItem* item, bool chosen);
    void ToggleMain(QTreeWidgetItem* item);
    void SlettLinker();
    void SynkroniserAlle();

signals:
    void Changed(TfraInternetVareKategori* sender);

private:
    void Build();
    void Paint(QTreeWidgetItem* item);
    void Touch();
    QString FVaId;
    bool FBuilt = false;
    bool FModified = false;
    QHash<int, QTreeWidgetItem*> FItems;
};
