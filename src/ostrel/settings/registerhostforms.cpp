/*
 * Each constructor here makes one register frame and hands it to the window base with its texts,
 * its table name and the names of its key and text fields. The base does the hosting, so a
 * constructor runs no query and places no widget itself. Brands have no frame class of their own:
 * a constant declaration gives the general TfraRegister its fields. The shipping places go in as a
 * plain frame, with the description filled in by hand.
 */
#include "registerhostforms.h"

#include "plainregisters.h"
#include "priceregisters.h"
#include "shippingregisters.h"

#include "core/dataset.h"

namespace {

// Brands: id (from its counter), name and supplier.
const TRegisterDecl kVaremerke = {
    .DataSet = QStringLiteral("aqryVaremerke"),
    .Fields = {{.Field = QStringLiteral("Vme_ID"), .Caption = QStringLiteral("ID"), .ReadOnly = true},
               {.Field = QStringLiteral("Vme_Navn"), .Caption = QStringLiteral("Varemerke")},
               {.Field = QStringLiteral("Vme_Le_ID"), .Caption = QStringLiteral("Leverandør"), .Editor = TFieldEditor::Lookup,
                .Lookup = QStringLiteral("Leverandor")}}};

} // namespace

TSesongGenericForm::TSesongGenericForm()
{
    Host(new TfraSesong, QStringLiteral("Sesong"), QStringLiteral("Sesong"), QStringLiteral("Ses_Id"), QStringLiteral("Ses_Navn"));
}

TBankGenericForm::TBankGenericForm()
{
    Host(new TfraBank, QStringLiteral("Bank"), QStringLiteral("Bank"), QStringLiteral("Ban_Id"), QStringLiteral("Ban_Navn"));
}

TfrmStilGeneric::TfrmStilGeneric()
{
    Host(new TfraVarestil, QStringLiteral("Stil (varer)"), QStringLiteral("Stil"), QStringLiteral("Sti_Id"), QStringLiteral("Sti_Navn"));
}

TPrisrolleGenericForm::TPrisrolleGenericForm()
{
    Host(new TfraPrisrolle, QStringLiteral("Prisrolle"), QStringLiteral("Prisrolle"), QStringLiteral("Prr_Id"),
         QStringLiteral("Prr_Navn"));
}

TfrmVaremerke::TfrmVaremerke()
{
    // The declaration lists no datasets of its own, so aqryVaremerke must exist under that name in
    // the data module.
    Host(new TfraRegister(kVaremerke, QStringLiteral("fraVaremerke"), nullptr), QStringLiteral("Varemerke"), QStringLiteral("Varemerke"), QStringLiteral("Vme_ID"),
         QStringLiteral("Vme_Navn"));
}

TPriskategoriGenericForm::TPriskategoriGenericForm()
{
    Host(new TfraPriskategori, QStringLiteral("Priskategori"), QStringLiteral("Priskategori"), QStringLiteral("Pi_ID"),
         QStringLiteral("Pi_Navn"));
}

TValutaforholdGenericForm::TValutaforholdGenericForm()
{
    // A relation has no single id: the from and to currencies identify it together, so both fields
    // go in one string. It has no name field to pass either.
    Host(new TfraValutaForhold, QStringLiteral("Valutaforhold"), QStringLiteral("ValutaForhold"),
         QStringLiteral("Vaf_Fra_Vu_ID; Vaf_Til_Vu_ID"));
}

TSkipningsstedGenericForm::TSkipningsstedGenericForm()
{
    // Assigned before HostFrame, because the callback reads this member whenever it runs.
    fraSkipningssted = new TfraSkipningssted;
    HostFrame(fraSkipningssted, QStringLiteral("Skipningssted"), [this] { fraSkipningssted->Execute(); });
    SetDescription({.MainDataSet = QStringLiteral("Skipningssted"), .MainTable = QStringLiteral("Skipningssted"),
                    .IdFieldname = QStringLiteral("Ss_ID"), .LookupFieldname = QStringLiteral("Ss_Navn")});
}
