#include "archive/outlooktarget.h"

#include "archive/documentnames.h"
#include "archive/privatetemp.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel::archive;

namespace {

QTreeWidget* NewList(QWidget* parent, const QString& name, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

QString TypeName(const QString& fileName)
{
    return QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).comment();
}

} // namespace

TFormOutlookTarget::TFormOutlookTarget(QWidget* parent) : QWidget(parent)
{
    Build();
}

TFormOutlookTarget::TFormOutlookTarget(const TMailMessage& owned, TFormOutlookTarget* parentView)
    : QWidget(nullptr), FParentForm(parentView)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Build();
    FMessages << owned;
    ShowMessage(0);
    setWindowTitle(owned.Subject);
}

TFormOutlookTarget::~TFormOutlookTarget()
{
    for (const auto& child : FChildForms)
        delete child.data();
    DeleteTemporaryFiles();
}

void TFormOutlookTarget::Build()
{
    setObjectName(QStringLiteral("FormOutlookTarget"));
    setMinimumWidth(200);
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("SplitterBrowser"));
    ListViewBrowser = NewList(FSplitter, QStringLiteral("ListViewBrowser"), {QStringLiteral("Fra"), QStringLiteral("Emne")});
    ListViewBrowser->hide();
    auto* details = new QWidget(FSplitter);
    auto* detailLayout = new QVBoxLayout(details);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    auto* heads = new QFormLayout;
    EditFrom = new QLineEdit(details);
    EditFrom->setObjectName(QStringLiteral("EditFrom"));
    EditFrom->setReadOnly(true);
    ListViewTo = NewList(details, QStringLiteral("ListViewTo"), {QStringLiteral("Navn"), QStringLiteral("Adresse")});
    ListViewTo->setHeaderHidden(true);
    ListViewTo->setMaximumHeight(60);
    EditSubject = new QLineEdit(details);
    EditSubject->setObjectName(QStringLiteral("EditSubject"));
    EditSubject->setReadOnly(true);
    heads->addRow(QStringLiteral("Fra:"), EditFrom);
    heads->addRow(QStringLiteral("Til:"), ListViewTo);
    heads->addRow(QStringLiteral("Emne:"), EditSubject);
    detailLayout->addLayout(heads);
    auto* bodySplit = new QSplitter(Qt::Vertical, details);
    bodySplit->setObjectName(QStringLiteral("SplitterAttachments"));
    MemoBody = new QTextEdit(bodySplit);
    MemoBody->setObjectName(QStringLiteral("MemoBody"));
    MemoBody->setReadOnly(true);
    MemoBody->setAcceptDrops(false);
    MemoBody->setPlainText(QStringLiteral("Slipp en eller flere e-postmeldinger (.eml eller .msg) her,\n"
                                          "eller lim dem inn.\n"));
    ListViewAttachments = NewList(bodySplit, QStringLiteral("ListViewAttachments"),
                                  {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Size")});
    ListViewAttachments->hide();
    detailLayout->addWidget(bodySplit, 1);
    layout->addWidget(FSplitter, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);

    PopupMenuList = new QMenu(this);
    PopupMenuList->setObjectName(QStringLiteral("PopupMenuList"));
    actOpenAttachment = PopupMenuList->addAction(QStringLiteral("Åpne"));
    actOpenAttachment->setObjectName(QStringLiteral("actOpenAttachment"));
    QMenu* view = PopupMenuList->addMenu(QStringLiteral("View"));
    auto* group = new QActionGroup(this);
    for (auto [action, text, name] : {std::tuple{&actViewLarge, "Store symboler", "actViewLarge"},
                                      std::tuple{&actViewSmall, "Små symboler", "actViewSmall"},
                                      std::tuple{&actViewList, "Liste", "actViewList"},
                                      std::tuple{&actViewDetails, "Detaljer", "actViewDetails"}}) {
        *action = view->addAction(QString::fromUtf8(text));
        (*action)->setObjectName(QLatin1String(name));
        (*action)->setCheckable(true);
        group->addAction(*action);
        connect(*action, &QAction::triggered, this, ostrel::ui::Guarded([this] { FormatCaptions(); }));
    }
    actViewDetails->setChecked(true);
    ListViewAttachments->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListViewAttachments, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        actOpenAttachment->setEnabled(ListViewAttachments->currentItem() != nullptr);
        PopupMenuList->popup(ListViewAttachments->viewport()->mapToGlobal(p));
    });
    connect(actOpenAttachment, &QAction::triggered, this, ostrel::ui::Guarded([this] {
                if (auto* item = ListViewAttachments->currentItem())
                    OpenAttachment(ListViewAttachments->indexOfTopLevelItem(item));
            }));
    connect(ListViewAttachments, &QTreeWidget::itemDoubleClicked, this, ostrel::ui::Guarded([this](QTreeWidgetItem* item, auto) {
                OpenAttachment(ListViewAttachments->indexOfTopLevelItem(item));
            }));

    PopupMenuMain = new QMenu(this);
    PopupMenuMain->setObjectName(QStringLiteral("PopupMenuMain"));
    actSaveAs = PopupMenuMain->addAction(QStringLiteral("Lagre fil som..."));
    actSaveAs->setObjectName(QStringLiteral("actSaveAs"));
    actRemove = PopupMenuMain->addAction(QStringLiteral("Fjern"));
    actRemove->setObjectName(QStringLiteral("actRemove"));
    actPaste = PopupMenuMain->addAction(QStringLiteral("Lim inn"));
    actPaste->setObjectName(QStringLiteral("actPaste"));
    actPaste->setShortcut(QKeySequence::Paste);
    actPaste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actPaste);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        actSaveAs->setEnabled(CurrentMessage() && !CurrentMessage()->FileContent.isEmpty());
        actPaste->setEnabled(!MessageFiles(QApplication::clipboard()->mimeData()).isEmpty());
        PopupMenuMain->popup(mapToGlobal(p));
    });
    connect(actSaveAs, &QAction::triggered, this, ostrel::ui::Guarded([this] { SaveMessage(QString()); }));
    connect(actRemove, &QAction::triggered, this, ostrel::ui::Guarded([this] { Clear(); }));
    connect(actPaste, &QAction::triggered, this, ostrel::ui::Guarded([this] { Paste(); }));
    connect(ListViewBrowser, &QTreeWidget::currentItemChanged, this, ostrel::ui::Guarded([this](QTreeWidgetItem* item, auto) {
                if (item)
                    ShowMessage(ListViewBrowser->indexOfTopLevelItem(item));
            }));
}

