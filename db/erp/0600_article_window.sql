-- The article window: products, the article columns it edits, sales prices with their
-- history, cost prices per cost-price type, currency relations, the psychological price
-- matrix, weighted cost prices per accounting unit, and the procedures it calls by name.

-- Products: the commercial item; its articles (variants) point to it through Va_P_ID.
CREATE TABLE Produkt (
  P_Id citext PRIMARY KEY CHECK (length(P_Id) <= 25),
  P_Navn citext,
  P_Default_Va_Id citext,
  P_Agr_Id integer,
  P_Sortering integer,
  P_IkkeProdusert smallint NOT NULL DEFAULT 0,
  P_InsBruker citext DEFAULT GetCurrentUser(),
  P_InsDato timestamp DEFAULT localtimestamp,
  P_UpdBruker citext,
  P_UpdDato timestamp
);

ALTER TABLE Vare ALTER COLUMN Va_P_ID TYPE citext USING Va_P_ID::text;
CREATE INDEX Vare_P_ID ON Vare (Va_P_ID);
ALTER TABLE Vare
  ADD COLUMN Va_Slettet smallint NOT NULL DEFAULT 0,
  ADD COLUMN Va_SalgsprisPaaslag numeric,
  ADD COLUMN Va_SisteVaremottakKurs numeric,
  ADD COLUMN Va_VektetKostpris numeric;

ALTER TABLE Valuta
  ADD COLUMN Vu_KursVedKalkyle numeric,
  ADD COLUMN Vu_SisteVaremottakKurs numeric;

-- Freight surcharge of the delivery terms as a fraction (0.05 = 5 %).
ALTER TABLE Leveringsbetingelse ADD COLUMN Lb_Kostprisfaktor numeric;

ALTER TABLE Internkunde ADD COLUMN Ik_Ren_Id integer;

ALTER TABLE Varealias
  ADD COLUMN Vr_UpdBruker citext,
  ADD COLUMN Vr_UpdDato timestamp;

-- Currency relations: an amount in the "from" currency is amount * Vaf_Kurs / Vaf_Forhold
-- in the "to" currency.
CREATE TABLE ValutaForhold (
  Vaf_Fra_Vu_ID citext NOT NULL,
  Vaf_Til_Vu_ID citext NOT NULL,
  Vaf_Kurs numeric NOT NULL DEFAULT 1,
  Vaf_KursVedKalkyle numeric,
  Vaf_Forhold numeric NOT NULL DEFAULT 1,
  PRIMARY KEY (Vaf_Fra_Vu_ID, Vaf_Til_Vu_ID)
);

ALTER TABLE Priskategori
  ADD COLUMN Pi_Vakt_ID integer,
  ADD COLUMN Pi_Db_Sammenligne_Pi_Id integer,
  ADD COLUMN Pi_BrukPsykologiskPris smallint NOT NULL DEFAULT 0;

CREATE TABLE PriskategoriLand (
  Pila_Pi_Id integer NOT NULL,
  Pila_La_Id citext NOT NULL,
  PRIMARY KEY (Pila_Pi_Id, Pila_La_Id)
);

ALTER TABLE Pris
  ADD COLUMN PS_KalkylePris numeric,
  ADD COLUMN PS_KalkylePris2 numeric,
  ADD COLUMN PS_Kalkylepris3 numeric,
  ADD COLUMN PS_KalkyleValutaPris numeric,
  ADD COLUMN PS_KalkyleValutaPris2 numeric,
  ADD COLUMN PS_KalkyleValutaPris3 numeric,
  ADD COLUMN PS_FraDato timestamp,
  ADD COLUMN PS_TilDato timestamp,
  ADD COLUMN PS_UpdBruker citext;

