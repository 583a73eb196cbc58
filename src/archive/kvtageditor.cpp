#include "archive/kvtageditor.h"

#include "core/dataset.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kGap = 5;
} // namespace

TkvTagEditor::TkvTagEditor(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("kvTagEditor"));
    resize(609, 33);
    setMinimumHeight(33);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    FPlaceholder = new QLabel(QStringLiteral("Klikk for å legge til etiketter"), this);
    FPlaceholder->setObjectName(QStringLiteral("lblPlaceholder"));
    FPlaceholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    FPlaceholder->move(kGap, 0);

    editor = new QLineEdit(this);
    editor->setObjectName(QStringLiteral("editor"));
    editor->installEventFilter(this);
    editor->hide();
    resizeEvent(nullptr);
    UpdatePlaceholder();
}

QString TkvTagEditor::TagsAsCommaList() const
{
    return FTags.join(QLatin1Char(','));
}

void TkvTagEditor::SetTagsAsCommaList(const QString& value)
{
    QStringList names;
    for (const QString& n : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << n.trimmed();
    ReplaceAll(names);
}

void TkvTagEditor::SetTagsAsDataset(TDataSet* dataSet)
{
    QStringList names;
    if (dataSet && dataSet->Active()) {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            names << dataSet->FieldByName(QStringLiteral("Ta_Navn"))->AsString();
    }
    ReplaceAll(names);
}

QString TkvTagEditor::PlaceholderText() const
{
    return FPlaceholder->isVisibleTo(this) ? FPlaceholder->text() : QString();
}

void TkvTagEditor::ReplaceAll(const QStringList& names)
{
    qDeleteAll(FLabels);
    FLabels.clear();
    FTags.clear();
    for (const QString& n : names) {
        if (n.isEmpty() || FTags.contains(n))
            continue;
        PlaceLabel(n, kGap);
    }
    ShowEditor(!FTags.isEmpty());
    Q_EMIT OnTagsChanged(this);
}

int TkvTagEditor::RightEdge() const
{
    int right = 0;
    for (const QLabel* l : FLabels)
        right = std::max(right, l->geometry().right() + 1);
    return right;
}

void TkvTagEditor::PlaceLabel(const QString& name, int firstLeft)
{
    auto* label = new QLabel(name, this);
    label->setObjectName(QStringLiteral("lblTag%1").arg(FLabels.size() + 1));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Highlight).lighter(160));
    label->setPalette(pal);
    const int h = editor->sizeHint().height();
    const int left = FLabels.isEmpty() ? firstLeft : RightEdge() + kGap;
    label->setGeometry(left, (height() - h) / 2, fontMetrics().horizontalAdvance(name) + 10, h);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    FLabels << label;
    FTags << name;
    Q_EMIT OnTagsChanged(this);
}

bool TkvTagEditor::AddTag(const QString& name, int firstLeft)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char(',')))
        return false;
    for (const QLabel* l : FLabels) {
        if (l->text() == name)
            return false;
    }
    editor->hide();
    PlaceLabel(name, firstLeft);
    return true;
}

void TkvTagEditor::ShowEditor(bool show)
{
    if (show) {
        editor->move(FLabels.isEmpty() ? kGap : RightEdge() + kGap, (height() - editor->height()) / 2);
    } else {
        editor->clear();
    }
    editor->setVisible(show);
    if (show && isVisible()) {
        editor->setFocus();
        editor->end(false);
    }
    UpdatePlaceholder();
}

void TkvTagEditor::UpdatePlaceholder()
{
    FPlaceholder->setVisible(FLabels.isEmpty() && !editor->isVisibleTo(this));
    FPlaceholder->resize(FPlaceholder->sizeHint().width(), height());
}

void TkvTagEditor::EditorKeyRelease(int key)
{
    if (key == Qt::Key_Comma) {
        const QString text = editor->text();
        const int comma = text.indexOf(QLatin1Char(','));
        if (comma < 0)
            return;
        const QString rest = text.mid(comma + 1);
        if (AddTag(text.left(comma).trimmed(), 2 * kGap)) {
            ShowEditor(true);
            editor->setText(rest.trimmed());
        } else {
            ShowEditor(true);
        }
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (AddTag(editor->text().trimmed(), 2 * kGap))
            editor->clear();
        ShowEditor(true);
    }
}

bool TkvTagEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Backspace in a box that was already empty (not the one that emptied it).
            if (key->key() == Qt::Key_Backspace && editor->text().isEmpty() && !FLabels.isEmpty()) {
                QLabel* last = FLabels.takeLast(); // labels are placed left to right
                const QString name = last->text();
                FTags.removeOne(name);
                delete last;
                ShowEditor(true);
                editor->setText(name);
                Q_EMIT OnTagsChanged(this);
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            EditorKeyRelease(static_cast<QKeyEvent*>(event)->key());
        } else if (event->type() == QEvent::FocusOut) {
            auto* focus = static_cast<QFocusEvent*>(event);
            if (focus->reason() != Qt::PopupFocusReason)
                ShowEditor(false);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TkvTagEditor::mousePressEvent(QMouseEvent* event)
{
    ShowEditor(!editor->isVisibleTo(this));
    QFrame::mousePressEvent(event);
}

void TkvTagEditor::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && !editor->isVisibleTo(this))
        ShowEditor(true);
}

void TkvTagEditor::resizeEvent(QResizeEvent* event)
{
    if (event)
        QFrame::resizeEvent(event);
    editor->resize(std::max(120, width() / 4), editor->sizeHint().height());
    editor->move(editor->x(), (height() - editor->height()) / 2);
    UpdatePlaceholder();
}
