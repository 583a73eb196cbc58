/*
 * Searches customers by number, name, postal place or other contact data and keeps the choice of
 * search field in step with what is typed. Build makes the buttons and boxes at construction,
 * FormCreate sets key, columns and titles and restores one stored check box, and the destructor
 * stores it again. A change of text, button or box goes through CriteriaChanged, which may move
 * the selected button before it passes on to UserSelectionChange. ModifySQL reads the same widgets
 * and completes the select that InitSelectSQLTemplate leaves open after its last "and".
 */
#include "core/ui/searchenginekunde.h"

#include "core/ui/windowsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

using ostrel::search::IsDigitsOnly;
using ostrel::search::LikeCondition;
using ostrel::search::TSqlBuilder;

TfrmSearchEngineKunde::TfrmSearchEngineKunde(QWidget* parent) : TfrmSearchEngine(parent)
{
    Build();
}

TfrmSearchEngineKunde::TfrmSearchEngineKunde(QWidget* aCallingControl, QWidget* parent)
    : TfrmSearchEngine(aCallingControl, parent)
{
    Build();
}

// The child widgets are deleted later, by the Qt base destructor, so the check box can still be
// read here. The settings group comes from the same class name expression as in FormCreate; the
// two must stay alike or the stored value is not found again.
TfrmSearchEngineKunde::~TfrmSearchEngineKunde()
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QString::fromLatin1(metaObject()->className())));
    ostrel::ui::PutValue(*settings, QStringLiteral("cbUtelatSperrede"), cbUtelatSperrede->isChecked());
}

void TfrmSearchEngineKunde::Build()
{
    setObjectName(QStringLiteral("frmSearchEngineKunde"));
    setWindowTitle(QStringLiteral("Kunde"));
    // The handler hangs on clicked, which Qt emits for the user's clicks but not for setChecked.
    // CriteriaChanged can therefore move the selection itself without being called again.
    auto makeRadio = [this](const char* name, const QString& caption) {
        auto* rb = new QRadioButton(caption, cxGroupBox1);
        rb->setObjectName(QString::fromLatin1(name));
        connect(rb, &QRadioButton::clicked, this, [this, rb] { CriteriaChanged(rb); });
        return rb;
    };
    // Unlike clicked, toggled also fires on setChecked, so the starting state is set before the
    // connection is made.
    auto makeCheck = [this](const char* name, const QString& caption, bool checked) {
        auto* cb = new QCheckBox(caption, cxGroupBox1);
        cb->setObjectName(QString::fromLatin1(name));
        cb->setChecked(checked);
        connect(cb, &QCheckBox::toggled, this, [this, cb] { CriteriaChanged(cb); });
        return cb;
    };
    auto* row = new QHBoxLayout;
    KundeNrRB = makeRadio("KundeNrRB", QStringLiteral("&Nummer"));
    KundeNrRB->setChecked(true);
    KundeNavnRB = makeRadio("KundeNavnRB", QStringLiteral("N&avn"));
    KundePoststedRB = makeRadio("KundePoststedRB", QStringLiteral("&Poststed"));
    KundeAnnetRB = makeRadio("KundeAnnetRB", QStringLiteral("&Annet"));
    for (QWidget* w : {static_cast<QWidget*>(KundeNrRB), static_cast<QWidget*>(KundeNavnRB),
                       static_cast<QWidget*>(KundePoststedRB), static_cast<QWidget*>(KundeAnnetRB)})
        row->addWidget(w);
    row->addStretch();
    cxGroupBox1Layout->addLayout(row);
    auto* row2 = new QHBoxLayout;
    cbUtelatSperrede = makeCheck("cbUtelatSperrede", QStringLiteral("Utelat sperrede"), false);
    KundeInternCheckBox = makeCheck("KundeInternCheckBox", QStringLiteral("Intern"), true);
    KundeFirmaCheckBox = makeCheck("KundeFirmaCheckBox", QStringLiteral("Andre"), true);
    KundePostordreCheckBox = makeCheck("KundePostordreCheckBox", QStringLiteral("Postordre"), true);
    for (QWidget* w : {static_cast<QWidget*>(cbUtelatSperrede), static_cast<QWidget*>(KundeInternCheckBox),
                       static_cast<QWidget*>(KundeFirmaCheckBox), static_cast<QWidget*>(KundePostordreCheckBox)})
        row2->addWidget(w);
    row2->addStretch();
    cxGroupBox1Layout->addLayout(row2);
    // Drops the connections from the text field to this object that exist after the base
    // constructor, so that typing passes through CriteriaChanged, which may change the search
    // field first.
    disconnect(edSearchText, &QLineEdit::textChanged, this, nullptr);
    connect(edSearchText, &QLineEdit::textChanged, this, [this] { CriteriaChanged(edSearchText); });
    AddDetail("lblAdresse", QStringLiteral("Adresse:"), {QStringLiteral("Ku_Adresse1"), QStringLiteral("Ku_Adresse2"), QStringLiteral("Ku_Po_ID"),
                                                         QStringLiteral("PO_Navn"), QStringLiteral("Ku_La_ID")});
    AddDetail("lblTelefon", QStringLiteral("Telefon:"), {QStringLiteral("Ku_Telefon")});
}

