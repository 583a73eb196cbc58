-- Tables of the data module itself: the settings row, special settings, counters, the error
-- log, client access, role rights and the stored quick-button queries.

-- The one settings row of the installation.
CREATE TABLE Innstillinger (
  In_ID integer PRIMARY KEY,
  In_Firmanavn citext,
  In_Firmanavn2 citext,
  In_FirmaAdresse1 citext,
  In_FirmaAdresse2 citext,
  In_Postnummer citext,
  In_Poststed citext,
  In_Telefon citext,
  In_Telefax citext,
  In_ModemTelefon citext,
  In_Bank citext,
  In_Kontonummer citext,
  In_Foretaksnummer citext,
  In_StartKasseOppringning citext,
  In_AntallRingeForsok integer,
  In_Hoved_Ik_Ku_ID integer,
  In_Postordre_Ik_Ku_ID integer,
  In_SqlScriptSti citext,
  In_DokumentmalSti citext,
  In_DokumentSti citext,
  In_Va_Id_Mask citext,
  In_Icon bytea,
  In_Logo bytea,
  In_Mvasats numeric,
  In_BildeSti citext,
  In_EanStamme citext,
  In_Postgiro citext,
  In_Postavtalenr citext,
  In_Postaktornr citext,
  In_Internett_Pi_Id integer,
  In_OCRFont citext,
  In_Slett_Va_ID citext,
  In_TraceURL citext,
  In_OCRFelter citext,
  In_OCRLengdeInklSjekk integer,
  In_OCR_FaktNr_Start integer,
  In_OCR_FaktNr_Lengde integer,
  In_KanEndreFakturertOrdre smallint,
  In_DbVersjon numeric,
  In_EndreDagerMottak smallint,
  in_MottakLinjeAvvikTittel citext,
  In_HentDTSPakke citext,
  In_SendDTSPakke citext,
  In_HandelslisensImportProsent smallint,
  In_Diverse_Va_ID citext,
  In_VeilPris_Pi_Id integer,
  In_Kredittsalg_An_ID citext,
  In_Gavekort_Va_ID citext,
  In_Modus smallint,
  In_DistribusjonModus integer,
  In_AutoVa_Id smallint DEFAULT 0,
  In_AutoLe_Id smallint DEFAULT 0,
  In_AutoIka_Id smallint DEFAULT 0,
  In_AutoKu_Id smallint DEFAULT 0,
  In_Transitt_Ik_Ku_Id integer,
  In_Apos_Or_Status_Import integer,
  In_VeilPris2_Pi_ID integer,
  In_SettVareIkkeUtgaattHvisBest smallint DEFAULT 0,
  In_MuligAaBestilleUtgVare smallint DEFAULT 0,
  In_EurostoreFilSti citext,
  In_MarkereUtgaatt smallint DEFAULT 0,
  In_Defektlager_Ik_Ku_ID integer,
  In_Direkteordre_Le_ID integer,
  In_SjekkForpakningsenhet smallint DEFAULT 0,
  In_AutoOl_Levert smallint DEFAULT 0,
  In_FakturaSti citext,
  In_AutoPakkseddel smallint DEFAULT 0,
  In_PakketAvKreves smallint DEFAULT 0,
  In_VelgAlleVedOrdreutskrift smallint DEFAULT 0,
  In_AutoPlukkliste smallint DEFAULT 0,
  In_EndreEDISendt smallint DEFAULT 0,
  In_LoggBestillingHistorikk smallint DEFAULT 0,
  In_AutoP_ID smallint DEFAULT 0,
  In_AutoP_ID_Lengde integer,
  In_BankOppgjor_Eds_ID citext,
  In_Bonus_Va_Id citext,
  In_BrukOrdreAdresse smallint DEFAULT 0,
  In_BrukMatriserVedUtskrift smallint DEFAULT 0,
  In_InboundEdi_Username citext,
  In_RegnskapEksportSti citext,
  In_Pro_ID integer,
  In_Rapport_Dk_Id integer,
  In_SisteBevegelse timestamp,
  In_Nets_KundeEnhetID citext,
  In_Nets_AvtaleID citext,
  In_Betaling_Va_ID citext,
  In_BildeStiErKomplett smallint DEFAULT 0,
  In_Va_Id_Prefiks smallint DEFAULT 0,
  In_MaxBruttovekt numeric,
  In_SendValutaTilKasse smallint DEFAULT 0,
  In_EkstraKostnadsBaerer smallint DEFAULT 0,
  In_Fakturagebyr_Va_ID citext,
  In_SMSKundenr integer,
  In_SMSBrukernavn citext,
  In_SMSUrl citext,
  In_SMSPrefix citext,
  In_EFakturagebyr_Va_ID citext,
  In_AutomatiskAvskriving smallint DEFAULT 0,
  In_AvskrivingsGrense numeric,
  In_Fritekst_Va_ID citext,
  In_Prosessor_Rabatt_Va_Id citext,
  In_InstallasjonNavn citext,
  In_Samleordre_Va_ID citext,
  In_Visningslager_Ik_Ku_ID integer,
  In_OpprettOstrelPosKunde_An_Id citext,
  In_Std_Ansatt_Pi_Id integer,
  In_Beholdningsendring_An_ID citext,
  In_ApiUrl citext,
  In_BrukVarekostprisVedPOSImport smallint DEFAULT 0,
  In_IkkeVisKredittgrenseVarsel smallint DEFAULT 0,
  In_DagligJobbFlagg smallint,
  In_Start_P_Id integer,
  In_Va_Id_Lengde citext,
  In_AnsattkortPrefiks citext,
  In_AnsattkortLengde integer,
  In_Kundebestilling_Bet_Id integer,
  In_Paafylling_Bet_Id integer,
  In_Cargonizer_SenderId citext,
  In_Cargonizer_Endpoint citext,
  In_BestillingFrakt_Va_Id citext,
  In_BestillingMiljogebyr_Va_Id citext,
  In_BestillingEier_Ik_Ku_Id integer,
  In_AlleStrVedMatriseutskrift smallint DEFAULT 0,
  In_AnsattSluttet_Ik_Ku_Id integer,
  In_OrdreFrakt_Va_ID citext,
  In_OrdreReturFrakt_Va_ID citext,
  In_OrdreReturGebyr_Va_ID citext,
  In_OrdreReturButikkGebyr_Va_ID citext,
  In_Avskrivning_Ik_ku_ID integer,
  In_KlikkOgHentAktivert smallint DEFAULT 0,
  In_OrdreReturGebyrUavhentet_Va_ID citext,
  In_PurreGebyr_Va_ID citext,
  In_Bet_Id_Kreves smallint DEFAULT 0,
  In_KlikkOgHent_Ku_ID integer,
  In_ProduksjonDB smallint DEFAULT 0,
  In_KanSletteBestillingEtterSendt smallint DEFAULT 0,
  In_VareAliasKolonneNavn citext,
  in_AkkumulerPrOr_Utlevering_Ik_Ku_Id smallint DEFAULT 0,
  In_Autostore_Ik_Ku_Id integer,
  In_Lokal_Vu_ID citext,
  In_PosKundeBestillingViaNettbutikk smallint DEFAULT 0,
  In_SpesialFrakt_Kvt_Id citext,
  In_Reklamasjon_An_ID citext,
  In_Signatur_Dk_Id integer,
  In_PosKundeBestillingLagReservasjonHovedlager smallint DEFAULT 0,
  In_SisteVarebildeImport timestamp,
  In_Gavekort_Gyldig_Dager integer,
  In_Tilgodelapp_Gyldig_Dager integer,
  In_Anonym_Ku_ID integer,
  In_Vare_KartongMaalKreves smallint DEFAULT 0,
  In_Vare_DpakMaalKreves smallint DEFAULT 0,
  In_Vare_BruttoMaalKreves smallint DEFAULT 0,
  In_OrdreReturGebyrUavhentetButikk_Va_ID citext,
  In_MasterServer citext,
  In_MasterDatabase citext,
  In_AutostorePause smallint DEFAULT 0,
  In_OpprettOstrelB2BKunde_An_Id citext,
  In_PrislappSti citext,
  In_MaksDistribusjonsfaktor numeric,
  In_OstrelWebUrl citext,
  In_AkkumulerPeriodiserOrdreDato smallint DEFAULT 0,
  In_Efacto_Eds_Id citext,
  In_OstrelPos_ParallelSynkAntall integer,
  In_OstrelPos_InkluderPrisVedPristilbudPris smallint DEFAULT 0,
  In_Distribusjon_Ik_Ku_ID integer
);
-- One row only: a second row would make every reader's choice arbitrary.
CREATE UNIQUE INDEX Innstillinger_EnRad ON Innstillinger ((1));

