-- Purchase orders made from the suggested order quantities of a price offer's lines: one order
-- per supplier of the articles, its number and its lines' numbers from the counters, the
-- offer's lines marked with the order they went on, all in the caller's one transaction.

ALTER TABLE Bestillingslinje
  ADD COLUMN IF NOT EXISTS Bl_Pris numeric,
  ADD COLUMN IF NOT EXISTS Bl_Antall numeric;
ALTER TABLE Bestilling ADD COLUMN IF NOT EXISTS Be_Pr_Id integer;

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'BE_ID', coalesce(max(Be_ID), 0) + 1 FROM Bestilling
ON CONFLICT DO NOTHING;
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'BL_ID', coalesce(max(Bl_Id), 0) + 1 FROM Bestillingslinje
ON CONFLICT DO NOTHING;

-- The lines of an offer still to be ordered: a suggested quantity above 0 and no purchase
-- order yet, with the article's supplier and the cost price (the line's, else the article's).
CREATE FUNCTION dbo.PristilbudBestillingsforslag(p_Pr_Id integer)
RETURNS TABLE (Le_Id integer, Le_Navn citext, Pl_Va_Id citext, Va_Navn citext, Antall numeric, Kostpris numeric,
               Verdi numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT v.Va_Le_ID, le.Le_Navn, l.Pl_Va_Id, v.Va_Navn, l.PL_BestillAntallForslag,
         coalesce(l.Pl_KostPris, v.Va_KostPris, 0),
         l.PL_BestillAntallForslag * coalesce(l.Pl_KostPris, v.Va_KostPris, 0)
    FROM Pristilbudlinje l
    JOIN Vare v ON v.Va_ID = l.Pl_Va_Id
    LEFT JOIN Leverandor le ON le.Le_ID = v.Va_Le_ID
   WHERE l.Pl_Pr_Id = p_Pr_Id AND l.PL_BestillAntallForslag > 0 AND l.PL_Be_ID IS NULL
   ORDER BY v.Va_Le_ID NULLS LAST, l.Pl_Va_Id
$$;

-- Makes the orders and returns one row per line: the order's number (0 for an article without
-- a supplier, which is not ordered), supplier, article, quantity, cost price and value. The
-- offer is locked first, so that two users ordering one offer at once order each line once:
-- the second finds the lines already on an order and makes nothing.
CREATE FUNCTION dbo.LagBestillingerFraPristilbud(p_Pr_Id integer, p_An_Id citext)
RETURNS TABLE (Be_Id integer, Le_Id integer, Le_Navn citext, Bl_Va_Id citext, Va_Navn citext, Bl_Bestilt numeric,
               Bl_Pris numeric, Verdi numeric)
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r record;
  v_Be integer;
  v_Le integer;
  v_Forste boolean := true;
BEGIN
  PERFORM 1 FROM Pristilbud p WHERE p.Pr_Id = p_Pr_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pristilbud nummer % finnes ikke.', p_Pr_Id;
  END IF;
  FOR r IN SELECT * FROM dbo.PristilbudBestillingsforslag(p_Pr_Id) LOOP
    IF r.Le_Id IS NULL THEN
      Be_Id := 0;
    ELSE
      IF v_Forste OR v_Le IS DISTINCT FROM r.Le_Id THEN
        v_Be := GetID('BE_ID');
        v_Le := r.Le_Id;
        v_Forste := false;
        INSERT INTO Bestilling (Be_ID, Be_Dato, Be_Le_ID, Be_Status, Be_InsDato, Be_An_Id, Be_Pr_Id)
        VALUES (v_Be, localtimestamp, r.Le_Id, 0, localtimestamp, p_An_Id, p_Pr_Id);
      END IF;
      INSERT INTO Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert, Bl_Status, Bl_Pris)
      VALUES (GetID('BL_ID'), v_Be, r.Pl_Va_Id, r.Antall, r.Antall, 0, 0, r.Kostpris);
      UPDATE Pristilbudlinje l SET PL_Be_ID = v_Be, PL_UpdDato = localtimestamp, PL_UpdBruker = GetCurrentUser()
       WHERE l.Pl_Pr_Id = p_Pr_Id AND l.Pl_Va_Id = r.Pl_Va_Id;
      Be_Id := v_Be;
    END IF;
    Le_Id := r.Le_Id;
    Le_Navn := r.Le_Navn;
    Bl_Va_Id := r.Pl_Va_Id;
    Va_Navn := r.Va_Navn;
    Bl_Bestilt := r.Antall;
    Bl_Pris := r.Kostpris;
    Verdi := r.Verdi;
    RETURN NEXT;
  END LOOP;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['PristilbudBestillingsforslag(integer)', 'LagBestillingerFraPristilbud(integer,citext)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
