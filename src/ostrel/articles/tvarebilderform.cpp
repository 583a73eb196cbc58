/*
 * Fills a chain of lists: the focused menu selects the pictures, and the focused picture selects
 * the articles and the preview. Two picture lists take turns on the window, and Bilder() tells
 * which one counts, so code that acts on the focused picture asks it first. A new row or a reset
 * in the shown list runs ReadLinkedArticles, which reopens the article list and ends in
 * ShowPreview. The searches put the right list in front before they set their parameter.
 * FShownPath remembers the file last drawn, and FDropMenuRecord carries the target row of a drop
 * from the event filter to the drop handler.
 */
#include "tvarebilderform.h"

#include "ui_tvarebilderform.h"

#include "tfravarebilder.h"
#include "tfrmimportbilde.h"
#include "varebildeimport.h"
#include "viewcolumns.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/utilities.h"
#include "core/statements.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QDrag>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Only the link to the menu changes. PictureFolder is given the picture's id and not its menu, so
// a move leaves the picture's path as it was.
const TStatement kMoveToMenu{{.Name = "TVarebilderForm.FlyttTilMeny",
                              .SQL = "update Varebilde set Vbl_Vbm_Id = :Meny where Vbl_Id = :Id",
                              .Params = {{"Meny", TParamType::Integer}, {"Id", TParamType::Integer}}}};
const TStatement kDeleteOrphans{{.Name = "TVarebilderForm.SlettReferanserUtenVare",
                                 .SQL = "select dbo.SlettBildereferanserUtenVare()"}};

} // namespace

