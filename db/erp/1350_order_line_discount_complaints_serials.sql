-- One discount for every line of an order, complaints on order lines (usually returned goods
-- on a credit note), the serial numbers of a line's delivered goods, and the hand-outs of an
-- order in a store. Every write goes through a function that locks what it changes first.

-- The serial numbers of an order line's delivered quantity.
CREATE TABLE OrdrelinjeSerienummer (
  Ols_ID serial PRIMARY KEY,
  Ols_Ol_ID integer NOT NULL REFERENCES Ordrelinje ON DELETE CASCADE,
  Ols_SerieNr citext NOT NULL CHECK (length(Ols_SerieNr) BETWEEN 1 AND 100),
  UNIQUE (Ols_Ol_ID, Ols_SerieNr)
);
CREATE INDEX OrdrelinjeSerienummer_Nr ON OrdrelinjeSerienummer (Ols_SerieNr);

-- Complaints as the tills keep them: a header per till and a line per complained article.
-- Complaints made from the order window have till number 0 ("Ukjent/ingen kasse").
CREATE SEQUENCE PosReklamasjon_Id;
CREATE TABLE PosReklamasjon (
  Pos_Rek_ID integer NOT NULL,
  Pos_Rek_Ik_Ku_ID integer NOT NULL,
  Pos_Rek_KasseNr citext NOT NULL DEFAULT '0',
  Pos_Rek_Dato timestamp NOT NULL DEFAULT localtimestamp,
  Pos_Rek_Bruker citext,
  PRIMARY KEY (Pos_Rek_ID, Pos_Rek_Ik_Ku_ID, Pos_Rek_KasseNr)
);
CREATE TABLE PosReklamasjonLinje (
  Pos_Rekl_id integer NOT NULL,
  Pos_Rekl_Rek_ID integer NOT NULL,
  Pos_Rekl_Rek_Ik_Ku_ID integer NOT NULL,
  Pos_Rekl_Rek_KasseNr citext NOT NULL,
  Pos_Rekl_Gr_ID integer REFERENCES PosGrunn,
  Pos_Rekl_Type smallint NOT NULL CHECK (Pos_Rekl_Type IN (0, 1)),
  Pos_Rekl_Kommentar citext CHECK (length(Pos_Rekl_Kommentar) <= 255),
  Pos_Rekl_BestNr citext CHECK (length(Pos_Rekl_BestNr) <= 50),
  Pos_Rekl_Status smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Rekl_id, Pos_Rekl_Rek_ID, Pos_Rekl_Rek_Ik_Ku_ID, Pos_Rekl_Rek_KasseNr),
  FOREIGN KEY (Pos_Rekl_Rek_ID, Pos_Rekl_Rek_Ik_Ku_ID, Pos_Rekl_Rek_KasseNr)
    REFERENCES PosReklamasjon ON DELETE CASCADE
);
-- The complaint line of an order line; at most one per order line.
CREATE TABLE Ordrelinjereklamasjon (
  Olr_OL_ID integer PRIMARY KEY REFERENCES Ordrelinje ON DELETE CASCADE,
  Olr_Rekl_Id integer NOT NULL,
  Olr_Rekl_Rek_Id integer NOT NULL,
  Olr_Rekl_Rek_Ik_Ku_ID integer NOT NULL,
  Olr_Rekl_Rek_KasseNr citext NOT NULL,
  FOREIGN KEY (Olr_Rekl_Id, Olr_Rekl_Rek_Id, Olr_Rekl_Rek_Ik_Ku_ID, Olr_Rekl_Rek_KasseNr)
    REFERENCES PosReklamasjonLinje ON DELETE CASCADE
);

-- Hand-outs of an order in a store: what the customer took with them each time, signed.
CREATE TABLE OrdreDelLevering (
  Odl_Id serial PRIMARY KEY,
  Odl_Or_Id integer NOT NULL REFERENCES Ordre ON DELETE CASCADE,
  Odl_LeveringsDato timestamp NOT NULL DEFAULT localtimestamp,
  Odl_Signatur_D_Id integer REFERENCES Dokument (D_Id)
);
CREATE INDEX OrdreDelLevering_Or ON OrdreDelLevering (Odl_Or_Id);
CREATE TABLE OrdreDelLeveringLinje (
  Oll_Id serial PRIMARY KEY,
  Oll_Odl_Id integer NOT NULL REFERENCES OrdreDelLevering ON DELETE CASCADE,
  Oll_Ol_Id integer NOT NULL REFERENCES Ordrelinje ON DELETE CASCADE,
  Oll_Levert numeric NOT NULL DEFAULT 0
);
CREATE INDEX OrdreDelLeveringLinje_Odl ON OrdreDelLeveringLinje (Oll_Odl_Id);

-- The order of a line, locked, refused when the order is closed for line changes (effectuated
-- or invoiced; offers stay open).
CREATE FUNCTION dbo.LaasApenOrdre(p_Or_Id integer, p_Melding text) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  SELECT Or_Status INTO v_Status FROM Ordre WHERE Or_ID = p_Or_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordren finnes ikke lenger';
  END IF;
  IF v_Status > 3 AND v_Status <> 64 THEN
    RAISE EXCEPTION '%', p_Melding;
  END IF;
