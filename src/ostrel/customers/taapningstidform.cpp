/*
 * Edits a department's weekly opening hours in fourteen masked fields and its hours on given dates
 * in a grid. Load must come first: it sets iKu_ID, which both the grid's BeforePost and
 * SaveAapningstid write into their rows. Every time passes through KontrollerTid, from the week's
 * fields by way of ValiderTid and from the grid's rows by way of CheckTimeField. The grid posts
 * through its dataset, while the week stays in the fields until SaveAapningstid replaces the
 * stored rows.
 */
#include "taapningstidform.h"

#include "taapningstidformrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace ostrel::customers;
using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

const QString kTidMaske = QStringLiteral("00:00;_"); // every position optional, "_" when empty
// The same five characters an untouched mask shows; stored when a field's display text is empty.
const QString kTomTid = QStringLiteral("__:__");

const TStatement kUke{{.Name = "TAapningstidForm.Uke",
                       .SQL = "select Aa_Ukedag, Aa_Fra, Aa_Til from Aapningstid where Aa_Ik_Ku_ID = :Ku order by Aa_Ukedag",
                       .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kSlettUke{{.Name = "TAapningstidForm.SlettUke", .SQL = "delete from Aapningstid where Aa_Ik_Ku_ID = :Ku",
                            .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kNyDag{{.Name = "TAapningstidForm.NyDag",
                         .SQL = "insert into Aapningstid (Aa_Ik_Ku_ID, Aa_Ukedag, Aa_Fra, Aa_Til) values (:Ku, :Dag, :Fra, :Til)",
                         .Params = {{"Ku", TParamType::Integer},
                                    {"Dag", TParamType::Integer},
                                    {"Fra", TParamType::Text},
                                    {"Til", TParamType::Text}}}};

// Normalises the field in place, so "9_:__" is stored as "09:00". It runs in BeforePost, where the
// exception for an impossible time keeps the row from being posted.
void CheckTimeField(TDataSet& d, const char* field)
{
    TField* f = d.FieldByName(QString::fromLatin1(field));
    const TTidKontroll k = KontrollerTid(f->AsString());
    if (!k.Ok)
        throw Exception(k.Melding);
    f->SetValue(k.Tekst);
}

} // namespace

TAapningstidForm::TAapningstidForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("AapningstidForm"));
    setWindowTitle(QStringLiteral("Åpningstider"));
    // The four columns form the key together, so two rows on the same date are told apart by their
    // times. BeforePost fills in the department, which has no column in the grid, and refuses a
    // row without a date before it looks at the times.
    qryAapningstidSpesial = BuildDataSet(
        this, {.Name = "qryAapningstidSpesial",
               .SQL = "select Aas_Ik_Ku_ID, Aas_Dato, Aas_Fra, Aas_Til from AapningstidSpesial\n"
                      "where Aas_Ik_Ku_ID = :Ku_ID\norder by Aas_Dato desc, Aas_Fra",
               .UpdatingTable = "AapningstidSpesial",
               .KeyFields = {"Aas_Ik_Ku_ID", "Aas_Dato", "Aas_Fra", "Aas_Til"},
               .Events = {.BeforePost = [this](TDataSet& d) {
                   d.FieldByName(QStringLiteral("Aas_Ik_Ku_ID"))->SetValue(iKu_ID);
                   if (d.FieldByName(QStringLiteral("Aas_Dato"))->IsNull())
                       throw Exception(QStringLiteral("Feltet 'Dato' må fylles ut."));
                   CheckTimeField(d, "Aas_Fra");
                   CheckTimeField(d, "Aas_Til");
               }}});
    qryAapningstidSpesial->DeclareField(QStringLiteral("Aas_Dato"))->DisplayFormat = QStringLiteral("dd.MM.yyyy");

    auto* layout = new QVBoxLayout(this);
    auto* week = new QGridLayout;
    const QStringList days = {QStringLiteral("Mandag:"), QStringLiteral("Tirsdag:"), QStringLiteral("Onsdag:"),
                              QStringLiteral("Torsdag:"), QStringLiteral("Fredag:"), QStringLiteral("Lørdag:"),
                              QStringLiteral("Søndag:")};
    week->addWidget(new QLabel(QStringLiteral("Fra"), this), 0, 1);
    week->addWidget(new QLabel(QStringLiteral("Til"), this), 0, 2);
    // The lists count from 0 and the component names from 1: Monday is edFra[0] and "edFra1". The
    // fields must be appended in weekday order, because Load and SaveAapningstid turn Aa_Ukedag
    // into an index by subtracting or adding 1.
    for (int day = 0; day < 7; ++day) {
        auto* label = new QLabel(days.at(day), this);
        label->setObjectName(QStringLiteral("lblDag%1").arg(day + 1));
        week->addWidget(label, day + 1, 0);
        for (int col = 0; col < 2; ++col) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("ed%1%2").arg(col == 0 ? QStringLiteral("Fra") : QStringLiteral("Til")).arg(day + 1));
            edit->setInputMask(kTidMaske);
            // Lets eventFilter check the time when the field loses focus.
            edit->installEventFilter(this);
            week->addWidget(edit, day + 1, col + 1);
            (col == 0 ? edFra : edTil).append(edit);
        }
    }
    layout->addLayout(week);
    auto* spesialLabel = new QLabel(QStringLiteral("Spesielle åpningstider:"), this);
    spesialLabel->setObjectName(QStringLiteral("lblSpesial"));
    layout->addWidget(spesialLabel);
    grdSpesial = new TGrid(this, QStringLiteral("grdSpesial"));
    viewSpesial = grdSpesial->AddView(QStringLiteral("viewSpesial"));
    viewSpesial->SetGridMode(false);
    viewSpesial->CreateColumn(QStringLiteral("colAas_Dato"), QStringLiteral("Aas_Dato"))->SetCaption(QStringLiteral("Dato"));
    for (const char* f : {"Aas_Fra", "Aas_Til"}) {
        TGridColumn* c = viewSpesial->CreateColumn(QStringLiteral("col") + QString::fromLatin1(f), QString::fromLatin1(f));
        c->SetCaption(QString::fromLatin1(f).endsWith(QLatin1String("Fra")) ? QStringLiteral("Fra") : QStringLiteral("Til"));
        c->EditMask = QStringLiteral("!90:00;1;_");
    }
    viewSpesial->SetDataSet(qryAapningstidSpesial);
    // The filter on the view is what makes the DEL key delete a row, as the button's caption
    // promises.
    viewSpesial->installEventFilter(this);
    layout->addWidget(grdSpesial, 1);
    btnNySpesial = new QPushButton(QStringLiteral("Klikk her for å legge til en ny åpningstid (trykk DEL for å slette)"), this);
    btnNySpesial->setObjectName(QStringLiteral("btnNySpesial"));
    btnNySpesial->setFlat(true);
    layout->addWidget(btnNySpesial, 0, Qt::AlignLeft);
    // This call sets btnOK and btnAvbryt, so it has to come before they are connected below.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));

    connect(btnNySpesial, &QPushButton::clicked, this, Guarded([this] { qryAapningstidSpesial->Append(); }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                // Checks the whole week again, since a refusal on leaving a field does not correct
                // its text. The first refused field shows its message and the dialog stays open.
                for (QLineEdit* e : edFra + edTil)
                    if (!ValiderTid(e))
                        return;
                // Settles a grid row still being edited before the dialog closes. If its times are
                // refused, the exception skips SetModalResult and the dialog remains open.
                qryAapningstidSpesial->CheckBrowseMode();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] {
        // Drops just the row being edited; rows posted earlier in the dialog stay in the database.
        if (qryAapningstidSpesial->State() != TDataSetState::dsBrowse)
            qryAapningstidSpesial->Cancel();
        SetModalResult(TModalResult::mrCancel);
    });
}

