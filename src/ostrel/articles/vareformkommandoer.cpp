/*
 * Adds the article window's menus, buttons and row actions and carries out what they start. The
 * constructor builds the controls into the form's layouts and connects them; after that everything
 * runs from signals. Commands on the article take its key from VaId and do nothing when it is
 * empty, and those that may change the article elsewhere refresh it afterwards, but only while it
 * is being browsed. The row actions share one pointer, FActionsDataSet, which SetActionsDataSet
 * moves as the lower pages are loaded and clears when the data set is destroyed.
 */
#include "vareformkommandoer.h"

#include "tfrmmottakutleveringinfo.h"
#include "tfrmvaremarked.h"
#include "tfrmvareplakat.h"
#include "tfravarerelasjon.h"
#include "tvareform.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "vareinternettsider.h"
#include "ui_tvareform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowregistry.h"
#include "core/statements.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QFormLayout>
#include <QPushButton>
#include <QTabWidget>

using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

// Counts the rules first, so the user can be told how many will go, or that there are none.
const TStatement kDistributionRules{{.Name = "TVareForm.Distribusjonsregler",
                                     .SQL = "select count(*) from Distribusjonsregel where Dr_Va_ID = :Va",
                                     .Params = {{"Va", TParamType::Text}}}};
// The condition must match that of the count above, or the number in the question would not be the
// number deleted.
const TStatement kRemoveDistributionRules{{.Name = "TVareForm.FjernDistribusjonsregler",
                                           .SQL = "delete from Distribusjonsregel where Dr_Va_ID = :Va",
                                           .Params = {{"Va", TParamType::Text}}}};
// The mark is nothing but a new change time on the article, taken from the database server's clock
// and not from the workstation's.
const TStatement kMarkForExport{{.Name = "TVareForm.MerkForEksport",
                                 .SQL = "update Vare set Va_UpdDato = localtimestamp where Va_ID = :Va",
                                 .Params = {{"Va", TParamType::Text}}}};

// The object name lets other code find the action by name. Without a hint the tool tip repeats the
// caption, while the status tip stays empty: "Vis produsent" has a tool tip but no status text.
QAction* Command(QMenu* menu, const char* name, const QString& text, const QString& hint = QString())
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint.isEmpty() ? text : hint);
    a->setStatusTip(hint);
    return a;
}

// Tells whether a window class is present in this program, so that commands for absent areas can
// be hidden instead of failing when chosen.
bool Registered(const QString& className)
{
    return TWindowRegistry::Contains(className);
}

} // namespace

