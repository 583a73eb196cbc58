/*
 * Lets the user pick one action from a searchable list. The constructor makes one item per action
 * and stores the action's index in it; Filter hides the items that do not match the search text,
 * and Chosen maps the current item back to its action. The OK button follows the current row, so
 * Filter keeps a visible item current when there is one. The dialog holds bare action pointers, so
 * the actions must outlive its use.
 */
#include "bandcommand.h"

#include "core/ui/dialogbuttons.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel::shell {

namespace {
// A caption as the user reads it: without the mnemonic marks ("&&" is a plain "&").
QString Readable(const QString& caption)
{
    // "&Lagre" becomes "Lagre" and "Inn && ut" becomes "Inn & ut"; a single mark at the end is
    // dropped.
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}
} // namespace

TfrmBandCommand::TfrmBandCommand(const QList<QAction*>& commands, const QString& barCaption, QWidget* parent)
    : QDialog(parent), FCommands(commands)
{
    setObjectName(QStringLiteral("frmBandCommand"));
    setWindowTitle(QStringLiteral("Legg til kommando i %1").arg(barCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Søk:"), this));
    edtSok = new QLineEdit(this);
    edtSok->setObjectName(QStringLiteral("edtSok"));
    layout->addWidget(edtSok);
    lstKommandoer = new QListWidget(this);
    lstKommandoer->setObjectName(QStringLiteral("lstKommandoer"));
    layout->addWidget(lstKommandoer);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    for (int i = 0; i < FCommands.size(); ++i) {
        QAction* a = FCommands.at(i);
        auto* item = new QListWidgetItem(Readable(a->text()), lstKommandoer);
        // Sorting moves the rows, so the item carries its index in FCommands instead of relying on
        // its row number.
        item->setData(Qt::UserRole, i);
        // The tooltip is also where Filter finds the component name; changing it changes what can
        // be searched for.
        item->setToolTip(a->objectName());
        item->setIcon(a->icon());
    }
    lstKommandoer->sortItems();
    connect(edtSok, &QLineEdit::textChanged, this, &TfrmBandCommand::Filter);
    connect(lstKommandoer, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(lstKommandoer, &QListWidget::currentRowChanged, this, [this] { btnOK->setEnabled(Chosen()); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    btnOK->setEnabled(false);
}

void TfrmBandCommand::Filter(const QString& text)
{
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < lstKommandoer->count(); ++row) {
        QListWidgetItem* item = lstKommandoer->item(row);
        const bool shown = wanted.isEmpty() || item->text().contains(wanted, Qt::CaseInsensitive) ||
                           item->toolTip().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // A current item that still matches is kept. Otherwise the first match takes over, or none
    // when nothing matches, and the row change then updates the OK button.
    if (!lstKommandoer->currentItem() || lstKommandoer->currentItem()->isHidden())
        lstKommandoer->setCurrentItem(first);
}

// Looks only at the current item, not at how the dialog was closed, so after a cancel it can still
// return an action.
QAction* TfrmBandCommand::Chosen() const
{
    const QListWidgetItem* item = lstKommandoer->currentItem();
    if (!item || item->isHidden())
        return nullptr;
    return FCommands.value(item->data(Qt::UserRole).toInt());
}

} // namespace ostrel::shell
