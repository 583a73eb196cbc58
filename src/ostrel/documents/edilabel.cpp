/*
 * Collects printer commands as text lines in Content and sends them as one raw job. The drawing
 * methods each append one line, and PrintControl calls them for the child widgets of a form.
 * PrintContent and PrintContentZebra open the printer first and then share Send, which encodes the
 * lines, keeps a copy and closes the job.
 */
#include "edilabel.h"

#include "core/applicationpath.h"
#include "core/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QStringEncoder>
#include <cmath>

namespace {
QString gLabelsFolder;

// Half to the even neighbour, as every rounding of a label's positions.
int RoundEven(double value)
{
    return int(std::nearbyint(value));
}

// A font sized in pixels has point size -1 and so falls in class 0.
int TurnableSizeClass(int points)
{
    if (points <= 10)
        return 0;
    if (points == 12)
        return 1;
    if (points == 14)
        return 2;
    if (points < 24)
        return 3;
    if (points < 36)
        return 4;
    if (points < 48)
        return 5;
    return 6;
}

// Plain labels know the first four size classes only.
int PlainSizeClass(int points)
{
    return qMin(TurnableSizeClass(points), 3);
}

// Verdana serves as the mark of a barcode: text in this font is sent as barcode data.
bool IsBarcodeFont(const QFont& font)
{
    return font.family().compare(QLatin1String("Verdana"), Qt::CaseInsensitive) == 0;
}
} // namespace

void TEdiLabel::SetLabelsFolder(const QString& folder)
{
    gLabelsFolder = folder;
}

TEdiLabel::TEdiLabel() = default;

int TEdiLabel::Scaled(double value) const
{
    // With the factor 1.5, 3 becomes 4.5 and rounds to 4, while 5 becomes 7.5 and rounds to 8.
    return RoundEven(value * ScaleFactor);
}

void TEdiLabel::HorzText(int nSize, double nLeft, double nTop, const QString& AText)
{
    // HorzText(2, 10, 21, "Ola") at factor 1.5 gives "TEXT 9002(0,0,1,1) 15 32 Ola". AText is
    // filled in last, so a "%1" inside it is not taken for a place marker.
    Content.append(QStringLiteral("TEXT 900%1(0,0,1,1) %2 %3 %4").arg(nSize).arg(Scaled(nLeft)).arg(Scaled(nTop)).arg(AText));
}

void TEdiLabel::AngleText(int nSize, int nAngle, int nLeft, int nTop, const QString& AText)
{
    const int left = nSize <= 200 ? nLeft : 10;
    // Size 24 at factor 1.5 gives C18X54.
    Content.append(QStringLiteral("ULTRA_FONT C%1X%2(10,1,%3) %4 %5 %6")
                       .arg(RoundEven(nSize * ScaleFactor / 2))
                       .arg(RoundEven(nSize * ScaleFactor * 1.5))
                       .arg(nAngle)
                       .arg(left)
                       .arg(Scaled(nTop))
                       .arg(AText));
}

void TEdiLabel::Box(double nLeft, double nTop, double nWidth, double nHeight)
{
    Content.append(QStringLiteral("D %1 %2 %3 %4 %5")
                       .arg(Scaled(nLeft))
                       .arg(Scaled(nTop))
                       .arg(Scaled(nWidth))
                       .arg(Scaled(nHeight))
                       .arg(RoundEven(nHeight)));
}

void TEdiLabel::Barcode(double nLeft, double nTop, int nHeight, const QString& AData)
{
    // The top gets a further factor of 1.15: 40 becomes 69 at factor 1.5. The height goes out
    // unscaled.
    Content.append(QStringLiteral("B CODEEAN128-(4:12)  %1 %2 %3 ^38%4")
                       .arg(Scaled(nLeft))
                       .arg(RoundEven(nTop * ScaleFactor * 1.15))
                       .arg(nHeight)
                       .arg(AData));
}

void TEdiLabel::PrintControl()
{
    if (!ControlToPrint)
        return;
    for (QObject* child : ControlToPrint->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        const QRect g = w->geometry();
        // The tests run from the most derived class to the base, since TEdiLabelText is a QLabel
        // and a QLabel is a QFrame. In the opposite order every label would be sent as a box.
        if (auto* turnable = qobject_cast<TEdiLabelText*>(w)) {
            const QFont f = turnable->font();
            // The barcode font is tested before Angle, so Angle has no effect on a barcode; italic
            // selects the lower height. Text with Angle 90 is sent with 270 and starts from the
            // control's lower right corner.
            if (IsBarcodeFont(f))
                Barcode(g.left(), g.top(), f.italic() ? 90 : 180, turnable->text());
            else if (turnable->Angle == 90)
                AngleText(int(f.pointSizeF() * 2), 270, g.left() + g.width(), g.top() + g.height(), turnable->text());
            else
                HorzText(TurnableSizeClass(f.pointSize()), g.left(), g.top(), turnable->text());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            const QFont f = label->font();
            if (IsBarcodeFont(f))
                Barcode(g.left(), g.top(), 180, label->text());
            else
                HorzText(PlainSizeClass(f.pointSize()), g.left(), g.top(), label->text());
        } else if (qobject_cast<QFrame*>(w)) {
            Box(g.left(), g.top(), g.width(), g.height());
        }
    }
}

void TEdiLabel::PrintContent()
{
    // Opened before the frame is added, so a failed opening leaves Content unchanged.
    if (!APrinter.Open()) {
        ShowInformation(QStringLiteral("Klarte ikke å skrive direkte til %1").arg(APrinter.Printer));
        return;
    }
    Content.prepend(QStringLiteral("! 0 100 1500 1"));
    Content.append(QStringLiteral("END"));
    Send();
}

void TEdiLabel::PrintContentZebra()
{
    if (!APrinter.Open()) {
        ShowInformation(QStringLiteral("Klarte ikke å skrive direkte til %1").arg(APrinter.Printer));
        return;
    }
    Send();
}

// The job is open: the copy is kept, the lines are written in one piece and the job ends.
void TEdiLabel::Send()
{
    QStringEncoder ansi("windows-1252");
    QByteArray bytes;
    for (const QString& line : Content)
        bytes += QByteArray(ansi.encode(line)) + "\r\n";

    const QString folder = gLabelsFolder.isEmpty() ? GetApplicationFolder() + QStringLiteral("Labels/") : gLabelsFolder;
    // The copy is optional: if the folder or file cannot be made, the label is still sent. Its
    // name is the time down to the millisecond.
    if (QDir().mkpath(folder)) {
        QFile copy(QDir(folder).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmsszzz"))));
        if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            copy.write(bytes);
    }
    APrinter.Write(bytes);
    APrinter.Close();
}
