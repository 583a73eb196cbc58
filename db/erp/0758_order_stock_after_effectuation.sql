-- An effectuated order has moved its delivered quantities out of stock. Where its lines may
-- still be changed (installations that allow changes after invoicing), a changed delivered
-- quantity moves the difference at once, under the order's stock transaction; otherwise
-- taking the effectuation back would return other quantities than went out.

-- Moves p_Antall of an article into the stock of an effectuated order's warehouse (out when
-- negative). Nothing for orders not effectuated, invoice-fee articles and unknown articles.
CREATE FUNCTION dbo.EffektuertLagerbevegelse(p_Or_Id integer, p_Va_Id citext, p_Antall numeric) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lager integer;
  v_Tidligere text;
BEGIN
  IF p_Va_Id IS NULL OR coalesce(p_Antall, 0) = 0
     OR NOT EXISTS (SELECT 1 FROM Ordre o WHERE o.Or_ID = p_Or_Id AND o.Or_Status & 4 = 4)
     OR EXISTS (SELECT 1 FROM Innstillinger i
                 WHERE rtrim(p_Va_Id) IN (i.In_Fakturagebyr_Va_ID, i.In_EFakturagebyr_Va_ID)) THEN
    RETURN;
  END IF;
  v_Lager := dbo.OrdreLager(p_Or_Id);
  IF v_Lager IS NULL OR NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = rtrim(p_Va_Id)) THEN
    RETURN;
  END IF;
  -- Under the order's transaction, then back to whatever document was moving stock before.
  v_Tidligere := current_setting('ostrel.beholdningstransaksjon', true);
  PERFORM dbo.StartBeholdningstransaksjon(1, p_Or_Id::text, NULL);
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
  SELECT v.Va_ID, v_Lager, p_Antall FROM Vare v WHERE v.Va_ID = rtrim(p_Va_Id)
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = Beholdning.Bh_Antall + EXCLUDED.Bh_Antall;
  PERFORM set_config('ostrel.beholdningstransaksjon', coalesce(v_Tidligere, ''), true);
END
$$;

CREATE FUNCTION OrdrelinjeLagerTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND OLD.Ol_Or_ID = NEW.Ol_Or_ID AND OLD.Ol_Va_ID = NEW.Ol_Va_ID THEN
    -- One movement of the difference.
    PERFORM dbo.EffektuertLagerbevegelse(NEW.Ol_Or_ID, NEW.Ol_Va_ID, OLD.Ol_Levert - NEW.Ol_Levert);
    RETURN NULL;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM dbo.EffektuertLagerbevegelse(OLD.Ol_Or_ID, OLD.Ol_Va_ID, OLD.Ol_Levert);
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    PERFORM dbo.EffektuertLagerbevegelse(NEW.Ol_Or_ID, NEW.Ol_Va_ID, -NEW.Ol_Levert);
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER Ordrelinje_Lager AFTER INSERT OR DELETE OR UPDATE OF Ol_Or_ID, Ol_Va_ID, Ol_Levert
  ON Ordrelinje FOR EACH ROW EXECUTE FUNCTION OrdrelinjeLagerTrigger();

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('EffektuertLagerbevegelse(integer,citext,numeric)', 'r_OstrelAdministrator', '{}'),
  ('OrdrelinjeLagerTrigger()', 'r_OstrelAdministrator', '{}');
