-- The marks of the accounting transfer: a transfer file is recorded only when it carries
-- something, and marks only new invoices of the transfer; a customer's "sent to accounting"
-- flag is written by the transfer, and set again by the database when a user changes what the
-- customer file carries.

-- As before, and refused when it would mark nothing (every array empty), or when an invoice
-- it names is not one the transfer of new invoices carries (a collected order, one of a
-- department whose cash sales stay out of accounting, one not yet invoiced or already sent).
CREATE OR REPLACE FUNCTION dbo.RegnskapMarkerOverfort(p_Format text, p_Filnavn text, p_Or_Ids integer[], p_Ku_Ids integer[],
                                                      p_Bih_Ids integer[])
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Rf integer;
  v_Antall integer;
  v_Feil integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(cardinality(p_Or_Ids), 0) = 0 AND coalesce(cardinality(p_Ku_Ids), 0) = 0
     AND coalesce(cardinality(p_Bih_Ids), 0) = 0 THEN
    RAISE EXCEPTION 'Overføringen inneholder ingen fakturaer, kunder eller bilag å merke som overført.';
  END IF;
  PERFORM 1 FROM Ordre o WHERE o.Or_ID = ANY(p_Or_Ids) ORDER BY o.Or_ID FOR UPDATE;
  SELECT min(o.Or_Fakturanummer) INTO v_Feil FROM Ordre o
   WHERE o.Or_ID = ANY(p_Or_Ids) AND NOT (o.Or_Status BETWEEN 8 AND 31);
  IF v_Feil IS NOT NULL THEN
    RAISE EXCEPTION 'Faktura % er allerede overført til regnskap. Ingenting er merket; filen må ikke importeres.', v_Feil;
  END IF;
  SELECT min(u) INTO v_Feil FROM unnest(p_Or_Ids) u
   WHERE u NOT IN (SELECT f.Or_ID FROM dbo.RegnskapFakturaer(true, localtimestamp, NULL, NULL, NULL, NULL, false) f);
  IF v_Feil IS NOT NULL THEN
    RAISE EXCEPTION 'Ordre % er ingen ny faktura som overføres til regnskap. Ingenting er merket; filen må ikke importeres.',
      v_Feil;
  END IF;
  INSERT INTO Regnskapsfil (Rf_Bruker, Rf_Format, Rf_Filnavn, Rf_Antall)
  VALUES (GetCurrentUser(), p_Format, p_Filnavn, coalesce(cardinality(p_Or_Ids), 0))
  RETURNING Rf_ID INTO v_Rf;
  INSERT INTO RegnskapsfilOrdre (Rfo_Or_ID, Rfo_Rf_ID) SELECT DISTINCT u, v_Rf FROM unnest(p_Or_Ids) u;
  UPDATE Ordre o SET Or_Status = o.Or_Status + 32 WHERE o.Or_ID = ANY(p_Or_Ids);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  IF v_Antall <> (SELECT count(DISTINCT u) FROM unnest(p_Or_Ids) u) THEN
    RAISE EXCEPTION 'En av fakturaene finnes ikke lenger. Ingenting er merket; filen må ikke importeres.';
  END IF;
  UPDATE Kunde k SET Ku_OverTilRegnskap = 0 WHERE k.Ku_ID = ANY(p_Ku_Ids) AND k.Ku_OverTilRegnskap = 1;
  UPDATE Bilagshode h SET Bih_Status = 1 WHERE h.Bih_ID = ANY(p_Bih_Ids) AND h.Bih_Status = 0;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  IF v_Antall <> (SELECT count(DISTINCT u) FROM unnest(p_Bih_Ids) u) THEN
    RAISE EXCEPTION 'Bilagene er allerede overført av en annen bruker. Ingenting er merket; filen må ikke importeres.';
  END IF;
  RETURN v_Rf;
END
$$;

-- A customer changed by a user is sent to accounting again when what the customer file
-- carries changed; users do not write the flag themselves.
CREATE FUNCTION dbo.KundeTilRegnskapIgjen() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT dbo.SkrevetAvSystemet()
     AND (NEW.Ku_Navn, NEW.Ku_Adresse1, NEW.Ku_Adresse2, NEW.Ku_Po_ID, NEW.Ku_La_ID, NEW.Ku_Telefon, NEW.Ku_Telefax,
          NEW.Ku_Epost, NEW.Ku_OrgNr, NEW.Ku_MvaBeregnes, NEW.Ku_Type)
         IS DISTINCT FROM
         (OLD.Ku_Navn, OLD.Ku_Adresse1, OLD.Ku_Adresse2, OLD.Ku_Po_ID, OLD.Ku_La_ID, OLD.Ku_Telefon, OLD.Ku_Telefax,
          OLD.Ku_Epost, OLD.Ku_OrgNr, OLD.Ku_MvaBeregnes, OLD.Ku_Type) THEN
    NEW.Ku_OverTilRegnskap := 1;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Kunde_TilRegnskapIgjen BEFORE UPDATE ON Kunde
  FOR EACH ROW EXECUTE FUNCTION dbo.KundeTilRegnskapIgjen();

INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art)
VALUES ('Kunde', 'UPDATE', 'Ku_OverTilRegnskap', 'status');

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
VALUES ('KundeTilRegnskapIgjen()', 'r_OstrelAdministrator', '{}');
