/*
 * Builds a dialog that collects a period, an article-group interval, a counting method and a set
 * of departments, and has the database make a stock count for each ticked department. Execute
 * refills the department list and shows the dialog; the OK button runs Lag and closes only when it
 * returns true. Lag checks all input before its first database call, then gathers the new ids in
 * Laget and shows them to the user. The list items carry the department ids from FillDepartments
 * to Lag.
 */
#include "tbehtiltellform.h"

#include "tvaretellingform.h"
#include "varetellingrules.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const TStatement kLager{{.Name = "TBehTilTellForm.Lager",
                         .SQL = "select k.Ku_ID, ik.Ik_Avdelingsnummer, k.Ku_Adresse1::text as Navn"
                                "  from Internkunde ik join Kunde k on k.Ku_ID = ik.Ik_Ku_ID"
                                " where k.Ku_Sperret <> 1 order by ik.Ik_Avdelingsnummer, k.Ku_ID"}};
// Every department starts without an id: each count is made on its own.
const TStatement kBeholdningTilVaretell{
    {.Name = "TBehTilTellForm.BeholdningTilVaretell",
     .SQL = "select dbo.BeholdningTilVaretell(:Periode, :Ku, :Fom, :Tom, :Metode, cast(:IkkeSalg as integer) <> 0, null)",
     .Params = {{"Periode", TParamType::Integer}, {"Ku", TParamType::Integer}, {"Fom", TParamType::Text},
                {"Tom", TParamType::Text}, {"Metode", TParamType::Integer}, {"IkkeSalg", TParamType::Boolean}}}};

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Only builds the widgets and connects the buttons. The department list stays empty until
// FillDepartments runs, which Execute sees to.
TBehTilTellForm::TBehTilTellForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("BehTilTellForm"));
    setWindowTitle(QStringLiteral("Lage varetelling fra varebeholdning"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Denne rutinen vil opprette en varetelling med teoretiske\nbeholdninger, slik de er "
                                                "når du kjører rutinen. Kun beholdninger som ikke er 0 blir tatt med."),
                                 this));
    auto* form = new QFormLayout;
    // The current month is suggested without a serial number: in May 2010 the field would start as
    // 201005, and the user adds a digit for a further count, as in 2010051.
    edtPeriode = new QLineEdit(QDate::currentDate().toString(QStringLiteral("yyyyMM")), this);
    edtPeriode->setObjectName(QStringLiteral("edtPeriode"));
    auto* periode = new QHBoxLayout;
    periode->addWidget(edtPeriode);
    periode->addWidget(new QLabel(QStringLiteral("Eksempel: 201005 eller 2010051"), this));
    form->addRow(QStringLiteral("Periode (ÅÅÅÅMM+løpenr):"), periode);
    // The default interval is text, not numbers, and both ends are sent to the database as typed.
    // The leading zeros are therefore part of the value.
    edtFomVaregruppe = new QLineEdit(QStringLiteral("0000"), this);
    edtFomVaregruppe->setObjectName(QStringLiteral("edtFomVaregruppe"));
    edtTomVaregruppe = new QLineEdit(QStringLiteral("9999"), this);
    edtTomVaregruppe->setObjectName(QStringLiteral("edtTomVaregruppe"));
    form->addRow(QStringLiteral("F.o.m. varegruppe"), edtFomVaregruppe);
    form->addRow(QStringLiteral("T.o.m. varegruppe"), edtTomVaregruppe);
    layout->addLayout(form);
    auto* metode = new QGroupBox(QStringLiteral("Tellemetode: "), this);
    metode->setObjectName(QStringLiteral("rgMetode"));
    auto* metoder = new QVBoxLayout(metode);
    // The order of these texts is part of the database call: the index of the chosen one is sent
    // as Metode, so 'pr. lokasjon pr. lagerkasse' is 3. Moving a text changes which method its
    // button asks for.
    const QString tekster[4] = {QStringLiteral("Lag en linje pr. varenummer"), QStringLiteral("Lag en linje pr. lokasjon"),
                                QStringLiteral("Lag en linje pr. lokasjon (også de uten lokasjoner)"),
                                QStringLiteral("Lag en linje pr. lokasjon pr. lagerkasse")};
    for (int i = 0; i < 4; ++i) {
        rbMetode[i] = new QRadioButton(tekster[i], metode);
        rbMetode[i]->setObjectName(QStringLiteral("rbMetode%1").arg(i));
        metoder->addWidget(rbMetode[i]);
    }
    // The buttons share the group box as parent, which makes them exclude each other. With one
    // ticked from the start, the user cannot end up with none.
    rbMetode[0]->setChecked(true);
    layout->addWidget(metode);
    chkIkkeSalgsvarer = new QCheckBox(QStringLiteral("Ta med varer som tilhører varegruppe merket \"Ikke salgsvare\"."), this);
    chkIkkeSalgsvarer->setObjectName(QStringLiteral("chkIkkeSalgsvarer"));
    chkIkkeSalgsvarer->setChecked(true);
    layout->addWidget(chkIkkeSalgsvarer);
    auto* lagerTekst = new QLabel(QStringLiteral("&Velg de lager som skal telles:"), this);
    lstLager = new QListWidget(this);
    lstLager->setObjectName(QStringLiteral("lstLager"));
    lagerTekst->setBuddy(lstLager);
    layout->addWidget(lagerTekst);
    layout->addWidget(lstLager, 1);
    auto* velg = new QHBoxLayout;
    btnVelgAlle = Button(this, "btnVelgAlle", QStringLiteral("Velg Alle"));
    btnFjernAlle = Button(this, "btnFjernAlle", QStringLiteral("Fjern alle"));
    velg->addWidget(btnVelgAlle);
    velg->addWidget(btnFjernAlle);
    velg->addStretch();
    btnOK = Button(this, "btnOK", QStringLiteral("OK"));
    btnAvbryt = Button(this, "btnAvbryt", QStringLiteral("Avbryt"));
    velg->addWidget(btnOK);
    velg->addWidget(btnAvbryt);
    layout->addLayout(velg);
    // The click handlers outlive the constructor, so they keep their own copy of this lambda. It
    // reads lstLager through this at the click and so works on the rows present then.
    const auto tick = [this](Qt::CheckState state) {
        for (int i = 0; i < lstLager->count(); ++i)
            lstLager->item(i)->setCheckState(state);
    };
    connect(btnVelgAlle, &QPushButton::clicked, this, [tick] { tick(Qt::Checked); });
    connect(btnFjernAlle, &QPushButton::clicked, this, [tick] { tick(Qt::Unchecked); });
    // A false return and an exception from Lag both skip SetModalResult, so the user can correct
    // the input and press OK again.
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (Lag())
                    SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TBehTilTellForm::FillDepartments()
{
    // Clearing first keeps a second Execute from listing each department twice. It also drops the
    // ticks from the time before.
    lstLager->clear();
    const auto rows = kLager.Open();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto* item = new QListWidgetItem(rows->FieldByName(QStringLiteral("Ik_Avdelingsnummer"))->AsString() + QStringLiteral("  ") +
                                               rows->FieldByName(QStringLiteral("Navn"))->AsString(), lstLager);
        // Lag reads this Ku_ID back as the department's key. The visible text holds the department
        // number, which is another value and is not sent.
        item->setData(Qt::UserRole, rows->FieldByName(QStringLiteral("Ku_ID"))->Value());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The item gets a check box only when it has a check state, so this is needed even though
        // the state is unticked.
        item->setCheckState(Qt::Unchecked);
    }
}

