/*
 * Keeps a report layout under edit and makes each change to it undoable. The editing methods hand
 * Change a function that edits a copy of the layout; pushing the resulting command runs its redo
 * at once, and Restore puts the copy in place, trims the current band and the selection to what
 * still exists and emits Changed. Undo and redo take the same way through Restore. Code after a
 * call to Change therefore already sees the new layout, and items are named by band and item
 * index, not by pointer.
 */
#include "core/report/reportdesign.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/report/reportlayoutformat.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace ostrel::report {

namespace {

// One change: the layout before and after it. Steps of one merge id that follow each other
// keep the first "before" and the last "after".
class TLayoutCommand : public QUndoCommand {
public:
    TLayoutCommand(TReportDesign* design, const QString& text, TReportLayout before, TReportLayout after, int mergeId)
        : QUndoCommand(text), FDesign(design), FBefore(std::move(before)), FAfter(std::move(after)), FMergeId(mergeId)
    {
    }
    void undo() override { FDesign->Restore(FBefore); }
    void redo() override { FDesign->Restore(FAfter); }
    int id() const override { return FMergeId; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // A negative id means the step stands alone. Two steps merge only with the same id of zero
        // or more, and the cast below relies on such ids being used by this class alone on the
        // stack.
        if (other->id() != FMergeId || FMergeId < 0)
            return false;
        // FBefore stays: three merged moves from x 0 over 1 and 2 to 3 mm leave 0 before and 3
        // after, so one undo goes back to 0.
        FAfter = static_cast<const TLayoutCommand*>(other)->FAfter;
        return true;
    }

private:
    TReportDesign* FDesign;
    TReportLayout FBefore, FAfter;
    int FMergeId;
};

QSizeF DefaultSize(TItemKind kind)
{
    switch (kind) {
    case TItemKind::Line: return {40, 0};
    case TItemKind::Rect: return {40, 20};
    case TItemKind::Image: return {30, 20};
    case TItemKind::Barcode: return {50, 15};
    default: return {40, 5};
    }
}

QString NamePrefix(TItemKind kind)
{
    switch (kind) {
    case TItemKind::Label: return QStringLiteral("Tekst");
    case TItemKind::Field: return QStringLiteral("Felt");
    case TItemKind::Expression: return QStringLiteral("Uttrykk");
    case TItemKind::Image: return QStringLiteral("Bilde");
    case TItemKind::Line: return QStringLiteral("Linje");
    case TItemKind::Rect: return QStringLiteral("Boks");
    case TItemKind::Barcode: return QStringLiteral("Strekkode");
    }
    return QStringLiteral("Element");
}

} // namespace

const QList<std::pair<TBandKind, QString>>& BandKindCaptions()
{
    static const QList<std::pair<TBandKind, QString>> kinds{
        {TBandKind::Title, QStringLiteral("Tittel")},
        {TBandKind::PageHeader, QStringLiteral("Sidehode")},
        {TBandKind::ColumnHeader, QStringLiteral("Kolonnehode")},
        {TBandKind::Detail, QStringLiteral("Detalj")},
        {TBandKind::SubDetail, QStringLiteral("Underdetalj")},
        {TBandKind::GroupHeader, QStringLiteral("Gruppehode")},
        {TBandKind::GroupFooter, QStringLiteral("Gruppefot")},
        {TBandKind::Summary, QStringLiteral("Sammendrag")},
        {TBandKind::PageFooter, QStringLiteral("Sidefot")}};
    return kinds;
}

QString BandKindCaption(TBandKind kind)
{
    for (const auto& [k, caption] : BandKindCaptions())
        if (k == kind)
            return caption;
    return BandKindName(kind);
}

// Rounds to a tenth of a millimetre, halves away from zero: 12.34 becomes 123.4, then 123, then
// 12.3, and 0.25 becomes 0.3.
double Snapped(double mm)
{
    return std::round(mm * 10.0) / 10.0;
}

