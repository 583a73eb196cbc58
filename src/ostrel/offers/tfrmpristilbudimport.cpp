/*
 * Reads a file of article lines in one of four formats and hands all its rows to a single database
 * call that imports them into an offer. ImportOfferLines does this without any window; the dialog
 * collects the file, the format and the delete option and calls it from Import. Execute decides
 * which formats are offered and remembers the last one in the settings.
 */
#include "tfrmpristilbudimport.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// The rows travel together as one JSON text, so the whole import is one statement: if it fails,
// the deletion asked for by SlettForst is undone along with the inserted lines.
const TStatement kImporter{{.Name = "TfrmPristilbudImport.Importer",
                            .SQL = "select dbo.ImporterPristilbudlinjer(:Pr, :Format, cast(:Rader as jsonb), :SlettForst)",
                            .Params = {{"Pr", TParamType::Integer}, {"Format", TParamType::Integer},
                                       {"Rader", TParamType::Text}, {"SlettForst", TParamType::Boolean}}}};
// Counts the offers sharing the group of the given one, itself included: 3 for an offer in a group
// of three. An offer with a null group gives 0, because null equals nothing in the join.
const TStatement kGruppe{{.Name = "TfrmPristilbudImport.Gruppe", .SQL = R"(
select count(*) from Pristilbud g join Pristilbud p on p.Pr_Prg_ID = g.Pr_Prg_ID where p.Pr_Id = :Pr)",
                          .Params = {{"Pr", TParamType::Integer}}}};

const char* const kSettingsKey = "Software/Kalvani/Ostrel/Windows/TfrmPristilbudImport/FileFormat";

} // namespace

namespace ostrel::offers {

int GroupOfferCount(int prId)
{
    return kGruppe.Value({{QStringLiteral("Pr"), prId}}).toInt();
}

int ImportOfferLines(int prId, const QString& fileName, TImportFormat format, bool deleteFirst)
{
    // The whole file is parsed before the importing statement runs. The number of offers matters
    // only to the group format, with its price per offer, so the other formats pass 0 and save the
    // query.
    const QList<TImportRow> rows =
        ParseImportFile(ReadImportFile(fileName), format, format == TImportFormat::Gruppe ? GroupOfferCount(prId) : 0);
    QJsonArray json;
    for (const TImportRow& row : rows) {
        QJsonArray values;
        // Amounts go as strings because a QJsonValue number is a double and could change decimals.
        // An article with two values becomes one object with "va" and a "v" array of two strings,
        // in the order of the row.
        for (const TCurrency& v : row.Values)
            values.append(v.ToPlainString());
        json.append(QJsonObject{{QStringLiteral("va"), row.VaId}, {QStringLiteral("v"), values}});
    }
    // The number behind the enum is what the database function receives, and Execute stores the
    // same number in the settings, so renumbering the formats would break both.
    return kImporter
        .Value({{QStringLiteral("Pr"), prId},
                {QStringLiteral("Format"), int(format)},
                {QStringLiteral("Rader"), QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))},
                {QStringLiteral("SlettForst"), deleteFirst}})
        .toInt();
}

} // namespace ostrel::offers

using namespace ostrel::offers;

