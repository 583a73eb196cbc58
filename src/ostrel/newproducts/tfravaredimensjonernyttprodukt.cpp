/*
 * Collects a new product's measures in edits keyed by column name and hands them over as one hash
 * through Values. The constructor builds the groups and fills Edits and Units; Execute binds the
 * unit lists once. A text change in a column edit leads to Recalculate, which derives the volumes
 * and the kilogram boxes. Typing kilograms goes the other way: KilogramsEdited writes the gram
 * edit with FCalculating set and then recalculates once. The gram edits hold the real weight, and
 * the kilogram boxes are only another view of it.
 */
#include "tfravaredimensjonernyttprodukt.h"

#include "tnyproduktvareformrules.h"

#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/formatfloat.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace ostrel::newproducts;
using ostrel::ui::Guarded;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// Accepts a decimal comma or point: "12,5" gives 12.5. Empty or unreadable text gives no value,
// never 0; "1.234,5" becomes "1.234.5", which does not convert, so thousands separators count as
// unreadable.
TOptNumber Number(const QLineEdit* e)
{
    bool ok = false;
    const double d = QString(e->text().trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? TOptNumber(d) : std::nullopt;
}

QString Shown(const TOptNumber& v, const char* format)
{
    return v ? ostrel::FormatFloat(QString::fromLatin1(format), *v) : QString();
}

} // namespace

