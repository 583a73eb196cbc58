#include "core/report/reportengine.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/formatfloat.h"

#include <QFileInfo>
#include <optional>
#include <utility>
#include <deque>
#include <functional>

namespace ostrel::report {

struct TReportEngine::TCompiledItem {
    const TReportItem* Item = nullptr;
    std::unique_ptr<TExpression> Value; // Field and Expression
    std::unique_ptr<TExpression> PrintIf;
    int Font = 0;
    int Flags = 0;
    int Image = -1;                   // a picture of the layout or the logo
    TDataSet* ImageDataSet = nullptr; // a picture from a field
    QString ImageField;
    // A width-fitted field picture, decoded to measure the band, kept for drawing it.
    QImage Measured;
    bool HasMeasured = false;
};

struct TReportEngine::TCompiledBand {
    const TReportBand* Band = nullptr;
    TDataSet* DataSet = nullptr;
    std::vector<TCompiledItem> Items;
    std::unique_ptr<TExpression> PrintIf;
    std::unique_ptr<TExpression> GroupKey;
    std::vector<TExpression*> Aggregates;
    int ShadePage = 0; // the page the shading counts on, and the records printed on it
    int ShadeRow = 0;
    std::optional<quint32> ShadeFill; // the shade read from its hexadecimal text once

