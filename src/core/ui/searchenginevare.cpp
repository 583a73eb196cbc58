/*
 * Builds the article search panel, keeps its status filter and turns the criteria into one SQL
 * statement. Changes to the text, buttons, group and filters end in CriteriaChanged, which may
 * switch the radio button and then calls UserSelectionChange. ModifySQL starts from the template
 * of InitSelectSQLTemplate and adds conditions, with one path for numbers and another for names
 * and groups. The status menu is mirrored in FCheckBoxState, whose bits follow the order of the
 * menu items; FormCreate loads them from the user's settings and the destructor stores them.
 */
#include "core/ui/searchenginevare.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QToolButton>

namespace {

const TStatement kAliasColumn{
    {.Name = "TfrmSearchEngineVare.Aliaskolonne", .SQL = "select In_VareAliasKolonneNavn from Innstillinger limit 1"}};
const TStatement kDistribution{
    {.Name = "TfrmSearchEngineVare.Distribusjon", .SQL = "select In_Distribusjon_Ik_Ku_ID from Innstillinger limit 1"}};

} // namespace

using ostrel::search::LikeCondition;
using ostrel::search::LowerLikeCondition;
using ostrel::search::TSqlBuilder;

// Works out which item the user touched by comparing the "Alle" bit before and after. From 15,
// unchecking "Utgått" gives 11; "Alle" was set before, so it is cleared and 10 remains. From 10,
// checking "Alle" also gives 11, but now the bit is new and the result is 15.
int VareStatusBits(int newValue, int lastState)
{
    // 14 is the three real statuses without "Alle", which means the same as all, so it becomes 15.
    // Unchecking "Alle" alone therefore has no lasting effect: 15 turns into 14 and back into 15.
    if (newValue >= 14)
        return 15;
    if (newValue & 1)
        return (lastState & 1) ? (newValue & ~1) : 15;
    return newValue;
}

TfrmSearchEngineVare::TfrmSearchEngineVare(QWidget* parent) : TfrmSearchEngine(parent)
{
    Build();
}

TfrmSearchEngineVare::TfrmSearchEngineVare(QWidget* aCallingControl, QWidget* parent)
    : TfrmSearchEngine(aCallingControl, parent)
{
    Build();
}

// Stores the status bits in the user's settings, under the key that FormCreate reads with 15 as
// its default.
TfrmSearchEngineVare::~TfrmSearchEngineVare()
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QString::fromLatin1(metaObject()->className())));
    ostrel::ui::PutValue(*settings, QStringLiteral("Varestatus"), FCheckBoxState);
}