// Position and size are limited apart from each other: x -3 with width 20 gives x 0 and still
// width 20, so the right edge goes from 17 to 20.
QRectF SnappedRect(const QRectF& rect, bool line)
{
    const double minimum = line ? 0 : 1;
    return QRectF(std::max(0.0, Snapped(rect.x())), std::max(0.0, Snapped(rect.y())), std::max(minimum, Snapped(rect.width())),
                  std::max(minimum, Snapped(rect.height())));
}

// Fewer than two rectangles come back as they are, and the result keeps the order of the input,
// which Align relies on to match them to items.
QList<QRectF> AlignedRects(const QList<QRectF>& rects, TAlignKind kind)
{
    QList<QRectF> out = rects;
    if (rects.size() < 2)
        return out;
    const QRectF ref = rects.first();
    for (QRectF& r : out) {
        switch (kind) {
        case TAlignKind::Left: r.moveLeft(ref.left()); break;
        case TAlignKind::Right: r.moveLeft(ref.right() - r.width()); break;
        case TAlignKind::Top: r.moveTop(ref.top()); break;
        case TAlignKind::Bottom: r.moveTop(ref.bottom() - r.height()); break;
        case TAlignKind::SameWidth: r.setWidth(ref.width()); break;
        case TAlignKind::SameHeight: r.setHeight(ref.height()); break;
        }
    }
    return out;
}

// Bands and items share one set of names, so both are searched. The lowest free number wins: with
// Tekst1 and Tekst3 taken the answer is Tekst2.
QString UniqueName(const TReportLayout& layout, const QString& prefix)
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!layout.FindBand(name) && !const_cast<TReportLayout&>(layout).FindItem(name))
            return name;
    }
}

// The SQL stands on lines of its own inside the outer select, so a line comment at its end cannot
// swallow the closing bracket.
QStringList LayoutDataSetFields(const TReportDataSetDef& dataSet, const QString& connection)
{
    TDataSet q(nullptr, dataSet.Name);
    q.SetConnectionName(connection);
    // The dataset's own statement inside one that can give no rows: the columns are what the
    // report will see, and nothing is read.
    q.SetSQL(QStringLiteral("select * from (\n%1\n) designerfields where false").arg(dataSet.SQL));
    for (TParam* p : q.Params())
        p->Clear();
    try {
        q.Open();
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("Fields of the dataset {DataSet} could not be read"), {dataSet.Name});
        throw Exception(QStringLiteral("Klarte ikke å lese feltene i datasettet %1").arg(dataSet.Name));
    }
    QStringList names;
    for (const TField* f : q.Fields())
        names << f->FieldName();
    return names;
}

TReportDesign::TReportDesign(TReportLayout layout, QObject* parent)
    : QObject(parent), FLayout(std::move(layout)), FUndo(new QUndoStack(this))
{
    FCurrentBand = FLayout.Bands.empty() ? -1 : 0;
}

TReportDesign::~TReportDesign() = default;

QString TReportDesign::Text() const
{
    return WriteLayout(FLayout);
}

// The stack compares its position with the one marked by SetSaved, so undoing back to that point
// counts as unmodified again.
bool TReportDesign::IsModified() const
{
    return !FUndo->isClean();
}

void TReportDesign::SetSaved()
{
    FUndo->setClean();
}

// The edit works on a copy, so if it raises, nothing is pushed and the layout stays as it was. A
// step is pushed even when the edit changes nothing, so a caller that wants no empty steps must
// compare first. The stack owns the command.
void TReportDesign::Change(const QString& text, const std::function<void(TReportLayout&)>& edit, int mergeId)
{
    TReportLayout after = FLayout;
    edit(after);
    FUndo->push(new TLayoutCommand(this, text, FLayout, std::move(after), mergeId));
}

void TReportDesign::Restore(const TReportLayout& layout)
{
    FLayout = layout;
    // A choice that no longer exists after undo or redo is let go.
    const int bands = int(FLayout.Bands.size());
    if (FCurrentBand >= bands)
        FCurrentBand = bands - 1;
    const qsizetype before = FSelection.size();
    // Only the range is tested, since a reference is a position. This must be done before Changed,
    // whose listeners look up the selected items in the new layout.
    FSelection.removeIf([&](const TItemRef& r) {
        return r.Band < 0 || r.Band >= bands || r.Item < 0 || r.Item >= int(FLayout.Bands[r.Band].Items.size());
    });
    Q_EMIT Changed();
    if (FSelection.size() != before)
        Q_EMIT SelectionChanged();
}

