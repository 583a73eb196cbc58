-- Pack-quantity installations: whether the from-warehouse can deliver an article, and putting
-- an article it cannot deliver on an order from another warehouse.

-- 1 when the article has a shelf in the warehouse or stock above 0 there or in the automated
-- warehouse; else 0.
CREATE FUNCTION dbo.VareKanLeveres(p_Va_Id citext, p_Ik_Ku_Id integer)
RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM VareReol r WHERE r.Vr_Va_ID = p_Va_Id AND r.Vr_Ro_Ik_Ku_Id = p_Ik_Ku_Id)
                OR EXISTS (SELECT 1 FROM Beholdning b WHERE b.Bh_Va_Id = p_Va_Id AND b.Bh_Ik_Ku_Id = p_Ik_Ku_Id AND b.Bh_Antall > 0)
                OR EXISTS (SELECT 1 FROM Beholdning b JOIN Innstillinger i ON i.In_Autostore_Ik_Ku_Id = b.Bh_Ik_Ku_Id
                            WHERE b.Bh_Va_Id = p_Va_Id AND b.Bh_Antall > 0)
              THEN 1 ELSE 0 END
$$;

-- The departments that can deliver the article instead: the main department and department
-- 10001, where the article has a shelf or stock above 0.
CREATE FUNCTION dbo.VareGyldigeFraLager(p_Va_Id citext)
RETURNS TABLE (ik_ku_id integer, ku_adresse1 citext, bh_antall numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT ik.Ik_Ku_ID, k.Ku_Adresse1, coalesce(b.Bh_Antall, 0)
    FROM Internkunde ik
    JOIN Kunde k ON k.Ku_ID = ik.Ik_Ku_ID
    LEFT JOIN Beholdning b ON b.Bh_Va_Id = p_Va_Id AND b.Bh_Ik_Ku_Id = ik.Ik_Ku_ID
   WHERE (ik.Ik_Ku_ID = (SELECT In_Hoved_Ik_Ku_ID FROM Innstillinger LIMIT 1) OR ik.Ik_Ku_ID = 10001)
     AND (coalesce(b.Bh_Antall, 0) > 0
          OR EXISTS (SELECT 1 FROM VareReol r WHERE r.Vr_Va_ID = p_Va_Id AND r.Vr_Ro_Ik_Ku_Id = ik.Ik_Ku_ID))
   ORDER BY ik.Ik_Ku_ID
$$;

-- Puts the article with the quantity on an order like the given one but delivered from the
-- department: the newest registered order of the same customer, owner, price category,
-- currency and agreement from that department, else a new one with the order's header. The
-- line gets the article's name, cost price and VAT; the caller prices it. Returns the line's
-- number.
CREATE FUNCTION dbo.LeggTilOrdre(p_Or_Id integer, p_Ik_Ku_Id integer, p_Va_Id citext, p_Antall numeric)
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Ordre%ROWTYPE;
  v Vare%ROWTYPE;
  v_Til integer;
  v_Ku_Type integer;
  v_Ol_Id integer;
BEGIN
  SELECT * INTO o FROM Ordre WHERE Or_ID = p_Or_Id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordre % finnes ikke.', p_Or_Id;
  END IF;
  SELECT * INTO v FROM Vare WHERE Va_ID = rtrim(p_Va_Id);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', p_Va_Id;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Internkunde WHERE Ik_Ku_ID = p_Ik_Ku_Id) THEN
    RAISE EXCEPTION 'Lager % finnes ikke.', p_Ik_Ku_Id;
  END IF;
  IF p_Antall IS NULL THEN
    RAISE EXCEPTION 'Tast inn et gyldig antall';
  END IF;

  SELECT t.Or_ID INTO v_Til
    FROM Ordre t
   WHERE t.Or_ID <> p_Or_Id AND t.Or_Status = 0 AND t.Or_Fra_Ik_Ku_ID = p_Ik_Ku_Id AND t.Or_Or_Id IS NULL
     AND t.Or_Ku_ID IS NOT DISTINCT FROM o.Or_Ku_ID AND t.Or_Eier_Ik_Ku_ID IS NOT DISTINCT FROM o.Or_Eier_Ik_Ku_ID
     AND t.Or_Pi_ID IS NOT DISTINCT FROM o.Or_Pi_ID AND t.Or_Vu_ID IS NOT DISTINCT FROM o.Or_Vu_ID
     AND t.Or_Kav_Id IS NOT DISTINCT FROM o.Or_Kav_Id
   ORDER BY t.Or_ID DESC
   LIMIT 1
   FOR UPDATE;
  IF NOT FOUND THEN
    v_Til := GetID('OR_ID');
    o.Or_ID := v_Til;
    o.Or_Status := 0;
    o.Or_Dato := localtimestamp;
    o.Or_Fra_Ik_Ku_ID := p_Ik_Ku_Id;
    o.Or_Fakturanummer := NULL;
    o.Or_Fakturadato := NULL;
    o.Or_Forfallsdato := NULL;
    o.Or_Or_Id := NULL;
    o.Or_Porto := CASE WHEN o.Or_OverstyrPorto = 1 THEN o.Or_Porto ELSE 0 END;
    o.Or_InsDato := localtimestamp;
    o.Or_InsBruker := left(GetCurrentUser(), 15);
    o.Or_UpdDato := NULL;
    o.Or_UpdBruker := NULL;
    INSERT INTO Ordre SELECT (o).*;
    INSERT INTO OrdreAdresse (Oad_Or_Id, Oad_Adr_Id)
    SELECT v_Til, Oad_Adr_Id FROM OrdreAdresse WHERE Oad_Or_Id = p_Or_Id;
  END IF;

  SELECT Ku_Type INTO v_Ku_Type FROM Kunde WHERE Ku_ID = o.Or_Ku_ID;
  INSERT INTO Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Kostpris,
                          Ol_MvaBeregnes, Ol_Mvasats, Ol_InsBruker)
  VALUES (v_Til, v.Va_ID, v.Va_Navn, p_Antall, 0, 0, 0, coalesce(v.Va_KostPris, 0), o.Or_MvaBeregnes,
          CASE WHEN o.Or_MvaBeregnes = 1 AND coalesce(v_Ku_Type, 1) <> 0
               THEN coalesce(GetMvaSats(v.Va_ID, o.Or_Ku_ID), 0) ELSE 0 END,
          GetCurrentUser())
  RETURNING Ol_ID INTO v_Ol_Id;
  RETURN v_Ol_Id;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['VareKanLeveres(citext,integer)', 'VareGyldigeFraLager(citext)',
                    'LeggTilOrdre(integer,integer,citext,numeric)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
