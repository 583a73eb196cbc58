/*
 * Makes a credit note from an invoice number, a reason, a return mark and the ticked lines. The
 * lines are read when the number edit is left, by SetFakturanummer, or at OK when the list belongs
 * to another number; FLinesOf tells which invoice the list stands for. After a success the dialog
 * closes or, if the number was typed and the user does not want to see the new order, empties
 * itself for the next invoice.
 */
#include "tlagfaktavkreditform.h"

#include "ordercredit.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TLagFaktAvKreditForm::TLagFaktAvKreditForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("LagFaktAvKreditForm"));
    setWindowTitle(QStringLiteral("Lag kreditnota av faktura"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FaktNrEdit = new QLineEdit(this);
    FaktNrEdit->setObjectName(QStringLiteral("FaktNrEdit"));
    form->addRow(QStringLiteral("Fakturanummer:"), FaktNrEdit);
    edBegrunnelse = new QLineEdit(this);
    edBegrunnelse->setObjectName(QStringLiteral("edBegrunnelse"));
    edBegrunnelse->setMaxLength(50);
    form->addRow(QStringLiteral("Begrunnelse:"), edBegrunnelse);
    cbRetur = new QCheckBox(QStringLiteral("Retur"), this);
    cbRetur->setObjectName(QStringLiteral("cbRetur"));
    form->addRow(QString(), cbRetur);
    layout->addLayout(form);
    lvLinjer = new QTreeWidget(this);
    lvLinjer->setObjectName(QStringLiteral("lvLinjer"));
    lvLinjer->setHeaderLabels({QStringLiteral("Krediter"), QStringLiteral("Varenr."), QStringLiteral("Tekst"), QStringLiteral("Antall")});
    lvLinjer->setRootIsDecorated(false);
    layout->addWidget(lvLinjer);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(FaktNrEdit, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this] {
                // Text that gives no number leaves the former list standing. OkClick compares
                // FLinesOf with the number before it uses the ticks, so those lines are not taken
                // for another invoice's.
                if (const std::optional<int> n = ostrel::orders::Fakturanummer(FaktNrEdit->text()))
                    LoadLines(*n);
            }));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TLagFaktAvKreditForm::SetFakturanummer(int fakturanummer)
{
    FaktNrEdit->setText(QString::number(fakturanummer));
    // The read-only state is also what OkClick looks at to decide whether the dialog closes after
    // its work.
    FaktNrEdit->setReadOnly(true);
    FaktNrEdit->setFocusPolicy(Qt::NoFocus);
    setTabOrder(edBegrunnelse, cbRetur);
    edBegrunnelse->setFocus();
    LoadLines(fakturanummer);
}

void TLagFaktAvKreditForm::LoadLines(int fakturanummer)
{
    lvLinjer->clear();
    FLinesOf = fakturanummer;
    for (const ostrel::orders::TKreditLinje& l : ostrel::orders::KreditnotaLinjer(fakturanummer)) {
        auto* item = new QTreeWidgetItem(lvLinjer, {QString(), l.VaId, l.Navn, l.Rest});
        // The row carries the id of its order line, which OkClick reads back for the ticked rows.
        item->setData(0, Qt::UserRole, l.OlId);
        item->setCheckState(0, Qt::Checked);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TLagFaktAvKreditForm::OkClick()
{
    const QString typed = FaktNrEdit->text().trimmed();
    const QString finnesIkke = QStringLiteral("Fakturanummer %1 finnes ikke.").arg(typed);
    const std::optional<int> nummer = ostrel::orders::Fakturanummer(typed);
    if (!nummer || !ostrel::orders::OrdreMedFakturanummer(*nummer)) {
        ShowInformation(finnesIkke);
        return;
    }
    // An empty FLinesOf differs from every number, so the list is read here too. With the lines of
    // 1001 listed and 1002 typed, those of 1002 replace them, all ticked.
    if (FLinesOf != nummer)
        LoadLines(*nummer);
    // Every line ticked credits the whole invoice; otherwise the ticked lines alone.
    QList<int> chosen;
    for (int i = 0; i < lvLinjer->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = lvLinjer->topLevelItem(i); item->checkState(0) == Qt::Checked)
            chosen.append(item->data(0, Qt::UserRole).toInt());
    if (lvLinjer->topLevelItemCount() > 0 && chosen.isEmpty()) {
        ShowInformation(QStringLiteral("Velg minst én linje å kreditere."));
        return;
    }
    // Two ticked of three pass two ids; three of three pass nullopt. An invoice with nothing
    // listed gets past the check above and also gives nullopt, as 0 equals 0.
    const std::optional<QList<int>> lines =
        chosen.size() == lvLinjer->topLevelItemCount() ? std::nullopt : std::optional<QList<int>>(chosen);
    int ny = 0;
    // On failure the dialog keeps its input for another try, and GivenID keeps its earlier value.
    try {
        ny = ostrel::orders::LagKreditnotaAvFaktura(*nummer, edBegrunnelse->text().trimmed(), cbRetur->isChecked(), lines);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    GivenID = ny;
    const bool vis = Dialogs().Ask(TMsgDlgType::mtInformation,
                                   QStringLiteral("Kreditnota er laget, med ordre nummer: %1. Vil du vise den ?").arg(ny),
                                   {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) == TModalResult::mrYes;
    if (vis) {
        SetModalResult(TModalResult::mrOk);
        TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), ny);
        return;
    }
    // The number of an invoice shown in the order window stays; the dialog has done its work.
    if (FaktNrEdit->isReadOnly()) {
        SetModalResult(TModalResult::mrOk);
        return;
    }
    FaktNrEdit->clear();
    edBegrunnelse->clear();
    lvLinjer->clear();
    // The list is empty now, so it must not count as the lines of the invoice just credited.
    FLinesOf.reset();
    FaktNrEdit->setFocus();
}
