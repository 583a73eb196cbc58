-- Factoring export: every run that wrote files for a factoring company is recorded with the
-- invoices its files carried, and the journal marking of those invoices (bit 16) is made in
-- the same transaction. An invoice already journalled (by an earlier run or by another user
-- at the same moment) is carried in the record but never raised again.

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT a, 1 FROM unnest(ARRAY['Fa_KundeFilnr', 'Fa_JournalFilnr']) a
 WHERE NOT EXISTS (SELECT 1 FROM LedigID l WHERE l.LI_Attributt = a);

CREATE TABLE IF NOT EXISTS FactoringFil (
  Ff_ID integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Ff_Tid timestamp NOT NULL DEFAULT localtimestamp,
  Ff_Bruker citext NOT NULL,
  Ff_Format integer NOT NULL,
  Ff_Kundefil citext NOT NULL,
  Ff_Fakturafiler citext NOT NULL,
  Ff_Antall integer NOT NULL
);
CREATE TABLE IF NOT EXISTS FactoringFilFaktura (
  Fff_Ff_ID integer NOT NULL REFERENCES FactoringFil ON DELETE CASCADE,
  Fff_Fakturanummer integer NOT NULL,
  Fff_Journalfort boolean NOT NULL,
  PRIMARY KEY (Fff_Ff_ID, Fff_Fakturanummer)
);

-- Records a run's files and, when p_Journalfor, journals its invoices of status 8 to 15.
-- The orders are locked first, so two users journalling the same invoices at once raise each
-- one once. Returns how many invoices this call journalled.
CREATE FUNCTION dbo.FactoringRegistrerFiler(p_Format integer, p_Kundefil text, p_Fakturafiler text,
                                            p_Fakturanumre integer[], p_Journalfor boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ff integer;
  v_Antall integer := 0;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM 1 FROM Ordre o WHERE o.Or_Fakturanummer = ANY(p_Fakturanumre) ORDER BY o.Or_ID FOR UPDATE;
  INSERT INTO FactoringFil (Ff_Bruker, Ff_Format, Ff_Kundefil, Ff_Fakturafiler, Ff_Antall)
  VALUES (GetCurrentUser(), p_Format, coalesce(p_Kundefil, ''), coalesce(p_Fakturafiler, ''),
          (SELECT count(DISTINCT u) FROM unnest(p_Fakturanumre) u))
  RETURNING Ff_ID INTO v_Ff;
  INSERT INTO FactoringFilFaktura (Fff_Ff_ID, Fff_Fakturanummer, Fff_Journalfort)
  SELECT DISTINCT v_Ff, u, false FROM unnest(p_Fakturanumre) u;
  IF p_Journalfor THEN
    WITH m AS (
      UPDATE Ordre o SET Or_Status = o.Or_Status + 16
       WHERE o.Or_Fakturanummer = ANY(p_Fakturanumre) AND o.Or_Status BETWEEN 8 AND 15
      RETURNING o.Or_Fakturanummer)
    UPDATE FactoringFilFaktura f SET Fff_Journalfort = true
      FROM m WHERE f.Fff_Ff_ID = v_Ff AND f.Fff_Fakturanummer = m.Or_Fakturanummer;
    GET DIAGNOSTICS v_Antall = ROW_COUNT;
  END IF;
  RETURN v_Antall;
END
$$;

-- Everybody reads what was exported; only the function writes it.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['FactoringFil', 'FactoringFilFaktura']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'FactoringRegistrerFiler(integer,text,text,integer[],boolean)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
