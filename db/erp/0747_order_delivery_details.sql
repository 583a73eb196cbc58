-- The delivery details of an order where the company arranges deliveries as events (a place,
-- a time, a contact, the number of guests), one row per order, with the status the customer
-- is told: 0 registered, 1 approved, 2 rejected. The row goes with its order.

CREATE TABLE IF NOT EXISTS Ordrelevering (
  Od_Or_ID integer PRIMARY KEY REFERENCES Ordre (Or_ID) ON DELETE CASCADE,
  Od_Leveringssted citext NOT NULL,
  Od_TidStart timestamp NOT NULL,
  Od_TidSlutt timestamp,
  Od_Navn varchar(50) NOT NULL,
  Od_Telefon varchar(30),
  Od_Epost varchar(100),
  Od_Merknader citext,
  Od_Status smallint NOT NULL DEFAULT 0 CHECK (Od_Status IN (0, 1, 2)),
  Od_AntallGjester integer,
  Od_Fritekst1 citext,
  Od_Fritekst2 citext,
  Od_Fritekst3 citext,
  Od_Fritekst4 citext
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'Ordrelevering', r, '{SELECT,INSERT,UPDATE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