// Called by both constructors, so the widgets exist before FormCreate runs. Initial check marks
// are set before the signals are connected; otherwise building the panel would already run the
// handlers.
void TfrmSearchEngineVare::Build()
{
    setObjectName(QStringLiteral("frmSearchEngineVare"));
    setWindowTitle(QStringLiteral("Vare"));
    auto* row = new QHBoxLayout;
    VarenrRB = new QRadioButton(QStringLiteral("&Nummer"), cxGroupBox1);
    VarenrRB->setObjectName(QStringLiteral("VarenrRB"));
    VareNavnRB = new QRadioButton(QStringLiteral("N&avn"), cxGroupBox1);
    VareNavnRB->setObjectName(QStringLiteral("VareNavnRB"));
    VaregruppeRB = new QRadioButton(QStringLiteral("&Gruppe"), cxGroupBox1);
    VaregruppeRB->setObjectName(QStringLiteral("VaregruppeRB"));
    for (QRadioButton* rb : {VarenrRB, VareNavnRB, VaregruppeRB}) {
        row->addWidget(rb);
        // The signal is clicked and not toggled, because CriteriaChanged itself calls setChecked
        // on these buttons. That emits no clicked signal, so the handler does not start itself
        // again.
        connect(rb, &QRadioButton::clicked, this, [this] { CriteriaChanged(); });
    }
    cbKunInternett = new QCheckBox(QStringLiteral("Kun på Internet"), cxGroupBox1);
    cbKunInternett->setObjectName(QStringLiteral("cbKunInternett"));
    row->addWidget(cbKunInternett);
    row->addStretch();
    cxGroupBox1Layout->addLayout(row);

    auto* row2 = new QHBoxLayout;
    ltwVaregruppe = new QComboBox(cxGroupBox1);
    ltwVaregruppe->setObjectName(QStringLiteral("ltwVaregruppe"));
    row2->addWidget(ltwVaregruppe, 1);
    cbVareStatus = new QToolButton(cxGroupBox1);
    cbVareStatus->setObjectName(QStringLiteral("cbVareStatus"));
    cbVareStatus->setPopupMode(QToolButton::InstantPopup);
    auto* statusMenu = new QMenu(cbVareStatus);
    // The order of the captions decides the bits: item i stands for 1 << i, so "Alle" is 1 and
    // "Utfasing" 8. Moving or inserting a caption changes the meaning of stored values and of the
    // masks in StatusLines.
    for (const QString& caption : {QStringLiteral("Alle"), QStringLiteral("Sortiment"), QStringLiteral("Utgått"), QStringLiteral("Utfasing")}) {
        QAction* a = statusMenu->addAction(caption);
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [this] { StatusItemToggled(); });
        VareStatusItems << a;
    }
    cbVareStatus->setMenu(statusMenu);
    row2->addWidget(cbVareStatus);
    btnFlereValg = new QPushButton(QStringLiteral("Flere valg >>"), cxGroupBox1);
    btnFlereValg->setObjectName(QStringLiteral("btnFlereValg"));
    row2->addWidget(btnFlereValg);
    cxGroupBox1Layout->addLayout(row2);

    pnlFlereValg = new QWidget(cxGroupBox1);
    pnlFlereValg->setObjectName(QStringLiteral("pnlFlereValg"));
    auto* row3 = new QHBoxLayout(pnlFlereValg);
    row3->setContentsMargins(0, 0, 0, 0);
    chAvare = new QCheckBox(QStringLiteral("A-varer"), pnlFlereValg);
    chAvare->setObjectName(QStringLiteral("chAvare"));
    chBvare = new QCheckBox(QStringLiteral("B-varer"), pnlFlereValg);
    chBvare->setObjectName(QStringLiteral("chBvare"));
    chCvare = new QCheckBox(QStringLiteral("C-varer"), pnlFlereValg);
    chCvare->setObjectName(QStringLiteral("chCvare"));
    for (QCheckBox* c : {chAvare, chBvare, chCvare}) {
        c->setChecked(true);
        row3->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { CriteriaChanged(); });
    }
    row3->addStretch();
    pnlFlereValg->setVisible(false);
    cxGroupBox1Layout->addWidget(pnlFlereValg);
    // The caption is the only record of whether the extra choices are open. ModifySQL compares it
    // with the same text, so a changed wording must be changed there too.
    connect(btnFlereValg, &QPushButton::clicked, this, [this] {
        const bool more = btnFlereValg->text() == QStringLiteral("Flere valg >>");
        btnFlereValg->setText(more ? QStringLiteral("Færre valg <<") : QStringLiteral("Flere valg >>"));
        pnlFlereValg->setVisible(more);
        CriteriaChanged();
    });
    connect(cbKunInternett, &QCheckBox::toggled, this, [this] { CriteriaChanged(); });
    connect(ltwVaregruppe, &QComboBox::currentIndexChanged, this, [this] { CriteriaChanged(); });
    // The radio buttons follow the first typed character before the base sees the change.
    disconnect(edSearchText, &QLineEdit::textChanged, this, nullptr);
    // The line above removes the connections from this signal to this panel, so CriteriaChanged is
    // now what passes the text on, through UserSelectionChange. If the old connection stayed, a
    // search could be prepared with the previous radio button.
    connect(edSearchText, &QLineEdit::textChanged, this, [this] { CriteriaChanged(); });
    AddDetail("lblFritekst", QStringLiteral("Fritekst:"), {QStringLiteral("Va_Fritekst1"), QStringLiteral("Va_Fritekst2")});
}