TVarebilderForm::TVarebilderForm() : ui(new Ui::TVarebilderForm)
{
    SetupForm(*ui);
    // The name filter compares the first characters instead of using "like", so % and _ in the
    // text are ordinary characters. With "ab" the first two letters of "ABC.jpg" give "ab" in
    // lower case, a match; an empty text compares '' with '' and lets every picture of the menu
    // through.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryMeny",
                .SQL = "select * from VarebildeMeny order by Vbm_Navn, Vbm_Id",
                .UpdatingTable = "VarebildeMeny",
                .KeyFields = {"Vbm_Id"},
                .Events = {.OnNewRecord = [](TDataSet& d) {
                    // The key is fetched when the new row is started, so the row has its Vbm_Id
                    // before it is stored.
                    d.FieldByName(QStringLiteral("Vbm_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("Vbm_Id")));
                }}},
               {.Name = "qryBilder",
                .SQL = "select b.Vbl_Id, b.Vbl_FilNavn, b.Vbl_Vbm_Id, b.Vbl_Vbt_Id, t.Vbt_Navn from Varebilde b\n"
                       "left join VarebildeType t on t.Vbt_Id = b.Vbl_Vbt_Id\n"
                       "where b.Vbl_Vbm_Id = :Vbm_Id\n"
                       "  and lower(left(b.Vbl_FilNavn::text, length(coalesce(:Filnavn, '')))) = lower(coalesce(:Filnavn, ''))\n"
                       "order by b.Vbl_FilNavn, b.Vbl_Id",
                .Master = "qryMeny",
                .MasterFields = {"Vbm_Id"}},
               {.Name = "qryVarer",
                .SQL = "select v.Va_ID, v.Va_Navn from VareVarebilde x join Vare v on v.Va_ID = x.Vv_Va_Id\n"
                       "where x.Vv_Vbl_Id = :Vbl_Id order by v.Va_ID"},
               // One row per picture of an article whose number begins with the text, with the
               // highest such number.
               {.Name = "qrySokVarenr",
                .SQL = "select b.Vbl_Id, b.Vbl_FilNavn, b.Vbl_Vbm_Id, m.Vbm_Navn, t.Vbt_Navn, max(x.Vv_Va_Id) as Va_ID\n"
                       "from Varebilde b\n"
                       "join VareVarebilde x on x.Vv_Vbl_Id = b.Vbl_Id\n"
                       "left join VarebildeMeny m on m.Vbm_Id = b.Vbl_Vbm_Id\n"
                       "left join VarebildeType t on t.Vbt_Id = b.Vbl_Vbt_Id\n"
                       "where lower(left(x.Vv_Va_Id::text, length(coalesce(:Varenr, '')))) = lower(coalesce(:Varenr, ''))\n"
                       "group by b.Vbl_Id, b.Vbl_FilNavn, b.Vbl_Vbm_Id, m.Vbm_Navn, t.Vbt_Navn\n"
                       "order by b.Vbl_FilNavn, b.Vbl_Id limit 1000"}});
    // The datasets are taken by their place in the list above, so a description put in between
    // moves these indexes.
    qryMeny = sets[0];
    qryBilder = sets[1];
    qryVarer = sets[2];
    qrySokVarenr = sets[3];
    // Set before FormCreate opens the menus. The query's coalesce treats a null text as an empty
    // one, so the list starts unfiltered.
    qryBilder->ParamByName(QStringLiteral("Filnavn")).SetValue(QString());
    SetDescription({.MainDataSet = "qryBilder", .MainTable = "Varebilde", .IdFieldname = "Vbl_Id", .Windowed = false});
    AddViewColumns(ui->viewMeny, {{"Vbm_Navn", "Varebildemeny"}});
    ui->viewMeny->ColumnByFieldName(QStringLiteral("Vbm_Navn"))->SetEditing(true);
    AddViewColumns(ui->viewBilder, {{"Vbl_FilNavn", "Filnavn"}, {"Vbt_Navn", "Bildetype"}});
    AddViewColumns(ui->viewVarer, {{"Va_ID", "Varenr"}, {"Va_Navn", "Navn"}});
    ui->imgPreview->installEventFilter(this);

    auto* search = new QHBoxLayout;
    // Both fields get the window's event filter, because entering a field must already switch the
    // list, before anything is typed.
    const auto searchField = [this, search](const char* name, const QString& caption) {
        auto* label = new QLabel(caption, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        label->setBuddy(edit);
        search->addWidget(label);
        search->addWidget(edit);
        edit->installEventFilter(this);
        return edit;
    };
    edtSokFilnavn = searchField("edtSokFilnavn", QStringLiteral("Søk på filnavn:"));
    edtSokVarenr = searchField("edtSokVarenr", QStringLiteral("Søk på varenr:"));
    search->addStretch();
    ui->layVarebilder->insertLayout(1, search);
    btnErstattBilde = new QPushButton(QStringLiteral("&Erstatt bilde..."), this);
    btnErstattBilde->setObjectName(QStringLiteral("btnErstattBilde"));
    ui->layKnapper->insertWidget(1, btnErstattBilde);
    cxgrSokVarenr = new TGrid(this, QStringLiteral("cxgrSokVarenr"));
    viewSokVarenr = cxgrSokVarenr->AddView(QStringLiteral("viewSokVarenr"));
    viewSokVarenr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewSokVarenr->SetDataSet(qrySokVarenr);
    AddViewColumns(viewSokVarenr, {{"Vbl_FilNavn", "Filnavn"}, {"Vbt_Navn", "Bildetype"}, {"Vbm_Navn", "Varebildemeny"},
                                   {"Va_ID", "Varenr"}});
    ui->layArkiv->insertWidget(2, cxgrSokVarenr);
    // Hidden from the start, so Bilder() answers qryBilder until the number search is used.
    cxgrSokVarenr->hide();

    // Picture rows are dragged onto a menu to move them there.
    ui->viewBilder->SetRowDragEnabled(true);
    viewSokVarenr->SetRowDragEnabled(true);
    ui->viewMeny->viewport()->installEventFilter(this);
    // With drop false the handler only answers whether the rows may be dropped here; with drop
    // true it moves the focused picture. Grids other than the two picture lists are refused.
    ui->viewMeny->SetDropHandler([this](TGridView* source, bool drop) {
        if (source != ui->viewBilder && source != viewSokVarenr)
            return false;
        TDataSet* pictures = source == viewSokVarenr ? qrySokVarenr : qryBilder;
        // Stored by eventFilter, which sees the drop on the viewport before the grid handles it.
        const int record = FDropMenuRecord;
        if (!pictures->Active() || pictures->IsEmpty() || source->FocusedRecord() < 0)
            return false;
        if (!drop)
            return true;
        // The picture was dropped below the last menu row, so there is no menu to move it to.
        if (record < 0)
            return false;
        const int vblId = pictures->CellValue(source->FocusedRecord(), pictures->FieldByName(QStringLiteral("Vbl_Id"))->Index()).toInt();
        // The row is used once; a later drop must bring its own.
        FDropMenuRecord = -1;
        FlyttTilMeny(vblId, qryMeny->CellValue(record, qryMeny->FieldByName(QStringLiteral("Vbm_Id"))->Index()));
        return true;
    });

    pmVarer = new QMenu(this);
    pmVarer->setObjectName(QStringLiteral("pmVarer"));
    pmiApneVare = pmVarer->addAction(QStringLiteral("Åpne vare"));
    pmiApneVare->setObjectName(QStringLiteral("pmiApneVare"));
    ui->viewVarer->SetPopupMenu(pmVarer);
    // Judged each time the menu opens, because the article list changes with every focused
    // picture.
    connect(pmVarer, &QMenu::aboutToShow, this, [this] { pmiApneVare->setEnabled(qryVarer->Active() && !qryVarer->IsEmpty()); });
    connect(pmiApneVare, &QAction::triggered, this, ostrel::ui::Guarded([this] { ApneVare(); }));

    connect(edtSokFilnavn, &QLineEdit::textEdited, this, ostrel::ui::Guarded([this] { SokFilnavn(); }));
    connect(edtSokVarenr, &QLineEdit::textEdited, this, ostrel::ui::Guarded([this] { SokVarenr(); }));
    connect(btnErstattBilde, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { ErstattBilde(); }));
    // Both lists are connected the same way, and the handler compares with Bilder() at the time of
    // the signal. A refresh of the hidden list therefore does not replace the articles of the
    // shown one. The reset is needed beside the row change, since a refresh can put another
    // picture on the same row.
    for (TDataSet* pictures : {qryBilder, qrySokVarenr}) {
        connect(pictures, &TDataSet::currentChanged, this, [this, pictures] {
            if (pictures == Bilder())
                ostrel::ui::RunGuarded([this] { ReadLinkedArticles(); });
        });
        connect(pictures, &TDataSet::dataReset, this, [this, pictures] {
            if (pictures == Bilder())
                ostrel::ui::RunGuarded([this] { ReadLinkedArticles(); });
        });
    }
    connect(ui->chkThumbnail, &QCheckBox::toggled, this, ostrel::ui::Guarded([this] { ShowPreview(); }));
    connect(ui->btnHentBilder, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { HentBilder(); }));
    connect(ui->btnSlettUtenVare, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettUtenVare(); }));
    connect(ui->viewVarer, &QAbstractItemView::doubleClicked, this, ostrel::ui::Guarded([this] { ApneVare(); }));
}

