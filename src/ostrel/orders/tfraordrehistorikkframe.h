// The order's history page: the history rows (new ones can be added, none changed or
// removed) beside the box "Generelt" with who made and last changed the order, and the pages
// of the messages, errors, automatic actions and exports logged for it, each read when shown.
// Errors are acknowledged as read and approved.
#pragma once

#include "core/ui/genericframe.h"

#include <QVariant>

class QLabel;
class QPushButton;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;

class TfraOrdrehistorikkFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraOrdrehistorikkFrame(QWidget* parent = nullptr);
    // Binds the frame to the order: the history and "Generelt" at once, the page shown.
    void Execute(const QVariant& orId);
    void Leave();

    TDataSet* aqryOrdreHistorikk;
    TDataSet* qryGenerelt;
    TDataSet* qryOrdremelding;
    TDataSet* qryOrdrefeilmelding;
    TDataSet* qryOrdrehandling;
    TDataSet* qryOrdreEksport;
    QTabWidget* pcHistorikk;
    TGridView* viewHistorikk;
    TGridView* viewMelding;
    TGridView* viewFeilmelding;
    TGridView* viewHandling;
    TGridView* viewEksport;
    QPushButton* btnNyHistorikk;
    QPushButton* btnLagreHistorikk;
    QPushButton* btnKvitter;
    QLabel* lblOr_InsBruker;
    QLabel* lblOr_InsDato;
    QLabel* lblOr_UpdDato;
    QLabel* lblOr_UpdBruker;
    QLabel* lblRegistrertAvdeling;
    QLabel* lblKontrollertAv;

    // Acknowledges the selected errors after asking.
    void Kvitter();
    void UpdateKvitter();

private:
    void PageChange();
    void ShowGenerelt();
    QVariant FOrId;
};
