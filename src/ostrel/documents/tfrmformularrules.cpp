/*
 * Works out names, file locations and starting layouts for print forms without touching any window
 * or database. The name functions either return a usable value or refuse: NewFormName with an
 * empty optional, FormFileName and ExistingFormFile with an exception. NewFormLayout turns the
 * wizard's choices into bands, using the Item and Band helpers to fill in the report structures.
 * The functions share no state, so they can be called in any order.
 */
#include "tfrmformularrules.h"

#include "core/exception.h"
#include "core/report/reportstore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace ostrel::report;

namespace ostrel::documents {

std::optional<QString> NewFormName(const std::optional<QString>& typed)
{
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    // Trimming serves the blank test alone: "  Faktura " is returned with its blanks, while "   "
    // counts as nothing typed.
    return *typed;
}

// A text of nothing but blanks counts as no layout, so such a row is treated as kept in a file.
bool StoredInDatabase(const QString& foFormular)
{
    return !foFormular.trimmed().isEmpty();
}

QString FormFolder(const QString& applicationFolder)
{
    return QDir(applicationFolder).filePath(QStringLiteral("Formular"));
}

QString FormFileName(const QString& chosenFile, const QString& folder)
{
    // Both sides are made absolute and cleaned before they are compared as text, so
    // "Formular/../Formular" equals "Formular". The folder needs absoluteFilePath, since
    // absolutePath would give its parent. A file in a subfolder has a longer path and is refused.
    const QFileInfo chosen(chosenFile);
    if (QDir::cleanPath(chosen.absolutePath()) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
        throw Exception(QStringLiteral("Fila må ligge i katalogen %1").arg(QDir::toNativeSeparators(folder)));
    return chosen.fileName();
}

QString ExistingFormFile(const QString& fileName, const QString& folder)
{
    // The name is checked before the disk is asked. Both kinds of slash are refused on every
    // platform, and so are "." and "..", so the joined path stays directly under the folder. For a
    // name that fails, the || below skips the isFile lookup.
    const QString name = fileName.trimmed();
    const bool bare = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QStringLiteral("..")
                      && name != QStringLiteral(".");
    const QString path = QDir(folder).filePath(name);
    if (!bare || !QFileInfo(path).isFile())
        throw Exception(QStringLiteral("Filen %1 eksisterer ikke").arg(name));
    return path;
}

// Each forbidden character becomes one underscore: "Faktura A/B" gives "Faktura A_B" plus the
// extension. The fallback applies to a blank description, not to one of forbidden characters
// alone: "?" gives "_".
QString ProposedFileName(const QString& description)
{
    QString name = description.trimmed();
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("Formular");
    return name + kLayoutFileExtension;
}

namespace {

// The kind decides where content goes: Text for a label, Field for a field, Expression for an
// expression. For another kind, such as Line, content is ignored.
TReportItem Item(TItemKind kind, const QString& name, QRectF rect, const QString& content, bool bold = false,
                 THAlign align = THAlign::Left)
{
    TReportItem it;
    it.Kind = kind;
    it.Name = name;
    it.Rect = rect;
    it.Font.Bold = bold;
    it.Align = align;
    if (kind == TItemKind::Label)
        it.Text = content;
    else if (kind == TItemKind::Field)
        it.Field = content;
    else if (kind == TItemKind::Expression)
        it.Expression = content;
    return it;
}

// Of the bands built below, just the detail band passes a data set.
TReportBand Band(TBandKind kind, const QString& name, double height, const QString& dataSet = QString())
{
    TReportBand b;
    b.Kind = kind;
    b.Name = name;
    b.Height = height;
    b.DataSet = dataSet;
    return b;
}

} // namespace

// Each chosen part adds its band or bands in a fixed order, from page header to page footer.
// Without a wizard choice the layout has its title and otherwise the defaults of TReportLayout.
TReportLayout NewFormLayout(const QString& description, const std::optional<TFormWizardChoice>& wizard)
{
    TReportLayout l;
    l.Title = description.trimmed();
    if (!wizard)
        return l;
    l.PageSize = wizard->PageSize;
    l.Landscape = wizard->Landscape;
    // Read after the page size and orientation are set, since the usable width depends on them.
    // Right-hand items are placed from it: with paper 210 wide and margins of 10, width is 190 and
    // an item at width - 40 runs from 150 to 190.
    const double width = l.PaperSize().width() - l.MarginLeft - l.MarginRight;
    if (wizard->PageHeader) {
        TReportBand b = Band(TBandKind::PageHeader, QStringLiteral("Sidehode"), 12);
        TReportItem title = Item(TItemKind::Label, QStringLiteral("Overskrift"), {0, 0, 120, 7}, l.Title, true);
        // Set before push_back, which stores a copy; a later change to title would not reach the
        // band.
        title.Font.Size = 14;
        b.Items.push_back(title);
        b.Items.push_back(Item(TItemKind::Expression, QStringLiteral("Sidenummer"), {width - 40, 0, 40, 5},
                               QStringLiteral("'Side ' + STR(PAGENUMBER)"), false, THAlign::Right));
        l.Bands.push_back(b);
    }
    if (wizard->Address) {
        TReportBand b = Band(TBandKind::Title, QStringLiteral("Adresse"), 30);
        b.Items.push_back(Item(TItemKind::Expression, QStringLiteral("Ordrenummer"), {0, 0, 80, 5},
                               QStringLiteral("'Ordre ' + STR(qryOrdre.Or_ID)"), true));
        // The four lines start at 6, 12, 18 and 24. The last one ends at 29, just inside the band
        // height of 30, so a fifth line needs a higher band.
        for (int i = 1; i <= 4; ++i)
            b.Items.push_back(Item(TItemKind::Field, QStringLiteral("Fakturaadresse%1").arg(i), {0, 6.0 * i, 90, 5},
                                   QStringLiteral("qryFakturaAdresse.Linje%1").arg(i)));
        l.Bands.push_back(b);
    }
    if (wizard->Lines) {
        // The headings use the same left edges and widths as the detail fields below: 0 and 30, 35
        // and 25, and the last 35 of the width. Move a column in both bands or the headings no
        // longer stand over their values.
        TReportBand head = Band(TBandKind::ColumnHeader, QStringLiteral("Kolonner"), 7);
        head.Items.push_back(Item(TItemKind::Label, QStringLiteral("KolVare"), {0, 0, 30, 5}, QStringLiteral("Varenr"), true));
        head.Items.push_back(Item(TItemKind::Label, QStringLiteral("KolAntall"), {35, 0, 25, 5}, QStringLiteral("Antall"), true, THAlign::Right));
        head.Items.push_back(Item(TItemKind::Label, QStringLiteral("KolBelop"), {width - 35, 0, 35, 5}, QStringLiteral("Beløp"), true,
                                  THAlign::Right));
        TReportItem line = Item(TItemKind::Line, QStringLiteral("KolLinje"), {0, 6, width, 0}, QString());
        head.Items.push_back(line);
        l.Bands.push_back(head);
        // The data set named here is the one the fields in the band take their values from.
        TReportBand b = Band(TBandKind::Detail, QStringLiteral("Linjer"), 6, QStringLiteral("qryOrdrelinje"));
        b.Items.push_back(Item(TItemKind::Field, QStringLiteral("Vare"), {0, 0, 30, 5}, QStringLiteral("qryOrdrelinje.Ol_Va_ID")));
        b.Items.push_back(Item(TItemKind::Field, QStringLiteral("Antall"), {35, 0, 25, 5}, QStringLiteral("qryOrdrelinje.Ol_Bestilt"),
                               false, THAlign::Right));
        TReportItem sum = Item(TItemKind::Field, QStringLiteral("Belop"), {width - 35, 0, 35, 5},
                               QStringLiteral("qryOrdrelinje.LinjeSumEtterRabatt"), false, THAlign::Right);
        sum.Format = QStringLiteral("#,##0.00");
        b.Items.push_back(sum);
        l.Bands.push_back(b);
    }
    if (wizard->Totals) {
        TReportBand b = Band(TBandKind::Summary, QStringLiteral("Sum"), 8);
        // Starts 80 from the right edge and is right-aligned, so the amount ends in line with the
        // amount column above.
        b.Items.push_back(Item(TItemKind::Expression, QStringLiteral("Betale"), {width - 80, 1, 80, 5},
                               QStringLiteral("'Å betale ' + FORMATNUMERIC('#,##0.00', qryTotal.SumInklMva)"), true, THAlign::Right));
        l.Bands.push_back(b);
    }
    if (wizard->PageFooter) {
        TReportBand b = Band(TBandKind::PageFooter, QStringLiteral("Sidefot"), 6);
        b.Items.push_back(Item(TItemKind::Expression, QStringLiteral("SideAv"), {width - 40, 0, 40, 5},
                               QStringLiteral("'Side ' + STR(PAGENUMBER) + ' av ' + TOTALPAGECOUNT"), false, THAlign::Right));
        l.Bands.push_back(b);
    }
    return l;
}

} // namespace ostrel::documents
