#include "tvarebilderform.h"

#include "ui_tvarebilderform.h"

#include "tfravarebilder.h"
#include "tfrmimportbilde.h"
#include "viewcolumns.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/utilities.h"

#include <QCheckBox>
#include <QDrag>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

TVarebilderForm::TVarebilderForm() : ui(new Ui::TVarebilderForm)
{
    SetupForm(*ui);
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryMeny",
                .SQL = "select * from VarebildeMeny order by Vbm_Navn, Vbm_Id",
                .UpdatingTable = "VarebildeMeny",
                .KeyFields = {"Vbm_Id"},
                .Events = {.OnNewRecord = [](TDataSet& d) {
                    d.FieldByName(QStringLiteral("Vbm_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("Vbm_Id")));
                }}},
               {.Name = "qryBilder",
                .SQL = "select b.Vbl_Id, b.Vbl_FilNavn, b.Vbl_Vbm_Id, b.Vbl_Vbt_Id, t.Vbt_Navn from Varebilde b\n"
                       "left join VarebildeType t on t.Vbt_Id = b.Vbl_Vbt_Id\n"
                       "where b.Vbl_Vbm_Id = :Vbm_Id order by b.Vbl_FilNavn, b.Vbl_Id",
                .Master = "qryMeny",
                .MasterFields = {"Vbm_Id"}},
               {.Name = "qryVarer",
                .SQL = "select v.Va_ID, v.Va_Navn from VareVarebilde x join Vare v on v.Va_ID = x.Vv_Va_Id\n"
                       "where x.Vv_Vbl_Id = :Vbl_Id order by v.Va_ID",
                .Master = "qryBilder",
                .MasterFields = {"Vbl_Id"}}});
    qryMeny = sets[0];
    qryBilder = sets[1];
    qryVarer = sets[2];
    SetDescription({.MainDataSet = "qryBilder", .MainTable = "Varebilde", .IdFieldname = "Vbl_Id", .Windowed = false});
    AddViewColumns(ui->viewMeny, {{"Vbm_Navn", "Varebildemeny"}});
    ui->viewMeny->ColumnByFieldName(QStringLiteral("Vbm_Navn"))->SetEditing(true);
    AddViewColumns(ui->viewBilder, {{"Vbl_FilNavn", "Filnavn"}, {"Vbt_Navn", "Bildetype"}});
    AddViewColumns(ui->viewVarer, {{"Va_ID", "Varenr"}, {"Va_Navn", "Navn"}});
    ui->imgPreview->installEventFilter(this);
    connect(qryBilder, &TDataSet::currentChanged, this, [this] { ostrel::ui::RunGuarded([this] { ShowPreview(); }); });
    connect(qryBilder, &TDataSet::dataReset, this, [this] { ostrel::ui::RunGuarded([this] { ShowPreview(); }); });
    connect(ui->chkThumbnail, &QCheckBox::toggled, this, ostrel::ui::Guarded([this] { ShowPreview(); }));
    connect(ui->btnHentBilder, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { HentBilder(); }));
    connect(ui->btnSlettUtenVare, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettUtenVare(); }));
    connect(ui->viewVarer, &QAbstractItemView::doubleClicked, this, ostrel::ui::Guarded([this] { ApneVare(); }));
}

TVarebilderForm::~TVarebilderForm() = default;

void TVarebilderForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    qryMeny->Open();
}

QString TVarebilderForm::PreviewPath() const
{
    if (!qryBilder->Active() || qryBilder->IsEmpty())
        return {};
    const QString path = PictureFolder(dmDataModul->SettingValue(QStringLiteral("In_BildeSti")).toString(),
                                       dmDataModul->SettingValue(QStringLiteral("In_BildeStiErKomplett")).toBool(),
                                       qryBilder->FieldByName(QStringLiteral("Vbl_Id"))->AsInteger());
    if (path.isEmpty())
        return {};
    const QString file = path + qryBilder->FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString();
    return ui->chkThumbnail->isChecked() ? GetThumbnailPath(file) : file;
}

void TVarebilderForm::ShowPreview()
{
    const QString path = PreviewPath();
    if (path == FShownPath)
        return; // read again only when another file is to show
    FShownPath = path;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    if (image.isNull()) {
        ui->imgPreview->clear();
        return;
    }
    ui->imgPreview->setPixmap(QPixmap::fromImage(image.scaled(ui->imgPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TVarebilderForm::HentBilder()
{
    if (!qryMeny->Active() || qryMeny->IsEmpty()) {
        ShowInformation(QStringLiteral("Du må først velge en varebilde meny"));
        return;
    }
    qryMeny->CheckBrowseMode();
    std::unique_ptr<TfrmImportBilde> dlg(CreateForm<TfrmImportBilde>(this));
    const QList<int> ids = dlg->Execute(qryMeny->FieldByName(QStringLiteral("Vbm_Id"))->Value(),
                                        qryMeny->FieldByName(QStringLiteral("Vbm_Navn"))->AsString());
    qryBilder->Refresh();
    if (!ids.isEmpty())
        qryBilder->Locate(QStringLiteral("Vbl_Id"), ids.last());
}

void TVarebilderForm::SlettUtenVare()
{
    const int n = TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.SlettBildereferanserUtenVare()")).toInt();
    ShowInformation(QStringLiteral("Slettet %1 referanser uten bilde").arg(n));
    qryBilder->Refresh();
}

void TVarebilderForm::ApneVare()
{
    if (qryVarer->Active() && !qryVarer->IsEmpty())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), qryVarer->FieldByName(QStringLiteral("Va_ID"))->Value());
}

bool TVarebilderForm::eventFilter(QObject* watched, QEvent* event)
{
    // Pressing the preview drags its picture, to drop on an article's picture page.
    if (watched == ui->imgPreview && event->type() == QEvent::MouseButtonPress && qryBilder->Active() && !qryBilder->IsEmpty() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kVarebildeMime), qryBilder->FieldByName(QStringLiteral("Vbl_Id"))->AsString().toLatin1());
        auto* drag = new QDrag(ui->imgPreview);
        drag->setMimeData(data);
        if (const QPixmap p = ui->imgPreview->pixmap(); !p.isNull())
            drag->setPixmap(p.scaled(64, 64, Qt::KeepAspectRatio));
        drag->exec(Qt::CopyAction);
        return true;
    }
    return TfrmGenericMDIForm::eventFilter(watched, event);
}
