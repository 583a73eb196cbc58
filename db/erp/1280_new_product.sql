-- The new-product window: its entries are staged in the connection's own temporary tables
-- (InsProdukt, insVare, insPris, ...), and dbo.sp_CreateProduct makes the product, its
-- articles and everything attached to them from those rows. The window runs the staging and
-- the creation in one transaction, so a failed creation leaves nothing; the staging tables
-- belong to one session and go with the transaction, so two users creating products at once
-- never take or delete each other's rows.

-- A supplier's article number per article, as the article import stores it ('LEVNR' aliases)
-- cannot hold one number for several variants: the new product keeps it here.
ALTER TABLE Vare ADD COLUMN IF NOT EXISTS Va_LevVarenr citext CHECK (length(Va_LevVarenr) <= 50);

-- Starts the creation of product p_P_Id in the running transaction: one creation of a number
-- at a time (a second session waits, then finds the product made), a number already in use is
-- refused, and the staging tables are made empty for this transaction.
CREATE FUNCTION dbo.StartNyttProdukt(p_P_Id citext) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_P citext := trim(p_P_Id);
  v_Navn citext;
BEGIN
  IF coalesce(v_P, '') = '' THEN
    RAISE EXCEPTION 'Produkt nummer må fylles ut';
  END IF;
  IF length(v_P) > 25 THEN
    RAISE EXCEPTION 'Produktnummeret % er lengre enn 25 tegn', v_P;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('dbo.StartNyttProdukt'), hashtext(lower(v_P::text)));
  SELECT p.P_Navn INTO v_Navn FROM Produkt p WHERE p.P_Id = v_P;
  IF FOUND THEN
    RAISE EXCEPTION 'Produktnummer % er allerede brukt (%).', v_P, v_Navn;
  END IF;

  DROP TABLE IF EXISTS pg_temp.InsProdukt, pg_temp.insVare, pg_temp.insPris, pg_temp.insVareSymbol,
    pg_temp.insAttributt, pg_temp.insProduktVaremarked, pg_temp.insVareKostpris, pg_temp.insProduktTolltariffNummer,
    pg_temp.insProduktTolltariffKatalog, pg_temp.insProduktDimensjoner;
  CREATE TEMP TABLE InsProdukt (
    P_Id citext, P_Navn citext, P_Vg_Varenavn citext, P_InfoIntern citext, P_Vk_ID integer, P_Pg_Id integer,
    P_Vg_Id integer, P_AntPrEnhet numeric, P_MengdePrKartong numeric, P_MinLager numeric, P_FullBehIButikk numeric,
    P_Le_Id integer, P_LevVarenr citext, P_La_ID citext, P_PrisInn numeric, P_Vu_ID citext, P_Toll numeric,
    P_Kurs numeric, P_Enhet citext, P_Vme_ID integer, P_DistribueresFraDato date, P_Agr_ID integer,
    P_InfoEkstern citext, P_Vedlikeholdstekst citext, P_Diversekost numeric, P_Kostpris numeric, P_Lb_Id integer,
    P_Bb_Id integer, P_Utfasing smallint, P_Mvasats numeric, P_Pi_InklMva smallint, P_Ses_Id integer,
    P_Sti_Id integer, P_Produsent_Le_ID integer) ON COMMIT DROP;
  CREATE TEMP TABLE insVare (
    Nr integer, Va_P_ID citext, Va_ID citext, Va_Navn citext, Va_Vg_Id integer, Va_Vg_Varenavn citext,
    Va_Fa_ID integer, Va_NavnSuffix citext, Va_LevVarenr citext, Va_PrisInn numeric, Va_KostPris numeric,
    Va_Utsalgspris numeric, Va_DG numeric, Va_DB numeric, Va_Vk_Id integer, Va_Pg_ID integer, Va_Utgaaende smallint,
    Va_DistribueresFraDato date, Va_AntPrEnhet numeric, Va_MengdePrKartong numeric, Va_MinLager numeric,
    Va_FullBehIButikk numeric, Va_Enhet citext, Va_Vd_h numeric, Va_Vd_b numeric, Va_Vd_l numeric,
    Va_Vd_h_Kartong numeric, Va_Vd_b_Kartong numeric, Va_Vd_l_Kartong numeric, Va_Vg_Navn citext,
    Va_Farge_A_Id integer, Va_Storrelse_A_Id integer, Va_Farge_Av_Navn citext, Va_Storrelse_Av_Navn citext,
    Va_Standard smallint, Va_Ses_id integer, Va_Sti_Id integer, Va_Vd_nettovekt numeric, Va_Vd_bruttovekt numeric,
    Va_Vd_h_netto numeric, Va_Vd_b_netto numeric, Va_Vd_l_netto numeric, Va_Vd_Dpak_H numeric, Va_Vd_Dpak_B numeric,
    Va_Vd_Dpak_L numeric, Va_Vd_Dpak_Vekt numeric, Va_Vd_volum_netto numeric, Va_Vd_diameter_netto numeric,
    Va_Storrelse_Av_VarenrTekst citext) ON COMMIT DROP;
  CREATE TEMP TABLE insPris (Ps_Pi_ID integer, Ps_Va_ID citext, PS_Prisen numeric, PS_ValutaPris numeric) ON COMMIT DROP;
  CREATE TEMP TABLE insVareSymbol (Vas_P_ID citext, Vas_Sym_Id integer) ON COMMIT DROP;
  CREATE TEMP TABLE insAttributt (P_Id citext, A_Id integer, Av_Navn citext, Av_Id integer,
                                  Vat_DesimaltallVerdi double precision) ON COMMIT DROP;
  CREATE TEMP TABLE insProduktVaremarked (P_Id citext, Vm_Ma_ID integer) ON COMMIT DROP;
  CREATE TEMP TABLE insVareKostpris (Vak_P_Id citext, Vak_Va_Id citext, Vak_Vakt_id integer, Vak_PrisInn numeric,
                                     Vak_Kostpris numeric, Vak_Kurs numeric, Vak_Toll numeric, Vak_Diversekost numeric,
                                     Vak_Vu_ID citext, Vak_SalgsprisPaaslag numeric) ON COMMIT DROP;
  CREATE TEMP TABLE insProduktTolltariffNummer (P_Id citext, Ttn_ID citext, Ttn_La_Id citext) ON COMMIT DROP;
  CREATE TEMP TABLE insProduktTolltariffKatalog (P_Id citext, Ttk_ID integer) ON COMMIT DROP;
  CREATE TEMP TABLE insProduktDimensjoner (
    Vd_P_ID citext, Vd_h numeric, Vd_b numeric, Vd_l numeric, Vd_bruttovekt numeric, Vd_h_netto numeric,
    Vd_b_netto numeric, Vd_l_netto numeric, Vd_nettovekt numeric, Vd_h_kartong numeric, Vd_b_kartong numeric,
    Vd_l_kartong numeric, Vd_BruttoDm3 numeric, Vd_Salg_Vekt double precision, Vd_Salg_Volum double precision,
    Vd_Salg_Areal double precision, Vd_Salg_Lengde double precision, Vd_Salg_Antall double precision,
    Vd_Salg_Vekt_Me_Id integer, Vd_Salg_Volum_Me_Id integer, Vd_Salg_Areal_Me_Id integer,
    Vd_Salg_Lengde_Me_Id integer, Vd_Salg_Antall_Me_Id integer) ON COMMIT DROP;
  PERFORM dbo.LagVarebeskrivelseStaging();
  DELETE FROM pg_temp.insVarebeskrivelse s WHERE s.Vab_P_ID = v_P;
