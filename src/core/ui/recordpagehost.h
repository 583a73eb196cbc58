// The pages of a record window's page control whose frames are made on the first visit of
// their page. A window hands the host its page table, one row per page; the host makes each
// frame when its page is first shown (or with the window, for frames needed from the start),
// gives it its component name (part of the rights data), and loads it for the current record
// on every visit and, while its page shows, whenever the record changes. Pages not shown are
// left (their lists closed) and read nothing until they are visited again.
//
//   new TRecordPageHost(ui->pcBottom,
//       {{.Page = "tsNotes", .Caption = "Notater", .FrameName = "fraNotes",
//         .Create = [](QWidget* page) { return CreateFrame<TfraNotes>(page); },
//         .Load = [](QWidget* f, const QVariant& key) { static_cast<TfraNotes*>(f)->Execute(key); }}});
//   ...
//   host->Load(recordKey); // when the record changes
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QTabWidget;
class QWidget;
class TDataSet;

struct TRecordPage {
    QString Page;      // component name of the page; the host makes the page when the page control has none
    QString Caption;   // tab caption of a page the host makes
    QString FrameName; // component name given to the frame; empty: the frame keeps its own
    int Position = -1; // where a page the host makes goes; -1: after the others
    // false: the page is left out (its frame's class is not in this program).
    bool Offered = true;
    bool MadeAtCreation = false;
    // Fills the page with widgets of the window's own on its first visit, before Create; the
    // window binds them and gives them their rights as it did its other widgets.
    std::function<void(QWidget* page)> Build;
    // Makes the frame on the page; a frame it places itself stays where it was put. Empty: the
    // page has no frame of its own and Load gets nullptr.
    std::function<QWidget*(QWidget* page)> Create;
    // Loads the shown page for the record's key.
    std::function<void(QWidget* frame, const QVariant& key)> Load;
    // Run when another page is shown, so that hidden pages read nothing: for a made frame, or
    // with nullptr for a page without a frame.
    std::function<void(QWidget* frame)> Leave;
    // A frame made again on every visit: freed when another page is shown.
    bool FreeOnLeave = false;
    // Run for a made frame after the record was saved (its pending rows are written; an
    // exception stops the save chain).
    std::function<void(QWidget* frame)> Save;
    // Run before the record's edit is cancelled (the record window's Cancel runs it): for a
    // made frame, or with nullptr for a page without a frame.
    std::function<void(QWidget* frame)> Cancel;
    // Whether the tab shows now; empty: always. Asked again by UpdateVisibility().
    std::function<bool()> Visible;
    // The list the window's record commands act on while the page shows.
    std::function<TDataSet*(QWidget* frame)> DataSet;
};

namespace ostrel::ui {
// Fills a page of a window made before (a page shown for the first time) through build, and
// gives what it made what the window's creation gave its other widgets: binding, grid
// commands, kept layouts and rights. Before the window's creation ends, its creation does that.
void BuildPageLate(QWidget* page, const std::function<void(QWidget* page)>& build);
} // namespace ostrel::ui

class TRecordPageHost : public QObject {
    Q_OBJECT
public:
    // FollowPages: the host loads the page the user turns to by itself; a window that must run
    // its own page switch first passes false and calls Reload() from it.
    TRecordPageHost(QTabWidget* pages, QList<TRecordPage> rows, bool followPages = true);

    QTabWidget* PageControl() const { return FPages; }
    const QList<TRecordPage>& Rows() const { return FRows; }
    bool HasPage(const QString& page) const;
    // The page of a row, by component name.
    QWidget* Page(const QString& page) const;
    // The frame of a page (of that component name when the page holds several); nullptr before
    // the page's first visit.
    QWidget* Frame(const QString& page, const QString& frameName = QString()) const;
    QString ShownPage() const;
    // The first list the shown page's frames name for the record commands; nullptr when none.
    TDataSet* ShownDataSet() const;

    // Asked on every load instead of the key last given to Load().
    void SetKeySource(std::function<QVariant()> source) { FKeySource = std::move(source); }
    QVariant Key() const { return FKeySource ? FKeySource() : FKey; }
    // Makes what a page holds (its widgets and frames) now, without loading it; for a window
    // that reads its page's widgets in its own page switch before Reload().
    void MakePage(const QString& page);
    // The record changed (or is to be read again): loads the shown page for it.
    void Load(const QVariant& key);
    void Reload();
    void UpdateVisibility();
    // The frames' own save and cancel, in page order, for the frames that exist (the cancel
    // also for the pages without a frame).
    void SaveFrames();
    void CancelFrames();
    // The window cancels the frames itself when this dataset's edit is cancelled (in its
    // BeforeCancel): the record window's Cancel of that dataset leaves them to it.
    void SetCancelledWith(TDataSet* dataSet) { FCancelledWith = dataSet; }
    TDataSet* CancelledWith() const { return FCancelledWith; }

signals:
    void FrameMade(const QString& page, QWidget* frame);
    // The shown page was loaded with its frame (nullptr for a page without one).
    void PageLoaded(const QString& page, QWidget* frame);

private:
    QWidget* Make(int row);
    QTabWidget* FPages;
    QList<TRecordPage> FRows;
    QList<QPointer<QWidget>> FFrames; // by row
    QList<bool> FBuilt;               // by row: Build has run
    std::function<QVariant()> FKeySource;
    QVariant FKey;
    TDataSet* FCancelledWith = nullptr;
};
