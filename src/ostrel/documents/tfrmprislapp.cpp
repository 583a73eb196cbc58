/*
 * Builds and runs a window that turns one article's texts and prices into a label PDF. Execute
 * fills the editable fields from the database, Preview sends their current contents to the report
 * service and writes the answer to a temporary file, and Save copies that file to the article's
 * stored place. The price and wash-label pages share one viewer, so ShowFile and the tab handler
 * decide what it displays. FPreviewFile holds the path of the temporary file the window must
 * delete, and FLoadingSettings keeps the combo box handlers quiet while FormCreate fills the
 * lists. The article must be set before Execute(), because the loaders read FVaID and Be_Id.
 */
#include "tfrmprislapp.h"

#include "pdfview.h"
#include "prislappvarerules.h"

#include "api/client/apiwrapper.h"
#include "api/models/reportmodels.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/pdfdocument.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/shellservice.h"
#include "core/utilities.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

using namespace ostrel::documents;

namespace {

// Shared by ReadSettings and WriteSettings; both must use the same group or the saved values are
// not found again.
const QString kSettingsGroup = QStringLiteral("Windows/TfrmPrislapp");
// Takes the place of a path in the location fields. ShowFile disables the folder action at the
// same time, because OpenFolderOf takes its path from that text.
const QString kMissing = QStringLiteral("Filen finnes ikke på plassering");

const TStatement kLanguages{{.Name = "TfrmPrislapp.Spraak", .SQL = "select Spr_Id, Spr_Navn from Spraak order by Spr_Id"}};
// Both a null and an empty currency become NOK: nullif turns '' into null, and coalesce then
// supplies the default.
const TStatement kCategories{{.Name = "TfrmPrislapp.Priskategorier",
                              .SQL = "select Pi_ID, Pi_Navn, coalesce(nullif(Pi_Vu_ID, ''), 'NOK') as Vu from Priskategori order by Pi_ID"}};
// LoadPriceSettings reads these columns by position, so their order must stay price 1, 2, 3.
const TStatement kPriceSettings{{.Name = "TfrmPrislapp.Prislappinnstillinger",
                                 .SQL = "select Pli_Pris1_Pi_ID, Pli_Pris2_PI_ID, Pli_Pris3_Pi_ID from Prislappinnstillinger where Pli_ID = 1"}};
// An update without an insert: row 1 has to exist for a choice to be kept.
const TStatement kStorePriceSettings{{.Name = "TfrmPrislapp.LagrePrislappinnstillinger",
                                      .SQL = "update Prislappinnstillinger set Pli_Pris1_Pi_ID = :P1, Pli_Pris2_PI_ID = :P2, "
                                             "Pli_Pris3_Pi_ID = :P3 where Pli_ID = 1",
                                      .Params = {{"P1", TParamType::Integer}, {"P2", TParamType::Integer}, {"P3", TParamType::Integer}}}};
// The article's value of its product group's colour (0) or size (1) attribute, translated
// when the language has a text for it.
const TStatement kGroupValue{{.Name = "TfrmPrislapp.Gruppeverdi",
                              .SQL = "select coalesce(s.Avs_Navn, v.Av_Navn) as Tekst from VareAttributt x "
                                     "join AttributtVerdi v on v.Av_Id = x.Vat_Av_ID "
                                     "join Vare va on va.Va_ID = x.Vat_Va_Id join Produkt p on p.P_Id = va.Va_P_ID "
                                     "join AttributtGruppeMedlem m on m.Agm_Agr_Id = p.P_Agr_Id and m.Agm_A_Id = v.Av_A_Id "
                                     "and m.Agm_Type = :Type "
                                     "left join AttributtverdiSpraak s on s.Avs_Av_ID = v.Av_Id and s.Avs_Spr_Id = :Spr "
                                     "where x.Vat_Va_Id = :Va order by x.Vat_id limit 1",
                              .Params = {{"Type", TParamType::Integer}, {"Spr", TParamType::Text}, {"Va", TParamType::Text}}}};
// Unlike kGroupValue this returns every description of the article. The sort is by the text shown,
// translated or not, and LoadDescriptions relies on it when it selects the last row.
const TStatement kDescriptions{{.Name = "TfrmPrislapp.Beskrivelser",
                                .SQL = "select coalesce(s.Avs_Navn, v.Av_Navn) as Tekst from VareAttributt x "
                                       "join AttributtVerdi v on v.Av_Id = x.Vat_Av_ID "
                                       "join Attributt a on a.A_Id = v.Av_A_Id and a.A_Navn = 'Varebeskrivelse' "
                                       "left join AttributtverdiSpraak s on s.Avs_Av_ID = v.Av_Id and s.Avs_Spr_Id = :Spr "
                                       "where x.Vat_Va_Id = :Va order by 1",
                                .Params = {{"Spr", TParamType::Text}, {"Va", TParamType::Text}}}};

// The owner becomes the Qt parent and deletes the field, so callers keep plain pointers.
QLineEdit* NamedEdit(QWidget* owner, const char* name)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* NamedCombo(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

// Creates the widgets and connections but reads no lists; FormCreate does that on the first
// Execute.
TfrmPrislapp::TfrmPrislapp()
{
    setObjectName(QStringLiteral("frmPrislapp"));
    setWindowTitle(QStringLiteral("Prislapp på vare"));
    setMinimumSize(669, 475);
    qryPrislapp = BuildDataSet(this, {.Name = "qryPrislapp", .SQL = "select * from dbo.PrislappVaredata(cast(:Va_ID as citext), cast(:Be_ID as integer))"});
    pcPrislapp = new QTabWidget(this);
    pcPrislapp->setObjectName(QStringLiteral("pcPrislapp"));
    tsPrislapper = new QWidget(pcPrislapp);
    tsPrislapper->setObjectName(QStringLiteral("tsPrislapper"));
    tsPrisinnstillinger = new QWidget(pcPrislapp);
    tsPrisinnstillinger->setObjectName(QStringLiteral("tsPrisinnstillinger"));
    tsVaskelapper = new QWidget(pcPrislapp);
    tsVaskelapper->setObjectName(QStringLiteral("tsVaskelapper"));
    // One viewer beside the pages shows the price label or the wash label.
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    pdfViewer = new TPdfView(body);
    BuildPriceTab(tsPrislapper);
    BuildSettingsTab(tsPrisinnstillinger);
    BuildWashLabelTab(tsVaskelapper);
    pcPrislapp->addTab(tsPrislapper, QStringLiteral("Prislapper"));
    pcPrislapp->addTab(tsPrisinnstillinger, QStringLiteral("Prisinnstillinger"));
    pcPrislapp->addTab(tsVaskelapper, QStringLiteral("Vaskelapper"));
    row->addWidget(pcPrislapp);
    row->addWidget(pdfViewer, 1);
    BodyLayout()->addWidget(body, 1);
    // Connected after the pages are added, because adding the first page already emits
    // currentChanged and would look up a file before an article is set. The settings page has no
    // branch, so the viewer keeps what it showed before.
    connect(pcPrislapp, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int) {
                if (pcPrislapp->currentWidget() == tsPrislapper)
                    ShowFile(StoredFile());
                else if (pcPrislapp->currentWidget() == tsVaskelapper)
                    ShowFile(StoredWashLabel(), true);
            }));
}