// The form is the QObject parent, so this object is deleted with it and FForm stays valid for as
// long as the commands can run.
TVareFormKommandoer::TVareFormKommandoer(TVareForm* form) : QObject(form), FForm(form)
{
    setObjectName(QStringLiteral("VareFormKommandoer"));
    dxbmVare = new QMenuBar(form);
    dxbmVare->setObjectName(QStringLiteral("dxbmVare"));
    // Index 0 puts the menu bar above everything the form's layout already holds.
    form->ui->layVareForm->insertWidget(0, dxbmVare);
    dxsiFunksjoner = dxbmVare->addMenu(QStringLiteral("Funksjoner"));
    dxsiFunksjoner->setObjectName(QStringLiteral("dxsiFunksjoner"));
    dxBtnPrislapper = Command(dxsiFunksjoner, "dxBtnPrislapper", QStringLiteral("Prislapper..."), QStringLiteral("Prislapper"));
    dxBtnVareplakat = Command(dxsiFunksjoner, "dxBtnVareplakat", QStringLiteral("Plakat/Diverse..."),
                              QStringLiteral("Plakat/Diverse vareinfo"));
    btnFjernDistribusjonsregler = Command(dxsiFunksjoner, "btnFjernDistribusjonsregler",
                                          QStringLiteral("Fjern distribusjonsregler (faktorer) for denne vare"),
                                          QStringLiteral("Fjerner alle regler for kun denne varen"));

    // One menu serves all five lookups below. Its entries do not depend on which of them was
    // clicked; the lookup only decides where the menu opens.
    AndreRegistrePopupMenu = new QMenu(form);
    AndreRegistrePopupMenu->setObjectName(QStringLiteral("AndreRegistrePopupMenu"));
    pmiVisProdusent = Command(AndreRegistrePopupMenu, "pmiVisProdusent", QStringLiteral("Vis produsent"));
    Visleverandrer1 = Command(AndreRegistrePopupMenu, "Visleverandrer1", QStringLiteral("Vis leverandører"),
                              QStringLiteral("Åpner leverandørvinduet, og viser leverandøren knyttet til varen"));
    Visbetaling1 = Command(AndreRegistrePopupMenu, "Visbetaling1", QStringLiteral("Vis betalingsbetingelser"),
                           QStringLiteral("Åpner vinduet for betalingsbetingelser, og viser betalingsbetingelsen knyttet til varen"));
    Visleveringsbetingelser1 =
        Command(AndreRegistrePopupMenu, "Visleveringsbetingelser1", QStringLiteral("Vis leveringsbetingelser"),
                QStringLiteral("Åpner vinduet for leveringsbetingelser, og viser leveringsbetingelsen knyttet til varen"));
    Visvaregrupper1 = Command(AndreRegistrePopupMenu, "Visvaregrupper1", QStringLiteral("Vis varegrupper"),
                              QStringLiteral("Åpner vinduet for varegrupper, og viser varegruppen knyttet til varen"));
    for (QComboBox* lookup : std::initializer_list<QComboBox*>{form->ui->cbVa_Le_ID, form->ui->cbVa_Produsent_Le_ID, form->ui->cbVa_Bb_ID, form->ui->cbVa_Lb_ID,
                              form->ui->cbVa_Vg_ID}) {
        // Qt sends customContextMenuRequested only under this policy; without it the combo box
        // would handle the right click itself.
        lookup->setContextMenuPolicy(Qt::CustomContextMenu);
        // The lookup is captured by value, since the loop variable is gone when the signal comes.
        // The position is in the lookup's own coordinates and must be turned into screen
        // coordinates for popup.
        connect(lookup, &QWidget::customContextMenuRequested, this, [this, lookup](const QPoint& pos) {
            UpdateVisibility();
            AndreRegistrePopupMenu->popup(lookup->mapToGlobal(pos));
        });
    }

    pmVaremerke = new QMenu(form);
    pmVaremerke->setObjectName(QStringLiteral("pmVaremerke"));
    pmiRedigerVaremerker = Command(pmVaremerke, "pmiRedigerVaremerker", QStringLiteral("Rediger varemerker"));
    // The brand lookup gets a menu of its own, for its entry edits the register and does not
    // follow the article's value.
    form->ui->cbVa_Vme_ID->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->ui->cbVa_Vme_ID, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UpdateVisibility();
        pmVaremerke->popup(FForm->ui->cbVa_Vme_ID->mapToGlobal(pos));
    });

    btnExportFlag = new QPushButton(QStringLiteral("Eksporter"), form);
    btnExportFlag->setObjectName(QStringLiteral("btnExportFlag"));
    btnExportFlag->setToolTip(QStringLiteral("Trykk på forå markere denne varen for ny eksport til eksterne system."));
    form->ui->layVaId->addWidget(btnExportFlag);
    tbtnMottakUtlevInfo = new QPushButton(QStringLiteral("Ankomst:"), form);
    tbtnMottakUtlevInfo->setObjectName(QStringLiteral("tbtnMottakUtlevInfo"));
    form->ui->layVaId->addWidget(tbtnMottakUtlevInfo);
    btnVareMarked = new QPushButton(QStringLiteral("Marked..."), form);
    btnVareMarked->setObjectName(QStringLiteral("btnVareMarked"));
    form->ui->layVaId->addWidget(btnVareMarked);
    // The customs tariff numbers from the integrated catalogue, where the installation keeps it.
    btnTolltariffnummer = new QPushButton(QStringLiteral("Tolltariffnr..."), form);
    btnTolltariffnummer->setObjectName(QStringLiteral("btnTolltariffnummer"));
    // Decided once, when the window is built. The null test stands first because the last
    // condition calls through dmDataModul, and the part must be registered or there would be no
    // dialog to open.
    btnTolltariffnummer->setVisible(dmDataModul && TPartRegistry::Contains(QStringLiteral("TfrmVaretolltariffnummer2")) &&
                                    dmDataModul->UseIntegratedCustomsTariff());
    form->ui->layVaId->addWidget(btnTolltariffnummer);
    SpeedButton2 = new QPushButton(QStringLiteral("Slett katalog..."), form);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Setter alle katalogsider til blank"));
    // The button lies among the internet pages, not beside the others, and the empty label keeps
    // it in the field column. The layout must exist already, so form->pcInternett has to be made
    // before this object.
    form->pcInternett->layAnnet->addRow(QString(), SpeedButton2);
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SlettKatalog(); }));

    // The actions start hidden because no page has offered a data set yet; SetActionsDataSet is
    // what shows them. They sit directly on the menu bar, not in a menu.
    const auto datasetAction = [this](const char* name, const QString& caption, const QString& hint) {
        auto* a = dxbmVare->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setVisible(false);
        return a;
    };
    actiNew = datasetAction("actiNew", QStringLiteral("&Ny"), QStringLiteral("Ny post"));
    actiDelete = datasetAction("actiDelete", QStringLiteral("&Slett"), QStringLiteral("Slett"));
    actiFirst = datasetAction("actiFirst", QStringLiteral("&Første"), QStringLiteral("Gå til første"));
    actiLast = datasetAction("actiLast", QStringLiteral("&Siste"), QStringLiteral("Gå til siste"));
    // The data set is looked up when the action runs, not when it is connected, so one connection
    // serves every list. A row under edit is settled before the new one is appended.
    connect(actiNew, &QAction::triggered, this, Guarded([this] {
                if (FActionsDataSet && FActionsDataSet->Active()) {
                    FActionsDataSet->CheckBrowseMode();
                    FActionsDataSet->Append();
                }
            }));
    connect(actiDelete, &QAction::triggered, this, Guarded([this] {
                // The null test comes first, as there may be no current list, and an empty one has
                // no row to delete.
                if (!FActionsDataSet || !FActionsDataSet->Active() || FActionsDataSet->IsEmpty())
                    return;
                // A row still being inserted is not stored yet, so it is dropped with Cancel and
                // without a question. Only a stored row goes on to the confirmation, where No is
                // the preset answer.
                if (FActionsDataSet->State() == TDataSetState::dsInsert) {
                    FActionsDataSet->Cancel();
                    return;
                }
                if (Confirm(QStringLiteral("Vil du slette denne posten?"), TModalResult::mrNo))
                    FActionsDataSet->Delete();
            }));
    // Moving away from a row under edit is preceded by CheckBrowseMode, so the edit is settled on
    // its own row before the position changes.
    connect(actiFirst, &QAction::triggered, this, Guarded([this] {
                if (FActionsDataSet && FActionsDataSet->Active()) {
                    FActionsDataSet->CheckBrowseMode();
                    FActionsDataSet->First();
                }
            }));
    connect(actiLast, &QAction::triggered, this, Guarded([this] {
                if (FActionsDataSet && FActionsDataSet->Active()) {
                    FActionsDataSet->CheckBrowseMode();
                    FActionsDataSet->Last();
                }
            }));
    // The host tells of each loaded page by name, and the name decides whether the row actions are
    // shown, moved or left alone.
    connect(form->BottomPages, &TRecordPageHost::PageLoaded, this,
            [this](const QString& page, QWidget* frame) { PageLoaded(page, frame); });
    // The rule frame says itself which of its lists (articles or article groups) the actions
    // act on, when it loads and when the user turns to the other list. The frame belongs to the
    // customers area: it is reached through its interface, its class is not seen here.
    connect(form->BottomPages, &TRecordPageHost::FrameMade, this, [this](const QString&, QWidget* frame) {
        // For a frame without the interface the cast gives null and nothing is connected. This
        // hangs on FrameMade, not PageLoaded, so the connection is made with the frame and is not
        // repeated by later loads.
        if (auto* lists = dynamic_cast<IDetailListSource*>(frame))
            lists->ConnectDetailListChanged(this, [this](TDataSet* d) { SetActionsDataSet(d); });
    });

    // Visibility is worked out again just before the menu opens, so it follows the registry as it
    // is then.
    connect(dxsiFunksjoner, &QMenu::aboutToShow, this, [this] { UpdateVisibility(); });
    connect(dxBtnPrislapper, &QAction::triggered, this, Guarded([this] {
                // If no window came back, the cast of a null pointer is null as well, and the
                // command ends without a call.
                TfrmGenericMDIForm* labels = TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmPrislapp"));
                // The price-label window takes the article when it is one.
                if (auto* target = dynamic_cast<IExecuteByKey*>(labels))
                    target->Execute(VaId());
            }));
    connect(btnFjernDistribusjonsregler, &QAction::triggered, this, Guarded([this] { FjernDistribusjonsregler(); }));
    connect(dxBtnVareplakat, &QAction::triggered, this, Guarded([this] { VisVareplakat(); }));
    connect(btnVareMarked, &QPushButton::clicked, this, Guarded([this] { VisVareMarked(); }));
    connect(btnTolltariffnummer, &QPushButton::clicked, this, Guarded([this] { VisTolltariffnummer(); }));
    // Makes one handler for each supplier field. Only the pointer to the field name is kept, so
    // the argument must be a string literal or something that lives as long. The value is read on
    // the click, and an article without that supplier opens nothing.
    const auto locateSupplier = [this](const char* field) {
        return Guarded([this, field] {
            const QVariant id = FForm->Vare->FieldByName(QString::fromLatin1(field))->Value();
            if (!id.isNull())
                TApplicationContext::Instance().MDILocate(QStringLiteral("TLeverandorForm"), id);
        });
    };
    // Producer and supplier are two fields of the article that point into the same register, so
    // both entries open the same window.
    connect(pmiVisProdusent, &QAction::triggered, this, locateSupplier("Va_Produsent_Le_ID"));
    connect(Visleverandrer1, &QAction::triggered, this, locateSupplier("Va_Le_ID"));
    // This and the next two entries differ only in their arguments: the settings page, its key
    // field, the article's field holding that key, and the text shown when the list there is being
    // edited.
    connect(Visbetaling1, &QAction::triggered, this, Guarded([this] {
                VisInnstillingSide(QStringLiteral("tsConditions"), QStringLiteral("Bb_ID"), QStringLiteral("Va_Bb_ID"),
                                   QStringLiteral("Kan ikke bytte betalingsbetingelse, fordi du holder på å legge til eller endre."));
            }));
    connect(Visleveringsbetingelser1, &QAction::triggered, this, Guarded([this] {
                VisInnstillingSide(QStringLiteral("tsDeliveranceConditions"), QStringLiteral("Lb_ID"), QStringLiteral("Va_Lb_ID"),
                                   QStringLiteral("Kan ikke bytte leveringsbetingelse, fordi du holder på å legge til eller endre."));
            }));
    connect(Visvaregrupper1, &QAction::triggered, this, Guarded([this] {
                VisInnstillingSide(QStringLiteral("tsCommodity"), QStringLiteral("Vg_ID"), QStringLiteral("Va_Vg_ID"),
                                   QStringLiteral("Kan ikke bytte varegruppe, fordi du holder på å legge til eller endre."));
            }));
    connect(pmiRedigerVaremerker, &QAction::triggered, this, Guarded([this] {
                TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmVaremerke"));
                ostrel::lookups::TablesChanged({QStringLiteral("Varemerke")}); // the brands read again
            }));
    connect(btnExportFlag, &QPushButton::clicked, this, Guarded([this] { MerkForEksport(); }));
    connect(tbtnMottakUtlevInfo, &QPushButton::clicked, this, Guarded([this] {
                if (VaId().isEmpty())
                    return;
                // The dialog is made without a parent, so the unique_ptr alone owns it and deletes
                // it when Execute returns or throws.
                std::unique_ptr<TfrmMottakUtleveringInfo> info(CreateForm<TfrmMottakUtleveringInfo>());
                info->Execute(VaId());
            }));
    // Sets the first state of the entries, before any menu has been opened.
    UpdateVisibility();
}

