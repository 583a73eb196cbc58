#include "commandtable.h"

#include <QHash>
#include <QSet>

namespace ostrel::shell {

using K = TCommandKind;

const QList<TCommandDef>& CommandTable()
{
    static const QList<TCommandDef> table = {
    {"actiEditCut", "&Klipp ut", "Ctrl+X", K::Builtin, nullptr},
    {"actiEditCopy", "&Kopier", "Ctrl+C", K::Builtin, nullptr},
    {"actiEditPaste", "&Lim inn", "Ctrl+V", K::Builtin, nullptr},
    {"actiFind", "&Søk", "Ctrl+F", K::Own, "TKatalogForm"},
    {"actiCopyRecord", "Kopier post", "", K::Builtin, nullptr},
    {"actiRefresh", "Les på nytt", "F5", K::Builtin, nullptr},
    {"actiPrint", "Sk&riv ut", "Ctrl+P", K::Builtin, nullptr},
    {"actiTileHoriz", "Ordre horisontalt", "", K::Builtin, nullptr},
    {"actiTileVert", "Ordre &vertikalt", "", K::Builtin, nullptr},
    {"actiMinimizeAll", "&Minimer alle", "", K::Builtin, nullptr},
    {"actiClose", "&Lukk vindu", "", K::Builtin, nullptr},
    {"actiNew", "&Ny", "Ctrl+N", K::Builtin, nullptr},
    {"actiSave", "&Lagre", "Ctrl+S", K::Builtin, nullptr},
    {"actiAbort", "Avbryt", "Esc", K::Builtin, nullptr},
    {"actiDelete", "Slett", "Ctrl+D", K::Builtin, nullptr},
    {"actiPrior", "Forrige", "PgUp", K::Builtin, nullptr},
    {"actiNext", "Neste", "PgDn", K::Builtin, nullptr},
    {"actiKunde", "Kunder", "F2", K::Tab, "TKundeForm"},
    {"actiVare", "Varer", "F4", K::Tab, "TVareForm"},
    {"actiOrdre", "Ordrer", "F6", K::Tab, "TOrdreForm"},
    {"actiFirst", "Første", "Ctrl+PgUp", K::Builtin, nullptr},
    {"actiLast", "Siste", "Ctrl+PgDn", K::Builtin, nullptr},
    {"actiVendor", "Leverandører", "F3", K::Tab, "TLeverandorForm"},
    {"actiBestilling", "Bestilling", "", K::Tab, "TBestillingForm"},
    {"actiBestillingsforslag", "Bestillingsforslag", "", K::Tab, "TBestForslagForm"},
    {"actiInternetImport", "Import fra Internett butikkene...", "", K::Disabled, nullptr},
    {"actiNewWindow", "Nytt vindu", "", K::Builtin, nullptr},
    {"actiInternetEksport", "Eksport til Internett butikkene...", "", K::Disabled, nullptr},
    {"actiOpenInternet", "Gå til Internett butikken", "", K::Own, nullptr},
    {"actiMailToKalvani", "Send support e-post til Kalvani...", "", K::Own, nullptr},
    {"actiAapningstid", "actiAapningstid", "", K::Disabled, nullptr},
    {"actiEditReports", "Rediger rapporter", "", K::Modal, "TfrmRapport"},
    {"actiKampanje", "Kampanje", "", K::Tab, "TKampanjeForm"},
    {"actiAppointments", "Avtalebok", "", K::Disabled, nullptr},
    {"actiButikkdataImport", "Import Z", "", K::Disabled, nullptr},
    {"actiSecurity", "Tilgangskontroll", "", K::Disabled, nullptr},
    {"actiQueryAnalyzer", "Query Analyzer", "", K::Tab, "TfrmQueryAnalyzer"},
    {"actiVelgReol", "Tildeling av lokasjon", "", K::Tab, "TVelgReolForm"},
    {"actiReolSok", "Søk på reol...", "", K::Modal, "TfrmReolSok"},
    {"actiStrekkodeTest", "Test av strekkoder...", "", K::Modal, "TfrmStrekkodeTest"},
    {"actiUtgaaendeVarerStatistikk", "Utgående varestatistikk fra et lager", "", K::Report, "TQRPlukkeStatistikk2Form"},
    {"actiInngaaendeVareStatistikk", "Innkommende varestatistikk til et lager...", "", K::Report, "TQRInngaaendeVareStatistikkForm"},
    {"actiLagerInfo", "Lagerinformasjon pr. vare for et lager", "", K::Report, "TQRLagerInfoForm"},
    {"actiOrdreStatusStatistikk", "Ordrestatus statistikk", "", K::Statistics, "TfraOrdreStatustStatistikk"},
    {"actiPrisendring", "Prisendringer (varegruppe)", "", K::Modal, "TPrisendringForm"},
    {"actiPlukkestatus", "Plukkestatus...", "", K::Tab, "TPlukkeStatusForm"},
    {"actiEdibehandling", "Edi behandling", "", K::Tab, "TEdiBehandlingForm"},
    {"actiGavekortOgTilgodelapp", "Gavekort og tilgodelapper", "", K::Tab, "TGavekortOgTilgodelappForm"},
    {"actiButikksalgTilRegnskap", "Eksport av butikksalg til regnskap...", "", K::Modal, "TButikksalgTilRegnskapDlg"},
    {"actiRabattmatrise", "Rabattmatrise", "", K::Tab, "TRabattmatriseForm"},
    {"actiCustomize", "Tilpasse...", "", K::Disabled, nullptr},
    {"actiArkivkort", "Arkivkort", "F2", K::Nothing, nullptr},
    {"actiRemburs", "Remburs register", "", K::Tab, "TfrmRemburs"},
    {"actiReskontroOversikt", "Reskontro oversikt", "", K::Tab, "TfrmReskontro2"},
    {"actiInkasso", "Inkasso behandling", "", K::Tab, "TfrmInkasso"},
    {"actiOnlineUsers", "Påloggede brukere", "", K::Modal, "TfrmOnlineusers", 0, "OnlineBrukere()"},
    {"actiMoms", "Moms oversikt...", "", K::Tab, "TfrmMoms"},
    {"actiContents", "Innhold", "F1", K::Nothing, nullptr},
    {"actiWhatsThis", "Hva er dette?", "Shift+F1", K::Disabled, nullptr},
    {"actiFAQ", "Ofte stilte spørsmål", "", K::Own, nullptr},
    {"actiInkolliEtiketter", "Innkolli Etiketter", "", K::Modal, "TfrmInnkolliEtiketter"},
    {"actiKundestatistikk", "Kunde statistikk", "", K::Statistics, "TfraKundeStatistikk"},
    {"actiAboUtsendelse", "Utgave utsendelse", "", K::Disabled, nullptr},
    {"actiEmballasjeRetur", "Embellasje retur", "", K::Modal, "TfrmEmballasjeretur"},
    {"actiPosRabattkort", "Rabattkort", "", K::Tab, "TfrmPosRabattkort"},
    {"actiOrdreplanlegging", "Ordreplanlegging...", "", K::Tab, "TfrmOrdreplanlegging"},
    {"actiPlasseringshistorikk", "Plasseringshistorikk", "", K::Tab, "TfrmPlasseringshistorikk"},
    {"actiInternettKategori", "Rediger internettkategorier", "", K::Tab, "TfrmInternettKategori"},
    {"actiLagerjusteringer", "Lagerjusteringer...", "", K::Tab, "TfrmLagerjusteringsOversikt"},
    {"actiForsendelse", "Forsendelsestyper...", "", K::Tab, "TfrmForsendelse"},
    {"actiReportManager", "Rapport meny", "", K::Tab, "TfrmReportManager"},
    {"actiButikkdataRapport", "Butikkdata rapporter", "", K::Modal, "TRapportUtvalgForm"},
    {"actiPristilbud", "Kampanjer og pristilbud", "", K::Tab, "TPristilbudForm"},
    {"actiIntranetStart", "Intranet startside", "", K::Tab, "TIntranetForm"},
    {"actiPlanleggerIdag", "I dag", "", K::Own, "TPlanleggerForm"},
    {"actiPlanleggerArbUke", "Arbeidsuke", "", K::Own, "TPlanleggerForm"},
    {"actiPlanleggerUke", "Uke", "", K::Own, "TPlanleggerForm"},
    {"actiPlanleggerMnd", "Måned", "", K::Own, "TPlanleggerForm"},
    {"dxBarGruppering", "Gruppering", "", K::Own, "TPlanleggerForm"},
    {"actiPlanlegger", "Kalender", "F8", K::Tab, "TPlanleggerForm"},
    {"actiPostFaks", "E-post og e-faks", "", K::Nothing, nullptr},
    {"actiPivot", "Statistisk analyse", "", K::Tab, "TfrmPivot"},
    {"actiPrisendringFraFil", "Prisendringer fra fil...", "", K::Report, "TPrisendring2Form"},
    {"actiDagsoppgjor", "Dagsoppgjør", "", K::Tab, "TfrmDagsoppgjor"},
    {"actiPosInnstillinger", "OstrelPOS innstillinger", "", K::Tab, "TfrmOstrelPOSInnstillinger"},
    {"actiBrukerOgRolleDB", "Brukere og Roller (Database)", "", K::Tab, "TfrmBrukerroller", 0, "vDatabaseBrukere"},
    {"actiReoler", "Reoler...", "", K::Tab, "TfrmReoler"},
    {"actiPlukkestatistikkPrAvd", "Plukkestatistikk pr. avdeling", "", K::Report, "TQRPlukkeStatistikkPrAvdForm"},
    {"actiVareImport", "Import av varer...", "", K::Modal, "TVareimportForm"},
    {"actiBeholdningOversikt", "Beholdningsoversikt", "", K::Tab, "TfrmBeholdningOversikt"},
    {"actiEdit", "Endre", "", K::Builtin, nullptr},
    {"actiAttributt", "Attributter og attributtgrupper", "", K::Tab, "TfrmAttributt"},
    {"actiSendinger", "Sendinger...", "", K::Tab, "TfrmSending"},
    {"actiHandelslisens", "Handelslisens", "", K::Tab, "TfrmHandelslisens"},
    {"actiHaandTerminal", "Håndterminal", "", K::Tab, "TfrmHaandTerminal"},
    {"actiPosSync", "Send/Hent til kasser", "", K::Modal, "TfrmOstrelPosSyncMain", 0, "AkkumulerKassedata(boolean)"},
    {"actiHentFraNett", "Last ned siste versjon...", "", K::Modal, "TfrmHentOstrelFraNett", kAdminOnly},
    {"actiSamleordre", "Lag samleordre...", "", K::Tab, "TfrmSamleordre"},
    {"actiEksportTilFactoring", "Eksport til Factoring", "", K::Tab, "TfrmEksportTilFactoring"},
    {"actiValuta", "Valutakurser", "", K::Modal, "TfrmValuta"},
    {"actiFakturakontroll", "Fakturakontroll", "", K::Tab, "TfrmFakturakontroll"},
    {"actiProsjekt", "Prosjekt", "", K::Tab, "TfrmProsjekt"},
    {"actiSalgsbudsjett", "Salgsbudsjett", "", K::Tab, "TfrmSalgsbudsjett"},
    {"actiInnkjopsbudsjett", "Innkjøpsbudsjett", "", K::Tab, "TfrmInnkjopsbudsjett"},
    {"actiWebHelp", "Hjelp på Internett", "Ctrl+F1", K::Own, nullptr},
    {"actiLagOrdreTilButikk", "Lag ordrer til butikker...", "", K::Tab, "TfrmLagOrdreTilButikkAPI"},
    {"actiDistribusjonsregel", "Distribusjonsregler", "", K::Tab, "TfrmDistribusjonsregler"},
    {"actiDistribusjonsplan", "Distribusjonsplan", "", K::Tab, "TfrmDistribusjonsplan"},
    {"actiEdiBestilling", "Edifact/EDI", "", K::Tab, "TBestillingEdiForm"},
    {"actiPristilbudOversikt", "Kampanjer og pristilbud oversikt", "", K::Tab, "TfrmPristilbudOversikt"},
    {"actiSortimentsplan", "Sortimentsplan", "", K::Tab, "TfrmSortimentsplan"},
    {"actiMarkeder", "Markeder...", "", K::Tab, "TfrmMarkeder"},
    {"actiButikker", "Butikker", "", K::Tab, "TKundeForm"},
    {"actiButikkelement", "Butikk elementer", "", K::Nothing, nullptr},
    {"actiVareEtiketter", "Etiketter", "", K::Report, "TfrmVareEtikett"},
    {"actiMifareKonto", "Mifare konto", "", K::Tab, "TfrmMifareKonto"},
    {"actiVaregrupper", "Varegrupper", "", K::Tab, "TfrmVaregruppe"},
    {"actiTolltariffnummer", "Tolltariffnummer", "", K::Tab, "TfrmTolltariffnummer"},
    {"actiSortimentPrKategori", "Sortiment pr. kategori", "", K::Tab, "TfrmSortimentPrKategori"},
    {"actiRunSingleReport", "Start rapport", "", K::Modal, "TfrmRapport"},
    {"actiCommerce", "OstrelCommerce", "", K::Modal, "TfrmCommerce"},
    {"actiStil", "Tema (stil)...", "", K::Own, nullptr},
    {"actiBankoppgjor", "Bankoppgjør", "", K::Tab, "TfrmBankOppgjor"},
    {"actiLoadRecords", "Hent utvalg av poster", "Ctrl+Alt+R", K::Builtin, nullptr},
    {"actiReklamasjon", "Reklamasjoner", "", K::Tab, "TfrmReklamasjon"},
    {"actiSendMessage", "Send melding...", "Ctrl+Alt+S", K::Modal, "TfrmSendMessageDlg"},
    {"actiVareflytInn", "Inngående vareflyt", "", K::Tab, "TfrmVareflytInn"},
    {"actiVismaLonnFravaer", "Visma Lønn fraværsstatistikk", "", K::Tab, "TfrmVismaLonnFraVaer"},
    {"actiMinMaxReplenishment", "Min/Maks regler for varepåfylling", "", K::Disabled, nullptr},
    {"actiDirekteRemittering", "Direkte Remittering", "", K::Modal, "TfrmDirekteRemittering"},
    {"actiKundeAvtale", "Kundeavtaler", "", K::Tab, "TKundeAvtaleForm"},
    {"actiSmsMal", "SMS maler", "", K::Tab, "TfrmSmsMal"},
    {"actiKundeDialog", "Kundedialog", "", K::Tab, "TfrmKundeDialog"},
    {"actiVintralVarePaafyll", "Vintral varepåfyll", "", K::Tab, "TfrmVintralVarePaafyll"},
    {"actiKonkurrentAnalyse", "Konkurrentanalyse", "", K::Tab, "TfrmKonkurrentAnalyseForm"},
    {"actiRegion", "Regioner", "", K::Tab, "TfrmRegion"},
    {"actiTimeOversikt", "Timer", "", K::Tab, "TfrmPosTimerOversikt"},
    {"actiSesong", "Sesong", "", K::Tab, "TSesongGenericForm"},
    {"actiVareStil", "Stil (varer)", "", K::Tab, "TfrmStilGeneric"},
    {"actiPrisrolle", "Prisrolle", "", K::Tab, "TPrisrolleGenericForm"},
    {"actiVedlikeholdePersondata", "Vedlikeholde Persondata", "", K::Tab, "TfrmVedlikeholdePersondata"},
    {"actiPriskategorier", "Priskategori", "", K::Tab, "TPriskategoriGenericForm"},
    {"actiValutaforhold", "Valutaforhold", "", K::Tab, "TValutaforholdGenericForm"},
    {"actiLagerkasser", "Lagerkasser", "", K::Tab, "TLagerKasseForm"},
    {"actiTimebudsjett", "Timebudsjett", "Ctrl+K", K::Tab, "TfrmTimebudsjett"},
    {"actiSkipningssted", "Skipningssted...", "", K::Tab, "TSkipningsstedGenericForm"},
    {"actiLagerreservasjon", "Lagerreservasjoner...", "", K::Tab, "TfrmLagerReservasjon"},
    {"actiDistribusjonAutostore", "Distribusjonsregler Autostore", "", K::Tab, "TfrmDistribusjonAutoStore"},
    {"actiForecastDistribusjon", "Distribusjonsprognose", "", K::Tab, "TfrmForecastDistribusjon"},
    {"actiLesInnBudsjett", "Les inn budsjett fra fil...", "", K::Own, nullptr},
    {"actiCopyMarketingCampaign", "Kopier eksternt pristilbud...", "", K::Tab, "TfrmCopyExternalMarketingCampaign"},
    {"actiDistribusjonsoversikt", "Distribusjonsoversikt", "", K::Tab, "TfrmDistribusjonsoversikt"},
    {"actiSamlePlukk", "Samleplukk...", "", K::Tab, "TfrmSamlePlukk"},
    {"actiHelligdagskalender", "Helligdagskalender", "", K::Tab, "TfrmHelligdagsKalender"},
    {"actiLesInnOmsetningsbudsjett", "actiLesInnOmsetningsbudsjett", "", K::Own, nullptr},
    {"actiExtensiveLoggingToggle", "actiExtensiveLoggingToggle", "Shift+Ctrl+L", K::Builtin, nullptr},
    {"actiDatostyrtPrisendring", "Datostyrt prisendring", "", K::Tab, "TfrmDatostyrtPrisendring"},
    {"actiExportToShopify", "Shopify-eksport", "", K::Modal, "TdlgShopifyExport"},
    {"actiTollfaktura", "Tollfaktura", "", K::Tab, "TfrmTollfaktura"},
    {"actiOstrelPosEksportApi", "Eksport til OstrelPOS", "", K::Modal, "TfrmOstrelPosEksportDlg"},
    {"actiBank", "Banker", "", K::Tab, "TBankGenericForm"},
    {"dxBarButton3", "Test", "", K::Own, nullptr},
    {"Innstillinger1", "Innstillinger...", "", K::Tab, "TInnstillForm", kAdminOnly},
    {"Skriveroppsett1", "Skriver oppsett...", "", K::Own, nullptr},
    {"FileExitItem", "&Avslutt", "", K::Builtin, nullptr},
    {"dxBtnWhatsNew", "Hva er nytt?", "", K::Own, nullptr},
    {"dxBtnHurtigKnapp", "Hurtigknapp", "", K::Nothing, nullptr},
    {"InnbetalingerArkivItem", "Innbetaling", "", K::Tab, "TInnbetalingForm"},
    {"Lagetiketter1", "&Gruppefunksjoner...", "", K::Modal, "TKundeGruppeForm"},
    {"Endrekundenummer1", "&Endre kundenummer...", "", K::Modal, "TEndreKundenrForm", 0,
     "EndreKundenummer(integer,integer,boolean)"},
    {"mnuRegistrerebilder", "&Bildearkiv", "", K::Tab, "TVarebilderForm"},
    {"Produktbeskrivelse1", "Be&skrivelser", "", K::Tab, "TProduktbeskrivelseForm"},
    {"Slettvare1", "Slett vare...", "", K::Modal, "TSlettvareForm"},
    {"Varetelling1", "Varetelling", "", K::Tab, "TVaretellingForm"},
    {"VareRapporter1", "Rapporter...", "", K::Report, "TVareRapportForm"},
    {"Agentarkiv1", "Agenter", "", K::Tab, "TAgentForm"},
    {"Prislapper1", "&Prislapper", "", K::Modal, "TPrislappDlgForm"},
    {"Lagordrerhvorbeholdningminbeholdning1", "La&g ordrer hvor beholdning < min.beholdning...", "", K::Modal, "TLagOrdreFraBehDlgForm"},
    {"Lagbestillingsordretileksterntlager1", "Lag &bestillingsordre til eksternt lager...", "", K::Modal, "TLagOrdreFraEkstLagerDlgForm"},
    {"Lagordreoverallevarertilnkunde1", "Lag &ordre over alle varer til èn kunde...", "", K::Modal, "TLagOrdreAlleVarerForm"},
    {"Lagkreditnotaavenfaktura1", "Lag &kreditnota av en faktura...", "", K::Modal, "TLagFaktAvKreditForm"},
    {"Skrivleveranseliste1", "&Skriv leveranseliste...", "", K::Modal, "TLeveranserapportForm"},
    {"Registrerepakkenummer1", "Registrere pakkenummer...", "", K::Modal, "TKoblePakkeOrdrenrForm"},
    {"mmiRestordreOversikt", "Restordre oversikt", "", K::Report, "TQRRestordrerForm"},
    {"Eksporterfakturaertilregnskap1", "&Eksporter fakturaer til regnskap", "", K::Modal, "TTilRegnskapDlgForm"},
    {"dxBtnLagOrdreAvInternFaktura", "Lag ordre av internfakturaer", "", K::Modal, "TLagOrdreAvInternFakturaForm"},
    {"dxBtnAccumulatePosData", "Akkumulere Pos data", "", K::Own, nullptr},
    {"Commit1", "Reduser lager med kreditnota", "", K::Modal, "TRedLagerMedFaktForm"},
    {"Loggingavfeil1", "Logging av feil...", "", K::Modal, "TFeilloggDlgForm"},
    {"Lagmenyliste1", "Lag menyliste", "", K::Own, nullptr},
    {"dxBtnSysUserTilgang", "Vise/skjule GUI elementer", "", K::Modal, "TfrmSysUserTilgang", 0, "vDatabaseRoller"},
    {"dxBtnRunExternalProgram", "Kjør eksternt program", "", K::Own, nullptr},
    {"dxBtnSearchCatalogBtn", "Hurtigknapp i søkekatalog", "", K::Own, "TKatalogForm"},
    {"dxBarListWindows", "Vindu liste", "", K::Builtin, nullptr},
    {"HelpAboutItem", "&Om...", "", K::Modal, "TOmForm"},
    {"dxBtnPlukkeStatistikk", "Plukkestatistikk", "", K::Report, "TQRPlukkeStatistikkForm"},
    {"dxBtnMomsrapport", "Momsrapport", "", K::Report, "TQRMomsrapportForm"},
    {"Plukkfeilstatistikk", "Plukkfeilstatistikk", "", K::Report, "TQRPlukkfeilstatistikkForm"},
    {"dxBtnRunSingleReport", "Start rapport", "", K::Own, "TfrmRapport"},
    {"dxBtnImportFromOutlook", "Hent fra Outlook", "", K::Own, "TPlanleggerForm"},
    {"dxBtnExportToOutlook", "Skriv til Outlook", "", K::Own, "TPlanleggerForm"},
    };
    return table;
}

const TCommandDef* FindCommand(const QString& name)
{
    static const QHash<QString, const TCommandDef*> byName = [] {
        QHash<QString, const TCommandDef*> all;
        for (const TCommandDef& c : CommandTable())
            all.insert(c.name(), &c);
        return all;
    }();
    return byName.value(name);
}

const QList<TBandGroupDef>& BandGroups()
{
    static const QList<TBandGroupDef> groups = {
        {"tabHjem", "Hjem", "dxbmMainBar2", "Standard", true,
         "actiKunde actiVare actiVendor Agentarkiv1 actiOrdre actiBestilling"},
        {"tabKunde", "Kunde", "barKunde", "Kunde", true, "actiKunde"},
        {"tabKunde", "Kunde", "barReskontro", "Reskontro", true, "actiReskontroOversikt actiInkasso InnbetalingerArkivItem"},
        {"tabKunde", "Kunde", "barKundeFunksjoner", "Kunde funksjoner", true,
         "actiRabattmatrise actiProsjekt actiKundeAvtale actiKundeDialog"},
        {"tabVare", "Vare", "barVare", "Vare", true,
         "actiVare actiPristilbud actiSortimentsplan actiAttributt mnuRegistrerebilder Produktbeskrivelse1 actiVaregrupper "
         "actiTolltariffnummer actiVelgReol actiLagerkasser"},
        {"tabVare", "Vare", "barInnkjop", "Innkjøp", true,
         "actiBestilling actiBestillingsforslag actiInnkjopsbudsjett actiSalgsbudsjett actiHaandTerminal"},
        {"tabVare", "Vare", "barVaretelling", "Varetelling", true, "Varetelling1"},
        {"tabVare", "Vare", "barKonkurrentanalyse", "Konkurrentanalyse", true, ""},
        {"tabOrdre", "Ordre", "barOrdre", "Ordre", true, "actiOrdre"},
        {"tabOrdre", "Ordre", "barDistribusjon", "Distribusjon", false,
         "actiLagOrdreTilButikk actiDistribusjonsregel actiDistribusjonsplan"},
        {"tabOrdre", "Ordre", "barOrdreFunksjoner", "Ordre funksjoner", true,
         "actiLagOrdreTilButikk Prislapper1 Eksporterfakturaertilregnskap1 dxBtnLagOrdreAvInternFaktura actiPlukkestatus "
         "actiEdibehandling actiSamleordre actiHaandTerminal"},
        {"tabButikkdata", "Butikkdata", "barButikkdata", "Butikkdata", true,
         "actiButikker actiButikkdataRapport actiDagsoppgjor actiBankoppgjor actiGavekortOgTilgodelapp actiPosRabattkort "
         "actiDirekteRemittering actiPosSync actiVareEtiketter actiPosInnstillinger actiOstrelPosEksportApi"},
        {"tabInternett", "Internett", "barInternett", "Internett", true, "actiCommerce actiInternettKategori"},
        {"tabKalender", "Kalender", "dxbmMainBar6", "Kalender", true,
         "actiPlanleggerIdag actiPlanleggerArbUke actiPlanleggerUke actiPlanleggerMnd dxBarGruppering"},
        {"tabAdministrator", "Administrator", "barAdministrator", "Administrator", true,
         "actiBrukerOgRolleDB actiQueryAnalyzer actiEditReports"},
        {"tabAvdeling", "Avdeling", "barAvdeling", "Avdeling", true, "actiRegion actiButikker actiTimeOversikt"},
    };
    return groups;
}

QStringList QuickAccessItems()
{
    return SplitItems("actiNew actiCopyRecord actiSave actiPrint actiAbort actiRefresh actiDelete actiEditCut actiEditCopy "
                      "actiEditPaste actiFind actiLoadRecords actiFirst actiPrior actiNext actiLast dxBarListWindows");
}

QStringList ApplicationMenuItems()
{
    return SplitItems("actiNew actiSave actiPrint Innstillinger1 dxBtnWhatsNew actiStil - HelpAboutItem - FileExitItem");
}

const QList<TMenuDef>& ClassicMenus()
{
    static const QList<TMenuDef> menus = {
        {"mnuFil", "&Fil",
         "actiNew actiSave mmiLagreSom actiAbort actiRefresh Innstillinger1 Skriveroppsett1 actiPrint FileExitItem", true},
        {"mnuRediger", "&Rediger",
         "actiEditCut actiEditCopy actiEditPaste actiFind actiFirst actiPrior actiNext actiLast actiDelete actiEdit", true},
        {"mnuKunde", "&Kunde",
         "actiKunde >mnuInnbetalinger actiReskontroOversikt actiInkasso Lagetiketter1 actiKampanje actiProsjekt "
         "actiRabattmatrise actiDistribusjonsplan actiDistribusjonsregel",
         true},
        {"mnuInnbetalinger", "&Innbetalinger", "InnbetalingerArkivItem mmiOCRInnbetalinger", false},
        {"mnuVare", "&Vare",
         "actiVare actiAttributt actiSalgsbudsjett actiBestilling actiEdiBestilling actiRemburs actiPristilbud "
         "actiHandelslisens mnuRegistrerebilder Produktbeskrivelse1 Slettvare1 >mnuLagerbeholdning VareRapporter1",
         true},
        {"mnuLagerbeholdning", "Lagerbeholdning", "Varetelling1 actiBeholdningOversikt", false},
        {"mnuLeverandor", "&Leverandør", "actiVendor Agentarkiv1", true},
        {"Trinnel1", "&Trinnel",
         "actiOrdre Prislapper1 Lagordrerhvorbeholdningminbeholdning1 Lagbestillingsordretileksterntlager1 "
         "Lagordreoverallevarertilnkunde1 Lagkreditnotaavenfaktura1 actiSamleordre Skrivleveranseliste1 "
         "Registrerepakkenummer1 >mnuRestordre actiEdibehandling actiForsendelse actiFakturakontroll "
         "Eksporterfakturaertilregnskap1 dxBtnMomsrapport",
         true},
        {"mnuRestordre", "Restordre behandling", "mmiRestordreOversikt", false},
        {"mnuButikkdata", "&Butikkdata",
         "actiButikkdataRapport actiGavekortOgTilgodelapp actiPosRabattkort actiDagsoppgjor actiPosInnstillinger "
         "actiPosSync dxBtnAccumulatePosData",
         true},
        {"mmiOppfolging", "O&ppfølging", "actiPlanlegger", true},
        {"mnuInternett", "Internett", "actiCommerce actiOpenInternet actiInternettKategori", true},
        {"mnuStil", "Stil", "", true},
        {"Administrator1", "&Administrator",
         "Commit1 Loggingavfeil1 Lagmenyliste1 actiEditReports actiQueryAnalyzer actiBrukerOgRolleDB actiOnlineUsers "
         "actiReportManager actiVareImport",
         true},
        {"mnuVindu", "&Vindu", "actiNewWindow actiTileHoriz actiTileVert actiMinimizeAll dxBarListWindows", true},
        {"mnuHjelp", "&Hjelp",
         "actiContents actiWebHelp actiWhatsThis actiMailToKalvani actiHentFraNett actiFAQ HelpAboutItem", true},
        {"mnuTelefoni", "Telefoni", "", false},
    };
    return menus;
}

const QList<TMenuOnlyItem>& MenuOnlyItems()
{
    static const QList<TMenuOnlyItem> items = {
        {"mmiLagreSom", "Lagre som..."},
        {"mmiOCRInnbetalinger", "Innlesing av OCR innbetalinger fra diskett..."},
    };
    return items;
}

const QList<TNavGroupDef>& NavigationGroups()
{
    static const QList<TNavGroupDef> groups = {
        {"nbgArkiv", "Arkiv", "actiKunde actiVare actiOrdre actiVendor", nullptr},
        {"nbgPlanlegger", "Kalender", "", "actiPlanlegger"},
        {"nbgInternet", "Internet", "actiInternetImport actiInternetEksport", nullptr},
        {"nbgIntranet", "Intranet", "", "actiIntranetStart"},
        {"nbgPostFaks", "E-post", "", "actiPostFaks"},
    };
    return groups;
}

QStringList SplitItems(const char* items)
{
    return QString::fromLatin1(items).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList NamedClasses()
{
    QStringList names;
    for (const TCommandDef& c : CommandTable())
        if (c.ClassName && !names.contains(c.className()))
            names.append(c.className());
    names.sort();
    return names;
}

QStringList ClassesOpenedElsewhere()
{
    return {QStringLiteral("TfrmVaremerke"),      // the article window's "Rediger varemerker"
            QStringLiteral("TKundeRapportForm"),  // the customer card's "Skriv ut"
            QStringLiteral("TfrmPrislapp")};      // the article window's "Prislapper..."
}

QStringList ConflictingSpellings(const QStringList& classNames)
{
    QHash<QString, QString> byFolded;
    QStringList conflicts;
    for (const QString& name : classNames) {
        const QString folded = name.toLower();
        if (byFolded.contains(folded))
            conflicts.append(byFolded.value(folded) + QLatin1String(" / ") + name);
        else
            byFolded.insert(folded, name);
    }
    return conflicts;
}

} // namespace ostrel::shell