// The folder is opened by the desktop as a document: no program or arguments of ours.
void TfrmPrislapp::OpenFolderOf(const QString& shown)
{
    // The location text may be a file or a folder: ShowFile writes the file's path on the price
    // page, while Save and the wash-label page write a folder. "X:/labels/12.pdf" gives
    // "X:/labels", and "X:/labels" is opened as it is.
    const QFileInfo info(shown);
    ostrel::ui::Shell().OpenDocument(info.isDir() ? info.filePath() : info.path());
}

TfrmPrislapp::~TfrmPrislapp()
{
    // The temporary file belongs to this window, so it must not outlive it. The stored price file
    // is a separate copy and stays.
    if (!FPreviewFile.isEmpty())
        QFile::remove(FPreviewFile);
}

void TfrmPrislapp::BuildPriceTab(QWidget* page)
{
    auto* row = new QHBoxLayout(page);
    auto* left = new QWidget(page);
    auto* form = new QFormLayout(left);
    cbPriceTag = NamedCombo(left, "cbPriceTag");
    // The position in this list is what counts: Preview passes the index to PriceTagComponentName
    // and WriteSettings saves it. A changed order would give a saved index another template.
    cbPriceTag->addItems(PriceTagTemplates());
    cbPriceTag->setCurrentIndex(0);
    form->addRow(QStringLiteral("Mal:"), cbPriceTag);
    lcSpraak = NamedCombo(left, "lcSpraak");
    form->addRow(QStringLiteral("Språk:"), lcSpraak);
    edVarenavn = NamedEdit(left, "edVarenavn");
    form->addRow(QStringLiteral("Varenavn:"), edVarenavn);
    edFarge = NamedEdit(left, "edFarge");
    form->addRow(QStringLiteral("Farge:"), edFarge);
    edStorrelse = NamedEdit(left, "edStorrelse");
    form->addRow(QStringLiteral("Størrelse:"), edStorrelse);
    cbBeskrivelse = NamedCombo(left, "cbBeskrivelse");
    // Editable, so the user can type a description that is not in the list; Preview sends the
    // current text, not the selected item.
    cbBeskrivelse->setEditable(true);
    form->addRow(QStringLiteral("Beskrivelse:"), cbBeskrivelse);
    // Free text for the request's info value. No query fills it, and LoadLabelFields empties it
    // whenever the other fields are reloaded.
    edInfo = NamedEdit(left, "edInfo");
    form->addRow(QStringLiteral("Beskrivelse:"), edInfo);
    // Addresses of the member pointers, so the loop can create the widgets and store them in the
    // members. Index 0 becomes edPris1 and lblValuta1, with the caption "Pris 1:".
    QLineEdit** priceEdits[] = {&edPris1, &edPris2, &edPris3};
    QLabel** currencies[] = {&lblValuta1, &lblValuta2, &lblValuta3};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QWidget(left);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        *priceEdits[i] = NamedEdit(box, QStringLiteral("edPris%1").arg(i + 1).toLatin1().constData());
        *currencies[i] = new QLabel(box);
        (*currencies[i])->setObjectName(QStringLiteral("lblValuta%1").arg(i + 1));
        h->addWidget(*priceEdits[i], 1);
        h->addWidget(*currencies[i]);
        form->addRow(QStringLiteral("Pris %1:").arg(i + 1), box);
    }
    auto* buttons = new QHBoxLayout;
    btnVisUtkast = new QPushButton(QStringLiteral("Vis utkast"), left);
    btnVisUtkast->setObjectName(QStringLiteral("btnVisUtkast"));
    btnVisUtkast->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    btnLagrePrislapp = new QPushButton(QStringLiteral("Lagre prislapp"), left);
    btnLagrePrislapp->setObjectName(QStringLiteral("btnLagrePrislapp"));
    btnLagrePrislapp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Stays disabled until Preview has written a file, and DeletePreview disables it again. The
    // shortcut follows the button's state.
    btnLagrePrislapp->setEnabled(false);
    buttons->addWidget(btnVisUtkast);
    buttons->addWidget(btnLagrePrislapp);
    form->addRow(buttons);
    edPlassering = NamedEdit(left, "edPlassering");
    edPlassering->setReadOnly(true);
    // Makes a right click show the actions added to the field instead of the standard edit menu.
    edPlassering->setContextMenuPolicy(Qt::ActionsContextMenu);
    actApneKatalog = new QAction(QStringLiteral("Åpne katalog.."), edPlassering);
    actApneKatalog->setObjectName(QStringLiteral("actApneKatalog"));
    edPlassering->addAction(actApneKatalog);
    form->addRow(QStringLiteral("Plassering:"), edPlassering);
    row->addWidget(left);

    connect(btnVisUtkast, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Preview(); }));
    connect(btnLagrePrislapp, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Save(); }));
    // The folder is opened by the desktop as a document: no program or arguments of ours.
    connect(actApneKatalog, &QAction::triggered, this, ostrel::ui::Guarded([this] { OpenFolderOf(edPlassering->text()); }));
    // A new language reloads the descriptions and the label fields, which replaces anything typed
    // in them. While FormCreate fills the list the handler does nothing, since index changes there
    // are not choices made by the user.
    connect(lcSpraak, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] {
                if (FLoadingSettings)
                    return;
                LoadDescriptions();
                LoadLabelFields();
            }));
}

