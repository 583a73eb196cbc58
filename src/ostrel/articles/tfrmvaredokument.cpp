/*
 * Shows, links and removes the document of the selected category, for one article or, in mode 2,
 * for its product. Execute stores the article and mode, reopens the category query and calls
 * ShowDocument, which finds the file and decides what the user may do with it; moving to another
 * category runs ShowDocument again. FCurrentRelative and FCurrentFile hold the result for the
 * button handlers. The methods that change links end by calling Execute with the same article and
 * mode, so the counts and the preview are read again.
 */
#include "tfrmvaredokument.h"

#include "varedokument.h"
#include "viewcolumns.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowregistry.h"
#include "core/statements.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

using ostrel::db::kMainConnection;
using namespace ostrel::articles;

namespace {

// A null or empty answer both mean that the category has no document.
const TStatement kDocumentPath{{.Name = "TfrmVareDokument.Sti",
                                .SQL = "select dbo.VareDokumentSti(:Va, :Modus, :Dk)",
                                .Params = {{"Va", TParamType::Text}, {"Modus", TParamType::Integer}, {"Dk", TParamType::Integer}}}};
// With Erstatt false the answer "finnes" tells that the category is already taken; AddFile then
// asks the user and calls again with Erstatt true.
const TStatement kLink{{.Name = "TfrmVareDokument.Koble",
                        .SQL = "select dbo.VareDokumentKoble(:Va, :Modus, :Dk, :Sti, :Erstatt)",
                        .Params = {{"Va", TParamType::Text}, {"Modus", TParamType::Integer}, {"Dk", TParamType::Integer},
                                   {"Sti", TParamType::Text}, {"Erstatt", TParamType::Boolean}}}};
// The same path may be registered more than once; the lowest id is taken, so 12 and 7 give 7. An
// aggregate returns one row even without a match, with null in it, and SendTilInternett tests for
// that null.
const TStatement kDocument{{.Name = "TfrmVareDokument.Dokument",
                            .SQL = "select min(D_Id) from Dokument where D_Sti = :Sti",
                            .Params = {{"Sti", TParamType::Text}}}};
const TStatement kRemove{{.Name = "TfrmVareDokument.Fjern",
                          .SQL = "select dbo.VareDokumentFjern(:Va, :Modus, :Dk)",
                          .Params = {{"Va", TParamType::Text}, {"Modus", TParamType::Integer}, {"Dk", TParamType::Integer}}}};
const TStatement kSyncColour{{.Name = "TfrmVareDokument.SynkroniserFarge",
                              .SQL = "select dbo.VareDokumentSynkroniserFarge(:Va)",
                              .Params = {{"Va", TParamType::Text}}}};

} // namespace