// An empty string stands for both a closed data set and one without rows, so callers need a single
// test. The Active test comes first, and the field is read only when there is a row to read from.
QString TVareFormKommandoer::VaId() const
{
    TDataSet* vare = FForm->Vare;
    return vare->Active() && !vare->IsEmpty() ? vare->FieldByName(QStringLiteral("Va_ID"))->AsString() : QString();
}

// Called once from the constructor and again before each of the three menus opens. It only shows
// or hides entries; what each of them does is fixed by the constructor.
void TVareFormKommandoer::UpdateVisibility()
{
    dxBtnPrislapper->setVisible(Registered(QStringLiteral("TfrmPrislapp")));
    pmiVisProdusent->setVisible(Registered(QStringLiteral("TLeverandorForm")));
    Visleverandrer1->setVisible(Registered(QStringLiteral("TLeverandorForm")));
    // The settings window is the administrators'.
    const bool settings = Registered(QStringLiteral("TInnstillForm")) && TApplicationContext::LoggedInAsAdministrator();
    for (QAction* a : {Visbetaling1, Visleveringsbetingelser1, Visvaregrupper1})
        a->setVisible(settings);
    pmiRedigerVaremerker->setVisible(Registered(QStringLiteral("TfrmVaremerke")));
}

void TVareFormKommandoer::FjernDistribusjonsregler()
{
    const QString va = VaId();
    if (va.isEmpty())
        return;
    // With three rules count is 3 and the question says "alle (3)"; with none the method raises
    // before anything is asked.
    const int count = kDistributionRules.Value({{QStringLiteral("Va"), va}})
                          .toInt();
    if (count < 1)
        throw Exception(QStringLiteral("Det er ingen distribusjonsregler på denne varen."));
    // No is the preset answer, and whatever is not Yes, such as a closed dialog, leaves the rules
    // in place.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Er du sikker på at du vil fjerne alle (%1) distribusjonsregler for denne varen?").arg(count),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // The rules are deleted by article and not by the rows counted, so one added while the
    // question stood open goes too.
    kRemoveDistributionRules.Exec({{QStringLiteral("Va"), va}});
}

