-- Price calculations of an article: named, not yet active sets of planned purchase inputs with
-- the cost price that follows, a planned price per price category and a cost price per
-- cost-price type. Activation copies them into the article and its prices.
CREATE TABLE IF NOT EXISTS VarePrisKalkyle2 (
  Vpk_Id integer PRIMARY KEY,
  Vpk_Va_ID citext NOT NULL,
  Vpk_Navn varchar(50),
  Vpk_PrisInn numeric,
  Vpk_Vu_ID citext,
  Vpk_Kurs numeric,
  Vpk_FraktPaaslag numeric,
  Vpk_Toll numeric,
  Vpk_Diverse numeric,
  Vpk_Kostpris numeric,
  Vpk_Be_ID integer,
  Vpk_FastDekningsgrad numeric,
  Vpk_SalgsprisPaaslag numeric,
  Vpk_InsBruker varchar(50),
  Vpk_InsDato timestamp,
  Vpk_UpdBruker varchar(50),
  Vpk_UpdDato timestamp,
  Vpk_AktivertDato timestamp
);
CREATE INDEX IF NOT EXISTS VarePrisKalkyle2_Va_ID ON VarePrisKalkyle2 (Vpk_Va_ID);

CREATE TABLE IF NOT EXISTS Priskalkyle (
  Psk_Vpk_Id integer NOT NULL REFERENCES VarePrisKalkyle2,
  Psk_Pi_Id integer NOT NULL,
  Psk_KalkylePris numeric,
  Psk_KalkyleValutaPris numeric,
  PRIMARY KEY (Psk_Vpk_Id, Psk_Pi_Id)
);

CREATE TABLE IF NOT EXISTS VarekostprisKalkyle (
  Vkk_Vpk_Id integer NOT NULL REFERENCES VarePrisKalkyle2,
  Vkk_Vakt_id integer NOT NULL,
  Vkk_prisInn numeric,
  Vkk_Kurs numeric,
  Vkk_Toll numeric,
  Vkk_Diversekost numeric,
  Vkk_Kostpris numeric,
  Vkk_SalgsprisPaaslag numeric,
  PRIMARY KEY (Vkk_Vpk_Id, Vkk_Vakt_id)
);

-- Purchase-order lines as far as a calculation reads them: which open orders carry the article.
CREATE TABLE IF NOT EXISTS Bestillingslinje (
  Bl_ID integer PRIMARY KEY,
  Bl_Be_ID integer NOT NULL REFERENCES Bestilling,
  Bl_Va_ID citext,
  Bl_Antall numeric,
  Bl_Status smallint NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS Bestillingslinje_Va_ID ON Bestillingslinje (Bl_Va_ID);

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Vpk_ID', coalesce(max(Vpk_Id), 0) + 1 FROM VarePrisKalkyle2
ON CONFLICT DO NOTHING;

-- The planned prices of a calculation, one per price category (0 and above). With a fixed
-- margin the net price is cost / (1 - margin); otherwise the article's price moves with the
-- cost price (price × new cost / present cost). VAT is added for categories with VAT; a
-- category in a currency other than the local one gets its currency price by the general rate.
-- RoundIt rounds to whole units, else to two decimals. A category without a basis keeps its
-- planned price. Returns the number of prices set.
CREATE OR REPLACE FUNCTION UpdateKalkylePris2(p_Vpk_ID integer, p_RoundIt boolean) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_Count integer;
  v_Lokal citext;
BEGIN
  SELECT coalesce(In_Lokal_Vu_ID, 'NOK') INTO v_Lokal FROM Innstillinger LIMIT 1;
  INSERT INTO Priskalkyle (Psk_Vpk_Id, Psk_Pi_Id)
  SELECT p_Vpk_ID, Pi_ID FROM Priskategori WHERE Pi_ID >= 0 AND EXISTS (SELECT 1 FROM VarePrisKalkyle2 WHERE Vpk_Id = p_Vpk_ID)
  ON CONFLICT DO NOTHING;
  WITH basis AS (
    SELECT pk.Psk_Pi_Id,
           CASE WHEN k.Vpk_Kostpris IS NULL THEN NULL
                WHEN k.Vpk_FastDekningsgrad > 0 AND k.Vpk_FastDekningsgrad < 100
                  THEN k.Vpk_Kostpris / (1 - k.Vpk_FastDekningsgrad / 100)
                       * CASE WHEN pi.Pi_InklMva <> 0 THEN 1 + coalesce(m.Mva_Sats, 0) / 100 ELSE 1 END
                WHEN v.Va_KostPris > 0 AND ps.Ps_Prisen IS NOT NULL THEN ps.Ps_Prisen * k.Vpk_Kostpris / v.Va_KostPris
           END AS lokal,
           CASE WHEN pi.Pi_Vu_ID IS NULL OR pi.Pi_Vu_ID = v_Lokal THEN NULL
                ELSE nullif(vu.Vu_Kurs, 0) / coalesce(nullif(vu.Vu_Forhold, 0), 1) END AS kurs
      FROM Priskalkyle pk
      JOIN VarePrisKalkyle2 k ON k.Vpk_Id = pk.Psk_Vpk_Id
      JOIN Priskategori pi ON pi.Pi_ID = pk.Psk_Pi_Id
      JOIN Vare v ON v.Va_ID = k.Vpk_Va_ID
      LEFT JOIN Varegruppe vg ON vg.Vg_ID = v.Va_Vg_ID
      LEFT JOIN Mvakode m ON m.Mva_ID = vg.Vg_Mva_ID
      LEFT JOIN Pris ps ON ps.Ps_Va_ID = v.Va_ID AND ps.Ps_Pi_ID = pk.Psk_Pi_Id
      LEFT JOIN Valuta vu ON vu.Vu_ID = pi.Pi_Vu_ID
     WHERE pk.Psk_Vpk_Id = p_Vpk_ID)
  UPDATE Priskalkyle pk
     SET Psk_KalkylePris = round(b.lokal, CASE WHEN p_RoundIt THEN 0 ELSE 2 END),
         Psk_KalkyleValutaPris = round(b.lokal / b.kurs, CASE WHEN p_RoundIt THEN 0 ELSE 2 END)
    FROM basis b
   WHERE pk.Psk_Vpk_Id = p_Vpk_ID AND pk.Psk_Pi_Id = b.Psk_Pi_Id AND b.lokal IS NOT NULL;
  GET DIAGNOSTICS v_Count = ROW_COUNT;
  RETURN v_Count;
END $$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['VarePrisKalkyle2', 'Priskalkyle', 'VarekostprisKalkyle', 'Bestillingslinje']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'UpdateKalkylePris2(integer,boolean)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
