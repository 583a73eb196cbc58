/*
 * Searches orders by customer, order or invoice number, by name, e-mail or telephone, with filters
 * on status and customer type. The constructors call Build for the widgets, and FormCreate sets
 * key, columns, titles and a lower row limit. Text, buttons and boxes all report to
 * CriteriaChanged, which may switch the search field before UserSelectionChange is called.
 * ModifySQL starts from the template, adds the filters and then one condition with its ordering
 * for the selected button.
 */
#include "core/ui/searchengineordre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using ostrel::search::IsDigitsOnly;
using ostrel::search::LikeCondition;
using ostrel::search::TSqlBuilder;

TfrmSearchEngineOrdre::TfrmSearchEngineOrdre(QWidget* parent) : TfrmSearchEngine(parent)
{
    Build();
}

TfrmSearchEngineOrdre::TfrmSearchEngineOrdre(QWidget* aCallingControl, QWidget* parent)
    : TfrmSearchEngine(aCallingControl, parent)
{
    Build();
}

// Runs from both constructors after the base class is constructed, since it places its widgets in
// the base's group box and rewires the base's text field.
void TfrmSearchEngineOrdre::Build()
{
    setObjectName(QStringLiteral("frmSearchEngineOrdre"));
    setWindowTitle(QStringLiteral("Ordre"));
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // The button group makes the choices exclude each other. Only clicked is connected, so the
    // setChecked calls in CriteriaChanged do not lead back into it.
    auto makeRadio = [this, row, group](const char* name, const QString& caption) {
        auto* rb = new QRadioButton(caption, cxGroupBox1);
        rb->setObjectName(QString::fromLatin1(name));
        group->addButton(rb);
        row->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this, rb] { CriteriaChanged(rb); });
        return rb;
    };
    OrKundenrRB = makeRadio("OrKundenrRB", QStringLiteral("&K.nr"));
    OrdrenrRB = makeRadio("OrdrenrRB", QStringLiteral("&Ordrenr"));
    FakturanrRB = makeRadio("FakturanrRB", QStringLiteral("&Fakt.nr"));
    OrdreKundenavnRB = makeRadio("OrdreKundenavnRB", QStringLiteral("&Navn"));
    OrdreEpostRB = makeRadio("OrdreEpostRB", QStringLiteral("E&post"));
    OrdreTlfRB = makeRadio("OrdreTlfRB", QStringLiteral("Tlf.nr."));
    row->addStretch();
    cxGroupBox1Layout->addLayout(row);
    auto* row2 = new QHBoxLayout;
    auto makeCheck = [this, row2](const char* name, const QString& caption) {
        auto* cb = new QCheckBox(caption, cxGroupBox1);
        cb->setObjectName(QString::fromLatin1(name));
        row2->addWidget(cb);
        connect(cb, &QCheckBox::toggled, this, [this, cb] { CriteriaChanged(cb); });
        return cb;
    };
    KunUfakturerteCheckBox = makeCheck("KunUfakturerteCheckBox", QStringLiteral("Ikke fakturert"));
    KunUplukketCheckBox = makeCheck("KunUplukketCheckBox", QStringLiteral("Ikke plukket"));
    IkkePostordreCheckBox = makeCheck("IkkePostordreCheckBox", QStringLiteral("Ikke postordre"));
    InkluderKansellerteCheckBox = makeCheck("InkluderKansellerteCheckBox", QStringLiteral("Ta med kansellerte"));
    row2->addStretch();
    cxGroupBox1Layout->addLayout(row2);
    // Replaces the text field's existing connections to this object, so that each edit reaches
    // CriteriaChanged and the search field is settled before the selection change is passed on.
    disconnect(edSearchText, &QLineEdit::textChanged, this, nullptr);
    connect(edSearchText, &QLineEdit::textChanged, this, [this] { CriteriaChanged(edSearchText); });
    AddDetail("lblKunde", QStringLiteral("Kunde:"), {QStringLiteral("ku_navn"), QStringLiteral("ku_adresse1"), QStringLiteral("ku_po_id"),
                                                     QStringLiteral("po_navn"), QStringLiteral("ku_la_id")});
    AddDetail("lblOrdredato", QStringLiteral("Ordredato:"), {QStringLiteral("or_dato")});
}

