/*
 * Lists the user's messages with sender and time, and shows the text of the selected one below.
 * The constructor does all the work on its own copy of the list, FMessages, which both the
 * selection handler and OK read later. Rows and FMessages must stay in the same order, because the
 * row number is the only link between them.
 */
#include "tfrmmeldingdlg.h"

#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/mainimagelist.h"
#include "core/valuetext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::orders;

TfrmMeldingDlg::TfrmMeldingDlg(const QList<TMelding>& messages, QWidget* parent) : TGenericDlgForm(parent), FMessages(messages)
{
    setObjectName(QStringLiteral("frmMeldingDlg"));
    setWindowTitle(QStringLiteral("Meldinger"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* image = new QLabel(this);
    image->setPixmap(ostrel::ui::MainImage16(71).pixmap(32, 32));
    top->addWidget(image);
    top->addWidget(new QLabel(QStringLiteral("Du har fått følgende melding(er):"), this), 1);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Meldingsliste:"), this));
    lvMeldinger = new QTreeWidget(this);
    lvMeldinger->setObjectName(QStringLiteral("lvMeldinger"));
    lvMeldinger->setRootIsDecorated(false);
    lvMeldinger->setHeaderLabels({QStringLiteral("Fra"), QStringLiteral("Tidspunkt")});
    // Rows are added in list order and not sorted, so row 2 shows FMessages[2].
    for (const TMelding& m : messages)
        new QTreeWidgetItem(lvMeldinger, {m.Fra, FormatTimestamp(m.Tidspunkt)});
    lvMeldinger->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(lvMeldinger);
    layout->addWidget(new QLabel(QStringLiteral("Meldingstekst:"), this));
    memMeldingstekst = new QPlainTextEdit(this);
    memMeldingstekst->setObjectName(QStringLiteral("memMeldingstekst"));
    memMeldingstekst->setReadOnly(true);
    memMeldingstekst->setPlaceholderText(QStringLiteral("Velg en melding i listen for å velge denne."));
    layout->addWidget(memMeldingstekst);
    layout->addLayout(ostrel::ui::OkButton(this, btnOK));

    connect(lvMeldinger, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when nothing is selected; row -1 then empties the text box, which
        // brings its placeholder back.
        const int row = item ? lvMeldinger->indexOfTopLevelItem(item) : -1;
        memMeldingstekst->setPlainText(row >= 0 ? FMessages[row].Tekst : QString());
    });
    // Selected after the handler is connected; set earlier, the signal would go unheard and the
    // first message's text would not be filled in.
    if (lvMeldinger->topLevelItemCount() > 0)
        lvMeldinger->setCurrentItem(lvMeldinger->topLevelItem(0));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                QList<qint64> ids;
                for (const TMelding& m : FMessages)
                    ids.append(m.Me_Id);
                // Deletion covers messages the user never selected too. It comes before the close,
                // so an exception from it leaves the dialog open.
                TPlanleggerRules::DeleteMessages(ids);
                SetModalResult(TModalResult::mrOk);
            }));
}