QStringList TFormOutlookTarget::MessageFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString file = url.toLocalFile();
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (!file.isEmpty() && (suffix == QLatin1String("eml") || suffix == QLatin1String("msg")))
            files << file;
    }
    return files;
}

void TFormOutlookTarget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!MessageFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormOutlookTarget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!MessageFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormOutlookTarget::dropEvent(QDropEvent* event)
{
    const QStringList files = MessageFiles(event->mimeData());
    event->acceptProposedAction();
    ostrel::ui::RunGuarded([&] { DropFiles(files); });
}

void TFormOutlookTarget::Paste()
{
    const QStringList files = MessageFiles(QApplication::clipboard()->mimeData());
    if (!files.isEmpty())
        DropFiles(files);
}

void TFormOutlookTarget::DropFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Clear();
    QStringList faults;
    for (const QString& file : files) {
        try {
            FMessages << ReadMailFile(file);
        } catch (const Exception& e) {
            faults << e.Message();
        }
    }
    for (const TMailMessage& m : FMessages) {
        auto* item = new QTreeWidgetItem(ListViewBrowser, {m.SenderName, m.Subject});
        item->setToolTip(0, m.SenderAddress);
    }
    QApplication::restoreOverrideCursor();
    StatusBar1->setText(QStringLiteral("%1 meldinger sluppet.").arg(FMessages.size()));
    if (FMessages.size() > 1) {
        ListViewBrowser->show();
        ListViewBrowser->setCurrentItem(ListViewBrowser->topLevelItem(0));
    } else if (FMessages.size() == 1) {
        ShowMessage(0);
    }
    if (!faults.isEmpty())
        ShowError(faults.join(QLatin1Char('\n')));
}

void TFormOutlookTarget::Clear()
{
    for (const auto& child : FChildForms)
        delete child.data();
    FChildForms.clear();
    DeleteTemporaryFiles();
    FMessages.clear();
    FCurrent = -1;
    ListViewBrowser->clear();
    ListViewBrowser->hide();
    ClearDetails();
    StatusBar1->clear();
}

void TFormOutlookTarget::ClearDetails()
{
    ListViewTo->clear();
    EditFrom->clear();
    EditFrom->setToolTip(QString());
    EditSubject->clear();
    MemoBody->clear();
    ListViewAttachments->clear();
    ListViewAttachments->hide();
}

void TFormOutlookTarget::SelectItem(int index)
{
    if (index < 0 || index >= FMessages.size())
        throw Exception(QStringLiteral("Ugyldig melding indeks"));
    if (ListViewBrowser->isVisibleTo(this))
        ListViewBrowser->setCurrentItem(ListViewBrowser->topLevelItem(index));
    ShowMessage(index);
}

const TMailMessage* TFormOutlookTarget::CurrentMessage() const
{
    return FCurrent >= 0 && FCurrent < FMessages.size() ? &FMessages[FCurrent] : nullptr;
}

QString TFormOutlookTarget::CurrentSubject() const
{
    return CurrentMessage() ? CurrentMessage()->Subject : QString();
}

