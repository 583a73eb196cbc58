/*
 * Edits the relations that lead from one customer to others, each with a type and a factor.
 * Execute opens the relations of the given customer together with two lists, relation types and
 * customers, which the grid uses to show names in place of ids. Rows are typed in or made by
 * dropping customers from another grid. The dataset's events fill in the customer the relation
 * starts from, supply a type where none was chosen and keep the owner relation from being deleted.
 */
#include "tfrakunderelasjon.h"

#include "kundegridhelpers.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/uiutilities.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Only relations starting from this customer are read, not those pointing to it. The left joins
// keep a relation listed even when its customer or type is not found.
const char* const kRelasjonSql =
    "select r.Krl_Fra_Ku_ID, r.Krl_Til_Ku_ID, r.Krl_Krt_ID, r.Krl_Faktor, k.Ku_Navn, t.Krt_Beskrivelse\n"
    "from KundeRelasjon r\n"
    "left join Kunde k on k.Ku_ID = r.Krl_Til_Ku_ID\n"
    "left join KundeRelasjonType t on t.Krt_ID = r.Krl_Krt_ID\n"
    "where r.Krl_Fra_Ku_ID = :Ku_ID\n"
    "order by r.Krl_Krt_ID, r.Krl_Til_Ku_ID";

} // namespace

TfraKundeRelasjon::TfraKundeRelasjon(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeRelasjon"));
    auto* layout = new QVBoxLayout(this);
    lblForklaring = new QLabel(QStringLiteral(" Her lager du releasjoner mellom kunder (f.eks. hovedkunde)"), this);
    lblForklaring->setObjectName(QStringLiteral("lblForklaring"));
    layout->addWidget(lblForklaring);
    // The key includes the type, so the same two customers can stand in several rows with
    // different types. The two joined names are kept out of what is saved.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryKundeRelasjon",
          .SQL = QString::fromLatin1(kRelasjonSql),
          .UpdatingTable = "KundeRelasjon",
          .KeyFields = {"Krl_Fra_Ku_ID", "Krl_Til_Ku_ID", "Krl_Krt_ID"},
          .ReadOnlyFields = {"Ku_Navn", "Krt_Beskrivelse"},
          .Events = {.BeforePost =
                         [](TDataSet& d) {
                             // The type is part of the key, so a missing or blank one is replaced
                             // before the row is saved.
                             if (d.FieldByName(QStringLiteral("Krl_Krt_ID"))->AsString().trimmed().isEmpty())
                                 d.FieldByName(QStringLiteral("Krl_Krt_ID"))->SetValue(QStringLiteral("HQ"));
                         },
                     .AfterPost = [](TDataSet& d) { d.Refresh(); },
                     .BeforeDelete =
                         [](TDataSet& d) {
                             // Spaces and letter case are ignored, so "own " is protected just
                             // like "OWN". The exception is what stops the delete; editing the row
                             // is still allowed.
                             if (d.FieldByName(QStringLiteral("Krl_Krt_ID"))->AsString().trimmed().compare(
                                     QStringLiteral("OWN"), Qt::CaseInsensitive) == 0)
                                 throw Exception(QStringLiteral(
                                     "Du kan ikke slette eieren av kunden, men du kan endre den til en annen eier"));
                         },
                     .OnNewRecord =
                         [this](TDataSet& d) {
                             // The customer given to the last Execute. The grid has no column for
                             // this field, so a new row gets it only here.
                             d.FieldByName(QStringLiteral("Krl_Fra_Ku_ID"))->SetValue(CurrentKu_Id);
                             d.FieldByName(QStringLiteral("Krl_Faktor"))->SetValue(0);
                         }}},
         {.Name = "qryKundeRelasjonType",
          .SQL = "select Krt_ID, Krt_Beskrivelse from KundeRelasjonType order by Krt_Beskrivelse"},
         {.Name = "qryKundeListe",
          .SQL = "select Ku_ID, Ku_Navn from Kunde where Ku_Type in (0, 1) order by Ku_Navn"}});
    qryKundeRelasjon = sets[0];
    qryKundeRelasjonType = sets[1];
    qryKundeListe = sets[2];

    grdRelasjon = new TGrid(this, QStringLiteral("grdRelasjon"));
    viewRelasjon = grdRelasjon->AddView(QStringLiteral("viewRelasjon"));
    viewRelasjon->SetGridMode(false);
    TGridColumn* type = viewRelasjon->CreateColumn(QStringLiteral("colKrl_Krt_ID"), QStringLiteral("Krl_Krt_ID"));
    type->SetCaption(QStringLiteral("Relasjon type"));
    // The description is looked up from the value in the cell, so it follows a newly chosen type
    // without waiting for the joined text to be read back.
    type->OnGetDisplayText = [this](const QVariant& v) {
        return ostrel::customers::NameInList(qryKundeRelasjonType, QStringLiteral("Krt_ID"), QStringLiteral("Krt_Beskrivelse"), v);
    };
    type->LookupItems =
        ostrel::customers::ChoiceOf(qryKundeRelasjonType, QStringLiteral("Krt_ID"), QStringLiteral("Krt_Beskrivelse"));
    viewRelasjon->CreateColumn(QStringLiteral("colKrl_Til_Ku_ID"), QStringLiteral("Krl_Til_Ku_ID"))
        ->SetCaption(QStringLiteral("Kundenr"));
    // A second column on the same field as "Kundenr", showing the name that belongs to the number.
    // Editing is off because a text typed here would go into Krl_Til_Ku_ID.
    TGridColumn* navn = viewRelasjon->CreateColumn(QStringLiteral("colKundeNavn"), QStringLiteral("Krl_Til_Ku_ID"));
    navn->SetCaption(QStringLiteral("Kunde navn"));
    navn->SetEditing(false);
    navn->OnGetDisplayText = [this](const QVariant& v) {
        return ostrel::customers::NameInList(qryKundeListe, QStringLiteral("Ku_ID"), QStringLiteral("Ku_Navn"), v);
    };
    viewRelasjon->CreateColumn(QStringLiteral("colKrl_Faktor"), QStringLiteral("Krl_Faktor"))->SetCaption(QStringLiteral("Faktor"));
    viewRelasjon->SetDataSet(qryKundeRelasjon);
    // Customers dragged from another grid become the related customers of new rows.
    viewRelasjon->SetDropHandler([this](TGridView* source, bool drop) {
        // A closed or read-only dataset turns the drag away before DragDropFieldValue is asked.
        return qryKundeRelasjon->Active() && !qryKundeRelasjon->FieldsReadOnly() &&
               DragDropFieldValue(qryKundeRelasjon->FieldByName(QStringLiteral("Krl_Til_Ku_ID")), source, drop,
                                  false, false, false);
    });
    layout->addWidget(grdRelasjon, 1);
}

void TfraKundeRelasjon::Execute(int Ku_ID)
{
    CurrentKu_Id = Ku_ID;
    // The types are read on the first call and kept open, so a type added later is not picked up
    // by this method.
    if (!qryKundeRelasjonType->Active())
        qryKundeRelasjonType->Open();
    // Closed and opened again so that the rows are read with the new customer.
    qryKundeRelasjon->Close();
    qryKundeRelasjon->ParamByName(QStringLiteral("Ku_ID")).SetValue(Ku_ID);
    qryKundeRelasjon->Open();
    // Unlike the types, the customer list is read anew on each call, so customers added or renamed
    // in the meantime show their right names.
    if (qryKundeListe->Active())
        qryKundeListe->Refresh();
    else
        qryKundeListe->Open();
}
