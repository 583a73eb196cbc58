-- The lock on an order while one user edits it. The lock itself is a session-scoped advisory
-- lock on the order number: it goes with the session, so a client that dies leaves nothing
-- behind. OrdreLaas only tells others who holds it and since when; a row whose session no
-- longer holds the lock means nothing and is overwritten by the next holder. While the lock is
-- held, other sessions can neither lock the order nor change or delete its row (effectuation,
-- un-effectuation and the delete included); they are told who is editing it.

CREATE TABLE IF NOT EXISTS OrdreLaas (
  Olaas_Or_ID integer PRIMARY KEY,
  Olaas_Bruker citext NOT NULL,
  Olaas_Pid integer NOT NULL,
  Olaas_Tid timestamp NOT NULL DEFAULT localtimestamp
);

-- The first key of the order locks (the order number is the second).
CREATE FUNCTION dbo.OrdreLaasKlasse() RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT hashtext('OrdreLaas') & 2147483647 $$;

-- The sessions that hold the order's lock (one, or none).
CREATE FUNCTION dbo.OrdreLaasHoldere(p_Or_Id integer) RETURNS SETOF integer
LANGUAGE sql STABLE AS $$
  SELECT l.pid FROM pg_locks l
   WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2
     AND l.classid = dbo.OrdreLaasKlasse()::oid AND l.objid = p_Or_Id::oid
$$;

-- Who else than this session holds the order's lock, as a message for the user; null when
-- nobody else does.
CREATE FUNCTION dbo.OrdreLaastAvAnnen(p_Or_Id integer) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Pid integer;
  v_Hvem text;
  v_Tid timestamp;
BEGIN
  SELECT h INTO v_Pid FROM dbo.OrdreLaasHoldere(p_Or_Id) h WHERE h <> pg_backend_pid() LIMIT 1;
  IF v_Pid IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT coalesce(a.An_Navn || ' (' || ol.Olaas_Bruker || ')', ol.Olaas_Bruker::text), ol.Olaas_Tid
    INTO v_Hvem, v_Tid
    FROM OrdreLaas ol
    LEFT JOIN Ansatt a ON a.An_Bruker_ID = ol.Olaas_Bruker
   WHERE ol.Olaas_Or_ID = p_Or_Id AND ol.Olaas_Pid = v_Pid
   ORDER BY a.An_Aktiv DESC NULLS LAST
   LIMIT 1;
  IF v_Hvem IS NULL THEN
    RETURN format('Ordre %s er låst fordi en annen bruker endrer den. Prøv igjen når endringen er lagret eller avbrutt.',
                  p_Or_Id);
  END IF;
  RETURN format('Ordre %s er låst fordi %s endrer den (siden %s). Prøv igjen når endringen er lagret eller avbrutt.',
                p_Or_Id, v_Hvem, to_char(v_Tid, 'DD.MM.YYYY HH24:MI'));
END
$$;

-- Locks the order for an edit by this session. Melding is the refusal when another session
-- holds it (nothing is locked then); otherwise Or_Status is the order's status as it is once
-- a write under way by another session (an effectuation) has ended.
CREATE FUNCTION dbo.LaasOrdre(p_Or_Id integer, OUT Melding text, OUT Or_Status integer)
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT pg_try_advisory_lock(dbo.OrdreLaasKlasse(), p_Or_Id) THEN
    -- The holder may have let go in the meantime: the generic text then.
    Melding := coalesce(dbo.OrdreLaastAvAnnen(p_Or_Id),
                        format('Ordre %s er låst fordi en annen bruker endrer den. Prøv igjen når endringen er lagret eller avbrutt.',
                               p_Or_Id));
    RETURN;
  END IF;
  -- A session lock outlives a failed transaction: let it go when this one fails.
  BEGIN
    INSERT INTO OrdreLaas (Olaas_Or_ID, Olaas_Bruker, Olaas_Pid, Olaas_Tid)
    VALUES (p_Or_Id, GetCurrentUser(), pg_backend_pid(), localtimestamp)
    ON CONFLICT (Olaas_Or_ID) DO UPDATE
      SET Olaas_Bruker = EXCLUDED.Olaas_Bruker, Olaas_Pid = EXCLUDED.Olaas_Pid, Olaas_Tid = EXCLUDED.Olaas_Tid;
    SELECT o.Or_Status INTO LaasOrdre.Or_Status FROM Ordre o WHERE o.Or_ID = p_Or_Id FOR SHARE;
  EXCEPTION WHEN OTHERS OR query_canceled THEN
    PERFORM pg_advisory_unlock(dbo.OrdreLaasKlasse(), p_Or_Id);
    RAISE;
  END;
END
$$;

-- Gives the order's lock back; the note of who held it goes when this session no longer holds
-- the lock at all (two windows of one session may each have taken it).
CREATE FUNCTION dbo.FrigiOrdre(p_Or_Id integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF pg_backend_pid() NOT IN (SELECT dbo.OrdreLaasHoldere(p_Or_Id)) THEN
    RETURN;
  END IF;
  PERFORM pg_advisory_unlock(dbo.OrdreLaasKlasse(), p_Or_Id);
  IF pg_backend_pid() NOT IN (SELECT dbo.OrdreLaasHoldere(p_Or_Id)) THEN
    DELETE FROM OrdreLaas WHERE Olaas_Or_ID = p_Or_Id AND Olaas_Pid = pg_backend_pid();
  END IF;
END
$$;

-- Other sessions' writes to an order that is being edited are refused with the editor's name.
-- One look at the locks per statement; the session that holds the lock writes freely.
CREATE FUNCTION dbo.OrdreLaasSjekk() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Melding text;
BEGIN
  SELECT dbo.OrdreLaastAvAnnen(g.Or_ID) INTO v_Melding
    FROM pg_locks l
    JOIN gamle g ON l.objid = g.Or_ID::oid
   WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2
     AND l.classid = dbo.OrdreLaasKlasse()::oid AND l.pid <> pg_backend_pid()
   LIMIT 1;
  IF v_Melding IS NOT NULL THEN
    RAISE EXCEPTION '%', v_Melding;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER OrdreLaas_Endring AFTER UPDATE ON Ordre
  REFERENCING OLD TABLE AS gamle FOR EACH STATEMENT EXECUTE FUNCTION dbo.OrdreLaasSjekk();
CREATE TRIGGER OrdreLaas_Sletting AFTER DELETE ON Ordre
  REFERENCING OLD TABLE AS gamle FOR EACH STATEMENT EXECUTE FUNCTION dbo.OrdreLaasSjekk();

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'OrdreLaas', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['OrdreLaasKlasse()', 'OrdreLaasHoldere(integer)', 'OrdreLaastAvAnnen(integer)', 'LaasOrdre(integer)',
                    'FrigiOrdre(integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- Trigger functions run without a grant.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('OrdreLaasSjekk()', 'r_OstrelAdministrator', '{}');
