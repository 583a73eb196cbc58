-- Stock, stock adjustments, the article-number counters of the article groups and the
-- records of who did what are written only by the database's functions and triggers. Users
-- read them; the document history and the error log take new rows, with the user set here.

-- ---------------------------------------------------------------------------------------
-- Stock adjustments: the lines the program left in the session's temporary table are handed
-- to a function that runs as its owner, which checks and books them.

-- The lines of an adjustment as the program sends them.
CREATE FUNCTION dbo.LagerjusteringLinjer(p_Linjer jsonb)
RETURNS TABLE (Id integer, Ik_Ku_Id integer, Va_Id varchar(15), Fra_Bh_Antall numeric(18,4),
               Til_Bh_Antall numeric(18,4), Kommentar varchar(500))
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT l.id, l.ik_ku_id, l.va_id, l.fra_bh_antall, l.til_bh_antall, l.kommentar
    FROM jsonb_to_recordset(p_Linjer) AS l(id integer, ik_ku_id integer, va_id varchar(15),
                                           fra_bh_antall numeric(18,4), til_bh_antall numeric(18,4),
                                           kommentar varchar(500))
$$;

-- Books one stock adjustment: records every line and sets the stock of each department and
-- article to its adjusted quantity; see LagLagerjusteringsordre.
CREATE FUNCTION dbo.BokforLagerjustering(p_Linjer jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lj_Id integer;
  v_Feil text;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT EXISTS (SELECT 1 FROM dbo.LagerjusteringLinjer(p_Linjer)) THEN
    RETURN NULL;
  END IF;
  IF EXISTS (SELECT 1 FROM dbo.LagerjusteringLinjer(p_Linjer) l
              WHERE coalesce(l.Ik_Ku_Id, 0) = 0 OR coalesce(l.Va_Id, '') = '' OR l.Fra_Bh_Antall IS NULL
                 OR l.Til_Bh_Antall IS NULL) THEN
    RAISE EXCEPTION USING ERRCODE = '23502',
      MESSAGE = 'En justeringslinje mangler lager, varenummer, beholdning eller justert beholdning';
  END IF;
  SELECT min(l.Va_Id) INTO v_Feil FROM dbo.LagerjusteringLinjer(p_Linjer) l
   WHERE NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = l.Va_Id::citext);
  IF v_Feil IS NOT NULL THEN
    RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = format('Ukjent varenummer %s', v_Feil);
  END IF;
  SELECT min(l.Ik_Ku_Id)::text INTO v_Feil FROM dbo.LagerjusteringLinjer(p_Linjer) l
   WHERE NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = l.Ik_Ku_Id);
  IF v_Feil IS NOT NULL THEN
    RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = format('Ukjent lager %s', v_Feil);
  END IF;

  -- The stock history of an adjustment names no document, whatever the session set before.
  PERFORM dbo.AvsluttBeholdningstransaksjon();
  INSERT INTO Lagerjustering (Lj_Bruker) VALUES (dbo.GetCurrentUser()) RETURNING Lj_Id INTO v_Lj_Id;
  INSERT INTO LagerjusteringLinje (Ljl_Lj_Id, Ljl_Ik_Ku_Id, Ljl_Va_Id, Ljl_FraAntall, Ljl_TilAntall, Ljl_Kommentar)
  SELECT v_Lj_Id, l.Ik_Ku_Id, l.Va_Id, l.Fra_Bh_Antall, l.Til_Bh_Antall, l.Kommentar
    FROM dbo.LagerjusteringLinjer(p_Linjer) l ORDER BY l.Id;
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
  SELECT DISTINCT ON (l.Ik_Ku_Id, l.Va_Id::citext) l.Va_Id, l.Ik_Ku_Id, l.Til_Bh_Antall
    FROM dbo.LagerjusteringLinjer(p_Linjer) l ORDER BY l.Ik_Ku_Id, l.Va_Id::citext, l.Id DESC
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = EXCLUDED.Bh_Antall;
  RETURN v_Lj_Id;
END
$$;

