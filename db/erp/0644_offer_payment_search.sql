-- What the price-offer, payment and invoice-control searches read: price offers with the
-- departments they apply to, incoming payment batches with their lines, and the heads of the
-- supplier invoices checked against purchase orders.
CREATE TABLE IF NOT EXISTS Pristilbud (
  Pr_Id integer PRIMARY KEY,
  Pr_Navn citext,
  Pr_Periode citext,
  Pr_FraDato timestamp,
  Pr_TilDato timestamp,
  -- Offers of one group share the group's id; the group shows as its lowest offer.
  Pr_Prg_ID integer,
  Pr_GjelderAlleAvd smallint NOT NULL DEFAULT 0,
  Pr_Info citext
);

CREATE TABLE IF NOT EXISTS PristilbudInternkunde (
  Pb_Pr_ID integer NOT NULL REFERENCES Pristilbud ON DELETE CASCADE,
  Pb_Ik_Ku_ID integer NOT NULL,
  PRIMARY KEY (Pb_Pr_ID, Pb_Ik_Ku_ID)
);

-- A batch of incoming payments. Status: 1 registered, 2 ready for the journal, 3 and 4
-- journalled.
CREATE TABLE IF NOT EXISTS Innbetaling (
  Ib_Id integer PRIMARY KEY,
  Ib_Dato timestamp NOT NULL DEFAULT localtimestamp,
  Ib_An_Id citext,
  Ib_Status smallint NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS Innbetalinglinje (
  Il_Id integer PRIMARY KEY,
  Il_Ib_Id integer NOT NULL REFERENCES Innbetaling ON DELETE CASCADE,
  -- The customer invoice paid.
  Il_KuFa_Id integer,
  Il_Belop numeric
);
CREATE INDEX IF NOT EXISTS Innbetalinglinje_Ib_Id ON Innbetalinglinje (Il_Ib_Id);
CREATE INDEX IF NOT EXISTS Innbetalinglinje_KuFa_Id ON Innbetalinglinje (Il_KuFa_Id);

-- A supplier invoice under control. Status bits: 2 received complete, 8 approved,
-- 16 booked.
CREATE TABLE IF NOT EXISTS Fakturakontrollhode (
  Fkh_Id integer PRIMARY KEY,
  Fkh_Or_Id integer,
  Fkh_Fakturanr bigint,
  Fkh_FakturaTotal numeric,
  Fkh_SumMva numeric,
  Fkh_Gebyr numeric,
  Fkh_Frakt numeric,
  Fkh_LevertTotal numeric,
  Fkh_Status integer NOT NULL DEFAULT 0,
  Fkh_Oppfolging smallint NOT NULL DEFAULT 0
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['Pristilbud', 'PristilbudInternkunde', 'Innbetaling', 'Innbetalinglinje',
                    'Fakturakontrollhode']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
