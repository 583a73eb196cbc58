#include "tvisbildeform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TVisBildeForm::TVisBildeForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("VisBildeForm"));
    setWindowTitle(QStringLiteral("Viser bilde"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Image1, 1);
    pnlKnapper = new QWidget(this);
    pnlKnapper->setObjectName(QStringLiteral("pnlKnapper"));
    auto* panel = new QVBoxLayout(pnlKnapper);
    btnOK = new QPushButton(QStringLiteral("OK"), pnlKnapper);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    panel->addWidget(btnOK);
    panel->addStretch();
    layout->addWidget(pnlKnapper);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

void TVisBildeForm::Vis(const QPixmap& bilde)
{
    Image1->setPixmap(bilde);
    pnlKnapper->adjustSize();
    const int minstHoyde = 2 * btnOK->geometry().top() + btnOK->sizeHint().height();
    resize(bilde.width() + pnlKnapper->sizeHint().width(), std::max(bilde.height(), minstHoyde));
}

void TVisBildeForm::Execute(const QPixmap& bilde)
{
    if (bilde.isNull())
        return;
    Vis(bilde);
    ShowModal();
}
