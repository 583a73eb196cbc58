-- The packages of orders, and the link of an internet order's package to the store order
-- that takes it to the store where the customer fetches it.
CREATE TABLE IF NOT EXISTS Kolli (
  Kol_ID citext PRIMARY KEY,
  Kol_Or_Id integer NOT NULL,
  Kol_InsDato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX IF NOT EXISTS Kolli_Or_Id ON Kolli (Kol_Or_Id);

-- Scanned into a store order: a history row on both orders, and the internet order goes to
-- the transit department when it has a delivery department. One transaction; returns the
-- internet order, or null when no order owns the package (nothing is written then).
CREATE OR REPLACE FUNCTION dbo.KobleKolliTilButikkordre(p_Kol_Id citext, p_Butikk_Or_Id integer, p_Butikktekst text)
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Or integer;
BEGIN
  SELECT k.Kol_Or_Id INTO v_Or FROM Kolli k WHERE k.Kol_ID = p_Kol_Id;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (v_Or, localtimestamp, 'LINK_KOLLI', GetCurrentUser(),
          left(format('%s på ordre %s til %s', p_Kol_Id, p_Butikk_Or_Id, p_Butikktekst), 255)),
         (p_Butikk_Or_Id, localtimestamp, 'LINK_KOLLI', GetCurrentUser(),
          left(format('%s tilhører internettordre %s', p_Kol_Id, v_Or), 255));
  UPDATE Ordre o
     SET Or_Til_Ik_Ku_ID = (SELECT i.In_Transitt_Ik_Ku_Id FROM Innstillinger i LIMIT 1)
   WHERE o.Or_ID = v_Or AND o.Or_Utlevering_Ik_Ku_Id IS NOT NULL;
  RETURN v_Or;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o LIKE '%(%' THEN '{EXECUTE}'::text[]
                  WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['Kolli', 'KobleKolliTilButikkordre(citext,integer,text)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
