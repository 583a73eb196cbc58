-- The till side of the send: the import tables one send makes and fills on its connection,
-- and the merges that bring the till's own tables in step with them. The import tables are
-- temporary tables of the send's session, made anew by every run (SendImporttabell), so two
-- runs never see each other's rows and a broken run leaves nothing behind. Every merge is
-- set-based and commits on its own; only SlettVarer changes several tables at once, in one
-- transaction.

-- Drops and makes the import table of that name (the name compared without regard to case).
CREATE FUNCTION dbo.SendImporttabell(p_Navn text) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Navn text := lower(trim(p_Navn));
  v_Def text;
  v_Indeks text;
BEGIN
  SELECT d.Def, d.Indeks INTO v_Def, v_Indeks FROM (VALUES
    ('produktimport', 'PI_ID citext NOT NULL, PI_INFOEKSTERN citext, PI_INFOINTERN citext, PI_INFOREGEL smallint', 'PI_ID'),
    ('vareimport', 'VAI_ID citext NOT NULL, VAI_NAVN citext NOT NULL, VAI_PRIS numeric NOT NULL, '
                   'VAI_UTGAATT smallint NOT NULL DEFAULT 0, VAI_NUMMERTYPE citext, VAI_VAREGRUPPE citext NOT NULL, '
                   'VAI_VEILPRIS numeric, VAI_MVASATS numeric, VAI_KOSTPRIS numeric, VAI_LE_ID integer, '
                   'VAI_MINLAGER numeric, VAI_MAKSLAGER numeric, VAI_VG_ID citext, VAI_PRISLAPP integer, '
                   'VAI_P_ID citext, VAI_MAKSRABATT integer, VAI_SLETTET smallint, VAI_P_NAVN citext, '
                   'VAI_FARGENAVN citext, VAI_STORRELSENAVN citext', 'VAI_ID'),
    ('delvareimport', 'DVI_HOVED_VA_ID citext NOT NULL, DVI_DELVARE_VA_ID citext NOT NULL, DVI_ANTALL numeric, '
                      'DVI_PRIS numeric, DVI_UTSKRIFTSREGEL integer', NULL),
    ('varealiasimport', 'VRI_VA_ID citext NOT NULL, VRI_ID citext NOT NULL, VRI_NAVN citext', 'VRI_VA_ID, VRI_ID'),
    ('varealiasimportdelete', 'VRID_VA_ID citext NOT NULL, VRID_ID citext NOT NULL, VRID_NAVN citext', 'VRID_VA_ID, VRID_ID'),
    ('leverandorimport', 'LEI_ID integer, LEI_NAVN citext, LEI_ADRESSE citext, LEI_PO_ID citext, LEI_PO_NAVN citext, '
                         'LEI_PO_LAND citext, LEI_TELEFON citext, LEI_TELEFAX citext, LEI_EPOST citext', 'LEI_ID'),
    ('varegruppeimport', 'VGRI_ID citext, VGRI_NAVN citext, VGRI_HOVED_VGR_ID citext, VGRI_ROOT_VGR_ID citext', 'VGRI_ID'),
    ('kundeimport', 'KUI_ID integer, KUI_NAVN citext, KUI_ADRESSE1 citext, KUI_ADRESSE2 citext, KUI_PO_ID citext, '
                    'KUI_PO_NAVN citext, KUI_PI_ID integer, KUI_KG_ID integer, KUI_FJERNGEBYR smallint, '
                    'KUI_SPERRET smallint', 'KUI_ID'),
    ('timeprofilimport', 'TPI_ID integer, TPI_NAVN citext, TPI_STEMPLINGSREGEL integer', 'TPI_ID'),
    ('betalingformimport', 'TBF_ID integer, TBF_MIN_BELOP numeric, TBF_MAKS_BELOP numeric, TBF_ER_KONTANT smallint', NULL),
    ('grunnimport', 'IGR_ID integer NOT NULL, IGR_GT_ID integer, IGR_NAVN citext NOT NULL, '
                    'IGR_UTSKRIFTSFLAGG smallint NOT NULL, IGR_AKTIV smallint', NULL),
    ('ansattimport', 'IKAI_ID citext NOT NULL, IKAI_IK_KU_ID integer NOT NULL, IKAI_NAVN citext NOT NULL, '
                     'IKAI_VISNINGSNAVN citext, IKAI_KORTNUMMER citext, IKAI_AKTIV smallint NOT NULL, '
                     'IKAI_NIVAA smallint NOT NULL DEFAULT 1, IKAI_RABATT numeric, IKAI_RABKUNPAAORDPRIS smallint, '
                     'IKAI_AVDNR citext, IKAI_ANSATTDATO timestamp, IKAI_TP_ID integer NOT NULL, IKAI_PI_ID integer, '
                     'IKAI_MAKS_RABATT numeric', 'IKAI_ID'),
    ('gkorteksport', 'GA_ID citext NOT NULL, GA_AVDNR citext NOT NULL, GA_KASSENR citext NOT NULL, '
                     'GA_AN_ID citext NOT NULL, GA_OL_ID integer NOT NULL, GA_BELOP numeric NOT NULL, '
                     'GA_GYLDIGTIL timestamp, GA_BET_AVDNR citext, GA_BET_KASSENR citext, GA_BET_AN_ID citext, '
                     'GA_BT_ID integer, GA_SYNKTIDSPUNKT timestamp, GA_PASSORD citext, KNR integer, KASSENR citext',
                     'GA_ID, GA_AVDNR, GA_KASSENR'),
    ('tglappeksport', 'TG_ID citext NOT NULL, TG_AVDNR citext NOT NULL, TG_KASSENR citext NOT NULL, '
                      'TG_AN_ID citext NOT NULL, TG_OR_ID integer NOT NULL, TG_BELOP numeric NOT NULL, '
                      'TG_GYLDIGTIL timestamp, TG_BET_AVDNR citext, TG_BET_KASSENR citext, TG_BET_AN_ID citext, '
                      'TG_BT_ID integer, TG_SYNKTIDSPUNKT timestamp', 'TG_ID, TG_AVDNR, TG_KASSENR'),
    ('rabattkortimport', 'RAI_ID citext, RAI_NAVN citext, RAI_GYLDIGTIL timestamp, RAI_RABATT numeric, '
                         'RAI_AKTIV smallint, RAI_KUNPAAORDPRIS smallint, RAI_KU_ID integer, '
                         'RAI_KU_KREDITT_PROSENT numeric', NULL),
    ('rabattmatriseimport', 'RMI_KG_ID integer, RMI_VG_ID citext, RMI_FRA numeric, RMI_TIL numeric, '
                            'RMI_RABATT numeric, RMI_KUNPAAORDPRIS integer', NULL),
    ('ipriskategori', 'IPI_ID integer NOT NULL, IPI_NAVN citext NOT NULL, IPI_INKLMVA smallint NOT NULL', 'IPI_ID'),
    ('ipris', 'IPS_VA_ID citext NOT NULL, IPS_PI_ID integer NOT NULL, IPS_PRISEN numeric NOT NULL', 'IPS_VA_ID, IPS_PI_ID'),
    ('pristilbud_import', 'PR_ID integer, PR_FRADATO timestamp, PR_TILDATO timestamp, PR_TYPE integer, '
                          'PR_BEREGNINGSMETODE integer, PR_FAST_RABATT numeric', NULL),
    ('pristilbudlinje_import', 'PL_VA_ID citext, PL_PR_ID integer, PL_PRIS numeric', NULL),
    ('varedelete', 'VAD_ID citext NOT NULL', 'VAD_ID'),
    ('valutaimport', 'VUI_ID citext, VUI_NAVN citext, VUI_KURS numeric, VUI_FORHOLD integer', NULL)
  ) d(Navn, Def, Indeks) WHERE d.Navn = v_Navn;
  IF v_Def IS NULL THEN
    RAISE EXCEPTION 'Ukjent importtabell: %', p_Navn;
  END IF;
  IF to_regclass(format('pg_temp.%I', v_Navn)) IS NOT NULL THEN
    EXECUTE format('DROP TABLE pg_temp.%I', v_Navn);
  END IF;
  EXECUTE format('CREATE TEMP TABLE %I (%s)', v_Navn, v_Def);
  IF v_Indeks IS NOT NULL THEN
    EXECUTE format('CREATE INDEX ON pg_temp.%I (%s)', v_Navn, v_Indeks);
  END IF;
