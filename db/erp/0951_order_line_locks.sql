-- Writers of an order's lines, its status and its stock keep one order of locks, so that
-- concurrent sessions are serialised where they meet and seldom deadlock:
--   1. the order's lines (a line written is locked by the write itself);
--   2. the order row: line writers take it shared (a trigger on every line written), status
--      changes exclusively, so a status change never meets a line write under way;
--   3. the stock rows the order moves, all in one statement sorted by article and warehouse,
--      before the first of them is changed.
-- Effectuation and un-effectuation of one order first wait for each other (a lock of their
-- own), then take all three: the lines in the order a statement over the order's lines meets
-- them, as such statements of the programs do. What cannot be ordered (a transaction that
-- writes several orders, lines met in another order) may still deadlock; the programs then
-- send the statement once more.
-- The line trigger also keeps the lines of a closed order as they are: the status is read
-- under the lock, so a window opened before the order was effectuated cannot change them.

-- Locks the stock rows an order's writes may change, sorted: the articles of its lines (and
-- p_Va_Id) in its from-warehouse (the "in orders" figure), the warehouse its goods leave (and
-- p_Lager). Notes in the transaction that the order's rows are locked.
CREATE FUNCTION dbo.LaasOrdrebeholdning(p_Or_Id integer, p_Va_Id citext[] DEFAULT NULL, p_Lager integer[] DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Laast text := coalesce(nullif(current_setting('ostrel.ordrebeholdning_laast', true), ''), ',');
BEGIN
  PERFORM 1
     FROM Beholdning b
    WHERE b.Bh_Va_Id IN (SELECT l.Ol_Va_ID FROM Ordrelinje l WHERE l.Ol_Or_ID = p_Or_Id
                         UNION SELECT unnest(p_Va_Id))
      AND b.Bh_Ik_Ku_Id IN (SELECT o.Or_Fra_Ik_Ku_ID FROM Ordre o WHERE o.Or_ID = p_Or_Id
                            UNION SELECT dbo.OrdreLager(p_Or_Id)
                            UNION SELECT unnest(p_Lager))
    ORDER BY b.Bh_Va_Id, b.Bh_Ik_Ku_Id
      FOR UPDATE OF b;
  IF strpos(v_Laast, ',' || p_Or_Id || ',') = 0 THEN
    PERFORM set_config('ostrel.ordrebeholdning_laast', v_Laast || p_Or_Id || ',', true);
  END IF;
END
$$;

-- Locks an order for a change of its status: refuses an order another session is editing,
-- waits for another status change of the order, then locks its lines, the order row, the
-- lines written while it waited, and its stock rows. Returns the order's status; refuses an
-- order that does not exist.
CREATE FUNCTION dbo.LaasOrdreForStatusendring(p_Or_Id integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Melding text := dbo.OrdreLaastAvAnnen(p_Or_Id);
  v_Status integer;
BEGIN
  IF v_Melding IS NOT NULL THEN
    RAISE EXCEPTION '%', v_Melding;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('OrdreStatusendring'), p_Or_Id);
  PERFORM 1 FROM Ordrelinje l WHERE l.Ol_Or_ID = p_Or_Id FOR NO KEY UPDATE;
  SELECT o.Or_Status INTO v_Status FROM Ordre o WHERE o.Or_ID = p_Or_Id FOR NO KEY UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_Id;
  END IF;
  PERFORM 1 FROM Ordrelinje l WHERE l.Ol_Or_ID = p_Or_Id FOR NO KEY UPDATE;
  PERFORM dbo.LaasOrdrebeholdning(p_Or_Id);
  RETURN v_Status;
END
$$;

-- Before a line is written: the order row (both orders when the line moves) shared until the
-- transaction ends, and the status rule of the order window. An order is closed for line
-- changes from status 4 (effectuated), or from 16 (invoice journal printed) where the
-- installation lets effectuated and invoiced orders be changed; an offer (64) stays open.
-- Writes made as the table's owner (the database's own functions that run as their owner,
-- such as an article deleted into its replacement) answer for themselves.
CREATE FUNCTION OrdrelinjeOrdrelaasTrigger() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Or integer;
  v_Status integer;
  v_Stengt integer;
  v_Sjekk boolean := (TG_OP <> 'UPDATE' OR NEW IS DISTINCT FROM OLD)
                     AND current_user <> (SELECT pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.oid = TG_RELID);
BEGIN
  v_Stengt := CASE WHEN coalesce((SELECT i.In_KanEndreFakturertOrdre FROM Innstillinger i LIMIT 1), 0) <> 0
                   THEN 16 ELSE 4 END;
  FOR v_Or IN SELECT DISTINCT x
                FROM unnest(ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.Ol_Or_ID END,
                                  CASE WHEN TG_OP <> 'DELETE' THEN NEW.Ol_Or_ID END]) x
               WHERE x IS NOT NULL
               ORDER BY x LOOP
    -- An order deleted with its lines is gone already: nothing to keep.
    SELECT o.Or_Status INTO v_Status FROM Ordre o WHERE o.Or_ID = v_Or FOR SHARE;
    IF FOUND AND v_Sjekk AND v_Status <> 64 AND v_Status >= v_Stengt THEN
      IF TG_OP = 'INSERT' THEN
        RAISE EXCEPTION 'Du kan ikke legge til ordrelinjer, fordi ordren er effektuert.';
      END IF;
      RAISE EXCEPTION 'Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert.';
    END IF;
  END LOOP;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER Ordrelinje_Ordrelaas BEFORE INSERT OR UPDATE OR DELETE
  ON Ordrelinje FOR EACH ROW EXECUTE FUNCTION OrdrelinjeOrdrelaasTrigger();