void TfrmSearchEngineVare::FormCreate()
{
    const QVariant alias = kAliasColumn.Value();
    // The name ends up inside a quoted literal in the SQL template, so characters other than ASCII
    // letters, digits, underscore and hyphen are dropped; a quote could end the literal early. It
    // has to be set before InitSelectSQLTemplate reads it. A null or empty setting leaves an empty
    // name, and the alias column is then left out.
    FVareAliasColumnName = alias.toString().remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
    TfrmSearchEngine::FormCreate();
    SetSearchEngineID(QStringLiteral("VA_"));
    KeyFieldName = QStringLiteral("VA_ID");
    GenericMDIClass = QStringLiteral("TVareForm");
    VisibleGridFieldNames = {QStringLiteral("va_id"), QStringLiteral("va_navn"), QStringLiteral("vg_navn")};
    const QString dist = kDistribution.Value().toString();
    TitlesMap = {QStringLiteral("va_id=Varenummer"), QStringLiteral("vg_navn=Varegruppe"), QStringLiteral("va_navn=Navn"),
                 QStringLiteral("p_id=Produktnr"), QStringLiteral("BeholdningHL_AS_Dist=Beh. Tot"),
                 QStringLiteral("BeholdningHovedlager=Beh. hovedlager"), QStringLiteral("BeholdningAutostore=Beh. AS"),
                 QStringLiteral("BeholdningDist=Beh. %1").arg(dist), QStringLiteral("DisponibeltHovedlager=Disp. hovedlager"),
                 QStringLiteral("DisponibeltNettlager=Disp. nettbutikk"), QStringLiteral("DisponibeltDist=Disp. %1").arg(dist)};
    ImageIndex = 20;
    // Articles are shown on the article window's variant page.
    OnBeforeLocate = [](TfrmGenericMDIForm* window) { ShowRecordPage(window, QStringLiteral("tsVariant")); };
    LoadGroups();
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QString::fromLatin1(metaObject()->className())));
    // The stored bits are applied as they are, without VareStatusBits, since no user action has to
    // be interpreted here. A user with nothing stored starts with 15, all items checked.
    ApplyVareStatus(settings->value(QStringLiteral("Varestatus"), 15).toInt());
}

void TfrmSearchEngineVare::LoadGroups()
{
    ostrel::ui::BindLookup(ltwVaregruppe, QStringLiteral("VaregruppeNr"), {.EmptyText = QStringLiteral("Alle varegrupper")});
}

// Brings the menu, FCheckBoxState and the button caption to the same value. With 10, items 1 and 3
// are checked and the caption reads "Sortiment, Utfasing". It starts no search; StatusItemToggled
// does that afterwards.
void TfrmSearchEngineVare::ApplyVareStatus(int bits)
{
    // Each setChecked that changes an item emits toggled at once. Without this flag
    // StatusItemToggled would read a half-updated menu and call back into this method in the
    // middle of the loop.
    FCheckBoxStateChanging = true;
    for (int i = 0; i < VareStatusItems.size(); ++i)
        VareStatusItems[i]->setChecked(bits & (1 << i));
    FCheckBoxStateChanging = false;
    FCheckBoxState = bits;
    QStringList names;
    for (QAction* a : VareStatusItems)
        if (a->isChecked())
            names << a->text();
    cbVareStatus->setText(names.isEmpty() ? QStringLiteral("Ingen spesielle valgt (søker i alle)") : names.join(QStringLiteral(", ")));
}

void TfrmSearchEngineVare::StatusItemToggled()
{
    if (FCheckBoxStateChanging)
        return;
    int value = 0;
    for (int i = 0; i < VareStatusItems.size(); ++i)
        if (VareStatusItems[i]->isChecked())
            value |= 1 << i;
    // The menu already shows the click while FCheckBoxState still holds the state before it.
    // VareStatusBits needs both, so the field must not be updated before this call.
    ApplyVareStatus(VareStatusBits(value, FCheckBoxState));
    CriteriaChanged();
}

void TfrmSearchEngineVare::CriteriaChanged()
{
    const QString text = edSearchText->text();
    // Just the first character picks the button, so a choice made later stands while the user
    // types on. A digit selects the number search even from the group search; another character
    // selects the name search unless a group search is chosen. Text pasted with several characters
    // changes nothing here.
    if (text.size() == 1) {
        if (text.at(0).isDigit())
            VarenrRB->setChecked(true);
        else if (!VaregruppeRB->isChecked())
            VareNavnRB->setChecked(true);
    }
    // With no button checked the number search is the default, so ModifySQL finds one of the three
    // chosen.
    if (!VaregruppeRB->isChecked() && !VareNavnRB->isChecked())
        VarenrRB->setChecked(true);
    UserSelectionChange();
}

