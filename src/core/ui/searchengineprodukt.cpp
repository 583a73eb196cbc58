/*
 * Turns the typed text and three optional lookup boxes into the product query, and keeps those
 * criteria in the user's settings. A change in a control passes through SelectionChanged, which
 * stores the criteria, adjusts the radio buttons and the value list, and then hands on to the base
 * class. ModifySQL reads the same controls and adds their conditions behind the select template.
 * FReading marks a restore in progress, so that controls being filled one by one do not overwrite
 * the stored set, and FRestored limits the restore to the first show.
 */
#include "core/ui/searchengineprodukt.h"

#include "core/dataset.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

using ostrel::search::TSqlBuilder;

namespace {

// The class name comes from the meta object at run time, so a derived panel with its own Q_OBJECT
// would get a settings group of its own.
QString SearchKey(const QObject* panel)
{
    return ostrel::ui::WindowKey(QString::fromLatin1(panel->metaObject()->className())) + QStringLiteral("/Search");
}

} // namespace

void TfrmSearchEngineProdukt::FormCreate()
{
    setObjectName(QStringLiteral("frmSearchEngineProdukt"));
    setWindowTitle(QStringLiteral("Produkt"));
    QHBoxLayout* row = AddCriteriaRow();
    ProduktNrRB = AddRadio(row, "ProduktNrRB", QStringLiteral("&Nummer"));
    ProduktNavnRB = AddRadio(row, "ProduktNavnRB", QStringLiteral("N&avn"));
    row->addStretch();
    auto addLookup = [this](const char* name, const QString& caption) {
        QHBoxLayout* r = AddCriteriaRow();
        r->addWidget(new QLabel(caption, cxGroupBox1));
        auto* box = new QComboBox(cxGroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        r->addWidget(box, 1);
        connect(box, &QComboBox::currentTextChanged, this, [this, box] { SelectionChanged(box); });
        return box;
    };
    lcSortiment = addLookup("lcSortiment", QStringLiteral("Sortiment:"));
    lcAttributt = addLookup("lcAttributt", QStringLiteral("Attributt:"));
    lcAttributtverdi = addLookup("lcAttributtverdi", QStringLiteral("Attributtverdi:"));
    FReading = true;
    Fill(lcSortiment, QStringLiteral("VarekategoriUtenTom"));
    Fill(lcAttributt, QStringLiteral("AttributtNavn"));
    FReading = false;
    TfrmSearchEngine::FormCreate();
    LimitRows = false;
    SetSearchEngineID(QStringLiteral("P_"));
    KeyFieldName = QStringLiteral("P_ID");
    GenericMDIClass = QStringLiteral("TVareForm");
    ImageIndex = 20;
    VisibleGridFieldNames = {QStringLiteral("P_id"), QStringLiteral("P_navn")};
    TitlesMap = {QStringLiteral("P_id=Prod.nr"), QStringLiteral("P_navn=Navn")};
    // Reuses the title set above, which gives "Nytt Produkt".
    actiNew->setText(QStringLiteral("Nytt ") + windowTitle());
    // Products are shown on the article window's product page.
    OnBeforeLocate = [](TfrmGenericMDIForm* window) { ShowRecordPage(window, QStringLiteral("tsProdukt")); };
}

// The box's signals are blocked during the refill, as clearing the index and putting the text back
// would otherwise run SelectionChanged for half-finished states.
void TfrmSearchEngineProdukt::Fill(QComboBox* box, const QString& lookup, const QVariantHash& params)
{
    // The box chooses by its text: what was typed stays.
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    ostrel::ui::BindLookup(box, lookup, {.Values = params});
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// The whole text must match, ignoring case and outer blanks: with a row "Skruer", " skruer " gives
// its id and "skru" gives -1.
int TfrmSearchEngineProdukt::ChosenId(const QComboBox* box)
{
    const int index = box->findText(box->currentText().trimmed(), Qt::MatchFixedString);
    return index < 0 ? -1 : box->itemData(index).toInt();
}

void TfrmSearchEngineProdukt::SelectionChanged(QObject* sender)
{
    if (!FReading) {
        auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(SearchKey(this));
        settings->setValue(QStringLiteral("Produkt"), edSearchText->text());
        settings->setValue(QStringLiteral("Sortiment"), lcSortiment->currentText());
        settings->setValue(QStringLiteral("Attributt"), lcAttributt->currentText());
        settings->setValue(QStringLiteral("Attributtverdi"), lcAttributtverdi->currentText());
    }
    if (sender == edSearchText)
        ChooseByFirstCharacter(ProduktNrRB, ProduktNavnRB);
    // The value list depends on the attribute, so it is refilled before the base class handles the
    // change. Text that names no attribute passes -1 as A_Id.
    if (sender == lcAttributt && !lcAttributt->currentText().trimmed().isEmpty())
        Fill(lcAttributtverdi, QStringLiteral("AttributtVerdiNavn"), {{QStringLiteral("A_Id"), ChosenId(lcAttributt)}});
    TfrmSearchEngine::SelectionChanged(sender);
}

void TfrmSearchEngineProdukt::showEvent(QShowEvent* event)
{
    TfrmSearchEngine::showEvent(event);
    if (!FRestored) {
        FRestored = true;
        ReadCriteria();
    }
}

void TfrmSearchEngineProdukt::ReadCriteria()
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SearchKey(this));
    if (settings->childKeys().isEmpty())
        return;
    // The setters below can run SelectionChanged. Without the flag, the first would store the
    // still empty boxes over the values that have not been read yet.
    FReading = true;
    const QString text = settings->value(QStringLiteral("Produkt")).toString();
    lcSortiment->setEditText(settings->value(QStringLiteral("Sortiment")).toString());
    // Set before the value box, because this change loads the list in which ModifySQL looks up the
    // value's id.
    lcAttributt->setEditText(settings->value(QStringLiteral("Attributt")).toString());
    lcAttributtverdi->setEditText(settings->value(QStringLiteral("Attributtverdi")).toString());
    if (!text.isEmpty())
        (text.at(0).isDigit() ? ProduktNrRB : ProduktNavnRB)->setChecked(true);
    edSearchText->setText(text);
    FReading = false;
}