TfraVaredimensjonerNyttProdukt::TfraVaredimensjonerNyttProdukt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraVaredimensjonerNyttProdukt"));
    auto* lay = new QGridLayout(this);
    // The column name is both the key in Edits and, after "ed", the object name: Vd_h gives
    // edVd_h. Values returns the key unchanged, so it must be the staging column's exact name.
    const auto edit = [this](QFormLayout* f, const char* column, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("ed%1").arg(S(column)));
        f->addRow(label, e);
        Edits.insert(S(column), e);
        return e;
    };
    const auto label = [this](QFormLayout* f, const char* name, const QString& caption) {
        auto* l = new QLabel(this);
        l->setObjectName(S(name));
        f->addRow(caption, l);
        return l;
    };
    const auto box = [this, lay](const QString& caption, int row, int column) {
        auto* g = new QGroupBox(caption, this);
        lay->addWidget(g, row, column);
        return new QFormLayout(g);
    };
    QFormLayout* brutto = box(QStringLiteral("Bruttomål"), 0, 0);
    edit(brutto, "Vd_l", QStringLiteral("Lengde (cm):"));
    edit(brutto, "Vd_h", QStringLiteral("Høyde (cm):"));
    edit(brutto, "Vd_b", QStringLiteral("Bredde (cm):"));
    edit(brutto, "Vd_bruttovekt", QStringLiteral("Vekt (gram):"));
    // Kept out of Edits on purpose: everything in Edits is returned by Values and gets the general
    // textChanged handler below.
    edBruttoVektKg = new QLineEdit(this);
    edBruttoVektKg->setObjectName(S("edBruttoVektKg"));
    brutto->addRow(QStringLiteral("Vekt (Kg):"), edBruttoVektKg);
    lblBruttoDm3 = label(brutto, "lblBruttoDm3", QStringLiteral("Volum dm3 (liter):"));
    lblBruttoM3 = label(brutto, "lblBruttoM3", QStringLiteral("Volum m3:"));
    QFormLayout* netto = box(QStringLiteral("Nettomål"), 0, 1);
    edit(netto, "Vd_l_netto", QStringLiteral("Lengde (cm):"));
    edit(netto, "Vd_h_netto", QStringLiteral("Høyde (cm):"));
    edit(netto, "Vd_b_netto", QStringLiteral("Bredde (cm):"));
    edit(netto, "Vd_nettovekt", QStringLiteral("Vekt (gram):"));
    edNettoVektKg = new QLineEdit(this);
    edNettoVektKg->setObjectName(S("edNettoVektKg"));
    netto->addRow(QStringLiteral("Vekt (Kg):"), edNettoVektKg);
    lblNettoDm3 = label(netto, "lblNettoDm3", QStringLiteral("Volum dm3 (liter):"));
    lblNettoM3 = label(netto, "lblNettoM3", QStringLiteral("Volum m3:"));
    QFormLayout* kartong = box(QStringLiteral("Kartongmål"), 1, 0);
    edit(kartong, "Vd_l_kartong", QStringLiteral("Lengde (cm):"));
    edit(kartong, "Vd_h_kartong", QStringLiteral("Høyde (cm):"));
    edit(kartong, "Vd_b_kartong", QStringLiteral("Bredde (cm):"));
    lblKartongDm3 = label(kartong, "lblKartongDm3", QStringLiteral("Volum dm3 (liter):"));
    lblKartongM3 = label(kartong, "lblKartongM3", QStringLiteral("Volum m3:"));
    QFormLayout* salg = box(QStringLiteral("Salgsenhet"), 1, 1);
    static const std::pair<const char*, const char*> kSales[] = {{"Vd_Salg_Areal", "Areal:"},   {"Vd_Salg_Volum", "Volum:"},
                                                                 {"Vd_Salg_Vekt", "Vekt:"},     {"Vd_Salg_Lengde", "Lengde:"},
                                                                 {"Vd_Salg_Antall", "Antall:"}};
    for (const auto& [column, caption] : kSales) {
        edit(salg, column, QString::fromUtf8(caption));
        auto* unit = new QComboBox(this);
        unit->setObjectName(QStringLiteral("cb%1_Me_Id").arg(S(column)));
        salg->addRow(QStringLiteral("Enhet:"), unit);
        // The key is the measure's column plus _Me_Id, for example Vd_Salg_Vekt_Me_Id; Execute
        // finds the combo by that same name.
        Units.insert(S(column) + S("_Me_Id"), unit);
    }
    salg->addRow(new QLabel(QStringLiteral("Fyll ut enten vekt, volum, areal, lengde, eller antall for å angi hvordan prisen skal "
                                           "vises pr. denne enheten."),
                            this));
    // Runs after all groups are built, so that it reaches each column edit. textChanged also fires
    // when code sets the text, hence the FCalculating test.
    for (auto it = Edits.cbegin(); it != Edits.cend(); ++it) {
        const QString column = it.key();
        connect(it.value(), &QLineEdit::textChanged, this, Guarded([this, column] {
                    if (!FCalculating)
                        GramsEdited(column);
                }));
    }
    // textEdited fires for the user's typing but not for setText, so Recalculate can fill the
    // kilogram boxes without starting a conversion back to grams.
    connect(edBruttoVektKg, &QLineEdit::textEdited, this, Guarded([this] { KilogramsEdited(edBruttoVektKg, S("Vd_bruttovekt")); }));
    connect(edNettoVektKg, &QLineEdit::textEdited, this, Guarded([this] { KilogramsEdited(edNettoVektKg, S("Vd_nettovekt")); }));
    // editingFinished waits for Enter or loss of focus, so a half-typed weight is not questioned.
    // A null setting is passed as no limit; converting it straight to a number would give a limit
    // of 0.
    connect(Edits.value(S("Vd_bruttovekt")), &QLineEdit::editingFinished, this, Guarded([this] {
                // Above the company's limit the user confirms the weight; No clears it.
                const QString question = GrossWeightQuestion(Number(Edits.value(S("Vd_bruttovekt"))),
                                                             dmDataModul->SettingValue(S("In_MaxBruttovekt")).isNull()
                                                                 ? TOptNumber()
                                                                 : TOptNumber(dmDataModul->SettingValue(S("In_MaxBruttovekt")).toDouble()));
                // Clearing the edit fires textChanged, and the recalculation that follows brings
                // the kilogram box into line.
                if (!question.isEmpty() && !Confirm(question))
                    Edits.value(S("Vd_bruttovekt"))->clear();
            }));
}

void TfraVaredimensjonerNyttProdukt::Execute()
{
    if (FLoaded)
        return;
    // The five combos share one lookup; the number goes in as its parameter T and tells the
    // measures apart.
    static const std::pair<const char*, int> kTypes[] = {{"Vd_Salg_Vekt_Me_Id", 0}, {"Vd_Salg_Volum_Me_Id", 1}, {"Vd_Salg_Areal_Me_Id", 2},
                                                         {"Vd_Salg_Lengde_Me_Id", 3}, {"Vd_Salg_Antall_Me_Id", 4}};
    for (const auto& [column, type] : kTypes)
        ostrel::ui::BindLookup(Units.value(S(column)), S("MaaleEnhet"), {.Values = {{S("T"), type}}});
    // Set after the binding, so if a lookup throws, the next call tries again.
    FLoaded = true;
    Recalculate();
}

