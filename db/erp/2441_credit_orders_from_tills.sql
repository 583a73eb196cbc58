-- Credit sales of the tills become direct orders (order type 3) of the ERP, to be invoiced from
-- here: a receipt of a named customer paid with payment form 6, or without any payment for a
-- customer that is neither the click-and-collect nor the anonymous customer, and that is no
-- account payment itself (no line of the till's payment article). The receipt is linked to its
-- order (Pos_Or_Kreditt_Or_Id); a receipt whose order was made before, linked or found by date
-- and references, gets none again. A header that cannot be written (no warehouse of the
-- department, no customer) fails the settlement instead of leaving a receipt linked to nothing.

-- The link stays writable by users as it was: deleting an order (dbo.SlettOrdre, run as the
-- user) unlinks its receipts.

-- True when the department's credit sales are invoiced from the ERP (Ik_Fakturaregel 1, "Ved
-- hovedkontor"), or the department is not known; false when its own back office invoices them.
CREATE FUNCTION dbo.KredittordreFraKasse(p_Ik_Ku_Id integer) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT i.Ik_Fakturaregel IS NULL OR i.Ik_Fakturaregel = 1 FROM Internkunde i WHERE i.Ik_Ku_ID = p_Ik_Ku_Id),
                  true)
$$;

-- Writes the credit order of receipt p_Pos_Id as order p_Or (a new number): the header for
-- the receipt's customer (or customer 12000 when the ERP has no such customer) as a direct
-- order in NOK of the department's warehouse, the receipt linked to it, and the lines not
-- deleted, priced without VAT, ordered and delivered in the till's quantity, at the ERP
-- article's cost price; a line text of the till replaces the article name. p_Enkelt is the
-- order of one receipt asked for by hand: VAT always computed at the department's rate, the
-- whole line names, and neither internal information nor the customer's agreement.
CREATE FUNCTION dbo.SkrivKredittordre(p_Pos_Id integer, p_Or integer, p_Ik_Ku_Id integer, p_Avdnr text, p_KasseNr citext,
                                      p_VaarRef text, p_DeresRef text, p_Status integer, p_Enkelt boolean,
                                      p_Fra citext[], p_Til citext[]) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  b record;
  v_Ku integer;
  v_Rader integer;
  v_Mangler citext;
