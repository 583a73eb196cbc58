#include "registerhostforms.h"

#include "plainregisters.h"
#include "priceregisters.h"

#include "core/dataset.h"

#include <QVBoxLayout>

using namespace ostrel::settings;

namespace {
struct THostedFrame {
    TfraRegister* Frame;
    QString Caption;
    void setupUi(QWidget* page)
    {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        Frame->setParent(page);
        layout->addWidget(Frame);
        page->setWindowTitle(Caption);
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
