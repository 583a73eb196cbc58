/*
 * Shows the pictures linked to one article as cards and lets the user add links by dropping
 * pictures and remove them from a menu. Execute stores the article id, reads the links and loads
 * each picture file from the configured folder. LinkPicture and SlettBilde change the link table
 * for that stored id and then call Execute again, so the cards are rebuilt from the database and
 * not patched in place. Drops arrive through an event filter on the list's viewport.
 */
#include "tfravarebilder.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/windowregistry.h"
#include "core/utilities.h"
#include "core/statements.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;

// The drag source must put the id in the data as decimal text; the drop below reads it with toInt.
const char* const kVarebildeMime = "application/x-ostrel-varebilde";

namespace {

// The left join keeps pictures that have no type; their tooltip is then empty.
const TStatement kPictures{{.Name = "TfraVarebilder.Bilder",
                            .SQL = R"(select b.Vbl_Id, b.Vbl_FilNavn, t.Vbt_Navn from Varebilde b
join VareVarebilde v on v.Vv_Vbl_Id = b.Vbl_Id
left join VarebildeType t on t.Vbt_Id = b.Vbl_Vbt_Id
where v.Vv_Va_Id = :Va_ID order by b.Vbl_Id)",
                            .Params = {{"Va_ID", TParamType::Text}}}};
const TStatement kAdd{{.Name = "TfraVarebilder.Legg",
                       .SQL = "insert into VareVarebilde (Vv_Va_Id, Vv_Vbl_Id) values (:Va, :Vbl)",
                       .Params = {{"Va", TParamType::Text}, {"Vbl", TParamType::Integer}}}};
// Removes the link row alone. The Varebilde row, and with it the links of other articles, stays.
const TStatement kRemove{{.Name = "TfraVarebilder.Fjern",
                          .SQL = "delete from VareVarebilde where Vv_Va_Id = :Va and Vv_Vbl_Id = :Vbl",
                          .Params = {{"Va", TParamType::Text}, {"Vbl", TParamType::Integer}}}};

constexpr int kCard = 160; // card picture size unless the actual size is asked for

} // namespace