-- Makes one stock adjustment from the connection's temporary table lagerjustering (Id,
-- Ik_Ku_Id, Va_Id, Fra_Bh_Antall, Til_Bh_Antall, Kommentar). A department and article named
-- twice takes the last line. An empty table changes nothing; a line that lacks a department, an
-- article or a quantity, or names an unknown article or department, refuses the whole adjustment.
-- Returns the adjustment's id, or null when there were no lines.
CREATE OR REPLACE FUNCTION dbo.LagLagerjusteringsordre()
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF to_regclass('pg_temp.lagerjustering') IS NULL THEN
    RAISE EXCEPTION 'Lagerjusteringen har ingen linjer å lese (tabellen lagerjustering mangler)';
  END IF;
  RETURN dbo.BokforLagerjustering((SELECT coalesce(jsonb_agg(to_jsonb(l) ORDER BY l.Id), '[]'::jsonb)
                                     FROM pg_temp.lagerjustering l));
END
$$;

-- ---------------------------------------------------------------------------------------
-- The next article number of an article group: the counter moves in the same statement, so
-- two users never share a number. Null when the group has no counter.
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne) VALUES
  ('Varegruppe', 'INSERT', 'Vg_NesteVa_Id'),
  ('Varegruppe', 'UPDATE', 'Vg_NesteVa_Id');

CREATE FUNCTION dbo.NesteLopenummer(p_Vg_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Nummer integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE Varegruppe SET Vg_NesteVa_Id = Vg_NesteVa_Id + 1
   WHERE Vg_ID = p_Vg_Id AND Vg_NesteVa_Id IS NOT NULL
  RETURNING Vg_NesteVa_Id - 1 INTO v_Nummer;
  RETURN v_Nummer;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Records of who did what.

-- A document's history goes with the document and names the user who wrote it.
ALTER TABLE DokumentHistorikk DROP CONSTRAINT dokumenthistorikk_dh_d_id_fkey,
  ADD CONSTRAINT dokumenthistorikk_dh_d_id_fkey FOREIGN KEY (Dh_D_ID) REFERENCES Dokument (D_Id) ON DELETE CASCADE;

CREATE TRIGGER DokumentHistorikk_Ny BEFORE INSERT ON DokumentHistorikk
  FOR EACH ROW EXECUTE FUNCTION dbo.SkrevetAvNy('dh_insbruker', 'dh_insdato');

-- The error log names the login, or the employee code of the login's own employee (the
-- comment dialog offers it); any other name is replaced by the login.
CREATE FUNCTION dbo.FeilloggNy() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bruker citext := dbo.GetCurrentUser();
BEGIN
  IF NOT dbo.SkrevetAvSystemet()
     AND NEW.Fg_BrukerId IS DISTINCT FROM left(v_Bruker, 15)::citext
     AND NOT EXISTS (SELECT 1 FROM Ansatt a WHERE a.An_Bruker_ID = v_Bruker AND a.An_ID::citext = NEW.Fg_BrukerId) THEN
    NEW.Fg_BrukerId := left(v_Bruker, 15);
  END IF;
  NEW.Fg_DatoTid := localtimestamp;
  RETURN NEW;
END
$$;
CREATE TRIGGER Feillogg_Ny BEFORE INSERT ON feillogg
  FOR EACH ROW EXECUTE FUNCTION dbo.FeilloggNy();

-- ---------------------------------------------------------------------------------------
-- Rights.
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{SELECT}'
 WHERE Dbr_Objekt IN ('Beholdning', 'Lagerjustering', 'LagerjusteringLinje', 'Beholdningstransaksjon',
                      'Beholdningshistorikk');
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{SELECT,INSERT}'
 WHERE Dbr_Objekt = 'DokumentHistorikk';
-- A stock transaction is started by the routines that move stock, never by a user.
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{}'
 WHERE Dbr_Objekt = 'StartBeholdningstransaksjon(integer,text,integer)';

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['BokforLagerjustering(jsonb)', 'NesteLopenummer(integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('LagerjusteringLinjer(jsonb)', 'r_OstrelAdministrator', '{}'),
  ('FeilloggNy()', 'r_OstrelAdministrator', '{}');