-- Passwords and keys of outside services are kept apart from the settings row that every
-- user reads: only administrators reach this table (see the grants).
CREATE TABLE InnstillingerHemmelig (
  Inh_ID integer PRIMARY KEY DEFAULT 1 CHECK (Inh_ID = 1),
  In_InboundEdi_Password citext,
  In_SMSPassord citext,
  In_Cargonizer_Key citext
);

CREATE TABLE SpesialInnstillinger (
  Sin_ID integer PRIMARY KEY,
  Sin_ReadOnly_On_RemoteUpdates smallint NOT NULL DEFAULT 0,
  Sin_IntegratedCustomsTariff smallint NOT NULL DEFAULT 0
);

-- Counters: the next free number per key column (GetID).
CREATE TABLE LedigID (
  LI_Attributt citext PRIMARY KEY,
  LI_NesteLedigeID integer NOT NULL DEFAULT 1
);

-- Error log. Texts are unbounded: the writers cut them where their rules say so.
CREATE TABLE feillogg (
  Fg_ID integer PRIMARY KEY,
  Fg_BrukerId citext,
  Fg_Tekst citext,
  Fg_MaskinNavn citext,
  Fg_MaskinStatus citext,
  Fg_DatoTid timestamp NOT NULL DEFAULT localtimestamp
);