END
$$;

-- One discount on every line of an order, without the articles' maximum discount. The order
-- row is locked and its status read under the lock, so an effectuation running meanwhile
-- either waits for the discount or refuses it.
CREATE FUNCTION dbo.SettOrdreRabatt(p_Or_Id integer, p_Rabatt numeric) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Rabatt IS NULL OR p_Rabatt < 0 OR p_Rabatt > 100 THEN
    RAISE EXCEPTION 'Gyldig rabatt intervall er mellom 0 og 100%% rabatt';
  END IF;
  PERFORM dbo.LaasApenOrdre(p_Or_Id, 'Ordren kan ikke endres, fordi den er effektuert.');
  UPDATE Ordrelinje SET Ol_Rabatt = p_Rabatt, Ol_UpdDato = localtimestamp, Ol_UpdBruker = dbo.GetCurrentUser()
   WHERE Ol_Or_ID = p_Or_Id;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Replaces the serial numbers of an order line by p_Nr. The list must hold exactly the
-- line's delivered quantity (as a whole number, its absolute value), without blanks or
-- repeats. A serial number goes out once: a line that delivers (positive quantity) cannot take
-- a number that another delivering line of the same article holds; a return line can. The
-- article row is locked first, so two users saving the same number for one article at once
-- are served one after the other and the second is refused.
CREATE FUNCTION dbo.LagreSerienummer(p_Ol_Id integer, p_Nr text[]) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  l Ordrelinje%ROWTYPE;
  v_Nr text[] := coalesce(p_Nr, '{}');
  v_Krav integer;
  v_Opptatt record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT * INTO l FROM Ordrelinje WHERE Ol_ID = p_Ol_Id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordrelinjen finnes ikke lenger';
  END IF;
  IF l.Ol_Va_ID IS NOT NULL THEN
    PERFORM 1 FROM Vare WHERE Va_ID = l.Ol_Va_ID FOR UPDATE;
  END IF;
  SELECT * INTO l FROM Ordrelinje WHERE Ol_ID = p_Ol_Id FOR UPDATE;
  v_Krav := abs(trunc(l.Ol_Levert));
  IF EXISTS (SELECT 1 FROM unnest(v_Nr) n WHERE n IS NULL OR btrim(n) = '' OR length(btrim(n)) > 100) THEN
    RAISE EXCEPTION 'Et serienummer kan ikke være blankt eller lengre enn 100 tegn';
  END IF;
  IF (SELECT count(DISTINCT lower(btrim(n))) FROM unnest(v_Nr) n) <> cardinality(v_Nr) THEN
    RAISE EXCEPTION 'Samme serienummer er oppgitt flere ganger';
  END IF;
  IF cardinality(v_Nr) <> v_Krav THEN
    RAISE EXCEPTION 'Du må registrere % serienummer. Det er registrert % serienummer', v_Krav, cardinality(v_Nr);
  END IF;
  IF l.Ol_Levert > 0 THEN
    SELECT s.Ols_SerieNr, x.Ol_Or_ID INTO v_Opptatt
      FROM OrdrelinjeSerienummer s JOIN Ordrelinje x ON x.Ol_ID = s.Ols_Ol_ID
     WHERE x.Ol_Va_ID = l.Ol_Va_ID AND x.Ol_ID <> l.Ol_ID AND x.Ol_Levert > 0
       AND s.Ols_SerieNr IN (SELECT btrim(n)::citext FROM unnest(v_Nr) n)
     ORDER BY s.Ols_SerieNr LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'Serienummer % er allerede registrert på ordre %', v_Opptatt.Ols_SerieNr, v_Opptatt.Ol_Or_ID;
    END IF;
  END IF;
  DELETE FROM OrdrelinjeSerienummer WHERE Ols_Ol_ID = p_Ol_Id;
  INSERT INTO OrdrelinjeSerienummer (Ols_Ol_ID, Ols_SerieNr)
  SELECT p_Ol_Id, btrim(n) FROM unnest(v_Nr) WITH ORDINALITY AS t(n, i) ORDER BY i;
  RETURN cardinality(v_Nr);
END
$$;

