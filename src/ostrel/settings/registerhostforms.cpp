#include "registerhostforms.h"

#include "plainregisters.h"
#include "priceregisters.h"
#include "shippingregisters.h"

#include "core/dataset.h"

#include <QVBoxLayout>

using namespace ostrel::settings;

namespace {
struct THostedFrame {
    QWidget* Frame;
    QString Caption;
    QWidget* Page = nullptr;
    void setupUi(QWidget* page)
    {
        Page = page;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        page->setWindowTitle(Caption);
        if (Frame)
            Place(Frame);
    }
    void Place(QWidget* frame)
    {
        frame->setParent(Page);
        Page->layout()->addWidget(frame);
    }
};

class TfraVaremerke : public TfraRegister {
public:
    TfraVaremerke()
        : TfraRegister({.DataSet = QStringLiteral("aqryVaremerke"),
                        .Fields = {{.Field = QStringLiteral("Vme_ID"), .Caption = QStringLiteral("ID"), .ReadOnly = true},
                                   {.Field = QStringLiteral("Vme_Navn"), .Caption = QStringLiteral("Varemerke")},
                                   {.Field = QStringLiteral("Vme_Le_ID"), .Caption = QStringLiteral("Leverandør"),
                                    .Editor = TFieldEditor::Lookup,
                                    .LookupSql = QStringLiteral("select Le_ID, Le_Navn from Leverandor order by Le_Navn")}}},
                       QStringLiteral("fraVaremerke"), nullptr)
    {
    }
};
} // namespace

void TfrmRegisterHost::Host(TfraRegister* frame, const QString& caption, const QString& table, const QString& idField,
                            const QString& lookupField)
{
    FFrame = frame;
    THostedFrame ui{frame, caption};
    SetupForm(ui);
    SetDescription({.MainDataSet = frame->DataSet()->objectName(), .MainTable = table, .IdFieldname = idField,
                    .LookupFieldname = lookupField});
}

void TfrmRegisterHost::FormCreate()
{
    FFrame->FrameCreate();
    TfrmGenericMDIForm::FormCreate();
    FFrame->Execute();
}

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
    Host(new TfraVaremerke, QStringLiteral("Varemerke"), QStringLiteral("Varemerke"), QStringLiteral("Vme_ID"),
         QStringLiteral("Vme_Navn"));
}

TPriskategoriGenericForm::TPriskategoriGenericForm()
{
    Host(new TfraPriskategori, QStringLiteral("Priskategori"), QStringLiteral("Priskategori"), QStringLiteral("Pi_ID"),
         QStringLiteral("Pi_Navn"));
}

TValutaforholdGenericForm::TValutaforholdGenericForm()
{
    Host(new TfraValutaForhold, QStringLiteral("Valutaforhold"), QStringLiteral("ValutaForhold"),
         QStringLiteral("Vaf_Fra_Vu_ID; Vaf_Til_Vu_ID"));
}

TSkipningsstedGenericForm::TSkipningsstedGenericForm()
{
    fraSkipningssted = new TfraSkipningssted;
    THostedFrame ui{nullptr, QStringLiteral("Skipningssted")};
    SetupForm(ui);
    ui.Place(fraSkipningssted);
    SetDescription({.MainDataSet = QStringLiteral("Skipningssted"), .MainTable = QStringLiteral("Skipningssted"),
                    .IdFieldname = QStringLiteral("Ss_ID"), .LookupFieldname = QStringLiteral("Ss_Navn")});
}

void TSkipningsstedGenericForm::FormCreate()
{
    fraSkipningssted->FrameCreate();
    TfrmGenericMDIForm::FormCreate();
    fraSkipningssted->Execute();
}
