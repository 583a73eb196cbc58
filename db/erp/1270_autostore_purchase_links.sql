-- Order lines tied to purchase lines, empty picking locations, the automated warehouse's pick
-- lists and goods receipts as the REST service keeps them, and the tills' goods receipts
-- taken into an order.

-- A purchase made for a customer order: the purchase line names the sales line it serves.
ALTER TABLE Bestillingslinje ADD COLUMN IF NOT EXISTS Bl_Ol_Id integer;
CREATE INDEX IF NOT EXISTS Bestillingslinje_Ol_Id ON Bestillingslinje (Bl_Ol_Id) WHERE Bl_Ol_Id IS NOT NULL;

-- A picking location found empty (1) by the warehouse staff.
ALTER TABLE VareReol ADD COLUMN IF NOT EXISTS Vr_Status smallint NOT NULL DEFAULT 0 CHECK (Vr_Status IN (0, 1));

-- Pick lists: 0 sent and not started, 1 started by the warehouse, 2 finished. A list line
-- carries the quantity scheduled for picking beside the quantity confirmed.
ALTER TABLE EwcsPlukkliste
  ADD COLUMN IF NOT EXISTS Ewcs_Pl_Status smallint NOT NULL DEFAULT 0 CHECK (Ewcs_Pl_Status IN (0, 1, 2)),
  ADD COLUMN IF NOT EXISTS Ewcs_Pl_Opprettet timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS Ewcs_Pl_Bruker citext;
ALTER TABLE EwcsPlukklisteLinje
  ADD COLUMN IF NOT EXISTS Ewcs_Pll_Antall numeric NOT NULL DEFAULT 0;
ALTER TABLE EwcsVaremottakLinje
  ADD COLUMN IF NOT EXISTS Ewcs_Vml_Opprettet timestamp NOT NULL DEFAULT localtimestamp;

-- The folder the REST service writes the SAP export files to (Sorvex installations).
ALTER TABLE Innstillinger ADD COLUMN IF NOT EXISTS In_SapEksportMappe citext;

-- The order an automated-warehouse request is about, for a user of the programs where the
-- warehouse is set up: its type and to-warehouse with the warehouse's department. The order
-- stays locked until the transaction ends; one that another session edits or that is closed
-- for line changes is refused.
CREATE FUNCTION dbo.EwcsOrdre(p_Or_Id integer, OUT Ordretype integer, OUT TilLager integer, OUT Autostore integer)
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  Autostore := (SELECT i.In_Autostore_Ik_Ku_Id FROM Innstillinger i LIMIT 1);
  IF Autostore IS NULL THEN
    RAISE EXCEPTION 'Autostore er ikke satt opp';
  END IF;
  PERFORM dbo.LaasOrdreForSmaaendring(p_Or_Id);
  SELECT coalesce(o.Or_Ordretype, 0), o.Or_Til_Ik_Ku_ID, o.Or_Status INTO Ordretype, TilLager, v_Status
    FROM Ordre o WHERE o.Or_ID = p_Or_Id;
  IF v_Status <> 64 AND v_Status >= 4 THEN
    RAISE EXCEPTION 'Ordre % er effektuert og kan ikke sendes til Autostore', p_Or_Id;
  END IF;
END
$$;