TfrmVareDokument::TfrmVareDokument(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVareDokument"));
    // Antall follows the mode: in mode 2 it counts the documents of the product the article
    // belongs to, otherwise those of the article itself. Both parameters must be set before Open,
    // which Execute does. DK_TilInternett has no grid column but is read by ShowDocument.
    qryKategorier = BuildDataSet(
        this, {.Name = "qryKategorier",
               .SQL = "select k.DK_Id, k.DK_Navn, k.DK_TilInternett,\n"
                      "  case when :Modus = 2 then (select count(*) from DokumentProdukt p where p.Dp_Dk_Id = k.DK_Id\n"
                      "                               and p.Dp_P_Id = (select Va_P_ID from Vare where Va_ID = :Va_ID))\n"
                      "       else (select count(*) from DokumentVare d where d.Dv_Dk_Id = k.DK_Id and d.Dv_Va_Id = :Va_ID) end as Antall\n"
                      "from DokumentKategori k order by k.dk_sortering, k.DK_Navn"});
    auto* lay = new QHBoxLayout(this);
    auto* grid = new TGrid(this);
    grid->setObjectName(QStringLiteral("cxgrKategorier"));
    viewKategorier = new TGridView(grid, QStringLiteral("viewKategorier"));
    viewKategorier->SetDataSet(qryKategorier);
    AddViewColumns(viewKategorier, {{"DK_Navn", "Kategori"}, {"Antall", "Antall"}});
    viewKategorier->setAcceptDrops(true);
    viewKategorier->viewport()->setAcceptDrops(true);
    // Qt delivers mouse and drop events of a scrolling view to its viewport, not to the view. The
    // filter therefore sits there, and eventFilter compares against the same widget.
    viewKategorier->viewport()->installEventFilter(this);
    lay->addWidget(grid, 1);

    auto* right = new QVBoxLayout;
    gbDokument = new QGroupBox(this);
    gbDokument->setObjectName(QStringLiteral("gbDokument"));
    auto* doc = new QVBoxLayout(gbDokument);
    lblMangler = new QLabel(QStringLiteral("Filen finnes ikke på plassering!"), gbDokument);
    lblMangler->setObjectName(QStringLiteral("lblMangler"));
    lblMangler->setStyleSheet(QStringLiteral("color: red"));
    doc->addWidget(lblMangler);
    imgPreview = new QLabel(gbDokument);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setAlignment(Qt::AlignCenter);
    imgPreview->setMinimumSize(200, 150);
    doc->addWidget(imgPreview, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, gbDokument);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnLeggTil = button("btnLeggTil", QStringLiteral("Legg til..."));
    btnApneMed = button("btnApneMed", QStringLiteral("Åpne med.."));
    btnApne = button("btnApne", QStringLiteral("Åpne.."));
    btnSlettReferanse = button("btnSlettReferanse", QStringLiteral("Slett referanse"));
    btnSendTilInternett = button("btnSendTilInternett", QStringLiteral("Send til internett"));
    btnSynkroniser = new QToolButton(gbDokument);
    btnSynkroniser->setObjectName(QStringLiteral("btnSynkroniser"));
    btnSynkroniser->setText(QStringLiteral("Synkroniser til ..."));
    // A click opens the menu at once; the button has no action of its own.
    btnSynkroniser->setPopupMode(QToolButton::InstantPopup);
    auto* syncMenu = new QMenu(btnSynkroniser);
    actSynkroniserFarge = syncMenu->addAction(QStringLiteral("alle varianter med samme farge"));
    actSynkroniserFarge->setObjectName(QStringLiteral("actSynkroniserFarge"));
    actSynkroniserFarge->setToolTip(QStringLiteral("Bruk de samme dokumentene på alle andre størrelser på dette produktet"));
    btnSynkroniser->setMenu(syncMenu);
    buttons->addWidget(btnSynkroniser);
    buttons->addStretch();
    doc->addLayout(buttons);
    pbSend = new QProgressBar(gbDokument);
    pbSend->setObjectName(QStringLiteral("pbSend"));
    pbSend->hide();
    doc->addWidget(pbSend);
    right->addWidget(gbDokument, 1);
    auto* rootRow = new QHBoxLayout;
    btnRot = new QPushButton(QStringLiteral("Dokumentplassering (rot)"), this);
    btnRot->setObjectName(QStringLiteral("btnRot"));
    lblRot = new QLabel(this);
    lblRot->setObjectName(QStringLiteral("lblRot"));
    rootRow->addWidget(btnRot);
    rootRow->addWidget(lblRot, 1);
    right->addLayout(rootRow);
    lay->addLayout(right, 2);

    // Each move to another category refreshes the right-hand side. ShowDocument queries the
    // database, so it can fail here and runs guarded like the button handlers.
    connect(qryKategorier, &TDataSet::currentChanged, this, [this] { ostrel::ui::RunGuarded([this] { ShowDocument(); }); });
    connect(btnLeggTil, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { LeggTil(); }));
    connect(btnSlettReferanse, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettReferanse(); }));
    connect(btnApne, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Apne(); }));
    connect(btnSendTilInternett, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SendTilInternett(); }));
    connect(btnApneMed, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (!FCurrentFile.isEmpty())
                    ostrel::ui::Shell().OpenWith(this, FCurrentFile);
            }));
    connect(actSynkroniserFarge, &QAction::triggered, this, ostrel::ui::Guarded([this] { SynkroniserFarge(); }));
    // Without a configured root there is no folder to open, and the click does nothing.
    connect(btnRot, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (!Root().isEmpty())
                    ostrel::ui::Shell().OpenUrl(QUrl::fromLocalFile(Root()).toString());
            }));
}

TfrmVareDokument::~TfrmVareDokument() = default;

// Asked for on every call instead of being kept in a field, so ShowDocument and AddFile work from
// the setting as it is at that moment.
QString TfrmVareDokument::Root() const
{
    return dmDataModul->SettingValue(QStringLiteral("In_DokumentSti")).toString();
}

void TfrmVareDokument::Execute(const QString& vaId, int mode)
{
    FVaId = vaId;
    // Any value other than 2 means the article itself: 0 and 3 both become 1. The other methods
    // can rely on FMode being 1 or 2 after this.
    FMode = mode == 2 ? 2 : 1;
    lblRot->setText(Root());
    // Must be read before Close, because CurrentCategory gives 0 for a closed query. It lets the
    // user stay on the same category when the article changes or a link has been altered.
    const int keep = CurrentCategory();
    qryKategorier->Close();
    qryKategorier->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryKategorier->ParamByName(QStringLiteral("Modus")).SetValue(FMode);
    qryKategorier->Open();
    if (keep > 0)
        qryKategorier->Locate(QStringLiteral("DK_Id"), keep);
    // Called outright, since the article may have changed while the current category row is the
    // same, or the query may have no rows.
    ShowDocument();
}

