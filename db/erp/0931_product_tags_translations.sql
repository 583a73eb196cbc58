-- Product tags, product names per language and article names per language.

CREATE TABLE ProduktTagg (
  Pt_Id integer PRIMARY KEY,
  Pt_Navn citext
);

CREATE TABLE ProduktTaggProdukt (
  Ptp_P_Id citext NOT NULL REFERENCES Produkt (P_Id) ON DELETE CASCADE ON UPDATE CASCADE,
  Ptp_Pt_Id integer NOT NULL REFERENCES ProduktTagg (Pt_Id) ON DELETE CASCADE,
  PRIMARY KEY (Ptp_P_Id, Ptp_Pt_Id)
);
CREATE INDEX ProduktTaggProdukt_Pt ON ProduktTaggProdukt (Ptp_Pt_Id);

CREATE TABLE ProduktSpraak (
  Psr_P_Id citext NOT NULL REFERENCES Produkt (P_Id) ON DELETE CASCADE ON UPDATE CASCADE,
  Psr_Spr_Id citext NOT NULL REFERENCES Spraak (Spr_ID) ON UPDATE CASCADE,
  Psr_Navn citext CHECK (length(Psr_Navn) <= 50),
  PRIMARY KEY (Psr_P_Id, Psr_Spr_Id)
);

CREATE TABLE VareSpraak (
  Vas_Va_Id citext NOT NULL REFERENCES Vare (Va_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  Vas_Spr_Id citext NOT NULL REFERENCES Spraak (Spr_ID) ON UPDATE CASCADE,
  Vas_Navn citext CHECK (length(Vas_Navn) <= 50),
  PRIMARY KEY (Vas_Va_Id, Vas_Spr_Id)
);

-- A translation is one of the article's sub-records: changing it stamps the article.
CREATE FUNCTION VareSpraakEndringTrigger() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM dbo.VareEndringsstempel(OLD.Vas_Va_Id);
  END IF;
  IF TG_OP <> 'DELETE' AND (TG_OP = 'INSERT' OR NEW.Vas_Va_Id IS DISTINCT FROM OLD.Vas_Va_Id) THEN
    PERFORM dbo.VareEndringsstempel(NEW.Vas_Va_Id);
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER VareSpraak_Endring AFTER INSERT OR UPDATE OR DELETE ON VareSpraak
  FOR EACH ROW EXECUTE FUNCTION VareSpraakEndringTrigger();

-- Tags are a register the administrators keep; users tick them on products and keep the names.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o <> 'ProduktTagg' OR r = 'r_OstrelAdministrator'
                  THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['ProduktTagg', 'ProduktTaggProdukt', 'ProduktSpraak', 'VareSpraak']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- Trigger functions run without a grant.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('VareSpraakEndringTrigger()', 'r_OstrelAdministrator', '{}');