-- A pick list of the order's undelivered rest that no unfinished list covers yet (what a
-- finished list picked is the line's delivered quantity). Returns the list.
CREATE FUNCTION dbo.EwcsEksporterPlukkliste(p_Or_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  e record;
  v_Pl integer;
  v_Linjer integer;
BEGIN
  SELECT * INTO e FROM dbo.EwcsOrdre(p_Or_Id);
  IF e.Ordretype = 3 OR e.TilLager = e.Autostore THEN
    RAISE EXCEPTION 'Ordre % kan ikke plukkes i Autostore', p_Or_Id;
  END IF;
  INSERT INTO EwcsPlukkliste (Ewcs_Pl_Original_Or_Id, Ewcs_Pl_Bruker) VALUES (p_Or_Id, dbo.GetCurrentUser())
  RETURNING Ewcs_Pl_Id INTO v_Pl;
  INSERT INTO EwcsPlukklisteLinje (Ewcs_Pll_Ewcs_Pl_Id, Ewcs_Pll_Original_Ol_Id, Ewcs_Pll_Antall)
  SELECT v_Pl, l.Ol_ID, r.Rest
    FROM Ordrelinje l
    JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
   CROSS JOIN LATERAL (
         SELECT coalesce(l.Ol_Bestilt, 0) - coalesce(l.Ol_Levert, 0)
                - coalesce((SELECT sum(pl.Ewcs_Pll_Antall)
                              FROM EwcsPlukklisteLinje pl
                              JOIN EwcsPlukkliste p ON p.Ewcs_Pl_Id = pl.Ewcs_Pll_Ewcs_Pl_Id
                             WHERE pl.Ewcs_Pll_Original_Ol_Id = l.Ol_ID AND p.Ewcs_Pl_Status < 2), 0) AS Rest) r
   WHERE l.Ol_Or_ID = p_Or_Id AND r.Rest > 0
   ORDER BY l.Ol_ID;
  GET DIAGNOSTICS v_Linjer = ROW_COUNT;
  IF v_Linjer = 0 THEN
    RAISE EXCEPTION 'Ordre % har ingen varer som gjenstår å plukke', p_Or_Id;
  END IF;
  RETURN v_Pl;
END
$$;

-- Cancels the order's pick lists that the warehouse has not started (with p_Force also those
-- started, never those finished). Returns the lists cancelled.
CREATE FUNCTION dbo.EwcsAvbrytPlukklister(p_Or_Id integer, p_Force boolean) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM dbo.LaasOrdreForSmaaendring(p_Or_Id);
  DELETE FROM EwcsPlukkliste p
   WHERE p.Ewcs_Pl_Original_Or_Id = p_Or_Id
     AND (p.Ewcs_Pl_Status = 0 OR (p_Force AND p.Ewcs_Pl_Status = 1));
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Goods of a replenishment order announced to the warehouse: what each line has picked
-- beyond what was announced before. Returns the lines announced.
CREATE FUNCTION dbo.EwcsEksporterVaremottak(p_Or_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  e record;
  v_Linjer integer;
BEGIN
  SELECT * INTO e FROM dbo.EwcsOrdre(p_Or_Id);
  IF e.TilLager IS DISTINCT FROM e.Autostore THEN
    RAISE EXCEPTION 'Ordre % er ikke en påfyllingsordre til Autostore', p_Or_Id;
  END IF;
  INSERT INTO EwcsVaremottakLinje (Ewcs_Vml_Ol_Id, Ewcs_Vml_AntallForventet)
  SELECT l.Ol_ID, r.Rest
    FROM Ordrelinje l
   CROSS JOIN LATERAL (
         SELECT coalesce(l.Ol_Plukket, 0)
                - coalesce((SELECT sum(m.Ewcs_Vml_AntallForventet) FROM EwcsVaremottakLinje m
                             WHERE m.Ewcs_Vml_Ol_Id = l.Ol_ID), 0) AS Rest) r
   WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_Va_ID IS NOT NULL AND r.Rest > 0
   ORDER BY l.Ol_ID;
  GET DIAGNOSTICS v_Linjer = ROW_COUNT;
  IF v_Linjer = 0 THEN
    RAISE EXCEPTION 'Ordre % har ingen plukkede varer som ikke er meldt til Autostore', p_Or_Id;
  END IF;
  RETURN v_Linjer;
END
$$;

-- The per-line counts of the order's pick lists: scheduled and confirmed, one row per list
-- line (a line on two lists has two rows).
CREATE FUNCTION dbo.EwcsPlukkstatus(p_Or_Ids integer[])
RETURNS TABLE (Or_Id integer, Ol_Id integer, Planlagt numeric, Bekreftet numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT p.Ewcs_Pl_Original_Or_Id, pl.Ewcs_Pll_Original_Ol_Id, pl.Ewcs_Pll_Antall, pl.Ewcs_Pll_BekreftetAntall
    FROM EwcsPlukkliste p
    JOIN EwcsPlukklisteLinje pl ON pl.Ewcs_Pll_Ewcs_Pl_Id = p.Ewcs_Pl_Id
   WHERE p.Ewcs_Pl_Original_Or_Id = ANY (p_Or_Ids)
   ORDER BY p.Ewcs_Pl_Original_Or_Id, p.Ewcs_Pl_Id, pl.Ewcs_Pll_Id
$$;

-- A till's goods receipt taken into an order in one go: each receipt line adds its quantity
-- to the delivered quantity of the order's newest line of that article (the first the order
-- window lists), or becomes a new line of the article priced as the article entry prices it.
-- p_Motregn marks the receipt as set off against the order. Returns the lines added.
CREATE FUNCTION dbo.TaInnPosVaremottak(p_Or_Id integer, p_Vm_Id integer, p_Ik_Ku_Id integer, p_KasseNr citext,
                                       p_Motregn boolean) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Ordre%ROWTYPE;
  v_Stengt integer := CASE WHEN coalesce((SELECT i.In_KanEndreFakturertOrdre FROM Innstillinger i LIMIT 1), 0) <> 0
                           THEN 16 ELSE 4 END;
  m record;
  v_Ol integer;
  v_Nye integer := 0;
  v_Motregnet timestamp;
  p record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM dbo.LaasOrdreForSmaaendring(p_Or_Id);
  SELECT * INTO o FROM Ordre WHERE Or_ID = p_Or_Id;
  IF o.Or_Status <> 64 AND o.Or_Status >= v_Stengt THEN
    RAISE EXCEPTION 'Du kan ikke legge til ordrelinjer, fordi ordren er effektuert.';
  END IF;
  -- The receipt is locked first: two sessions taking one receipt take it one after the other,
  -- and once it is set off against an order it is not taken again.
  SELECT v.POS_VM_MOTREGNET INTO v_Motregnet FROM PosVareMottak v
   WHERE v.POS_VM_ID = p_Vm_Id AND v.POS_VM_Op_Ik_Ku_ID = p_Ik_Ku_Id AND v.POS_VM_Op_KasseNr = p_KasseNr
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke varemottaket %', p_Vm_Id;
  END IF;
  IF v_Motregnet IS NOT NULL THEN
    RAISE EXCEPTION 'Varemottaket % er allerede motregnet', p_Vm_Id;
  END IF;
  PERFORM dbo.LaasOrdrebeholdning(p_Or_Id,
            ARRAY(SELECT l.POS_VML_VA_ID FROM PosVareMottakLinje l
                   WHERE l.POS_VML_VM_ID = p_Vm_Id AND l.POS_VML_Op_Ik_Ku_ID = p_Ik_Ku_Id
                     AND l.POS_VML_Op_KasseNr = p_KasseNr AND l.POS_VML_VA_ID IS NOT NULL)::citext[]);
  FOR m IN SELECT l.POS_VML_VA_ID AS Va_Id, coalesce(l.POS_VML_ANTALL, 0) AS Antall
             FROM PosVareMottakLinje l
            WHERE l.POS_VML_VM_ID = p_Vm_Id AND l.POS_VML_Op_Ik_Ku_ID = p_Ik_Ku_Id AND l.POS_VML_Op_KasseNr = p_KasseNr
              AND l.POS_VML_VA_ID IS NOT NULL
            ORDER BY l.POS_VML_ID LOOP
    SELECT max(l.Ol_ID) INTO v_Ol FROM Ordrelinje l WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_Va_ID = m.Va_Id;
    IF v_Ol IS NULL THEN
      IF NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = m.Va_Id) THEN
        RAISE EXCEPTION 'Varenummer % finnes ikke', m.Va_Id;
      END IF;
      SELECT g.DiscountRate, g.CustomerPriceExVat INTO p
        FROM GetPriceAndDiscount(o.Or_Eier_Ik_Ku_ID, o.Or_Pi_ID, m.Va_Id, o.Or_Ku_ID, 0, m.Antall, o.Or_Kav_Id) g;
      INSERT INTO Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Kostpris,
                              Ol_MvaBeregnes, Ol_Mvasats, Ol_InsDato, Ol_UpdDato, Ol_InsBruker)
      SELECT p_Or_Id, v.Va_ID, v.Va_Navn, 0, m.Antall, coalesce(p.CustomerPriceExVat, 0), coalesce(p.DiscountRate, 0),
             v.Va_KostPris, 1, dbo.GetMvaSats(v.Va_ID, o.Or_Ku_ID), localtimestamp, localtimestamp, dbo.GetCurrentUser()
        FROM Vare v WHERE v.Va_ID = m.Va_Id;
      v_Nye := v_Nye + 1;
    ELSE
      UPDATE Ordrelinje SET Ol_Levert = coalesce(Ol_Levert, 0) + m.Antall, Ol_UpdDato = localtimestamp,
                            Ol_UpdBruker = dbo.GetCurrentUser()
       WHERE Ol_ID = v_Ol;
    END IF;
  END LOOP;
  IF p_Motregn THEN
    UPDATE PosVareMottak SET POS_VM_MOTREGNET = localtimestamp
     WHERE POS_VM_ID = p_Vm_Id AND POS_VM_Op_Ik_Ku_ID = p_Ik_Ku_Id AND POS_VM_Op_KasseNr = p_KasseNr;
  END IF;
  RETURN v_Nye;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['EwcsEksporterPlukkliste(integer)', 'EwcsAvbrytPlukklister(integer,boolean)',
                    'EwcsEksporterVaremottak(integer)', 'EwcsPlukkstatus(integer[])',
                    'TaInnPosVaremottak(integer,integer,integer,citext,boolean)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
-- A step of the functions above, not to be called on its own.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('EwcsOrdre(integer)', 'r_OstrelAdministrator', '{}')
ON CONFLICT DO NOTHING;
