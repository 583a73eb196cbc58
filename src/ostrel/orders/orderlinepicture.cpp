/*
 * Keeps a small picture label in step with the current order line. A change of line, a data reset
 * and the check box each start one timer, whose timeout runs Read; Read looks up the article's
 * files only when the article differs from the one read last. Read and NextPicture choose the
 * index into FFiles and leave the drawing to ShowCurrent. The index is -1 exactly when the list is
 * empty, and the drawing methods rely on that. Mouse presses on the label arrive through the event
 * filter.
 */
#include "orderlinepicture.h"

#include "orderlinegridrules.h"
#include "ordermodel.h"
#include "tvisbildeform.h"

#include "core/dataset.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace ostrel::orders {

namespace {
constexpr int kSide = 160; // the picture's box beside the lines
}

TOrderLinePicture::TOrderLinePicture(TOrderModel* model, QCheckBox* vis, QWidget* parent)
    : QWidget(parent), FModel(model), FVis(vis)
{
    setObjectName(QStringLiteral("pnlVareBilde"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    VareBilde = new QLabel(this);
    VareBilde->setObjectName(QStringLiteral("VareBilde"));
    // It takes the room the stock panel leaves and never makes the lines taller.
    VareBilde->setMaximumSize(kSide, kSide);
    // With Ignored the layout disregards the size hint, so a new pixmap cannot push the
    // surrounding layout.
    VareBilde->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    VareBilde->setAlignment(Qt::AlignCenter);
    VareBilde->installEventFilter(this);
    lay->addWidget(VareBilde);
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    // An interval of 0 fires when control is back in the event loop, and starting a running timer
    // restarts it, so a burst of changes ends in one timeout.
    FTimer->setInterval(0);
    connect(FTimer, &QTimer::timeout, this, ostrel::ui::Guarded([this] { Read(); }));
    // Several changes in a row read the pictures once.
    TDataSet* lines = model->Ordrelinje;
    connect(lines, &TDataSet::currentChanged, FTimer, qOverload<>(&QTimer::start));
    connect(lines, &TDataSet::dataReset, FTimer, qOverload<>(&QTimer::start));
    connect(vis, &QCheckBox::toggled, this, [this] {
        // Without the reset Read could find the article unchanged and return early; with it,
        // ticking the box looks the files up afresh.
        FArticle.reset();
        FTimer->start();
    });
}

void TOrderLinePicture::Read()
{
    TDataSet* l = FModel->Ordrelinje;
    const QString vaId = FVis->isChecked() && l->Active() && !l->IsEmpty()
                             ? l->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed()
                             : QString();
    // No value means nothing has been read yet; an empty string means a read that found no
    // article. The first Read therefore always goes on.
    if (FArticle && *FArticle == vaId)
        return;
    FArticle = vaId;
    FFiles = vaId.isEmpty() ? QStringList() : VarebildeFiler(vaId, l->ConnectionName());
    FCurrent = FFiles.isEmpty() ? -1 : 0;
    ShowCurrent();
}

void TOrderLinePicture::NextPicture()
{
    if (FFiles.isEmpty())
        return;
    // With three files the index goes 0, 1, 2 and then (2 + 1) % 3 = 0. The return above keeps the
    // divisor from being zero.
    FCurrent = (FCurrent + 1) % int(FFiles.size());
    ShowCurrent();
}

// A file that is missing or cannot be read leaves the box empty.
void TOrderLinePicture::ShowCurrent()
{
    VareBilde->clear();
    if (FCurrent < 0 || !QFileInfo::exists(FFiles.at(FCurrent)))
        return;
    QImageReader reader(FFiles.at(FCurrent));
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // The longer side becomes 160: 800 x 400 is drawn as 160 x 80, and a smaller image is enlarged
    // the same way.
    if (!image.isNull())
        VareBilde->setPixmap(QPixmap::fromImage(image.scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TOrderLinePicture::ShowFullSize()
{
    if (FCurrent < 0)
        return;
    // The file is read again because the label holds only the scaled copy.
    QImageReader reader(FFiles.at(FCurrent));
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    TVisBildeForm dlg(window());
    dlg.Execute(QPixmap::fromImage(image));
}

bool TOrderLinePicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == VareBilde && event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        ostrel::ui::RunGuarded([&] {
            if (button == Qt::RightButton)
                NextPicture();
            else if (button == Qt::LeftButton)
                ShowFullSize();
        });
        // Any button pressed on the label ends here, also one that does nothing.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ostrel::orders
