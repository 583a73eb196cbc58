// The layout designer: the layouts it writes read back as they were (every layout the program
// ships, as loaded and after edits), undo and redo give back each state, alignment, a broken
// layout refused with its line, and the window driven as a user would with mouse and keys.
#include "core/dialogs.h"
#include "core/report/reportdesign.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportdesignscene.h"
#include "core/report/reportlayoutformat.h"
#include "../../support/windowfit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

QStringList ShippedLayouts()
{
    QStringList files;
    for (const char* folder : {"src/core/report/layouts", "src/ostrel/documents/Formular"}) {
        const QDir dir(QDir(QStringLiteral(OSTREL_SOURCE_ROOT)).filePath(QString::fromLatin1(folder)));
        for (const QString& name : dir.entryList({QStringLiteral("*.orl")}, QDir::Files))
            files << dir.filePath(name);
    }
    return files;
}

QString ReadText(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(f.readAll());
}

const QString kSmall = QStringLiteral(R"orl(ostrel-rapport 1
report title="Liste" page=A4
dataset name=qryVarer
  sql
    select 1 as Va_Id
  endsql
end
band kind=title name=Tittel height=10
  label name=Overskrift x=0 y=0 w=60 h=6 text="Vareliste"
end
)orl");

} // namespace

TEST(ReportDesign, EveryShippedLayoutReadsBackAsItWasLoadedAndAfterEdits)
{
    const QStringList files = ShippedLayouts();
    ASSERT_GE(files.size(), 8) << "the program's layouts and the standard print forms";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TReportDesign design(ParseLayout(ReadText(file)));
        const QString written = design.Text();
        EXPECT_EQ(WriteLayout(ParseLayout(written)), written);

        // Edits of every kind still give a layout that reads back as written.
        const int band = design.AddBand(TBandKind::Summary);
        const TItemRef label = design.AddItem(band, TItemKind::Label, {3.33, 1.27}, QStringLiteral("Sum \"alt\"\nlinje 2"));
        const TItemRef line = design.AddItem(band, TItemKind::Line, {0, 8});
        design.AddItem(band, TItemKind::Expression, {50, 1}, QStringLiteral("'Side ' + STR(PAGENUMBER)"));
        design.AddItem(band, TItemKind::Barcode, {100, 1}, QStringLiteral("qryOrdre.Or_ID"));
        design.AddItem(band, TItemKind::Barcode, {100, 20});
        design.MoveItems({label, line}, {0.04, 2.06});
        design.ResizeItems({label}, {10.01, 0});
        design.SetPage(QStringLiteral("A5"), true, 5.55, 6, 7, 8);
        const QString edited = design.Text();
        EXPECT_NE(edited, written);
        EXPECT_EQ(WriteLayout(ParseLayout(edited)), edited);
        EXPECT_EQ(design.Item(label)->Rect, QRectF(3.3, 3.4, 50, 5)) << "positions on the tenth-millimetre grid";

        // Undoing every step gives the loaded layout back; redoing them, the edited one.
        while (design.UndoStack()->canUndo())
            design.UndoStack()->undo();
        EXPECT_EQ(design.Text(), written);
        while (design.UndoStack()->canRedo())
            design.UndoStack()->redo();
        EXPECT_EQ(design.Text(), edited);
    }
}

