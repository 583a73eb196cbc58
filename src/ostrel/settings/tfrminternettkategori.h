// The web-shop categories ("Internettkategorier"): the categories as a tree beside the fields
// of the chosen one and its picture. A new category is proposed the highest id plus one;
// "Toppnivå" moves the chosen category to the top level.
#pragma once

#include "core/ui/genericframe.h"
#include "core/ui/genericmdiform.h"

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

class TfrmInternettKategori : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmInternettKategori();

    TDataSet* tblInternetKategori;
    QTreeWidget* tvKategorier;
    QPushButton* btnToppnivaa;
    QLabel* imgBilde;

    void Toppnivaa();

private:
    void ByggTre();
    void VisBilde();
    bool FFollowing = false;
};

// The web-shop categories of one article group, ticked in the category tree. A double click
// toggles a category without sub-categories, the popup command any category; the group's
// categories are saved at once.
class TfraInternetVaregruppeKategori : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraInternetVaregruppeKategori(QWidget* parent = nullptr);

    // Builds the tree on the first call; marks the categories of the group.
    void Execute(int vgId);
    // Writes the group's categories when the frame is modified.
    void Save();
    void Toggle(class QTreeWidgetItem* item);

    int Vg_ID = -1;
    bool Modified = false;
    std::function<void()> OnChange;

    QTreeWidget* tvKategorier;
    class QAction* pmiVelgIkkeVelg;

private:
    bool FBuilt = false;
};