END
$$;

-- The till's version as the statements on the till test it.
CREATE FUNCTION dbo.SendTillVersjon() RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT In_DbVersion FROM Innstillinger LIMIT 1), 0)::integer
$$;

-- Step 15: the department's name, addresses, numbers and the till program's API login on the
-- first settings row; the login only where the table has its column. True when a row changed.
CREATE FUNCTION dbo.SendInnstillinger(p_Navn text, p_Adr1 text, p_Adr2 text, p_Adr3 text, p_Telefon text,
                                      p_Telefax text, p_Orgnr text, p_Avdnr text, p_Kassenr text,
                                      p_ApiPassord text) RETURNS boolean
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Rad tid;
BEGIN
  SELECT ctid INTO v_Rad FROM Innstillinger ORDER BY In_Id LIMIT 1 FOR UPDATE;
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  IF EXISTS (SELECT 1 FROM information_schema.columns
              WHERE table_schema = 'dbo' AND table_name = 'innstillinger' AND column_name = 'in_apipassord') THEN
    EXECUTE 'UPDATE Innstillinger SET In_ApiPassord = $1 WHERE ctid = $2' USING p_ApiPassord, v_Rad;
    SELECT ctid INTO v_Rad FROM Innstillinger ORDER BY In_Id LIMIT 1;
  END IF;
  UPDATE Innstillinger
     SET In_Navn = p_Navn, In_Adr1 = p_Adr1, In_Adr2 = p_Adr2, In_Adr3 = p_Adr3, In_Telefon = p_Telefon,
         In_Telefax = p_Telefax, In_Orgnr = p_Orgnr, In_Avdnr = p_Avdnr, In_Kassenr = p_Kassenr
   WHERE ctid = v_Rad;
  RETURN true;
END
$$;

-- Step 7: the aliases of the import, for the articles the till has.
CREATE FUNCTION dbo.SendVareAliasMerge() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM VareAlias a
   WHERE NOT EXISTS (SELECT 1 FROM VareAliasImport i WHERE i.Vri_Id = a.Vr_Id AND i.Vri_Va_Id = a.Vr_Va_Id);
  INSERT INTO VareAlias (Vr_Va_Id, Vr_Id, Vr_Navn)
  SELECT DISTINCT ON (i.Vri_Va_Id, i.Vri_Id) i.Vri_Va_Id, i.Vri_Id, i.Vri_Navn
    FROM VareAliasImport i
   WHERE EXISTS (SELECT 1 FROM Vare v WHERE v.Va_Id = i.Vri_Va_Id)
     AND NOT EXISTS (SELECT 1 FROM VareAlias a WHERE a.Vr_Id = i.Vri_Id AND a.Vr_Va_Id = i.Vri_Va_Id);
  UPDATE VareAlias a SET Vr_Navn = i.Vri_Navn
    FROM VareAliasImport i
   WHERE i.Vri_Id = a.Vr_Id AND i.Vri_Va_Id = a.Vr_Va_Id AND a.Vr_Navn IS DISTINCT FROM i.Vri_Navn;
END
$$;

-- The staff's price categories, where the till has them (from till version 119). Run by the
-- staff merge and again after the price categories arrived, so that an employee new to the
-- till gets the category in the same send.
CREATE FUNCTION dbo.SendAnsattPriskategori() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF dbo.SendTillVersjon() >= 119 AND to_regclass('pg_temp.ansattimport') IS NOT NULL THEN
    UPDATE Ansatt a SET An_Pi_Id = i.Ikai_Pi_Id
      FROM AnsattImport i
     WHERE a.An_Id = i.Ikai_Id AND a.An_Pi_Id IS DISTINCT FROM i.Ikai_Pi_Id
       AND EXISTS (SELECT 1 FROM Priskategori p WHERE p.Pi_Id = i.Ikai_Pi_Id);
  END IF;
END
$$;

