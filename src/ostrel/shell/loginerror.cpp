/*
 * Builds a modal dialog for a failed login entirely in its constructor: the widgets first, then
 * the nested layouts that place them, and last the size and the position. Both texts are fixed at
 * creation, and the dialog ends when OK hands its result to the generic form.
 */
#include "loginerror.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmLoginError::TfrmLoginError(const QString& message, const QString& detail, QWidget* parent)
    : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmLoginError"));
    setWindowTitle(QStringLiteral("Innloggingsfeil"));
    // A plain dialog: a title bar without the system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Label1 = new QLabel(QStringLiteral("En feil oppstod under pålogging."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblMessage = new QLabel(QStringLiteral("Melding: ") + message, this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDetalj = new QLabel(QStringLiteral("Detaljer: ") + detail, this);
    lblDetalj->setObjectName(QStringLiteral("lblDetalj"));
    lblDetalj->setWordWrap(true);
    lblDetalj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Compares the raw arguments, before the labels' prefixes are added, so a server text that
    // equals the message is not shown twice. The label exists even when hidden.
    lblDetalj->setVisible(!detail.isEmpty() && detail != message);
    QFont small = lblDetalj->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    lblDetalj->setFont(small);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(lblMessage);
    // The stretch gives spare height to the detail, the text most likely to be long.
    texts->addWidget(lblDetalj, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // The size must be set before the move, which centres by it: 460 by 180 has its centre at
    // (229, 89), so on a free area of 1920 by 1040 from the origin, centred at (959, 519), the
    // window lands at (730, 430).
    resize(460, 180);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