TVarebilderForm::~TVarebilderForm() = default;

void TVarebilderForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    // Only the menus are opened here; qryBilder has them as its master and follows.
    qryMeny->Open();
}

TDataSet* TVarebilderForm::Bilder() const
{
    // Asks whether the grid would show if the window did. Plain isVisible() is false for both
    // grids while the window itself is hidden.
    return cxgrSokVarenr->isVisibleTo(this) ? qrySokVarenr : qryBilder;
}

// Swaps the two grids, and does nothing when the wanted one is already in front. Callers that
// changed the search text must therefore read the rows themselves.
void TVarebilderForm::ShowPictureList(bool searchResult)
{
    if (searchResult == cxgrSokVarenr->isVisibleTo(this))
        return;
    ui->cxgrBilder->setVisible(!searchResult);
    cxgrSokVarenr->setVisible(searchResult);
    // A closed search result is also left out of the refresh in FlyttTilMeny.
    if (!searchResult)
        qrySokVarenr->Close();
    // Must come after the swap, since Bilder() goes by which grid is visible.
    ReadLinkedArticles();
}

// The articles and the preview of the focused picture of the list shown.
void TVarebilderForm::ReadLinkedArticles()
{
    TDataSet* pictures = Bilder();
    // Without a picture the id is null, which equals no row in the query, so the article list
    // becomes empty instead of keeping the last picture's articles.
    const QVariant id = pictures->Active() && !pictures->IsEmpty() ? pictures->FieldByName(QStringLiteral("Vbl_Id"))->Value() : QVariant();
    qryVarer->Close();
    qryVarer->ParamByName(QStringLiteral("Vbl_Id")).SetValue(id);
    qryVarer->Open();
    ShowPreview();
}

void TVarebilderForm::SokFilnavn()
{
    ShowPictureList(false);
    qryBilder->ParamByName(QStringLiteral("Filnavn")).SetValue(edtSokFilnavn->text());
    // Before the pictures are open the parameter just waits for the opening.
    if (qryBilder->Active())
        qryBilder->Refresh();
}

