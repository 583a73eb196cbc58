-- Store figures the store reports read besides the day sums: the visitors a people counter
-- registered per department and day, and the sales per employee, department and day. Both are
-- written by the till synchronisation; users read them.
CREATE TABLE IF NOT EXISTS PosKunderPrDag (
  Pos_Kpd_Ik_Ku_Id integer NOT NULL,
  Pos_Kpd_Dato date NOT NULL,
  Pos_Kpd_Antall integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Kpd_Ik_Ku_Id, Pos_Kpd_Dato)
);
CREATE TABLE IF NOT EXISTS PosSalgPrAnsatt (
  Pos_Ansatt_Ika_Id citext NOT NULL,
  Pos_Ansatt_Ik_Ku_Id integer NOT NULL,
  Pos_Ansatt_Dato date NOT NULL,
  Pos_Ansatt_OmsInklMva numeric NOT NULL DEFAULT 0,
  Pos_Ansatt_AntallBonger integer NOT NULL DEFAULT 0,
  Pos_Ansatt_AntSolgtTotalt numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Ansatt_Ika_Id, Pos_Ansatt_Ik_Ku_Id, Pos_Ansatt_Dato)
);

-- A settlement's payments in the local currency as well (a till that takes foreign currency
-- registers and counts in it), and the counted quantity of each denomination beside the change
-- float left in the drawer.
ALTER TABLE PosOppgjorBetaling
  ADD COLUMN IF NOT EXISTS Pos_Ob_Belop_LokalValuta numeric,
  ADD COLUMN IF NOT EXISTS Pos_Ob_Opptalt_LokalValuta numeric;
ALTER TABLE PosOppgjorLinje ADD COLUMN IF NOT EXISTS Pos_Opl_Opptalt integer NOT NULL DEFAULT 0;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'::text[]
  FROM unnest(ARRAY['PosKunderPrDag', 'PosSalgPrAnsatt']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- A department's visitor and seller figures follow its new number.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('poskunderprdag', 'pos_kpd_ik_ku_id', 'avdeling', 'butikksalg'),
  ('possalgpransatt', 'pos_ansatt_ik_ku_id', 'avdeling', 'butikksalg');