TEST(ReportDesign, AlignsToTheItemChosenFirst)
{
    const QList<QRectF> rects{{10, 5, 40, 5}, {2, 9, 20, 8}, {30, 1, 10, 3}};
    const struct {
        TAlignKind kind;
        QList<QRectF> expected;
    } cases[] = {
        {TAlignKind::Left, {{10, 5, 40, 5}, {10, 9, 20, 8}, {10, 1, 10, 3}}},
        {TAlignKind::Right, {{10, 5, 40, 5}, {30, 9, 20, 8}, {40, 1, 10, 3}}},
        {TAlignKind::Top, {{10, 5, 40, 5}, {2, 5, 20, 8}, {30, 5, 10, 3}}},
        {TAlignKind::Bottom, {{10, 5, 40, 5}, {2, 2, 20, 8}, {30, 7, 10, 3}}},
        {TAlignKind::SameWidth, {{10, 5, 40, 5}, {2, 9, 40, 8}, {30, 1, 40, 3}}},
        {TAlignKind::SameHeight, {{10, 5, 40, 5}, {2, 9, 20, 5}, {30, 1, 10, 5}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlignedRects(rects, c.kind), c.expected) << int(c.kind);

    // Through the layout: one undo step; nothing left of or above the band.
    TReportDesign design(ParseLayout(kSmall));
    const TItemRef b = design.AddItem(0, TItemKind::Field, {2, 4}, QStringLiteral("q.F"));
    design.SetItemRect(b, {50, 4, 30, 5});
    const int steps = design.UndoStack()->count();
    design.Align({b, {0, 0}}, TAlignKind::Right);
    EXPECT_EQ(design.UndoStack()->count(), steps + 1);
    EXPECT_EQ(design.Item({0, 0})->Rect, QRectF(20, 0, 60, 6));
    design.Align({b, {0, 0}}, TAlignKind::SameHeight);
    EXPECT_EQ(design.Item({0, 0})->Rect, QRectF(20, 0, 60, 5));
}

TEST(ReportDesign, ArrowKeyStepsMergeIntoOneUndoStepAndNothingMovesOffTheBand)
{
    TReportDesign design(ParseLayout(kSmall));
    const QList<TItemRef> chosen{{0, 0}};
    for (int i = 0; i < 3; ++i)
        design.MoveItems(chosen, {1, 0}, 1);
    design.MoveItems(chosen, {0, -5}, 1);
    EXPECT_EQ(design.UndoStack()->count(), 1);
    EXPECT_EQ(design.Item({0, 0})->Rect, QRectF(3, 0, 60, 6));
    design.UndoStack()->undo();
    EXPECT_EQ(design.Item({0, 0})->Rect, QRectF(0, 0, 60, 6));
    EXPECT_FALSE(design.IsModified());
}

TEST(ReportDesign, ABrokenLayoutIsRefusedWithItsLine)
{
    const struct {
        const char* name;
        QString text;
        int line;
    } cases[] = {
        {"unknown item", QStringLiteral("ostrel-rapport 1\nreport title=x\nband kind=title name=A height=5\n  knapp x=0 y=0 w=1 h=1\nend\n"), 4},
        {"unclosed quote", QStringLiteral("ostrel-rapport 1\nreport title=\"x\nband kind=detail name=A height=5\nend\n"), 2},
        {"bad expression", QStringLiteral("ostrel-rapport 1\nreport title=x\nband kind=title name=A height=5\n  expr x=0 y=0 w=9 h=5 expr=\"1 +\"\nend\n"), 4},
        {"band never ended", QStringLiteral("ostrel-rapport 1\nreport title=x\nband kind=title name=A height=5\n"), 3},
    };
    for (const auto& c : cases) {
        try {
            ParseLayout(c.text);
            ADD_FAILURE() << c.name << ": read";
        } catch (const ELayoutError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.name << ": " << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("linje %1").arg(c.line))) << c.name;
        }
    }

    // The designer refuses to save a layout whose expression does not read, naming the line;
    // nothing reaches the store.
    TDialogRecorderScope boxes;
    TfrmReportDesigner designer(ParseLayout(kSmall), QStringLiteral("Liste"));
    designer.FormCreate();
    int saved = 0;
    designer.Saver = [&](const QString&) { ++saved; };
    designer.Design()->AddItem(0, TItemKind::Expression, {0, 0}, QStringLiteral("STR("));
    designer.actSave->trigger();
    EXPECT_EQ(saved, 0);
    ASSERT_FALSE(boxes->Shown.isEmpty());
    EXPECT_TRUE(boxes->Shown.last().text.contains(QStringLiteral("linje 10"))) << boxes->Shown.last().text.toStdString();
}

