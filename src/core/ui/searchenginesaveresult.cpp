/*
 * Exports a grid, or any table a callback can supply, to a file in one of five formats. Execute
 * prepares the name and format, shows the dialog modally, and on OK lets Save fetch the table and
 * call the matching writer. File name and format box follow each other: a change in one updates
 * the other through FileNameChanged and FileFormatChanged, with FAdjusting stopping the echo.
 * TableOf builds the table from the grid view's visible columns and shown rows. The format is
 * remembered only after a successful save.
 */
#include "core/ui/searchenginesaveresult.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"
#include "core/utilities.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::exporting;
using ostrel::ui::Guarded;

namespace {

// Used for both reading and writing the remembered format, so the two cannot drift apart.
QString SettingsKey()
{
    return ostrel::ui::WindowKey(QStringLiteral("TfrmSearchEngineSaveResult")) + QStringLiteral("/GUI/FileType");
}

// Values as the writers want them: exact numbers as fixed point, display text where the
// column or field shows something else than the value.
QVariant ExportValue(const TGridColumn* column, const TField* field, const QVariant& value)
{
    // Without a field there is no type to go by, and null must stay null instead of becoming text.
    if (value.isNull() || !field)
        return value;
    // The column's own display text takes precedence over the field's type, even for numbers.
    if (column->OnGetDisplayText)
        return column->OnGetDisplayText(value);
    switch (field->DataType()) {
    case TFieldType::ftBCD: {
        TCurrency c;
        return TCurrency::TryParse(value.toString(), c) ? QVariant::fromValue(c) : value;
    }
    // Only these types take the field's display text. Numbers and dates go out as raw values, with
    // the field's DisplayFormat carried in the table's column.
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftGuid: return field->OnGetText ? field->DisplayTextOf(value) : value;
    default: return value;
    }
}

} // namespace