void TfrmSearchEngineOrdre::FormCreate()
{
    TfrmSearchEngine::FormCreate();
    SetSearchEngineID(QStringLiteral("OR_"));
    KeyFieldName = QStringLiteral("OR_ID");
    GenericMDIClass = QStringLiteral("TOrdreForm");
    ImageIndex = 19;
    VisibleGridFieldNames = {QStringLiteral("or_id"), QStringLiteral("or_ku_id"), QStringLiteral("or_fakturanummer"),
                             QStringLiteral("or_dato"), QStringLiteral("or_deresref")};
    TitlesMap = {QStringLiteral("or_id=Ordrenummer"), QStringLiteral("or_ku_id=Kundenr."), QStringLiteral("ku_navn=Kunde"),
                 QStringLiteral("or_fakturanummer=Fakturnr."), QStringLiteral("or_dato=Ordredato"),
                 QStringLiteral("or_deresref=Deres ref"), QStringLiteral("or_fakturadato=Fakturadato"),
                 QStringLiteral("Or_OrdreId_Sap=Ordrenr. SAP"), QStringLiteral("SumBestiltEksMva=Sum bestilt ekskl. mva"),
                 QStringLiteral("SumBestiltInklMva=Sum bestilt inkl. mva"), QStringLiteral("SumLevertEksMva=Sum levert ekskl. mva"),
                 QStringLiteral("SumLevertInklMva=Sum levert inkl. mva"), QStringLiteral("Or_LevDato=Lev.dato"),
                 QStringLiteral("Or_LevDatoTil=Lev.dato til")};
    // Orders are many: 500 rows unless the user chose a limit of his own.
    if (MaxSelectCount() == 25000) {
        // The limit and the spin box are set together, so the number shown is the one in force.
        SetMaxSelectCount(500);
        seMaxRecordCount->setValue(500);
    }
}

// Acts from the second character on, and never while e-mail or telephone is selected, because
// their text may be digits or letters. Text that is not all digits selects name: "Ha" does so from
// any of the number buttons. Digits move name to order number, so "12" typed under name searches
// orders, but clicking name while "12" stands there keeps name. Customer and invoice number stay
// selected for digits.
void TfrmSearchEngineOrdre::CriteriaChanged(QObject* sender)
{
    const QString text = edSearchText->text();
    if (text.size() > 1 && !OrdreEpostRB->isChecked() && !OrdreTlfRB->isChecked()) {
        if (!IsDigitsOnly(text) || sender == OrdreKundenavnRB)
            OrdreKundenavnRB->setChecked(true);
        else if (OrdreKundenavnRB->isChecked())
            OrdrenrRB->setChecked(true);
    }
    UserSelectionChange();
}

// Ends in "where 1=1", so everything ModifySQL adds can start with "and". PREVIEW joins the first
// 20 characters of name and address, as in "Hansen, Storgata 1". The left joins keep orders that
// lack a postal place or a row of sums, and min gives one back order at most per order.
void TfrmSearchEngineOrdre::InitSelectSQLTemplate()
{
    fSelectSQLTemplate = {
        QStringLiteral("select or_id, or_dato, or_ku_id, rtrim(substring(ku_navn, 1, 20)) || ', ' || rtrim(substring(ku_adresse1, 1, 20)) as PREVIEW, "
                       "substring(ku_navn, 1, 20) as ku_navn,"),
        QStringLiteral("ku_adresse1, ku_po_id, ku_la_id, po_navn, or_fakturanummer, or_status, Or_DeresRef, Or_Fakturadato, Or_OrdreId_Sap,"),
        QStringLiteral("oSum.SumBestiltEksMva, oSum.SumBestiltInklMva, oSum.SumLevertEksMva, oSum.SumLevertInklMva,"),
        QStringLiteral("Or_Info,"),
        QStringLiteral("(select min(Reo_Rest_Or_ID) from restordre where reo_or_id = or_id) as Reo_Rest_Or_ID, Or_LevDato, Or_LevDatoTil"),
        QStringLiteral(" from ordre join kunde on (or_ku_id = ku_id and Or_ordreType <> 9) left outer join poststed on ku_po_id = po_id and "
                       "ku_la_id = po_la_id left outer join vOrdresum oSum on oSum.vOl_Or_Id = Ordre.Or_Id"),
        QStringLiteral(" where 1=1")};
}

