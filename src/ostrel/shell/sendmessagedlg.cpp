/*
 * Lets the user tick recipients in a list, write a short text and send it to them. FormCreate does
 * the first fill of the list, and the filter check box fills it anew; each row carries the user's
 * id, which Send collects from the ticked rows. Reading recipients and storing the message both go
 * through TMessageRules on the main connection.
 */
#include "sendmessagedlg.h"

#include "sendmessagedlgrules.h"

#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {
constexpr int kMaxLength = 255;
}

TfrmSendMessageDlg::TfrmSendMessageDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSendMessageDlg"));
    setWindowTitle(QStringLiteral("Send melding"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Her kan du sende korte beskjeder til andre brukere av Ostrel. Brukeren må være "
                                            "pålogget i Ostrel for å motta medlingen(e)."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(QStringLiteral("Velg mottakere(e):"), this));
    cbReceipients = new QListWidget(this);
    cbReceipients->setObjectName(QStringLiteral("cbReceipients"));
    cbReceipients->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(cbReceipients);
    layout->addWidget(new QLabel(QStringLiteral("Bruk Ctrl og Shift for å velge flere."), this));
    cbPaalogget = new QCheckBox(QStringLiteral("Vis kun de som er innlogget nå"), this);
    cbPaalogget->setObjectName(QStringLiteral("cbPaalogget"));
    // Set before toggled is connected below, so the constructor does not fill the list; that waits
    // for FormCreate.
    cbPaalogget->setChecked(true);
    layout->addWidget(cbPaalogget);
    layout->addWidget(new QLabel(QStringLiteral("Meldingstekst:"), this));
    meMessage = new QPlainTextEdit(QStringLiteral("Skriv meldingen din her..."), this);
    meMessage->setObjectName(QStringLiteral("meMessage"));
    layout->addWidget(meMessage);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    // The memo holds at most 255 characters, as the table's readers expect.
    connect(meMessage, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = meMessage->toPlainText();
        if (text.size() > kMaxLength) {
            // setPlainText emits textChanged again, so signals are blocked to keep this handler
            // from re-entering itself. A pasted text of 300 is cut to its first 255; exactly 255
            // passes untouched.
            const QSignalBlocker block(meMessage);
            meMessage->setPlainText(text.left(kMaxLength));
            // setPlainText puts the cursor back at the start; without this the next key typed
            // would land in front of the text.
            meMessage->moveCursor(QTextCursor::End);
        }
    });
    connect(cbPaalogget, &QCheckBox::toggled, this, Guarded([this] { FillRecipients(); }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { Send(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TfrmSendMessageDlg::FormCreate()
{
    TGenericDlgForm::FormCreate();
    FillRecipients();
}

void TfrmSendMessageDlg::FillRecipients()
{
    cbReceipients->setUpdatesEnabled(false);
    // Deletes the old items and their ticks with them, so changing the filter starts again with
    // nobody ticked.
    cbReceipients->clear();
    for (const ostrel::shell::TAnsatt& a :
         ostrel::shell::TMessageRules(ostrel::db::kMainConnection).Recipients(cbPaalogget->isChecked())) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(a.An_Navn, cbReceipients);
        // The id travels with the row, hidden from the user; Send reads it back from the same
        // role.
        item->setData(Qt::UserRole, a.An_Id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    cbReceipients->setUpdatesEnabled(true);
}

void TfrmSendMessageDlg::Send()
{
    QStringList ids, names;
    for (int i = 0; i < cbReceipients->count(); ++i) {
        const QListWidgetItem* item = cbReceipients->item(i);
        if (item->checkState() == Qt::Checked) {
            ids << item->data(Qt::UserRole).toString();
            names << item->text();
        }
    }
    // If this throws, neither the confirmation nor mrOk below is reached.
    ostrel::shell::TMessageRules(ostrel::db::kMainConnection).Send(dmDataModul->Bruker_ID, ids, meMessage->toPlainText());
    ShowInformation(ostrel::shell::TMessageRules::SentText(names));
    SetModalResult(TModalResult::mrOk);
}
