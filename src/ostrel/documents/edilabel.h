// A label in the label printer's own command language: a list of command lines (Content)
// that a designed label form (its labels and boxes) can be turned into, framed with the
// language's start and end lines and written raw to the label printer. A copy of every label
// sent is kept in the folder "Labels" of the application folder.
#pragma once

#include "dxprint.h"

#include <QLabel>
#include <QStringList>

class QWidget;

// A label of a label form that may be turned: 90 degrees prints as turned text.
class TEdiLabelText : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    int Angle = 0;
};

class TEdiLabel {
public:
    TEdiLabel();

    TDxPrinter APrinter;
    QStringList Content;
    QWidget* ControlToPrint = nullptr; // its child labels and boxes describe the label
    double ScaleFactor = 1.5;

    QString PrinterName() const { return APrinter.Printer; }
    void SetPrinterName(const QString& name) { APrinter.Printer = name; }

    void HorzText(int nSize, double nLeft, double nTop, const QString& AText);
    void AngleText(int nSize, int nAngle, int nLeft, int nTop, const QString& AText);
    void Box(double nLeft, double nTop, double nWidth, double nHeight);
    void Barcode(double nLeft, double nTop, int nHeight, const QString& AData);
    // Appends the lines of ControlToPrint's child controls, in their order.
    void PrintControl();
    // Frames Content with the start and end lines and prints it.
    void PrintContent();
    // Prints Content as it stands, without the frame.
    void PrintContentZebra();

    // Where the copies go; the application folder's "Labels" when empty.
    static void SetLabelsFolder(const QString& folder);

private:
    int Scaled(double value) const;
    void Send();
};
