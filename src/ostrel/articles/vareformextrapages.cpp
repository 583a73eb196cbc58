/*
 * Builds the descriptions by which the page host makes, fills, saves and leaves the article
 * window's lower pages. Each function returns a TRecordPage of names and lambdas; apart from the
 * price-label page, which looks its class up in the part registry, nothing is created until the
 * host calls Create. The host hands the widget from Create back as a plain QWidget, so the other
 * lambdas cast it to the class their own Create made, and the two must be changed together. Pages
 * that need the article's rows capture the form and share its Vare data set.
 */
#include "vareformextrapages.h"

#include "tfraalternativforpakning.h"
#include "tfradelvare.h"
#include "tfrahvemharkjopt.h"
#include "tfrainternetvarekategori.h"
#include "tfrakonkurrentanalyseframe.h"
#include "tfravarebeskrivelse.h"
#include "tfravarebeskrivelse2.h"
#include "tfravarebilder.h"
#include "tfravaredimensjoner.h"
#include "tfravareleverandor.h"
#include "tfravarerelasjon.h"
#include "tfrmvarekampanje.h"
#include "tfrmvaredokument.h"
#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "core/ui/pricelabelinterfaces.h"
#include "core/ui/windowregistry.h"
#include "tfrmvareplakat.h"
#include "tvareform.h"
#include "vareinternettsider.h"

#include <QBoxLayout>
#include <QTabWidget>

