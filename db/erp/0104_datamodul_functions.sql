-- Functions the data module calls by name: the current user and role tests, the counters,
-- the column probes, VAT, discount and price look-ups; the customer relation views.

-- The database user the session acts as (the impersonated one while running as another user).
CREATE FUNCTION GetCurrentUser() RETURNS citext
LANGUAGE sql STABLE AS $$ SELECT current_user::citext $$;

-- Every role the current user belongs to, directly or through other roles. A superuser is
-- not counted as a member of roles it was never granted.
CREATE FUNCTION GetCurrentUserRoles() RETURNS SETOF citext
LANGUAGE sql STABLE AS $$
  WITH RECURSIVE mine(oid) AS (
    SELECT m.roleid FROM pg_auth_members m JOIN pg_roles u ON u.oid = m.member
     WHERE u.rolname = current_user
    UNION
    SELECT m.roleid FROM pg_auth_members m JOIN mine ON m.member = mine.oid)
  SELECT r.rolname::citext FROM pg_roles r JOIN mine ON mine.oid = r.oid
$$;

-- The current user is a member of the role (directly, through other roles, or as superuser).
CREATE FUNCTION IsMember(p_Rolle citext) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper)
      OR EXISTS (SELECT 1 FROM GetCurrentUserRoles() g WHERE g = p_Rolle)
$$;

-- Hands out the next free number of a counter. One statement, so two sessions asking at the
-- same moment always get different numbers.
CREATE FUNCTION GetID(p_Attributt citext) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_Id integer;
BEGIN
  UPDATE LedigID SET LI_NesteLedigeID = LI_NesteLedigeID + 1
   WHERE LI_Attributt = p_Attributt
  RETURNING LI_NesteLedigeID - 1 INTO v_Id;
  IF v_Id IS NULL THEN
    RAISE EXCEPTION 'Finner ikke nummerserien %', p_Attributt;
  END IF;
  RETURN v_Id;
END
$$;

-- The same counter for SQL text that names a key column.
CREATE FUNCTION GetspID(p_Attributt citext) RETURNS integer
LANGUAGE sql AS $$ SELECT GetID(p_Attributt) $$;

-- Moves every counter past the highest number already used in the tables it feeds (the
-- integer columns named like the counter). Counters are never lowered.
CREATE FUNCTION SjekkLedigID() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  c record;
  v_Max bigint;
BEGIN
  FOR c IN
    SELECT l.LI_Attributt, n.nspname, t.relname, a.attname
      FROM LedigID l
      JOIN pg_attribute a ON a.attname = lower(l.LI_Attributt::text) AND a.attnum > 0 AND NOT a.attisdropped
      JOIN pg_class t ON t.oid = a.attrelid AND t.relkind IN ('r', 'p')
      JOIN pg_namespace n ON n.oid = t.relnamespace AND n.nspname = 'dbo'
     WHERE a.atttypid IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype)
  LOOP
    EXECUTE format('SELECT max(%I) FROM %I.%I', c.attname, c.nspname, c.relname) INTO v_Max;
    IF v_Max IS NOT NULL THEN
      UPDATE LedigID SET LI_NesteLedigeID = v_Max + 1
       WHERE LI_Attributt = c.LI_Attributt AND LI_NesteLedigeID <= v_Max;
    END IF;
  END LOOP;
END
$$;

