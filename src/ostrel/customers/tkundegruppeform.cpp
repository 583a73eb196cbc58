/*
 * Builds a dialog with two tabs that both choose from the same list of customer groups. FormCreate
 * fills the two lists once the constructor has made them, and each entry carries its group id as
 * data, so the handlers never parse the shown text. The change handler checks the input, asks the
 * user, looks the target up and then moves the memberships in one statement. The label handler
 * hands the chosen id to a report that is previewed or printed.
 */
#include "tkundegruppeform.h"

#include "tkundegruppeformrules.h"
#include "tqrkundegruppeetiketterform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using namespace ostrel::customers;

namespace {

// Ordered by id, so both lists show the groups in number order.
const TStatement kGrupper{{.Name = "TKundeGruppeForm.Grupper", .SQL = "select Kg_ID, Kg_Navn from Kundegruppe order by Kg_ID"}};
// The target is typed freely and not picked from a list, so its existence is asked of the database
// just before the change.
const TStatement kGruppeFinnes{{.Name = "TKundeGruppeForm.GruppeFinnes",
                                .SQL = "select count(*) from Kundegruppe where Kg_ID = :Kg_ID",
                                .Params = {{"Kg_ID", TParamType::Integer}}}};
// A customer already in the target group keeps that one membership.
const TStatement kEndreGruppe{{.Name = "TKundeGruppeForm.EndreGruppe", .SQL = R"(
with dobbel as (
  delete from KundeKundeGruppe s
   where s.Kk_Kg_ID = :Fra and :Fra <> :Til
     and exists (select 1 from KundeKundeGruppe t where t.Kk_Ku_ID = s.Kk_Ku_ID and t.Kk_Kg_ID = :Til))
update KundeKundeGruppe s set Kk_Kg_ID = :Til
 where s.Kk_Kg_ID = :Fra
   and not exists (select 1 from KundeKundeGruppe t where t.Kk_Ku_ID = s.Kk_Ku_ID and t.Kk_Kg_ID = :Til))",
                               .Params = {{"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};

// A list can have a current row that is not selected, for instance after it merely got the focus.
// Such a row does not count as a choice; nullopt then makes the callers show their error.
std::optional<int> ChosenGroup(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->data(Qt::UserRole).toInt();
}

} // namespace

// Makes the widgets and connections only. No database access happens here; the lists stay empty
// until FormCreate.
TKundeGruppeForm::TKundeGruppeForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setWindowFlag(Qt::Dialog);
    setWindowTitle(QStringLiteral("Kundegruppefunksjoner"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    // Both lists use a fixed-pitch font, because the ids are right-aligned with blanks and would
    // not line up otherwise. The style hint picks another fixed-pitch font where the named family
    // does not exist.
    const auto list = [](QWidget* page, const char* name) {
        auto* l = new QListWidget(page);
        l->setObjectName(QLatin1String(name));
        QFont fixed = l->font();
        fixed.setFamily(QStringLiteral("Monospace"));
        fixed.setStyleHint(QFont::Monospace);
        l->setFont(fixed);
        return l;
    };

    auto* masse = new QWidget(PageControl1);
    masse->setObjectName(QStringLiteral("tsMasseoppdatering"));
    auto* masseLayout = new QVBoxLayout(masse);
    masseLayout->addWidget(new QLabel(QStringLiteral("Endre kundegruppe for alle kunder i gruppe:"), masse));
    lstFraGruppe = list(masse, "lstFraGruppe");
    masseLayout->addWidget(lstFraGruppe);
    auto* til = new QHBoxLayout;
    til->addWidget(new QLabel(QStringLiteral("Endre kundegruppe til:"), masse));
    txtGruppe = new QLineEdit(masse);
    txtGruppe->setObjectName(QStringLiteral("txtGruppe"));
    til->addWidget(txtGruppe);
    btnEndre = new QPushButton(QStringLiteral("E&ndre"), masse);
    btnEndre->setObjectName(QStringLiteral("btnEndre"));
    til->addWidget(btnEndre);
    masseLayout->addLayout(til);
    PageControl1->addTab(masse, QStringLiteral("Masseoppdatering"));

    auto* etiketter = new QWidget(PageControl1);
    etiketter->setObjectName(QStringLiteral("tsEtiketter"));
    auto* etikettLayout = new QVBoxLayout(etiketter);
    etikettLayout->addWidget(
        new QLabel(QStringLiteral("Skriv ut etiketter for alle kunder i gruppe: (format A4 70mm x 24,5mm 3x11)"), etiketter));
    lstEtikettGruppe = list(etiketter, "lstEtikettGruppe");
    etikettLayout->addWidget(lstEtikettGruppe);
    auto* skriv = new QHBoxLayout;
    chkForhandsvisning = new QCheckBox(QStringLiteral("Forhåndsvisning"), etiketter);
    chkForhandsvisning->setObjectName(QStringLiteral("chkForhandsvisning"));
    // Preview is the default, so a click on the print button does not send labels to the printer
    // unless the user has cleared the box.
    chkForhandsvisning->setChecked(true);
    skriv->addWidget(chkForhandsvisning);
    skriv->addStretch();
    btnSkrivUt = new QPushButton(QStringLiteral("Skriv ut"), etiketter);
    btnSkrivUt->setObjectName(QStringLiteral("btnSkrivUt"));
    skriv->addWidget(btnSkrivUt);
    etikettLayout->addLayout(skriv);
    PageControl1->addTab(etiketter, QStringLiteral("Etiketter"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    bottom->addWidget(btnLukk);
    layout->addLayout(bottom);

    // Whatever is typed or pasted keeps its digits only, at once.
    connect(txtGruppe, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString digits = GroupDigitsOnly(text);
        if (digits == text)
            return;
        // setText moves the cursor to the end, so its place is worked out first as the number of
        // digits left of it. With "1x2" and the cursor after the x, the text becomes "12" and the
        // cursor stands after the 1.
        const int cursor = GroupDigitsOnly(text.left(txtGruppe->cursorPosition())).size();
        // Keeps setText from sending textChanged again from inside its own handler.
        const QSignalBlocker block(txtGruppe);
        txtGruppe->setText(digits);
        txtGruppe->setCursorPosition(cursor);
    });
    connect(btnEndre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { EndreClick(); }));
    connect(btnSkrivUt, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SkrivUtClick(); }));
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

void TKundeGruppeForm::FormCreate()
{
    TfrmGenericForm::FormCreate();
    FillGroups();
}

void TKundeGruppeForm::FillGroups()
{
    // Read once for both lists. The rows are collected first because the column width depends on
    // the highest id, which is known only after the last row.
    std::unique_ptr<TDataSet> groups = kGrupper.Open();
    QList<QPair<int, QString>> rows;
    int highest = 0;
    for (groups->First(); !groups->Eof(); groups->Next()) {
        const int id = groups->FieldByName(QStringLiteral("Kg_ID"))->AsInteger();
        rows.append({id, groups->FieldByName(QStringLiteral("Kg_Navn"))->AsString()});
        highest = qMax(highest, id);
    }
    const int width = GroupIdWidth(highest);
    for (QListWidget* list : {lstFraGruppe, lstEtikettGruppe}) {
        list->clear();
        for (const auto& [id, name] : rows) {
            // Giving the list as parent also appends the item and makes the list its owner;
            // clear() above deletes the items of an earlier filling.
            auto* item = new QListWidgetItem(GroupListText(id, name, width), list);
            // ChosenGroup reads this value back, so every entry must have it.
            item->setData(Qt::UserRole, id);
        }
    }
}

// The statement first drops the source membership of customers who are in the target group
// already, then moves the rest. From 3 to 5, a customer in both 3 and 5 loses the row for 3, and a
// customer in 3 alone gets 5. With source and target equal, the test on :Fra and :Til stops the
// delete, which would otherwise match every row of the group with itself, and the update finds
// nothing to move.
void TKundeGruppeForm::EndreClick()
{
    const std::optional<int> from = ChosenGroup(lstFraGruppe);
    // An empty fault also guarantees that a source is chosen, so *from may be read from here on.
    const QString fault = GroupChangeFault(txtGruppe->text(), from.has_value());
    if (!fault.isEmpty()) {
        ShowError(fault);
        return;
    }
    const QString target = txtGruppe->text().trimmed();
    if (!Confirm(QStringLiteral("Endre kundegruppe for alle kunder i gruppe %1 til %2?").arg(QString::number(*from), target)))
        return;
    bool ok = false;
    const int to = target.toInt(&ok);
    // The edit holds digits only, so toInt fails just for a number too large for an int, such as
    // 99999999999. The failed conversion is tested first and the database is then not asked.
    if (!ok || kGruppeFinnes.Value({{QStringLiteral("Kg_ID"), to}}).toInt() == 0) {
        ShowError(QStringLiteral("Du må endre til en kundegruppe som eksisterer."));
        return;
    }
    // The runner retries and reports a failure itself; the memberships then stay as they were.
    dmDataModul->PerformSQL(kEndreGruppe.Decl().SQL, false,
                            kEndreGruppe.Bound({{QStringLiteral("Fra"), *from}, {QStringLiteral("Til"), to}}));
}

void TKundeGruppeForm::SkrivUtClick()
{
    const std::optional<int> group = ChosenGroup(lstEtikettGruppe);
    if (!group) {
        ShowError(QStringLiteral("Du må velge en kundegruppe du vil skrive etiketter for."));
        return;
    }
    // Owned by this handler and destroyed when it returns, so nothing may keep a pointer to the
    // report.
    std::unique_ptr<TQRKundeGruppeEtiketterForm> report(CreateForm<TQRKundeGruppeEtiketterForm>(this));
    // The group has to be opened before the report is shown or printed.
    report->OpenGroup(*group);
    if (chkForhandsvisning->isChecked())
        report->Preview();
    else
        report->Print();
}