namespace ostrel::articles {

namespace {

// The archive page's owner: the product while the product page shows, else the article.
void BindDocumentInfo(TVareForm* form, TfrmDocumentInfo* info, const QVariant& vaId)
{
    // The product's key is read from the shown article's Va_P_ID, since vaId names only the
    // article. The last two arguments change along with the owner, so an id is never paired with
    // the other kind's table or key field.
    if (form->ProductSide())
        info->SetIds(form->Vare->FieldByName(QStringLiteral("Va_P_ID"))->Value(), QStringLiteral("Produkt"),
                     QStringLiteral("DokumentEierProdukt"), QStringLiteral("P_Id"));
    else
        info->SetIds(vaId.toString(), QStringLiteral("Vare"), QStringLiteral("DokumentEierVare"), QStringLiteral("Va_Id"));
}

} // namespace

TRecordPage LeverandorPage(TVareForm*)
{
    // Leave closes what Load opened with Execute. No FreeOnLeave is set here, unlike the component
    // and relation pages, so the row asks only for the closing.
    return {.Page = QStringLiteral("tsLeverandor"),
            .Caption = QStringLiteral("Leverandør"),
            .FrameName = QStringLiteral("fraVareLeverandor"),
            .Create = [](QWidget* page) { return CreateFrame<TfraVareLeverandor>(page); },
            .Load = [](QWidget* frame, const QVariant& vaId) { static_cast<TfraVareLeverandor*>(frame)->Execute(vaId.toString()); },
            .Leave = [](QWidget* frame) { static_cast<TfraVareLeverandor*>(frame)->Close(); }};
}

// Docked, the text is the article's own field: it follows the shown article and is saved with it.
TRecordPage PlakatPage(TVareForm* form)
{
    return {.Page = QStringLiteral("tsDiversePlakat"),
            .Caption = QStringLiteral("Diverse/Plakat"),
            .FrameName = QStringLiteral("frmVarePlakat"),
            .Create = [](QWidget* page) { return CreateForm<TfrmVarePlakat>(page); },
            .Load = [form](QWidget* frame, const QVariant& vaId) {
                // The true passed to Execute marks the docked use; the same form opened as a
                // dialog from the commands menu gets false. The data source is set only while the
                // form has none, so later loads keep the binding made by the first one. It is the
                // data set that carries the text from article to article.
                auto* plakat = static_cast<TfrmVarePlakat*>(frame);
                plakat->Execute(vaId.toString(), true);
                if (!plakat->Datasource())
                    plakat->SetDatasource(form->Vare);
            }};
}

TRecordPage BildePage(TVareForm*)
{
    // The row has no Save or Cancel, so the picture frame gets no call from here when the article
    // is saved or its edit is dropped.
    return {.Page = QStringLiteral("BildeTabSheet"),
            .Caption = QStringLiteral("Bilde"),
            .FrameName = QStringLiteral("fraVarebilder"),
            .Create = [](QWidget* page) { return CreateFrame<TfraVarebilder>(page); },
            .Load = [](QWidget* frame, const QVariant& vaId) { static_cast<TfraVarebilder*>(frame)->Execute(vaId.toString()); }};
}

// The article's own text is written after the article is saved, and read again; a cancelled
// edit reads it again too.
TRecordPage BeskrivelsePage(TVareForm* form)
{
    return {.Page = QStringLiteral("BeskrivelseTabSheet"),
            .Caption = QStringLiteral("Beskrivelse"),
            .FrameName = QStringLiteral("fraVarebeskrivelse"),
            .Create = [form](QWidget* page) {
                // The frame gets the article's data set before it is handed to the host, so it is
                // in place by the time Load first runs.
                auto* frame = CreateFrame<TfraVarebeskrivelse>(page);
                frame->ArticleDataSet = form->Vare;
                return frame;
            },
            .Load = [](QWidget* frame, const QVariant& vaId) { static_cast<TfraVarebeskrivelse*>(frame)->Execute(vaId.toString()); },
            .Save = [](QWidget* frame) {
                // Save gets no key from the host, so the frame's own CurrentVa_ID says which
                // article to read again. The write must come first: Execute reloads the frame, and
                // would otherwise replace the text still waiting to be written.
                auto* f = static_cast<TfraVarebeskrivelse*>(frame);
                f->SavememVareProduktbeskrivelse();
                f->Execute(f->CurrentVa_ID());
            },
            .Cancel = [](QWidget* frame) {
                // The same reload as after a save but without the write, which is what discards
                // the typed text.
                auto* f = static_cast<TfraVarebeskrivelse*>(frame);
                f->Execute(f->CurrentVa_ID());
            }};
}

TRecordPage Beskrivelse2Page(TVareForm*)
{
    // The caption is the same as that of BeskrivelseTabSheet, so code must tell the two pages
    // apart by the page name, not by the text on the tab.
    return {.Page = QStringLiteral("tsVarebeskrivelse2"),
            .Caption = QStringLiteral("Beskrivelse"),
            .FrameName = QStringLiteral("fraVarebeskrivelse2"),
            .Create = [](QWidget* page) { return CreateFrame<TfraVarebeskrivelse2>(page); },
            .Load = [](QWidget* frame, const QVariant& vaId) { static_cast<TfraVarebeskrivelse2*>(frame)->Execute(vaId.toString()); },
            .Leave = [](QWidget* frame) { static_cast<TfraVarebeskrivelse2*>(frame)->Close(); }};
}

// The document archive of the article, or of its product while the product page shows.
TRecordPage DokumentPage(TVareForm* form)
{
    // The binding goes through BindDocumentInfo because PrislappPage may have to make this same
    // page before the user opens it. Both ways then give the archive the same owner.
    return {.Page = QStringLiteral("tsVaredokument"),
            .Caption = QStringLiteral("Dokument"),
            .FrameName = QStringLiteral("frmDocumentInfo"),
            .Create = [](QWidget* page) { return CreateForm<TfrmDocumentInfo>(page); },
            .Load = [form](QWidget* frame, const QVariant& vaId) { BindDocumentInfo(form, static_cast<TfrmDocumentInfo*>(frame), vaId); }};
}

TRecordPage InternettDokumentPage(TVareForm* form)
{
    return {.Page = QStringLiteral("tsInternetDokument"),
            .Caption = QStringLiteral("Internett Dokument"),
            .FrameName = QStringLiteral("frmVareDokument"),
            .Create = [](QWidget* page) { return CreateForm<TfrmVareDokument>(page); },
            .Load = [form](QWidget* frame, const QVariant& vaId) {
                // The second argument is the kind of owner: 2 while the product page shows, else
                // 1. The key handed over is the article's in both cases.
                static_cast<TfrmVareDokument*>(frame)->Execute(vaId.toString(), form->ProductSide() ? 2 : 1);
            }};
}

// A changed choice puts the article in edit mode; the choices are written after the article.
TRecordPage InternettPage(TVareForm* form)
{
    return {.Page = QStringLiteral("InternettTabSheet"),
            .Caption = QStringLiteral("Internett"),
            .FrameName = QStringLiteral("fraInternetVareKategori1"),
            .Create = [form](QWidget* page) {
                // The page must already have a box layout, for the cast is unchecked. Index 0 puts
                // the frame above what the layout holds, and stretch 1 lets it take the spare
                // height.
                auto* frame = CreateFrame<TfraInternetVareKategori>(page);
                static_cast<QBoxLayout*>(page->layout())->insertWidget(0, frame, 1); // over the sub-pages
                // With the form as context object, the connection ends when either the frame or
                // the form is destroyed, so the lambda cannot run on a form that is gone.
                QObject::connect(frame, &TfraInternetVareKategori::Changed, form, [form] {
                    // Only a browsing data set with a row is put in edit mode. One already in edit
                    // or insert keeps its state, so a second changed choice in the same edit does
                    // nothing more.
                    if (form->Vare->Active() && !form->Vare->IsEmpty() && form->Vare->State() == TDataSetState::dsBrowse)
                        form->Vare->Edit();
                });
                return frame;
            },
            .Load = [form](QWidget* frame, const QVariant& vaId) {
                // The categories and the sub-pages below them are two separate widgets filled from
                // one key; both must be loaded, or they would show different articles.
                static_cast<TfraInternetVareKategori*>(frame)->Execute(vaId.toString());
                form->pcInternett->ShowInternetType(vaId.toString());
            },
            .Save = [](QWidget* frame) { static_cast<TfraInternetVareKategori*>(frame)->Save(); },
            .Cancel = [form](QWidget* frame) {
                // Cancel is given no key either, so it is read from the article's data set, and
                // both widgets are loaded again as in Load.
                const QString vaId = form->Vare->FieldByName(QStringLiteral("Va_ID"))->AsString();
                static_cast<TfraInternetVareKategori*>(frame)->Execute(vaId);
                form->pcInternett->ShowInternetType(vaId);
            }};
}

TRecordPage KonkurrentPage(TVareForm*)
{
    // A frame that needs only the key: it is given no data set and takes no part in saving or
    // cancelling.
    return {.Page = QStringLiteral("tsKonkurrentAnalyse"),
            .Caption = QStringLiteral("Konkurrentpris"),
            .FrameName = QStringLiteral("fraKonkurrentAnalyseFrame"),
            .Create = [](QWidget* page) { return CreateFrame<TfraKonkurrentAnalyseFrame>(page); },
            .Load = [](QWidget* frame, const QVariant& vaId) { static_cast<TfraKonkurrentAnalyseFrame*>(frame)->Execute(vaId.toString()); }};
}

TRecordPage DelvarePage(TVareForm* form)
{
    // There is no Load, because SetMaster gives the frame the article's data set once, when it is
    // made. FreeOnLeave has the frame deleted on leaving, so pointers to its qryDelvare must not
    // be kept past that. Save brings the list out of a pending row edit, so that a half-entered
    // component is settled along with the article.
    return {.Page = QStringLiteral("tsDelVare"),
            .Caption = QStringLiteral("Undervare"),
            .FrameName = QStringLiteral("fraDelvare"),
            .Create = [form](QWidget* page) { auto* f = CreateFrame<TfraDelvare>(page); f->SetMaster(form->Vare); return f; },
            .FreeOnLeave = true,
            .Save = [](QWidget* f) { static_cast<TfraDelvare*>(f)->qryDelvare->CheckBrowseMode(); }};
}

namespace {

// A page whose frame edits rows of the shown article, saved and cancelled with it.
template <typename TFrame>
TRecordPage ArticleRowsPage(TVareForm* form, const char* page, const QString& caption, const char* frameName)
{
    // TFrame must offer Execute with a data set and a key field, Save and CancelChanges; a class
    // without them fails to compile here. Load ignores the key it is given, since the frame finds
    // the article through the data set and Va_Id.
    return {.Page = QString::fromLatin1(page),
            .Caption = caption,
            .FrameName = QString::fromLatin1(frameName),
            .Create = [](QWidget* p) { return CreateFrame<TFrame>(p); },
            .Load = [form](QWidget* f, const QVariant&) { static_cast<TFrame*>(f)->Execute(form->Vare, QStringLiteral("Va_Id")); },
            .Save = [](QWidget* f) { static_cast<TFrame*>(f)->Save(); },
            .Cancel = [](QWidget* f) { static_cast<TFrame*>(f)->CancelChanges(); }};
}

} // namespace

TRecordPage DimensjonerPage(TVareForm* form)
{
    // The page name is also one of those for which TVareFormKommandoer hides its row actions, so
    // it must be changed in both places.
    return ArticleRowsPage<TfraVaredimensjoner>(form, "tsDimensjoner", QStringLiteral("Mål"), "fraVaredimensjonerFrame");
}

TRecordPage AlternativForpakningPage(TVareForm* form)
{
    // Like the measures page, this one saves its rows through the frame's own Save and is listed
    // by name among the pages without row actions.
    return ArticleRowsPage<TfraAlternativForpakning>(form, "tsAlternativForpakning", QStringLiteral("Alternativ Forpakning"),
                                                     "fraAlternativForpakning");
}

TRecordPage RelasjonPage(TVareForm* form)
{
    // The page name and the frame's class are both checked in TVareFormKommandoer::PageLoaded,
    // which points the row actions at this frame's list.
    return {.Page = QStringLiteral("tsRelasjon"),
            .Caption = QStringLiteral("Relasjon"),
            .FrameName = QStringLiteral("fraVarerelasjon"),
            .Create = [form](QWidget* page) {
                // Master data set, key field and owner are all set here because the row has no
                // Load to do it later. As the frame is freed on leaving, the wiring is done anew
                // for each new frame.
                auto* f = CreateFrame<TfraVarerelasjon>(page);
                f->SetMasterSource(form->Vare);
                f->SetMasterField(QStringLiteral("Va_ID"));
                f->OwnerForm = form;
                return f;
            },
            .FreeOnLeave = true,
            .Save = [](QWidget* f) { static_cast<TfraVarerelasjon*>(f)->qryVareRelasjonFra->CheckBrowseMode(); }};
}

TRecordPage KampanjePage(TVareForm* form)
{
    return {.Page = QStringLiteral("tsVareKampanje"),
            .Caption = QStringLiteral("Kampanje m.m"),
            .FrameName = QStringLiteral("pcKampanjeOgPrisEffekt"),
            .Create = [form](QWidget* page) {
                // The host is given the tab widget, not the campaign form inside it. That is why
                // Load searches with findChild, which also looks below the direct children; a cast
                // of the frame itself would be wrong. The search result is used unchecked, so the
                // campaign form must be made here.
                auto* tabs = new QTabWidget(page);
                tabs->setTabPosition(QTabWidget::West);
                auto* campaign = CreateForm<TfrmVareKampanje>(tabs);
                // The campaign form is bound to the article's data set at once, while the key
                // comes later through Load.
                campaign->BindArticle(form->Vare);
                tabs->addTab(campaign, QStringLiteral("Kampanje"));
                return tabs;
            },
            .Load = [](QWidget* f, const QVariant& vaId) { f->findChild<TfrmVareKampanje*>()->Execute(vaId.toString()); }};
}

TRecordPage HvemHarKjoptPage(TVareForm* form)
{
    // The frame gets both possible masters when it is made, and Load only chooses between them.
    // The choice is made in Load because the window can turn between article and product after the
    // frame exists.
    return {.Page = QStringLiteral("tsHvemHarKjopt"),
            .Caption = QStringLiteral("Hvem har kjøpt"),
            .FrameName = QStringLiteral("fraHvemHarKjopt"),
            .Create = [form](QWidget* page) { auto* f = CreateFrame<TfraHvemHarKjopt>(page); f->SetMasters(form->Vare, form->qryProdukt); return f; },
            .Load = [form](QWidget* f, const QVariant&) { static_cast<TfraHvemHarKjopt*>(f)->SetProduktMode(form->ProductSide()); },
            .FreeOnLeave = true};
}

// The document page is made first when it has not been visited, bound as its own visit binds it.
TRecordPage PrislappPage(TVareForm* form)
{
    // Offered is worked out when this function is called, so the part must be registered before
    // the page rows are built. The class is reached by its registered name and an interface, and
    // this file needs no header of it.
    return {.Page = QStringLiteral("tsPrislappInfo"),
            .Caption = QStringLiteral("Prislappinformasjon"),
            .FrameName = QStringLiteral("fraPrislappArkiv"),
            // Without the documents area the page is not offered.
            .Offered = TPartRegistry::Contains(QStringLiteral("TfraPrislappArkiv")),
            .Create = [](QWidget* page) { return TPartRegistry::Create(QStringLiteral("TfraPrislappArkiv"), page); },
            .Load = [form](QWidget* frame, const QVariant& vaId) {
                // A cast to a reference throws std::bad_cast when the registered part lacks the
                // interface, so a wrong registration shows at once instead of as a null pointer
                // further on.
                auto& archive = dynamic_cast<IPriceLabelArchive&>(*frame);
                archive.SetVa_ID(vaId.toString());
                const QString documents = QStringLiteral("tsVaredokument");
                // Frame gives null until the page has been made. Only a page made here is bound
                // here; one that exists keeps the owner it already has.
                if (!form->BottomPages->Frame(documents)) {
                    form->BottomPages->MakePage(documents);
                    if (auto* info = qobject_cast<TfrmDocumentInfo*>(form->BottomPages->Frame(documents)))
                        BindDocumentInfo(form, info, vaId);
                }
                // The frame is looked up again because MakePage may just have made it. The key,
                // the archive and the preview setting are all handed over before Execute, which
                // comes last so that it runs with them in place.
                archive.SetDocumentArcive(qobject_cast<TfrmDocumentInfo*>(form->BottomPages->Frame(documents)));
                archive.SetPreview(false);
                archive.Execute();
            }};
}

} // namespace ostrel::articles