// Works on displayText() because text() leaves out the mask's blanks: "__:12" would become ":12",
// and the check depends on each digit's position.
bool TAapningstidForm::ValiderTid(QLineEdit* edit)
{
    const TTidKontroll k = KontrollerTid(edit->displayText());
    if (!k.Ok) {
        ShowError(k.Melding);
        edit->setFocus();
        return false;
    }
    // The field is written only when the check changed something, such as "8_:__" to "08:00".
    if (k.Tekst != edit->displayText())
        edit->setText(k.Tekst);
    return true;
}

bool TAapningstidForm::eventFilter(QObject* watched, QEvent* event)
{
    // The result is ignored and the event goes on to the base class, so the field still handles
    // its loss of focus.
    if (event->type() == QEvent::FocusOut)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && (edFra.contains(edit) || edTil.contains(edit)))
            ValiderTid(edit);
    if (watched == viewSpesial && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && qryAapningstidSpesial->Active() &&
        !qryAapningstidSpesial->IsEmpty()) {
        // Guarded because an exception must not escape into Qt's event loop. Returning true keeps
        // the grid from handling the same key press as well.
        ostrel::ui::RunGuarded([this] { qryAapningstidSpesial->Delete(); });
        return true;
    }
    return TfrmGenericForm::eventFilter(watched, event);
}

void TAapningstidForm::Load(int ku_id)
{
    iKu_ID = ku_id;
    // A day without a stored row would otherwise keep the time of the department loaded before.
    for (QLineEdit* e : edFra + edTil)
        e->clear();
    const std::unique_ptr<TDataSet> uke = kUke.Open({{QStringLiteral("Ku"), ku_id}});
    for (uke->First(); !uke->Eof(); uke->Next()) {
        const int day = uke->FieldByName(QStringLiteral("Aa_Ukedag"))->AsInteger();
        // Any other weekday has no field and would index outside the lists.
        if (day < 1 || day > 7)
            continue;
        edFra[day - 1]->setText(uke->FieldByName(QStringLiteral("Aa_Fra"))->AsString());
        edTil[day - 1]->setText(uke->FieldByName(QStringLiteral("Aa_Til"))->AsString());
    }
    // Closed and opened again so that the select runs with the new department.
    qryAapningstidSpesial->Close();
    qryAapningstidSpesial->ParamByName(QStringLiteral("Ku_ID")).SetValue(ku_id);
    qryAapningstidSpesial->Open();
}

// True means OK was pressed; the week is not stored by this call, so the caller has to follow with
// SaveAapningstid.
bool TAapningstidForm::Execute(int ku_id)
{
    Load(ku_id);
    return ShowModal() == TModalResult::mrOk;
}

// The week as shown: seven rows, an untouched day as its empty mask.
void TAapningstidForm::SaveAapningstid()
{
    // The delete and the seven inserts belong in one transaction: if an insert fails, Commit is
    // not reached and the old week is not replaced by a partial one.
    TScopedTransaction transaction(kMainConnection);
    kSlettUke.Exec({{QStringLiteral("Ku"), iKu_ID}});
    for (int day = 0; day < 7; ++day)
        kNyDag.Exec({{QStringLiteral("Ku"), iKu_ID},
                     {QStringLiteral("Dag"), day + 1},
                     {QStringLiteral("Fra"), edFra[day]->displayText().isEmpty() ? kTomTid : edFra[day]->displayText()},
                     {QStringLiteral("Til"), edTil[day]->displayText().isEmpty() ? kTomTid : edTil[day]->displayText()}});
    transaction.Commit();
}
