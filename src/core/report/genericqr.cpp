/*
 * Builds report layouts in code and runs them from a report window. GenericReportFrame gives the
 * page header and footer, ListReportLayout adds the bands for a list's columns, and TGenericQRForm
 * keeps such a layout together with its data sets. FormCreate completes the layout once with
 * company name, logo and article number formats; Prepare then has TReportEngine turn layout and
 * data into a document, which Preview shows and Print sends to a printer. Execute asks for the
 * selection before either of them, while ShowGrid shows the first data set in a grid instead.
 */
#include "core/report/genericqr.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/installationfacts.h"
#include "core/report/genericqrselection.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/ui/editmask.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericlistform.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace ostrel::report;
using ostrel::ui::Guarded;

namespace ostrel::report {

// Other functions here find items by these names and skip those they don't find, so a renamed item
// quietly loses its title, logo or move. Positions are in millimetres inside the margins: portrait
// A4 leaves 210 - 2 * 12.7 = 184.6, where the page number and the print time end. The upright
// label at 186 stands in the right margin.
TReportLayout GenericReportFrame()
{
    return ParseLayout(QStringLiteral(R"L(ostrel-rapport 1
report title="Tittel" page=A4 orientation=portrait margins="10 12.7 10 12.7"
band kind=pageheader name=qrbPageHeader height=10
  label name=qrlblTitle x=0 y=0 w=150 h=8 text="Tittel" font="DejaVu Sans 14 bold"
  expr name=sdPageNumber x=150 y=1 w=34.6 h=6 expr="'Side ' + STR(PAGENUMBER)" align=right font="DejaVu Sans 9"
  label name=qrlblOstrelFromKalvani x=186 y=0 w=6 h=70 text="O s t r e l    r a p p o r t" rotate=90 font="DejaVu Sans 8"
end
band kind=pagefooter name=qrbPageFooter height=12
  image name=qrImgLogoIcon x=0 y=1 w=10 h=10 source=company keepaspect=no
  label name=qrdbIn_Navn x=12.65 y=3 w=95 h=5 text="" font="DejaVu Sans 9"
  expr name=sdDateTime x=110 y=3 w=74.6 h=5 expr="'Utskrevet den ' + FORMATDATETIME('dd.mm.yyyy hh:nn', NOW)" align=right font="DejaVu Sans 8"
end
)L"));
}

// Widths are first counted in characters to settle orientation and scale, then each visible column
// gets a caption, a field and perhaps totals at the same x. Grouping works from
// list.GroupFields(), whether or not those columns are visible.
TReportLayout ListReportLayout(const TListDecl& list)
{
    TReportLayout layout = GenericReportFrame();
    layout.Title = list.Caption;
    if (TReportItem* title = layout.FindItem(QStringLiteral("qrlblTitle")))
        title->Text = list.Caption;
    QList<const TListColumn*> columns;
    int chars = 0;
    for (const TListColumn& c : list.Columns)
        if (c.Visible) {
            columns << &c;
            // A column without a width counts as 12 characters; the same 12 is used when it is
            // placed below, and the two must agree for the columns to fit the page.
            chars += c.Width > 0 ? c.Width : 12;
        }
    // About 1.9 mm a character at 9 points; a list too wide for portrait turns landscape and
    // then shrinks to the page.
    const double perChar = 1.9;
    double room = layout.PaperSize().width() - layout.MarginLeft - layout.MarginRight;
    // With 184.6 mm to fill, 97 characters (184.3 mm) stay in portrait and 98 (186.2 mm) turn the
    // page.
    if (chars * perChar > room) {
        layout.Landscape = true;
        // Read again now that Landscape is set. The frame's items were placed for portrait, so the
        // label goes back to 1.4 mm outside the margin, and the page number and print time keep
        // their widths but end at the new right edge.
        room = layout.PaperSize().width() - layout.MarginLeft - layout.MarginRight;
        if (TReportItem* label = layout.FindItem(QStringLiteral("qrlblOstrelFromKalvani")))
            label->Rect.moveLeft(room + 1.4);
        for (TReportBand& b : layout.Bands)
            for (TReportItem& it : b.Items)
                if (it.Name == QStringLiteral("sdPageNumber") || it.Name == QStringLiteral("sdDateTime"))
                    it.Rect.moveRight(room);
    }
    // Only shrinks, never widens. If room is 271.6 mm and the columns add up to 200 characters
    // (380 mm), scale is about 0.71 and a column of 20 characters gets 27.2 mm. The inner max
    // avoids dividing by zero when no column is visible.
    const double scale = std::min(1.0, room / std::max(1.0, chars * perChar));
    TReportBand header{TBandKind::ColumnHeader, QStringLiteral("qrbColumnHeader"), 6};
    TReportBand detail{TBandKind::Detail, QStringLiteral("qrbDetail"), 4.5};
    detail.DataSet = list.Name;
    TReportBand summary{TBandKind::Summary, QStringLiteral("qrbSummary"), 7};
    // A heading and a footer per group column, outermost first.
    std::vector<TReportBand> groupHeads, groupFeet;
    for (const QString& g : list.GroupFields()) {
        const TListColumn* c = list.Column(g);
        TReportBand head{TBandKind::GroupHeader, QStringLiteral("qrbGroup") + g, 7};
        head.Master = detail.Name;
        head.Expression = list.Name + u'.' + g;
        TReportItem text;
        text.Kind = TItemKind::Expression;
        text.Rect = QRectF(0, 1, 150, 5);
        QString heading = c->Caption.isEmpty() ? c->FieldName : c->Caption;
        // Quotes are doubled because the heading becomes a quoted string in the report expression.
        // The three values go in with one arg call, so a "%2" inside a caption is printed and not
        // replaced.
        text.Expression = QStringLiteral("'%1: ' + %2.%3").arg(heading.replace(u'\'', QStringLiteral("''")), list.Name, g);
        text.Font = {QStringLiteral("DejaVu Sans"), 9, true};
        head.Items.push_back(text);
        groupHeads.push_back(head);
        TReportBand foot{TBandKind::GroupFooter, QStringLiteral("qrbGroupFoot") + g, 6};
        // Ties the footer to its own heading by name, so the two must keep matching names when
        // groups are nested.
        foot.Group = head.Name;
        groupFeet.push_back(foot);
    }
    double x = 0;
    bool anySummary = false;
    for (const TListColumn* c : columns) {
        const double w = (c->Width > 0 ? c->Width : 12) * perChar * scale;
        TReportItem caption;
        // The missing millimetre is the gap to the next column.
        caption.Rect = QRectF(x, 0, w - 1, 5);
        caption.Text = c->Caption.isEmpty() ? c->FieldName : c->Caption;
        caption.Font = {QStringLiteral("DejaVu Sans"), 9, true};
        TReportItem field;
        field.Kind = TItemKind::Field;
        field.Rect = QRectF(x, 0, w - 1, 4.5);
        field.Field = list.Name + u'.' + c->FieldName;
        field.Format = c->Format;
        field.Font = {QStringLiteral("DejaVu Sans"), 9};
        const THAlign align = c->Alignment & Qt::AlignRight ? THAlign::Right
                              : c->Alignment & Qt::AlignHCenter ? THAlign::Center
                                                                : THAlign::Left;
        caption.Align = field.Align = align;
        header.Items.push_back(caption);
        detail.Items.push_back(field);
        // The total takes the column's x, width and alignment, so it lines up under the figures it
        // adds up.
        if (c->Summary != TListSummary::None) {
            TReportItem total;
            total.Kind = TItemKind::Expression;
            total.Rect = QRectF(x, 1, w - 1, 5);
            total.Font = {QStringLiteral("DejaVu Sans"), 9, true};
            total.Align = align;
            if (c->Summary == TListSummary::Count)
                total.Expression = QStringLiteral("'Antall: ' + STR(COUNT)");
            else {
                total.Expression = QStringLiteral("%1(%2)").arg(c->Summary == TListSummary::Sum ? QStringLiteral("SUM") : QStringLiteral("AVERAGE"), c->FieldName);
                total.Format = c->Format;
            }
            summary.Items.push_back(total);
            for (TReportBand& foot : groupFeet) {
                // Each group footer repeats the grand total's expression in italics instead of
                // bold.
                TReportItem sub = total;
                sub.Rect.moveTop(0.5);
                sub.Font.Bold = false;
                sub.Font.Italic = true;
                foot.Items.push_back(sub);
            }
            anySummary = true;
        }
        x += w;
    }
    TReportItem rule;
    rule.Kind = TItemKind::Line;
    // The line lies between the captions, which end at 5, and the band's lower edge at 6, and is
    // as long as all columns together.
    rule.Rect = QRectF(0, 5.5, x, 0);
    header.Items.push_back(rule);
    // Footers go in backwards so that groups close from the inside out: with groups A and B the
    // order is column header, A, B, detail, foot of B, foot of A, summary. Without any totals both
    // the footers and the summary are left out.
    layout.Bands.push_back(header);
    for (TReportBand& head : groupHeads)
        layout.Bands.push_back(head);
    layout.Bands.push_back(detail);
    if (anySummary)
        for (auto it = groupFeet.rbegin(); it != groupFeet.rend(); ++it)
            layout.Bands.push_back(*it);
    if (anySummary)
        layout.Bands.push_back(summary);
    return layout;
}

void InstallListPrinting()
{
    TfrmGenericListForm::SetListPrinter([](TfrmGenericListForm& window) {
        window.LoadRecords();
        std::unique_ptr<TGenericQRForm> report(CreateForm<TGenericQRForm>());
        // Must come before SetTitle, which writes into the layout and would have its text replaced
        // here.
        report->Report() = ListReportLayout(window.List());
        report->SetTitle(window.List().Caption.isEmpty() ? window.windowTitle() : window.List().Caption);
        // The data set still belongs to the list window; the report only borrows it, and Preview
        // returns before the report form is destroyed.
        report->AddDataSet(window.ListDataSet());
        report->Preview();
    });
}

} // namespace ostrel::report

// The button row and the grid start hidden and are shown only by ShowGrid. pnlOptions lies
// directly in pnlSelection, which matters to Execute's count of controls.
TGenericQRForm::TGenericQRForm(QWidget* parent) : TfrmGenericForm(parent), FLayout(GenericReportFrame())
{
    setObjectName(QStringLiteral("GenericQRForm"));
    setWindowTitle(QStringLiteral("GenericQRForm"));
    auto* layout = new QVBoxLayout(this);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    btnClose = new QPushButton(QStringLiteral("Lukk"), pnlTop);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    cxButton1 = new QPushButton(QStringLiteral("Åpne i Excel"), pnlTop);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    top->addWidget(btnClose);
    top->addWidget(cxButton1);
    top->addStretch();
    pnlTop->hide();
    layout->addWidget(pnlTop);
    pnlSelection = new QGroupBox(this);
    pnlSelection->setObjectName(QStringLiteral("pnlSelection"));
    auto* selection = new QVBoxLayout(pnlSelection);
    pnlOptions = new QWidget(pnlSelection);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    auto* options = new QHBoxLayout(pnlOptions);
    options->setContentsMargins(0, 0, 0, 0);
    cbPreview = new QCheckBox(QStringLiteral("&Vis på skjerm"), pnlOptions);
    cbPreview->setObjectName(QStringLiteral("cbPreview"));
    cbPreview->setChecked(true);
    options->addWidget(cbPreview);
    selection->addWidget(pnlOptions);
    layout->addWidget(pnlSelection);
    grGeneric = new TGrid(this, QStringLiteral("grGeneric"));
    viewGeneric = grGeneric->AddView(QStringLiteral("viewGeneric"));
    viewGeneric->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grGeneric->hide();
    layout->addWidget(grGeneric, 1);
    pmViewGeneric = new QMenu(this);
    pmViewGeneric->setObjectName(QStringLiteral("pmViewGeneric"));
    auto* excel = pmViewGeneric->addAction(QStringLiteral("Åpne i Excel..."));
    excel->setObjectName(QStringLiteral("pneiExcel1"));
    viewGeneric->SetPopupMenu(pmViewGeneric);

    // One handler for both the button and the popup menu, so they export the same grid in the same
    // way.
    const auto exportGrid = Guarded([this] {
        std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
        dialog->Execute(grGeneric);
    });
    connect(excel, &QAction::triggered, this, exportGrid);
    connect(cxButton1, &QPushButton::clicked, this, exportGrid);
    connect(btnClose, &QPushButton::clicked, this, Guarded([this] {
                // A modal window has to end with a result for ShowModal to return; otherwise it is
                // simply closed.
                if (IsModal())
                    SetModalResult(TModalResult::mrOk);
                else
                    close();
            }));
}

TGenericQRForm::~TGenericQRForm() = default;

// Sets both the document's title and the printed heading. Title() reads the heading first and
// falls back on the document's title in a layout without that label.
void TGenericQRForm::SetTitle(const QString& title)
{
    FLayout.Title = title;
    if (TReportItem* label = FLayout.FindItem(QStringLiteral("qrlblTitle")))
        label->Text = title;
}

QString TGenericQRForm::Title() const
{
    // FindItem is not const; the cast is only for the lookup, and nothing is changed through the
    // pointer.
    const TReportItem* label = const_cast<TReportLayout&>(FLayout).FindItem(QStringLiteral("qrlblTitle"));
    return label ? label->Text : FLayout.Title;
}

// Call before FormCreate first runs, since only the sets known then are connected to the
// reformatting. The form does not take ownership.
void TGenericQRForm::AddDataSet(TDataSet* dataSet)
{
    FExtraDataSets << dataSet;
}

// The form's own data sets come before the added ones, and GridDataSet takes the first, so an
// added set is shown in the grid only when the form has none itself.
QList<TDataSet*> TGenericQRForm::DataSets() const
{
    QList<TDataSet*> out = findChildren<TDataSet*>(QString(), Qt::FindDirectChildrenOnly);
    out << FExtraDataSets;
    return out;
}

TDataSet* TGenericQRForm::GridDataSet() const
{
    const QList<TDataSet*> sets = DataSets();
    return sets.isEmpty() ? nullptr : sets.first();
}

// Prepare, Execute and ShowGrid all call this, and the flag lets only the first call do the work.
// It is set before anything else, so a nested call returns at once.
void TGenericQRForm::FormCreate()
{
    if (FFrameDone)
        return;
    FFrameDone = true;
    TfrmGenericForm::FormCreate();
    VaEditMask = InstallationFacts().VaIdMask;
    // The form is the connection's context, so a data set that outlives it no longer calls into
    // it.
    for (TDataSet* ds : DataSets())
        connect(ds, &TDataSet::dataReset, this, [this] { FormatArticleNumbers(); });
    FormatArticleNumbers();
    TReportItem* logo = FLayout.FindItem(QStringLiteral("qrImgLogoIcon"));
    TReportItem* name = FLayout.FindItem(QStringLiteral("qrdbIn_Navn"));
    // Company name and logo are extras: an error while reading them must not stop the report, so
    // the handler at the end drops the logo and moves the name into its place.
    try {
        if (dmDataModul && dmDataModul->Innstillinger && dmDataModul->Innstillinger->Active() && name)
            if (const TField* f = dmDataModul->Innstillinger->FindField(QStringLiteral("In_Firmanavn")))
                name->Text = f->AsString();
        if (!logo)
            return;
        QImage image;
        if (dmDataModul)
            image.loadFromData(dmDataModul->CompanyIcon());
        // Also the case when there is no data module or the icon can't be read, since image is
        // then still empty.
        if (image.height() < 1) {
            logo->Enabled = false; // the company name keeps its place
            return;
        }
        // The logo keeps its height and takes the picture's proportions; the name follows it.
        logo->Rect.setWidth(logo->Rect.height() * image.width() / image.height());
        // The rectangle already has the picture's shape: a 300 x 100 picture at height 10 gets a
        // width of 30.
        logo->KeepAspect = false;
        logo->Enabled = true;
        FLogo = image;
        // Keeps the frame's gap between logo and name: from 10 and 12.65 to, for a logo 30 wide,
        // 30 and 32.65.
        if (name)
            name->Rect.moveLeft(logo->Rect.right() + 2.65);
    } catch (const std::exception&) {
        if (logo)
            logo->Enabled = false;
        if (name)
            name->Rect.moveLeft(2.65);
    }
}

// Display only, the stored values stay as they are. One kind of installation groups the characters
// through OnGetText, the others use the edit mask, which FormCreate must have read into VaEditMask
// first.
void TGenericQRForm::FormatArticleNumbers()
{
    const bool grouped = InstallationFacts().IsFennik;
    for (TDataSet* ds : DataSets())
        for (TField* f : ds->Fields()) {
            if (grouped && ostrel::ui::IsArticleNumberGroupField(f->FieldName())) {
                // Reports group 9, 11 and 12 characters; 10 characters print as they are.
                f->OnGetText = [](const QVariant& v) {
                    // A null value is handled as an empty text.
                    const QString s = v.isNull() ? QString() : v.toString();
                    return s.size() == 10 ? s : ostrel::ui::GroupedArticleNumber(s);
                };
            } else if (!grouped && ostrel::ui::IsArticleNumberMaskField(f->FieldName())) {
                f->EditMask = VaEditMask;
            }
        }
}

// FormCreate comes first so that the engine gets a layout with logo and company name in place. The
// data sets are handed over in DataSets() order.
TReportDocument TGenericQRForm::Prepare()
{
    FormCreate();
    TReportEngine engine(FLayout);
    for (TDataSet* ds : DataSets())
        engine.AddDataSet(ds);
    engine.SetTitle(Title());
    if (!FLogo.isNull())
        engine.SetCompanyLogo(FLogo);
    return engine.Prepare();
}

// format needs a %1 for the title. Everything thrown here is swallowed, because the report has
// already been shown or printed and a failed log entry must not turn that into an error.
void TGenericQRForm::LogRun(const QString& format, bool withClient)
{
    try {
        if (!dmDataModul)
            return;
        // The limit is for the whole message: "Rapport kjørt: " takes 15 characters and leaves 240
        // for the title.
        const QString message = format.arg(Title()).left(255).trimmed();
        dmDataModul->LogToErrorLog(message, withClient ? dmDataModul->TerminalServerClientName() : QString());
    } catch (...) {
    }
}

void TGenericQRForm::Preview()
{
    TfrmReportPreview preview(Prepare(), this);
    preview.setWindowTitle(Title());
    preview.FormCreate();
    // A zero timer fires once ShowModal's event loop runs, when the window has its real size to
    // fit the page to. Called directly here, FitPage would work from the size before showing.
    QTimer::singleShot(0, &preview, [&preview] { preview.FitPage(); });
    preview.ShowModal();
    // Reached when the preview has been closed, so both the log entry and the signal come after
    // the user is done with it.
    LogRun(QStringLiteral("Rapport kjørt: %1"), true);
    Q_EMIT Previewed();
}

void TGenericQRForm::Print()
{
    const TReportDocument doc = Prepare();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Title());
    // When the printer choice is turned down, nothing is printed or logged and Printed is not
    // sent.
    if (!DefaultPrinter()(printer, this))
        return;
    doc.Print(printer);
    LogRun(QStringLiteral("Rapport kjørt: %1"), true);
    Q_EMIT Printed();
}