TEST(ReportDesigner, ItemsArePlacedMovedAndSizedWithTheMouseAndKeysAndEditedInTheProperties)
{
    TDialogRecorderScope boxes;
    TfrmReportDesigner designer(ParseLayout(kSmall), QStringLiteral("Liste"));
    designer.FormCreate();
    designer.resize(1200, 800);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    TReportDesign* design = designer.Design();
    QString saved;
    designer.Saver = [&](const QString& text) { saved = text; };

    // A detail band and a label in it from the tool bar.
    designer.cbBandKind->setCurrentIndex(designer.cbBandKind->findData(int(TBandKind::Detail)));
    designer.actAddBand->trigger();
    ASSERT_EQ(design->Layout().Bands.size(), 2u);
    EXPECT_EQ(design->Layout().Bands[1].Kind, TBandKind::Detail);
    designer.actLabel->trigger();
    const TItemRef label{1, 0};
    ASSERT_TRUE(design->Item(label));
    EXPECT_EQ(design->Selection(), QList<TItemRef>{label});

    // Dragged 10 mm right and 2 mm down with the mouse.
    QWidget* viewport = designer.View()->viewport();
    const double px = TDesignScene::kPixelsPerMm;
    const QPoint start = designer.View()->mapFromScene(designer.Scene()->ItemRect(label).center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(int(5 * px), int(1 * px)));
    QTest::mouseMove(viewport, start + QPoint(int(10 * px), int(2 * px)));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(int(10 * px), int(2 * px)));
    EXPECT_EQ(design->Item(label)->Rect.topLeft(), QPointF(10, 2));

    // Two steps right and one up with the arrow keys, one undo step; Shift+Right widens it.
    designer.View()->setFocus();
    QTest::keyClick(designer.View(), Qt::Key_Right);
    QTest::keyClick(designer.View(), Qt::Key_Right);
    QTest::keyClick(designer.View(), Qt::Key_Up);
    EXPECT_EQ(design->Item(label)->Rect.topLeft(), QPointF(12, 1));
    const double width = design->Item(label)->Rect.width();
    QTest::keyClick(designer.View(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(design->Item(label)->Rect.width(), width + 1);

    // The property editor follows the choice and changes it.
    EXPECT_EQ(designer.sbX->value(), 12.0);
    designer.edItemText->setText(QStringLiteral("Varenummer"));
    Q_EMIT designer.edItemText->editingFinished();
    designer.sbY->setValue(3);
    Q_EMIT designer.sbY->editingFinished();
    EXPECT_EQ(design->Item(label)->Text, QStringLiteral("Varenummer"));
    EXPECT_EQ(design->Item(label)->Rect.y(), 3.0);
    // A field left without a change makes no undo step.
    const int steps = design->UndoStack()->count();
    Q_EMIT designer.edItemText->editingFinished();
    EXPECT_EQ(design->UndoStack()->count(), steps);

    // Undo twice: the position and then the text come back; redo gives both again.
    designer.actUndo->trigger();
    EXPECT_EQ(design->Item(label)->Rect.y(), 1.0);
    EXPECT_EQ(designer.sbY->value(), 1.0);
    designer.actUndo->trigger();
    EXPECT_EQ(design->Item(label)->Text, QStringLiteral("Tekst"));
    designer.actRedo->trigger();
    designer.actRedo->trigger();
    EXPECT_EQ(design->Item(label)->Text, QStringLiteral("Varenummer"));

    // Clicking the empty band chooses it; its height is set in the properties.
    const QPointF empty = designer.Scene()->BandOrigin(1) + QPointF(2 * px, 1 * px);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, designer.View()->mapFromScene(empty));
    EXPECT_TRUE(design->Selection().isEmpty());
    EXPECT_EQ(design->CurrentBand(), 1);
    designer.sbBandHeight->setValue(12.5);
    Q_EMIT designer.sbBandHeight->editingFinished();
    EXPECT_EQ(design->Layout().Bands[1].Height, 12.5);
    // Its lower edge dragged 5 mm down: 5 mm higher.
    const QPoint edge = designer.View()->mapFromScene(designer.Scene()->BandOrigin(1) + QPointF(2 * px, 12.5 * px));
    QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
    QTest::mouseMove(viewport, edge + QPoint(0, int(5 * px)));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge + QPoint(0, int(5 * px)));
    EXPECT_EQ(design->Layout().Bands[1].Height, 17.5);
    EXPECT_EQ(designer.sbBandHeight->value(), 17.5);
    // A detail band prints the records of its dataset, chosen among the layout's.
    const int qryVarer = designer.cbBandDataSet->findText(QStringLiteral("qryVarer"));
    ASSERT_GE(qryVarer, 0);
    designer.cbBandDataSet->setCurrentIndex(qryVarer);
    Q_EMIT designer.cbBandDataSet->activated(qryVarer);
    EXPECT_EQ(design->Layout().Bands[1].DataSet, QStringLiteral("qryVarer"));

    // A barcode: fixed data drawn as printed; its symbology, data and text under the bars
    // set in the properties; data the symbology cannot hold is refused and nothing changes.
    designer.actBarcode->trigger();
    const TItemRef barcode = design->Selection().first();
    EXPECT_EQ(design->Item(barcode)->Kind, TItemKind::Barcode);
    designer.edItemText->setText(QStringLiteral("5901234123457"));
    Q_EMIT designer.edItemText->editingFinished();
    const int ean = designer.cbSymbology->findText(QStringLiteral("ean13"));
    ASSERT_GE(ean, 0);
    designer.cbSymbology->setCurrentIndex(ean);
    Q_EMIT designer.cbSymbology->activated(ean);
    designer.cbShowText->click();
    EXPECT_EQ(design->Item(barcode)->Symbology, QStringLiteral("ean13"));
    EXPECT_EQ(design->Item(barcode)->Text, QStringLiteral("5901234123457"));
    EXPECT_FALSE(design->Item(barcode)->ShowText);
    designer.edItemText->setText(QStringLiteral("5901234123450"));
    Q_EMIT designer.edItemText->editingFinished();
    EXPECT_EQ(design->Item(barcode)->Text, QStringLiteral("5901234123457"));
    ASSERT_EQ(boxes->Shown.size(), 1) << "the wrong check digit is said";
    boxes->Shown.clear();
    // The data from a field: the choice of the list.
    designer.cbBarcodeSource->setCurrentIndex(1);
    Q_EMIT designer.cbBarcodeSource->activated(1);
    EXPECT_TRUE(designer.cbItemField->isEnabled());
    EXPECT_EQ(design->Item(barcode)->Text, QStringLiteral("5901234123457")) << "unchanged until the field is chosen";
    designer.cbItemField->setCurrentText(QStringLiteral("qryVarer.Va_Id"));
    Q_EMIT designer.cbItemField->activated(0);
    EXPECT_EQ(design->Item(barcode)->Field, QStringLiteral("qryVarer.Va_Id"));
    EXPECT_TRUE(design->Item(barcode)->Text.isEmpty());

    // Saved as the layout text, which reads back as it is.
    designer.actSave->trigger();
    ASSERT_FALSE(saved.isEmpty()) << boxes->Texts().join(u'\n').toStdString();
    EXPECT_EQ(WriteLayout(ParseLayout(saved)), saved);
    EXPECT_TRUE(saved.contains(QStringLiteral("text=Varenummer"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("type=ean13 field=qryVarer.Va_Id hrt=no"))) << saved.toStdString();
    EXPECT_FALSE(design->IsModified());
    EXPECT_TRUE(boxes->Shown.isEmpty()) << boxes->Texts().join(u'\n').toStdString();

    // Closing with a change asks; "Avbryt" keeps the window, "Nei" closes it unsaved.
    designer.actLine->trigger();
    saved.clear();
    boxes->Answers = {TModalResult::mrCancel, TModalResult::mrNo};
    designer.actClose->trigger();
    EXPECT_TRUE(designer.isVisible());
    designer.actClose->trigger();
    EXPECT_FALSE(designer.isVisible());
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(boxes->Texts(), QStringList({QStringLiteral("Vil du lagre endringene ?"), QStringLiteral("Vil du lagre endringene ?")}));
}

// The designer opens within the screen the windows are drawn for, with "Forhåndsvis", "Lagre"
// and "Lukk" on its tool bar, not in the bar's overflow menu.
TEST(ReportDesigner, OpensWithinTheScreenWithItsCommandsInSight)
{
    TDialogRecorderScope boxes;
    TfrmReportDesigner designer(ParseLayout(kSmall), QStringLiteral("Liste"));
    designer.FormCreate();
    EXPECT_TRUE(ostrel::test::FitsTheScreen(&designer));
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    for (QAction* command : {designer.actPreview, designer.actSave, designer.actClose}) {
        bool shown = false;
        for (const QToolBar* bar : designer.findChildren<QToolBar*>())
            if (const QWidget* button = bar->widgetForAction(command))
                shown = shown || button->isVisible();
        EXPECT_TRUE(shown) << command->text().toStdString();
    }
}