BEGIN
  SELECT o.Pos_Or_Id, o.Pos_Or_Tidspunkt, o.Pos_Or_Ku_Id INTO b FROM Posordre o WHERE o.Pos_Id = p_Pos_Id;
  v_Ku := CASE WHEN EXISTS (SELECT 1 FROM Kunde k WHERE k.Ku_ID = b.Pos_Or_Ku_Id) THEN b.Pos_Or_Ku_Id ELSE 12000 END;
  INSERT INTO Ordre (Or_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Ku_ID, Or_An_ID, Or_Lb_ID, Or_Bb_ID, Or_Eier_Ik_Ku_ID,
                     Or_Til_Ik_Ku_ID, Or_Ordretype, Or_Ka_ID, Or_Vu_Id, Or_Dato, Or_Status, Or_MvaBeregnes, Or_MvaSats,
                     Or_Porto, Or_VaarRef, Or_DeresRef, Or_Prislapp, Or_Rabatt, Or_Info, Or_Vu_Kurs, Or_LevDato,
                     Or_AntKolli, Or_Avrunding, Or_AntPaller, Or_Le_Id, Or_InternInfo, Or_Kav_Id)
  SELECT p_Or, l.Krl_Til_Ku_ID, k.Ku_Pi_ID, k.Ku_ID, coalesce(s.In_Kredittsalg_An_ID, 'NR'), k.Ku_Lb_ID, k.Ku_Bb_ID,
         CASE WHEN coalesce(ik.Ik_Properties, 0) & 1 = 0 THEN s.In_Hoved_Ik_Ku_ID ELSE ik.Ik_Ku_ID END,
         NULL, 3, NULL, 'NOK', b.Pos_Or_Tidspunkt, p_Status,
         CASE WHEN p_Enkelt THEN 1 ELSE k.Ku_Mvaberegnes END,
         CASE WHEN NOT p_Enkelt AND k.Ku_Mvaberegnes = 0 THEN 0 ELSE ik.Ik_Mvasats END,
         0, p_VaarRef, p_DeresRef, 0, 0, NULL, 1, NULL, 0, 0, 0, s.In_Direkteordre_Le_ID, NULL,
         CASE WHEN p_Enkelt THEN NULL ELSE k.Ku_Kav_Id END
    FROM Internkunde ik
    JOIN vLager l ON l.Krl_Fra_Ku_ID = ik.Ik_Ku_ID
    CROSS JOIN Kunde k
    CROSS JOIN (SELECT * FROM Innstillinger i ORDER BY i.In_ID LIMIT 1) s
   WHERE ik.Ik_Ku_ID = p_Ik_Ku_Id AND k.Ku_ID = v_Ku;
  GET DIAGNOSTICS v_Rader = ROW_COUNT;
  IF v_Rader <> 1 THEN
    RAISE EXCEPTION 'Kredittordre for bong % kan ikke opprettes for avdelingsnummer %, kassenummer %: avdelingen må ha ett lager og kunden % må finnes',
      b.Pos_Or_Id, p_Avdnr, p_KasseNr, v_Ku;
  END IF;
  UPDATE Posordre o SET Pos_Or_Kreditt_Or_Id = p_Or WHERE o.Pos_Id = p_Pos_Id;

  SELECT min(dbo.KasseVarenummer(l.Pos_Ol_Va_Id, p_Fra, p_Til)) INTO v_Mangler
    FROM PosOrdrelinje l
   WHERE l.Pos_Ol_Pos_Id = p_Pos_Id AND l.Pos_Ol_Slettet = 0
     AND NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = dbo.KasseVarenummer(l.Pos_Ol_Va_Id, p_Fra, p_Til));
  IF v_Mangler IS NOT NULL THEN
    RAISE EXCEPTION 'Finner ikke varenummer % for kredittordre fra bong %', v_Mangler, b.Pos_Or_Id;
  END IF;
  INSERT INTO Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Kostpris, Ol_Status,
                          Ol_MvaBeregnes, Ol_Utskrift, Ol_Hoved_Ol_ID, Ol_Mvasats)
  SELECT p_Or, v.Va_ID,
         CASE WHEN p_Enkelt THEN coalesce(btrim(t.Pos_Olt_Navn), v.Va_Navn) ELSE left(coalesce(btrim(t.Pos_Olt_Navn), v.Va_Navn), 50) END,
         l.Pos_Ol_Antall, l.Pos_Ol_Antall, round(l.Pos_Ol_Salgspris / (1 + l.Pos_Ol_Mvasats / 100), 4), l.Pos_Ol_Rabatt,
         coalesce(v.Va_KostPris, 0), 0, o.Or_MvaBeregnes, 1, NULL,
         CASE WHEN p_Enkelt OR o.Or_MvaBeregnes = 1 THEN l.Pos_Ol_Mvasats ELSE 0 END
    FROM PosOrdrelinje l
    JOIN Vare v ON v.Va_ID = dbo.KasseVarenummer(l.Pos_Ol_Va_Id, p_Fra, p_Til)
    LEFT JOIN PosOrdrelinjeTekst t ON t.Pos_Olt_Pos_Id = l.Pos_Ol_Pos_Id AND t.Pos_Olt_Ol_Id = l.Pos_Ol_Id
    CROSS JOIN Ordre o
   WHERE l.Pos_Ol_Pos_Id = p_Pos_Id AND l.Pos_Ol_Slettet = 0 AND o.Or_ID = p_Or
   ORDER BY l.Pos_Ol_Id;
  -- Customers exempt from fees pay no invoice fee.
  UPDATE Ordrelinje ol SET Ol_Pris = 0
    FROM Ordre o JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID CROSS JOIN (SELECT * FROM Innstillinger i ORDER BY i.In_ID LIMIT 1) s
   WHERE ol.Ol_Or_ID = o.Or_ID AND o.Or_ID = p_Or AND k.Ku_FjernGebyr = 1 AND ol.Ol_Va_ID = s.In_Fakturagebyr_Va_ID;
END
$$;

-- A new order number for the credit order of receipt p_Bong; fails when the id generator
-- gives none.
CREATE FUNCTION dbo.NyKredittordreId(p_Bong integer, p_Avdnr text, p_KasseNr citext) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Or integer := GetID('OR_ID');
BEGIN
  IF coalesce(v_Or, 0) < 1 THEN
    RAISE EXCEPTION 'En feil oppstod når kredittordre % skulle opprettes for avdelingsnummer %, kassenummer %',
      p_Bong, p_Avdnr, p_KasseNr;
  END IF;
  RETURN v_Or;