END
$$;

-- Creates product p_P_Id from the rows staged by this transaction (dbo.StartNyttProdukt): the
-- product, one article per staged variant with its colour and size values, descriptive values,
-- prices, cost prices, dimensions, symbols, descriptions, markets, customs tariff numbers and,
-- when the company has an EAN stem, an EAN-13 code from its series. Fails with the Norwegian
-- message of what failed; the caller's transaction then leaves nothing.
CREATE FUNCTION dbo.sp_CreateProduct(p_P_Id citext) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_P citext := trim(p_P_Id);
  p record;
  v_Brukt text;
  v_Standard citext;
  v_Integrert boolean;
  r record;
BEGIN
  IF to_regclass('pg_temp.insprodukt') IS NULL THEN
    RAISE EXCEPTION 'Produktet er ikke klargjort for oppretting';
  END IF;
  SELECT * INTO p FROM pg_temp.InsProdukt s WHERE s.P_Id = v_P LIMIT 1;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ingen produktdata for produktnummer %', v_P;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P) THEN
    RAISE EXCEPTION 'Du må opprette minst 1 variant (vare)';
  END IF;
  SELECT string_agg(v.Va_ID, ', ' ORDER BY v.Nr) INTO v_Brukt FROM pg_temp.insVare v
   WHERE v.Va_P_ID = v_P AND length(v.Va_ID) > 15;
  IF v_Brukt IS NOT NULL THEN
    RAISE EXCEPTION 'Varenummer % er lengre enn 15 tegn', v_Brukt;
  END IF;
  SELECT v.Va_ID INTO v_Brukt FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P GROUP BY v.Va_ID HAVING count(*) > 1 LIMIT 1;
  IF v_Brukt IS NOT NULL THEN
    RAISE EXCEPTION 'Varenummer % kan ikke brukes på to forskjellige varianter', v_Brukt;
  END IF;
  SELECT string_agg(v.Va_ID, ', ' ORDER BY v.Nr) INTO v_Brukt
    FROM pg_temp.insVare v JOIN Vare a ON a.Va_ID = v.Va_ID WHERE v.Va_P_ID = v_P;
  IF v_Brukt IS NOT NULL THEN
    RAISE EXCEPTION 'Varenummer(ene) % er allerede brukt.', v_Brukt;
  END IF;
  SELECT v.Va_ID INTO v_Standard FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P ORDER BY v.Va_Standard DESC NULLS LAST, v.Nr LIMIT 1;

  INSERT INTO Produkt (P_Id, P_Navn, P_Agr_Id, P_Default_Va_Id, P_Mva_Id, P_Aktiv, P_InfoIntern, P_InfoEkstern)
  VALUES (v_P, p.P_Navn, p.P_Agr_ID, v_Standard,
          coalesce((SELECT g.Vg_Mva_ID FROM Varegruppe g WHERE g.Vg_ID = p.P_Vg_Id), 1), 1,
          left(p.P_InfoIntern, 1024), left(p.P_InfoEkstern, 1024));
  PERFORM dbo.FrigiProduktnummer(v_P);

  -- The articles: the variant's own values, else the product's. Season and style are the
  -- product's; so are supplier, terms, currency, origin, duty, brand and producer.
  INSERT INTO Vare (Va_ID, Va_Navn, Va_P_ID, Va_Vg_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_Vu_ID, Va_La_Id, Va_PrisInn,
                    Va_Toll, Va_DiverseKost, Va_KostPris, Va_AntPrEnhet, Va_MengdePrKartong, Va_MinLager,
                    Va_FullBehIButikk, Va_Enhet, Va_Vk_Id, Va_Pg_ID, Va_Utgaaende, Va_DistribueresFraDato, Va_Vme_ID,
                    Va_Produsent_Le_ID, Va_Ses_Id, Va_Sti_Id, Va_LevVarenr, Va_VarenrTekst_Farge,
                    Va_VarenrTekst_Storrelse, Va_Utgaatt, Va_MedPaaLister, Va_MaksLager, Va_Prislapp, Va_EksternLager,
                    Va_SendTilButikkKasser, Va_OppgiSerienr, Va_Kampanje, Va_Internettbutikk, Va_Slettet,
                    Va_KostprisFaktor, Va_InsBruker, Va_InsDato)
  SELECT v.Va_ID, left(v.Va_Navn, 50), v_P, coalesce(v.Va_Vg_Id, p.P_Vg_Id), p.P_Le_Id, p.P_Bb_Id, p.P_Lb_Id,
         p.P_Vu_ID, p.P_La_ID, coalesce(v.Va_PrisInn, p.P_PrisInn, 0), coalesce(p.P_Toll, 0), coalesce(p.P_Diversekost, 0),
         v.Va_KostPris, coalesce(v.Va_AntPrEnhet, p.P_AntPrEnhet, 1), coalesce(v.Va_MengdePrKartong, p.P_MengdePrKartong),
         coalesce(v.Va_MinLager, p.P_MinLager, 0), coalesce(v.Va_FullBehIButikk, p.P_FullBehIButikk, 0),
         coalesce(nullif(v.Va_Enhet, ''), p.P_Enhet), coalesce(v.Va_Vk_Id, p.P_Vk_ID), coalesce(v.Va_Pg_ID, p.P_Pg_Id),
         coalesce(v.Va_Utgaaende, p.P_Utfasing, 0), coalesce(v.Va_DistribueresFraDato, p.P_DistribueresFraDato),
         p.P_Vme_ID, p.P_Produsent_Le_ID, coalesce(v.Va_Ses_id, p.P_Ses_Id), coalesce(v.Va_Sti_Id, p.P_Sti_Id),
         nullif(trim(coalesce(v.Va_LevVarenr, p.P_LevVarenr)), ''),
         (SELECT av.Av_VarenrTekst FROM AttributtVerdi av
           WHERE av.Av_A_Id = v.Va_Farge_A_Id AND av.Av_Navn = trim(v.Va_Farge_Av_Navn) LIMIT 1),
         coalesce((SELECT nullif(trim(av.Av_VarenrTekst), '') FROM AttributtVerdi av
                    WHERE av.Av_A_Id = v.Va_Storrelse_A_Id AND av.Av_Navn = trim(v.Va_Storrelse_Av_Navn) LIMIT 1),
                  nullif(trim(v.Va_Storrelse_Av_VarenrTekst), '')),
         0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, GetCurrentUser(), localtimestamp
    FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P ORDER BY v.Nr;

  -- Colour and size as attribute values (a size made from the measures has none), then the
  -- product's descriptive values; an attribute without a value is left out.
  INSERT INTO VareAttributt (Vat_Va_Id, Vat_Av_ID)
  SELECT DISTINCT x.Va_ID, x.Av_Id
    FROM (SELECT v.Va_ID, (SELECT a.Av_Id FROM AttributtVerdi a WHERE a.Av_A_Id = v.Va_Farge_A_Id
                             AND a.Av_Navn = trim(v.Va_Farge_Av_Navn) ORDER BY a.Av_Id LIMIT 1) AS Av_Id
            FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P
          UNION ALL
          SELECT v.Va_ID, (SELECT a.Av_Id FROM AttributtVerdi a WHERE a.Av_A_Id = v.Va_Storrelse_A_Id
                             AND a.Av_Navn = trim(v.Va_Storrelse_Av_Navn) ORDER BY a.Av_Id LIMIT 1)
            FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P) x
   WHERE x.Av_Id IS NOT NULL;
  INSERT INTO VareAttributt (Vat_Va_Id, Vat_Av_ID, Vat_DesimaltallVerdi)
  SELECT v.Va_ID, a.Av_Id, max(a.Vat_DesimaltallVerdi)
    FROM pg_temp.insVare v JOIN pg_temp.insAttributt a ON a.P_Id = v_P AND coalesce(a.Av_Id, 0) <> 0
   WHERE v.Va_P_ID = v_P
     AND NOT EXISTS (SELECT 1 FROM VareAttributt x WHERE x.Vat_Va_Id = v.Va_ID AND x.Vat_Av_ID = a.Av_Id)
   GROUP BY v.Va_ID, a.Av_Id;

  -- Prices per category; an empty price is none.
  INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris)
  SELECT s.Ps_Va_ID, s.Ps_Pi_ID, s.PS_Prisen, s.PS_ValutaPris
    FROM (SELECT DISTINCT ON (x.Ps_Va_ID, x.Ps_Pi_ID) x.* FROM pg_temp.insPris x
           ORDER BY x.Ps_Va_ID, x.Ps_Pi_ID) s
    JOIN pg_temp.insVare v ON v.Va_ID = s.Ps_Va_ID AND v.Va_P_ID = v_P
   WHERE s.PS_Prisen IS NOT NULL OR s.PS_ValutaPris IS NOT NULL;

  INSERT INTO Varekostpris (Vak_Va_Id, Vak_Vakt_id, Vak_Prisinn, Vak_Kurs, Vak_Toll, Vak_Diversekost, Vak_Kostpris,
                            Vak_SalgsprisPaaslag)
  SELECT DISTINCT ON (k.Vak_Va_Id, k.Vak_Vakt_id) k.Vak_Va_Id, k.Vak_Vakt_id, k.Vak_PrisInn, k.Vak_Kurs, k.Vak_Toll,
         k.Vak_Diversekost, k.Vak_Kostpris, k.Vak_SalgsprisPaaslag
    FROM pg_temp.insVareKostpris k JOIN pg_temp.insVare v ON v.Va_ID = k.Vak_Va_Id AND v.Va_P_ID = v_P
   WHERE k.Vak_P_Id = v_P
   ORDER BY k.Vak_Va_Id, k.Vak_Vakt_id;

  -- Measures: the variant's own, else those of the dimensions page.
  INSERT INTO VareDimensjoner (Vd_Va_ID, Vd_h, Vd_b, Vd_l, Vd_bruttovekt, Vd_h_netto, Vd_b_netto, Vd_l_netto, Vd_nettovekt,
                               Vd_volum_netto, Vd_diameter_netto, Vd_h_kartong, Vd_b_kartong, Vd_l_kartong, Vd_BruttoDm3,
                               Vd_Salg_Vekt, Vd_Salg_Volum, Vd_Salg_Areal, Vd_Salg_Lengde, Vd_Salg_Antall,
                               Vd_Salg_Vekt_Me_Id, Vd_Salg_Volum_Me_Id, Vd_Salg_Areal_Me_Id, Vd_Salg_Lengde_Me_Id,
                               Vd_Salg_Antall_Me_Id)
  SELECT v.Va_ID, coalesce(v.Va_Vd_h, d.Vd_h), coalesce(v.Va_Vd_b, d.Vd_b), coalesce(v.Va_Vd_l, d.Vd_l),
         coalesce(v.Va_Vd_bruttovekt, d.Vd_bruttovekt), coalesce(v.Va_Vd_h_netto, d.Vd_h_netto),
         coalesce(v.Va_Vd_b_netto, d.Vd_b_netto), coalesce(v.Va_Vd_l_netto, d.Vd_l_netto),
         coalesce(v.Va_Vd_nettovekt, d.Vd_nettovekt), v.Va_Vd_volum_netto, v.Va_Vd_diameter_netto,
         coalesce(v.Va_Vd_h_Kartong, d.Vd_h_kartong), coalesce(v.Va_Vd_b_Kartong, d.Vd_b_kartong),
         coalesce(v.Va_Vd_l_Kartong, d.Vd_l_kartong),
         coalesce(v.Va_Vd_h, d.Vd_h) * coalesce(v.Va_Vd_b, d.Vd_b) * coalesce(v.Va_Vd_l, d.Vd_l) / 1000,
         d.Vd_Salg_Vekt, d.Vd_Salg_Volum, d.Vd_Salg_Areal, d.Vd_Salg_Lengde, d.Vd_Salg_Antall, d.Vd_Salg_Vekt_Me_Id,
         d.Vd_Salg_Volum_Me_Id, d.Vd_Salg_Areal_Me_Id, d.Vd_Salg_Lengde_Me_Id, d.Vd_Salg_Antall_Me_Id
    FROM pg_temp.insVare v
    LEFT JOIN LATERAL (SELECT * FROM pg_temp.insProduktDimensjoner x WHERE x.Vd_P_ID = v_P OR x.Vd_P_ID IS NULL
                        ORDER BY x.Vd_P_ID NULLS LAST LIMIT 1) d ON true
   WHERE v.Va_P_ID = v_P;

  INSERT INTO VareSymbol (Vas_Va_Id, Vas_Sym_Id)
  SELECT DISTINCT v.Va_ID, s.Vas_Sym_Id FROM pg_temp.insVare v JOIN pg_temp.insVareSymbol s ON s.Vas_P_ID = v_P
   WHERE v.Va_P_ID = v_P AND s.Vas_Sym_Id IS NOT NULL;
  INSERT INTO VareMarked (Vm_Ma_Id, Vm_Va_ID)
  SELECT DISTINCT m.Vm_Ma_ID, v.Va_ID FROM pg_temp.insVare v JOIN pg_temp.insProduktVaremarked m ON m.P_Id = v_P
   WHERE v.Va_P_ID = v_P AND m.Vm_Ma_ID IS NOT NULL;

  v_Integrert := EXISTS (SELECT 1 FROM SpesialInnstillinger s WHERE s.Sin_IntegratedCustomsTariff <> 0);
  IF v_Integrert THEN
    INSERT INTO VareTolltariffKatalog (Vttk_Va_Id, Vttk_Ttk_Id, Vttk_KontrollertTid, Vttk_KontrollertAvBruker)
    SELECT DISTINCT v.Va_ID, t.Ttk_ID, localtimestamp, GetCurrentUser()
      FROM pg_temp.insVare v JOIN pg_temp.insProduktTolltariffKatalog t ON t.P_Id = v_P
     WHERE v.Va_P_ID = v_P AND t.Ttk_ID IS NOT NULL;
  ELSE
    INSERT INTO VareTolltariff (Vttn_Va_ID, Vttn_Ttn_ID, Vttn_Ttn_La_Id, Vttn_KontrollertTid, Vttn_KontrollertAvBruker)
    SELECT DISTINCT v.Va_ID, t.Ttn_ID, t.Ttn_La_Id, localtimestamp, GetCurrentUser()
      FROM pg_temp.insVare v JOIN pg_temp.insProduktTolltariffNummer t ON t.P_Id = v_P
     WHERE v.Va_P_ID = v_P AND t.Ttn_ID IS NOT NULL AND t.Ttn_La_Id IS NOT NULL;
  END IF;

  -- Descriptions: a variant's own text of a category, else the product's.
  INSERT INTO pg_temp.insVarebeskrivelse (Vab_P_ID, B_Bk_Id, B_Navn, Vab_Info, Vab_Va_Id, Vab_Gruppe)
  SELECT v_P, b.B_Bk_Id, b.B_Navn, b.Vab_Info, v.Va_ID, b.Vab_Gruppe
    FROM pg_temp.insVare v JOIN pg_temp.insVarebeskrivelse b ON b.Vab_P_ID = v_P AND b.Vab_Va_Id IS NULL
   WHERE v.Va_P_ID = v_P AND btrim(coalesce(b.B_Navn, '')) <> ''
     AND NOT EXISTS (SELECT 1 FROM pg_temp.insVarebeskrivelse o
                      WHERE o.Vab_Va_Id = v.Va_ID AND o.B_Bk_Id IS NOT DISTINCT FROM b.B_Bk_Id
                        AND btrim(coalesce(o.B_Navn, '')) <> '');
  FOR r IN SELECT v.Va_ID FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P ORDER BY v.Nr LOOP
    PERFORM dbo.sp_EditVarebeskrivelse(r.Va_ID);
  END LOOP;
  DELETE FROM pg_temp.insVarebeskrivelse s WHERE s.Vab_P_ID = v_P;

  -- EAN-13 codes from the company's series, in the order of the rows.
  IF coalesce((SELECT i.In_EanStamme FROM Innstillinger i LIMIT 1), '') <> '' THEN
    FOR r IN SELECT v.Va_ID FROM pg_temp.insVare v WHERE v.Va_P_ID = v_P ORDER BY v.Nr LOOP
      PERFORM dbo.OpprettEan13(r.Va_ID);
    END LOOP;
  END IF;

  DELETE FROM pg_temp.InsProdukt s WHERE s.P_Id = v_P;
  DELETE FROM pg_temp.insVare s WHERE s.Va_P_ID = v_P;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['StartNyttProdukt(citext)', 'sp_CreateProduct(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