-- Remote-session clients and domains a login may work from; a login without rows may work
-- from anywhere.
CREATE TABLE ClientAccessList (
  Cal_ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  LoginName citext NOT NULL,
  ClientName citext,
  DomainName citext
);
CREATE INDEX ClientAccessList_LoginName ON ClientAccessList (LoginName);

-- Role rights on windows: one row per role, owner class and object.
CREATE TABLE SysUserTilgang (
  Sutg_Navn citext NOT NULL,
  Sutg_ObjektEier citext NOT NULL,
  Sutg_ObjektNavn citext NOT NULL,
  Sutg_Type smallint NOT NULL DEFAULT 0,
  Sutg_Tilgjengelig smallint NOT NULL DEFAULT 1,
  Sutg_Synlig smallint NOT NULL DEFAULT 1,
  PRIMARY KEY (Sutg_Navn, Sutg_ObjektEier, Sutg_ObjektNavn, Sutg_Type)
);

-- Stored quick-button queries per search panel and their grants to roles.
CREATE TABLE sporringer (
  Sp_Navn citext NOT NULL,
  Sp_HovedTabell citext NOT NULL,
  Sp_An_ID citext,
  Sp_Sql citext,
  Sp_Sortering integer,
  PRIMARY KEY (Sp_Navn, Sp_HovedTabell)
);

-- The column order is part of the contract: the grant dialog inserts without a column list.
CREATE TABLE sysusersporringer (
  Sursp_Sp_Navn citext NOT NULL,
  Sursp_Sp_HovedTabell citext NOT NULL,
  Sursp_Navn citext NOT NULL,
  PRIMARY KEY (Sursp_Sp_Navn, Sursp_Sp_HovedTabell, Sursp_Navn)
);

-- Employees; An_Bruker_ID is the database login of the employee.
CREATE TABLE Ansatt (
  An_ID citext PRIMARY KEY,
  An_Navn citext,
  An_Bruker_ID citext,
  An_Ik_Ku_ID integer,
  An_TemaNavn citext,
  An_Aktiv smallint NOT NULL DEFAULT 1,
  An_Avtalebok smallint NOT NULL DEFAULT 0
);
CREATE INDEX Ansatt_Bruker_ID ON Ansatt (An_Bruker_ID);

-- Default values per employee.
CREATE TABLE Standardverdi (
  Sv_An_ID citext PRIMARY KEY,
  Sv_Kundetype smallint,
  Sv_Ort_ID integer
);