-- Step 22: the staff's price categories, the time profiles, the staff and their access cards.
CREATE FUNCTION dbo.SendAnsattMerge() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.SendAnsattPriskategori();

  UPDATE Timeprofil t SET Tp_Navn = i.Tpi_Navn, Tp_Stemplingsregel = i.Tpi_Stemplingsregel
    FROM TimeprofilImport i WHERE t.Tp_Id = i.Tpi_Id;
  INSERT INTO Timeprofil (Tp_Id, Tp_Navn, Tp_Stemplingsregel)
  SELECT DISTINCT ON (i.Tpi_Id) i.Tpi_Id, i.Tpi_Navn, i.Tpi_Stemplingsregel
    FROM TimeprofilImport i
   WHERE i.Tpi_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Timeprofil t WHERE t.Tp_Id = i.Tpi_Id);

  UPDATE Ansatt a
     SET An_Navn = i.Ikai_Visningsnavn, An_Aktiv = i.Ikai_Aktiv, An_Rabatt = coalesce(i.Ikai_Rabatt, 0),
         An_RabKunPaaOrdPris = coalesce(i.Ikai_RabKunPaaOrdPris, 0), An_Nivaa = i.Ikai_Nivaa, An_AvdNr = i.Ikai_AvdNr,
         An_AnsattDato = i.Ikai_AnsattDato, An_LonnsKonto = NULL, An_Personnr = NULL, An_Tp_Id = i.Ikai_Tp_Id,
         An_Maks_Rabatt = i.Ikai_Maks_Rabatt
    FROM AnsattImport i WHERE a.An_Id = i.Ikai_Id;
  INSERT INTO Ansatt (An_Id, An_Navn, An_Aktiv, An_Rabatt, An_RabKunPaaOrdPris, An_Nivaa, An_AvdNr, An_AnsattDato,
                      An_Tp_Id, An_Maks_Rabatt)
  SELECT DISTINCT ON (i.Ikai_Id) i.Ikai_Id, i.Ikai_Visningsnavn, i.Ikai_Aktiv, coalesce(i.Ikai_Rabatt, 0),
         coalesce(i.Ikai_RabKunPaaOrdPris, 0),
         i.Ikai_Nivaa, i.Ikai_AvdNr, i.Ikai_AnsattDato, i.Ikai_Tp_Id, i.Ikai_Maks_Rabatt
    FROM AnsattImport i
   WHERE NOT EXISTS (SELECT 1 FROM Ansatt a WHERE a.An_Id = i.Ikai_Id);

  -- Access cards: each imported employee keeps at most the card the import gives, and a card
  -- number belongs to one employee.
  DELETE FROM Adgangskort k USING AnsattImport i
   WHERE k.Ak_An_Id = i.Ikai_Id AND k.Ak_Id IS DISTINCT FROM i.Ikai_Kortnummer;
  DELETE FROM Adgangskort k USING AnsattImport i
   WHERE k.Ak_Id = i.Ikai_Kortnummer AND k.Ak_An_Id <> i.Ikai_Id;
  UPDATE Adgangskort k SET Ak_Id = i.Ikai_Kortnummer, Ak_An_Id = i.Ikai_Id, Ak_Aktiv = i.Ikai_Aktiv
    FROM AnsattImport i
   WHERE k.Ak_An_Id = i.Ikai_Id AND coalesce(i.Ikai_Kortnummer, '') <> '';
  INSERT INTO Adgangskort (Ak_Id, Ak_An_Id, Ak_Aktiv)
  SELECT DISTINCT ON (i.Ikai_Kortnummer) i.Ikai_Kortnummer, i.Ikai_Id, i.Ikai_Aktiv
    FROM AnsattImport i
   WHERE coalesce(i.Ikai_Kortnummer, '') <> ''
     AND NOT EXISTS (SELECT 1 FROM Adgangskort k WHERE k.Ak_An_Id = i.Ikai_Id)
     AND NOT EXISTS (SELECT 1 FROM Adgangskort k WHERE k.Ak_Id = i.Ikai_Kortnummer);
  DELETE FROM Adgangskort k
   WHERE NOT EXISTS (SELECT 1 FROM AnsattImport i WHERE i.Ikai_Id = k.Ak_An_Id);
END
$$;

-- Step 24: the reasons.
CREATE FUNCTION dbo.SendGrunnMerge() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Grunn (Gr_Id, Gr_Gt_Id, Gr_Navn, Gr_Utskriftsflagg, Gr_Aktiv)
  SELECT DISTINCT ON (i.iGr_Id) i.iGr_Id, coalesce(i.iGr_Gt_Id, 0), i.iGr_Navn, i.iGr_Utskriftsflagg, i.iGr_Aktiv
    FROM GrunnImport i
   WHERE NOT EXISTS (SELECT 1 FROM Grunn g WHERE g.Gr_Id = i.iGr_Id);
  UPDATE Grunn g SET Gr_Gt_Id = coalesce(i.iGr_Gt_Id, 0), Gr_Navn = i.iGr_Navn, Gr_Utskriftsflagg = i.iGr_Utskriftsflagg,
                     Gr_Aktiv = i.iGr_Aktiv
    FROM GrunnImport i WHERE g.Gr_Id = i.iGr_Id;
END
$$;

-- After step 27: price categories and prices. With all articles sent (p_Alle), a till price
-- that the import does not give is removed; a send of changed articles removes none.
CREATE FUNCTION dbo.SendPrisMerge(p_Alle boolean) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  UPDATE Kunde k SET Ku_Pi_Id = NULL
   WHERE k.Ku_Pi_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM iPriskategori c WHERE c.iPi_Id = k.Ku_Pi_Id);
  DELETE FROM Pris p WHERE NOT EXISTS (SELECT 1 FROM iPriskategori c WHERE c.iPi_Id = p.Ps_Pi_Id);
  DELETE FROM Priskategori p WHERE NOT EXISTS (SELECT 1 FROM iPriskategori c WHERE c.iPi_Id = p.Pi_Id);
  UPDATE Priskategori p SET Pi_Navn = c.iPi_Navn, Pi_InklMva = c.iPi_InklMva
    FROM iPriskategori c WHERE c.iPi_Id = p.Pi_Id;
  INSERT INTO Priskategori (Pi_Id, Pi_Navn, Pi_InklMva)
  SELECT DISTINCT ON (c.iPi_Id) c.iPi_Id, c.iPi_Navn, c.iPi_InklMva
    FROM iPriskategori c
   WHERE NOT EXISTS (SELECT 1 FROM Priskategori p WHERE p.Pi_Id = c.iPi_Id);
  IF p_Alle THEN
    DELETE FROM Pris p
     WHERE NOT EXISTS (SELECT 1 FROM iPris i WHERE i.iPs_Va_Id = p.Ps_Va_Id AND i.iPs_Pi_Id = p.Ps_Pi_Id);
  END IF;
  UPDATE Pris p SET Ps_Prisen = i.iPs_Prisen
    FROM iPris i WHERE i.iPs_Va_Id = p.Ps_Va_Id AND i.iPs_Pi_Id = p.Ps_Pi_Id AND p.Ps_Prisen IS DISTINCT FROM i.iPs_Prisen;
  INSERT INTO Pris (Ps_Va_Id, Ps_Pi_Id, Ps_Prisen)
  SELECT DISTINCT ON (i.iPs_Va_Id, i.iPs_Pi_Id) i.iPs_Va_Id, i.iPs_Pi_Id, i.iPs_Prisen
    FROM iPris i
   WHERE NOT EXISTS (SELECT 1 FROM Pris p WHERE p.Ps_Va_Id = i.iPs_Va_Id AND p.Ps_Pi_Id = i.iPs_Pi_Id);
  PERFORM dbo.SendAnsattPriskategori();
