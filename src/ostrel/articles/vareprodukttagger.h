// "Tagg:" on the product page: every product tag, ticked when the shown product has it; the
// list and its caption are hidden while there are no tags at all. A tick puts the product in
// edit; the ticks are written when the product is saved.
#pragma once

#include <QObject>

class QLabel;
class QWidget;
class TCheckPopup;
class TDataSet;

class TVareProduktTagger : public QObject {
    Q_OBJECT
public:
    TVareProduktTagger(TDataSet* produkt, QLabel* caption, TCheckPopup* list);

    QLabel* lblTagg;
    TCheckPopup* ccmbTagg;

    void ListProductTag(const QString& pId);
    // The product's tags become the ticked ones.
    void Save(const QString& pId);

private:
    void Ticked();
    TDataSet* FProdukt;
};
