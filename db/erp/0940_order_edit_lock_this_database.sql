-- An order's edit lock is an advisory lock of the session, and such locks are kept per
-- database: the same order number being edited in another database on the server (a test
-- company beside the live one) must not lock this database's order. The holders are now
-- looked for among this database's locks only.
CREATE OR REPLACE FUNCTION dbo.OrdreLaasHoldere(p_Or_Id integer) RETURNS SETOF integer
LANGUAGE sql STABLE AS $$
  SELECT l.pid FROM pg_locks l
   WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2
     AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
     AND l.classid = dbo.OrdreLaasKlasse()::oid AND l.objid = p_Or_Id::oid
$$;

CREATE OR REPLACE FUNCTION dbo.OrdreLaasSjekk() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Melding text;
BEGIN
  SELECT dbo.OrdreLaastAvAnnen(g.Or_ID) INTO v_Melding
    FROM pg_locks l
    JOIN gamle g ON l.objid = g.Or_ID::oid
   WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2
     AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
     AND l.classid = dbo.OrdreLaasKlasse()::oid AND l.pid <> pg_backend_pid()
   LIMIT 1;
  IF v_Melding IS NOT NULL THEN
    RAISE EXCEPTION '%', v_Melding;
  END IF;
  RETURN NULL;
END
$$;