void TfrmSearchEngineProdukt::InitSelectSQLTemplate()
{
    // The outer join keeps products without a default article; their Va_ID is null.
    fSelectSQLTemplate = {QStringLiteral("select P_id, P_navn, Va_ID"),
                          QStringLiteral(" from Produkt left outer join Vare on Va_ID = P_Default_Va_Id")};
}

// An empty search text leaves sql untouched, whatever the lookup boxes hold. With "skrue", the
// name button and a category of id 7, the template is followed by a where on p_navn and then "and
// P_ID in (select Va_P_ID from vare where va_vk_id = 7)".
void TfrmSearchEngineProdukt::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    if (ProduktNrRB->isChecked())
        sql.Add(QStringLiteral(" where ") + TextLike(sql, text, QStringLiteral("p_id")));
    else if (ProduktNavnRB->isChecked())
        sql.Add(QStringLiteral(" where ") + TextLike(sql, text, QStringLiteral("p_navn")));
    else
        sql.Add(QStringLiteral(" where true")); // the lines below follow with "and"
    // A box counts when it has both text and rows. Text that matches no row still adds its
    // condition, with id -1, instead of being ignored.
    auto used = [](const QComboBox* box) { return !box->currentText().trimmed().isEmpty() && box->count() > 0; };
    const int attribute = ChosenId(lcAttributt);
    if (used(lcSortiment))
        sql.Add(QStringLiteral(" and P_ID in (select Va_P_ID from vare where va_vk_id = %1)").arg(ChosenId(lcSortiment)));
    if (used(lcAttributt))
        sql.Add(QStringLiteral(" and p_agr_id in (select agm_agr_id from attributtgruppemedlem where agm_a_id = %1)").arg(attribute));
    if (used(lcAttributtverdi))
        sql.Add(QStringLiteral(" and p_agr_id in (select agm_agr_id from attributtgruppemedlem join attributtverdi on agm_a_id = av_a_id "
                               "join vare on (va_p_id = p_id) join vareattributt on (vat_va_id = va_id and vat_av_id = av_id) "
                               "where agm_a_id = %1 and av_id = %2)").arg(attribute).arg(ChosenId(lcAttributtverdi)));
}