// Runs for each typed change and when the field is entered. An empty text matches every number, so
// entering the empty field lists the first 1000 pictures that have an article.
void TVarebilderForm::SokVarenr()
{
    ShowPictureList(true);
    qrySokVarenr->Close();
    qrySokVarenr->ParamByName(QStringLiteral("Varenr")).SetValue(edtSokVarenr->text().trimmed());
    qrySokVarenr->Open();
    // ShowPictureList reads the articles only when it swaps the grids; while typing goes on in the
    // list already shown, this call does it.
    ReadLinkedArticles();
}

// Both lists are read again: the picture leaves or enters the menu's list, and the search result
// shows the menu's name in a column.
void TVarebilderForm::FlyttTilMeny(int vblId, const QVariant& vbmId)
{
    kMoveToMenu.Exec({{QStringLiteral("Meny"), vbmId}, {QStringLiteral("Id"), vblId}});
    if (qryBilder->Active())
        qryBilder->Refresh();
    if (qrySokVarenr->Active())
        qrySokVarenr->Refresh();
}

// All questions are asked before Replace, so a cancel at either file dialog or at the question
// leaves the picture as it was.
void TVarebilderForm::ErstattBilde()
{
    TDataSet* pictures = Bilder();
    if (!pictures->Active() || pictures->IsEmpty())
        return;
    const int id = pictures->FieldByName(QStringLiteral("Vbl_Id"))->AsInteger();
    const QString root = dmDataModul->SettingValue(QStringLiteral("In_BildeSti")).toString();
    const bool complete = dmDataModul->SettingValue(QStringLiteral("In_BildeStiErKomplett")).toBool();
    const QString filter = QStringLiteral("Alle JPEG og GIF filer (*.jpg *.jpeg *.gif);;JPEG Bildefiler (*.jpg *.jpeg);;GIF Filer (*.gif);;Alle filer (*)");
    const std::optional<QString> large = ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Velg nytt bilde"), filter);
    if (!large)
        return;
    const QString oldFile = PictureFolder(root, complete, id) + pictures->FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString();
    // Without an existing small picture the user is asked for one straight away. With one, "Yes"
    // asks for its replacement and "No" passes an empty name on to Replace.
    bool askSmall = true;
    if (!GetThumbnailPath(oldFile).isEmpty()) {
        const TModalResult answer =
            Dialogs().Ask(TMsgDlgType::mtConfirmation,
                          QStringLiteral("Det er også funnet en liten representasjon av dette bildet. Skal dette også erstattes ?"),
                          {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel}, TModalResult::mrYes);
        if (answer == TModalResult::mrCancel)
            return;
        askSmall = answer == TModalResult::mrYes;
    }
    QString small;
    if (askSmall) {
        const std::optional<QString> chosen = ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Velg nytt lite bilde"), filter);
        if (!chosen)
            return;
        small = *chosen;
    }
    ostrel::articles::TVarebildeImport(ostrel::db::kMainConnection, root, complete).Replace(id, *large, small);
    // The new file may have the same path as the old one, and ShowPreview skips a path it has
    // already drawn. This value matches no picture path, so the file is read again. It is set
    // before the refresh, which can itself lead to ShowPreview.
    FShownPath = QStringLiteral("\x01");
    pictures->Refresh();
    // The refresh may leave another row focused.
    pictures->Locate(QStringLiteral("Vbl_Id"), id);
    ShowPreview();
}

QString TVarebilderForm::PreviewPath() const
{
    TDataSet* pictures = Bilder();
    if (!pictures->Active() || pictures->IsEmpty())
        return {};
    const QString path = PictureFolder(dmDataModul->SettingValue(QStringLiteral("In_BildeSti")).toString(),
                                       dmDataModul->SettingValue(QStringLiteral("In_BildeStiErKomplett")).toBool(),
                                       pictures->FieldByName(QStringLiteral("Vbl_Id"))->AsInteger());
    // Without a folder the bare file name would be looked for in the program's working directory.
    if (path.isEmpty())
        return {};
    const QString file = path + pictures->FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString();
    // With the box ticked and no small picture found the path is empty, and the preview is cleared
    // instead of showing the large one.
    return ui->chkThumbnail->isChecked() ? GetThumbnailPath(file) : file;
}

