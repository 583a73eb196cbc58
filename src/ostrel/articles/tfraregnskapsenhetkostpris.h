// The page "Vektet kostpris": the article's weighted cost price per accounting unit, with
// manual corrections ("Endre...") and the log ("Historikk...").
#pragma once

#include "core/ui/genericframe.h"

#include <QPointer>
#include <memory>

namespace Ui {
class TfraRegnskapsenhetKostpris;
}
class TDataSet;

class TfraRegnskapsenhetKostpris : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraRegnskapsenhetKostpris(QWidget* parent = nullptr);
    ~TfraRegnskapsenhetKostpris() override;

    std::unique_ptr<Ui::TfraRegnskapsenhetKostpris> ui;
    TDataSet* qryRko;

    void Execute(TDataSet* vare);
    void Refresh();

private:
    QString VaId() const;
    QPointer<TDataSet> FVare;
};
