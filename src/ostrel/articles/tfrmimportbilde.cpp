/*
 * Imports article pictures from a folder or a single file into the archive menu given to Execute,
 * and maintains the picture types in the same dialog. Execute stores the menu, shows the dialog
 * modally and returns the ids that Run left in FImported. Run looks at the current tab, gathers
 * pairs of large and small files, hands them to TVarebildeImport and then asks whether the source
 * files should be deleted. The type register feeds the type choice: FillTypes rebuilds the combo
 * after a type is posted or removed, so that both show the same types.
 */
#include "tfrmimportbilde.h"

#include "varebildeimport.h"
#include "viewcolumns.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/datasetdecl.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/shellservice.h"
#include "core/statements.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::articles;

namespace {

// The highest id plus one: ids 1, 2 and 5 give 6, and an empty register gives 1. Gaps are not
// filled.
const TStatement kNewType{{.Name = "TfrmImportBilde.NyType", .SQL = "select coalesce(max(Vbt_Id), 0) + 1 from VarebildeType"}};

const QString kFilter = QStringLiteral("Alle JPEG og GIF filer (*.jpg *.jpeg *.gif);;JPEG Bildefiler (*.jpg *.jpeg);;GIF Filer (*.gif);;Alle filer (*)");

QLineEdit* Edit(QWidget* owner, const char* name)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// An empty entry stays empty, since QDir takes an empty path as the current directory; Run tests
// for this before it looks for the folder.
QString Folder(const QString& typed)
{
    return typed.trimmed().isEmpty() ? QString() : QDir::fromNativeSeparators(typed.trimmed());
}

// Asks once for the whole list, with No as the default answer, and asks nothing when the list is
// empty.
void DeleteAsked(const QString& question, const QStringList& files)
{
    if (!files.isEmpty() && Confirm(question, TModalResult::mrNo))
        for (const QString& f : files)
            QFile::remove(f);
}

} // namespace

