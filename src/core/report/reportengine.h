// The banded report engine: runs a layout over its datasets and lays out the pages.
//
//   TReportEngine engine(ParseLayout(text));
//   engine.AddDataSet(&qryVarer);            // a dataset of the host, found by its name
//   engine.SetParamValue("FraVare", "1000"); // parameters of the layout's own datasets
//   TReportDocument doc = engine.Prepare();  // opens the layout's datasets, lays out pages
//   doc.SaveToPdf(file);
//
// Per page: page header (on the first page unless switched off), column header, then the
// title (first page), the detail records with their group headers and footers and the
// sub-details under each record, the summary at the end and the page footer at the bottom
// (on the last page unless switched off). A band that does not fit goes to the next page.
// A report without a detail band prints its bands once, as over one record.
#pragma once

#include "core/report/reportdocument.h"
#include "core/report/reportexpression.h"
#include "core/report/reportlayout.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <memory>

class TDataSet;

namespace ostrel::report {

class TReportEngine {
public:
    explicit TReportEngine(TReportLayout layout);
    ~TReportEngine();
    TReportEngine(const TReportEngine&) = delete;
    TReportEngine& operator=(const TReportEngine&) = delete;

    TReportLayout& Layout() { return FLayout; }

    // A dataset of the host, addressed in the layout by name (its objectName when name is empty).
    void AddDataSet(TDataSet* dataSet, const QString& name = QString());
    // A dataset by name: the host's or one of the layout's own (after OpenDataSets).
    TDataSet* DataSet(const QString& name) const;
    // Connection of the layout's own datasets; the main connection when empty.
    void SetConnectionName(const QString& name) { FConnectionName = name; }
    // Value of a parameter of the layout's datasets, by parameter name; wins over the
    // layout's own value. Also readable in expressions by name.
    void SetParamValue(const QString& name, const QVariant& value);
    // The parameters the layout asks the user for (prompt=yes), in layout order.
    QList<TReportParamDef> PromptParams() const;

    void SetTitle(const QString& title) { FTitle = title; }
    const QString& Title() const { return FTitle; }
    void SetCompanyLogo(const QImage& logo) { FLogo = logo; }
    // The folders a picture named by a text field may be read from (the picture and document
    // folders of the settings) when the layout is data that users edit; a file outside them
    // prints no picture. Not set: the program's own layouts, any file is read.
    void SetPictureFolders(const QStringList& folders) { FPictureFolders = folders; FPictureFoldersSet = true; }
    // The time printed by DATE, TIME and NOW; now when not set.
    void SetNow(const QDateTime& now) { FNow = now; }

    // Creates and opens the layout's own datasets (read-only, on the connection). Prepare
    // calls it when it has not been called.
    void OpenDataSets();
    // Lays out all pages. Raises Exception for a dataset that cannot be opened.
    TReportDocument Prepare();

private:
    struct TCompiledItem;
    struct TCompiledBand;
    struct TLevel;
    struct TRun;
    void Compile(TRun& run);
    void PrintLevel(TRun& run, TLevel& level);
    bool PrintBand(TRun& run, TCompiledBand& band, bool allowBreak = true);
    void EmitBand(TRun& run, TCompiledBand& band, double top, double height);
    // The band's height for the current record: that of its width-fitted pictures when they print.
    double BandHeight(TRun& run, TCompiledBand& band);
    QImage FieldImage(const TCompiledItem& ci) const;
    bool PictureFileAllowed(const QString& fileName) const;
    static QString ValueText(const TEvalContext& ctx, TCompiledItem& ci);
    void NewPage(TRun& run);
    void FinishPage(TRun& run, bool last);
    const TEvalContext& Context(TRun& run) const;
    TDataSet* Resolve(const QString& dataSetName, const QString& fieldName, TDataSet* own) const;

    TReportLayout FLayout;
    QString FConnectionName;
    QString FTitle;
    QImage FLogo;
    QStringList FPictureFolders;
    bool FPictureFoldersSet = false;
    QDateTime FNow;
    QHash<QString, QPointer<TDataSet>> FHostDataSets; // lower-case name
    std::vector<std::unique_ptr<TDataSet>> FOwnDataSets;
    QHash<QString, QVariant> FParamValues; // lower-case name
    bool FOpened = false;
};

} // namespace ostrel::report
