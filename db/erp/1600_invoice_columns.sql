-- The kind of every column that the declaration keeps from the users (money, a number, a
-- status, a payment reference or history), and the invoice columns of an order: its number,
-- date, due date and KID are written by invoicing and the credit notes only, an invoice number
-- is given once per series, and the customer ledger follows a number that changes.

-- What a column exception holds. The rights test tries a write of every such column as a plain
-- user; an exception row names its kind.
ALTER TABLE dbo.DbKolonneUnntak
  ADD COLUMN Dbk_Art text CHECK (Dbk_Art IN ('beløp', 'nummer', 'status', 'KID', 'historikk'));
UPDATE dbo.DbKolonneUnntak SET Dbk_Art = CASE WHEN Dbk_Kolonne ILIKE '%status' THEN 'status' ELSE 'nummer' END;

-- The series an invoice number was given from: the owner department's own series, else the
-- common one (0). Kept by the database when the number is set, so a later change of owner
-- leaves the invoice in its series.
ALTER TABLE Ordre ADD COLUMN IF NOT EXISTS Or_Fakturaserie integer;

-- The invoices already numbered, where their number is not shared within their series.
WITH s AS (
  SELECT o.Or_ID, o.Or_Fakturanummer,
         CASE WHEN EXISTS (SELECT 1 FROM Fakturanummerserie f WHERE f.Fns_Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID)
              THEN o.Or_Eier_Ik_Ku_ID ELSE 0 END AS Serie
    FROM Ordre o WHERE o.Or_Fakturanummer IS NOT NULL),
u AS (SELECT s.*, count(*) OVER (PARTITION BY s.Serie, s.Or_Fakturanummer) AS Antall FROM s)
UPDATE Ordre o SET Or_Fakturaserie = u.Serie FROM u WHERE u.Or_ID = o.Or_ID AND u.Antall = 1;

CREATE UNIQUE INDEX Ordre_Fakturanummer_Serie ON Ordre (Or_Fakturaserie, Or_Fakturanummer)
  WHERE Or_Fakturaserie IS NOT NULL;

-- A new order written by a user carries no invoice: a number, invoice date or due date is
-- refused, and a KID (a copy of an invoiced order brings the original's) is left behind; it
-- gets its own when it is invoiced. Whoever sets a number, its series is recorded with it.
CREATE FUNCTION dbo.OrdreFakturakolonner() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP = 'INSERT' AND NOT dbo.SkrevetAvSystemet() THEN
    IF NEW.Or_Fakturanummer IS NOT NULL OR NEW.Or_Fakturadato IS NOT NULL OR NEW.Or_Forfallsdato IS NOT NULL THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = 'Fakturanummer, fakturadato og forfallsdato settes bare når ordren faktureres';
    END IF;
    NEW.Or_ZOD := NULL;
  END IF;
  NEW.Or_Fakturaserie := CASE
    WHEN NEW.Or_Fakturanummer IS NULL THEN NULL
    WHEN EXISTS (SELECT 1 FROM Fakturanummerserie f WHERE f.Fns_Ik_Ku_ID = NEW.Or_Eier_Ik_Ku_ID) THEN NEW.Or_Eier_Ik_Ku_ID
    ELSE 0 END;
  RETURN NEW;
END
$$;
CREATE TRIGGER Ordre_Fakturakolonner BEFORE INSERT OR UPDATE OF Or_Fakturanummer ON Ordre
  FOR EACH ROW EXECUTE FUNCTION dbo.OrdreFakturakolonner();

-- The ledger item of an invoice whose number changes moves with it: its own row and the rows
-- linked to it. A number taken away takes the invoice's row along while nothing is linked to it.
CREATE FUNCTION dbo.FakturanummerTilReskontro() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NEW.Or_Fakturanummer IS NULL THEN
    IF EXISTS (SELECT 1 FROM Reskontro r WHERE r.Re_Kobling_Re_ID = OLD.Or_Fakturanummer AND r.Re_ID <> OLD.Or_Fakturanummer) THEN
      RAISE EXCEPTION 'Faktura % har poster i reskontro og kan ikke miste fakturanummeret', OLD.Or_Fakturanummer;
    END IF;
    DELETE FROM Reskontro r WHERE r.Re_ID = OLD.Or_Fakturanummer AND r.Re_Type = 0;
    RETURN NEW;
  END IF;
  IF EXISTS (SELECT 1 FROM Reskontro r WHERE r.Re_ID = NEW.Or_Fakturanummer) THEN
    RAISE EXCEPTION 'Fakturanummer % finnes allerede i reskontro', NEW.Or_Fakturanummer;
  END IF;
  UPDATE Reskontro r
     SET Re_ID = NEW.Or_Fakturanummer,
         Re_Tekst = CASE WHEN r.Re_Tekst = 'Faktura ' || OLD.Or_Fakturanummer THEN 'Faktura ' || NEW.Or_Fakturanummer
                         WHEN r.Re_Tekst = 'Kreditnota ' || OLD.Or_Fakturanummer THEN 'Kreditnota ' || NEW.Or_Fakturanummer
                         ELSE r.Re_Tekst END,
         Re_UpdDato = localtimestamp, Re_UpdBruker = dbo.GetCurrentUser()
   WHERE r.Re_ID = OLD.Or_Fakturanummer AND r.Re_Type = 0;
  UPDATE Reskontro r SET Re_Kobling_Re_ID = NEW.Or_Fakturanummer
   WHERE r.Re_Kobling_Re_ID = OLD.Or_Fakturanummer;
  RETURN NEW;
END
$$;
CREATE TRIGGER Ordre_FakturanummerTilReskontro AFTER UPDATE OF Or_Fakturanummer ON Ordre
  FOR EACH ROW WHEN (OLD.Or_Fakturanummer IS NOT NULL AND NEW.Or_Fakturanummer IS DISTINCT FROM OLD.Or_Fakturanummer)
  EXECUTE FUNCTION dbo.FakturanummerTilReskontro();

INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art) VALUES
  ('Ordre', 'UPDATE', 'Or_Fakturanummer', 'nummer'),
  ('Ordre', 'UPDATE', 'Or_Fakturaserie', 'nummer'),
  ('Ordre', 'UPDATE', 'Or_Fakturadato', 'historikk'),
  ('Ordre', 'UPDATE', 'Or_Forfallsdato', 'historikk'),
  ('Ordre', 'UPDATE', 'Or_ZOD', 'KID');

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('OrdreFakturakolonner()', 'r_OstrelAdministrator', '{}'),
  ('FakturanummerTilReskontro()', 'r_OstrelAdministrator', '{}');