END
$$;

-- Makes the credit orders of one fetched settlement (department p_Ik_Ku_Id, till p_KasseNr,
-- the till's settlement p_Op_Id). p_Betaling_Va_Id is the till's payment article; p_Fra and
-- p_Til replace the till's article numbers (the engine's article-number replacement). One row
-- per credit receipt, by receipt number: its order and whether it was made now (false: it was
-- made before and nothing is added).
CREATE FUNCTION dbo.LagKredittordrer(p_Ik_Ku_Id integer, p_KasseNr citext, p_Op_Id integer, p_Betaling_Va_Id citext,
                                     p_Fra citext[], p_Til citext[])
RETURNS TABLE (Bong integer, Or_Id integer, Ny boolean)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Kasse citext := btrim(p_KasseNr);
  v_Avdnr text := coalesce((SELECT i.Ik_Avdelingsnummer::text FROM Internkunde i WHERE i.Ik_Ku_ID = p_Ik_Ku_Id),
                           p_Ik_Ku_Id::text);
  v_Status integer;
  v_Klikk integer;
  v_Anonym integer;
  v_Or integer;
  v_VaarRef citext;
  b record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(array_length(p_Fra, 1), 0) <> coalesce(array_length(p_Til, 1), 0) THEN
    RAISE EXCEPTION 'Listen over erstattede varenumre er ufullstendig';
  END IF;
  SELECT coalesce(i.In_Apos_Or_Status_Import, 0), coalesce(i.In_KlikkOgHent_Ku_ID, -1), coalesce(i.In_Anonym_Ku_ID, -1)
    INTO v_Status, v_Klikk, v_Anonym
    FROM Innstillinger i ORDER BY i.In_ID LIMIT 1;
  -- The settlement's receipts stay locked until the transaction ends, in the order the store
  -- sales posting locks them: a second posting waits and then finds the receipts linked.
  PERFORM 1 FROM Posordre o
   WHERE o.Pos_Or_Op_Id = p_Op_Id AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = v_Kasse
   ORDER BY o.Pos_Id FOR UPDATE;

  FOR b IN
    SELECT o.Pos_Id, o.Pos_Or_Id, o.Pos_Or_Tidspunkt, o.Pos_Or_Kreditt_Or_Id,
           coalesce(btrim(o.Pos_Or_Rekvisisjonsnummer), '') AS Rekvisisjon,
           coalesce(btrim(a.Ika_Navn), btrim(o.Pos_Or_Ika_Id), '') AS Selger
      FROM Posordre o
      LEFT JOIN InternkundeAnsatt a ON a.Ika_ID::text = btrim(o.Pos_Or_Ika_Id)
     WHERE o.Pos_Or_Op_Id = p_Op_Id AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = v_Kasse
       AND o.Pos_Or_Status = 0 AND o.Pos_Or_Ku_Id IS NOT NULL AND o.Pos_Or_Ku_Id <> 1
       AND NOT EXISTS (SELECT 1 FROM PosOrdrelinje l
                        WHERE l.Pos_Ol_Pos_Id = o.Pos_Id AND upper(btrim(l.Pos_Ol_Va_Id)) = upper(btrim(p_Betaling_Va_Id)))
       AND (EXISTS (SELECT 1 FROM PosBetaling p WHERE p.Pos_Bet_Pos_Id = o.Pos_Id AND p.Pos_Bet_Bf_Id = 6)
            OR (o.Pos_Or_Ku_Id NOT IN (v_Klikk, v_Anonym)
                AND NOT EXISTS (SELECT 1 FROM PosBetaling p WHERE p.Pos_Bet_Pos_Id = o.Pos_Id)))
       AND EXISTS (SELECT 1 FROM PosOrdrelinje l WHERE l.Pos_Ol_Pos_Id = o.Pos_Id AND l.Pos_Ol_Slettet = 0)
     ORDER BY o.Pos_Or_Id, o.Pos_Id
  LOOP
    v_VaarRef := format('Bong %s ved %s', b.Pos_Or_Id, b.Selger);
    v_Or := b.Pos_Or_Kreditt_Or_Id;
    IF v_Or IS NULL THEN
      SELECT min(x.Or_ID) INTO v_Or FROM Ordre x
       WHERE x.Or_Ordretype = 3 AND x.Or_Dato = b.Pos_Or_Tidspunkt AND x.Or_VaarRef = v_VaarRef
         AND x.Or_DeresRef = b.Rekvisisjon;
    END IF;
    IF v_Or IS NOT NULL THEN
      Bong := b.Pos_Or_Id; Or_Id := v_Or; Ny := false;
      RETURN NEXT;
      CONTINUE;
    END IF;
    v_Or := dbo.NyKredittordreId(b.Pos_Or_Id, v_Avdnr, v_Kasse);
    PERFORM dbo.SkrivKredittordre(b.Pos_Id, v_Or, p_Ik_Ku_Id, v_Avdnr, v_Kasse, v_VaarRef::text, b.Rekvisisjon, v_Status, false,
                                  p_Fra, p_Til);
    Bong := b.Pos_Or_Id; Or_Id := v_Or; Ny := true;
    RETURN NEXT;
  END LOOP;