void TfrmPrislapp::BuildSettingsTab(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->addRow(new QLabel(QStringLiteral("Velg priskategorier for prisens som skal være med på prislappene:"), page));
    // Addresses again, so that each combo box created in the loop lands in its member.
    QComboBox** combos[] = {&lcPris1, &lcPris2, &lcPris3};
    for (int i = 0; i < 3; ++i) {
        *combos[i] = NamedCombo(page, QStringLiteral("lcPris%1").arg(i + 1).toLatin1().constData());
        form->addRow(QStringLiteral("Pris %1:").arg(i + 1), *combos[i]);
        // Clearing and filling a combo box also changes its index. Without the flag,
        // LoadPriceSettings would write half-loaded choices back to the database.
        connect(*combos[i], &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] {
                    if (!FLoadingSettings)
                        StorePriceSettings();
                }));
    }
}

void TfrmPrislapp::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    FLoadingSettings = true;
    // The guard resets the flag when the method is left by an exception too. If it stayed set,
    // later language and price choices would be ignored.
    const auto stopLoading = qScopeGuard([this] { FLoadingSettings = false; });
    lcSpraak->clear();
    const auto languages = kLanguages.Open();
    for (languages->First(); !languages->Eof(); languages->Next())
        lcSpraak->addItem(languages->FieldByName(QStringLiteral("Spr_Navn"))->AsString(),
                          languages->FieldByName(QStringLiteral("Spr_Id"))->AsString());
    // Adding the first item to an empty combo box selects it. Going back to -1 lets Execute tell
    // that no saved language was restored and choose its default.
    lcSpraak->setCurrentIndex(-1);
    LoadPriceSettings();
    // Comes after the language list is filled, because the saved language is looked up among its
    // items.
    ReadSettings();
}

