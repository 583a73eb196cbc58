#include "lockkeypanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>

namespace {

// The few entry points of libX11 the panel needs, taken at run time: the program does not
// link against X and runs where there is none.
struct TX11 {
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetNamedIndicator = int (*)(void*, unsigned long, int*, int*, void*, void*);
    InternAtom internAtom = nullptr;
    GetNamedIndicator getNamedIndicator = nullptr;
    TX11()
    {
        QLibrary lib(QStringLiteral("X11"), 6);
        internAtom = reinterpret_cast<InternAtom>(lib.resolve("XInternAtom"));
        getNamedIndicator = reinterpret_cast<GetNamedIndicator>(lib.resolve("XkbGetNamedIndicator"));
    }
};

} // namespace

TLockKeys TLockKeyPanel::ReadX11Indicators()
{
    TLockKeys keys;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    void* display = x11 ? x11->display() : nullptr;
    static const TX11 lib;
    if (!display || !lib.internAtom || !lib.getNamedIndicator)
        return keys;
    const auto on = [&](const char* name) {
        int state = 0;
        const unsigned long atom = lib.internAtom(display, name, 0);
        return atom && lib.getNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr) && state;
    };
    keys.Caps = on("Caps Lock");
    keys.Num = on("Num Lock");
    keys.Scroll = on("Scroll Lock");
    return keys;
}

TLockKeyPanel::TLockKeyPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(6);
    const auto label = [this, layout](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        layout->addWidget(l);
        return l;
    };
    lblCaps = label("lblCaps", "CAPS");
    lblNum = label("lblNum", "NUM");
    lblScrl = label("lblScrl", "SCRL");
    lblIns = label("lblIns", "INS");
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    Refresh();
}

TLockKeyPanel::~TLockKeyPanel()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void TLockKeyPanel::Refresh()
{
    const TLockKeys keys = Reader ? Reader() : ReadX11Indicators();
    // A lock that is off is shown greyed, as the keyboard's own lamps would be dark.
    lblCaps->setEnabled(keys.Caps);
    lblNum->setEnabled(keys.Num);
    lblScrl->setEnabled(keys.Scroll);
    lblIns->setText(FOverwrite ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

bool TLockKeyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // One key press reaches several objects on its way up; count it where it starts: the
    // focus widget, or the active window when nothing in it has the focus.
    QWidget* start = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (event->type() == QEvent::KeyPress && watched == start) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert:
            if (static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                FOverwrite = !FOverwrite;
            Refresh();
            break;
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            Refresh();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