END
$$;

-- Step 30: the customers. A customer blocked or released in the ERP database is blocked or
-- released on the till too; customer 1 keeps its price category.
CREATE FUNCTION dbo.InsertKunde() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Kunde (Ku_Id, Ku_Navn, Ku_Adresse1, Ku_Adresse2, Ku_Po_Id, Ku_Po_Navn, Ku_Kg_Id, Ku_Sperret)
  SELECT DISTINCT ON (i.Kui_Id) i.Kui_Id, i.Kui_Navn, i.Kui_Adresse1, i.Kui_Adresse2, i.Kui_Po_Id, i.Kui_Po_Navn,
         (SELECT g.Kg_Id FROM KundeGruppe g WHERE g.Kg_Id = i.Kui_Kg_Id), coalesce(i.Kui_Sperret, 0)
    FROM KundeImport i
   WHERE i.Kui_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Kunde k WHERE k.Ku_Id = i.Kui_Id);
  UPDATE Kunde k
     SET Ku_Navn = i.Kui_Navn, Ku_Adresse1 = i.Kui_Adresse1, Ku_Adresse2 = i.Kui_Adresse2, Ku_Po_Id = i.Kui_Po_Id,
         Ku_Po_Navn = i.Kui_Po_Navn, Ku_Kg_Id = (SELECT g.Kg_Id FROM KundeGruppe g WHERE g.Kg_Id = i.Kui_Kg_Id),
         Ku_Sperret = coalesce(i.Kui_Sperret, 0)
    FROM KundeImport i WHERE k.Ku_Id = i.Kui_Id;
  IF dbo.SendTillVersjon() >= 119 THEN
    UPDATE Kunde k
       SET Ku_Pi_Id = (SELECT p.Pi_Id FROM Priskategori p WHERE p.Pi_Id = i.Kui_Pi_Id)
      FROM KundeImport i WHERE k.Ku_Id = i.Kui_Id AND k.Ku_Id <> 1;
  END IF;
END
$$;

-- Step 30: the discount cards and their customers.
CREATE FUNCTION dbo.SendRabattkortMerge() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Rabattkort (Ra_Id, Ra_Navn, Ra_GyldigTil, Ra_Rabatt, Ra_Aktiv, Ra_KunPaaOrdPris)
  SELECT DISTINCT ON (i.Rai_Id) i.Rai_Id, i.Rai_Navn, i.Rai_GyldigTil, i.Rai_Rabatt, coalesce(i.Rai_Aktiv, 1),
         coalesce(i.Rai_KunPaaOrdPris, 0)
    FROM RabattkortImport i
   WHERE i.Rai_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Rabattkort r WHERE r.Ra_Id = i.Rai_Id);
  UPDATE Rabattkort r
     SET Ra_Navn = i.Rai_Navn, Ra_GyldigTil = i.Rai_GyldigTil, Ra_Rabatt = i.Rai_Rabatt,
         Ra_Aktiv = coalesce(i.Rai_Aktiv, 1), Ra_KunPaaOrdPris = coalesce(i.Rai_KunPaaOrdPris, 0)
    FROM RabattkortImport i WHERE r.Ra_Id = i.Rai_Id;
  DELETE FROM RabattkortKunde k
   WHERE k.Raku_Ra_Id IN (SELECT i.Rai_Id FROM RabattkortImport i WHERE i.Rai_Aktiv = 0);
  INSERT INTO RabattkortKunde (Raku_Ra_Id, Raku_Ku_Id, Raku_Kreditt_Prosent)
  SELECT DISTINCT ON (i.Rai_Id, i.Rai_Ku_Id) i.Rai_Id, i.Rai_Ku_Id, i.Rai_Ku_Kreditt_Prosent
    FROM RabattkortImport i
   WHERE i.Rai_Aktiv = 1 AND i.Rai_Ku_Id IS NOT NULL
     AND EXISTS (SELECT 1 FROM Kunde k WHERE k.Ku_Id = i.Rai_Ku_Id)
     AND EXISTS (SELECT 1 FROM Rabattkort r WHERE r.Ra_Id = i.Rai_Id)
     AND NOT EXISTS (SELECT 1 FROM RabattkortKunde l WHERE l.Raku_Ra_Id = i.Rai_Id AND l.Raku_Ku_Id = i.Rai_Ku_Id);
  UPDATE RabattkortKunde l SET Raku_Kreditt_Prosent = i.Rai_Ku_Kreditt_Prosent
    FROM RabattkortImport i WHERE l.Raku_Ra_Id = i.Rai_Id AND l.Raku_Ku_Id = i.Rai_Ku_Id;
END
$$;

-- Step 31: the limits of the till's payment forms; none is added or removed.
CREATE FUNCTION dbo.SendBetalingformMerge() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  UPDATE BetalingForm b SET Bf_Min_Belop = i.Tbf_Min_Belop, Bf_Maks_Belop = i.Tbf_Maks_Belop,
                            Bf_Er_Kontant = i.Tbf_Er_Kontant
    FROM BetalingformImport i WHERE b.Bf_Id = i.Tbf_Id;
END
$$;