void TfrmPrislapp::FormClose()
{
    // Saved before the base class closes the form, while the size and the choices are still those
    // the user left.
    WriteSettings();
    TfrmGenericMDIForm::FormClose();
}

// Expects the caller to have set FLoadingSettings, as FormCreate does, because each change made
// here fires the handlers that store the choices.
void TfrmPrislapp::LoadPriceSettings()
{
    const auto categories = kCategories.Open();
    const auto chosen = kPriceSettings.Open();
    QComboBox* combos[] = {lcPris1, lcPris2, lcPris3};
    for (int i = 0; i < 3; ++i) {
        combos[i]->clear();
        // The first item carries no data and stands for "no category"; it is also the fallback
        // when a stored category cannot be found.
        combos[i]->addItem(QString(), QVariant());
        // The same result set is read once for each combo box, so it has to be rewound each time.
        for (categories->First(); !categories->Eof(); categories->Next())
            combos[i]->addItem(QStringLiteral("%1 - %2 (%3)")
                                   .arg(categories->FieldByName(QStringLiteral("Pi_ID"))->AsString(),
                                        categories->FieldByName(QStringLiteral("Pi_Navn"))->AsString(),
                                        categories->FieldByName(QStringLiteral("Vu"))->AsString()),
                               categories->FieldByName(QStringLiteral("Pi_ID"))->AsInteger());
        const QVariant id = chosen->IsEmpty() ? QVariant() : chosen->Fields().at(i)->Value();
        // Item 0 is chosen both for a null setting and for an id that is gone: findData returns -1
        // and max raises it to 0. An id found at item 3 gives 3.
        combos[i]->setCurrentIndex(id.isNull() ? 0 : std::max(0, combos[i]->findData(id.toInt())));
    }
}

// Writes the three choices together whichever one changed, then reloads the label fields so that
// the prices follow the choice. Text typed in those fields is replaced.
void TfrmPrislapp::StorePriceSettings()
{
    // The empty item is passed on as an invalid QVariant, not as category number 0.
    const auto key = [](QComboBox* c) { return c->currentData().isValid() ? c->currentData() : QVariant(); };
    kStorePriceSettings.Exec({{"P1", key(lcPris1)}, {"P2", key(lcPris2)}, {"P3", key(lcPris3)}});
    LoadLabelFields();
}

