-- The "in orders" figure of the stock (Bh_I_Ordre) follows the order lines. An open order
-- (status below 4) that is not a direct order (type 3, delivered by the supplier) reserves the
-- undelivered rest of each article line (ordered minus delivered, never below 0) in its
-- from-warehouse. Every change of a line, and of an order's status, type or from-warehouse,
-- moves its reservation in the same transaction, so the figure also covers effectuation,
-- un-effectuation and back orders. The figure is kept by adding and subtracting: it may hold
-- more than orders (the showroom quantity), which is left as it is.

-- Adds p_Antall to the reservation of an article in a warehouse. Lines without an article,
-- articles that do not exist and orders without a from-warehouse reserve nothing.
CREATE FUNCTION dbo.FlyttIOrdre(p_Lager integer, p_Va_Id citext, p_Antall numeric) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF p_Lager IS NULL OR p_Va_Id IS NULL OR coalesce(p_Antall, 0) = 0 THEN
    RETURN;
  END IF;
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_I_Ordre)
  SELECT v.Va_ID, p_Lager, p_Antall FROM Vare v WHERE v.Va_ID = rtrim(p_Va_Id)
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_I_Ordre = Beholdning.Bh_I_Ordre + EXCLUDED.Bh_I_Ordre;
END
$$;

-- The warehouse an order reserves in, or null when it reserves nothing.
CREATE FUNCTION dbo.IOrdreLager(p_Status integer, p_Ordretype integer, p_Fra_Ik_Ku_Id integer) RETURNS integer
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN p_Status < 4 AND coalesce(p_Ordretype, 0) <> 3 THEN p_Fra_Ik_Ku_Id END
$$;

CREATE FUNCTION OrdrelinjeIOrdreTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lager integer;
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    -- An order deleted with its lines has taken its reservation away already.
    SELECT dbo.IOrdreLager(o.Or_Status, o.Or_OrdreType, o.Or_Fra_Ik_Ku_ID) INTO v_Lager
      FROM Ordre o WHERE o.Or_ID = OLD.Ol_Or_ID;
    PERFORM dbo.FlyttIOrdre(v_Lager, OLD.Ol_Va_ID, -greatest(OLD.Ol_Bestilt - OLD.Ol_Levert, 0));
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    v_Lager := NULL;
    SELECT dbo.IOrdreLager(o.Or_Status, o.Or_OrdreType, o.Or_Fra_Ik_Ku_ID) INTO v_Lager
      FROM Ordre o WHERE o.Or_ID = NEW.Ol_Or_ID;
    PERFORM dbo.FlyttIOrdre(v_Lager, NEW.Ol_Va_ID, greatest(NEW.Ol_Bestilt - NEW.Ol_Levert, 0));
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER Ordrelinje_IOrdre AFTER INSERT OR DELETE OR UPDATE OF Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert
  ON Ordrelinje FOR EACH ROW EXECUTE FUNCTION OrdrelinjeIOrdreTrigger();

-- An order whose reserving warehouse changes (effectuated, taken back, made a direct order,
-- another from-warehouse, deleted) moves the rest of all its lines.
CREATE FUNCTION OrdreIOrdreTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Gammel integer := dbo.IOrdreLager(OLD.Or_Status, OLD.Or_OrdreType, OLD.Or_Fra_Ik_Ku_ID);
  v_Ny integer;
  r record;
BEGIN
  v_Ny := CASE WHEN TG_OP = 'DELETE' THEN NULL
               ELSE dbo.IOrdreLager(NEW.Or_Status, NEW.Or_OrdreType, NEW.Or_Fra_Ik_Ku_ID) END;
  IF v_Gammel IS NOT DISTINCT FROM v_Ny THEN
    RETURN OLD;
  END IF;
  FOR r IN SELECT l.Ol_Va_ID, sum(greatest(l.Ol_Bestilt - l.Ol_Levert, 0)) AS Rest
             FROM Ordrelinje l
            WHERE l.Ol_Or_ID = OLD.Or_ID AND l.Ol_Va_ID IS NOT NULL
            GROUP BY l.Ol_Va_ID
            ORDER BY l.Ol_Va_ID LOOP
    PERFORM dbo.FlyttIOrdre(v_Gammel, r.Ol_Va_ID, -r.Rest);
    PERFORM dbo.FlyttIOrdre(v_Ny, r.Ol_Va_ID, r.Rest);
  END LOOP;
  RETURN OLD;  -- lets the delete go on
END
$$;
CREATE TRIGGER Ordre_IOrdre AFTER UPDATE OF Or_Status, Or_OrdreType, Or_Fra_Ik_Ku_ID
  ON Ordre FOR EACH ROW EXECUTE FUNCTION OrdreIOrdreTrigger();
-- Before the delete, while the lines are still there; their cascaded deletes then find no order.
CREATE TRIGGER Ordre_IOrdre_Slett BEFORE DELETE
  ON Ordre FOR EACH ROW EXECUTE FUNCTION OrdreIOrdreTrigger();

-- Rights: the figure is written by the triggers alone.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('FlyttIOrdre(integer,citext,numeric)', 'r_OstrelAdministrator', '{}'),
  ('IOrdreLager(integer,integer,integer)', 'r_OstrelAdministrator', '{}'),
  ('OrdrelinjeIOrdreTrigger()', 'r_OstrelAdministrator', '{}'),
  ('OrdreIOrdreTrigger()', 'r_OstrelAdministrator', '{}');
