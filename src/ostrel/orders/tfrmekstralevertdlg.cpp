/*
 * Asks a yes or no question about one article and returns the answer as a bool. Execute fills in
 * the article text and waits, while the buttons and the key handler both end the dialog through
 * SetModalResult.
 */
#include "tfrmekstralevertdlg.h"

#include "core/ui/dialogbuttons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEkstraLevertDlg::TfrmEkstraLevertDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEkstraLevertDlg"));
    setWindowTitle(QStringLiteral("Tilleggslevering"));
    auto* layout = new QVBoxLayout(this);
    auto* tekst = new QLabel(QStringLiteral("Varen du ønsker å plukke, finnes ikke i ordren."), this);
    tekst->setObjectName(QStringLiteral("lblTekst"));
    layout->addWidget(tekst);
    lblVare = new QLabel(this);
    lblVare->setObjectName(QStringLiteral("lblVare"));
    QFont f = lblVare->font();
    f.setBold(true);
    lblVare->setFont(f);
    layout->addWidget(lblVare);
    auto* spoersmaal = new QLabel(QStringLiteral("Vil du legge den til?"), this);
    spoersmaal->setObjectName(QStringLiteral("lblSpoersmaal"));
    layout->addWidget(spoersmaal);
    // Sets btnOK and btnCancel, so it must come before the lines that rename and connect them.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    btnOK->setText(QStringLiteral("&OK, Legg til!"));
    btnCancel->setText(QStringLiteral("&Avbryt"));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmEkstraLevertDlg::Execute(const QString& vaId, const QString& skille, const QString& navn)
{
    // The parts are joined as they are, so the caller's separator must carry its own spaces: "12",
    // " - " and "Genser" give "12 - Genser".
    lblVare->setText(vaId + skille + navn);
    // Set at each call, so that a space bar pressed at once declines instead of adding the
    // article.
    btnCancel->setFocus();
    return ShowModal() == TModalResult::mrOk;
}

// Key codes name the key, not the character, so small and capital letters both match, without Alt.
// Other keys go on to the base class to keep its handling.
void TfrmEkstraLevertDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_O: // 79 and 111
        SetModalResult(TModalResult::mrOk);
        return;
    case Qt::Key_A: // 65 and 97
        SetModalResult(TModalResult::mrCancel);
        return;
    default:
        TGenericDlgForm::keyPressEvent(event);
    }
}