-- Step 32: article groups; their main and root groups from till version 211.
CREATE FUNCTION dbo.InsertVaregruppe(p_Versjon integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO VareGrp (Vgr_Id, Vgr_Navn)
  SELECT DISTINCT ON (i.Vgri_Id) i.Vgri_Id, i.Vgri_Navn
    FROM VaregruppeImport i
   WHERE i.Vgri_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VareGrp g WHERE g.Vgr_Id = i.Vgri_Id);
  UPDATE VareGrp g SET Vgr_Navn = i.Vgri_Navn FROM VaregruppeImport i WHERE g.Vgr_Id = i.Vgri_Id;
  IF p_Versjon >= 211 THEN
    UPDATE VareGrp g SET Vgr_Hoved_Vgr_Id = i.Vgri_Hoved_Vgr_Id
      FROM VaregruppeImport i
     WHERE g.Vgr_Id = i.Vgri_Id AND EXISTS (SELECT 1 FROM VareGrp h WHERE h.Vgr_Id = i.Vgri_Hoved_Vgr_Id);
    UPDATE VareGrp g SET Vgr_Root_Vgr_Id = i.Vgri_Root_Vgr_Id
      FROM VaregruppeImport i
     WHERE g.Vgr_Id = i.Vgri_Id AND EXISTS (SELECT 1 FROM VareGrp r WHERE r.Vgr_Id = i.Vgri_Root_Vgr_Id);
  END IF;
  DROP TABLE pg_temp.VaregruppeImport;
END
$$;

-- Step 32: suppliers.
CREATE FUNCTION dbo.InsertLeverandor() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Leverandor (Le_Id, Le_Navn, Le_Adresse, Le_Postnr, Le_Poststed, Le_Land, Le_Telefon, Le_Telefax, Le_Epost)
  SELECT DISTINCT ON (i.Lei_Id) i.Lei_Id, i.Lei_Navn, i.Lei_Adresse, i.Lei_Po_Id, i.Lei_Po_Navn, i.Lei_Po_Land,
         i.Lei_Telefon, i.Lei_Telefax, i.Lei_Epost
    FROM LeverandorImport i
   WHERE i.Lei_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Leverandor l WHERE l.Le_Id = i.Lei_Id);
  UPDATE Leverandor l
     SET Le_Navn = i.Lei_Navn, Le_Adresse = i.Lei_Adresse, Le_Postnr = i.Lei_Po_Id, Le_Poststed = i.Lei_Po_Navn,
         Le_Land = i.Lei_Po_Land, Le_Telefon = i.Lei_Telefon, Le_Telefax = i.Lei_Telefax, Le_Epost = i.Lei_Epost
    FROM LeverandorImport i WHERE l.Le_Id = i.Lei_Id;
  DROP TABLE pg_temp.LeverandorImport;
END
$$;

-- Step 32: articles with their product texts; the product, colour and size names from till
-- version 225; the deleted flag where the till's table has it.
CREATE FUNCTION dbo.InsertVare(p_Versjon integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Vare (Va_Id, Va_Navn, Va_Pris, Va_Utgaatt, Va_Kategori, Va_VeilPris, Va_Mvasats, Va_Le_Id, Va_Kostpris,
                    Va_MinLager, Va_MaksLager, Va_Vgr_Id, Va_Prislapp, Va_MaksRabatt)
  SELECT DISTINCT ON (i.Vai_Id) i.Vai_Id, i.Vai_Navn, i.Vai_Pris, i.Vai_Utgaatt, left(i.Vai_Varegruppe, 50),
         i.Vai_VeilPris, i.Vai_Mvasats, i.Vai_Le_Id, i.Vai_Kostpris, i.Vai_MinLager, i.Vai_MaksLager, i.Vai_Vg_Id,
         i.Vai_Prislapp, i.Vai_MaksRabatt
    FROM VareImport i
   WHERE NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_Id = i.Vai_Id);
  UPDATE Vare v
     SET Va_Navn = i.Vai_Navn, Va_Pris = i.Vai_Pris, Va_Utgaatt = i.Vai_Utgaatt, Va_Kategori = left(i.Vai_Varegruppe, 50),
         Va_VeilPris = i.Vai_VeilPris, Va_Mvasats = i.Vai_Mvasats, Va_Le_Id = i.Vai_Le_Id, Va_Kostpris = i.Vai_Kostpris,
         Va_MinLager = i.Vai_MinLager, Va_MaksLager = i.Vai_MaksLager, Va_Vgr_Id = i.Vai_Vg_Id,
         Va_Prislapp = i.Vai_Prislapp, Va_MaksRabatt = i.Vai_MaksRabatt
    FROM VareImport i WHERE v.Va_Id = i.Vai_Id;
  UPDATE Vare v SET Va_InfoEkstern = p.Pi_InfoEkstern, Va_InfoIntern = p.Pi_InfoIntern, Va_InfoRegel = p.Pi_InfoRegel
    FROM VareImport i JOIN ProduktImport p ON p.Pi_Id = i.Vai_P_Id
   WHERE v.Va_Id = i.Vai_Id;
  IF p_Versjon >= 225 THEN
    UPDATE Vare v SET Va_P_Navn = i.Vai_P_Navn, Va_Fargenavn = i.Vai_Fargenavn, Va_Storrelsenavn = i.Vai_Storrelsenavn
      FROM VareImport i WHERE v.Va_Id = i.Vai_Id;
  END IF;
  IF EXISTS (SELECT 1 FROM information_schema.columns
              WHERE table_schema = 'dbo' AND table_name = 'vare' AND column_name = 'va_slettet') THEN
    EXECUTE 'UPDATE Vare v SET Va_Slettet = coalesce(i.Vai_Slettet, 0) FROM VareImport i WHERE v.Va_Id = i.Vai_Id';
  END IF;
  DROP TABLE pg_temp.VareImport;
  DROP TABLE pg_temp.ProduktImport;
END
$$;

-- Step 32: aliases of the till's articles. A send of changed articles (p_Endrede) removes only
-- the aliases its delete list names; any other send every alias the import does not give.
CREATE FUNCTION dbo.InsertVareAlias(p_Endrede boolean) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO VareAlias (Vr_Va_Id, Vr_Id, Vr_Navn)
  SELECT DISTINCT ON (i.Vri_Va_Id, i.Vri_Id) i.Vri_Va_Id, i.Vri_Id, i.Vri_Navn
    FROM VareAliasImport i
   WHERE EXISTS (SELECT 1 FROM Vare v WHERE v.Va_Id = i.Vri_Va_Id)
     AND NOT EXISTS (SELECT 1 FROM VareAlias a WHERE a.Vr_Va_Id = i.Vri_Va_Id AND a.Vr_Id = i.Vri_Id);
  UPDATE VareAlias a SET Vr_Navn = i.Vri_Navn
    FROM VareAliasImport i
   WHERE a.Vr_Va_Id = i.Vri_Va_Id AND a.Vr_Id = i.Vri_Id AND a.Vr_Navn IS DISTINCT FROM i.Vri_Navn;
  IF p_Endrede THEN
    DELETE FROM VareAlias a USING VareAliasImportDelete d WHERE a.Vr_Va_Id = d.Vrid_Va_Id AND a.Vr_Id = d.Vrid_Id;
  ELSE
    DELETE FROM VareAlias a
     WHERE NOT EXISTS (SELECT 1 FROM VareAliasImport i WHERE i.Vri_Va_Id = a.Vr_Va_Id AND i.Vri_Id = a.Vr_Id);
  END IF;
  DROP TABLE pg_temp.VareAliasImportDelete;
  DROP TABLE pg_temp.VareAliasImport;