void TReportDesign::SetPage(const QString& pageSize, bool landscape, double top, double bottom, double left, double right)
{
    if (!QStringList{QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"), QStringLiteral("Letter")}.contains(pageSize))
        throw Exception(QStringLiteral("Ukjent papirstørrelse %1").arg(pageSize));
    Change(QStringLiteral("Sideoppsett"), [&](TReportLayout& l) {
        l.PageSize = pageSize;
        l.Landscape = landscape;
        l.MarginTop = std::max(0.0, Snapped(top));
        l.MarginBottom = std::max(0.0, Snapped(bottom));
        l.MarginLeft = std::max(0.0, Snapped(left));
        l.MarginRight = std::max(0.0, Snapped(right));
    });
}

int TReportDesign::AddBand(TBandKind kind)
{
    // With band 1 current the new one goes to index 2; without a current band it goes to the end.
    const int at = FCurrentBand < 0 ? int(FLayout.Bands.size()) : FCurrentBand + 1;
    Change(QStringLiteral("Nytt bånd"), [&](TReportLayout& l) {
        TReportBand b;
        b.Kind = kind;
        b.Name = UniqueName(l, QStringLiteral("Band"));
        b.Height = 10;
        l.Bands.insert(l.Bands.begin() + at, std::move(b));
    });
    // Emptied without a signal; SetCurrentBand emits SelectionChanged for both, and must come
    // after Change because it accepts only a band that the layout has.
    FSelection.clear();
    SetCurrentBand(at);
    return at;
}

void TReportDesign::RemoveBand(int band)
{
    if (!Band(band))
        return;
    FSelection.clear();
    Change(QStringLiteral("Slett bånd"), [&](TReportLayout& l) { l.Bands.erase(l.Bands.begin() + band); });
    // The band that moved up takes over. Removing index 2 of three bands gives min(2, 1) = 1, and
    // removing the only band gives -1.
    SetCurrentBand(std::min(band, int(FLayout.Bands.size()) - 1));
}

// Raises for an empty name or one that another band or an item has; the band's own name is
// accepted, since the lookup then finds this very band.
void TReportDesign::SetBand(int band, const TReportBand& values)
{
    if (!Band(band))
        return;
    const QString name = values.Name.trimmed();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Båndet må ha et navn"));
    const TReportBand* other = FLayout.FindBand(name);
    if ((other && other != &FLayout.Bands[band]) || const_cast<TReportLayout&>(FLayout).FindItem(name))
        throw Exception(QStringLiteral("Navnet %1 er brukt fra før").arg(name));
    Change(QStringLiteral("Endre bånd"), [&](TReportLayout& l) {
        TReportBand& b = l.Bands[band];
        // Taken out before the assignment overwrites the band and put back last, so the items in
        // values are ignored.
        auto items = std::move(b.Items);
        b = values;
        b.Items.clear();
        b.Name = name;
        b.Height = std::max(1.0, Snapped(values.Height));
        b.Items = std::move(items);
    });
}

TItemRef TReportDesign::AddItem(int band, TItemKind kind, QPointF pos, const QString& content)
{
    if (!Band(band))
        throw Exception(QStringLiteral("Velg et bånd først"));
    TItemRef ref{band, int(FLayout.Bands[band].Items.size())};
    Change(QStringLiteral("Nytt element"), [&](TReportLayout& l) {
        TReportItem it;
        it.Kind = kind;
        it.Name = UniqueName(l, NamePrefix(kind));
        it.Rect = SnappedRect(QRectF(pos, DefaultSize(kind)), kind == TItemKind::Line);
        switch (kind) {
        case TItemKind::Label: it.Text = content.isEmpty() ? QStringLiteral("Tekst") : content; break;
        case TItemKind::Field: it.Field = content; break;
        case TItemKind::Expression: it.Expression = content.isEmpty() ? QStringLiteral("''") : content; break;
        case TItemKind::Image: it.ImageSource = content.isEmpty() ? QStringLiteral("company") : content; break;
        case TItemKind::Barcode:
            // A data field of the list becomes the barcode's field; else a sample the user replaces.
            if (content.contains(u'.'))
                it.Field = content;
            else
                it.Text = content.isEmpty() ? QStringLiteral("12345678") : content;
            break;
        default: break;
        }
        TReportBand& b = l.Bands[band];
        // The band grows to hold the item but does not shrink: an item from 8 to 13 mm makes a 10
        // mm band 13 mm high.
        b.Height = std::max(b.Height, Snapped(it.Rect.bottom()));
        b.Items.push_back(std::move(it));
    });
    FCurrentBand = band;
    SetSelection({ref});
    return ref;
}

// Takes the list by value because it is sorted here and the caller may pass Selection(), which is
// emptied below. Each item must be named once. The references are checked before the first change.
// With items 1 and 3 chosen, 3 goes first; the other way round it would have become item 2.
void TReportDesign::RemoveItems(QList<TItemRef> items)
{
    if (items.isEmpty())
        return;
    for (const TItemRef& r : items)
        CheckRef(r);
    // From the back, so that the indexes still left stay right.
    std::sort(items.begin(), items.end(), [](const TItemRef& a, const TItemRef& b) {
        return a.Band != b.Band ? a.Band > b.Band : a.Item > b.Item;
    });
    FSelection.clear();
    Change(QStringLiteral("Slett"), [&](TReportLayout& l) {
        for (const TItemRef& r : items)
            l.Bands[r.Band].Items.erase(l.Bands[r.Band].Items.begin() + r.Item);
    });
    // Restore finds the selection already empty and so sees no difference to report.
    Q_EMIT SelectionChanged();
}

// Unlike a band, an item may be without a name; a name it does have must be free or its own. The
// whole item is replaced, so values must carry the properties that are to stay.
void TReportDesign::SetItem(TItemRef ref, const TReportItem& values)
{
    CheckRef(ref);
    const QString name = values.Name.trimmed();
    if (!name.isEmpty()) {
        const TReportItem* other = const_cast<TReportLayout&>(FLayout).FindItem(name);
        if ((other && other != Item(ref)) || FLayout.FindBand(name))
            throw Exception(QStringLiteral("Navnet %1 er brukt fra før").arg(name));
    }
    Change(QStringLiteral("Endre element"), [&](TReportLayout& l) {
        TReportItem& it = l.Bands[ref.Band].Items[ref.Item];
        it = values;
        it.Name = name;
        it.Rect = SnappedRect(values.Rect, values.Kind == TItemKind::Line);
    });
}

void TReportDesign::ChangeRects(const QList<TItemRef>& items, const QString& text, int mergeId,
                                const std::function<QRectF(const QRectF&)>& change)
{
    if (items.isEmpty())
        return;
    for (const TItemRef& r : items)
        CheckRef(r);
    Change(
        text,
        [&](TReportLayout& l) {
            for (const TItemRef& r : items) {
                TReportItem& it = l.Bands[r.Band].Items[r.Item];
                // Each result is snapped, so a move of 0.04 mm from 10.0 ends at 10.0 again.
                it.Rect = SnappedRect(change(it.Rect), it.Kind == TItemKind::Line);
            }
        },
        mergeId);
}

void TReportDesign::MoveItems(const QList<TItemRef>& items, QPointF deltaMm, int mergeId)
{
    ChangeRects(items, QStringLiteral("Flytt"), mergeId, [&](const QRectF& r) { return r.translated(deltaMm); });
}

void TReportDesign::ResizeItems(const QList<TItemRef>& items, QSizeF deltaMm, int mergeId)
{
    ChangeRects(items, QStringLiteral("Endre størrelse"), mergeId, [&](const QRectF& r) {
        return QRectF(r.topLeft(), r.size() + deltaMm);
    });
}

void TReportDesign::SetItemRect(TItemRef ref, const QRectF& rect)
{
    CheckRef(ref);
    Change(QStringLiteral("Flytt"), [&](TReportLayout& l) {
        TReportItem& it = l.Bands[ref.Band].Items[ref.Item];
        it.Rect = SnappedRect(rect, it.Kind == TItemKind::Line);
    });
}

void TReportDesign::Align(const QList<TItemRef>& items, TAlignKind kind)
{
    if (items.size() < 2)
        return;
    QList<QRectF> rects;
    for (const TItemRef& r : items) {
        CheckRef(r);
        rects << Item(r)->Rect;
    }
    const QList<QRectF> aligned = AlignedRects(rects, kind);
    Change(QStringLiteral("Juster"), [&](TReportLayout& l) {
        for (int i = 0; i < items.size(); ++i) {
            TReportItem& it = l.Bands[items[i].Band].Items[items[i].Item];
            it.Rect = SnappedRect(aligned[i], it.Kind == TItemKind::Line);
        }
    });
}

// The pointer goes into the layout and must not be kept over a change, which replaces the layout.
const TReportBand* TReportDesign::Band(int band) const
{
    return band >= 0 && band < int(FLayout.Bands.size()) ? &FLayout.Bands[band] : nullptr;
}

const TReportItem* TReportDesign::Item(TItemRef ref) const
{
    const TReportBand* b = Band(ref.Band);
    return b && ref.Item >= 0 && ref.Item < int(b->Items.size()) ? &b->Items[ref.Item] : nullptr;
}

void TReportDesign::CheckRef(TItemRef ref) const
{
    if (!Item(ref))
        throw Exception(QStringLiteral("Elementet finnes ikke lenger i rapportoppsettet"));
}

// Emits even when the band is the same, which callers that emptied the selection rely on. An index
// out of range gives -1.
void TReportDesign::SetCurrentBand(int band)
{
    FCurrentBand = Band(band) ? band : -1;
    Q_EMIT SelectionChanged();
}

// Drops references that do not exist and duplicates but keeps the order, as the first one is the
// reference for Align. An unchanged choice emits nothing, so listeners that set it again cause no
// loop.
void TReportDesign::SetSelection(const QList<TItemRef>& items)
{
    QList<TItemRef> valid;
    for (const TItemRef& r : items)
        if (Item(r) && !valid.contains(r))
            valid << r;
    if (valid == FSelection)
        return;
    FSelection = valid;
    if (!valid.isEmpty())
        FCurrentBand = valid.first().Band;
    Q_EMIT SelectionChanged();
}

// A host dataset hides a layout dataset of the same name, whatever its case; Fields searches in
// the same order.
QStringList TReportDesign::DataSetNames() const
{
    QStringList names;
    for (const TDataSet* d : FHostDataSets)
        names << d->objectName();
    for (const TReportDataSetDef& d : FLayout.DataSets)
        if (!names.contains(d.Name, Qt::CaseInsensitive))
            names << d.Name;
    return names;
}

// Does not raise for a dataset that cannot be read: the message is kept once in FFieldErrors and
// the list comes back empty. An unknown name gives an empty list too, without a message. A closed
// host dataset is opened and left open.
QStringList TReportDesign::Fields(const QString& dataSet)
{
    QStringList names;
    try {
        for (TDataSet* d : FHostDataSets) {
            if (d->objectName().compare(dataSet, Qt::CaseInsensitive) != 0)
                continue;
            if (!d->Active()) {
                try {
                    d->Open();
                } catch (const std::exception& e) {
                    Logger().LogError(e, QStringLiteral("Fields of the dataset {DataSet} could not be read"), {dataSet});
                    throw Exception(QStringLiteral("Klarte ikke å lese feltene i datasettet %1").arg(dataSet));
                }
            }
            for (const TField* f : d->Fields())
                names << f->FieldName();
            return names;
        }
        for (const TReportDataSetDef& d : FLayout.DataSets)
            if (d.Name.compare(dataSet, Qt::CaseInsensitive) == 0)
                return LayoutDataSetFields(d, FConnection);
    } catch (const std::exception& e) {
        const QString text = ExceptionMessage(e);
        if (!FFieldErrors.contains(text))
            FFieldErrors << text;
    }
    return names;
}

} // namespace ostrel::report