TfrmPristilbudImport::TfrmPristilbudImport(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Import av varer til pristilbud"));
    auto* layout = new QVBoxLayout(this);
    auto* fil = new QGroupBox(QStringLiteral("Fil som skal importeres"), this);
    auto* filLayout = new QHBoxLayout(fil);
    beFileName = new QLineEdit(fil);
    beFileName->setObjectName(QStringLiteral("beFileName"));
    btnBrowse = new QPushButton(QStringLiteral("..."), fil);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    filLayout->addWidget(beFileName);
    filLayout->addWidget(btnBrowse);
    layout->addWidget(fil);
    auto* format = new QGroupBox(QStringLiteral("Filformat"), this);
    auto* formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(new QLabel(QStringLiteral("Velg filformat:"), format));
    // All four buttons get the same parent, which is what makes Qt keep them mutually exclusive.
    const auto radio = [&](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, format);
        r->setObjectName(QLatin1String(name));
        formatLayout->addWidget(r);
        return r;
    };
    rbFileFormat1 = radio("rbFileFormat1", QStringLiteral("Varenr<tabulator>pris<tabulator>kostpris<tabulator>anbef.mengde"));
    rbFileFormat2 = radio("rbFileFormat2", QStringLiteral("Varenr<tabulator><Rabatt %>"));
    rbFileFormat3 = radio("rbFileFormat3", QStringLiteral("Varenr<tabulator><Pris>"));
    rbFileFormat4 = radio("rbFileFormat4", QStringLiteral("Varenr<tabulator><pris pr. pristilbud i gruppen>"));
    layout->addWidget(format);
    auto* alternativer = new QGroupBox(QStringLiteral("Alternativer"), this);
    auto* altLayout = new QVBoxLayout(alternativer);
    cbDeleteFirst = new QCheckBox(QStringLiteral("Slett eksisterende linjer i pristilbudet før import"), alternativer);
    cbDeleteFirst->setObjectName(QStringLiteral("cbDeleteFirst"));
    altLayout->addWidget(cbDeleteFirst);
    layout->addWidget(alternativer);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));

    // OK is open only for a path to an existing file, so an empty field or a folder keeps it
    // disabled. It is called once by hand because textChanged doesn't fire for the initial text,
    // and it needs btnOK, created just above.
    const auto okEnabled = [this] { btnOK->setEnabled(QFileInfo(beFileName->text()).isFile()); };
    okEnabled();
    connect(beFileName, &QLineEdit::textChanged, this, okEnabled);
    connect(btnBrowse, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
        const QString chosen = ostrel::ui::ChooseFile(this, beFileName->text());
        if (!chosen.isEmpty())
            beFileName->setText(chosen);
    }));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Import(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// The first format is also the answer when no button is checked.
TImportFormat TfrmPristilbudImport::Format() const
{
    if (rbFileFormat2->isChecked())
        return TImportFormat::Rabatt;
    if (rbFileFormat3->isChecked())
        return TImportFormat::Pris;
    if (rbFileFormat4->isChecked())
        return TImportFormat::Gruppe;
    return TImportFormat::PrisKostprisMengde;
}

bool TfrmPristilbudImport::Execute(int prId)
{
    FPrId = prId;
    // Prices per offer in the group make sense only with at least two offers, so the fourth format
    // is hidden otherwise.
    rbFileFormat4->setVisible(GroupOfferCount(prId) > 1);
    QSettings settings;
    const int stored = settings.value(QLatin1String(kSettingsKey), 0).toInt();
    QRadioButton* const buttons[] = {rbFileFormat1, rbFileFormat2, rbFileFormat3, rbFileFormat4};
    // The stored number is used as an index, so the buttons must stand in the order of the enum's
    // values; anything outside 0 to 3 gives the first. A stored 3 picks the fourth button, but
    // falls back to the first if that is hidden. isHidden is right here, since isVisible would be
    // false for every button until the dialog is shown.
    QRadioButton* chosen = stored >= 0 && stored < 4 ? buttons[stored] : rbFileFormat1;
    (chosen->isHidden() ? rbFileFormat1 : chosen)->setChecked(true);
    const bool ok = ShowModal() == TModalResult::mrOk;
    // Runs after cancel as well, so the format last selected is remembered either way.
    settings.setValue(QLatin1String(kSettingsKey), int(Format()));
    return ok;
}

void TfrmPristilbudImport::Import()
{
    // An exception from the import skips the next line, so the dialog ends with OK only after the
    // lines have been imported.
    ImportOfferLines(FPrId, beFileName->text(), Format(), cbDeleteFirst->isChecked());
    SetModalResult(TModalResult::mrOk);
}
