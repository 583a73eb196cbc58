/*
 * Shows the web-shop side of an article on three tabs, whose contents are saved in two ways. The
 * text fields are bound to the article dataset and travel with its row, while the type ticks are
 * kept in the list until SaveInternetTypes writes them. ShowInternetType fills the list and drops
 * pending ticks, a user's tick sets bInternetVareTypeUpdate and puts the article in edit, and the
 * save acts only on that flag. FListing separates filling from ticking.
 */
#include "vareinternettsider.h"

#include "tvareform.h"
#include "ui_tvareform.h"
#include "vareinternettdata.h"

#include "core/dataset.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::articles;

namespace {

QWidget* Page(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, caption);
    return page;
}

} // namespace

TVareInternettSider::TVareInternettSider(TDataSet* vare, QWidget* parent) : QTabWidget(parent), FVare(vare)
{
    setObjectName(QStringLiteral("pcInternett"));
    tsInternettvaretype = Page(this, "tsInternettvaretype", QStringLiteral("Internettvaretype"));
    clbInternetVaretype = new QListWidget(tsInternettvaretype);
    clbInternetVaretype->setObjectName(QStringLiteral("clbInternetVaretype"));
    (new QVBoxLayout(tsInternettvaretype))->addWidget(clbInternetVaretype);

    tsTittelBeskrivelseURL = Page(this, "tsTittelBeskrivelseURL", QStringLiteral("Tittel, beskrivelse, URL"));
    auto* texts = new QFormLayout(tsTittelBeskrivelseURL);
    edtVa_InternettTittel = new QLineEdit(tsTittelBeskrivelseURL);
    edtVa_InternettTittel->setObjectName(QStringLiteral("edtVa_InternettTittel"));
    memVa_InternettBeskrivelse = new QPlainTextEdit(tsTittelBeskrivelseURL);
    memVa_InternettBeskrivelse->setObjectName(QStringLiteral("memVa_InternettBeskrivelse"));
    edtVa_InternettURL = new QLineEdit(tsTittelBeskrivelseURL);
    edtVa_InternettURL->setObjectName(QStringLiteral("edtVa_InternettURL"));
    for (QLineEdit* edit : {edtVa_InternettTittel, edtVa_InternettURL})
        edit->setMaxLength(8000);
    texts->addRow(QStringLiteral("Tittel:"), edtVa_InternettTittel);
    texts->addRow(QStringLiteral("Beskrivelse:"), memVa_InternettBeskrivelse);
    texts->addRow(QStringLiteral("URL:"), edtVa_InternettURL);
    auto* binding = new TDBBinding(vare, this);
    binding->Bind(edtVa_InternettTittel, QStringLiteral("Va_InternettTittel"));
    binding->Bind(memVa_InternettBeskrivelse, QStringLiteral("Va_InternettBeskrivelse"));
    binding->Bind(edtVa_InternettURL, QStringLiteral("Va_InternettURL"));

    tsAnnet = Page(this, "tsAnnet", QStringLiteral("Annet"));
    layAnnet = new QFormLayout(tsAnnet);
    layAnnet->setObjectName(QStringLiteral("layInternettAnnet"));

    connect(clbInternetVaretype, &QListWidget::itemChanged, this, ostrel::ui::Guarded([this] { Ticked(); }));
}

// "Internett" holds the web shop's own fields of the article under its categories: they move
// there from the article page.
TVareInternettSider* TVareInternettSider::Place(TVareForm* form)
{
    // The page must already exist with a layout, as TVarePageHost gives its pages.
    QWidget* page = form->BottomPageControl->findChild<QWidget*>(QStringLiteral("InternettTabSheet"));
    auto* pages = new TVareInternettSider(form->Vare, page);
    page->layout()->addWidget(pages);
    QFormLayout* annet = pages->layAnnet;
    const auto move = [annet](QFormLayout* from, QWidget* field) {
        // takeRow takes the row out without deleting its widgets and hands the layout items to the
        // caller. The label is therefore read before the items are deleted, and addRow then gives
        // the same widgets a new parent, so the pointers in form->ui stay valid.
        const QFormLayout::TakeRowResult row = from->takeRow(field);
        QWidget* label = row.labelItem ? row.labelItem->widget() : nullptr;
        delete row.labelItem;
        delete row.fieldItem;
        annet->addRow(label, field);
    };
    // The moves run in display order, with the note placed directly below the Samlenavn field it
    // explains.
    move(form->ui->layLager, form->ui->edtVa_Katalogside);
    move(form->ui->layGenerelt, form->ui->edtVa_Samlenavn);
    auto* note = new QLabel(QStringLiteral("(Varer med samme samlenavn kan vises som en gruppe på Interett)"), pages->tsAnnet);
    note->setObjectName(QStringLiteral("lblSamlenavnInfo"));
    annet->addRow(QString(), note);
    move(form->ui->layGenerelt, form->ui->edtVa_Sortering);
    return pages;
}

void TVareInternettSider::ShowInternetType(const QString& vaId)
{
    // itemChanged also fires for changes made by code, and each item is in the list before its id
    // and check state are set. Without this flag, merely showing an article would put it in edit.
    FListing = true;
    clbInternetVaretype->clear();
    for (const TValgPunkt& type : InternetVaretyper(vaId)) {
        auto* item = new QListWidgetItem(type.Navn, clbInternetVaretype);
        // The id travels with the item, because the row number in the list says nothing about it.
        item->setData(Qt::UserRole, type.Id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(type.Valgt ? Qt::Checked : Qt::Unchecked);
    }
    FListing = false;
    // Ticks of another article, or given up, are not written.
    bInternetVareTypeUpdate = false;
}

void TVareInternettSider::Ticked()
{
    // A tick without an article row has nothing to belong to and leaves the update flag unset.
    if (FListing || !FVare->Active() || FVare->IsEmpty())
        return;
    // Ticking and unticking the same type still counts as a change; the save then writes the same
    // set again.
    bInternetVareTypeUpdate = true;
    EditAsChanged(FVare, QStringLiteral("Va_ID"));
}

void TVareInternettSider::SaveInternetTypes(const QString& vaId)
{
    if (!bInternetVareTypeUpdate)
        return;
    // The full set of ticks is collected, not the differences, because the write replaces all
    // rows: with types 1 to 4 listed and 2 and 4 ticked, the article ends up with exactly 2 and 4.
    QList<int> ids;
    for (int row = 0; row < clbInternetVaretype->count(); ++row)
        if (clbInternetVaretype->item(row)->checkState() == Qt::Checked)
            ids << clbInternetVaretype->item(row)->data(Qt::UserRole).toInt();
    LagreInternetVaretyper(vaId, ids);
    // Reset only after the write, so a write that throws leaves the ticks pending for the next
    // save.
    bInternetVareTypeUpdate = false;
}