TfrmImportBilde::TfrmImportBilde(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmImportBilde"));
    setWindowTitle(QStringLiteral("Import av varebilder til Ostrel bildearkiv"));
    setWindowFlag(Qt::Dialog);
    auto* lay = new QVBoxLayout(this);
    pcImport = new QTabWidget(this);
    pcImport->setObjectName(QStringLiteral("pcImport"));
    tsKatalog = new QWidget(pcImport);
    tsKatalog->setObjectName(QStringLiteral("tsKatalog"));
    auto* katalog = new QFormLayout(tsKatalog);
    edtStorKatalog = Edit(tsKatalog, "edtStorKatalog");
    edtLitenKatalog = Edit(tsKatalog, "edtLitenKatalog");
    katalog->addRow(QStringLiteral("Katalog med store bilder:"), edtStorKatalog);
    katalog->addRow(QStringLiteral("Katalog med små bilder:"), edtLitenKatalog);
    pcImport->addTab(tsKatalog, QStringLiteral("Hent katalog (mappe)"));
    tsEnkelt = new QWidget(pcImport);
    tsEnkelt->setObjectName(QStringLiteral("tsEnkelt"));
    auto* enkelt = new QFormLayout(tsEnkelt);
    edtStortBilde = Edit(tsEnkelt, "edtStortBilde");
    edtLiteBilde = Edit(tsEnkelt, "edtLiteBilde");
    btnVelgBilder = new QPushButton(QStringLiteral("Velg bilder..."), tsEnkelt);
    btnVelgBilder->setObjectName(QStringLiteral("btnVelgBilder"));
    enkelt->addRow(QStringLiteral("Stort bilde:"), edtStortBilde);
    enkelt->addRow(QStringLiteral("Lite bilde:"), edtLiteBilde);
    enkelt->addRow(QString(), btnVelgBilder);
    pcImport->addTab(tsEnkelt, QStringLiteral("Hent enkelt bilde"));
    // A type is written and removed by its old id and name together.
    qryTyper = BuildDataSet(this, {.Name = "qryTyper",
                                   .SQL = "select Vbt_Id, Vbt_Navn from VarebildeType order by Vbt_Id",
                                   .UpdatingTable = "VarebildeType",
                                   .KeyFields = {"Vbt_Id", "Vbt_Navn"},
                                   .Events = {.AfterPost = [this](TDataSet&) { FillTypes(); },
                                              .OnNewRecord = [](TDataSet& d) {
                                       // A new row gets its id at once, so the user need only type
                                       // the name, although the id column can be edited too.
                                       d.FieldByName(QStringLiteral("Vbt_Id"))
                                           ->SetValue(kNewType.Value());
                                   }}});
    tsTyper = new QWidget(pcImport);
    tsTyper->setObjectName(QStringLiteral("tsTyper"));
    auto* typer = new QVBoxLayout(tsTyper);
    auto* typeGrid = new TGrid(tsTyper, QStringLiteral("cxgrTyper"));
    viewTyper = typeGrid->AddView(QStringLiteral("viewTyper"));
    viewTyper->SetDataSet(qryTyper);
    AddViewColumns(viewTyper, {{"Vbt_Id", "Id"}, {"Vbt_Navn", "Bildetype"}});
    for (TGridColumn* c : viewTyper->Columns())
        c->SetEditing(true);
    typer->addWidget(typeGrid, 1);
    auto* typeButtons = new QHBoxLayout;
    btnNyType = ostrel::ui::AddButton(tsTyper, typeButtons, "btnNyType", QStringLiteral("Ny"));
    btnSlettType = ostrel::ui::AddButton(tsTyper, typeButtons, "btnSlettType", QStringLiteral("Slett"));
    typeButtons->addStretch();
    typer->addLayout(typeButtons);
    pcImport->addTab(tsTyper, QStringLiteral("Varebilde typer"));
    qryTyper->Open();
    connect(btnNyType, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // A row still being edited is settled before the next one is appended.
                qryTyper->CheckBrowseMode();
                qryTyper->Append();
            }));
    connect(btnSlettType, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // While a row is being entered or changed, the button drops that edit and leaves
                // the stored types alone; otherwise it deletes the current type.
                if (qryTyper->State() != TDataSetState::dsBrowse)
                    qryTyper->Cancel();
                else if (!qryTyper->IsEmpty())
                    qryTyper->Delete();
                // A delete is no post, so AfterPost does not refill the combo in this case.
                FillTypes();
            }));
    lay->addWidget(pcImport);
    auto* form = new QFormLayout;
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    form->addRow(QStringLiteral("Bildetype:"), cbType);
    lblMeny = new QLabel(this);
    lblMeny->setObjectName(QStringLiteral("lblMeny"));
    form->addRow(QStringLiteral("Legges under følgende varebilde meny:"), lblMeny);
    lay->addLayout(form);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lay->addWidget(lblStatus);
    pbImport = new QProgressBar(this);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    lay->addWidget(pbImport);
    // This fills in btnOK and btnCancel, so their signals can be connected only after it.
    lay->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    FillTypes();
    cbType->setCurrentIndex(-1);
    connect(btnVelgBilder, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { VelgBilder(); }));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // When Run throws or aborts, the next line is not reached and the dialog stays
                // open with its entries.
                FImported = Run();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmImportBilde::~TfrmImportBilde() = default;

// The type choice offers the register as it stands, keeping the chosen type.
void TfrmImportBilde::FillTypes()
{
    // The choice is remembered by type id and not by position, as rows may move when the list is
    // rebuilt. If type 3 was chosen and has since been deleted, findData returns -1 and the combo
    // shows no choice.
    const QVariant chosen = cbType->currentIndex() >= 0 ? cbType->currentData() : QVariant();
    ostrel::ui::BindLookup(cbType, QStringLiteral("VarebildeType"));
    cbType->setCurrentIndex(chosen.isNull() ? -1 : cbType->findData(chosen));
}

QList<int> TfrmImportBilde::Execute(const QVariant& menuId, const QString& menuName)
{
    FMenuId = menuId;
    lblMeny->setText(menuName);
    // Cleared so that cancelling a second showing does not return the ids of the first.
    FImported.clear();
    ShowModal();
    return FImported;
}

