#include "sysusertilgang.h"

#include "brukerrollerrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericform.h"
#include "core/ui/genericframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TStatement kDeleteRights{
    {.Name = "TfrmSysUserTilgang.SlettTilgang",
     .SQL = "delete from sysusertilgang where Sutg_ObjektNavn = :Objekt and Sutg_ObjektEier = :Eier",
     .Params = {{"Objekt", TParamType::Text}, {"Eier", TParamType::Text}}}};
const TStatement kInsertRight{{.Name = "TfrmSysUserTilgang.LagreTilgang", .SQL = R"(insert into sysusertilgang
  (Sutg_Navn, Sutg_ObjektEier, Sutg_ObjektNavn, Sutg_Type, Sutg_Tilgjengelig, Sutg_Synlig)
values (:Navn, :Eier, :Objekt, 0, :Tilgjengelig, :Synlig))",
                               .Params = {{"Navn", TParamType::Text},
                                          {"Eier", TParamType::Text},
                                          {"Objekt", TParamType::Text},
                                          {"Tilgjengelig", TParamType::Integer},
                                          {"Synlig", TParamType::Integer}}}};

} // namespace

TfrmSysUserTilgang::TfrmSysUserTilgang(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSysUserTilgang"));
    setWindowTitle(QStringLiteral("Objekt tilgang for roller"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    teObjectName = new QLineEdit(this);
    teObjectName->setObjectName(QStringLiteral("teObjectName"));
    teObjectOwner = new QLineEdit(this);
    teObjectOwner->setObjectName(QStringLiteral("teObjectOwner"));
    form->addRow(QStringLiteral("Objekt"), teObjectName);
    form->addRow(QStringLiteral("Eier"), teObjectOwner);
    layout->addLayout(form);
    cbVisible = new QCheckBox(QStringLiteral("Synlig"), this);
    cbVisible->setObjectName(QStringLiteral("cbVisible"));
    cbEnabled = new QCheckBox(QStringLiteral("Tilgjengelig"), this);
    cbEnabled->setObjectName(QStringLiteral("cbEnabled"));
    layout->addWidget(cbVisible);
    layout->addWidget(cbEnabled);
    layout->addWidget(new QLabel(QStringLiteral("Velg de rollene som skal påvirkes av dette objektet"), this));
    viewRolle = new QListWidget(this);
    viewRolle->setObjectName(QStringLiteral("viewRolle"));
    viewRolle->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(viewRolle);
    auto* buttons = new QHBoxLayout;
    btnStart = new QPushButton(QStringLiteral("Start"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnSave = new QPushButton(QStringLiteral("Lagre"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    buttons->addWidget(btnStart);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
    connect(btnStart, &QPushButton::clicked, this, [this] { SetPicking(!EnableEvent); });
    connect(btnSave, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Save(); }));
    ostrel::ui::RunGuarded([this] { viewRolle->addItems(ostrel::shell::TRoleAdmin(ostrel::db::kMainConnection).Roles()); });
    qApp->installEventFilter(this);
}

TfrmSysUserTilgang::~TfrmSysUserTilgang()
{
    qApp->removeEventFilter(this);
}

void TfrmSysUserTilgang::closeEvent(QCloseEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::closeEvent(event);
}

void TfrmSysUserTilgang::SetPicking(bool on)
{
    EnableEvent = on;
    btnStart->setText(on ? QStringLiteral("Stopp") : QStringLiteral("Start"));
}

QString TfrmSysUserTilgang::OwnerOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const TfrmGenericForm*>(w) || qobject_cast<const TfraGeneric*>(w))
            return QString::fromLatin1(w->metaObject()->className());
    return {};
}

bool TfrmSysUserTilgang::eventFilter(QObject* watched, QEvent* event)
{
    if (EnableEvent && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseMove && widget->window() != this) {
            // The control under the pointer (the event goes to it first).
            teObjectName->setText(widget->objectName());
            teObjectOwner->setText(OwnerOf(widget));
        } else if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // A click fixes the control last pointed at.
            SetPicking(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmSysUserTilgang::SaveRights(const QString& owner, const QString& object, const QStringList& roles, bool enabled,
                                    bool visible)
{
    TScopedTransaction tx(ostrel::db::kMainConnection);
    kDeleteRights.Exec({{QStringLiteral("Objekt"), object.trimmed()}, {QStringLiteral("Eier"), owner.trimmed()}});
    for (const QString& role : roles) {
        if (role.trimmed().isEmpty())
            continue;
        kInsertRight.Exec({{QStringLiteral("Navn"), role.trimmed()},
                           {QStringLiteral("Eier"), owner.trimmed()},
                           {QStringLiteral("Objekt"), object.trimmed()},
                           {QStringLiteral("Tilgjengelig"), enabled ? 1 : 0},
                           {QStringLiteral("Synlig"), visible ? 1 : 0}});
    }
    tx.Commit();
}

void TfrmSysUserTilgang::Save()
{
    QStringList roles;
    for (const QListWidgetItem* item : viewRolle->selectedItems())
        roles << item->text();
    SaveRights(teObjectOwner->text(), teObjectName->text(), roles, cbEnabled->isChecked(), cbVisible->isChecked());
}