END
$$;

-- Step 32: components of the till's articles; the print rule from till version 192. With all
-- articles sent (p_Alle), a pair the import does not give is removed.
CREATE FUNCTION dbo.InsertDelvare(p_Versjon integer, p_Alle boolean) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id, Dv_Antall, Dv_Pris, Dv_Utskriftsregel)
  SELECT DISTINCT ON (i.Dvi_Hoved_Va_Id, i.Dvi_Delvare_Va_Id) i.Dvi_Hoved_Va_Id, i.Dvi_Delvare_Va_Id, i.Dvi_Antall,
         i.Dvi_Pris, CASE WHEN p_Versjon >= 192 THEN i.Dvi_Utskriftsregel END
    FROM DelvareImport i
   WHERE EXISTS (SELECT 1 FROM Vare v WHERE v.Va_Id = i.Dvi_Hoved_Va_Id)
     AND EXISTS (SELECT 1 FROM Vare v WHERE v.Va_Id = i.Dvi_Delvare_Va_Id)
     AND NOT EXISTS (SELECT 1 FROM Delvare d
                      WHERE d.Dv_Hoved_Va_Id = i.Dvi_Hoved_Va_Id AND d.Dv_Delvare_Va_Id = i.Dvi_Delvare_Va_Id);
  UPDATE Delvare d
     SET Dv_Antall = i.Dvi_Antall, Dv_Pris = i.Dvi_Pris,
         Dv_Utskriftsregel = CASE WHEN p_Versjon >= 192 THEN i.Dvi_Utskriftsregel ELSE d.Dv_Utskriftsregel END
    FROM DelvareImport i
   WHERE d.Dv_Hoved_Va_Id = i.Dvi_Hoved_Va_Id AND d.Dv_Delvare_Va_Id = i.Dvi_Delvare_Va_Id;
  IF p_Alle THEN
    DELETE FROM Delvare d
     WHERE NOT EXISTS (SELECT 1 FROM DelvareImport i
                        WHERE i.Dvi_Hoved_Va_Id = d.Dv_Hoved_Va_Id AND i.Dvi_Delvare_Va_Id = d.Dv_Delvare_Va_Id);
  END IF;
  DROP TABLE pg_temp.DelvareImport;
END
$$;

-- Step 34: the price offers. An offer that leaves the import goes once it has no lines left
-- and, where the till has coupons, no coupon. Returns the import lines that are on the till
-- afterwards: the offer lines that reached it.
CREATE FUNCTION dbo.SendPristilbudMerge() RETURNS TABLE (Pl_Pr_Id integer, Pl_Va_Id citext)
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM Pristilbudlinje l
   WHERE NOT EXISTS (SELECT 1 FROM Pristilbudlinje_Import i WHERE i.Pl_Pr_Id = l.Pl_Pr_Id AND i.Pl_Va_Id = l.Pl_Va_Id);
  IF to_regclass('dbo.kupong') IS NOT NULL THEN
    EXECUTE 'DELETE FROM Pristilbud p
              WHERE NOT EXISTS (SELECT 1 FROM Pristilbud_Import i WHERE i.Pr_Id = p.Pr_Id)
                AND NOT EXISTS (SELECT 1 FROM Pristilbudlinje l WHERE l.Pl_Pr_Id = p.Pr_Id)
                AND NOT EXISTS (SELECT 1 FROM dbo.Kupong k WHERE k.Kup_Pr_Id = p.Pr_Id)';
  ELSE
    DELETE FROM Pristilbud p
     WHERE NOT EXISTS (SELECT 1 FROM Pristilbud_Import i WHERE i.Pr_Id = p.Pr_Id)
       AND NOT EXISTS (SELECT 1 FROM Pristilbudlinje l WHERE l.Pl_Pr_Id = p.Pr_Id);
  END IF;
  INSERT INTO Pristilbud (Pr_Id, Pr_FraDato, Pr_TilDato, Pr_Type, Pr_Beregningsmetode, Pr_Fast_Rabatt)
  SELECT DISTINCT ON (i.Pr_Id) i.Pr_Id, i.Pr_FraDato, i.Pr_TilDato, i.Pr_Type, i.Pr_Beregningsmetode, i.Pr_Fast_Rabatt
    FROM Pristilbud_Import i
   WHERE i.Pr_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Pristilbud p WHERE p.Pr_Id = i.Pr_Id);
  INSERT INTO Pristilbudlinje (Pl_Va_Id, Pl_Pr_Id, Pl_Pris)
  SELECT DISTINCT ON (i.Pl_Pr_Id, i.Pl_Va_Id) i.Pl_Va_Id, i.Pl_Pr_Id, i.Pl_Pris
    FROM Pristilbudlinje_Import i
   WHERE EXISTS (SELECT 1 FROM Vare v WHERE v.Va_Id = i.Pl_Va_Id)
     AND EXISTS (SELECT 1 FROM Pristilbud p WHERE p.Pr_Id = i.Pl_Pr_Id)
     AND NOT EXISTS (SELECT 1 FROM Pristilbudlinje l WHERE l.Pl_Pr_Id = i.Pl_Pr_Id AND l.Pl_Va_Id = i.Pl_Va_Id);
  UPDATE Pristilbud p
     SET Pr_FraDato = i.Pr_FraDato, Pr_TilDato = i.Pr_TilDato, Pr_Type = i.Pr_Type,
         Pr_Beregningsmetode = i.Pr_Beregningsmetode, Pr_Fast_Rabatt = i.Pr_Fast_Rabatt
    FROM Pristilbud_Import i WHERE p.Pr_Id = i.Pr_Id;
  UPDATE Pristilbudlinje l SET Pl_Pris = i.Pl_Pris
    FROM Pristilbudlinje_Import i WHERE l.Pl_Pr_Id = i.Pl_Pr_Id AND l.Pl_Va_Id = i.Pl_Va_Id;
  RETURN QUERY
    SELECT DISTINCT l.Pl_Pr_Id, l.Pl_Va_Id
      FROM Pristilbudlinje l
      JOIN Pristilbudlinje_Import i ON i.Pl_Pr_Id = l.Pl_Pr_Id AND i.Pl_Va_Id = l.Pl_Va_Id
     ORDER BY 1, 2;