void TVareFormKommandoer::VisVareplakat()
{
    const QString va = VaId();
    if (va.isEmpty())
        return;
    // The result is kept outside the inner block so that the dialog is already destroyed when the
    // article is read again.
    bool saved = false;
    {
        std::unique_ptr<TfrmVarePlakat> plakat(CreateForm<TfrmVarePlakat>());
        saved = plakat->Execute(va, false);
    }
    // Refreshing in the middle of an edit or insert would interfere with what the user has typed,
    // so the new values are then not fetched here.
    if (saved && FForm->Vare->State() == TDataSetState::dsBrowse)
        FForm->Vare->Refresh();
}

void TVareFormKommandoer::VisTolltariffnummer()
{
    const QString va = VaId();
    if (va.isEmpty())
        return;
    // The dialog has FForm as parent but is owned by the unique_ptr. Deleting it also takes it off
    // the parent's list of children, so it is not deleted twice.
    std::unique_ptr<QWidget> made(TPartRegistry::Create(QStringLiteral("TfrmVaretolltariffnummer2"), FForm));
    // The registry hands out a plain QWidget, so the interface is found with a cast at run time.
    // If the part is absent or of another kind the command ends quietly, and made deletes the
    // widget.
    auto* dialog = dynamic_cast<ICustomsTariffDialog*>(made.get());
    if (!dialog)
        return;
    // The article and its country of origin must be set before ShowDialog, which runs with them.
    dialog->SetVa_ID(va);
    dialog->SetOriginatingCountry(FForm->Vare->FieldByName(QStringLiteral("Va_La_Id"))->AsString());
    // The rates reach the article's duty and cost prices.
    if (dialog->ShowDialog() && FForm->Vare->State() == TDataSetState::dsBrowse)
        FForm->Vare->Refresh();
}