// Without a data module the root folder is an empty text. Callers must handle an empty result:
// ShowFile reports the file as missing and Save refuses to store.
QString TfrmPrislapp::StoredFile() const
{
    const QString root = dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_PrislappSti")).toString() : QString();
    return StoredPriceFile(root, FVaID);
}

// Changes the article but does not reload the texts and prices; Execute does that. FVaID is set
// first because StoredFile builds its path from it.
void TfrmPrislapp::SetVaID(const QString& vaId)
{
    FVaID = vaId;
    setWindowTitle(QStringLiteral("Vnr. ") + vaId);
    if (pcPrislapp->currentWidget() == tsPrislapper) {
        DeletePreview();
        ShowFile(StoredFile());
    }
}

void TfrmPrislapp::Execute(const QVariant& key)
{
    // Must come before Execute(), whose queries and file lookups use the article set here.
    SetVaID(key.toString());
    Execute();
}

void TfrmPrislapp::Execute()
{
    // A window used again for another article keeps its lists and restored settings; only the
    // first run fills them.
    if (!IsCreated())
        FormCreate();
    pdfViewer->Clear();
    ShowFile(StoredFile());
    LoadWashLabelTemplates();
    if (lcSpraak->currentIndex() < 0) {
        // Choosing the default language would otherwise fire the handler and run the loaders,
        // which are called just below anyway.
        const QSignalBlocker block(lcSpraak);
        lcSpraak->setCurrentIndex(lcSpraak->findData(QStringLiteral("NO")));
    }
    LoadDescriptions();
    LoadLabelFields();
}

void TfrmPrislapp::LoadDescriptions()
{
    const QString language = lcSpraak->currentData().toString();
    cbBeskrivelse->clear();
    const auto texts = kDescriptions.Open({{"Spr", language}, {"Va", FVaID}});
    for (texts->First(); !texts->Eof(); texts->Next())
        cbBeskrivelse->addItem(texts->FieldByName(QStringLiteral("Tekst"))->AsString());
    // Selects the last text in sort order. Three texts give index 2; none gives -1, which leaves
    // nothing selected.
    cbBeskrivelse->setCurrentIndex(cbBeskrivelse->count() - 1);
}

// Refills the label fields from the database for the current article, language and purchase order,
// overwriting edits. Run by Execute, by a language change and by StorePriceSettings.
void TfrmPrislapp::LoadLabelFields()
{
    const QString language = lcSpraak->currentData().toString();
    edFarge->clear();
    // The colour is put in lower case for the label, while the size below keeps its spelling,
    // since case can carry meaning there, as in "XL".
    edFarge->setText(kGroupValue.Value({{"Type", 0}, {"Spr", language}, {"Va", FVaID}}).toString().toLower());
    edStorrelse->clear();
    edStorrelse->setText(kGroupValue.Value({{"Type", 1}, {"Spr", language}, {"Va", FVaID}}).toString());
    // Closed first so that the next Open runs the query with the new parameters.
    qryPrislapp->Close();
    qryPrislapp->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaID);
    qryPrislapp->ParamByName(QStringLiteral("Be_ID")).SetValue(Be_Id);
    qryPrislapp->Open();
    const bool found = !qryPrislapp->IsEmpty();
    // When the query finds no row, each lookup gives a null value, so fields from an earlier
    // article are overwritten instead of left standing.
    const auto field = [&](const QString& name) { return found ? qryPrislapp->FieldByName(name)->Value() : QVariant(); };
    const QVariant productName = field(QStringLiteral("p_navn"));
    // The product's name goes before the article's own. Only null leads to the fallback; an empty
    // product name is used as it is.
    edVarenavn->setText((productName.isNull() ? field(QStringLiteral("va_navn")) : productName).toString());
    // Without a size attribute, the size is worked out from the article number in the row just
    // read.
    if (edStorrelse->text().trimmed().isEmpty())
        edStorrelse->setText(SizeFromArticleNumber(field(QStringLiteral("va_id")).toString()));
    QLineEdit* prices[] = {edPris1, edPris2, edPris3};
    QLabel* currencies[] = {lblValuta1, lblValuta2, lblValuta3};
    // Listed by name because the first column has no number, so the names cannot be built from the
    // index.
    const char* calculations[] = {"PS_Kalkylepris", "PS_Kalkylepris2", "PS_Kalkylepris3"};
    for (int i = 0; i < 3; ++i) {
        const QVariant calculated = field(QString::fromLatin1(calculations[i]));
        // A calculated price wins over the ordinary one. If PS_Kalkylepris2 is null and Pris2 is
        // 199, the label gets 199; a calculated 0 is not null and is used.
        const QVariant price = calculated.isNull() ? field(QStringLiteral("Pris%1").arg(i + 1)) : calculated;
        prices[i]->setText(LabelPriceText(TCurrency::FromVariant(price)));
        currencies[i]->setText(field(QStringLiteral("Valuta%1").arg(i + 1)).toString());
    }
    edInfo->clear();
}

