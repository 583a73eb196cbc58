-- Symbols on articles: pictograms of the symbol register linked to articles. The register's
-- tables are made later in the settings files, so the link carries no foreign key to them;
-- every reader joins the register and a link to a removed symbol is not seen.

CREATE TABLE IF NOT EXISTS VareSymbol (
  Vas_Va_Id citext NOT NULL,
  Vas_Sym_Id integer NOT NULL,
  PRIMARY KEY (Vas_Va_Id, Vas_Sym_Id)
);
CREATE INDEX IF NOT EXISTS VareSymbol_Sym ON VareSymbol (Vas_Sym_Id);

-- Gives the article exactly the listed symbols (those still in the register), with the
-- article's change stamp.
CREATE FUNCTION dbo.LagreVareSymboler(p_Va_Id citext, p_Sym_Ids integer[])
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM VareSymbol WHERE Vas_Va_Id = p_Va_Id;
  INSERT INTO VareSymbol (Vas_Va_Id, Vas_Sym_Id)
  SELECT DISTINCT p_Va_Id, s.Sym_Id FROM Symbol s WHERE s.Sym_Id = ANY (coalesce(p_Sym_Ids, '{}'));
  PERFORM dbo.VareEndringsstempel(p_Va_Id);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'VareSymbol', r, '{SELECT,INSERT,UPDATE,DELETE}'::text[]
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'LagreVareSymboler(citext,integer[])', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