-- Replaced sales prices and purchase-price changes; written only by the triggers below,
-- which run as their owner.
CREATE TABLE Prishistorikk (
  Psh_Id bigserial PRIMARY KEY,
  Psh_Ps_Pi_Id integer NOT NULL,
  Psh_Ps_Va_Id citext NOT NULL,
  Psh_Ps_Prisen numeric,
  Psh_PS_InsBruker citext,
  Psh_PS_InsDato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX Prishistorikk_Va_Id ON Prishistorikk (Psh_Ps_Va_Id);

CREATE TABLE PrisInnEndring (
  Pie_Id bigserial PRIMARY KEY,
  Pie_Va_Id citext NOT NULL,
  Pie_Va_Prisinn numeric,
  Pie_InsBruker citext,
  Pie_Insdato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX PrisInnEndring_Va_Id ON PrisInnEndring (Pie_Va_Id);

CREATE FUNCTION PrisHistorikkTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NEW.Ps_Prisen IS DISTINCT FROM OLD.Ps_Prisen THEN
    INSERT INTO Prishistorikk (Psh_Ps_Pi_Id, Psh_Ps_Va_Id, Psh_Ps_Prisen, Psh_PS_InsBruker)
    VALUES (OLD.Ps_Pi_ID, OLD.Ps_Va_ID, OLD.Ps_Prisen, GetCurrentUser());
    NEW.Ps_UpdDato := localtimestamp;
    NEW.PS_UpdBruker := GetCurrentUser();
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Pris_Historikk BEFORE UPDATE ON Pris FOR EACH ROW EXECUTE FUNCTION PrisHistorikkTrigger();

CREATE FUNCTION PrisInnEndringTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP = 'INSERT' OR NEW.Va_PrisInn IS DISTINCT FROM OLD.Va_PrisInn THEN
    INSERT INTO PrisInnEndring (Pie_Va_Id, Pie_Va_Prisinn, Pie_InsBruker)
    VALUES (NEW.Va_ID, NEW.Va_PrisInn, GetCurrentUser());
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER Vare_PrisInnEndring AFTER INSERT OR UPDATE OF Va_PrisInn ON Vare
  FOR EACH ROW EXECUTE FUNCTION PrisInnEndringTrigger();

-- Cost prices per cost-price type. Vak_Kostpris is kept by the trigger below: the purchase
-- price (the article's when the row has none) with freight and duty, in the type's currency,
-- plus miscellaneous costs.
CREATE TABLE Varekostpris (
  Vak_Va_Id citext NOT NULL,
  Vak_Vakt_id integer NOT NULL,
  Vak_Prisinn numeric,
  Vak_Kurs numeric,
  Vak_Toll numeric,
  Vak_Diversekost numeric,
  Vak_Kostpris numeric,
  Vak_SalgsprisPaaslag numeric,
  PRIMARY KEY (Vak_Va_Id, Vak_Vakt_id)
);

CREATE FUNCTION VarekostprisTrigger() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_p numeric;
  v_Frakt numeric;
  v_Forhold numeric;
BEGIN
  SELECT COALESCE(NULLIF(NEW.Vak_Prisinn, 0), v.Va_PrisInn, 0), l.Lb_Kostprisfaktor,
         COALESCE(NULLIF(f.Vaf_Forhold, 0), 1)
    INTO v_p, v_Frakt, v_Forhold
    FROM Vare v
    LEFT JOIN Leveringsbetingelse l ON l.Lb_ID = v.Va_Lb_ID
    LEFT JOIN VarekostprisType t ON t.Vakt_ID = NEW.Vak_Vakt_id
    LEFT JOIN ValutaForhold f ON f.Vaf_Fra_Vu_ID = v.Va_Vu_ID AND f.Vaf_Til_Vu_ID = t.Vakt_Vu_ID
   WHERE v.Va_ID = NEW.Vak_Va_Id;
  v_p := COALESCE(v_p, 0);
  IF v_Frakt >= 0 THEN
    v_p := v_p + v_Frakt * v_p;
  END IF;
  IF NEW.Vak_Toll >= 0 THEN
    v_p := v_p + NEW.Vak_Toll * v_p / 100;
  END IF;
  NEW.Vak_Kostpris := COALESCE(NEW.Vak_Diversekost, 0) + v_p * COALESCE(NEW.Vak_Kurs, 0) / COALESCE(v_Forhold, 1);
  RETURN NEW;
END
$$;
CREATE TRIGGER Varekostpris_Kostpris BEFORE INSERT OR UPDATE ON Varekostpris
  FOR EACH ROW EXECUTE FUNCTION VarekostprisTrigger();

-- Psychological price matrix per currency: prices within a band become its price.
CREATE TABLE PsykologiskPris (
  Pps_ID integer PRIMARY KEY,
  Pps_FraPris numeric(19, 4) NOT NULL,
  Pps_TilPris numeric(19, 4) NOT NULL,
  Pps_Pris numeric(19, 4) NOT NULL,
  Pps_Vu_ID citext NOT NULL
);
CREATE INDEX PsykologiskPris_Vu ON PsykologiskPris (Pps_Vu_ID, Pps_FraPris);

-- Weighted cost prices per accounting unit and their log.
CREATE TABLE RegnskapsenhetKostpris (
  Rko_Id integer PRIMARY KEY,
  Rko_Ren_Id integer NOT NULL,
  Rko_Va_Id citext NOT NULL CHECK (length(Rko_Va_Id) <= 15),
  Rko_VektetKostpris numeric,
  Rko_VektetFraktKost numeric,
  Rko_VektetTollKost numeric,
  UNIQUE (Rko_Va_Id, Rko_Ren_Id)
);

CREATE TABLE RegnskapsenhetKostprisHistorikk (
  Rkh_Id integer PRIMARY KEY,
  Rkh_Rko_Id integer NOT NULL REFERENCES RegnskapsenhetKostpris (Rko_Id) ON DELETE CASCADE,
  Rkh_Dato timestamp NOT NULL DEFAULT localtimestamp,
  Rkh_Original_VektetKostpris numeric,
  Rkh_Original_Beholdning numeric,
  Rkh_Original_VektetFraktKost numeric,
  Rkh_Original_VektetTollKost numeric,
  Rkh_Inn_Beholdning numeric,
  Rkh_Inn_MottattBeholdning numeric,
  Rkh_Inn_Pris numeric,
  Rkh_Inn_Vu_Id citext,
  Rkh_Inn_ValutaKurs numeric,
  Rkh_Inn_Toll numeric,
  Rkh_Inn_KostprisPaaslag numeric,
  Rkh_Inn_Diversekost numeric,
  Rkh_Ny_Kostpris numeric,
  Rkh_Ny_VektetKostpris numeric,
  Rkh_Ny_VektetKostprisTPP numeric,
  Rkh_Ny_VektetFraktKost numeric,
  Rkh_Ny_FraktKost numeric,
  Rkh_Ny_VektetTollKost numeric,
  Rkh_Ny_TollKost numeric
);
CREATE INDEX RegnskapsenhetKostprisHistorikk_Rko ON RegnskapsenhetKostprisHistorikk (Rkh_Rko_Id);

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES
  ('VA_ID', 1), ('EAN13', 1), ('Rko_ID', 1), ('Rkh_Id', 1)
ON CONFLICT (LI_Attributt) DO NOTHING;

-- The EAN-13 (GS1) check digit of twelve digits; null for anything else.
CREATE FUNCTION GetEAN13CheckDigit(p_Kode text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_Kode ~ '^[0-9]{12}$' THEN
    (10 - (SELECT sum(substr(p_Kode, i, 1)::int * CASE WHEN i % 2 = 0 THEN 3 ELSE 1 END)
             FROM generate_series(1, 12) i) % 10) % 10
  END
$$;

-- The band price of the psychological matrix of a currency, or the price itself when no band
-- holds it. Where two bands overlap, the one with the highest lower limit wins.
CREATE FUNCTION PsykologiskPrisAv(p_Pris numeric, p_Vu_ID citext) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT Pps_Pris FROM PsykologiskPris
                    WHERE Pps_Vu_ID = p_Vu_ID AND p_Pris BETWEEN Pps_FraPris AND Pps_TilPris
                    ORDER BY Pps_FraPris DESC, Pps_ID DESC LIMIT 1), p_Pris)
$$;

-- The standard proposal of the matrix for a currency: the existing rows of the currency are
-- replaced by 721 bands with new ids, continuing from the highest id there was.
CREATE FUNCTION LagPsykologiskPrisForslag(p_Vu_ID citext) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_Antall integer;
  v_Max integer := (SELECT COALESCE(max(Pps_ID), 0) FROM PsykologiskPris);
BEGIN
  DELETE FROM PsykologiskPris WHERE Pps_Vu_ID = p_Vu_ID;
  WITH band(a, til, pris, nr) AS (
    SELECT a, til, pris, row_number() OVER (ORDER BY a) FROM (
      SELECT g * 0.01, g * 0.01 + 0.0099, g * 0.01 + 0.009 FROM generate_series(1, 8) g
      UNION ALL SELECT 0.09, 0.1188, 0.099
      UNION ALL SELECT 0.10, 0.4999, 0.49
      UNION ALL SELECT g * 0.50, g * 0.50 + 0.4999, g * 0.50 + 0.49 FROM generate_series(1, 19) g
      UNION ALL SELECT g, g + 0.9999, g + 0.90 FROM generate_series(10, 14) g
      UNION ALL SELECT g, g + 4.9999, g + 4.90 FROM generate_series(15, 95, 5) g
      UNION ALL SELECT g, g + 9.9999, g + 9.90 FROM generate_series(100, 990, 10) g
      UNION ALL SELECT g, g + 49.9999, g + 49.90 FROM generate_series(1000, 9950, 50) g
      UNION ALL SELECT g, g + 99.9999, g + 99.00 FROM generate_series(10000, 49900, 100) g
    ) b(a, til, pris))
  INSERT INTO PsykologiskPris (Pps_ID, Pps_FraPris, Pps_TilPris, Pps_Pris, Pps_Vu_ID)
  SELECT v_Max + nr, a, til, pris, p_Vu_ID FROM band;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- The sales price of an article in a price category, from a cost price in local currency:
-- with a fixed contribution margin the price gives that margin, else the sales-price
-- surcharge (a fraction) is added; VAT is added for categories whose prices include it.
-- Returns the local price and the currency price (null in the local currency); null when
-- the article has neither a margin nor a surcharge.
CREATE FUNCTION BeregnPris(p_Va_ID citext, p_Pi_ID integer, p_Kost numeric, p_Avrund boolean,
                           OUT o_Prisen numeric, OUT o_ValutaPris numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v record;
  v_Netto numeric;
  v_Kurs numeric;
  v_Forhold numeric;
  v_Lokal citext;
BEGIN
  SELECT va.Va_FastDekningsgrad, va.Va_SalgsprisPaaslag, pk.Pi_InklMva, pk.Pi_Vu_ID, pk.Pi_Vakt_ID,
         pk.Pi_BrukPsykologiskPris, COALESCE(m.Mva_Sats, 0) AS Mva_Sats
    INTO v
    FROM Vare va
    JOIN Priskategori pk ON pk.Pi_ID = p_Pi_ID
    LEFT JOIN Varegruppe vg ON vg.Vg_ID = va.Va_Vg_ID
    LEFT JOIN Mvakode m ON m.Mva_ID = vg.Vg_Mva_ID
   WHERE va.Va_ID = p_Va_ID;
  IF NOT FOUND OR COALESCE(p_Kost, 0) = 0 THEN
    RETURN;
  END IF;
  IF v.Va_FastDekningsgrad > 0 AND v.Va_FastDekningsgrad < 100 THEN
    v_Netto := p_Kost * 100 / (100 - v.Va_FastDekningsgrad);
  ELSIF v.Va_SalgsprisPaaslag IS NOT NULL THEN
    v_Netto := p_Kost * (1 + v.Va_SalgsprisPaaslag);
  ELSE
    RETURN;
  END IF;
  IF v.Pi_InklMva <> 0 THEN
    v_Netto := v_Netto * (1 + v.Mva_Sats / 100);
  END IF;
  SELECT In_Lokal_Vu_ID INTO v_Lokal FROM Innstillinger LIMIT 1;
  IF COALESCE(v.Pi_Vu_ID, '') <> '' AND v.Pi_Vu_ID <> COALESCE(v_Lokal, 'NOK') THEN
    SELECT COALESCE(NULLIF(Vu_SisteVaremottakKurs, 0), NULLIF(Vu_Kurs, 0), 1), COALESCE(NULLIF(Vu_Forhold, 0), 1)
      INTO v_Kurs, v_Forhold FROM Valuta WHERE Vu_ID = v.Pi_Vu_ID;
    o_ValutaPris := v_Netto * COALESCE(v_Forhold, 1) / COALESCE(v_Kurs, 1);
    IF v.Pi_BrukPsykologiskPris <> 0 AND COALESCE(v.Pi_Vakt_ID, 0) = 0 THEN
      o_ValutaPris := PsykologiskPrisAv(round(o_ValutaPris, 4), v.Pi_Vu_ID);
    ELSIF p_Avrund THEN
      o_ValutaPris := round(o_ValutaPris);
    END IF;
    o_ValutaPris := round(o_ValutaPris, 4);
    o_Prisen := round(o_ValutaPris * COALESCE(v_Kurs, 1) / COALESCE(v_Forhold, 1), 4);
  ELSE
    o_Prisen := CASE WHEN p_Avrund THEN round(v_Netto) ELSE round(v_Netto, 4) END;
  END IF;
END
$$;

-- Creates the sales-price rows the article lacks: one per price category (ids 0 and up),
-- priced from the article's cost price where its margin or surcharge tells how.
CREATE FUNCTION InsertPris(ps_va_id citext, ps_roundit boolean) RETURNS integer
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
  v_Antall integer;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Vare WHERE Va_ID = ps_va_id) THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', ps_va_id;
  END IF;
  INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris, PS_UpdBruker)
  SELECT ps_va_id, pk.Pi_ID, COALESCE(b.o_Prisen, 0), b.o_ValutaPris, GetCurrentUser()
    FROM Priskategori pk
    CROSS JOIN LATERAL BeregnPris(ps_va_id, pk.Pi_ID, (SELECT Va_KostPris FROM Vare WHERE Va_ID = ps_va_id),
                                  COALESCE(ps_roundit, false)) b
   WHERE pk.Pi_ID >= 0
     AND NOT EXISTS (SELECT 1 FROM Pris p WHERE p.Ps_Va_ID = ps_va_id AND p.Ps_Pi_ID = pk.Pi_ID)
  ON CONFLICT DO NOTHING;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Recalculates the article's sales prices after its cost price changed from Ps_Prisen (the
-- cost price before the change). Categories the margin or surcharge prices are priced anew;
-- the others keep their margin: the price follows the cost price in proportion. Rounding
-- gives whole units of the category's currency.
CREATE FUNCTION UpdatePris(Ps_Va_ID citext, RoundIt boolean, Ps_Prisen numeric) RETURNS integer
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_Kost numeric;
  v_Lokal citext;
  v_Antall integer;
