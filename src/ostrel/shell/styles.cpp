#include "styles.h"
#include "core/ui/kitstyle.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

namespace ostrel::shell {

namespace {

struct TStyleColours {
    QColor window, base, text, button, highlight, band;
};

TStyleColours coloursOf(const QString& style)
{
    if (style == QStringLiteral("Black"))
        return {QColor(0x3b, 0x3b, 0x3b), QColor(0x2a, 0x2a, 0x2a), QColor(0xf0, 0xf0, 0xf0), QColor(0x4a, 0x4a, 0x4a),
                QColor(0xe0, 0x8a, 0x1e), QColor(0x30, 0x30, 0x30)};
    if (style == QStringLiteral("Silver"))
        return {QColor(0xee, 0xef, 0xf1), Qt::white, Qt::black, QColor(0xe4, 0xe6, 0xe9), QColor(0x7a, 0x86, 0x96),
                QColor(0xdf, 0xe3, 0xe8)};
    return {QColor(0xe9, 0xef, 0xf7), Qt::white, Qt::black, QColor(0xdc, 0xe6, 0xf4), QColor(0x2b, 0x57, 0x9a),
            QColor(0xd5, 0xe3, 0xf5)};
}

} // namespace

QStringList StyleNames()
{
    return {QStringLiteral("Blue"), QStringLiteral("Silver"), QStringLiteral("Black")};
}

QString ResolveStyleName(const QString& skinName)
{
    for (const QString& name : StyleNames())
        if (skinName.contains(name, Qt::CaseInsensitive))
            return name;
    return QStringLiteral("Blue");
}

void InstallKitStyle()
{
    if (!dynamic_cast<ostrel::ui::TKitStyle*>(QApplication::style()))
        QApplication::setStyle(new ostrel::ui::TKitStyle);
    // Text in scripts that need no shaping (Latin, Greek, Cyrillic, ...) goes from characters
    // to glyphs directly, without the shaper's ligatures and kerning: every caption measured
    // and every cell drawn costs about half as much. Scripts that need shaping are shaped still.
    QFont font = QApplication::font();
    if (!(font.styleStrategy() & QFont::PreferNoShaping)) {
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
        QApplication::setFont(font);
    }
}

void ApplyStyle(const QString& skinName)
{
    const QString style = ResolveStyleName(skinName);
    const TStyleColours c = coloursOf(style);
    InstallKitStyle();
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.window);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(p);
    qApp->setProperty("OstrelStyle", style);
}

QColor RibbonColour(const QString& scheme)
{
    return coloursOf(ResolveStyleName(scheme)).band;
}

} // namespace ostrel::shell