END
$$;

-- Step 35: the discount matrix, keyed by customer group, article group and quantity range.
CREATE FUNCTION dbo.InsertRabattMatrise() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO RabattMatrise (Rm_Kg_Id, Rm_Vgr_Id, Rm_Fra, Rm_Til, Rm_Rabatt, Rm_KunPaaOrdPris)
  SELECT DISTINCT ON (i.Rmi_Kg_Id, i.Rmi_Vg_Id, i.Rmi_Fra, i.Rmi_Til) i.Rmi_Kg_Id, i.Rmi_Vg_Id, i.Rmi_Fra, i.Rmi_Til,
         i.Rmi_Rabatt, coalesce(i.Rmi_KunPaaOrdPris, 1)
    FROM RabattMatriseImport i
   WHERE NOT EXISTS (SELECT 1 FROM RabattMatrise m
                      WHERE m.Rm_Kg_Id = i.Rmi_Kg_Id AND m.Rm_Vgr_Id = i.Rmi_Vg_Id AND m.Rm_Fra = i.Rmi_Fra
                        AND m.Rm_Til = i.Rmi_Til);
  UPDATE RabattMatrise m SET Rm_Rabatt = i.Rmi_Rabatt, Rm_KunPaaOrdPris = coalesce(i.Rmi_KunPaaOrdPris, 1)
    FROM RabattMatriseImport i
   WHERE m.Rm_Kg_Id = i.Rmi_Kg_Id AND m.Rm_Vgr_Id = i.Rmi_Vg_Id AND m.Rm_Fra = i.Rmi_Fra AND m.Rm_Til = i.Rmi_Til;
  DELETE FROM RabattMatrise m
   WHERE NOT EXISTS (SELECT 1 FROM RabattMatriseImport i
                      WHERE m.Rm_Kg_Id = i.Rmi_Kg_Id AND m.Rm_Vgr_Id = i.Rmi_Vg_Id AND m.Rm_Fra = i.Rmi_Fra
                        AND m.Rm_Til = i.Rmi_Til);
END
$$;

-- Step 36: gift cards. Returns the number of cards written.
CREATE FUNCTION dbo.InsertPOSGavekort() RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Nye integer;
  v_Endret integer;
BEGIN
  INSERT INTO Gavekort (Ga_Id, Ga_AvdNr, Ga_KasseNr, Ga_An_Id, Ga_Ol_Id, Ga_Belop, Ga_GyldigTil, Ga_Bet_AvdNr,
                        Ga_Bet_KasseNr, Ga_Bet_An_Id, Ga_Bt_Id, Ga_SynkTidspunkt)
  SELECT DISTINCT ON (e.Ga_Id, e.Ga_AvdNr, e.Ga_KasseNr) e.Ga_Id, e.Ga_AvdNr, e.Ga_KasseNr, e.Ga_An_Id, e.Ga_Ol_Id,
         e.Ga_Belop, e.Ga_GyldigTil, e.Ga_Bet_AvdNr, e.Ga_Bet_KasseNr, e.Ga_Bet_An_Id, e.Ga_Bt_Id, e.Ga_SynkTidspunkt
    FROM GkortEksport e
   WHERE NOT EXISTS (SELECT 1 FROM Gavekort g
                      WHERE g.Ga_Id = e.Ga_Id AND g.Ga_AvdNr = e.Ga_AvdNr AND g.Ga_KasseNr = e.Ga_KasseNr);
  GET DIAGNOSTICS v_Nye = ROW_COUNT;
  UPDATE Gavekort g
     SET Ga_An_Id = e.Ga_An_Id, Ga_Ol_Id = e.Ga_Ol_Id, Ga_Belop = e.Ga_Belop, Ga_GyldigTil = e.Ga_GyldigTil,
         Ga_Bet_AvdNr = e.Ga_Bet_AvdNr, Ga_Bet_KasseNr = e.Ga_Bet_KasseNr, Ga_Bet_An_Id = e.Ga_Bet_An_Id,
         Ga_Bt_Id = e.Ga_Bt_Id, Ga_SynkTidspunkt = e.Ga_SynkTidspunkt
    FROM GkortEksport e
   WHERE g.Ga_Id = e.Ga_Id AND g.Ga_AvdNr = e.Ga_AvdNr AND g.Ga_KasseNr = e.Ga_KasseNr;
  GET DIAGNOSTICS v_Endret = ROW_COUNT;
  RETURN greatest(v_Nye, v_Endret);
END
$$;

-- Step 37: credit notes. Returns the number of notes written.
CREATE FUNCTION dbo.InsertPOSTilgodelapp() RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Nye integer;
  v_Endret integer;