void TfrmSearchEngineKunde::FormCreate()
{
    TfrmSearchEngine::FormCreate();
    SetSearchEngineID(QStringLiteral("KU_"));
    KeyFieldName = QStringLiteral("KU_ID");
    GenericMDIClass = QStringLiteral("TKundeForm");
    ImageIndex = 15;
    // Columns of the result grid in order; TitlesMap gives headings as "field=title" pairs.
    VisibleGridFieldNames = {QStringLiteral("ku_id"), QStringLiteral("ku_navn"), QStringLiteral("ku_adresse1")};
    TitlesMap = {QStringLiteral("ku_id=Kundenr"), QStringLiteral("ku_navn=Navn"), QStringLiteral("ku_adresse1=Adresse"),
                 QStringLiteral("ku_mobil=Mobil"), QStringLiteral("Ku_Epost=E-post"), QStringLiteral("Ku_OrgNr=Org. nr."),
                 QStringLiteral("Fk_Kredittgrense=Kredittgrense"), QStringLiteral("Pe_Email=Kontakt E-Post")};
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QString::fromLatin1(metaObject()->className())));
    // Without the blocker, restoring a ticked box would fire toggled and run CriteriaChanged as if
    // the user had changed something.
    const QSignalBlocker block(cbUtelatSperrede);
    cbUtelatSperrede->setChecked(settings->value(QStringLiteral("cbUtelatSperrede"), false).toBool());
}

// Picks the search field that fits the text. Digits move the choice from name or postal place to
// number, unless the user has just clicked one of those two. Other text moves number to name, but
// leaves postal place and other data alone. Typing "Oslo" with number selected gives name; typing
// "1234" with postal place selected gives number. Empty text changes no button.
void TfrmSearchEngineKunde::CriteriaChanged(QObject* sender)
{
    const QString text = edSearchText->text();
    if (!text.isEmpty()) {
        if (IsDigitsOnly(text) && sender != KundeNavnRB && sender != KundePoststedRB) {
            if (KundeNavnRB->isChecked() || KundePoststedRB->isChecked())
                KundeNrRB->setChecked(true);
        } else if ((sender == KundeNrRB || !qobject_cast<QRadioButton*>(sender)) && !KundePoststedRB->isChecked()
                   && !KundeAnnetRB->isChecked()) {
            KundeNavnRB->setChecked(true);
        }
    }
    UserSelectionChange();
}

