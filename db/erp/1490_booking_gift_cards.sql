-- Gift cards booked on order lines by the booking module, shown beside a line's bookings in
-- the order window. The booking module writes them; the users read them.
CREATE TABLE IF NOT EXISTS Boo_Gavekort (
  Bga_Id integer PRIMARY KEY,
  Bga_Ol_Id integer NOT NULL,
  Bga_Ga_Id citext NOT NULL CHECK (length(Bga_Ga_Id) <= 50),
  Bga_Va_Id citext
);
CREATE INDEX IF NOT EXISTS Boo_Gavekort_Ol_Id ON Boo_Gavekort (Bga_Ol_Id);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'Boo_Gavekort', r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