void TFormOutlookTarget::ShowMessage(int index)
{
    ClearDetails();
    FCurrent = index;
    const TMailMessage& m = FMessages[index];
    for (const TMailRecipient& r : m.Recipients) {
        auto* item = new QTreeWidgetItem(ListViewTo, {r.Name, r.Address});
        item->setToolTip(0, r.Address);
    }
    EditFrom->setText(m.SenderName);
    EditFrom->setToolTip(m.SenderAddress);
    EditSubject->setText(m.Subject);
    MemoBody->setPlainText(m.Body);
    QFileIconProvider icons;
    for (const TMailAttachment& a : m.Attachments) {
        auto* item = new QTreeWidgetItem(ListViewAttachments, {a.DisplayName, TypeName(a.FileName), AttachmentSizeText(a.Size)});
        item->setIcon(0, icons.icon(QFileInfo(a.FileName)));
    }
    if (!m.Attachments.isEmpty()) {
        FormatCaptions();
        ListViewAttachments->show();
    }
}

void TFormOutlookTarget::FormatCaptions()
{
    const TMailMessage* m = CurrentMessage();
    if (!m)
        return;
    const bool details = actViewDetails->isChecked();
    ListViewAttachments->setHeaderHidden(!details);
    for (int i = 0; i < m->Attachments.size() && i < ListViewAttachments->topLevelItemCount(); ++i) {
        const TMailAttachment& a = m->Attachments[i];
        const QString size = AttachmentSizeText(a.Size);
        ListViewAttachments->topLevelItem(i)->setText(
            0, details || size.isEmpty() ? a.DisplayName : QStringLiteral("%1 (%2)").arg(a.DisplayName, size));
    }
    const int iconSize = actViewLarge->isChecked() ? 32 : 16;
    ListViewAttachments->setIconSize(QSize(iconSize, iconSize));
}

QStringList TFormOutlookTarget::AttachmentCaptions() const
{
    QStringList captions;
    for (int i = 0; i < ListViewAttachments->topLevelItemCount(); ++i)
        captions << ListViewAttachments->topLevelItem(i)->text(0);
    return captions;
}

QList<TFormOutlookTarget*> TFormOutlookTarget::ChildViews() const
{
    QList<TFormOutlookTarget*> views;
    for (const auto& child : FChildForms)
        if (child)
            views << child.data();
    return views;
}

void TFormOutlookTarget::OpenAttachment(int row)
{
    const TMailMessage* m = CurrentMessage();
    if (!m || row < 0 || row >= m->Attachments.size())
        return;
    const TMailAttachment& a = m->Attachments[row];
    switch (a.Method) {
    case TAttachMethod::amByValue: {
        QString name = PlainFileName(a.FileName);
        if (name.isEmpty())
            name = QStringLiteral("Vedlegg %1").arg(a.Index);
        QString path = PrivateTempFolder() + name;
        if (!FCleanUpList.contains(path) && QFileInfo::exists(path))
            path = FreeNumberedPath(path).value_or(QString());
        if (path.isEmpty())
            throw Exception(QStringLiteral("Fant ikke et ledig filnavn for %1").arg(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(a.Data) != a.Data.size())
            throw Exception(QStringLiteral("Klarte ikke å skrive vedlegget %1: %2").arg(path, f.errorString()));
        f.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!FCleanUpList.contains(path))
            FCleanUpList << path;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ShellOpen(path);
        QApplication::restoreOverrideCursor();
        break;
    }
    case TAttachMethod::amByReference:
    case TAttachMethod::amByRefResolve:
    case TAttachMethod::amByRefOnly:
        // The referenced file is the sender's own: opened, never deleted.
        if (!a.PathName.isEmpty())
            ShellOpen(a.PathName);
        break;
    case TAttachMethod::amEmbeddedMessage:
        if (a.Message) {
            auto* child = new TFormOutlookTarget(*a.Message, this);
            FChildForms << child;
            child->show();
        }
        break;
    default:
        break;
    }
}

QString TFormOutlookTarget::SaveMessage(const QString& fileName)
{
    const TMailMessage* m = CurrentMessage();
    if (!m)
        throw Exception(QStringLiteral("Ingen melding å lagre"));
    if (m->FileContent.isEmpty())
        throw Exception(QStringLiteral("En innebygd melding kan ikke lagres for seg"));
    QString target = fileName.trimmed();
    if (target.isEmpty()) {
        const QString ext = m->FileExtension;
        target = QFileDialog::getSaveFileName(this, QStringLiteral("Lagre melding"), MessageSaveName(m->Subject) + ext,
                                              QStringLiteral("E-postmeldinger (*%1);;Alle filer (*)").arg(ext));
        if (target.isEmpty())
            return QString();
    }
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m->FileContent) != m->FileContent.size())
        throw Exception(QStringLiteral("Klarte ikke å lagre meldingen %1: %2").arg(target, f.errorString()));
    return target;
}

void TFormOutlookTarget::DeleteTemporaryFiles()
{
    for (const QString& f : std::as_const(FCleanUpList))
        QFile::remove(f);
    FCleanUpList.clear();
}
