// The new product's dimensions: gross, net and carton measures with their volumes, the weights
// also in kilograms, and the sales-unit measures with their units. The values stay in the frame
// until the new-product window stages them (insProduktDimensjoner) for its product number.
#pragma once

#include <QHash>
#include <QVariantHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

class TfraVaredimensjonerNyttProdukt : public QWidget {
    Q_OBJECT
public:
    explicit TfraVaredimensjonerNyttProdukt(QWidget* parent = nullptr);

    // Loads once: the unit lists; later calls leave the entries as they are.
    void Execute();
    // The staging row's values by column (Vd_h, Vd_bruttovekt, Vd_Salg_Vekt_Me_Id, ...); empty
    // entries are left out.
    QVariantHash Values() const;

    QHash<QString, QLineEdit*> Edits;     // by column
    QHash<QString, QComboBox*> Units;     // by column of the unit
    QLineEdit *edBruttoVektKg, *edNettoVektKg;
    QLabel *lblBruttoDm3, *lblBruttoM3, *lblNettoDm3, *lblNettoM3, *lblKartongDm3, *lblKartongM3;

private:
    void Recalculate();
    void GramsEdited(const QString& column);
    void KilogramsEdited(QLineEdit* kg, const QString& column);
    bool FLoaded = false;
    bool FCalculating = false;
};