BEGIN
  SELECT Va_KostPris INTO v_Kost FROM Vare WHERE Va_ID = UpdatePris.Ps_Va_ID;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', UpdatePris.Ps_Va_ID;
  END IF;
  SELECT In_Lokal_Vu_ID INTO v_Lokal FROM Innstillinger LIMIT 1;
  UPDATE Pris p
     SET Ps_Prisen = CASE
           WHEN b.o_Prisen IS NOT NULL THEN b.o_Prisen
           WHEN COALESCE(UpdatePris.Ps_Prisen, 0) <> 0 AND COALESCE(v_Kost, 0) <> 0 THEN
             CASE WHEN RoundIt THEN round(p.Ps_Prisen * v_Kost / UpdatePris.Ps_Prisen)
                  ELSE round(p.Ps_Prisen * v_Kost / UpdatePris.Ps_Prisen, 4) END
           WHEN RoundIt THEN round(p.Ps_Prisen)
           ELSE p.Ps_Prisen END,
         Ps_ValutaPris = CASE
           WHEN b.o_Prisen IS NOT NULL THEN b.o_ValutaPris
           WHEN p.Ps_ValutaPris IS NULL THEN NULL
           WHEN COALESCE(UpdatePris.Ps_Prisen, 0) <> 0 AND COALESCE(v_Kost, 0) <> 0 THEN
             CASE WHEN RoundIt THEN round(p.Ps_ValutaPris * v_Kost / UpdatePris.Ps_Prisen)
                  ELSE round(p.Ps_ValutaPris * v_Kost / UpdatePris.Ps_Prisen, 4) END
           WHEN RoundIt THEN round(p.Ps_ValutaPris)
           ELSE p.Ps_ValutaPris END
    FROM Priskategori pk
    CROSS JOIN LATERAL BeregnPris(UpdatePris.Ps_Va_ID, pk.Pi_ID, v_Kost, COALESCE(RoundIt, false)) b
   WHERE p.Ps_Va_ID = UpdatePris.Ps_Va_ID AND pk.Pi_ID = p.Ps_Pi_ID AND p.Ps_Pi_ID >= 0;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- The next free product number: with a length, the lowest number of that many digits (zero
-- padded) above Start that is no product yet; without, the highest numeric product + 1.
CREATE FUNCTION sp_GetNextProductNumber(Start integer, Length integer) RETURNS TABLE (P_Id text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_Nr bigint;
BEGIN
  IF COALESCE(Length, 0) > 0 THEN
    SELECT g INTO v_Nr FROM generate_series(GREATEST(COALESCE(Start, 0), 1)::bigint, (10::bigint ^ LEAST(Length, 15))::bigint - 1) g
     WHERE NOT EXISTS (SELECT 1 FROM Produkt WHERE Produkt.P_Id = lpad(g::text, Length, '0'))
     LIMIT 1;
    IF v_Nr IS NULL THEN
      RAISE EXCEPTION 'Det finnes ingen ledige produktnummer med % siffer', Length;
    END IF;
    RETURN QUERY SELECT lpad(v_Nr::text, Length, '0');
  ELSE
    RETURN QUERY SELECT (GREATEST(COALESCE(max(Produkt.P_Id::text::bigint), 0), COALESCE(Start, 0)) + 1)::text
                   FROM Produkt WHERE Produkt.P_Id ~ '^[0-9]{1,15}$';
  END IF;
END
$$;

-- The product numbers of a numeric range that are free: not a product, and (with
-- p_MatchVa_ID) no article number begins with them. Numbers are padded to the length of
-- the range's first number; listed by length, then text.
CREATE FUNCTION LedigeProduktNummer(p_Fra text, p_Til text, p_MatchVa_ID boolean) RETURNS TABLE (tp_Id text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_Fra !~ '^[0-9]{1,15}$' OR p_Til !~ '^[0-9]{1,15}$' THEN
    RAISE EXCEPTION 'Denne funksjonen kan ikke benyttes med ikke-numeriske intervall';
  END IF;
  IF p_Fra::bigint > p_Til::bigint THEN
    RAISE EXCEPTION 'Det første nummeret i intervallet må være mindre enn det siste';
  END IF;
  IF p_Til::bigint - p_Fra::bigint > 1000000 THEN
    RAISE EXCEPTION 'Intervallet kan ikke være større enn 1 000 000 nummer';
  END IF;
  RETURN QUERY
    SELECT n.nr FROM (SELECT CASE WHEN length(g::text) < length(p_Fra) THEN lpad(g::text, length(p_Fra), '0')
                                  ELSE g::text END AS nr
                        FROM generate_series(p_Fra::bigint, p_Til::bigint) g) n
     WHERE NOT EXISTS (SELECT 1 FROM Produkt p WHERE p.P_Id = n.nr)
       AND NOT (COALESCE(p_MatchVa_ID, false)
                AND EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID::text LIKE replace(n.nr, '_', '\_') || '%'))
     ORDER BY length(n.nr), n.nr;
END
$$;

-- Makes article Ny_Va_Id from Va_ID: the article row with the new number and change stamps,
-- optionally its dimensions; the colour and size chosen become attribute values of the new
-- article, the source's values of the listed descriptive attributes are copied. With Ny_P_ID the new article
-- belongs to that product, which is made (named Ny_P_Navn) when it does not exist. Without
-- the customs flag the tariff numbers are left empty.
CREATE FUNCTION KopierVare(Va_ID citext, Ny_Va_Id citext, KopierDimensjoner boolean, KopierBeskrivelser boolean,
                           Farge integer, Storrelse integer, KopierAttributter text, KopierSymboler boolean,
                           Ny_P_ID citext, Ny_P_Navn citext, KopierTollinfo boolean, KopierVaremarked boolean)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_Fra citext := KopierVare.Va_ID;
  v_Til citext := trim(KopierVare.Ny_Va_Id);
  v_Bruker citext := GetCurrentUser();
BEGIN
  IF COALESCE(v_Til, '') = '' THEN
    RAISE EXCEPTION 'Du må oppgi et varenummer for den nye varen.';
  END IF;
  IF length(v_Til) > 15 THEN
    RAISE EXCEPTION 'Varenummeret % er lengre enn 15 tegn', v_Til;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = v_Fra) THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', v_Fra;
  END IF;
  IF EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = v_Til) THEN
    RAISE EXCEPTION 'Varenummer % finnes fra før', v_Til;
  END IF;
  IF COALESCE(trim(KopierVare.Ny_P_ID), '') <> '' THEN
    INSERT INTO Produkt (P_Id, P_Navn, P_Default_Va_Id) VALUES (trim(KopierVare.Ny_P_ID), KopierVare.Ny_P_Navn, v_Til)
    ON CONFLICT (P_Id) DO NOTHING;
  END IF;
  INSERT INTO Vare
  SELECT (jsonb_populate_record(NULL::Vare, to_jsonb(v) || jsonb_build_object(
            'va_id', v_Til, 'va_insbruker', v_Bruker, 'va_insdato', localtimestamp,
            'va_updbruker', v_Bruker, 'va_upddato', localtimestamp, 'va_slettet', 0,
            'va_sisteankomst', NULL, 'va_forsteankomst', NULL, 'va_sistesalg', NULL,
            'va_forstedistribusjondato', NULL, 'va_sistedistribusjondato', NULL))).*
    FROM Vare v WHERE v.Va_ID = v_Fra;
  IF COALESCE(trim(KopierVare.Ny_P_ID), '') <> '' THEN
    UPDATE Vare v SET Va_P_ID = trim(KopierVare.Ny_P_ID) WHERE v.Va_ID = v_Til;
  END IF;
  IF NOT COALESCE(KopierTollinfo, true) THEN
    UPDATE Vare v SET Va_TolltariffNr = NULL, Va_TolltariffNr2 = NULL WHERE v.Va_ID = v_Til;
  END IF;
  IF COALESCE(KopierDimensjoner, false) THEN
    INSERT INTO VareDimensjoner (Vd_Va_ID, Vd_h, Vd_b, Vd_l, Vd_h_kartong, Vd_b_kartong, Vd_l_kartong)
    SELECT v_Til, Vd_h, Vd_b, Vd_l, Vd_h_kartong, Vd_b_kartong, Vd_l_kartong FROM VareDimensjoner WHERE Vd_Va_ID = v_Fra;
  END IF;
  INSERT INTO VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID)
  SELECT (SELECT COALESCE(max(Vat_id), 0) FROM VareAttributt) + row_number() OVER (), v_Til, av
    FROM unnest(ARRAY[NULLIF(Farge, -1), NULLIF(Storrelse, -1)]) av
   WHERE av IS NOT NULL;
  -- Descriptive attributes: the source's values of the listed attributes, where the
  -- attribute register is there to tell which attribute a value belongs to.
  IF COALESCE(KopierAttributter, '') <> '' AND to_regclass('AttributtVerdi') IS NOT NULL THEN
    EXECUTE 'INSERT INTO VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID)
             SELECT (SELECT COALESCE(max(Vat_id), 0) FROM VareAttributt) + row_number() OVER (), $1, x.Vat_Av_ID
               FROM VareAttributt x JOIN AttributtVerdi a ON a.Av_Id = x.Vat_Av_ID
              WHERE x.Vat_Va_Id = $2 AND a.Av_A_Id = ANY (string_to_array($3, '','')::integer[])'
      USING v_Til, v_Fra, KopierAttributter;
  END IF;
  RETURN 0;