// The widgets other than the list are not reset, so period, interval and method keep their last
// values when the same dialog is shown again.
bool TBehTilTellForm::Execute(TVaretellingForm* AVaretellingForm)
{
    CurrentVaretellingForm = AVaretellingForm;
    FillDepartments();
    return ShowModal() == TModalResult::mrOk;
}

// Returns false after showing a message for an invalid period; the other wrong choices raise an
// exception. In each case no count has been made yet.
bool TBehTilTellForm::Lag()
{
    const QString periode = edtPeriode->text().trimmed();
    if (!ostrel::store::VaretellingPeriodeGyldig(periode)) {
        ShowError(QStringLiteral("Perioden er feil"));
        return false;
    }
    QList<QVariant> lager;
    for (int i = 0; i < lstLager->count(); ++i)
        if (lstLager->item(i)->checkState() == Qt::Checked)
            lager << lstLager->item(i)->data(Qt::UserRole);
    if (lager.isEmpty())
        throw Exception(QStringLiteral("Du må velge minst et lager som skal telles"));
    int metode = 0;
    for (int i = 0; i < 4; ++i)
        if (rbMetode[i]->isChecked())
            metode = i;
    // The database takes the period as an integer, so the checked text must also fit in an int.
    // This stops a failed conversion from being sent as 0.
    bool heltall = false;
    const int p = periode.toInt(&heltall);
    if (!heltall)
        throw Exception(QStringLiteral("Perioden er feil"));
    // Emptied only after the checks, so an attempt with wrong input leaves the ids of the previous
    // run in place.
    Laget.clear();
    QString liste;
    // Each department has its own call with the same period, interval and method. If a call
    // raises, the loop ends and Laget holds the ids of the departments before it.
    for (const QVariant& ku : lager) {
        const QVariant id = kBeholdningTilVaretell.Value({{QStringLiteral("Periode"), p},
                                                          {QStringLiteral("Ku"), ku},
                                                          {QStringLiteral("Fom"), edtFomVaregruppe->text()},
                                                          {QStringLiteral("Tom"), edtTomVaregruppe->text()},
                                                          {QStringLiteral("Metode"), metode},
                                                          {QStringLiteral("IkkeSalg"), chkIkkeSalgsvarer->isChecked()}});
        // A null id means there is no count to report for the department, so it is left out of
        // both Laget and the message.
        if (!id.isNull()) {
            Laget << id.toInt();
            liste += id.toString() + QLatin1Char(',');
        }
    }
    // Every id is followed by a comma, so counts 12 and 13 are shown as "12,13,". When no
    // department gave an id there is no message, but the dialog still closes as OK.
    if (!liste.isEmpty())
        ShowInformation(QStringLiteral("Følgende tellinger er opprettet: %1").arg(liste));
    return true;
}