void TfrmSearchEngineVare::InitSelectSQLTemplate()
{
    // Available stock is the count less what is in orders: 10 with 3 in order gives 7, and a null
    // order quantity counts as 0. An article with no stock row in the department gets null rather
    // than 0. The total differs, as it takes each missing count as 0.
    fSelectSQLTemplate = {
        QStringLiteral("select va_id, va_navn, va_fritekst1 as PREVIEW, va_fritekst1, va_fritekst2, vg_navn, va_p_id as p_id, "
                       "Vk_Navn as Sortiment, Beh_Hl.Bh_Antall as BeholdningHovedlager, Beh_As.Bh_Antall as BeholdningAutostore,"),
        QStringLiteral("Beh_Dist.Bh_Antall as BeholdningDist,"),
        QStringLiteral("Beh_Hl.Bh_Antall - coalesce(Beh_Hl.Bh_I_Ordre, 0) as DisponibeltHovedlager,"),
        QStringLiteral("cast(coalesce(Beh_Hl.Bh_Antall, 0) + coalesce(Beh_As.Bh_Antall, 0) + coalesce(Beh_Dist.Bh_Antall, 0) as numeric(18,4)) as BeholdningHL_AS_Dist,"),
        QStringLiteral("cast(Beh_Nett.Bh_Antall - coalesce(Beh_Nett.Bh_I_Ordre, 0) as numeric(18,4)) as DisponibeltNettlager,"),
        QStringLiteral("cast(Beh_Dist.Bh_Antall - coalesce(Beh_Dist.Bh_I_Ordre, 0) as numeric(18,4)) as DisponibeltDist,")};
    // An article may have several aliases of this name; the subquery takes the one with the lowest
    // vr_id, so the article still gives one row.
    if (!FVareAliasColumnName.isEmpty())
        fSelectSQLTemplate << QStringLiteral("(select vr_id from VareAlias where Vr_Va_Id = Va_Id and Vr_Navn = '%1' order by vr_id limit 1) as %2,")
                                  .arg(FVareAliasColumnName, ostrel::db::QuoteIdent(FVareAliasColumnName));
    // Season comes last because the fragments before it end in a comma. The group is an inner
    // join, so an article without a matching group is left out, while a missing category or season
    // just gives null.
    fSelectSQLTemplate << QStringLiteral("Ses_Navn as Sesong")
                       << QStringLiteral("from vare join varegruppe on va_vg_id = vg_id")
                       << QStringLiteral(" left outer join Varekategori on Vk_Id = Va_Vk_Id")
                       << QStringLiteral(" left outer join Sesong on Ses_Id = Va_Ses_Id");
    // The article's stock in each of the four departments of the settings row: one row at
    // most per article and department, found by the lower-case key as bytes (db/erp/0921),
    // which is what the case-blind key compares. Plain joins on values the statement reads
    // once let the server share the look-ups of a large result between its workers.
    const std::pair<const char*, const char*> departments[] = {{"Beh_Hl", "In_Hoved_Ik_Ku_Id"},
                                                               {"Beh_As", "In_Autostore_Ik_Ku_Id"},
                                                               {"Beh_Nett", "In_Postordre_Ik_Ku_Id"},
                                                               {"Beh_Dist", "In_Distribusjon_Ik_Ku_Id"}};
    // The short names must match those used in the select list above. The outer join keeps
    // articles that have no stock in a department.
    for (const auto& [alias, department] : departments)
        fSelectSQLTemplate << QStringLiteral(" left outer join Beholdning %1 on lower(%1.Bh_Va_Id::text) collate \"C\" = "
                                             "lower(Vare.Va_Id::text) collate \"C\" and %1.Bh_Ik_Ku_Id = "
                                             "(select %2 from innstillinger limit 1)")
                                  .arg(QLatin1String(alias), QLatin1String(department));
}

// Articles not deleted, written so that the planner can count them from the column's
// statistics (it guesses one in two hundred for an expression such as coalesce(x, 0) = 0,
// and then joins the small registers row by row instead of through a hash).
QString TfrmSearchEngineVare::NotDeleted()
{
    return QStringLiteral(" and (va_slettet is null or va_slettet = 0)");
}

// Excludes the statuses that are not checked instead of listing those that are. State 10 lacks bit
// 4 and so adds one line, which removes va_utgaatt = 1. With none of the three checked no status
// line is added, which fits the button text saying that all are searched.
void TfrmSearchEngineVare::StatusLines(TSqlBuilder& sql) const
{
    if (FCheckBoxState & 0xE) {
        if (!(FCheckBoxState & 2))
            sql.Add(QStringLiteral(" and not (va_utgaatt = 0 and va_utgaaende = 0)"));
        if (!(FCheckBoxState & 4))
            sql.Add(QStringLiteral(" and not (va_utgaatt = 1)"));
        if (!(FCheckBoxState & 8))
            sql.Add(QStringLiteral(" and not (va_utgaaende = 1)"));
    }
    // Stands outside the status test, so the web-shop box narrows number searches as well,
    // whatever the status.
    if (cbKunInternett->isChecked())
        sql.Add(QStringLiteral(" and Va_Internettbutikk > 0"));
}

