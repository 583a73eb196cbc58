// The layout being designed: one TReportLayout, the only truth of the designer window, and
// the undo stack of its changes. Every change is one undo step that holds the layout before
// and after it, so undo and redo give back exactly what was there. Positions and sizes are
// kept on a grid of a tenth of a millimetre, the finest the layout text writes back as read.
// The window draws the layout and turns mouse and keys into these calls; tests call them
// directly.
#pragma once

#include "core/dbconnection.h"
#include "core/report/reportlayout.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <utility>

class QUndoStack;
class TDataSet;

namespace ostrel::report {

// An item of the layout: its band's index and its index in the band.
struct TItemRef {
    int Band = -1;
    int Item = -1;
    bool operator==(const TItemRef&) const = default;
};

enum class TAlignKind { Left, Right, Top, Bottom, SameWidth, SameHeight };

// The rectangles aligned to the first one (the item chosen first), as drawing programs do.
QList<QRectF> AlignedRects(const QList<QRectF>& rects, TAlignKind kind);
// A rectangle on the tenth-millimetre grid, never left of or above its band, at least 1 mm
// wide and high (lines may be 0 in one direction).
QRectF SnappedRect(const QRectF& rect, bool line);
double Snapped(double mm);
// The band kinds in the order the designer offers them, with their captions.
const QList<std::pair<TBandKind, QString>>& BandKindCaptions();
QString BandKindCaption(TBandKind kind);
// A name of the form prefix + number that no band or item of the layout has.
QString UniqueName(const TReportLayout& layout, const QString& prefix);

class TReportDesign : public QObject {
    Q_OBJECT
public:
    explicit TReportDesign(TReportLayout layout, QObject* parent = nullptr);
    ~TReportDesign() override;

    const TReportLayout& Layout() const { return FLayout; }
    QUndoStack* UndoStack() const { return FUndo; }
    // The layout text as it is stored.
    QString Text() const;
    bool IsModified() const;
    void SetSaved(); // the current state is the stored one

    // One change as an undo step named text. Changes with the same mergeId one after another
    // (the arrow keys moving a choice) make one step.
    void Change(const QString& text, const std::function<void(TReportLayout&)>& edit, int mergeId = -1);

    // Page set-up: size A4/A5/A3/Letter, orientation, margins (top, bottom, left, right; mm).
    void SetPage(const QString& pageSize, bool landscape, double top, double bottom, double left, double right);

    // Bands. A new band comes after the current band (at the end when none) and becomes current.
    int AddBand(TBandKind kind);
    void RemoveBand(int band);
    // The band's properties; its items stay as they are.
    void SetBand(int band, const TReportBand& values);

    // Items. A new item is placed at pos (mm in the band) with a size of its kind; content is
    // the label's text, the field, the expression or the picture's source. It becomes the choice.
    TItemRef AddItem(int band, TItemKind kind, QPointF pos, const QString& content = QString());
    void RemoveItems(QList<TItemRef> items);
    void SetItem(TItemRef ref, const TReportItem& values);
    void MoveItems(const QList<TItemRef>& items, QPointF deltaMm, int mergeId = -1);
    void ResizeItems(const QList<TItemRef>& items, QSizeF deltaMm, int mergeId = -1);
    void SetItemRect(TItemRef ref, const QRectF& rect);
    void Align(const QList<TItemRef>& items, TAlignKind kind);

    const TReportBand* Band(int band) const;
    const TReportItem* Item(TItemRef ref) const;

    // The band the next item goes into (-1: none); the items chosen, in the order chosen.
    int CurrentBand() const { return FCurrentBand; }
    void SetCurrentBand(int band);
    const QList<TItemRef>& Selection() const { return FSelection; }
    void SetSelection(const QList<TItemRef>& items);

    // The fields a data-field item may name: "Dataset.Field" for the layout's own datasets
    // (their SQL prepared to give no rows, on the connection) and for the host's datasets
    // (the print job's, say). A dataset whose fields cannot be read is left out and named in
    // FieldErrors.
    void SetHostDataSets(const QList<TDataSet*>& dataSets) { FHostDataSets = dataSets; }
    void SetConnectionName(const QString& name) { FConnection = name; }
    QStringList DataSetNames() const;
    QStringList Fields(const QString& dataSet);
    QStringList FieldErrors() const { return FFieldErrors; }

    // Used by the undo steps.
    void Restore(const TReportLayout& layout);

Q_SIGNALS:
    void Changed();
    void SelectionChanged();

private:
    void CheckRef(TItemRef ref) const;
    // Every chosen item's rectangle changed, as one undo step.
    void ChangeRects(const QList<TItemRef>& items, const QString& text, int mergeId,
                     const std::function<QRectF(const QRectF&)>& change);
    TReportLayout FLayout;
    QUndoStack* FUndo;
    int FCurrentBand = -1;
    QList<TItemRef> FSelection;
    QList<TDataSet*> FHostDataSets;
    QString FConnection = db::kMainConnection;
    QStringList FFieldErrors;
};

// The fields of a dataset definition, read by running its SQL so that it gives no rows (its
// parameters null). Raises Exception with a Norwegian message when the SQL cannot run.
QStringList LayoutDataSetFields(const TReportDataSetDef& dataSet, const QString& connection);

} // namespace ostrel::report
