/*
 * Holds up a delivery of an unexpected quantity until the worker answers by key. The constructor
 * builds the labels and a timer that stands still; Execute fills in the two amounts, runs the
 * timer for as long as the modal dialog is open and returns the answer. That answer is the modal
 * result set in keyPressEvent, since the dialog has no buttons of its own.
 */
#include "tfrmfeilkvantumlevertdlg.h"

#include "core/formatfloat.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

TfrmFeilKvantumLevertDlg::TfrmFeilKvantumLevertDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmFeilKvantumLevertDlg"));
    setWindowTitle(QStringLiteral("Feil kvantum levert"));
    // Without CustomizeWindowHint Qt would add its default title-bar buttons, the close button
    // among them.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QGridLayout(this);
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    layout->addWidget(label("lblTekst", QStringLiteral("Du forsøker å levere feil antall.")), 0, 0, 1, 2);
    layout->addWidget(label("lblForventetTekst", QStringLiteral("Forventet antall:")), 1, 0);
    lblForventet = label("lblForventet", {});
    layout->addWidget(lblForventet, 1, 1);
    layout->addWidget(label("lblPlukketTekst", QStringLiteral("Antall som du prøver å plukke:")), 2, 0);
    lblPlukket = label("lblPlukket", {});
    QFont f = lblPlukket->font();
    f.setBold(true);
    lblPlukket->setFont(f);
    layout->addWidget(lblPlukket, 2, 1);
    layout->addWidget(label("lblLeggTil", QStringLiteral("Trykk bokstaven O for å legge til antallet.")), 3, 0, 1, 2);
    layout->addWidget(label("lblAvbryt", QStringLiteral("Trykk bokstaven A for å avbryte.")), 4, 0, 1, 2);
    tmBlink = new QTimer(this);
    tmBlink->setObjectName(QStringLiteral("tmBlink"));
    // Half a second shown and half a second hidden, so a full blink takes one second.
    tmBlink->setInterval(500);
    // The label keeps its room while it blinks.
    QSizePolicy keep = lblPlukket->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the change takes effect only when it is set back.
    lblPlukket->setSizePolicy(keep);
    connect(tmBlink, &QTimer::timeout, this, [this] { lblPlukket->setVisible(!lblPlukket->isVisible()); });
}

bool TfrmFeilKvantumLevertDlg::Execute(TCurrency plukket, TCurrency forventet)
{
    lblForventet->setText(ostrel::FormatFloat(QStringLiteral("0.00"), forventet));
    lblPlukket->setText(ostrel::FormatFloat(QStringLiteral("0.00"), plukket));
    // An earlier run may have stopped the timer while the label was hidden.
    lblPlukket->setVisible(true);
    tmBlink->start();
    const bool ok = ShowModal() == TModalResult::mrOk;
    tmBlink->stop();
    return ok;
}

void TfrmFeilKvantumLevertDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Qt reports the same key code for o and O, so Shift and Caps Lock make no difference.
    case Qt::Key_O:
        SetModalResult(TModalResult::mrOk);
        return;
    case Qt::Key_A:
        SetModalResult(TModalResult::mrCancel);
        return;
    case Qt::Key_Escape: // only O or A answer it
        return;
    default:
        TGenericDlgForm::keyPressEvent(event);
    }
}
