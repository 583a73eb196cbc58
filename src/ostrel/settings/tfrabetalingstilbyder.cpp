/*
 * Shows payment providers' products on one tab and the instances of providers, with their login
 * details, on another. The products dataset belongs to the data module, while the instances
 * dataset is built here and opened only when its tab is entered. Switching tabs runs PageChanged,
 * which rereads what the new tab needs, moves FMainDataSet and passes it to the hosting window.
 * The password is kept apart from the other fields, in a table of its own reached through
 * TSecretEdit.
 */
#include "tfrabetalingstilbyder.h"

#include "settingsfields.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::settings;

TfraBetalingstilbyder::TfraBetalingstilbyder(QWidget* parent) : TfraGeneric(parent)
{
    // Borrowed from the data module, not made here: closing or reopening it reaches everything
    // else that uses the same dataset.
    qryProdukter = dmDataModul->qryBetalingstilbyder;
    tblForekomst = BuildDataSet(
        this, {.Name = QStringLiteral("tblBetalingstilbyderForekomst"),
               .SQL = QStringLiteral("select * from dbo.BetalingstilbyderForekomst order by Btf_Id"),
               .UpdatingTable = QStringLiteral("dbo.BetalingstilbyderForekomst"),
               .KeyFields = {QStringLiteral("Btf_Id")},
               .Events = {.OnNewRecord = [](TDataSet& d) {
                   d.FieldByName(QStringLiteral("Btf_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("Btf_Id")));
               }}});
    auto* layout = new QVBoxLayout(this);
    pcBetalingstilbyder = new QTabWidget(this);
    pcBetalingstilbyder->setObjectName(QStringLiteral("pcBetalingstilbyder"));
    layout->addWidget(pcBetalingstilbyder);

    QWidget* products = AddTabPage(pcBetalingstilbyder, QStringLiteral("tsBetalingstilbydere"), QStringLiteral("Betalingstilbydere"));
    QVBoxLayout* productsLayout = PageLayout(products);
    AddGrid(products, productsLayout, QStringLiteral("Produkter"), QStringLiteral("qryBetalingstilbyder"),
            {{QStringLiteral("Bt_Navn"), QStringLiteral("Betalingstilbyder"), true},
             {QStringLiteral("Btp_Navn"), QStringLiteral("Produkt"), true},
             {QStringLiteral("Btp_Konto"), QStringLiteral("Konto")},
             {QStringLiteral("Btp_AntDagerReservert"), QStringLiteral("Antall dager reservert")}});

    QWidget* instances =
        AddTabPage(pcBetalingstilbyder, QStringLiteral("tsForekomster"), QStringLiteral("Forekomster av betalingstilbydere"));
    QVBoxLayout* instancesLayout = PageLayout(instances);
    // The grid only selects, as both its columns are read-only; the form below edits the current
    // row of the same dataset.
    AddGrid(instances, instancesLayout, QStringLiteral("Forekomster"), QStringLiteral("tblBetalingstilbyderForekomst"),
            {{QStringLiteral("Btf_Id"), QStringLiteral("Id"), true}, {QStringLiteral("Btf_Navn"), QStringLiteral("Navn"), true}});
    TFieldForm f(instances, instancesLayout, QStringLiteral("tblBetalingstilbyderForekomst"));
    f.Text(QStringLiteral("Btf_Id"), QStringLiteral("Id"))->setReadOnly(true);
    f.Text(QStringLiteral("Btf_Navn"), QStringLiteral("Navn"));
    f.Lookup(QStringLiteral("Btf_Bt_Id"), QStringLiteral("Betalingstilbyder"), QStringLiteral("Betalingstilbyder"));
    f.Text(QStringLiteral("Btf_Endepunkt"), QStringLiteral("Endepunkt"));
    f.Text(QStringLiteral("Btf_Brukernavn"), QStringLiteral("Brukernavn"));
    // Needs tblForekomst as owner, because the Btf_Id of its current row says which password is
    // meant.
    edtBtf_Passord = new TSecretEdit(f.Panel(), QStringLiteral("edtBtf_Passord"), tblForekomst,
                                     {.Table = "BetalingstilbyderForekomstHemmelig", .KeyColumn = "Btf_Id",
                                      .ValueColumn = "Btf_Passord", .OwnerKeyField = QStringLiteral("Btf_Id")});
    f.Row(QStringLiteral("Passord"), edtBtf_Passord, QStringLiteral("Btf_Passord"));
    f.Lookup(QStringLiteral("Btf_Ren_Id"), QStringLiteral("Regnskapsenhet"), QStringLiteral("Regnskapsenhet"));
    FMainDataSet = qryProdukter;
    connect(pcBetalingstilbyder, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] { PageChanged(); }));
}

void TfraBetalingstilbyder::Execute()
{
    qryProdukter->CheckBrowseMode();
    qryProdukter->Close();
    qryProdukter->Open();
    for (QComboBox* c : findChildren<QComboBox*>(QStringLiteral("cbBtf_Ren_Id")))
        ostrel::ui::BindLookup(c, QStringLiteral("Regnskapsenhet")); // read anew
    // Coming from the instances tab, this runs PageChanged. When the first tab is already current
    // no signal is sent, which is why the main dataset is also set directly.
    pcBetalingstilbyder->setCurrentIndex(0);
    FMainDataSet = qryProdukter;
}

void TfraBetalingstilbyder::PageChanged()
{
    const bool instances = pcBetalingstilbyder->currentIndex() == 1;
    if (instances) {
        // Pending input is settled before the rows are read anew. The secret field comes last,
        // since Reload looks up the key of the row that is current after Open.
        tblForekomst->CheckBrowseMode();
        tblForekomst->Close();
        tblForekomst->Open();
        edtBtf_Passord->Reload();
        FMainDataSet = tblForekomst;
    } else {
        for (QComboBox* c : findChildren<QComboBox*>(QStringLiteral("cbBtf_Bt_Id")))
            ostrel::ui::BindLookup(c, QStringLiteral("Betalingstilbyder")); // read anew
        // Only an open set at rest is refreshed, so a row still being edited or inserted keeps its
        // input.
        if (tblForekomst->Active() && tblForekomst->State() == TDataSetState::dsBrowse)
            tblForekomst->Refresh();
        FMainDataSet = qryProdukter;
    }
    // The hosting window's record commands follow the page.
    SetHostMainDataSet(this, FMainDataSet);
}
