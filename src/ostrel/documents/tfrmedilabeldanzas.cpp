/*
 * Builds the Danzas label as a fixed drawing: one panel of text labels and dividing rules, all at
 * absolute positions with no layout manager. Place and Rule create the pieces as children of the
 * panel, so Qt frees them with the form and they can be found by object name. The constructor
 * makes them without text; a caller fills the public label pointers afterwards.
 */
#include "tfrmedilabeldanzas.h"

#include "edilabel.h"

#include <QFrame>

namespace {
// The font carries the meaning here: barcode picks Verdana, plain text picks Arial. The height
// follows the point size, so 14 points gives a box 28 high: lblToName at y 110 ends at 138, just
// above the next line at 140.
QLabel* Place(QWidget* panel, const char* name, int x, int y, int points, bool barcode = false)
{
    auto* l = new QLabel(panel);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(barcode ? QStringLiteral("Verdana") : QStringLiteral("Arial"));
    f.setPointSize(points);
    l->setFont(f);
    l->setGeometry(x, y, 300, points * 2);
    return l;
}

void Rule(QWidget* panel, const char* name, int y)
{
    auto* b = new QFrame(panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setFrameShape(QFrame::HLine);
    b->setGeometry(0, y, 520, 2);
}
} // namespace

TfrmEdiLabelDanzas::TfrmEdiLabelDanzas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmEdiLabelDanzas"));
    pnlLabel = new QWidget(this);
    pnlLabel->setObjectName(QStringLiteral("pnlLabel"));
    pnlLabel->setGeometry(0, 0, 540, 760);
    // Top to bottom: sender and carrier, receiver, parcel facts, then the three barcodes.
    lblFromName = Place(pnlLabel, "lblFromName", 10, 10, 10);
    lblFromAddress1 = Place(pnlLabel, "lblFromAddress1", 10, 30, 10);
    lblFromAddress2 = Place(pnlLabel, "lblFromAddress2", 10, 50, 10);
    lblFromAddress3 = Place(pnlLabel, "lblFromAddress3", 10, 70, 10);
    lblCarrierName = Place(pnlLabel, "lblCarrierName", 300, 10, 10);
    lblCarrierAddress1 = Place(pnlLabel, "lblCarrierAddress1", 300, 30, 10);
    lblCarrierAddress2 = Place(pnlLabel, "lblCarrierAddress2", 300, 50, 10);
    Rule(pnlLabel, "bvlFrom", 100);
    lblToName = Place(pnlLabel, "lblToName", 10, 110, 14);
    lblToAddress1 = Place(pnlLabel, "lblToAddress1", 10, 140, 12);
    lblToAddress2 = Place(pnlLabel, "lblToAddress2", 10, 165, 12);
    lblToAddress3 = Place(pnlLabel, "lblToAddress3", 10, 190, 12);
    lblToPhone = Place(pnlLabel, "lblToPhone", 10, 215, 10);
    Rule(pnlLabel, "bvlTo", 240);
    lblKolli = Place(pnlLabel, "lblKolli", 10, 250, 12);
    lblKg = Place(pnlLabel, "lblKg", 300, 250, 12);
    lblRoutingKode2 = Place(pnlLabel, "lblRoutingKode2", 10, 280, 10);
    lblHuman2SendNo = Place(pnlLabel, "lblHuman2SendNo", 10, 300, 10);
    lblHuman2SSCCNo = Place(pnlLabel, "lblHuman2SSCCNo", 10, 320, 10);
    Rule(pnlLabel, "bvlFacts", 345);
    // A barcode's own box is just 20 high, but the next item starts 110 further down: 360, 470,
    // 580, and again 610 to 720. Keep that distance when moving one.
    lblRoutingKode = Place(pnlLabel, "lblRoutingKode", 40, 360, 10, true);
    lblSendNo = Place(pnlLabel, "lblSendNo", 40, 470, 10, true);
    lblHumanSendNo = Place(pnlLabel, "lblHumanSendNo", 40, 580, 10);
    lblSSCCNo = Place(pnlLabel, "lblSSCCNo", 40, 610, 10, true);
    lblHumanSSCCNo = Place(pnlLabel, "lblHumanSSCCNo", 40, 720, 10);
}