void TfrmSearchEngineOrdre::ModifySQL(TSqlBuilder& sql)
{
    // A working copy, because the e-mail and telephone branches take the spaces out of it.
    QString text = SearchText();
    if (text.trimmed().isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    sql.Add(QStringLiteral(" and Or_Ordretype <> 9"));
    if (KunUfakturerteCheckBox->isChecked())
        sql.Add(QStringLiteral(" and (or_status < 8)"));
    // Tests only the lowest bit of the status: 4 passes, 5 does not.
    if (KunUplukketCheckBox->isChecked())
        sql.Add(QStringLiteral(" and ((or_status & 1) < 1)"));
    if (IkkePostordreCheckBox->isChecked())
        sql.Add(QStringLiteral(" and ku_type <> 2"));
    // The limit is 72, so status 71 is kept and 72 is left out unless the box is ticked.
    if (!InkluderKansellerteCheckBox->isChecked())
        sql.Add(QStringLiteral(" and (or_status < (64 + 8))"));
    // A number compares as a number when it is one; other text finds no number.
    auto number = [&](const QString& t) {
        // Nine digits always fit in an int. Comparing with null is never true in SQL, so such a
        // comparison finds nothing, yet the other side of an "or" can still match.
        return IsDigitsOnly(t) && t.size() <= 9 ? sql.Bind(t.toInt()) : QStringLiteral("null");
    };
    if (OrdrenrRB->isChecked()) {
        // The SAP order number is compared as text. For "A12" the first comparison becomes "or_id
        // = null" and only the SAP number can match.
        sql.Add(QStringLiteral(" and (or_id = %1 or or_ordreid_sap = %2) order by or_id desc").arg(number(text), sql.Bind(text)));
    } else if (OrKundenrRB->isChecked()) {
        const QString n = number(text);
        // Text of up to three characters may also be a department number: "123" finds the orders
        // of customer 123 and of the department with number 123, while "1234" is looked up as a
        // customer number only.
        if (text.size() > 3)
            sql.Add(QStringLiteral(" and ((or_ku_id = %1)) order by or_id desc").arg(n));
        else
            sql.Add(QStringLiteral(" and ((or_ku_id = %1) or exists (select 1 from internkunde where or_ku_id = ik_ku_id and "
                                   "ik_avdelingsnummer = %1)) order by or_id desc").arg(n));
    } else if (OrdreKundenavnRB->isChecked()) {
        // Opens the parenthesis that is closed after the address condition. It holds the "or"
        // together, so the status filters above apply to both sides.
        sql.Add(QStringLiteral(" and ( ") + LikeCondition(sql, text, QStringLiteral("ku_navn"), ExtendedSearch));
        // The subquery is tied to the current order through Oad_Or_Id, so only addresses attached
        // to that order count.
        sql.Add(QStringLiteral("         or (exists (select 1 from OrdreAdresse join Adresse on Adr_Id = Oad_Adr_Id and Oad_Or_Id = Or_Id where ")
                + LikeCondition(sql, text, QStringLiteral("Adr_Adresse1"), ExtendedSearch) + QStringLiteral("))"));
        sql.Add(QStringLiteral("     )"));
        // PostgreSQL takes ku_navn here as the output column, so rows sort by the name cut to 20
        // characters; the condition above compares the full column.
        sql.Add(QStringLiteral("order by ku_navn asc, or_id desc"));
    } else if (OrdreEpostRB->isChecked()) {
        // Spaces go from the text as well as from both columns, so differences in spacing do not
        // prevent a match.
        text.remove(QLatin1Char(' '));
        sql.Add(QStringLiteral(" and (( ") + LikeCondition(sql, text, QStringLiteral("replace(Or_Epost, ' ', '')"), ExtendedSearch) + QStringLiteral(") or"));
        sql.Add(QStringLiteral("      ( ") + LikeCondition(sql, text, QStringLiteral("replace(Ku_Epost, ' ', '')"), ExtendedSearch) + QStringLiteral(")"));
        sql.Add(QStringLiteral("     )"));
        sql.Add(QStringLiteral("order by Ku_Epost asc, or_id desc"));
    } else if (OrdreTlfRB->isChecked()) {
        // With spaces removed on both sides, "22 33 44 55" finds a number stored as "22334455".
        // The number is sought on the order, then in the customer's telephone and mobile.
        text.remove(QLatin1Char(' '));
        sql.Add(QStringLiteral(" and (( ") + LikeCondition(sql, text, QStringLiteral("replace(Or_Telefon, ' ', '')"), ExtendedSearch) + QStringLiteral(") or"));
        sql.Add(QStringLiteral("      ( ") + LikeCondition(sql, text, QStringLiteral("replace(Ku_Telefon, ' ', '')"), ExtendedSearch) + QStringLiteral(") or "));
        sql.Add(QStringLiteral("      ( ") + LikeCondition(sql, text, QStringLiteral("replace(Ku_Mobil, ' ', '')"), ExtendedSearch) + QStringLiteral(") or "));
        // The private telephone is looked up only for customers of type 2. The exists keeps the
        // order to one row even if several rows match.
        sql.Add(QStringLiteral("      ( Ku_type = 2 and exists (select 1 from postordrekunde where ku_id = pk_ku_id and ")
                + LikeCondition(sql, text, QStringLiteral("replace(Pk_TelefonPrivat, ' ', '')"), ExtendedSearch) + QStringLiteral("))"));
        sql.Add(QStringLiteral("     )"));
        sql.Add(QStringLiteral("order by or_id desc"));
    } else {
        // The remaining case is invoice number, which also applies when no button is checked. Text
        // that is no number of at most nine digits becomes null and finds nothing.
        sql.Add(QStringLiteral(" and or_fakturanummer = %1 order by or_fakturanummer desc").arg(number(text)));
    }
}