BEGIN
  INSERT INTO Tilgodelapp (Tg_Id, Tg_AvdNr, Tg_KasseNr, Tg_An_Id, Tg_Or_Id, Tg_Belop, Tg_GyldigTil, Tg_Bet_AvdNr,
                           Tg_Bet_KasseNr, Tg_Bet_An_Id, Tg_Bt_Id, Tg_SynkTidspunkt)
  SELECT DISTINCT ON (e.Tg_Id, e.Tg_AvdNr, e.Tg_KasseNr) e.Tg_Id, e.Tg_AvdNr, e.Tg_KasseNr, e.Tg_An_Id, e.Tg_Or_Id,
         e.Tg_Belop, e.Tg_GyldigTil, e.Tg_Bet_AvdNr, e.Tg_Bet_KasseNr, e.Tg_Bet_An_Id, e.Tg_Bt_Id, e.Tg_SynkTidspunkt
    FROM TglappEksport e
   WHERE NOT EXISTS (SELECT 1 FROM Tilgodelapp t
                      WHERE t.Tg_Id = e.Tg_Id AND t.Tg_AvdNr = e.Tg_AvdNr AND t.Tg_KasseNr = e.Tg_KasseNr);
  GET DIAGNOSTICS v_Nye = ROW_COUNT;
  UPDATE Tilgodelapp t
     SET Tg_An_Id = e.Tg_An_Id, Tg_Or_Id = e.Tg_Or_Id, Tg_Belop = e.Tg_Belop, Tg_GyldigTil = e.Tg_GyldigTil,
         Tg_Bet_AvdNr = e.Tg_Bet_AvdNr, Tg_Bet_KasseNr = e.Tg_Bet_KasseNr, Tg_Bet_An_Id = e.Tg_Bet_An_Id,
         Tg_Bt_Id = e.Tg_Bt_Id, Tg_SynkTidspunkt = e.Tg_SynkTidspunkt
    FROM TglappEksport e
   WHERE t.Tg_Id = e.Tg_Id AND t.Tg_AvdNr = e.Tg_AvdNr AND t.Tg_KasseNr = e.Tg_KasseNr;
  GET DIAGNOSTICS v_Endret = ROW_COUNT;
  RETURN greatest(v_Nye, v_Endret);
END
$$;

-- Steps 43 and 44: the articles the ERP database no longer has (not in VareDelete) leave the
-- till. Table by table the rows concerned are first logged in VareDeleteLogg, then given the
-- replacement number or removed; "spared" rows keep a number that is an alias number of the
-- till. One transaction: a failure changes nothing and reaches the send. Returns the number
-- of articles removed.
CREATE FUNCTION dbo.SlettVarer(p_VaID citext) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  t record;
  v_Borte text;
  v_Antall integer;
BEGIN
  FOR t IN SELECT * FROM (VALUES
      (1, 'internflyttinglinje', 'ifl_va_id', 'ifl_id', 1, 'sett', true, NULL::text),
      (2, 'ordrelinje', 'ol_va_id', 'ol_id', 2, 'sett', true, NULL),
      (3, 'varebestillinglinje', 'vbl_va_id', 'vbl_id', 3, 'sett', true, NULL),
      (4, 'varemottaklinje', 'vml_va_id', 'vml_id', 4, 'sett', true, NULL),
      (5, 'varetellinglinje', 'vl_va_id', 'vl_id', 5, 'sett', true, NULL),
      (6, 'beholdningstransaksjoner', 'bht_va_id', 'bht_id', 4, 'slett', false, NULL),
      (7, 'delvare', 'dv_hoved_va_id', 'dv_delvare_va_id', 6, 'slett', true, NULL),
      (8, 'delvare', 'dv_delvare_va_id', 'dv_hoved_va_id', 7, 'slett', true, NULL),
      (9, 'mersalgvare', 'msv_va_id', 'msv_va_id', 8, 'slett', true, NULL),
      (10, 'plumedlem', 'plm_va_id', 'plm_va_id', 9, 'slett', true, NULL),
      (11, 'varegruppe', 'vg_va_id', 'vg_hoved_vg_va_id', 10, 'slett', true, NULL),
      (12, 'varegruppe', 'vg_hoved_vg_va_id', 'vg_va_id', 11, 'slett', true, NULL),
      (13, 'reklamasjonlinje', 'rekl_va_id', 'rekl_id', 13, 'slett', true, NULL),
      (14, 'varealias', 'vr_va_id', 'vr_va_id', 12, 'slett', false, NULL),
      (15, 'vare', 'va_id', 'va_id', 12, 'slett', true,
       'NOT EXISTS (SELECT 1 FROM dbo.GavekortVare g WHERE g.Gav_Va_Id = x.va_id)')
    ) r(Nr, Tabell, Kolonne, Referanse, Kode, Handling, Alias, Unntak) ORDER BY Nr
  LOOP
    v_Borte := format('x.%1$I IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_temp.VareDelete d WHERE d.Vad_Id = x.%1$I)',
                      t.Kolonne);
    IF t.Alias THEN
      v_Borte := v_Borte || format(' AND NOT EXISTS (SELECT 1 FROM dbo.VareAlias a WHERE a.Vr_Id = x.%I)', t.Kolonne);
    END IF;
    EXECUTE format('INSERT INTO dbo.VareDeleteLogg (Vdl_Va_Id, Vdl_Vdlt_Id, Vdl_Reference, Vdl_Time)
                    SELECT x.%I, %s, x.%I::text, localtimestamp FROM dbo.%I x WHERE %s',
                   t.Kolonne, t.Kode, t.Referanse, t.Tabell, v_Borte);
    IF t.Unntak IS NOT NULL THEN
      v_Borte := v_Borte || ' AND ' || t.Unntak;
    END IF;
    IF t.Handling = 'sett' THEN
      EXECUTE format('UPDATE dbo.%I x SET %I = $1 WHERE %s', t.Tabell, t.Kolonne, v_Borte) USING p_VaID;
    ELSE
      EXECUTE format('DELETE FROM dbo.%I x WHERE %s', t.Tabell, v_Borte);
    END IF;
    GET DIAGNOSTICS v_Antall = ROW_COUNT;
  END LOOP;
  DROP TABLE pg_temp.VareDelete;
  RETURN v_Antall;
END
$$;

-- Step 47: the currencies.
CREATE FUNCTION dbo.SendValutaMerge() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Valuta (Vu_Id, Vu_Navn, Vu_Kurs, Vu_Enhet)
  SELECT DISTINCT ON (i.Vui_Id) i.Vui_Id, i.Vui_Navn, i.Vui_Kurs, i.Vui_Forhold
    FROM ValutaImport i
   WHERE i.Vui_Id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Valuta v WHERE v.Vu_Id = i.Vui_Id);
  UPDATE Valuta v SET Vu_Navn = i.Vui_Navn, Vu_Kurs = i.Vui_Kurs, Vu_Enhet = i.Vui_Forhold
    FROM ValutaImport i WHERE v.Vu_Id = i.Vui_Id;
END
$$;

-- After each send: the till's gift-card articles become the one article given, when the till
-- has that article; none when it has not.
CREATE FUNCTION dbo.SendGavekortVare(p_Va_Id citext) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM GavekortVare;
  INSERT INTO GavekortVare (Gav_Va_Id, Gav_Aktiv)
  SELECT v.Va_Id, 1 FROM Vare v WHERE v.Va_Id = trim(p_Va_Id);
END
$$;
