/*
 * Edits the regions and lists the departments belonging to the current one. Two data sets are
 * built as master and detail on Reg_ID, so moving to another region changes the department list
 * without code here. The constructor's order matters: the data sets are built and stored first,
 * the widgets are then created and attached to them, and the data sets are opened last. The popup
 * command passes the current department's customer id on to the customer form.
 */
#include "tfrmregion.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// Departments of one region, with :Reg_ID supplied by the master row. An empty shop name is turned
// into null and replaced by the customer's first address line. The left join keeps a department
// whose postal code has no match, and one without Ik_Sortering is sorted by its department number.
const QString kAvdelingerSql = QStringLiteral(R"(select ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer,
       coalesce(nullif(ik.Ik_Butikknavn, ''), ku.Ku_Adresse1) as Navn, ik.Ik_Butikknavn, ku.Ku_Po_ID, po.Po_Navn
  from Internkunde ik
  join Kunde ku on ku.Ku_ID = ik.Ik_Ku_ID
  left join Poststed po on po.Po_ID = ku.Ku_Po_ID and po.Po_La_ID = ku.Ku_La_ID
 where ik.Ik_Reg_ID = :Reg_ID and ku.Ku_Sperret = 0
 order by coalesce(ik.Ik_Sortering, ik.Ik_Avdelingsnummer))");

// Fills the form's widget members and reads its qryAvdelinger, so that member must be assigned
// before setupUi runs.
struct TRegionUi {
    TfrmRegion* Form;
    void setupUi(QWidget* page)
    {
        TfrmRegion& f = *Form;
        page->setWindowTitle(QStringLiteral("Region"));
        auto* layout = new QVBoxLayout(page);
        auto* fields = new QFormLayout;
        // Makes an edit named after its field, such as "edtReg_Kode". A maxLength of 0 leaves Qt's
        // default limit in place.
        const auto edit = [page](const char* name, int maxLength, bool readOnly) {
            auto* e = new QLineEdit(page);
            e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(name));
            e->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(name));
            if (maxLength)
                e->setMaxLength(maxLength);
            e->setReadOnly(readOnly);
            return e;
        };
        // Read-only, because the id is assigned when a new record is created.
        fields->addRow(QStringLiteral("Id"), edit("Reg_ID", 0, true));
        auto* leder = new QComboBox(page);
        leder->setObjectName(QStringLiteral("cbReg_Ika_Id"));
        leder->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Reg_Ika_Id"));
        // The field stores an id; the lookup supplies the list the leader is picked from.
        ostrel::ui::BindLookup(leder, QStringLiteral("InternkundeAnsattAvdeling"));
        fields->addRow(QStringLiteral("Regionsleder"), leder);
        fields->addRow(QStringLiteral("Kode"), edit("Reg_Kode", 5, false));
        fields->addRow(QStringLiteral("Navn"), edit("Reg_Navn", 30, false));
        auto* status = new QComboBox(page);
        status->setObjectName(QStringLiteral("cbReg_Status"));
        status->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Reg_Status"));
        // The number is the item's data and the text what the user sees, so Reg_Status holds 0 or
        // 1 whatever the order of the items.
        status->addItem(QStringLiteral("Ikke aktiv"), 0);
        status->addItem(QStringLiteral("Aktiv"), 1);
        fields->addRow(QStringLiteral("Status"), status);
        layout->addLayout(fields);

        layout->addWidget(new QLabel(QStringLiteral("Avdelinger"), page));
        auto* grid = new TGrid(page, QStringLiteral("grdAvdelinger"));
        f.viewAvdelinger = grid->AddView(QStringLiteral("viewAvdelinger"));
        f.viewAvdelinger->SetDataSet(f.qryAvdelinger);
        f.viewAvdelinger->AddColumns({{"Ik_Avdelingsnummer", "Avd. nr."}, {"Navn", "Navn"},
                                                        {"Ik_Butikknavn", "Butikknavn"}, {"Ku_Po_ID", "Postnr."}, {"Po_Navn", "Poststed"}});
        auto* menu = new QMenu(page);
        menu->setObjectName(QStringLiteral("pmAvdelinger"));
        f.pmiAapneAvdeling = menu->addAction(QStringLiteral("Åpne avdeling"));
        f.pmiAapneAvdeling->setObjectName(QStringLiteral("pmiAapneAvdeling"));
        f.viewAvdelinger->SetPopupMenu(menu);
        layout->addWidget(grid, 1);
    }
};
} // namespace

TfrmRegion::TfrmRegion()
{
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = QStringLiteral("tblRegion"), .SQL = QStringLiteral("select * from dbo.Region order by Reg_ID"),
                .UpdatingTable = QStringLiteral("dbo.Region"), .KeyFields = {QStringLiteral("Reg_ID")},
                .Events = {.OnNewRecord = [](TDataSet& d) {
                    // The id is taken as soon as the record is created, so it is in place before
                    // the first post. The new region starts as "Ikke aktiv" until the user changes
                    // the status.
                    d.FieldByName(QStringLiteral("Reg_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("Reg_ID")));
                    d.FieldByName(QStringLiteral("Reg_Status"))->SetValue(0);
                }}},
               {.Name = QStringLiteral("qryAvdelinger"), .SQL = kAvdelingerSql, .Master = QStringLiteral("tblRegion"),
                .MasterFields = {QStringLiteral("Reg_ID")}}});
    // The results are picked by position and must follow the order of the declarations above.
    tblRegion = sets[0];
    qryAvdelinger = sets[1];
    TRegionUi ui{this};
    SetupForm(ui);
    SetDescription({.MainDataSet = QStringLiteral("tblRegion"), .MainTable = QStringLiteral("Region"),
                    .IdFieldname = QStringLiteral("Reg_ID"), .LookupFieldname = QStringLiteral("Reg_ID")});
    connect(pmiAapneAvdeling, &QAction::triggered, this, ostrel::ui::Guarded([this] { AapneAvdeling(); }));
    TDataSet::OpenAll({tblRegion, qryAvdelinger});
    // The shared employee data set is opened if nobody has done so yet. It is left open, since
    // other users of the data module may rely on it.
    if (dmDataModul && dmDataModul->InternkundeAnsatt && !dmDataModul->InternkundeAnsatt->Active())
        dmDataModul->InternkundeAnsatt->Open();
}

void TfrmRegion::AapneAvdeling()
{
    // With no department in the list there is no customer id to look up, so the command does
    // nothing.
    if (qryAvdelinger->Active() && !qryAvdelinger->IsEmpty())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"),
                                                  qryAvdelinger->FieldByName(QStringLiteral("Ik_Ku_ID"))->Value());
}