// Returns 0 when the query is closed or empty. Callers treat anything not above 0 as no selection.
int TfrmVareDokument::CurrentCategory() const
{
    return qryKategorier->Active() && !qryKategorier->IsEmpty() ? qryKategorier->FieldByName(QStringLiteral("DK_Id"))->AsInteger() : 0;
}

void TfrmVareDokument::ShowDocument()
{
    // Cleared before anything can fail or return early, so that the buttons never act on the
    // previous category's file.
    FCurrentFile.clear();
    FCurrentRelative.clear();
    pbSend->reset();
    pbSend->hide();
    imgPreview->clear();
    // Without a category or an article the database is not asked, and the empty path leads to the
    // "Ingen dokument" state.
    const int category = CurrentCategory();
    QString relative;
    if (category > 0 && !FVaId.isEmpty())
        relative = kDocumentPath.Value({{QStringLiteral("Va"), FVaId}, {QStringLiteral("Modus"), FMode},
                                        {QStringLiteral("Dk"), category}})
                       .toString();
    const bool has = !relative.isEmpty();
    gbDokument->setTitle(QStringLiteral("Dokument: %1").arg(has ? relative : QStringLiteral("Ingen dokument")));
    if (has) {
        FCurrentRelative = relative;
        // The stored path is relative to the root. Root "/data/dok" and path "bilder/a.png" give
        // "/data/dok/bilder/a.png"; cleanPath also removes the double slash when the root itself
        // ends with one.
        FCurrentFile = QDir::cleanPath(Root() + QLatin1Char('/') + relative);
    }
    // Gives three states. Without a link only adding is offered. With a link and its file the
    // document can be opened, replaced or unlinked. With a link whose file is gone the red warning
    // shows, adding is hidden and the link can be deleted. The web-shop test further down reads a
    // query field only when the file exists, which implies a current row.
    const bool exists = has && QFileInfo::exists(FCurrentFile);
    gbDokument->setToolTip(FCurrentFile);
    lblMangler->setVisible(has && !exists);
    btnLeggTil->setVisible(!has || exists);
    btnSlettReferanse->setVisible(has);
    btnApne->setVisible(exists);
    btnApneMed->setVisible(exists);
    // Documents of a category for the web shop go there through the web-shop window, when
    // this program has it.
    btnSendTilInternett->setVisible(exists && TPartRegistry::Contains(QStringLiteral("TfrmCommerce"))
                                    && qryKategorier->FieldByName(QStringLiteral("DK_TilInternett"))->AsInteger() == 1);
    // Copying to the same colour concerns a single article's documents, so it is offered in mode 1
    // only; SynkroniserFarge checks the same condition.
    btnSynkroniser->setVisible(FMode == 1);
    if (!exists)
        return;
    // Pictures are shown here; other files are opened by the desktop's own program.
    const QString suffix = QFileInfo(FCurrentFile).suffix().toLower();
    // The suffix is the part after the last dot in lower case, so "foto.liten.JPG" counts as jpg.
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("gif") || suffix == QLatin1String("png")) {
        QImageReader reader(FCurrentFile);
        const QImage image = reader.read();
        // A file that cannot be decoded gives a null image, and the preview stays as cleared
        // above. Otherwise the picture is fitted to the label's present size without distortion:
        // 800 by 400 in a label of 200 by 150 becomes 200 by 100.
        if (!image.isNull())
            imgPreview->setPixmap(QPixmap::fromImage(image.scaled(imgPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

// Shared by the file dialog and by drag and drop. The category is checked here as well, because a
// dropped file does not pass through LeggTil.
void TfrmVareDokument::AddFile(const QString& file)
{
    const int category = CurrentCategory();
    if (category <= 0) {
        ShowInformation(QStringLiteral("Du må først velge en dokumentkategori"));
        return;
    }
    const QString relative = RelativeDocumentPath(Root(), file);
    const QVariantHash params{{QStringLiteral("Va"), FVaId}, {QStringLiteral("Modus"), FMode}, {QStringLiteral("Dk"), category},
                              {QStringLiteral("Sti"), relative}, {QStringLiteral("Erstatt"), false}};
    // The first call never replaces anything by itself. When the category is taken the user has to
    // agree, with No as the default, and declining leaves the link and the display as they were.
    if (kLink.Value(params).toString() == QLatin1String("finnes")) {
        if (!Confirm(QStringLiteral("Denne dokumentkategorien har allerede et dokument. Vil du erstatte?"), TModalResult::mrNo))
            return;
        // Inserting an existing key overwrites its value, so the second call differs from the
        // first only in Erstatt.
        QVariantHash replace = params;
        replace.insert(QStringLiteral("Erstatt"), true);
        kLink.Value(replace);
    }
    Execute(FVaId, FMode);
}

void TfrmVareDokument::LeggTil()
{
    // Checked before the file dialog opens, so nobody picks a file that cannot be linked.
    if (CurrentCategory() <= 0) {
        ShowInformation(QStringLiteral("Du må først velge en dokumentkategori"));
        return;
    }
    // No value means the user cancelled, and nothing is changed.
    const std::optional<QString> file = ostrel::ui::Shell().OpenFileName(
        this, QStringLiteral("Velg en fil som skal kobles til den valgte dokumentkategorien"), QStringLiteral("Alle filer (*)"));
    if (file)
        AddFile(*file);
}

void TfrmVareDokument::SendTilInternett()
{
    const int category = CurrentCategory();
    if (FCurrentRelative.isEmpty() || category <= 0)
        return;
    // The publisher needs the document's id, which is looked up by the relative path, the form in
    // which D_Sti is matched. A path without a registered document stops here with a message,
    // before any window is created.
    const QVariant document = kDocument.Value({{QStringLiteral("Sti"), FCurrentRelative}});
    if (document.isNull())
        throw Exception(QStringLiteral("Fant ikke dokumentet %1").arg(FCurrentRelative));
    pbSend->reset();
    pbSend->show();
    // The window lives only until this method returns: the unique_ptr deletes it, and Qt then
    // drops it from its parent's children, so it is not deleted twice.
    const std::unique_ptr<QWidget> commerce(TPartRegistry::Create(QStringLiteral("TfrmCommerce"), this));
    // The part is used only through its publishing interface. A registered part that does not
    // implement it makes the reference cast throw std::bad_cast. The progress bar is linked before
    // the transfer starts so that it can follow it.
    auto& publisher = dynamic_cast<IDocumentPublisher&>(*commerce);
    publisher.LinkProgressBar(pbSend);
    // The web-shop window tells the user how it went.
    publisher.FtpDocument(document.toInt(), category, FCurrentRelative, FVaId, FMode);
}

// Runs only the database function for this category; the method does not touch the file on disk.
// Execute then lets the count and the panel follow.
void TfrmVareDokument::SlettReferanse()
{
    const int category = CurrentCategory();
    if (category <= 0 || FVaId.isEmpty())
        return;
    kRemove.Exec({{QStringLiteral("Va"), FVaId}, {QStringLiteral("Modus"), FMode}, {QStringLiteral("Dk"), category}});
    ShowInformation(QStringLiteral("Referansen til dette dokumentet er slettet"));
    Execute(FVaId, FMode);
}

void TfrmVareDokument::Apne()
{
    // An empty path means nothing is shown to open, and the click is ignored. A refusal from the
    // desktop is raised as an error with the full path in it.
    if (!FCurrentFile.isEmpty() && !ostrel::ui::Shell().OpenDocument(FCurrentFile))
        throw Exception(QStringLiteral("Fant ikke noe program som kan åpne %1.").arg(FCurrentFile));
}

// Hands over just the article; the database function finds the other articles itself. Mode 2 is
// turned away because the links there belong to the product.
void TfrmVareDokument::SynkroniserFarge()
{
    if (FVaId.isEmpty() || FMode != 1)
        return;
    kSyncColour.Value({{QStringLiteral("Va"), FVaId}});
    ShowInformation(QStringLiteral("Fullført synkronisering til samme farge"));
    Execute(FVaId, FMode);
}

bool TfrmVareDokument::eventFilter(QObject* watched, QEvent* event)
{
    // A file dropped on a category row is added to that category; only the first file counts.
    if (watched == viewKategorier->viewport()) {
        // Both events must be accepted for a drop to be allowed. The cast holds for either one,
        // since Qt derives its drag events from QDropEvent. With no article loaded the drag is
        // passed on to the base class.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasUrls() && !FVaId.isEmpty()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            const QList<QUrl> urls = e->mimeData()->urls();
            e->acceptProposedAction();
            // A web address dragged from a browser is not a local file; the drop is consumed and
            // nothing is linked.
            if (urls.isEmpty() || !urls.first().isLocalFile())
                return true;
            // The event came to the viewport, so its position is already in the coordinates
            // indexAt expects. The row must become current before AddFile runs, because AddFile
            // takes the category from the current row. A drop below the last row keeps the
            // category already selected.
            const QModelIndex at = viewKategorier->indexAt(e->position().toPoint());
            if (at.isValid())
                viewKategorier->setCurrentIndex(at);
            const QString file = urls.first().toLocalFile();
            // Guarded because exceptions must not escape from a Qt event handler, and linking can
            // fail in the database. The path is captured by value.
            ostrel::ui::RunGuarded([this, file] { AddFile(file); });
            return true;
        }
    }
    return TfrmGenericForm::eventFilter(watched, event);
}
