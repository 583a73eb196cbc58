-- What the tills record about a receipt besides its lines and payments: the reasons given for
-- the receipt and for its lines, the extra staff cards used in a settlement, and the
-- signatures captured at the till (a JPEG picture each) with the kind of signature. The till
-- synchronisation fills these tables; the back office reads them.

CREATE TABLE IF NOT EXISTS PosOrdreGrunn (
  Pos_Og_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Og_Gr_Id integer NOT NULL REFERENCES PosGrunn,
  PRIMARY KEY (Pos_Og_Pos_Id, Pos_Og_Gr_Id)
);

CREATE TABLE IF NOT EXISTS PosOrdrelinjeGrunn (
  Pos_Olg_Pos_Id integer NOT NULL,
  Pos_Olg_Ol_Id integer NOT NULL,
  Pos_Olg_Gr_Id integer NOT NULL REFERENCES PosGrunn,
  PRIMARY KEY (Pos_Olg_Pos_Id, Pos_Olg_Ol_Id, Pos_Olg_Gr_Id),
  FOREIGN KEY (Pos_Olg_Pos_Id, Pos_Olg_Ol_Id) REFERENCES PosOrdrelinje ON DELETE CASCADE
);

-- The reasons of the receipt lines with their reason type.
CREATE OR REPLACE VIEW vPosOrdrelinjeGrunn AS
SELECT g.Pos_Olg_Pos_Id AS vPos_Pos_Id, g.Pos_Olg_Ol_Id AS vPos_Ol_Id, g.Pos_Olg_Gr_Id AS vPos_Gr_Id, r.Pos_Gr_Gt_Id AS vPos_Gt_Id
  FROM PosOrdrelinjeGrunn g
  JOIN PosGrunn r ON r.Pos_Gr_Id = g.Pos_Olg_Gr_Id;

-- An extra staff card handed out in a settlement: the card's name, when, the employee who used
-- it (Pos_Eao_Ika_Id) and the one who handed it out.
CREATE TABLE IF NOT EXISTS PosEkstraAnsattOppgjor (
  Pos_Eao_Id integer NOT NULL,
  Pos_Eao_Ik_Ku_ID integer NOT NULL,
  Pos_Eao_KasseNr citext NOT NULL,
  Pos_Eao_Op_Id integer NOT NULL,
  Pos_Eao_Ika_Id citext NOT NULL,
  Pos_Eao_Utlev_Ika_Id citext,
  Pos_Eao_Navn varchar(50) NOT NULL,
  Pos_Eao_Tidspunkt timestamp NOT NULL,
  PRIMARY KEY (Pos_Eao_Id, Pos_Eao_Ik_Ku_ID, Pos_Eao_KasseNr)
);
CREATE INDEX IF NOT EXISTS PosEkstraAnsattOppgjor_Op ON PosEkstraAnsattOppgjor (Pos_Eao_Op_Id, Pos_Eao_Ik_Ku_ID, Pos_Eao_KasseNr);

-- The seller of a receipt as the back office shows it: the employee's name, followed by the name
-- of the extra staff card in brackets when the receipt's settlement handed one to that seller.
CREATE OR REPLACE VIEW vPosOrdreSelger AS
SELECT o.Pos_Id, concat(a.Ika_Navn, ' (' || e.Pos_Eao_Navn || ')') AS Ika_Navn
  FROM Posordre o
  LEFT JOIN InternkundeAnsatt a ON a.Ika_ID::text = o.Pos_Or_Ika_Id::text
  LEFT JOIN LATERAL (SELECT x.Pos_Eao_Navn FROM PosEkstraAnsattOppgjor x
                      WHERE x.Pos_Eao_Op_Id = o.Pos_Or_Op_Id AND x.Pos_Eao_Ik_Ku_ID = o.Pos_Or_Ik_Ku_Id
                        AND btrim(x.Pos_Eao_KasseNr) = btrim(o.Pos_Or_KasseNr)
                        AND btrim(x.Pos_Eao_Ika_Id) = btrim(o.Pos_Or_Ika_Id::text)
                      ORDER BY x.Pos_Eao_Tidspunkt, x.Pos_Eao_Id LIMIT 1) e ON true;

CREATE TABLE IF NOT EXISTS PosSignaturType (
  Pos_Sit_ID integer PRIMARY KEY,
  Pos_Sit_Navn citext NOT NULL
);

-- A signature of a till: numbered per department and till.
CREATE TABLE IF NOT EXISTS PosSignatur (
  Pos_Si_ID integer NOT NULL,
  Pos_Si_Ik_Ku_ID integer NOT NULL,
  Pos_Si_Kassenummer citext NOT NULL,
  Pos_Si_Bilde bytea,
  Pos_Si_Inserted timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (Pos_Si_ID, Pos_Si_Ik_Ku_ID, Pos_Si_Kassenummer)
);

CREATE TABLE IF NOT EXISTS PosOrdreSignatur (
  Pos_Orsi_Or_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Orsi_Or_Ik_Ku_ID integer NOT NULL,
  Pos_Orsi_Or_KasseNr citext NOT NULL,
  Pos_Orsi_Si_ID integer NOT NULL,
  Pos_Orsi_Sit_ID integer REFERENCES PosSignaturType,
  Pos_Orsi_Inserted timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (Pos_Orsi_Or_Id, Pos_Orsi_Si_ID),
  -- Checked at commit and following the signature: a new department number reaches both
  -- tables in one transaction, in either order.
  FOREIGN KEY (Pos_Orsi_Si_ID, Pos_Orsi_Or_Ik_Ku_ID, Pos_Orsi_Or_KasseNr) REFERENCES PosSignatur
    ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);

-- A department's new number moves with its staff cards and signatures.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('posekstraansattoppgjor', 'pos_eao_ik_ku_id', 'avdeling', 'kasseoppgjør'),
  ('possignatur', 'pos_si_ik_ku_id', 'avdeling', 'kassesalg'),
  ('posordresignatur', 'pos_orsi_or_ik_ku_id', 'avdeling', 'kassesalg')
ON CONFLICT DO NOTHING;

-- The tills write these; in the back office they are read.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'::text[]
  FROM unnest(ARRAY['PosOrdreGrunn', 'PosOrdrelinjeGrunn', 'vPosOrdrelinjeGrunn', 'PosEkstraAnsattOppgjor', 'vPosOrdreSelger',
                    'PosSignaturType', 'PosSignatur', 'PosOrdreSignatur']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