-- The highest value of a column in the table of schema dbo that has a column of that name
-- (the first such table by name); null when no table has it.
CREATE FUNCTION GetMaxId(p_Kolonne text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  t record;
  v_Max integer;
BEGIN
  SELECT n.nspname, c.relname, a.attname INTO t
    FROM pg_attribute a
    JOIN pg_class c ON c.oid = a.attrelid AND c.relkind IN ('r', 'p')
    JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'dbo'
   WHERE a.attname = lower(p_Kolonne) AND a.attnum > 0 AND NOT a.attisdropped
   ORDER BY c.relname
   LIMIT 1;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  -- 0 for an empty table (callers add one); null above only when no table has the column.
  EXECUTE format('SELECT coalesce(max(%I), 0)::integer FROM %I.%I', t.attname, t.nspname, t.relname) INTO v_Max;
  RETURN v_Max;
END
$$;

-- VAT percentage of an article sold to a customer: a VAT code of the article group for the
-- customer's country wins over the group's own code. Null when it cannot be found.
CREATE FUNCTION GetMvaSats(p_Va_Id citext, p_Ku_Id integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT Mva_Sats
    FROM Vare
    JOIN Varegruppe ON Va_Vg_ID = Vg_ID
    JOIN Kunde ON Ku_ID = p_Ku_Id
    LEFT JOIN VaregruppeLandMva ON Vgla_Vg_Id = Va_Vg_ID AND Vgla_La_Id = Ku_La_ID
    JOIN Mvakode ON Mva_ID = COALESCE(Vgla_Mva_Id, Vg_Mva_ID)
   WHERE Va_ID = rtrim(p_Va_Id)
   LIMIT 1
$$;

-- Discount percentage of the discount matrix for a customer's groups, the article's group and
-- the quantity; 0 when none applies.
CREATE FUNCTION GetDiscount(p_Ku_Id integer, p_Va_Id citext, p_Antall numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(max(Rm_Rabatt), 0)
    FROM Rabattmatrise
    JOIN KundeKundeGruppe ON Rm_Kg_Id = Kk_Kg_Id
    JOIN Vare ON Rm_Vg_ID = Va_Vg_ID
   WHERE Va_ID = rtrim(p_Va_Id)
     AND Kk_Ku_ID = p_Ku_Id
     AND p_Antall BETWEEN Rm_Fra AND Rm_Til
$$;

-- Prices and discount of an article for an order line, all without VAT. One row, or none
-- when the article does not exist.
--   Customer...: the price of the price category (the order's, else the customer's); the
--                matrix discount DiscountRate applies to it.
--   Best...:     the lowest price the customer gets without a discount (today the category
--                price; offers and campaigns will lower it).
--   ...Currency...: the category's price in its own currency, null for categories in the
--                local currency.
--   Agreement...: the agreed price (the category price when the agreement names none) and
--                discount (0 when none) of an active agreement that holds the article and
--                does not block it; null otherwise.
-- p_Eier_Ik_Ku_Id and p_Valg are taken for the callers' sake and not used yet.
CREATE FUNCTION GetPriceAndDiscount(p_Eier_Ik_Ku_Id integer, p_Pi_Id integer, p_Va_Id citext, p_Ku_Id integer,
                                    p_Valg integer, p_Antall numeric, p_Kav_Id integer)
RETURNS TABLE (DiscountRate numeric, CustomerPriceExVat numeric, CustomerPriceExVatBeforeDiscount numeric,
               BestPriceExVat numeric, CustomerCurrencyPriceExVat numeric,
               CustomerCurrencyPriceExVatBeforeDiscount numeric, BestCurrencyPriceExVat numeric,
               AgreementPriceExVat numeric, AgreementDiscountPercentage numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_Va_Id citext := rtrim(p_Va_Id);
  v_Pi_Id integer;
  v_InklMva smallint;
  v_Pi_Vu citext;
  v_Lokal_Vu citext;
  v_Pris numeric;
  v_ValutaPris numeric;
  v_Mva numeric;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Vare WHERE Va_ID = v_Va_Id) THEN
    RETURN;
  END IF;
  v_Pi_Id := COALESCE(p_Pi_Id, (SELECT Ku_Pi_ID FROM Kunde WHERE Ku_ID = p_Ku_Id));
  SELECT Pi_InklMva, Pi_Vu_ID INTO v_InklMva, v_Pi_Vu FROM Priskategori WHERE Pi_ID = v_Pi_Id;
  SELECT In_Lokal_Vu_ID INTO v_Lokal_Vu FROM Innstillinger;
  SELECT Ps_Prisen, Ps_ValutaPris INTO v_Pris, v_ValutaPris
    FROM Pris WHERE Ps_Va_ID = v_Va_Id AND Ps_Pi_ID = v_Pi_Id;
  IF v_InklMva = 1 THEN
    v_Mva := COALESCE(GetMvaSats(v_Va_Id, p_Ku_Id), 0);
    v_Pris := round(v_Pris * 100 / (100 + v_Mva), 4);
    v_ValutaPris := round(v_ValutaPris * 100 / (100 + v_Mva), 4);
  END IF;
  IF v_Pi_Vu IS NULL OR v_Pi_Vu = v_Lokal_Vu THEN
    v_ValutaPris := NULL;
  END IF;

  DiscountRate := GetDiscount(p_Ku_Id, v_Va_Id, p_Antall);
  CustomerPriceExVat := v_Pris;
  CustomerPriceExVatBeforeDiscount := v_Pris;
  BestPriceExVat := v_Pris;
  CustomerCurrencyPriceExVat := v_ValutaPris;
  CustomerCurrencyPriceExVatBeforeDiscount := v_ValutaPris;
  BestCurrencyPriceExVat := v_ValutaPris;
  IF p_Kav_Id IS NOT NULL THEN
    SELECT COALESCE(Kava_Pris, v_Pris), COALESCE(Kava_Rabatt, 0)
      INTO AgreementPriceExVat, AgreementDiscountPercentage
      FROM KundeAvtaleVare
      JOIN KundeAvtale ON Kav_Id = Kava_Kav_Id
     WHERE Kava_Kav_Id = p_Kav_Id
       AND Kava_Va_ID = v_Va_Id
       AND Kava_SperretForSalg = 0
       AND (Kav_FraDato IS NULL OR Kav_FraDato <= localtimestamp)
       AND (Kav_TilDato IS NULL OR Kav_TilDato >= localtimestamp);
  END IF;
  RETURN NEXT;
END
$$;

-- The department that owns a customer (exactly one per customer), and the department whose
-- stock a department uses. Both are simple views, so they can be updated.
CREATE VIEW vKundeEier AS
  SELECT Krl_Fra_Ku_ID, Krl_Til_Ku_ID
    FROM KundeRelasjon
   WHERE Krl_Krt_ID = 'OWN';

CREATE VIEW vLager AS
  SELECT Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID
    FROM KundeRelasjon
   WHERE Krl_Krt_ID = 'INV';