END
$$;

-- Deletes an article marked for deletion with its prices, cost prices and alternative
-- numbers when nothing else refers to it any more; otherwise leaves it for the nightly
-- deletion of marked articles. True when it was deleted.
CREATE FUNCTION SlettVareHvisMulig(p_Va_ID citext) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM Ordrelinje WHERE Ol_Va_ID = p_Va_ID) THEN
    RETURN false;
  END IF;
  DELETE FROM Pris WHERE Ps_Va_ID = p_Va_ID;
  DELETE FROM Varekostpris WHERE Vak_Va_Id = p_Va_ID;
  DELETE FROM Varealias WHERE Vr_Va_ID = p_Va_ID;
  DELETE FROM VareDimensjoner WHERE Vd_Va_ID = p_Va_ID;
  DELETE FROM Vare WHERE Va_ID = p_Va_ID;
  RETURN FOUND;
EXCEPTION WHEN foreign_key_violation OR restrict_violation THEN
  RETURN false;
END
$$;

-- Rights. Articles, products, prices and cost prices are daily work; the history is written
-- by the triggers alone; the currency relations and the countries of price categories are
-- registers the administrators keep; weighted cost prices are corrected by users and their
-- log only grows.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  WHEN o IN ('Prishistorikk', 'PrisInnEndring', 'ValutaForhold', 'PriskategoriLand') THEN '{SELECT}'
                  WHEN o = 'RegnskapsenhetKostprisHistorikk' THEN '{SELECT,INSERT}'
                  ELSE '{SELECT,INSERT,UPDATE,DELETE}' END
  FROM unnest(ARRAY['Produkt', 'Varekostpris', 'PsykologiskPris', 'RegnskapsenhetKostpris',
                    'RegnskapsenhetKostprisHistorikk', 'Prishistorikk', 'PrisInnEndring', 'ValutaForhold',
                    'PriskategoriLand']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY[
         'GetEAN13CheckDigit(text)', 'PsykologiskPrisAv(numeric,citext)', 'LagPsykologiskPrisForslag(citext)',
         'BeregnPris(citext,integer,numeric,boolean)', 'InsertPris(citext,boolean)', 'UpdatePris(citext,boolean,numeric)',
         'sp_GetNextProductNumber(integer,integer)', 'LedigeProduktNummer(text,text,boolean)',
         'KopierVare(citext,citext,boolean,boolean,integer,integer,text,boolean,citext,citext,boolean,boolean)',
         'SlettVareHvisMulig(citext)'
       ]) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- Trigger functions run without a grant.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('PrisHistorikkTrigger()', 'r_OstrelAdministrator', '{}'),
  ('PrisInnEndringTrigger()', 'r_OstrelAdministrator', '{}'),
  ('VarekostprisTrigger()', 'r_OstrelAdministrator', '{}');