void TfrmPrislapp::ShowFile(const QString& fileName, bool washLabel)
{
    QLineEdit* location = washLabel ? edVaskePlassering : edPlassering;
    QAction* openFolder = washLabel ? actApneVaskeKatalog : actApneKatalog;
    // Emptied before the file is checked, so a missing file does not leave the previous article's
    // label in view.
    pdfViewer->Clear();
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        // A file the window cannot show goes to the desktop's program for it.
        if (!pdfViewer->Load(fileName))
            ostrel::ui::Shell().OpenDocument(fileName);
        openFolder->setEnabled(true);
        location->setText(washLabel ? QFileInfo(fileName).path() : fileName);
        return;
    }
    openFolder->setEnabled(false);
    location->setText(kMissing);
}

void TfrmPrislapp::DeletePreview()
{
    if (FPreviewFile.isEmpty())
        return;
    // Done before the file is removed, so the viewer does not go on showing a document that no
    // longer exists. A stored file in view is left alone.
    if (pdfViewer->FileName() == FPreviewFile)
        pdfViewer->Clear();
    QFile::remove(FPreviewFile);
    FPreviewFile.clear();
    btnLagrePrislapp->setEnabled(false);
}

// Common end for failures in Preview, Save and the wash-label methods; PriceLabelErrorText turns
// the exception into the text the user sees.
void TfrmPrislapp::ReportError(const std::exception& e)
{
    ShowError(PriceLabelErrorText(e));
}

void TfrmPrislapp::Preview()
{
    try {
        // The old preview goes first, so FPreviewFile stays empty if anything below fails. Save
        // depends on this to tell that no new preview was made.
        DeletePreview();
        auto request = std::make_shared<TapiFennikPriceTagDto>();
        request->SetComponentName(PriceTagComponentName(cbPriceTag->currentIndex()));
        request->SetProductItemId(FVaID);
        request->SetName(edVarenavn->text());
        request->SetInfo(edInfo->text());
        request->SetColor(edFarge->text());
        request->SetSize(edStorrelse->text());
        request->SetDescription(cbBeskrivelse->currentText());
        // Prices and currencies go as the text in the fields, so manual changes reach the label
        // without being parsed.
        request->SetPrice1(edPris1->text());
        request->SetPrice2(edPris2->text());
        request->SetPrice3(edPris3->text());
        request->SetPriceLabel1(lblValuta1->text());
        request->SetPriceLabel2(lblValuta2->text());
        request->SetPriceLabel3(lblValuta3->text());
        TapiWrapper* api = TapiWrapper::Instance();
        if (!api)
            throw Exception(QStringLiteral("OstrelAPI er ikke satt opp."));
        // The result is needed on the next line, so the method waits here for the service to
        // answer.
        const auto result = TapiWrapper::WaitAndFree(api->ReportClient().BeginCreatePdfPriceTagFennik(request));
        if (!result)
            throw Exception(QStringLiteral("Tjenesten svarte uten prislapp."));
        // A new UUID goes into each name, so a file name repeated by the service need not collide
        // with an earlier preview.
        const QString file = PreviewFileName(GetTempFolder(), result->GetFilename(),
                                             QUuid::createUuid().toString(QUuid::WithBraces));
        QSaveFile out(file);
        // QSaveFile puts the file in place only on commit, so a short write or a full disk leaves
        // no partial PDF under this name.
        if (!out.open(QIODevice::WriteOnly) || out.write(result->GetStream()) != result->GetStream().size() || !out.commit())
            throw Exception(QStringLiteral("Klarte ikke å skrive prislappen til %1: %2").arg(file, out.errorString()));
        // Set only after the commit, so the member never names a file that was not completely
        // written.
        FPreviewFile = file;
        // The page in front decides what the shared viewer shows. With the wash-label page in
        // front its own stored file is shown, and the preview waits until it is saved.
        if (pcPrislapp->currentWidget() == tsPrislapper)
            ShowFile(FPreviewFile);
        else if (pcPrislapp->currentWidget() == tsVaskelapper)
            ShowFile(StoredWashLabel(), true);
        btnLagrePrislapp->setEnabled(QFileInfo(FPreviewFile).isFile());
    } catch (const EAbort&) {
        // An abort goes on to the caller without a message here. Handlers are tried in order, so
        // this one must stand before the general one.
        throw;
    } catch (const std::exception& e) {
        btnLagrePrislapp->setEnabled(false);
        ReportError(e);
    }
}