void TVareFormKommandoer::VisVareMarked()
{
    const QString va = VaId();
    if (va.isEmpty())
        return;
    {
        // Execute's outcome is not used here, so the refresh below follows every visit to the
        // dialog, unlike the poster, where it needs a save.
        std::unique_ptr<TfrmVareMarked> marked(CreateForm<TfrmVareMarked>());
        marked->Execute(va);
    }
    // The markets carry the article's change stamp.
    if (FForm->Vare->State() == TDataSetState::dsBrowse)
        FForm->Vare->Refresh();
}

void TVareFormKommandoer::MerkForEksport()
{
    const QString va = VaId();
    if (va.isEmpty())
        return;
    // The stamp is written by a statement of its own and not through the article's data set, so
    // the article is not put in edit mode.
    kMarkForExport.Exec({{QStringLiteral("Va"), va}});
}

void TVareFormKommandoer::PageLoaded(const QString& page, QWidget* frame)
{
    // Pages whose frames keep their rows with the article, or show no rows, hide the actions;
    // the component and relation lists take them; every other page leaves them as they were.
    static const QStringList hiding{QStringLiteral("BeholdningTabSheet"), QStringLiteral("StatistikkTabSheet"),
                                    QStringLiteral("BildeTabSheet"),      QStringLiteral("BeskrivelseTabSheet"),
                                    QStringLiteral("InternettTabSheet"),  QStringLiteral("tsAttributter"),
                                    QStringLiteral("tsLeverandor"),       QStringLiteral("tsDimensjoner"),
                                    QStringLiteral("tsAlternativForpakning")};
    // A component page whose frame lacks the named data set gives null here, which hides the
    // actions. Without a frame none of the branches applies, and the actions stay as they are.
    if (page == QLatin1String("tsDelVare") && frame)
        SetActionsDataSet(frame->findChild<TDataSet*>(QStringLiteral("qryDelvare")));
    else if (auto* relations = page == QLatin1String("tsRelasjon") ? qobject_cast<TfraVarerelasjon*>(frame) : nullptr) {
        // The list is set at once, so the actions work before the user has entered either list.
        // PageLoaded can come several times for one frame; UniqueConnection then keeps ListEntered
        // from being connected again. It needs a member function as receiver and would not work
        // with a lambda.
        SetActionsDataSet(relations->qryVareRelasjonFra);
        // Each of the two lists takes the actions over when the user enters it.
        connect(relations, &TfraVarerelasjon::ListEntered, this, &TVareFormKommandoer::SetActionsDataSet, Qt::UniqueConnection);
    }
    else if (hiding.contains(page))
        SetActionsDataSet(nullptr);
}

