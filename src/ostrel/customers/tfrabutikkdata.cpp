/*
 * Lists a department's active staff in a grid where they can be edited. ExecuteOstrelPOS picks the
 * department, reads its staff and sends the dataset to the host in a signal. The department is
 * kept in FIk_Ku_Id, because new records take it from there.
 */
#include "tfrabutikkdata.h"

#include "kundegridhelpers.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/gridview.h"

#include <QVBoxLayout>

TfraButikkdata::TfraButikkdata(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraButikkdata"));
    qryInternkundeAnsatt = BuildDataSet(
        this, {.Name = "qryInternkundeAnsatt",
               .SQL = "select Ika_ID, Ika_Ik_Ku_ID, Ika_Navn, Ika_Aktiv, Ika_AnsattDato, Ika_SluttetDato\n"
                      "from InternkundeAnsatt where Ika_Ik_Ku_ID = :Ik and Ika_Aktiv = 1 order by Ika_Navn, Ika_ID",
               .UpdatingTable = "InternkundeAnsatt",
               .KeyFields = {"Ika_ID"},
               .Events = {.BeforePost = [](TDataSet& d) {
                              // The id is drawn when the record is posted, not when it is begun,
                              // so an insert that is cancelled uses up no number. An existing
                              // employee, or an id already filled in, is left alone.
                              if (d.State() == TDataSetState::dsInsert && d.FieldByName(QStringLiteral("Ika_ID"))->IsNull())
                                  d.FieldByName(QStringLiteral("Ika_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("IKA_ID")));
                          },
                          .OnNewRecord = [this](TDataSet& d) {
                              // Both values match the query's where clause, so a new employee is
                              // still listed after the next reading.
                              d.FieldByName(QStringLiteral("Ika_Ik_Ku_ID"))->SetValue(FIk_Ku_Id);
                              d.FieldByName(QStringLiteral("Ika_Aktiv"))->SetValue(1);
                          }}});
    new QVBoxLayout(this);
    dbgInternkundeAnsattDBTableView1 = ostrel::customers::AddGridTo(
        this, "dbgInternkundeAnsatt", "dbgInternkundeAnsattDBTableView1", qryInternkundeAnsatt,
        {{"Ika_ID", "AnsattNr"}, {"Ika_Navn", "Navn"}, {"Ika_Aktiv", "Aktiv"}, {"Ika_AnsattDato", "AnsattDato"}, {"Ika_SluttetDato", "SluttetDato"}});
}

void TfraButikkdata::ExecuteOstrelPOS(int Ik_Ku_Id)
{
    // Set before the query opens, so that a record added afterwards belongs to the department on
    // screen and not to the previous one.
    FIk_Ku_Id = Ik_Ku_Id;
    qryInternkundeAnsatt->Close();
    qryInternkundeAnsatt->ParamByName(QStringLiteral("Ik")).SetValue(Ik_Ku_Id);
    qryInternkundeAnsatt->Open();
    Q_EMIT DetailActionDataSourceChanged(qryInternkundeAnsatt);
}

void TfraButikkdata::Cancel()
{
    // Safe to call at any time: a closed list, or one with nothing pending, is left untouched.
    if (qryInternkundeAnsatt->Active() && qryInternkundeAnsatt->State() != TDataSetState::dsBrowse)
        qryInternkundeAnsatt->Cancel();
}