void TfrmPrislapp::Save()
{
    try {
        // The temporary file can have been removed from outside since it was made, so the path
        // alone is not enough.
        if (FPreviewFile.isEmpty() || !QFileInfo(FPreviewFile).isFile()) {
            Preview();
            if (FPreviewFile.isEmpty())
                return; // the preview has told what went wrong
        }
        const QString target = StoredFile();
        if (target.isEmpty())
            throw Exception(QStringLiteral("Varenummeret %1 kan ikke brukes i et filnavn").arg(FVaID));
        const QString folder = QFileInfo(target).path();
        // Missing parent folders are created too; a folder that already exists counts as success.
        if (!QDir().mkpath(folder))
            throw Exception(QStringLiteral("Klarte ikke å opprette mappen %1").arg(folder));
        QFile source(FPreviewFile);
        // An earlier price file stays intact until commit replaces it, so a failed save does not
        // destroy it.
        QSaveFile out(target);
        if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Klarte ikke å lagre %1: %2").arg(target, out.errorString()));
        out.write(source.readAll());
        // Also covers the write above: QSaveFile remembers a write error, and commit then returns
        // false.
        if (!out.commit())
            throw Exception(QStringLiteral("Klarte ikke å lagre %1: %2").arg(target, out.errorString()));
        // Shows the folder, not the file; OpenFolderOf accepts both.
        edPlassering->setText(folder);
        ShowInformation(QStringLiteral("Prisfilen for %1 er lagret: %2").arg(FVaID, target));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

void TfrmPrislapp::ReadSettings()
{
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(kSettingsGroup);
    bool ok = false;
    const int tag = reg.value(QStringLiteral("PriceTag")).toInt(&ok);
    // The saved index is checked against the present list. With four templates 0 to 3 are
    // accepted, while 4 or a text that is not a number leaves the first one selected.
    if (ok && tag >= 0 && tag < cbPriceTag->count())
        cbPriceTag->setCurrentIndex(tag);
    const QVariant language = reg.value(QStringLiteral("Language"));
    if (language.isValid()) {
        // A saved language that is no longer in the list leaves the index at -1, and Execute then
        // picks the default.
        const int i = lcSpraak->findData(language.toString());
        if (i >= 0)
            lcSpraak->setCurrentIndex(i);
    }
    const int height = reg.value(QStringLiteral("Height")).toInt(&ok);
    // Each dimension has its own default: with only a width of 900 saved, the window becomes 900
    // by 475. The result is read at once because the next toInt overwrites ok.
    const int h = ok ? height : 475;
    const int width = reg.value(QStringLiteral("Width")).toInt(&ok);
    resize(ok ? width : 669, h);
    // The settings object is shared with the rest of the program, so an open group would prefix
    // the keys read or written later.
    reg.endGroup();
}

void TfrmPrislapp::WriteSettings()
{
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(kSettingsGroup);
    reg.setValue(QStringLiteral("PriceTag"), cbPriceTag->currentIndex());
    // Saves the language id, not its position, so new languages do not shift the choice. With none
    // selected an empty text is stored.
    reg.setValue(QStringLiteral("Language"), lcSpraak->currentData().toString());
    reg.setValue(QStringLiteral("Height"), height());
    reg.setValue(QStringLiteral("Width"), width());
    reg.endGroup();
}