// The single place where the current list changes. Null is a valid argument and means that no list
// is offered; the pointer and the visibility of the four actions are always changed together.
void TVareFormKommandoer::SetActionsDataSet(TDataSet* dataSet)
{
    // The old list must be let go first. Suppose the component list gives way to the relation list
    // and its frame is freed afterwards: its destroyed signal would otherwise clear the pointer to
    // the relation list and hide the actions that now belong to it.
    if (FActionsDataSet)
        disconnect(FActionsDataSet, &QObject::destroyed, this, nullptr);
    FActionsDataSet = dataSet;
    // A page's frame that is freed takes its rows with it.
    if (dataSet)
        connect(dataSet, &QObject::destroyed, this, [this] {
            // The object is already being torn down when this signal comes, so the handler must
            // only forget the pointer and must not call the data set.
            FActionsDataSet = nullptr;
            for (QAction* a : {actiNew, actiDelete, actiFirst, actiLast})
                a->setVisible(false);
        });
    // Reached for null as well, which is how PageLoaded hides the actions.
    for (QAction* a : {actiNew, actiDelete, actiFirst, actiLast})
        a->setVisible(dataSet != nullptr);
}

void TVareFormKommandoer::SlettKatalog()
{
    // This concerns the whole article table and not just the shown article, so the question comes
    // before anything else and No is the preset answer.
    if (!Confirm(QStringLiteral("Vil du sette katalogside til blank på alle varer?"), TModalResult::mrNo))
        return;
    // Through the data module's runner, which retries a failed write and shows the failure itself.
    if (dmDataModul->PerformSQL(QStringLiteral("update Vare set Va_Katalogside = '' where coalesce(Va_Katalogside, '') <> ''"), false) == -1) {
        ShowError(QStringLiteral("En feil oppstod under oppdatering"));
        return;
    }
    ShowInformation(QStringLiteral("Oppdatering fullført"));
    // The shown article may be among those changed, so it is read again if there is one and it is
    // not being edited.
    if (FForm->Vare->Active() && FForm->Vare->State() == TDataSetState::dsBrowse && !FForm->Vare->IsEmpty())
        FForm->Vare->Refresh();
}

// For the article group the arguments are tsCommodity, Vg_ID and Va_Vg_ID: the settings window
// opens on tsCommodity, and the list holding Vg_ID moves to the value in the article's Va_Vg_ID.
void TVareFormKommandoer::VisInnstillingSide(const QString& page, const QString& keyField, const QString& articleField,
                                             const QString& busyText)
{
    TfrmGenericMDIForm* settings = TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TInnstillForm"));
    if (!settings)
        return;
    // Both are found by object name, so renaming them in the settings window breaks this link
    // without a compile error. If either is not found, the window stays open on the page it
    // already shows.
    auto* pages = settings->findChild<QTabWidget*>(QStringLiteral("pcMain"));
    QWidget* target = settings->findChild<QWidget*>(page);
    if (!pages || !target)
        return;
    // The page must be brought forward before its data sets are searched, since a page never shown
    // may not have any yet.
    pages->setCurrentWidget(target);
    // The register's list on that page (made when the page is first shown).
    for (TDataSet* d : target->findChildren<TDataSet*>()) {
        // Closed data sets and those without the key field are passed over, and the first that
        // fits is the only one used. If none fits, the page is still shown, just not moved to the
        // article's value.
        if (!d->Active() || !d->FindField(keyField))
            continue;
        // A list in edit or insert is left on its row, for moving it would disturb the user's
        // unfinished work there; the text passed in by the caller explains why nothing moved.
        if (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert) {
            ShowInformation(busyText);
            return;
        }
        // The article's value is read only now, from the row shown at this moment. The result of
        // Locate is not tested, so a key that is not in the list gives no message.
        d->Locate(keyField, FForm->Vare->FieldByName(articleField)->Value());
        return;
    }
}
