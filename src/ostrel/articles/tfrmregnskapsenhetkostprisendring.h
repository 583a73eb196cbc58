// "Endre regnskapsenhet-kostpris": manual corrections of an article's weighted cost prices
// per accounting unit; each changed row is stored with a log row of its new values.
#pragma once

#include "core/ui/genericform.h"

#include <QVariantList>
#include <memory>

namespace Ui {
class TfrmRegnskapsenhetKostPrisEndring;
}
class TDataSet;

class TfrmRegnskapsenhetKostPrisEndring : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmRegnskapsenhetKostPrisEndring(QWidget* parent = nullptr);
    ~TfrmRegnskapsenhetKostPrisEndring() override;

    std::unique_ptr<Ui::TfrmRegnskapsenhetKostPrisEndring> ui;
    TDataSet* memRko;

    void Load(const QString& vaId);
    // Stores every changed row with its log row; stops at the first failure.
    void Ok();
    static bool Execute(const QString& vaId);

private:
    QVariantList FBeforeEdit;
};