void TVarebilderForm::ShowPreview()
{
    const QString path = PreviewPath();
    if (path == FShownPath)
        return; // read again only when another file is to show
    // Stored before reading, so a file that cannot be read is not tried again on each call.
    FShownPath = path;
    QImageReader reader(path);
    // Turns the picture as the orientation stored in the file says.
    reader.setAutoTransform(true);
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    if (image.isNull()) {
        ui->imgPreview->clear();
        return;
    }
    // The proportions are kept: an 800 x 600 picture in a 400 x 400 field becomes 400 x 300.
    ui->imgPreview->setPixmap(QPixmap::fromImage(image.scaled(ui->imgPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TVarebilderForm::HentBilder()
{
    if (!qryMeny->Active() || qryMeny->IsEmpty()) {
        ShowInformation(QStringLiteral("Du må først velge en varebilde meny"));
        return;
    }
    // Menu names are edited in the grid, so a pending edit is settled before the row's id and name
    // go to the dialog.
    qryMeny->CheckBrowseMode();
    std::unique_ptr<TfrmImportBilde> dlg(CreateForm<TfrmImportBilde>(this));
    const QList<int> ids = dlg->Execute(qryMeny->FieldByName(QStringLiteral("Vbm_Id"))->Value(),
                                        qryMeny->FieldByName(QStringLiteral("Vbm_Navn"))->AsString());
    // The list is read again before Locate, which could not find the new pictures in the old rows.
    // The last imported one gets the focus.
    qryBilder->Refresh();
    if (!ids.isEmpty())
        qryBilder->Locate(QStringLiteral("Vbl_Id"), ids.last());
}

void TVarebilderForm::SlettUtenVare()
{
    // The database function answers with the number of rows removed; a null answer counts as 0.
    const int n = kDeleteOrphans.Value().toInt();
    ShowInformation(QStringLiteral("Slettet %1 referanser uten bilde").arg(n));
    qryBilder->Refresh();
}

void TVarebilderForm::ApneVare()
{
    // Tested here as well as in the popup menu, because a double click comes straight to this
    // method.
    if (qryVarer->Active() && !qryVarer->IsEmpty())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), qryVarer->FieldByName(QStringLiteral("Va_ID"))->Value());
}

bool TVarebilderForm::eventFilter(QObject* watched, QEvent* event)
{
    // The menu row under the mouse when pictures are dropped on the menus.
    if (watched == ui->viewMeny->viewport() && event->type() == QEvent::Drop) {
        const QModelIndex at = ui->viewMeny->indexAt(static_cast<QDropEvent*>(event)->position().toPoint());
        // The event is passed on below, so the grid still handles the drop, now with the row
        // known.
        FDropMenuRecord = at.isValid() ? ui->viewMeny->RecordOfRow(at.row()) : -1;
    }
    // Entering a search field shows its list and runs its search.
    if (event->type() == QEvent::FocusIn && (watched == edtSokFilnavn || watched == edtSokVarenr)) {
        // Guarded, since an exception must not pass out through Qt's event delivery. The number
        // search is run again on entry because leaving its list closed the result.
        ostrel::ui::RunGuarded([this, watched] {
            if (watched == edtSokVarenr)
                SokVarenr();
            else
                ShowPictureList(false);
        });
    }
    // Pressing the preview drags its picture, to drop on an article's picture page.
    if (watched == ui->imgPreview && event->type() == QEvent::MouseButtonPress && Bilder()->Active() && !Bilder()->IsEmpty() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* data = new QMimeData;
        // The id travels as plain text: picture 1234 is sent as the characters "1234".
        data->setData(QString::fromLatin1(kVarebildeMime), Bilder()->FieldByName(QStringLiteral("Vbl_Id"))->AsString().toLatin1());
        // Qt deletes the drag object when the drag is over, and the drag owns the data handed to
        // it.
        auto* drag = new QDrag(ui->imgPreview);
        drag->setMimeData(data);
        if (const QPixmap p = ui->imgPreview->pixmap(); !p.isNull())
            drag->setPixmap(p.scaled(64, 64, Qt::KeepAspectRatio));
        drag->exec(Qt::CopyAction);
        // exec returns when the drag has ended; the press is then used up and does not reach the
        // label.
        return true;
    }
    return TfrmGenericMDIForm::eventFilter(watched, event);
}
