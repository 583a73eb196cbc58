/*
 * Builds the settings page for accounting units by handing a declaration of datasets, columns and
 * fields to TfraRegister and adding its own parts under the base form. The unit list is the
 * master: its current row decides which departments are listed below, through Ren_ID, and which
 * customer name stands in the recipient label. ShowRecipient redraws that label after moves,
 * record changes and Execute. From the department list the context menu leads to OpenCustomer,
 * which passes the chosen Ku_Id on to TKundeForm.
 */
#include "tfraregnskapsenhet.h"

#include "settingsfields.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

using namespace ostrel::settings;

namespace {
const TStatement kKundenavn{{.Name = "TfraRegnskapsenhet.Kundenavn",
                             .SQL = "select Ku_Navn from Kunde where Ku_ID = :Ku_ID",
                             .Params = {{"Ku_ID", TParamType::Integer}}}};

TRegisterDecl UnitDecl()
{
    const auto text = [](const char* field, const char* caption, bool readOnly = false) {
        return TRegisterField{.Field = QString::fromLatin1(field), .Caption = QString::fromUtf8(caption), .ReadOnly = readOnly};
    };
    // The first set is the one edited. The second has no updating table and follows its master:
    // with unit 3 current, :Ren_ID is 3 and it lists the Internkunde rows whose Ik_Ren_Id is 3.
    // Poststed is matched on number and country together, and the left joins keep a department
    // whose place or country is not found.
    return {.DataSet = QStringLiteral("qryRegnskapsenhetListe"),
            .Own = {{.Name = QStringLiteral("qryRegnskapsenhetListe"),
                     .SQL = QStringLiteral("select * from dbo.Regnskapsenhet order by Ren_ID"),
                     .UpdatingTable = QStringLiteral("dbo.Regnskapsenhet"),
                     .KeyFields = {QStringLiteral("Ren_ID")},
                     .Events = {.OnNewRecord = [](TDataSet& d) {
                         // Ren_ID is read-only in the form, so a new unit must get its key here;
                         // the user could not type one.
                         d.FieldByName(QStringLiteral("Ren_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("Ren_ID")));
                     }}},
                    {.Name = QStringLiteral("qryAvdelinger"),
                     .SQL = QStringLiteral(R"(select k.Ku_Id, i.Ik_Avdelingsnummer, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Po_Id, p.Po_Navn, l.La_Navn
  from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
  left join Land l on l.La_ID = k.Ku_La_ID
 where i.Ik_Ren_Id = :Ren_ID
 order by i.Ik_Avdelingsnummer)"),
                     .Master = QStringLiteral("qryRegnskapsenhetListe"),
                     .MasterFields = {QStringLiteral("Ren_ID")}}},
            .Columns = {{QStringLiteral("Ren_ID"), QStringLiteral("Id")}, {QStringLiteral("Ren_Navn"), QStringLiteral("Navn")}},
            .Fields = {text("Ren_ID", "Id", true), text("Ren_Navn", "Navn"), text("Ren_OrgNr", "Org. nr."),
                       ostrel::ui::LookupField("Ren_Vakt_Id", "Varekostpris-type", "Varekostpristype"),
                       ostrel::ui::LookupField("Ren_Vu_Id", "Valuta", "ValutaNr"),
                       text("Ren_EksternKlientId", "Ekstern klient-id"),
                       text("Ren_FakturaMottaker_Ku_Id", "Fakturamottaker, kundenummer")}};
}
} // namespace

TfraRegnskapsenhet::TfraRegnskapsenhet(QWidget* parent)
    : TfraRegister(UnitDecl(), QStringLiteral("fraRegnskapsenhet"), parent)
{
    qryRegnskapsenhet = DataSet();
    qryAvdelinger = FindDataSetOf(this, QStringLiteral("qryAvdelinger"));
    QFormLayout* fields = FieldsLayout();
    auto* note = new QLabel(QStringLiteral("Regnskapsenheter. Disse kan kobles til avdelinger"), this);
    fields->insertRow(0, note);
    lblFakturamottaker = new QLabel(this);
    lblFakturamottaker->setObjectName(QStringLiteral("lblFakturamottaker"));
    fields->addRow(QString(), lblFakturamottaker);
    fields->addRow(new QLabel(QStringLiteral("Avdelinger knyttet til denne regnskapsenheten"), this));
    auto* departments = new QWidget(this);
    auto* departmentsLayout = new QVBoxLayout(departments);
    departmentsLayout->setContentsMargins(0, 0, 0, 0);
    viewAvdelinger = AddGrid(departments, departmentsLayout, QStringLiteral("Avdelinger"), QStringLiteral("qryAvdelinger"),
                             {{QStringLiteral("Ku_Id"), QStringLiteral("Kundenr."), true},
                              {QStringLiteral("Ik_Avdelingsnummer"), QStringLiteral("Avd. nr."), true},
                              {QStringLiteral("Ku_Navn"), QStringLiteral("Navn"), true},
                              {QStringLiteral("Ku_Adresse1"), QStringLiteral("Adresse"), true},
                              {QStringLiteral("Ku_Po_Id"), QStringLiteral("Postnr."), true},
                              {QStringLiteral("Po_Navn"), QStringLiteral("Poststed"), true},
                              {QStringLiteral("La_Navn"), QStringLiteral("Land"), true}});
    fields->addRow(departments);
    auto* popup = new QMenu(viewAvdelinger);
    popup->setObjectName(QStringLiteral("pmAvdelinger"));
    actAapneKunde = popup->addAction(QStringLiteral("Åpne kunde"));
    actAapneKunde->setObjectName(QStringLiteral("actAapneKunde"));
    viewAvdelinger->SetPopupMenu(popup);
    connect(actAapneKunde, &QAction::triggered, this, ostrel::ui::Guarded([this] { OpenCustomer(); }));
    // The enabled state is worked out when the menu opens, since the rows change with the current
    // unit.
    connect(popup, &QMenu::aboutToShow, this,
            [this] { actAapneKunde->setEnabled(qryAvdelinger->Active() && !qryAvdelinger->IsEmpty()); });
    // Moving to another unit and changing the current one can both alter the customer number, so
    // both signals redraw the label.
    connect(qryRegnskapsenhet, &TDataSet::currentChanged, this, [this] { ShowRecipient(); });
    connect(qryRegnskapsenhet, &TDataSet::recordChanged, this, [this] { ShowRecipient(); });
}

void TfraRegnskapsenhet::Execute()
{
    TfraRegister::Execute();
    // A unit being edited or inserted is not refreshed, so that what has been typed is left alone.
    if (qryRegnskapsenhet->State() == TDataSetState::dsBrowse)
        qryRegnskapsenhet->Refresh();
    // Closing first makes Open run the query again, which picks up departments linked elsewhere
    // since the last visit.
    qryAvdelinger->Close();
    qryAvdelinger->Open();
    ShowRecipient();
}

void TfraRegnskapsenhet::ShowRecipient()
{
    QString name;
    if (qryRegnskapsenhet->Active() && !qryRegnskapsenhet->IsEmpty()) {
        const TField* f = qryRegnskapsenhet->FieldByName(QStringLiteral("Ren_FakturaMottaker_Ku_Id"));
        bool number = false;
        // Text such as "1024" gives 1024 and a lookup; "" or "12a" sets number to false, which
        // skips the query and leaves the name empty.
        const int kuId = f->AsString().trimmed().toInt(&number);
        if (number)
            name = kKundenavn.Value({{QStringLiteral("Ku_ID"), kuId}}).toString();
    }
    // Set in either case, so the name of the previous unit does not stay when there is no unit or
    // no recipient.
    lblFakturamottaker->setText(name);
}

void TfraRegnskapsenhet::OpenCustomer()
{
    // Repeats the menu's test because the method is public and can be called without the menu.
    if (!qryAvdelinger->Active() || qryAvdelinger->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"),
                                              qryAvdelinger->FieldByName(QStringLiteral("Ku_Id"))->Value());
}