QVariantHash TfraVaredimensjonerNyttProdukt::Values() const
{
    QVariantHash out;
    // Numbers go out as text with a decimal point and up to 15 significant digits, whatever the
    // user typed: "12,5" becomes "12.5". A typed 0 is a value and is included; empty or unreadable
    // edits are left out.
    for (auto it = Edits.cbegin(); it != Edits.cend(); ++it)
        if (const TOptNumber v = Number(it.value()))
            out.insert(it.key(), QString::number(*v, 'g', 15));
    for (auto it = Units.cbegin(); it != Units.cend(); ++it)
        if (!it.value()->currentData().toString().isEmpty())
            out.insert(it.key(), it.value()->currentData());
    // The gross volume is calculated afresh because the label holds rounded text. It is the one
    // volume returned; the net and carton volumes are only shown.
    if (const TOptNumber dm3 = VolumeDm3(Number(Edits.value(S("Vd_h"))), Number(Edits.value(S("Vd_b"))), Number(Edits.value(S("Vd_l")))))
        out.insert(S("Vd_BruttoDm3"), QString::number(*dm3, 'g', 15));
    return out;
}

void TfraVaredimensjonerNyttProdukt::GramsEdited(const QString& column)
{
    Q_UNUSED(column);
    Recalculate();
}

void TfraVaredimensjonerNyttProdukt::KilogramsEdited(QLineEdit* kg, const QString& column)
{
    const TOptNumber grams = KilogramsToGrams(kg->text());
    // Text that does not convert, such as a box just emptied, leaves the grams as they were.
    if (!grams)
        return;
    // Keeps setText from starting a recalculation through textChanged; the one needed follows
    // below, after the flag is cleared.
    FCalculating = true;
    Edits.value(column)->setText(QString::number(*grams, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    FCalculating = false;
    Recalculate();
}

void TfraVaredimensjonerNyttProdukt::Recalculate()
{
    const auto volume = [this](const char* h, const char* b, const char* l) {
        return VolumeDm3(Number(Edits.value(S(h))), Number(Edits.value(S(b))), Number(Edits.value(S(l))));
    };
    // A missing volume stays missing and is not turned into 0; 24 dm3 gives 0.024 m3.
    const auto m3 = [](const TOptNumber& dm3) { return dm3 ? TOptNumber(*dm3 / 1000) : std::nullopt; };
    const TOptNumber brutto = volume("Vd_h", "Vd_b", "Vd_l"), netto = volume("Vd_h_netto", "Vd_b_netto", "Vd_l_netto"),
                     kartong = volume("Vd_h_kartong", "Vd_b_kartong", "Vd_l_kartong");
    lblBruttoDm3->setText(Shown(brutto, "#,##0.00;;"));
    lblBruttoM3->setText(Shown(m3(brutto), "#,##0.0000;;"));
    lblNettoDm3->setText(Shown(netto, "#,##0.00;;"));
    lblNettoM3->setText(Shown(m3(netto), "#,##0.0000;;"));
    lblKartongDm3->setText(Shown(kartong, "#,##0.00;;"));
    lblKartongM3->setText(Shown(m3(kartong), "#,##0.0000;;"));
    // The kilogram boxes follow the grams, except the one being typed in.
    for (const auto& [kg, column] : {std::pair{edBruttoVektKg, "Vd_bruttovekt"}, std::pair{edNettoVektKg, "Vd_nettovekt"}}) {
        // Rewriting the box in use would disturb the typing: "1,50" gives 1500 grams, which would
        // come back as "1,5" with the cursor moved.
        if (kg->hasFocus())
            continue;
        const TOptNumber g = Number(Edits.value(S(column)));
        // 1250 grams is shown as "1,25"; without a readable gram value the kilogram box is
        // emptied.
        kg->setText(g ? QString::number(*g / 1000, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) : QString());
    }
}
