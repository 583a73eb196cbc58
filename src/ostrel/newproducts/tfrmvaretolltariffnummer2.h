// "Tolltariffnummer": an existing article's customs tariff numbers from the integrated catalogue,
// opened by the article window; every chosen number is confirmed by a user before it is saved.
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/partinterfaces.h"

class QPushButton;
class TfraTolltariffNummer2;

class TfrmVaretolltariffnummer2 : public TfrmGenericForm, public ICustomsTariffDialog {
    Q_OBJECT
public:
    explicit TfrmVaretolltariffnummer2(QWidget* parent = nullptr);

    void SetVa_ID(const QString& va_Id) override;
    void SetOriginatingCountry(const QString& la_Id) override;
    bool ShowDialog() override;

    TfraTolltariffNummer2* fraTolltariffNummer;
    QPushButton *btnAvbryt, *btnLagreOgLukk, *btnBekreft;

private:
    QString FOrigin;
};
