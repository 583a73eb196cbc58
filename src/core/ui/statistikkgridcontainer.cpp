/*
 * Hosts one statistics frame for the length of a modal run. Execute lets the factory make the
 * frame, places it, runs its hooks, takes over its start button and then shows the window between
 * RestorePlacement and StorePlacement. Those two share the settings group named by kClassName, so
 * the value names and the code for the maximised state must agree in both.
 */
#include "core/ui/statistikkgridcontainer.h"

#include "core/ui/statistikkgrid.h"
#include "core/ui/windowsettings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Part of the settings key: with another text here, placements already stored are no longer found.
const char* const kClassName = "TfrmStatistikkGridContainer";
}

TfrmStatistikkGridContainer::TfrmStatistikkGridContainer(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmStatistikkGridContainer"));
    setWindowFlags(Qt::Dialog);
    resize(900, 600);
    auto* layout = new QHBoxLayout(this);
    pnlContainer = new QWidget(this);
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    auto* content = new QVBoxLayout(pnlContainer);
    content->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlContainer, 1);
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(14, 5, 4, 4);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), pnlRight);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    btnLukk->setDefault(true);
    right->addStretch();
    right->addWidget(btnLukk);
    layout->addWidget(pnlRight);
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

bool TfrmStatistikkGridContainer::Execute(const TFrameFactory& makeFrame)
{
    FFrame = makeFrame(pnlContainer);
    // Frees the frame on each way out, also when a hook or ShowModal throws, and clears FFrame so
    // Frame() does not return a dangling pointer.
    const auto freeFrame = qScopeGuard([this] {
        delete FFrame;
        FFrame = nullptr;
    });
    // Cleared before the hooks run, so a title set by one of them stays.
    setWindowTitle(QString());
    pnlContainer->layout()->addWidget(FFrame);
    FFrame->OnExecute();
    FFrame->Init();
    // The frame's start button stands at the top of the right-hand panel.
    static_cast<QVBoxLayout*>(pnlRight->layout())->insertWidget(0, FFrame->btnStart);
    RestorePlacement();
    const bool ok = ShowModal() == TModalResult::mrOk;
    StorePlacement();
    return ok;
}

void TfrmStatistikkGridContainer::RestorePlacement()
{
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QString::fromLatin1(kClassName)));
    // Each value on its own: a missing or unreadable one leaves the design value.
    const auto stored = [&settings](const char* name, int fallback) {
        return ostrel::ui::StoredInt(*settings, QString::fromLatin1(name)).value_or(fallback);
    };
    // The size comes before the position because the centring below uses rect(). At least 1 pixel
    // each way, whatever was stored.
    resize(std::max(stored("Width", width()), 1), std::max(stored("Height", height()), 1));
    QPoint at = pos();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        at = screen->availableGeometry().center() - rect().center(); // centred until moved
    // With nothing stored, 900 by 600 on a free area of 1920 by 1040 at the origin lands at 959 -
    // 449 = 510 and 519 - 299 = 220.
    move(stored("Left", at.x()), stored("Top", at.y()));
    if (stored("WindowState", 0) == 2)
        setWindowState(Qt::WindowMaximized);
}

void TfrmStatistikkGridContainer::StorePlacement()
{
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QString::fromLatin1(kClassName)));
    const bool maximised = isMaximized();
    // While maximised, the normal geometry is kept instead, so that leaving the maximised state in
    // a later run gives back the former size.
    const QPoint at = maximised ? normalGeometry().topLeft() : pos();
    const QSize size = maximised ? normalGeometry().size() : this->size();
    settings->setValue(QStringLiteral("Left"), at.x());
    settings->setValue(QStringLiteral("Top"), at.y());
    settings->setValue(QStringLiteral("Width"), size.width());
    settings->setValue(QStringLiteral("Height"), size.height());
    settings->setValue(QStringLiteral("WindowState"), maximised ? 2 : 0);
}