void TfrmImportBilde::VelgBilder()
{
    const std::optional<QString> large =
        ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Velg bilde"), kFilter);
    if (!large)
        return;
    // Both fields get the same file at first. If the user has no small version, that one picture
    // serves as both, and Run sees the two paths as equal.
    edtStortBilde->setText(*large);
    edtLiteBilde->setText(*large);
    if (Confirm(QStringLiteral("Har du et lite bilde tilgjengelig av samme bildet ?"), TModalResult::mrNo)) {
        const std::optional<QString> small = ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Velg lite bilde"), kFilter);
        if (!small) {
            // Cancelling the second file choice gives up the first as well; OK on the emptied
            // fields then imports nothing.
            edtStortBilde->clear();
            edtLiteBilde->clear();
            return;
        }
        edtLiteBilde->setText(*small);
    }
}

QList<int> TfrmImportBilde::Run()
{
    TVarebildeImport import(ostrel::db::kMainConnection, dmDataModul->SettingValue(QStringLiteral("In_BildeSti")).toString(),
                            dmDataModul->SettingValue(QStringLiteral("In_BildeStiErKomplett")).toBool());
    // A type edit in progress is settled first. Posting it rebuilds the combo through AfterPost,
    // so the type must be read from cbType after this line.
    qryTyper->CheckBrowseMode();
    const QVariant type = cbType->currentData();
    if (pcImport->currentWidget() == tsKatalog) {
        // A folder import demands a type, whereas the single picture further down is passed on
        // with a null type if none is chosen.
        if (type.isNull() || cbType->currentIndex() < 0) {
            ShowInformation(QStringLiteral("Du må velge en varebilde type"));
            Abort();
        }
        const QString large = Folder(edtStorKatalog->text());
        const QString small = Folder(edtLitenKatalog->text());
        if (large.isEmpty() || !QDir(large).exists())
            throw Exception(QStringLiteral("Katalogen %1 finnes ikke.").arg(QDir::toNativeSeparators(large)));
        if (!small.isEmpty() && !QDir(small).exists())
            throw Exception(QStringLiteral("Katalogen %1 finnes ikke.").arg(QDir::toNativeSeparators(small)));
        // The list is read once, before the import, and the same list is offered for deletion
        // later, so a large picture that lands in the folder meanwhile is not deleted.
        const QStringList files = PictureFilesOf(large);
        QList<TVarebildeKilde> pictures;
        QStringList smallFiles;
        for (const QString& f : files) {
            const QString s = small.isEmpty() ? QString() : SmallPictureFor(small, QFileInfo(f).fileName());
            pictures.append({f, s});
        }
        if (!small.isEmpty())
            smallFiles = PictureFilesOf(small);
        pbImport->setMaximum(pictures.size());
        pbImport->setValue(0);
        lblStatus->setText(QStringLiteral("Overfører fra ") + QDir::toNativeSeparators(large));
        const TVarebildeImportResultat r = import.Import(pictures, FMenuId, type, [this](int done) {
            pbImport->setValue(done);
            // Lets the bar repaint during the import while holding back clicks and keys, so that
            // OK cannot start a second import inside this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // Only now that the pictures are stored may their sources go.
        DeleteAsked(QStringLiteral("Vil du slette de store bildene (gif,jpg,jpeg i katalogen ") + QDir::toNativeSeparators(large) + QLatin1Char('?'),
                    files);
        if (!small.isEmpty())
            DeleteAsked(QStringLiteral("Vil du slette de små bildene (gif,jpg,jpeg i katalogen ") + QDir::toNativeSeparators(small) + QLatin1Char('?'),
                        smallFiles);
        return r.Ids;
    }
    // One picture (also when OK is pressed on another tab).
    const QString large = edtStortBilde->text().trimmed();
    // Without a small file the large one is used for both sizes.
    const QString small = edtLiteBilde->text().trimmed().isEmpty() ? large : edtLiteBilde->text().trimmed();
    // Nothing is imported or offered for deletion here, and the OK handler then closes the dialog
    // with an empty id list.
    if (large.isEmpty() || !IsPictureFile(large))
        return {};
    const TVarebildeImportResultat r = import.Import({{large, small}}, FMenuId, type);
    DeleteAsked(QStringLiteral("Skal filen ") + QDir::toNativeSeparators(large) + QStringLiteral(" slettes ?"), {large});
    // A file that serves as both sizes has already been asked about, and perhaps deleted, by the
    // call above.
    if (small != large)
        DeleteAsked(QStringLiteral("Skal filen ") + QDir::toNativeSeparators(small) + QStringLiteral(" slettes ?"), {small});
    return r.Ids;
}