// Leaves the statement untouched for fewer than two characters. Otherwise the lines are added in
// SQL order: where, further conditions, order by. Later conditions begin with "and", so a where
// line must already be there.
void TfrmSearchEngineVare::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.size() < 2)
        return;
    sql.Lines = SelectSQLTemplate();
    // The columns are compared and sorted as text, which the indexes of the article register
    // serve: a number from its start through a pattern index (digits have no case), a name
    // from its start through the pattern index of the lowered name, words anywhere through
    // the trigram indexes. The lower-case text sorts as the columns' own case-blind
    // comparison does, without lowering both sides of every comparison.
    if (VarenrRB->isChecked()) {
        // A number search takes no other filter than the status. The aliases' articles come
        // as a list of keys, so that each of the three conditions can use its index.
        sql.Add(QStringLiteral(" where ((") + LikeCondition(sql, text, QStringLiteral("va_id::text"), ExtendedSearch) + QStringLiteral(")"));
        sql.Add(QStringLiteral(" or (") + LikeCondition(sql, text, QStringLiteral("va_erstatningsnummer::text"), ExtendedSearch) + QStringLiteral(")"));
        // Aliases are matched from their start, without regard to case: "12" finds alias 1234 but
        // not 412. The last parenthesis closes the group opened in the where line; without it the
        // conditions that follow would bind to the alias part alone.
        sql.Add(QStringLiteral(" or (va_id = any(array(select vr_va_id from VareAlias where vr_id::text ilike %1))))")
                    .arg(sql.Bind(text + QLatin1Char('%'))));
        sql.Add(NotDeleted());
        StatusLines(sql);
        sql.Add(QStringLiteral(" order by lower(va_id::text)"));
        return;
    }
    const QString column = VaregruppeRB->isChecked() ? QStringLiteral("vg_navn") : QStringLiteral("va_navn");
    const QString condition = LowerLikeCondition(sql, text, column + QStringLiteral("::text"), ExtendedSearch);
    // A search text that yields no condition becomes "true", which keeps the following "and" lines
    // valid.
    sql.Add(QStringLiteral(" where ") + (condition.isEmpty() ? QStringLiteral("true") : condition));
    sql.Add(NotDeleted());
    StatusLines(sql);
    // The entry for all groups is expected to carry no data, and an entry without data adds no
    // condition.
    if (const QVariant group = ltwVaregruppe->currentData(); group.isValid())
        sql.Add(QStringLiteral(" and va_vg_id in (select vg_id from dbo.getvaregruppetree(1, %1))").arg(sql.Bind(group.toInt())));
    // The type boxes count only while the extra choices are open, so hidden ticks do not narrow
    // the search. A and C checked give "in (0,2)". With none checked the line is left out, since
    // an empty list is not valid SQL.
    if (btnFlereValg->text() == QStringLiteral("Færre valg <<")) {
        QStringList types;
        if (chAvare->isChecked())
            types << QStringLiteral("0");
        if (chBvare->isChecked())
            types << QStringLiteral("1");
        if (chCvare->isChecked())
            types << QStringLiteral("2");
        if (!types.isEmpty())
            sql.Add(QStringLiteral(" and va_varetype in (%1)").arg(types.join(QLatin1Char(','))));
    }
    if (VaregruppeRB->isChecked()) {
        sql.Add(QStringLiteral(" order by lower(%1::text)").arg(column));
    } else {
        // The name's index (db/erp/0990) holds this order, the key breaking ties, so the
        // first screenful is read from it before the rest; a name typed from its start
        // lets the index begin there.
        sql.Add(QStringLiteral(" order by lower(va_navn::text), lower(va_id::text)"));
        sql.FirstRows = true;
        // The lower bound fits only a search from the start of the name. In an extended search a
        // match may sort before the typed text and would be lost.
        if (const QString start = ostrel::search::LikePrefix(text); !ExtendedSearch && !start.isEmpty())
            sql.FirstRowsBound = QStringLiteral("lower(va_navn::text) >= lower(%1)").arg(sql.BindFirstRows(start));
    }
    // Put in front last, when the statement is complete. To the server it is an ordinary SQL
    // comment, and the column it names is the one the rows are sorted by.
    if (VaregruppeRB->isChecked())
        sql.Lines = QStringList{QStringLiteral("/*"), QStringLiteral("GROUP=vg_navn"), QStringLiteral("*/")} + sql.Lines;
}
