#include "vareformextrapages.h"

#include "tfrainternetvarekategori.h"
#include "tfrakonkurrentanalyseframe.h"
#include "tfravarebeskrivelse.h"
#include "tfravarebeskrivelse2.h"
#include "tfravarebilder.h"
#include "tfravareleverandor.h"
#include "tfrmvaredokument.h"
#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "tfrmvareplakat.h"
#include "tvareform.h"
#include "vareinternettsider.h"

#include <QBoxLayout>

namespace ostrel::articles {

TVarePage LeverandorPage(TVareForm*)
{
    return {.Page = QStringLiteral("tsLeverandor"),
            .Caption = QStringLiteral("Leverandør"),
            .FrameName = QStringLiteral("fraVareLeverandor"),
            .Create = [](QWidget* page) { return CreateFrame<TfraVareLeverandor>(page); },
            .Execute = [](QWidget* frame, const QString& vaId) { static_cast<TfraVareLeverandor*>(frame)->Execute(vaId); },
            .Leave = [](QWidget* frame) { static_cast<TfraVareLeverandor*>(frame)->Close(); }};
}

// Docked, the text is the article's own field: it follows the shown article and is saved with it.
TVarePage PlakatPage(TVareForm* form)
{
    return {.Page = QStringLiteral("tsDiversePlakat"),
            .Caption = QStringLiteral("Diverse/Plakat"),
            .FrameName = QStringLiteral("frmVarePlakat"),
            .Create = [](QWidget* page) { return CreateForm<TfrmVarePlakat>(page); },
            .Execute = [form](QWidget* frame, const QString& vaId) {
                auto* plakat = static_cast<TfrmVarePlakat*>(frame);
                plakat->Execute(vaId, true);
                if (!plakat->Datasource())
                    plakat->SetDatasource(form->Vare);
            }};
}

TVarePage BildePage(TVareForm*)
{
    return {.Page = QStringLiteral("BildeTabSheet"),
            .Caption = QStringLiteral("Bilde"),
            .FrameName = QStringLiteral("fraVarebilder"),
            .Create = [](QWidget* page) { return CreateFrame<TfraVarebilder>(page); },
            .Execute = [](QWidget* frame, const QString& vaId) { static_cast<TfraVarebilder*>(frame)->Execute(vaId); }};
}

// The article's own text is written after the article is saved, and read again; a cancelled
// edit reads it again too.
TVarePage BeskrivelsePage(TVareForm* form)
{
    return {.Page = QStringLiteral("BeskrivelseTabSheet"),
            .Caption = QStringLiteral("Beskrivelse"),
            .FrameName = QStringLiteral("fraVarebeskrivelse"),
            .Create = [form](QWidget* page) {
                auto* frame = CreateFrame<TfraVarebeskrivelse>(page);
                frame->ArticleDataSet = form->Vare;
                return frame;
            },
            .Execute = [](QWidget* frame, const QString& vaId) { static_cast<TfraVarebeskrivelse*>(frame)->Execute(vaId); },
            .Save = [](QWidget* frame) {
                auto* f = static_cast<TfraVarebeskrivelse*>(frame);
                f->SavememVareProduktbeskrivelse();
                f->Execute(f->CurrentVa_ID());
            },
            .Cancel = [](QWidget* frame) {
                auto* f = static_cast<TfraVarebeskrivelse*>(frame);
                f->Execute(f->CurrentVa_ID());
            }};
}

TVarePage Beskrivelse2Page(TVareForm*)
{
    return {.Page = QStringLiteral("tsVarebeskrivelse2"),
            .Caption = QStringLiteral("Beskrivelse"),
            .FrameName = QStringLiteral("fraVarebeskrivelse2"),
            .Create = [](QWidget* page) { return CreateFrame<TfraVarebeskrivelse2>(page); },
            .Execute = [](QWidget* frame, const QString& vaId) { static_cast<TfraVarebeskrivelse2*>(frame)->Execute(vaId); },
            .Leave = [](QWidget* frame) { static_cast<TfraVarebeskrivelse2*>(frame)->Close(); }};
}

// The document archive of the article, or of its product while the product page shows.
TVarePage DokumentPage(TVareForm* form)
{
    return {.Page = QStringLiteral("tsVaredokument"),
            .Caption = QStringLiteral("Dokument"),
            .FrameName = QStringLiteral("frmDocumentInfo"),
            .Create = [](QWidget* page) { return CreateForm<TfrmDocumentInfo>(page); },
            .Execute = [form](QWidget* frame, const QString& vaId) {
                auto* info = static_cast<TfrmDocumentInfo*>(frame);
                if (form->ProductSide())
                    info->SetIds(form->Vare->FieldByName(QStringLiteral("Va_P_ID"))->Value(), QStringLiteral("Produkt"),
                                 QStringLiteral("DokumentEierProdukt"), QStringLiteral("P_Id"));
                else
                    info->SetIds(vaId, QStringLiteral("Vare"), QStringLiteral("DokumentEierVare"), QStringLiteral("Va_Id"));
            }};
}

TVarePage InternettDokumentPage(TVareForm* form)
{
    return {.Page = QStringLiteral("tsInternetDokument"),
            .Caption = QStringLiteral("Internett Dokument"),
            .FrameName = QStringLiteral("frmVareDokument"),
            .Create = [](QWidget* page) { return CreateForm<TfrmVareDokument>(page); },
            .Execute = [form](QWidget* frame, const QString& vaId) {
                static_cast<TfrmVareDokument*>(frame)->Execute(vaId, form->ProductSide() ? 2 : 1);
            }};
}

// A changed choice puts the article in edit mode; the choices are written after the article.
TVarePage InternettPage(TVareForm* form)
{
    return {.Page = QStringLiteral("InternettTabSheet"),
            .Caption = QStringLiteral("Internett"),
            .FrameName = QStringLiteral("fraInternetVareKategori1"),
            .Create = [form](QWidget* page) {
                auto* frame = CreateFrame<TfraInternetVareKategori>(page);
                static_cast<QBoxLayout*>(page->layout())->insertWidget(0, frame, 1); // over the sub-pages
                QObject::connect(frame, &TfraInternetVareKategori::Changed, form, [form] {
                    if (form->Vare->Active() && !form->Vare->IsEmpty() && form->Vare->State() == TDataSetState::dsBrowse)
                        form->Vare->Edit();
                });
                return frame;
            },
            .Execute = [form](QWidget* frame, const QString& vaId) {
                static_cast<TfraInternetVareKategori*>(frame)->Execute(vaId);
                form->pcInternett->ShowInternetType(vaId);
            },
            .Save = [](QWidget* frame) { static_cast<TfraInternetVareKategori*>(frame)->Save(); },
            .Cancel = [form](QWidget* frame) {
                const QString vaId = form->Vare->FieldByName(QStringLiteral("Va_ID"))->AsString();
                static_cast<TfraInternetVareKategori*>(frame)->Execute(vaId);
                form->pcInternett->ShowInternetType(vaId);
            }};
}

TVarePage KonkurrentPage(TVareForm*)
{
    return {.Page = QStringLiteral("tsKonkurrentAnalyse"),
            .Caption = QStringLiteral("Konkurrentpris"),
            .FrameName = QStringLiteral("fraKonkurrentAnalyseFrame"),
            .Create = [](QWidget* page) { return CreateFrame<TfraKonkurrentAnalyseFrame>(page); },
            .Execute = [](QWidget* frame, const QString& vaId) { static_cast<TfraKonkurrentAnalyseFrame*>(frame)->Execute(vaId); }};
}

} // namespace ostrel::articles