TfrmSearchEngineSaveResult::TfrmSearchEngineSaveResult(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmSearchEngineSaveResult"));
    setWindowTitle(QStringLiteral("Lagre/vise resultat fra katalogen"));
    setWindowFlag(Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setMinimumWidth(360);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    fileRow->addWidget(edFileName, 1);
    fileRow->addWidget(SpeedButton1);
    auto* fileLabel = new QLabel(QStringLiteral("&Filnavn:"), this);
    fileLabel->setBuddy(edFileName);
    form->addRow(fileLabel, fileRow);
    cbFileFormat = new QComboBox(this);
    cbFileFormat->setObjectName(QStringLiteral("cbFileFormat"));
    // The index is used directly as the TFileFormat value, so the items must keep the same order
    // as the extensions in Extension.
    cbFileFormat->addItems({QStringLiteral("Microsoft Excel (XLS)"), QStringLiteral("Microsoft Excel (XLSX)"),
                            QStringLiteral("Extended Meta Language (XML)"), QStringLiteral("Hypertext Markup Language (HTML)"),
                            QStringLiteral("Tekst (TXT)")});
    auto* formatLabel = new QLabel(QStringLiteral("F&ormat:"), this);
    formatLabel->setBuddy(cbFileFormat);
    form->addRow(formatLabel, cbFileFormat);
    layout->addLayout(form);
    cbOpenAfterSave = new QCheckBox(QStringLiteral("Åpne filen etter lagring"), this);
    cbOpenAfterSave->setObjectName(QStringLiteral("cbOpenAfterSave"));
    cbOpenAfterSave->setChecked(true);
    cbExpand = new QCheckBox(QStringLiteral("Utvid alle nivåer"), this);
    cbExpand->setObjectName(QStringLiteral("cbExpand"));
    cbExpand->hide();
    cbShowTotals = new QCheckBox(QStringLiteral("Vis totaler"), this);
    cbShowTotals->setObjectName(QStringLiteral("cbShowTotals"));
    layout->addWidget(cbOpenAfterSave);
    layout->addWidget(cbExpand);
    layout->addWidget(cbShowTotals);
    pnlTextOptions = new QWidget(this);
    pnlTextOptions->setObjectName(QStringLiteral("pnlTextOptions"));
    auto* text = new QFormLayout(pnlTextOptions);
    text->setContentsMargins(0, 0, 0, 0);
    // The values stay as typed here and are decoded only when a text file is written.
    const auto option = [&](const char* name, const QString& caption, const QString& value) {
        auto* e = new QLineEdit(value, pnlTextOptions);
        e->setObjectName(QLatin1String(name));
        text->addRow(caption, e);
        return e;
    };
    edFieldSeparator = option("edFieldSeparator", QStringLiteral("Feltskilletegn:"), QStringLiteral("#9"));
    edColStart = option("edColStart", QStringLiteral("Kolonnestart:"), QStringLiteral("|"));
    edColEnd = option("edColEnd", QStringLiteral("Kolonneslutt:"), QStringLiteral("|"));
    pnlTextOptions->hide();
    layout->addWidget(pnlTextOptions);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    connect(edFileName, &QLineEdit::textChanged, this, Guarded([this] { FileNameChanged(); }));
    connect(cbFileFormat, &QComboBox::currentIndexChanged, this, Guarded([this] { FileFormatChanged(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { ChooseFile(); }));
    // OK only ends the modal loop; the file is written afterwards, in Execute.
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { SetModalResult(TModalResult::mrOk); }));
    connect(CancelBtn, &QPushButton::clicked, this, Guarded([this] { SetModalResult(TModalResult::mrCancel); }));
}

// The format indexes the array directly, so it must be one of the five values; -1 from a box
// without a selection would read outside it.
QString TfrmSearchEngineSaveResult::Extension(TFileFormat format)
{
    static const char* const extensions[] = {".XLS", ".XLSX", ".XML", ".HTM", ".TXT"};
    return QLatin1String(extensions[format]);
}

// The format follows the last suffix, ignoring case: "liste.2.txt" gives ".TXT" and selects
// ffText. A name with a missing or unlisted suffix selects ffXls.
void TfrmSearchEngineSaveResult::FileNameChanged()
{
    const QString name = edFileName->text();
    const QString ext = QStringLiteral(".") + QFileInfo(name).suffix().toUpper();
    int format = ffXls;
    if (ext == QStringLiteral(".XLSX"))
        format = ffXlsx;
    else if (ext == QStringLiteral(".XML"))
        format = ffXml;
    else if (ext == QStringLiteral(".HTM"))
        format = ffHtml;
    else if (ext == QStringLiteral(".TXT"))
        format = ffText;
    // With the flag set, FileFormatChanged still shows or hides the text options but leaves the
    // name the user is typing alone.
    if (!FAdjusting) {
        FAdjusting = true;
        cbFileFormat->setCurrentIndex(format);
        FAdjusting = false;
    }
    const QFileInfo info(name);
    // OK needs an existing directory and a file part: a path ending in a slash has no file name
    // and disables the button. A bare name is checked against the current directory.
    OKBtn->setEnabled(!name.trimmed().isEmpty() && info.absoluteDir().exists() && !info.fileName().isEmpty());
}

void TfrmSearchEngineSaveResult::FileFormatChanged()
{
    const auto format = TFileFormat(cbFileFormat->currentIndex());
    // Comes before the FAdjusting test, since the options must also follow format changes made by
    // the code.
    pnlTextOptions->setVisible(format == ffText);
    if (FAdjusting)
        return;
    const QFileInfo info(edFileName->text());
    if (edFileName->text().isEmpty())
        return;
    FAdjusting = true;
    // Cuts the last suffix and its dot. For "rapport.xlsx" that is 12 - 4 - 1 = 7 characters,
    // "rapport", and choosing text gives "rapport.TXT". A name without a suffix just gets the
    // extension added.
    const QString base = info.suffix().isEmpty() ? edFileName->text()
                                                 : edFileName->text().left(edFileName->text().size() - info.suffix().size() - 1);
    // This runs FileNameChanged, which updates the OK button but, with the flag set, does not
    // touch the format box again.
    edFileName->setText(base + Extension(format));
    FAdjusting = false;
}

void TfrmSearchEngineSaveResult::ChooseFile()
{
    const auto chosen = ostrel::ui::Shell().SaveFileName(
        this, QStringLiteral("Lagre resultat fra søkekatalog"), edFileName->text(),
        QStringLiteral("Microsoft Excel (*.xls *.xlsx);;HTML (*.htm);;XML (*.xml);;Tekst (*.txt)"));
    // Cancelling returns no value and keeps the name. A chosen name goes through FileNameChanged,
    // so the format follows its extension.
    if (chosen)
        edFileName->setText(*chosen);
}

// The visible columns are collected once and reused for headings, cells and totals, so that the
// positions match in all three. Without an open dataset the result has headings only, with neither
// rows nor totals.
TExportTable TfrmSearchEngineSaveResult::TableOf(TGridView* view, bool withTotals)
{
    TExportTable table;
    TDataSet* ds = view->DataSet();
    table.Title = view->window()->windowTitle();
    QList<TGridColumn*> columns;
    for (TGridColumn* c : view->Columns())
        if (c->Visible())
            columns << c;
    for (TGridColumn* c : columns) {
        const TField* f = ds ? ds->FindField(c->FieldName()) : nullptr;
        QString caption = c->Caption();
        // An empty caption falls back to the field's label and then to the field name. A band goes
        // in front, so "Netto" in the band "Pris" becomes "Pris: Netto".
        if (caption.isEmpty())
            caption = f && !f->DisplayLabel.isEmpty() ? f->DisplayLabel : c->FieldName();
        if (!c->Band().isEmpty())
            caption = c->Band() + QStringLiteral(": ") + caption;
        table.Columns.push_back({caption, f ? f->DisplayFormat : QString(), 0});
    }
    if (!ds || !ds->Active())
        return table;
    // The rows as shown: every row, in the view's sort and group order, through its filter.
    const QList<int> records = view->ShownRecords();
    table.Rows.reserve(size_t(records.size()));
    for (int record : records) {
        QVector<QVariant> values;
        values.reserve(columns.size());
        for (TGridColumn* c : columns)
            values << ExportValue(c, ds->FindField(c->FieldName()), view->RecordValue(record, c));
        table.Rows.push_back(std::move(values));
    }
    if (withTotals)
        for (TGridColumn* c : columns)
            table.Totals << view->SummaryValue(c);
    return table;
}

// The table is fetched before a writer is called, so a failure in the source leaves the target
// file untouched. The format box decides the writer, not the name's extension. Exceptions pass on
// to Execute, which reports them.
void TfrmSearchEngineSaveResult::Save(const TTableSource& source)
{
    const QString file = edFileName->text();
    const TExportTable table = source(cbShowTotals->isChecked());
    switch (TFileFormat(cbFileFormat->currentIndex())) {
    case ffXls: WriteXls(table, file); break;
    case ffXlsx: WriteXlsx(table, file); break;
    case ffXml: WriteXml(table, file); break;
    case ffHtml: WriteHtml(table, file); break;
    case ffText:
        WriteText(table, file, DecodeTextOption(edFieldSeparator->text()), DecodeTextOption(edColStart->text()),
                  DecodeTextOption(edColEnd->text()));
        break;
    }
}

// Returns false without showing the dialog when there is no grid or active view. The view is
// captured by pointer and read only after OK, so it must stay alive while the dialog is open.
bool TfrmSearchEngineSaveResult::Execute(TGrid* AGrid, const QString& AFileName)
{
    TGridView* view = AGrid ? AGrid->ActiveView() : nullptr;
    if (!view)
        return false;
    return Execute([view](bool withTotals) { return TableOf(view, withTotals); }, AFileName);
}

bool TfrmSearchEngineSaveResult::Execute(const TTableSource& source, const QString& AFileName)
{
    // Keeps the format changes below from rewriting a name left over from an earlier call.
    FAdjusting = true;
    cbFileFormat->setCurrentIndex(ffXlsx);
    {
        const auto settings = ostrel::ui::UserSettings();
        if (settings->contains(SettingsKey())) {
            bool ok = false;
            const int stored = settings->value(SettingsKey()).toInt(&ok);
            // A stored value that is no number or lies outside the known formats, such as 9, falls
            // back to XLSX.
            cbFileFormat->setCurrentIndex(ok && stored >= ffXls && stored <= ffText ? stored : int(ffXlsx));
        }
    }
    FAdjusting = false;
    // Set explicitly, because the box sends no signal when the index stays the same.
    pnlTextOptions->setVisible(cbFileFormat->currentIndex() == ffText);
    FAdjusting = true; // the new name carries the chosen format's extension already
    edFileName->setText(GetUniqueExportFileName(Extension(TFileFormat(cbFileFormat->currentIndex()))));
    FAdjusting = false;
    // Called directly, as an unchanged text sends no signal and the OK button must be right before
    // the dialog shows.
    FileNameChanged();
    // The caller's name replaces the generated one only if its directory exists. It is set without
    // the flag, so its extension also selects the format.
    if (!AFileName.trimmed().isEmpty() && QFileInfo(AFileName).absoluteDir().exists())
        edFileName->setText(AFileName);
    cbExpand->show();
    if (ShowModal() != TModalResult::mrOk)
        return false;
    const QString file = edFileName->text();
    // A failed export shows the error and returns false; the file is then not opened and the
    // format not remembered.
    try {
        Save(source);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Klarte ikke å opprette filen: %1 (%2)").arg(file, ExceptionMessage(e)));
        return false;
    }
    if (cbOpenAfterSave->isChecked())
        ostrel::ui::Shell().OpenDocument(file);
    ostrel::ui::UserSettings()->setValue(SettingsKey(), cbFileFormat->currentIndex());
    return true;
}