    void Accumulate(const TEvalContext& ctx)
    {
        for (TExpression* e : Aggregates)
            e->Accumulate(ctx);
    }
    void Reset()
    {
        for (TExpression* e : Aggregates)
            e->ResetAggregates();
    }
};

struct TReportEngine::TLevel {
    TCompiledBand* Detail = nullptr;
    TDataSet* DataSet = nullptr;
    std::vector<TCompiledBand*> Headers; // outer group first
    std::vector<TCompiledBand*> Footers; // per header, may be null
    std::vector<TCompiledBand*> Accumulators;
    // Page footers count a record once it stands on their page, after it has printed.
    std::vector<TCompiledBand*> PageAccumulators;
    std::vector<TLevel> Subs;
};

struct TReportEngine::TRun {
    TReportDocument Doc;
    std::deque<TCompiledBand> Bands;
    std::vector<TCompiledBand*> Titles, PageHeaders, ColumnHeaders, PageFooters, Summaries;
    TLevel Main;
    double Y = 0;
    double PageBottom = 0;
    double FooterHeight = 0;
    int PageNumber = 0;
    bool BodyOnPage = false;
    bool InFrame = false;
    TEvalContext Ctx; // made once; the page number follows the pages
};

TReportEngine::TReportEngine(TReportLayout layout) : FLayout(std::move(layout)) {}

TReportEngine::~TReportEngine() = default;

void TReportEngine::AddDataSet(TDataSet* dataSet, const QString& name)
{
    FHostDataSets.insert((name.isEmpty() ? dataSet->objectName() : name).toLower(), dataSet);
}

TDataSet* TReportEngine::DataSet(const QString& name) const
{
    for (const auto& ds : FOwnDataSets)
        if (ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return ds.get();
    return FHostDataSets.value(name.toLower()).data();
}

void TReportEngine::SetParamValue(const QString& name, const QVariant& value)
{
    FParamValues.insert(name.toLower(), value);
}

QList<TReportParamDef> TReportEngine::PromptParams() const
{
    QList<TReportParamDef> out;
    for (const TReportDataSetDef& ds : FLayout.DataSets)
        for (const TReportParamDef& p : ds.Params)
            if (p.Prompt)
                out << p;
    return out;
}

namespace {

QVariant TypedValue(const QString& type, const QVariant& value)
{
    if (value.isNull())
        return value;
    const QString text = value.toString().trimmed();
    if (type == QStringLiteral("integer"))
        return text.isEmpty() ? QVariant() : QVariant(text.toLongLong());
    if (type == QStringLiteral("number"))
        return text.isEmpty() ? QVariant() : QVariant(TCurrency::Parse(text).ToPlainString());
    if (type == QStringLiteral("date") || type == QStringLiteral("datetime")) {
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return value;
        for (const QString& f : {QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("dd.MM.yyyy"),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
            const QDateTime d = QDateTime::fromString(text, f);
            if (d.isValid())
                return type == QStringLiteral("date") ? QVariant(d.date()) : QVariant(d);
        }
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return value;
}

} // namespace

void TReportEngine::OpenDataSets()
{
    FOwnDataSets.clear();
    for (const TReportDataSetDef& def : FLayout.DataSets) {
        auto ds = std::make_unique<TDataSet>(nullptr, def.Name);
        ds->SetConnectionName(FConnectionName.isEmpty() ? ostrel::db::kMainConnection : FConnectionName);
        ds->SetSQL(def.SQL);
        for (const TReportParamDef& p : def.Params)
            if (TParam* param = ds->FindParam(p.Name)) {
                const auto given = FParamValues.constFind(p.Name.toLower());
                param->SetValue(TypedValue(p.Type, given != FParamValues.cend() ? *given : QVariant(p.Value)));
            }
        // Parameters the layout does not declare may still come from the host.
        for (TParam* param : ds->Params())
            if (!param->Bound() && FParamValues.contains(param->Name().toLower()))
                param->SetValue(FParamValues.value(param->Name().toLower()));
        FOwnDataSets.push_back(std::move(ds));
    }
    for (size_t i = 0; i < FOwnDataSets.size(); ++i) {
        const TReportDataSetDef& def = FLayout.DataSets[i];
        if (def.Master.isEmpty())
            continue;
        TDataSet* master = DataSet(def.Master);
        if (!master)
            throw Exception(QStringLiteral("Rapporten %1: datasettet %2 har ukjent hoveddatasett %3")
                                .arg(FLayout.Title, def.Name, def.Master));
        FOwnDataSets[i]->SetMaster(master, def.MasterFields);
    }
    // Masters first, so that details open with their master's current record.
    for (auto& ds : FOwnDataSets)
        if (!ds->Master())
            ds->Open();
    for (auto& ds : FOwnDataSets)
        if (ds->Master() && !ds->Active())
            ds->Open();
    FOpened = true;
}

TDataSet* TReportEngine::Resolve(const QString& dataSetName, const QString& fieldName, TDataSet* own) const
{
    if (!dataSetName.isEmpty())
        return DataSet(dataSetName);
    if (own && own->FindField(fieldName))
        return own;
    for (const auto& ds : FOwnDataSets)
        if (ds->FindField(fieldName))
            return ds.get();
    for (const auto& ds : FHostDataSets)
        if (ds && ds->FindField(fieldName))
            return ds.data();
    return nullptr;
}

const TEvalContext& TReportEngine::Context(TRun& run) const
{
    run.Ctx.PageNumber = run.PageNumber;
    return run.Ctx;
}

void TReportEngine::Compile(TRun& run)
{
    const auto compile = [&](const QString& text, TDataSet* own) -> std::unique_ptr<TExpression> {
        if (text.trimmed().isEmpty())
            return nullptr;
        auto e = TExpression::Parse(text);
        e->Bind([this, own](const QString& ds, const QString& f) { return Resolve(ds, f, own); });
        return e;
    };
    int logoImage = -1;
    for (const TReportBand& b : FLayout.Bands) {
        TCompiledBand& cb = run.Bands.emplace_back();
        cb.Band = &b;
        cb.DataSet = b.DataSet.isEmpty() ? nullptr : DataSet(b.DataSet);
        if (!b.DataSet.isEmpty() && !cb.DataSet)
            throw Exception(QStringLiteral("Rapporten %1: datasettet %2 finnes ikke").arg(FLayout.Title, b.DataSet));
        cb.PrintIf = compile(b.PrintIf, cb.DataSet);
        cb.GroupKey = compile(b.Expression, cb.DataSet);
        for (const TReportItem& it : b.Items) {
            TCompiledItem& ci = cb.Items.emplace_back();
            ci.Item = &it;
            ci.PrintIf = compile(it.PrintIf, cb.DataSet);
            if (it.Kind == TItemKind::Field)
                ci.Value = compile(it.Field, cb.DataSet);
            else if (it.Kind == TItemKind::Expression)
                ci.Value = compile(it.Expression, cb.DataSet);
            else if (it.Kind == TItemKind::Barcode)
                ci.Value = !it.Expression.trimmed().isEmpty() ? compile(it.Expression, cb.DataSet) : compile(it.Field, cb.DataSet);
            ci.Font = run.Doc.FontIndex(it.Font);
            ci.Flags = (it.Align == THAlign::Left ? Qt::AlignLeft : it.Align == THAlign::Center ? Qt::AlignHCenter : Qt::AlignRight) |
                       (it.VAlign == TVAlign::Top ? Qt::AlignTop : it.VAlign == TVAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom) |
                       (it.WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
            if (it.Kind == TItemKind::Image) {
                if (it.ImageSource == QStringLiteral("company")) {
                    if (logoImage < 0 && !FLogo.isNull()) {
                        run.Doc.Images.push_back(FLogo);
                        logoImage = int(run.Doc.Images.size() - 1);
                    }
                    ci.Image = logoImage;
                } else if (it.ImageSource.startsWith(QStringLiteral("field:"))) {
                    const QString ref = it.ImageSource.mid(6);
                    const QString dsName = ref.contains(u'.') ? ref.section(u'.', 0, 0) : QString();
                    ci.ImageField = ref.section(u'.', -1);
                    ci.ImageDataSet = Resolve(dsName, ci.ImageField, cb.DataSet);
                } else if (!it.ImageData.isEmpty()) {
                    QImage image;
                    if (image.loadFromData(it.ImageData)) {
                        run.Doc.Images.push_back(image);
                        ci.Image = int(run.Doc.Images.size() - 1);
                    }
                }
            }
            if (ci.Value && ci.Value->HasAggregates())
                cb.Aggregates.push_back(ci.Value.get());
        }
        switch (b.Kind) {
        case TBandKind::Title: run.Titles.push_back(&cb); break;
        case TBandKind::PageHeader: run.PageHeaders.push_back(&cb); break;
        case TBandKind::ColumnHeader: run.ColumnHeaders.push_back(&cb); break;
        case TBandKind::PageFooter: run.PageFooters.push_back(&cb); break;
        case TBandKind::Summary: run.Summaries.push_back(&cb); break;
        default: break;
        }
    }
    // The levels: the first detail band is the report's, sub-details hang under their master.
    std::function<void(TLevel&, TCompiledBand*, bool)> build = [&](TLevel& level, TCompiledBand* detail, bool main) {
        level.Detail = detail;
        level.DataSet = detail ? detail->DataSet : nullptr;
        if (detail)
            level.Accumulators.push_back(detail);
        for (TCompiledBand& cb : run.Bands) {
            const TReportBand& b = *cb.Band;
            if (b.Kind == TBandKind::GroupHeader &&
                ((detail && b.Master.compare(detail->Band->Name, Qt::CaseInsensitive) == 0) || (main && b.Master.isEmpty()))) {
                level.Headers.push_back(&cb);
                TCompiledBand* footer = nullptr;
                for (TCompiledBand& f : run.Bands)
                    if (f.Band->Kind == TBandKind::GroupFooter && f.Band->Group.compare(b.Name, Qt::CaseInsensitive) == 0)
                        footer = &f;
                level.Footers.push_back(footer);
                if (footer)
                    level.Accumulators.push_back(footer);
            }
            if (detail && b.Kind == TBandKind::SubDetail && b.Master.compare(detail->Band->Name, Qt::CaseInsensitive) == 0)
                build(level.Subs.emplace_back(), &cb, false);
        }
        if (main) {
            for (TCompiledBand* s : run.Summaries)
                level.Accumulators.push_back(s);
            for (TCompiledBand* f : run.PageFooters)
                level.PageAccumulators.push_back(f);
        }
    };
    TCompiledBand* mainDetail = nullptr;
    for (TCompiledBand& cb : run.Bands)
        if (cb.Band->Kind == TBandKind::Detail) {
            mainDetail = &cb;
            break;
        }
    build(run.Main, mainDetail, true);
}

// The picture of a field item for the current record; a null picture when there is none or
// it cannot be read (a picture that cannot be read is left out, the report goes on).
QImage TReportEngine::FieldImage(const TCompiledItem& ci) const
{
    QImage image;
    const TField* f = ci.ImageDataSet->FindField(ci.ImageField);
    if (!f || f->IsNull())
        return image;
    // A text field names the picture's file; other fields hold the picture.
    const bool text = f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftMemo;
    if (text) {
        const QString file = f->AsString().trimmed();
        if (!QFileInfo::exists(file) || !PictureFileAllowed(file) || !image.load(file))
            return QImage();
    } else if (!image.loadFromData(f->AsBytes()))
        return QImage();
    return image;
}

bool TReportEngine::PictureFileAllowed(const QString& fileName) const
{
    if (!FPictureFoldersSet)
        return true;
    // The file's real place (links and ".." resolved) must lie under one of the folders.
    const QString real = QFileInfo(fileName).canonicalFilePath();
    if (real.isEmpty())
        return false;
    for (const QString& folder : FPictureFolders) {
        const QString root = QFileInfo(folder.trimmed()).canonicalFilePath();
        if (!folder.trimmed().isEmpty() && !root.isEmpty() && real.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

double TReportEngine::BandHeight(TRun& run, TCompiledBand& band)
{
    const TReportBand& b = *band.Band;
    double height = -1;
    for (TCompiledItem& ci : band.Items) {
        const TReportItem& it = *ci.Item;
        ci.HasMeasured = false;
        ci.Measured = QImage();
        if (it.Kind != TItemKind::Image || !it.FitWidth || !it.Enabled || it.Rect.width() <= 0 ||
            (ci.PrintIf && !ci.PrintIf->Evaluate(Context(run)).ToBool()))
            continue;
        if (ci.ImageDataSet) {
            ci.Measured = FieldImage(ci);
            ci.HasMeasured = true;
        }
        const QSize size = ci.ImageDataSet ? ci.Measured.size() : ci.Image >= 0 ? run.Doc.Images[size_t(ci.Image)].size() : QSize();
        if (size.width() <= 0 || size.height() <= 0)
            continue;
        const double below = b.Height - it.Rect.bottom();
        height = std::max(height, it.Rect.top() + it.Rect.width() * size.height() / size.width() + std::max(below, 0.0));
    }
    return height < 0 ? b.Height : height;
}

QString TReportEngine::ValueText(const TEvalContext& ctx, TCompiledItem& ci)
{
    const TReportItem& it = *ci.Item;
    const TReportValue v = ci.Value->Evaluate(ctx);
    if (!it.Format.isEmpty() && v.kind == TReportValue::Number)
        return FormatFloat(it.Format, v.number);
    if (!it.Format.isEmpty() && v.kind == TReportValue::DateTime)
        return FormatDateTime(it.Format, v.dateTime);
    return v.ToText();
}

void TReportEngine::EmitBand(TRun& run, TCompiledBand& band, double top, double height)
{
    const TEvalContext& ctx = Context(run);
    auto& ops = run.Doc.Pages.back().Ops;
    const double left = FLayout.MarginLeft;
    if (!band.Band->Shade.isEmpty()) {
        if (band.ShadePage != run.PageNumber) {
            band.ShadePage = run.PageNumber;
            band.ShadeRow = 0;
        }
        if (band.ShadeRow++ % 2 == 1) {
            TDrawOp op;
            op.kind = TDrawOp::Rect;
            if (!band.ShadeFill)
                band.ShadeFill = 0xFF000000u | band.Band->Shade.toUInt(nullptr, 16);
            op.fill = *band.ShadeFill;
            op.pen = 0;
            op.rect = QRectF(left, top, FLayout.PaperSize().width() - FLayout.MarginLeft - FLayout.MarginRight, height);
            ops.push_back(std::move(op));
        }
    }
    for (TCompiledItem& ci : band.Items) {
        const TReportItem& it = *ci.Item;
        if (!it.Enabled || (ci.PrintIf && !ci.PrintIf->Evaluate(ctx).ToBool()))
            continue;
        TDrawOp op;
        op.rect = it.Rect.translated(left, top);
        op.rotation = qint16(it.Rotation);
        op.font = ci.Font;
        op.flags = ci.Flags;
        switch (it.Kind) {
        case TItemKind::Label: op.text = it.Text; break;
        case TItemKind::Field:
        case TItemKind::Expression: op.text = ValueText(ctx, ci); break;
        case TItemKind::Barcode:
            op.kind = TDrawOp::Barcode;
            op.text = ci.Value ? ValueText(ctx, ci).trimmed() : it.Text;
            op.symbology = it.Symbology;
            op.showText = it.ShowText;
            if (op.text.isEmpty())
                continue;
            break;
        case TItemKind::Image: {
            op.kind = TDrawOp::Image;
            op.image = ci.Image;
            // A picture bound to a text field whose name holds "128" is that text as a Code 128
            // barcode, as tall as the item.
            if (ci.ImageDataSet && ci.ImageField.contains(QStringLiteral("128"))) {
                const TField* f = ci.ImageDataSet->FindField(ci.ImageField);
                if (f && (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftMemo)) {
                    op.kind = TDrawOp::Barcode;
                    op.text = f->AsString().trimmed();
                    op.symbology = QStringLiteral("code128");
                    op.showText = true;
                    if (op.text.isEmpty())
                        continue;
                    break;
                }
            }
            if (ci.ImageDataSet) {
                QImage image = ci.HasMeasured ? std::exchange(ci.Measured, QImage()) : FieldImage(ci);
                ci.HasMeasured = false;
                if (image.isNull())
                    continue;
                run.Doc.Images.push_back(std::move(image));
                op.image = int(run.Doc.Images.size() - 1);
            }
            if (op.image < 0)
                continue;
            if (it.FitWidth) {
                const QImage& image = run.Doc.Images[size_t(op.image)];
                op.rect.setHeight(op.rect.width() * image.height() / std::max(image.width(), 1));
            } else if (it.KeepAspect) {
                const QImage& image = run.Doc.Images[size_t(op.image)];
                QSizeF s = QSizeF(image.size()).scaled(op.rect.size(), Qt::KeepAspectRatio);
                op.rect = QRectF(op.rect.topLeft(), s);
            }
            break;
        }
        case TItemKind::Line:
        case TItemKind::Rect:
            op.kind = it.Kind == TItemKind::Line ? TDrawOp::Line : TDrawOp::Rect;
            op.pen = it.PenWidth;
            break;
        }
        ops.push_back(std::move(op));
    }
}

bool TReportEngine::PrintBand(TRun& run, TCompiledBand& band, bool allowBreak)
{
    const TReportBand& b = *band.Band;
    if (!b.Enabled || b.Height <= 0)
        return false;
    if (band.PrintIf && !band.PrintIf->Evaluate(Context(run)).ToBool())
        return false;
    const double height = BandHeight(run, band);
    if (allowBreak) {
        const bool forced = b.NewPage && run.BodyOnPage;
        if (forced || (run.Y + height > run.PageBottom && run.BodyOnPage))
            NewPage(run);
        run.BodyOnPage = true;
    }
    EmitBand(run, band, run.Y, height);
    run.Y += height;
    return true;
}

void TReportEngine::NewPage(TRun& run)
{
    if (!run.Doc.Pages.empty())
        FinishPage(run, false);
    run.Doc.Pages.emplace_back();
    run.Doc.Pages.back().Ops.reserve(run.Doc.Pages.size() > 1 ? run.Doc.Pages[run.Doc.Pages.size() - 2].Ops.size() : 64);
    ++run.PageNumber;
    run.Y = FLayout.MarginTop;
    run.BodyOnPage = false;
    run.InFrame = true;
    if (run.PageNumber > 1 || FLayout.FirstPageHeader)
        for (TCompiledBand* b : run.PageHeaders)
            PrintBand(run, *b, false);
    if (run.PageNumber == 1)
        for (TCompiledBand* b : run.Titles)
            PrintBand(run, *b, false);
    for (TCompiledBand* b : run.ColumnHeaders)
        PrintBand(run, *b, false);
    run.InFrame = false;
}

void TReportEngine::FinishPage(TRun& run, bool last)
{
    if (last && !FLayout.LastPageFooter)
        return;
    run.Y = FLayout.PaperSize().height() - FLayout.MarginBottom - run.FooterHeight;
    for (TCompiledBand* b : run.PageFooters) {
        PrintBand(run, *b, false);
        b->Reset();
    }
}

void TReportEngine::PrintLevel(TRun& run, TLevel& level)
{
    TDataSet* ds = level.DataSet;
    if (!level.Detail) {
        // No detail band: the report's bands print as over one record.
        for (TCompiledBand* acc : level.Accumulators)
            acc->Accumulate(Context(run));
        for (TCompiledBand* acc : level.PageAccumulators)
            acc->Accumulate(Context(run));
        return;
    }
    if (!ds->Active() || ds->IsEmpty())
        return;
    const size_t n = level.Headers.size();
    std::vector<QString> keys(n);
    const auto key = [&](size_t i) { return level.Headers[i]->GroupKey->Evaluate(Context(run)).ToText(); };
    const auto openGroups = [&](size_t from) {
        for (size_t j = from; j < n; ++j) {
            keys[j] = key(j);
            if (level.Footers[j])
                level.Footers[j]->Reset();
            level.Headers[j]->Reset();
            PrintBand(run, *level.Headers[j]);
        }
    };
    const auto closeGroups = [&](size_t downTo) {
        for (size_t j = n; j-- > downTo;)
            if (level.Footers[j])
                PrintBand(run, *level.Footers[j]);
    };
    ds->First();
    openGroups(0);
    for (;;) {
        const TEvalContext& ctx = Context(run);
        for (TCompiledBand* acc : level.Accumulators)
            acc->Accumulate(ctx);
        PrintBand(run, *level.Detail);
        for (TCompiledBand* acc : level.PageAccumulators)
            acc->Accumulate(ctx);
        for (TLevel& sub : level.Subs)
            PrintLevel(run, sub);
        ds->Next();
        if (ds->Eof()) {
            closeGroups(0);
            return;
        }
        size_t changed = n;
        for (size_t i = 0; i < n; ++i)
            if (key(i) != keys[i]) {
                changed = i;
                break;
            }
        if (changed < n) {
            // Footers print with their group's last record current.
            ds->Prior();
            closeGroups(changed);
            ds->Next();
            openGroups(changed);
        }
    }
}

TReportDocument TReportEngine::Prepare()
{
    if (!FOpened)
        OpenDataSets();
    TRun run;
    run.Doc.Title = FTitle.isEmpty() ? FLayout.Title : FTitle;
    run.Doc.PaperSize = FLayout.PaperSize();
    run.Doc.Landscape = FLayout.Landscape;
    run.Doc.PreviewThumbs = FLayout.PreviewThumbs;
    run.Doc.PreviewSearch = FLayout.PreviewSearch;
    run.Doc.PreviewZoom = FLayout.PreviewZoom;
    run.Ctx.ReportTitle = run.Doc.Title;
    run.Ctx.Now = FNow.isValid() ? FNow : QDateTime::currentDateTime();
    run.Ctx.Variable = [this](const QString& name) { return FParamValues.value(name.toLower()); };
    Compile(run);
    for (TCompiledBand* b : run.PageFooters)
        if (b->Band->Enabled)
            run.FooterHeight += b->Band->Height;
    run.PageBottom = FLayout.PaperSize().height() - FLayout.MarginBottom - run.FooterHeight;
    if (!FLayout.PrintIfEmpty && run.Main.DataSet && (!run.Main.DataSet->Active() || run.Main.DataSet->IsEmpty()))
        return std::move(run.Doc);
    NewPage(run);
    if (!run.Main.Detail) {
        PrintLevel(run, run.Main);
        for (TLevel& sub : run.Main.Subs)
            PrintLevel(run, sub);
    } else {
        PrintLevel(run, run.Main);
    }
    for (TCompiledBand* b : run.Summaries)
        PrintBand(run, *b);
    FinishPage(run, true);
    return std::move(run.Doc);
}

} // namespace ostrel::report