-- Before the first stock row a statement of line writes changes for an order (the triggers
-- after it, Ordrelinje_IOrdre and Ordrelinje_Lager, change them row by row in line order):
-- the order's stock rows with those of the line's articles, once per order and transaction.
CREATE FUNCTION OrdrelinjeBeholdningslaasTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Laast text := coalesce(current_setting('ostrel.ordrebeholdning_laast', true), '');
  v_Or integer;
BEGIN
  FOR v_Or IN SELECT DISTINCT x
                FROM unnest(ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.Ol_Or_ID END,
                                  CASE WHEN TG_OP <> 'DELETE' THEN NEW.Ol_Or_ID END]) x
               WHERE x IS NOT NULL AND strpos(v_Laast, ',' || x || ',') = 0
               ORDER BY x LOOP
    PERFORM dbo.LaasOrdrebeholdning(v_Or, ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.Ol_Va_ID END,
                                                CASE WHEN TG_OP <> 'DELETE' THEN NEW.Ol_Va_ID END]);
  END LOOP;
  RETURN NULL;
END
$$;
CREATE TRIGGER Ordrelinje_Beholdningslaas AFTER INSERT OR DELETE OR UPDATE OF Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert
  ON Ordrelinje FOR EACH ROW EXECUTE FUNCTION OrdrelinjeBeholdningslaasTrigger();

-- Another from-warehouse moves the "in orders" figure article by article from the old
-- warehouse to the new (Ordre_IOrdre, after this): the rows of both, sorted, first.
CREATE FUNCTION OrdreBeholdningslaasTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF OLD.Or_Fra_Ik_Ku_ID IS DISTINCT FROM NEW.Or_Fra_Ik_Ku_ID THEN
    PERFORM dbo.LaasOrdrebeholdning(NEW.Or_ID, NULL, ARRAY[OLD.Or_Fra_Ik_Ku_ID]);
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER Ordre_Beholdningslaas AFTER UPDATE OF Or_Fra_Ik_Ku_ID
  ON Ordre FOR EACH ROW EXECUTE FUNCTION OrdreBeholdningslaasTrigger();

-- Effectuates an order in one transaction, under the locks above: of two sessions
-- effectuating the same order the second waits for the first and is then refused, writing
-- nothing; a line written meanwhile waits for the effectuation and then finds the order
-- closed, or was written before and is effectuated with the rest. While the order is still
-- open: the invoice fee and the back order when asked for; then the status, the effectuation
-- row, the history row and the delivered quantities out of stock.
CREATE OR REPLACE FUNCTION dbo.EffektuerOrdre(p_Or_Id integer, p_LagRestordre boolean)
RETURNS TABLE (Ny_Status integer, Restordre_Or_Id integer, Gebyr_Handling text, Gebyr_Papir integer,
               Gebyr_Elektronisk integer)
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  g record;
BEGIN
  IF dbo.LaasOrdreForStatusendring(p_Or_Id) >= 4 THEN
    RAISE EXCEPTION 'Kan ikke effektueres da noen har endret den i mellomtiden';
  END IF;
  SELECT * INTO g FROM dbo.OrdreFakturagebyr(p_Or_Id);
  Gebyr_Handling := g.Handling;
  Gebyr_Papir := g.Papir;
  Gebyr_Elektronisk := g.Elektronisk;
  IF p_LagRestordre THEN
    Restordre_Or_Id := dbo.LagRestordre(p_Or_Id);
  END IF;
  UPDATE Ordre o SET Or_Status = o.Or_Status + 4 WHERE o.Or_ID = p_Or_Id
  RETURNING o.Or_Status INTO Ny_Status;
  DELETE FROM OrdreEffektuert WHERE Oe_Or_ID = p_Or_Id;
  INSERT INTO OrdreEffektuert (Oe_Or_ID, Oe_Bruker, Oe_Dato) VALUES (p_Or_Id, GetCurrentUser(), localtimestamp);
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (p_Or_Id, localtimestamp, 'EFFEKTUERT', GetCurrentUser(), 'Ostrel UI');
  PERFORM dbo.OrdreLagerbevegelse(p_Or_Id, -1);
  RETURN NEXT;
END
$$;

-- Takes effectuation back while the order is not invoiced (status at most 7), under the same
-- locks: bit 4 off, the delivered quantities back into the warehouse they left, the
-- effectuation row gone, a history row. Returns the new status, or null when the order was
-- not effectuated (nothing is written then).
CREATE OR REPLACE FUNCTION dbo.OpphevEffektuering(p_Or_Id integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer := dbo.LaasOrdreForStatusendring(p_Or_Id);
BEGIN
  IF v_Status > 7 THEN
    RAISE EXCEPTION 'Du kan ikke endre effektuert-status på denne ordren';
  END IF;
  IF v_Status & 4 = 0 THEN
    RETURN NULL;
  END IF;
  UPDATE Ordre o SET Or_Status = o.Or_Status - 4 WHERE o.Or_ID = p_Or_Id
  RETURNING o.Or_Status INTO v_Status;
  PERFORM dbo.OrdreLagerbevegelse(p_Or_Id, 1);
  DELETE FROM OrdreEffektuert WHERE Oe_Or_ID = p_Or_Id;
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (p_Or_Id, localtimestamp, 'DEEFFEKTUERT', GetCurrentUser(), 'Ostrel UI');
  RETURN v_Status;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['LaasOrdrebeholdning(integer,citext[],integer[])', 'LaasOrdreForStatusendring(integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('OrdrelinjeOrdrelaasTrigger()', 'r_OstrelAdministrator', '{}'),
  ('OrdrelinjeBeholdningslaasTrigger()', 'r_OstrelAdministrator', '{}'),
  ('OrdreBeholdningslaasTrigger()', 'r_OstrelAdministrator', '{}');
