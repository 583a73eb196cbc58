// "Nytt poststed": adds a postcode of a country to Poststed. The caller reads the chosen
// country and postcode back from the dialog after a true Execute.
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/partinterfaces.h"

#include <memory>

namespace Ui {
class TfrmNyttpoststed;
}

class TfrmNyttpoststed : public TfrmGenericForm, public INewPostcode {
    Q_OBJECT
public:
    explicit TfrmNyttpoststed(QWidget* parent = nullptr);
    ~TfrmNyttpoststed() override;

    std::unique_ptr<Ui::TfrmNyttpoststed> ui;

    // Shows the dialog modally, starting on the country; true when the postcode was created.
    bool Execute(const QString& laId);
    QString LaId() const;
    QString PoId() const;
    QString PoNavn() const;
    bool ExecuteNewPostcode(const QString& laId) override { return Execute(laId); }
    QString NewPostcodeCountry() const override { return LaId(); }
    QString NewPostcode() const override { return PoId(); }

private:
    void Ok();
};
