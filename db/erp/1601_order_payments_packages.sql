-- The payments and the packages of an order stay as they were once the order is invoiced: the
-- invoice, the ledger and the accounting transfer have taken them. A payment already posted to
-- accounting stays as posted, and is never written as posted by a user. The database's own
-- functions answer for themselves.

-- Whether the order is invoiced or journalled (an offer never is). Null when there is no such
-- order; its row is shared until the transaction ends, so invoicing waits for the write.
CREATE FUNCTION dbo.OrdreErFakturert(p_Or_Id integer) RETURNS boolean
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Or_Status <> 64 AND o.Or_Status >= 8 FROM Ordre o WHERE o.Or_ID = p_Or_Id FOR SHARE
$$;

-- The guard of rows that belong to an order: TG_ARGV[0] names the order's column, TG_ARGV[1]
-- is the refusal, with the order's number in place of %s.
CREATE FUNCTION dbo.FakturertOrdreVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Or integer;
BEGIN
  IF dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  FOR v_Or IN SELECT DISTINCT x
                FROM unnest(ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN (to_jsonb(OLD) ->> TG_ARGV[0])::integer END,
                                  CASE WHEN TG_OP <> 'DELETE' THEN (to_jsonb(NEW) ->> TG_ARGV[0])::integer END]) x
               WHERE x IS NOT NULL ORDER BY x LOOP
    IF dbo.OrdreErFakturert(v_Or) THEN
      RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format(TG_ARGV[1], v_Or);
    END IF;
  END LOOP;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER OrdreBetaling_Vakt BEFORE INSERT OR UPDATE OR DELETE ON OrdreBetaling
  FOR EACH ROW EXECUTE FUNCTION dbo.FakturertOrdreVakt('orb_or_id',
                                                       'Betalingene på ordre %s kan ikke endres fordi ordren er fakturert');
CREATE TRIGGER Kolli_Vakt BEFORE INSERT OR UPDATE OR DELETE ON Kolli
  FOR EACH ROW EXECUTE FUNCTION dbo.FakturertOrdreVakt('kol_or_id', 'Kolli på ordre %s kan ikke lagres fordi ordren er fakturert');

-- A payment posted to accounting stays as posted.
CREATE FUNCTION dbo.OrdrebetalingBokfortVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT dbo.SkrevetAvSystemet() THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Betalingen er overført til regnskap og kan ikke endres eller slettes';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER OrdreBetaling_Bokfort BEFORE UPDATE OR DELETE ON OrdreBetaling
  FOR EACH ROW WHEN (OLD.Orb_Forskudd_Bilagsnummer IS NOT NULL) EXECUTE FUNCTION dbo.OrdrebetalingBokfortVakt();

INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art)
VALUES ('OrdreBetaling', 'INSERT', 'Orb_Forskudd_Bilagsnummer', 'nummer');

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('FakturertOrdreVakt()', 'r_OstrelAdministrator', '{}'),
  ('OrdrebetalingBokfortVakt()', 'r_OstrelAdministrator', '{}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'OrdreErFakturert(integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
