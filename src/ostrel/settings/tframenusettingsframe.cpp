/*
 * Extends the register frame with a note, two buttons and a list of employees around the saved
 * menu layouts. MenuDecl describes both datasets, with the employees following the chosen set-up
 * through Min_Id, and the constructor fetches them from the base class and by name. SaveLayout
 * carries the layout from the main window's services into Min_Data of the current row, and
 * ApplyLayout carries it back.
 */
#include "tframenusettingsframe.h"

#include "settingsfields.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::settings;

namespace {
// DataSet names which of the two declared sets the register shows and edits. Min_Data is selected
// but has neither column nor field, so within this frame it changes through SaveLayout only. The
// employees' query names no table to update.
TRegisterDecl MenuDecl()
{
    return {.DataSet = QStringLiteral("qryMenyInnstillinger"),
            .Own = {{.Name = QStringLiteral("qryMenyInnstillinger"),
                     .SQL = QStringLiteral("select Min_Id, Min_Navn, Min_Data from dbo.MenyInnstillinger order by Min_Id"),
                     .UpdatingTable = QStringLiteral("dbo.MenyInnstillinger"),
                     .KeyFields = {QStringLiteral("Min_Id")},
                     .Events = {.BeforePost =
                                    [](TDataSet& d) {
                                        // The exception is raised before the row is written, and a
                                        // name of blanks counts as empty. SaveLayout posts through
                                        // the same event, so a layout is not stored on a row
                                        // without a name either.
                                        if (d.FieldByName(QStringLiteral("Min_Navn"))->AsString().trimmed().isEmpty())
                                            throw Exception(QStringLiteral("Du må gi meny-oppsettet et navn"));
                                    }}},
                    {.Name = QStringLiteral("qryMenyAnsatte"),
                     .SQL = QStringLiteral("select An_Id, An_Navn from Ansatt where An_Min_Id = :Min_Id order by An_Id"),
                     .Master = QStringLiteral("qryMenyInnstillinger"),
                     .MasterFields = {QStringLiteral("Min_Id")}}},
            .Columns = {{QStringLiteral("Min_Id"), QStringLiteral("Id")}, {QStringLiteral("Min_Navn"), QStringLiteral("Navn")}},
            .Fields = {{.Field = QStringLiteral("Min_Id"), .Caption = QStringLiteral("Id"), .ReadOnly = true},
                       {.Field = QStringLiteral("Min_Navn"), .Caption = QStringLiteral("Navn")}}};
}
} // namespace

TfraMenuSettingsFrame::TfraMenuSettingsFrame(QWidget* parent)
    : TfraRegister(MenuDecl(), QStringLiteral("fraMenuSettingsFrame"), parent)
{
    qryMenyInnstillinger = DataSet();
    qryMenyAnsatte = FindDataSetOf(this, QStringLiteral("qryMenyAnsatte"));
    QFormLayout* fields = FieldsLayout();
    auto* note = new QLabel(QStringLiteral("Meny-innstillinger. Menypunkter kan likevel være skjult eller sperret for brukere "
                                           "som mangler tilgang til dem gjennom sine roller."),
                            this);
    note->setWordWrap(true);
    // Row 0 puts the note above the rows the layout already holds; the buttons and the employee
    // list are added below them.
    fields->insertRow(0, note);
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    btnAktiver = new QPushButton(QStringLiteral("Aktiver oppsett"), buttons);
    btnAktiver->setObjectName(QStringLiteral("btnAktiver"));
    btnLagre = new QPushButton(QStringLiteral("Lagre oppsett"), buttons);
    btnLagre->setObjectName(QStringLiteral("btnLagre"));
    row->addWidget(btnAktiver);
    row->addWidget(btnLagre);
    row->addStretch();
    fields->addRow(buttons);
    fields->addRow(new QLabel(QStringLiteral("Ansatte som er knyttet til valgt meny-innstilling"), this));
    auto* employees = new QWidget(this);
    auto* employeesLayout = new QVBoxLayout(employees);
    employeesLayout->setContentsMargins(0, 0, 0, 0);
    AddGrid(employees, employeesLayout, QStringLiteral("MenyAnsatte"), QStringLiteral("qryMenyAnsatte"),
            {{QStringLiteral("An_Id"), QStringLiteral("Ansattnr."), true}, {QStringLiteral("An_Navn"), QStringLiteral("Navn"), true}});
    fields->addRow(employees);

    connect(btnLagre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SaveLayout(); }));
    connect(btnAktiver, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { ApplyLayout(); }));
    // Saving needs a row to save into, so the button follows the dataset's state and current row.
    // The direct call at the end sets the starting state, since the signals tell of later changes
    // only. "Aktiver oppsett" stays enabled and gives a message when there is nothing to apply.
    const auto enable = [this] {
        btnLagre->setEnabled(qryMenyInnstillinger->Active() && !qryMenyInnstillinger->IsEmpty());
    };
    connect(qryMenyInnstillinger, &TDataSet::stateChanged, this, enable);
    connect(qryMenyInnstillinger, &TDataSet::currentChanged, this, enable);
    enable();
}

void TfraMenuSettingsFrame::Execute()
{
    // The employees are selected by the current set-up's Min_Id, so the base class goes first. The
    // test keeps a repeated Execute from opening a dataset that is already open.
    TfraRegister::Execute();
    if (!qryMenyAnsatte->Active())
        qryMenyAnsatte->Open();
}

void TfraMenuSettingsFrame::SaveLayout()
{
    // The method is public and can be called without the button, so it makes the button's test
    // itself.
    if (!qryMenyInnstillinger->Active() || qryMenyInnstillinger->IsEmpty())
        return;
    if (!Confirm(QStringLiteral("Vil du lagre gjeldende meny-oppsett?")))
        return;
    // A row already being edited or inserted keeps its state and what was typed in it; the Post
    // below then saves the name and the layout together.
    if (qryMenyInnstillinger->State() == TDataSetState::dsBrowse)
        qryMenyInnstillinger->Edit();
    // The layout is fetched after the question is answered, so it is the one in use at that
    // moment.
    qryMenyInnstillinger->FieldByName(QStringLiteral("Min_Data"))
        ->SetValue(TApplicationContext::Instance().MainServices().SaveMenuLayout());
    qryMenyInnstillinger->Post();
}

void TfraMenuSettingsFrame::ApplyLayout()
{
    // A closed dataset, a list without rows and a set-up with no stored layout all end as an empty
    // array and give the same message. The layout is read from the current row and nothing is
    // written to the database here.
    const QByteArray data = qryMenyInnstillinger->Active() && !qryMenyInnstillinger->IsEmpty()
                                ? qryMenyInnstillinger->FieldByName(QStringLiteral("Min_Data"))->AsBytes()
                                : QByteArray();
    if (data.isEmpty())
        throw Exception(QStringLiteral("Ingen menyinnstillinger finnes på denne posten."));
    // The message tells the user that the menus are as before, which holds only as long as
    // ApplyMenuLayout changes nothing when it returns false.
    if (!TApplicationContext::Instance().MainServices().ApplyMenuLayout(data))
        throw Exception(QStringLiteral("Meny-oppsettet kan ikke leses. Menyene er som før."));
}