// The template ends in "and ", so whatever is added must finish with a condition. The left join
// "on true" keeps customers that have no such contact person; their own e-mail then fills
// Pe_Email.
void TfrmSearchEngineKunde::InitSelectSQLTemplate()
{
    // The contact person: the customer's person with the lowest id that has a name and an e-mail.
    fSelectSQLTemplate = {
        QStringLiteral("select Ku_ID, Ku_Po_ID, Ku_La_Id, Ku_Navn, Ku_Adresse1, Ku_Adresse2, Ku_Telefon, Ku_Mobil, Ku_Epost, Ku_OrgNr, Po_Navn, Fk_Kredittgrense"),
        QStringLiteral(", pers.Pe_Navn as Kontaktperson, coalesce(pers.Pe_EMail, ku_epost) as Pe_Email"),
        QStringLiteral("from kunde left outer join FirmaKunde on Fk_Ku_Id = Ku_Id join poststed on ku_po_id = po_id and ku_la_id = po_la_id"),
        QStringLiteral("left outer join lateral (select p.Pe_Navn, p.Pe_EMail from Person p where p.Pe_Tabell_ID = 'ku' and p.Pe_Fk_ID = Ku_ID"),
        QStringLiteral(" and rtrim(coalesce(p.Pe_Navn, '')) <> '' and rtrim(coalesce(p.Pe_EMail, '')) <> '' order by p.Pe_ID limit 1) pers on true"),
        QStringLiteral("where 1=1 and ")};
}

void TfrmSearchEngineKunde::ModifySQL(TSqlBuilder& sql)
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    sql.Lines = SelectSQLTemplate();
    // Each filter carries its own trailing "and ", which keeps the statement open for the search
    // condition below.
    if (cbUtelatSperrede->isChecked())
        sql.Add(QStringLiteral(" ku_sperret=0 and "));
    QStringList types;
    if (KundeInternCheckBox->isChecked())
        types << QStringLiteral("0");
    if (KundeFirmaCheckBox->isChecked())
        types << QStringLiteral("1");
    if (KundePostordreCheckBox->isChecked())
        types << QStringLiteral("2");
    // Ticking all three types or none adds no type filter. With Intern and Postordre ticked the
    // condition becomes "(Ku_Type in (0,2)) and ".
    if (!types.isEmpty() && types.size() < 3)
        sql.Add(QStringLiteral("(Ku_Type in (%1)) and ").arg(types.join(QLatin1Char(','))));
    if (KundeNrRB->isChecked()) {
        // Nine digits, at most 999999999, fit in a 32-bit int; ten might not. Longer or
        // non-numeric text is compared with the number written as text, so it cannot overflow.
        if (IsDigitsOnly(text) && text.size() <= 9) {
            const QString number = sql.Bind(text.toInt());
            sql.Add(QStringLiteral("(ku_id = %1 or exists (select 1 from internkunde where ku_id = ik_ku_id and ik_avdelingsnummer = %1))").arg(number));
        } else {
            sql.Add(QStringLiteral("(ku_id::text = %1)").arg(sql.Bind(text)));
        }
        return;
    }
    if (KundeNavnRB->isChecked() || KundePoststedRB->isChecked()) {
        // LikeCondition can come back empty; "true" then stands in, because the statement may not
        // end in "and " followed directly by the ordering.
        const QString condition = LikeCondition(sql, text, KundeNavnRB->isChecked() ? QStringLiteral("ku_navn") : QStringLiteral("po_navn"),
                                                ExtendedSearch);
        sql.Add((condition.isEmpty() ? QStringLiteral("true") : condition) + QStringLiteral(" order by ku_navn"));
        return;
    }
    const QString exact = sql.Bind(text);
    QStringList alternatives;
    for (const char* column : {"ku_adresse1", "ku_adresse2", "ku_epost"}) {
        // An empty condition is left out, since it would leave a gap between two "or"s.
        const QString c = LikeCondition(sql, text, QString::fromLatin1(column), ExtendedSearch);
        if (!c.isEmpty())
            alternatives << c;
    }
    // Telephone and organisation number must match exactly, unlike the address and e-mail columns.
    // They also guarantee that the parentheses are never empty.
    alternatives << QStringLiteral("(ku_telefon = %1)").arg(exact) << QStringLiteral("(ku_orgnr = %1)").arg(exact);
    sql.Add(QStringLiteral("(") + alternatives.join(QStringLiteral(" or ")) + QStringLiteral(") order by ku_navn"));
}