END
$$;

-- Makes the missing credit order of one receipt p_Bong of till p_KasseNr of department
-- p_Ik_Ku_Id, of any settlement, paid with payment form 6 (the repair of credit orders that
-- were not made). A receipt already linked to its order gets no second one: the result then
-- names that order with Ny false. No row when the receipt is no such credit sale.
CREATE FUNCTION dbo.LagKredittordreForBong(p_Ik_Ku_Id integer, p_KasseNr citext, p_Bong integer, p_Fra citext[],
                                           p_Til citext[])
RETURNS TABLE (Bong integer, Or_Id integer, Ny boolean)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Kasse citext := btrim(p_KasseNr);
  v_Avdnr text := coalesce((SELECT i.Ik_Avdelingsnummer::text FROM Internkunde i WHERE i.Ik_Ku_ID = p_Ik_Ku_Id),
                           p_Ik_Ku_Id::text);
  v_Or integer;
  b record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(array_length(p_Fra, 1), 0) <> coalesce(array_length(p_Til, 1), 0) THEN
    RAISE EXCEPTION 'Listen over erstattede varenumre er ufullstendig';
  END IF;
  SELECT o.Pos_Id, o.Pos_Or_Id, o.Pos_Or_Kreditt_Or_Id,
         coalesce(btrim(o.Pos_Or_Rekvisisjonsnummer), '') AS Rekvisisjon,
         coalesce(btrim(a.Ika_Navn), btrim(o.Pos_Or_Ika_Id), '') AS Selger
    INTO b
    FROM Posordre o
    LEFT JOIN InternkundeAnsatt a ON a.Ika_ID::text = btrim(o.Pos_Or_Ika_Id)
   WHERE o.Pos_Or_Id = p_Bong AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = v_Kasse
     AND o.Pos_Or_Ku_Id IS NOT NULL AND o.Pos_Or_Ku_Id <> 1
     AND EXISTS (SELECT 1 FROM PosBetaling p WHERE p.Pos_Bet_Pos_Id = o.Pos_Id AND p.Pos_Bet_Bf_Id = 6)
   ORDER BY o.Pos_Id
   LIMIT 1
   FOR UPDATE OF o;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF b.Pos_Or_Kreditt_Or_Id IS NOT NULL THEN
    Bong := b.Pos_Or_Id; Or_Id := b.Pos_Or_Kreditt_Or_Id; Ny := false;
    RETURN NEXT;
    RETURN;
  END IF;
  v_Or := dbo.NyKredittordreId(b.Pos_Or_Id, v_Avdnr, v_Kasse);
  PERFORM dbo.SkrivKredittordre(b.Pos_Id, v_Or, p_Ik_Ku_Id, v_Avdnr, v_Kasse, format('Bong %s ved %s', b.Pos_Or_Id, b.Selger),
                                format('Rekv.nr.: %s ', b.Rekvisisjon),
                                coalesce((SELECT i.In_Apos_Or_Status_Import FROM Innstillinger i ORDER BY i.In_ID LIMIT 1), 0),
                                true, p_Fra, p_Til);
  Bong := b.Pos_Or_Id; Or_Id := v_Or; Ny := true;
  RETURN NEXT;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['KredittordreFraKasse(integer)',
                    'LagKredittordrer(integer,citext,integer,citext,citext[],citext[])',
                    'LagKredittordreForBong(integer,citext,integer,citext[],citext[])']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{}'
  FROM unnest(ARRAY['SkrivKredittordre(integer,integer,integer,text,citext,text,text,integer,boolean,citext[],citext[])',
                    'NyKredittordreId(integer,text,citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