-- Registers or changes (p_Mode 0) or deletes (p_Mode 1) the complaint of an order line. A new
-- complaint is a till complaint of the order's from-warehouse without a till (number 0).
CREATE FUNCTION dbo.ReklamasjonOrdrelinje(p_Mode integer, p_Ol_Id integer, p_Gr_Id integer, p_BestNr text,
                                          p_Kommentar text, p_Type integer, p_Status integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  l Ordrelinje%ROWTYPE;
  r Ordrelinjereklamasjon%ROWTYPE;
  v_Lager integer;
  v_Rek integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT * INTO l FROM Ordrelinje WHERE Ol_ID = p_Ol_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordrelinjen må lagres før du kan registrere reklamasjoner på den';
  END IF;
  SELECT * INTO r FROM Ordrelinjereklamasjon WHERE Olr_OL_ID = p_Ol_Id;
  IF p_Mode = 1 THEN
    IF FOUND THEN
      DELETE FROM PosReklamasjonLinje
       WHERE Pos_Rekl_id = r.Olr_Rekl_Id AND Pos_Rekl_Rek_ID = r.Olr_Rekl_Rek_Id
         AND Pos_Rekl_Rek_Ik_Ku_ID = r.Olr_Rekl_Rek_Ik_Ku_ID AND Pos_Rekl_Rek_KasseNr = r.Olr_Rekl_Rek_KasseNr;
      DELETE FROM PosReklamasjon p
       WHERE p.Pos_Rek_ID = r.Olr_Rekl_Rek_Id AND p.Pos_Rek_Ik_Ku_ID = r.Olr_Rekl_Rek_Ik_Ku_ID
         AND p.Pos_Rek_KasseNr = r.Olr_Rekl_Rek_KasseNr
         AND NOT EXISTS (SELECT 1 FROM PosReklamasjonLinje x WHERE x.Pos_Rekl_Rek_ID = p.Pos_Rek_ID
                           AND x.Pos_Rekl_Rek_Ik_Ku_ID = p.Pos_Rek_Ik_Ku_ID AND x.Pos_Rekl_Rek_KasseNr = p.Pos_Rek_KasseNr);
    END IF;
    RETURN 0;
  ELSIF p_Mode <> 0 THEN
    RAISE EXCEPTION 'Ukjent valg for reklamasjon';
  END IF;
  IF p_Type IS NULL OR p_Type NOT IN (0, 1) THEN
    RAISE EXCEPTION 'Du må velge status for varen';
  END IF;
  IF p_Gr_Id IS NULL OR NOT EXISTS (SELECT 1 FROM PosGrunn WHERE Pos_Gr_Id = p_Gr_Id AND Pos_Gr_Gt_Id = 12) THEN
    RAISE EXCEPTION 'Du må velge en reklamasjonsårsak';
  END IF;
  IF length(coalesce(p_Kommentar, '')) > 255 OR length(coalesce(p_BestNr, '')) > 50 THEN
    RAISE EXCEPTION 'Kommentaren kan ha høyst 255 tegn og bestillingsnummeret høyst 50';
  END IF;
  IF r.Olr_OL_ID IS NOT NULL THEN
    UPDATE PosReklamasjonLinje SET Pos_Rekl_Gr_ID = p_Gr_Id, Pos_Rekl_Type = p_Type,
           Pos_Rekl_Kommentar = p_Kommentar, Pos_Rekl_BestNr = p_BestNr, Pos_Rekl_Status = coalesce(p_Status, 0)
     WHERE Pos_Rekl_id = r.Olr_Rekl_Id AND Pos_Rekl_Rek_ID = r.Olr_Rekl_Rek_Id
       AND Pos_Rekl_Rek_Ik_Ku_ID = r.Olr_Rekl_Rek_Ik_Ku_ID AND Pos_Rekl_Rek_KasseNr = r.Olr_Rekl_Rek_KasseNr;
    RETURN r.Olr_Rekl_Rek_Id;
  END IF;
  SELECT coalesce(Or_Fra_Ik_Ku_ID, 0) INTO v_Lager FROM Ordre WHERE Or_ID = l.Ol_Or_ID;
  v_Rek := nextval('PosReklamasjon_Id');
  INSERT INTO PosReklamasjon (Pos_Rek_ID, Pos_Rek_Ik_Ku_ID, Pos_Rek_KasseNr, Pos_Rek_Bruker)
  VALUES (v_Rek, v_Lager, '0', dbo.GetCurrentUser());
  INSERT INTO PosReklamasjonLinje (Pos_Rekl_id, Pos_Rekl_Rek_ID, Pos_Rekl_Rek_Ik_Ku_ID, Pos_Rekl_Rek_KasseNr,
                                   Pos_Rekl_Gr_ID, Pos_Rekl_Type, Pos_Rekl_Kommentar, Pos_Rekl_BestNr, Pos_Rekl_Status)
  VALUES (1, v_Rek, v_Lager, '0', p_Gr_Id, p_Type, p_Kommentar, p_BestNr, coalesce(p_Status, 0));
  INSERT INTO Ordrelinjereklamasjon (Olr_OL_ID, Olr_Rekl_Id, Olr_Rekl_Rek_Id, Olr_Rekl_Rek_Ik_Ku_ID, Olr_Rekl_Rek_KasseNr)
  VALUES (p_Ol_Id, 1, v_Rek, v_Lager, '0');
  RETURN v_Rek;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['OrdrelinjeSerienummer', 'PosReklamasjon', 'PosReklamasjonLinje', 'Ordrelinjereklamasjon',
                    'OrdreDelLevering', 'OrdreDelLeveringLinje']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['SettOrdreRabatt(integer,numeric)', 'LagreSerienummer(integer,text[])',
                    'ReklamasjonOrdrelinje(integer,integer,integer,text,text,integer,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
-- A step of the functions above, not to be called on its own.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('LaasApenOrdre(integer,text)', 'r_OstrelAdministrator', '{}'),
  ('PosReklamasjon_Id', 'r_OstrelAdministrator', '{}');