// Accepts no selection at all: it throws whatever the sender, so a report without a check of its
// own is noticed rather than run with unchecked choices.
void TGenericQRForm::OnValidateSelection(QObject*)
{
    throw Exception(QStringLiteral("Rapporten %1 kontrollerer ikke utvalget").arg(Title()));
}

// Without enough selection controls it returns true and has neither shown nor printed anything;
// with them it runs the report itself. It never returns false: a cancelled dialog leaves through
// Abort.
bool TGenericQRForm::Execute()
{
    FormCreate();
    // pnlOptions counts as one of the direct children, so the dialog appears only when the report
    // has put at least two more widgets in the panel.
    const int controls = int(pnlSelection->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
    if (controls <= 2)
        return true;
    {
        std::unique_ptr<TGenericQRSelectionForm> dialog(CreateForm<TGenericQRSelectionForm>());
        dialog->setWindowTitle(windowTitle());
        dialog->resize(pnlSelection->width() + dialog->pnlRight->sizeHint().width(),
                       pnlSelection->height() + pnlOptions->height());
        // The panel moves into the dialog and goes with it: a report form runs once.
        pnlSelection->setParent(dialog->Body());
        dialog->Body()->layout()->addWidget(pnlSelection);
        // Changing a widget's parent hides it, so it has to be shown again.
        pnlSelection->show();
        const bool ok = dialog->Execute(this);
        // Has to be read while the dialog lives, as the check box is destroyed with it.
        const bool preview = cbPreview->isChecked();
        // The three widgets are deleted along with the dialog; the null pointers tell ShowGrid
        // that there is no panel to hide or show.
        pnlSelection = nullptr;
        pnlOptions = nullptr;
        cbPreview = nullptr;
        dialog.reset();
        // Abort must not return, or the code below would open the data sets and run a cancelled
        // report.
        if (!ok)
            Abort();
        // Opened only after the dialog, so choices made there can still affect what is read. Sets
        // already open are left as they are.
        for (TDataSet* ds : DataSets())
            if (!ds->Active())
                ds->Open();
        if (preview)
            Preview();
        else
            Print();
    }
    return true;
}

void TGenericQRForm::ShowGrid(bool ShowExpanded)
{
    FormCreate();
    setWindowTitle(Title());
    if (pnlSelection)
        pnlSelection->hide();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // Moved in by 50 and made 50 smaller, so the window ends at the edge of the free screen
        // area: 1920 x 1040 gives 1870 x 990 at (50, 50).
        setGeometry(r.x() + 50, r.y() + 50, r.width() - 50, r.height() - 50);
    }
    (void)ShowExpanded; // the grid shows its rows flat: there are no levels to expand
    viewGeneric->SetDataSet(GridDataSet());
    // Needs the data set in place, since the widths are fitted to what the view holds.
    viewGeneric->ApplyBestFit();
    pnlTop->show();
    grGeneric->show();
    // Blocks until the window is closed; the lines after it put the form back as it was before the
    // grid was shown.
    ShowModal();
    grGeneric->hide();
    pnlTop->hide();
    if (pnlSelection)
        pnlSelection->show();
    LogRun(QStringLiteral("Rapport lagret: %1"), false);
}