TfraVarebilder::TfraVarebilder(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraVarebilder"));
    auto* lay = new QVBoxLayout(this);
    lblInfo = new QLabel(QStringLiteral("Du tilordner bilder til en vare ved å dra bildet fra arkivet og inn på denne arkfanen."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lay->addWidget(lblInfo);
    lvBilder = new QListWidget(this);
    lvBilder->setObjectName(QStringLiteral("lvBilder"));
    lvBilder->setViewMode(QListView::IconMode);
    lvBilder->setResizeMode(QListView::Adjust);
    lvBilder->setMovement(QListView::Static);
    lvBilder->setIconSize(QSize(kCard, kCard));
    lvBilder->setAcceptDrops(true);
    // In a Qt scroll area the viewport receives the drag events, so both the drop setting and the
    // event filter belong there.
    lvBilder->viewport()->setAcceptDrops(true);
    lvBilder->viewport()->installEventFilter(this);
    lvBilder->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(lvBilder, 1);

    pmBilder = new QMenu(this);
    pmBilder->setObjectName(QStringLiteral("pmBilder"));
    pmiSlettBilde = pmBilder->addAction(QStringLiteral("Slett bilde..."));
    pmiSlettBilde->setObjectName(QStringLiteral("pmiSlettBilde"));
    pmiApneBildearkiv = pmBilder->addAction(QStringLiteral("Åpne bildearkiv..."));
    pmiApneBildearkiv->setObjectName(QStringLiteral("pmiApneBildearkiv"));
    pmiVisFaktiskStorrelse = pmBilder->addAction(QStringLiteral("Vis faktisk størrelse"));
    pmiVisFaktiskStorrelse->setObjectName(QStringLiteral("pmiVisFaktiskStorrelse"));
    pmiVisFaktiskStorrelse->setCheckable(true);
    // "Slett bilde..." needs at least one card, and the archive can be opened only when its form
    // class is registered; both are tested each time the menu opens.
    connect(lvBilder, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmiSlettBilde->setEnabled(lvBilder->count() > 0);
        pmiApneBildearkiv->setEnabled(TWindowRegistry::Contains(QStringLiteral("TVarebilderForm")));
        pmBilder->popup(lvBilder->viewport()->mapToGlobal(at));
    });
    connect(pmiSlettBilde, &QAction::triggered, this, ostrel::ui::Guarded([this] { SlettBilde(); }));
    connect(pmiApneBildearkiv, &QAction::triggered, this, ostrel::ui::Guarded([] {
                TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TVarebilderForm"));
            }));
    // The checked state is read inside Execute, so a toggle just loads the pictures again in the
    // other size.
    connect(pmiVisFaktiskStorrelse, &QAction::triggered, this, ostrel::ui::Guarded([this] { Execute(FVaId); }));
}

TfraVarebilder::~TfraVarebilder() = default;

void TfraVarebilder::Execute(const QString& vaId)
{
    // The id is stored before the early return, so a picture can be linked to the article even
    // when no picture folder is set up.
    FVaId = vaId;
    const QString root = dmDataModul->SettingValue(QStringLiteral("In_BildeSti")).toString();
    if (vaId.isEmpty() || root.isEmpty() || !QDir(root).exists())
        return;
    const bool komplett = dmDataModul->SettingValue(QStringLiteral("In_BildeStiErKomplett")).toBool();
    // The query is opened before the list is cleared: if it fails, the cards shown so far remain.
    const std::unique_ptr<TDataSet> qRows = kPictures.Open({{QStringLiteral("Va_ID"), vaId}});
    TDataSet& q = *qRows;
    lvBilder->clear();
    const bool actual = pmiVisFaktiskStorrelse->isChecked();
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.FieldByName(QStringLiteral("Vbl_Id"))->AsInteger();
        const QString name = q.FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString();
        auto* item = new QListWidgetItem(name, lvBilder);
        // SlettBilde takes the picture id from here, since the visible text is just the file name.
        item->setData(Qt::UserRole, id);
        item->setToolTip(q.FieldByName(QStringLiteral("Vbt_Navn"))->AsString());
        // Read by Qt's own image readers; a file that cannot be read leaves the card empty.
        QImageReader reader(PictureFolder(root, komplett, id) + name);
        // Must be set before read(): the picture is then turned as its file's orientation data
        // says.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // A card picture is fitted into the square with its proportions kept, also upwards: 800 x
        // 400 becomes 160 x 80, and so does 80 x 40.
        if (!image.isNull())
            item->setIcon(QPixmap::fromImage(actual ? image : image.scaled(kCard, kCard, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // A list has one icon size for all its cards, so in actual size the first picture decides it,
    // up to 4096 each way; a larger picture further on is drawn reduced to that size.
    if (actual && lvBilder->count() > 0)
        lvBilder->setIconSize(lvBilder->item(0)->icon().actualSize(QSize(4096, 4096)));
    else
        lvBilder->setIconSize(QSize(kCard, kCard));
}

void TfraVarebilder::LinkPicture(int vblId)
{
    // Drag data that is missing or not a number arrives as 0 and is dropped here without a
    // message.
    if (FVaId.isEmpty() || vblId <= 0)
        return;
    try {
        kAdd.Exec({{QStringLiteral("Va"), FVaId}, {QStringLiteral("Vbl"), vblId}});
    } catch (const Exception& e) {
        // A failed insert is reported and the cards are read again all the same, so they show what
        // the database holds.
        ShowError(e.Message());
    }
    Execute(FVaId);
}

void TfraVarebilder::SlettBilde()
{
    // The item is valid until Execute clears the list, so its id is used before that call. If the
    // delete throws, the cards are not read again.
    QListWidgetItem* item = lvBilder->currentItem();
    if (FVaId.isEmpty() || !item)
        return;
    if (!Confirm(QStringLiteral("Vil du fjerne referansen til dette bildet for denne varen ?"), TModalResult::mrNo))
        return;
    kRemove.Exec({{QStringLiteral("Va"), FVaId}, {QStringLiteral("Vbl"), item->data(Qt::UserRole)}});
    Execute(FVaId);
}

bool TfraVarebilder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvBilder->viewport()) {
        // Qt asks on entering and again on each move, and both must be accepted for the drop to
        // come. Returning true keeps the list's own drag handling away; other formats, or a page
        // without an article, go on to the base class.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasFormat(QString::fromLatin1(kVarebildeMime)) && !FVaId.isEmpty()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            const int id = QString::fromLatin1(e->mimeData()->data(QString::fromLatin1(kVarebildeMime))).toInt();
            e->acceptProposedAction();
            // Exceptions must not pass through Qt's event delivery, so the link is made inside
            // RunGuarded.
            ostrel::ui::RunGuarded([this, id] { LinkPicture(id); });
            return true;
        }
    }
    return TfraGeneric::eventFilter(watched, event);
}
