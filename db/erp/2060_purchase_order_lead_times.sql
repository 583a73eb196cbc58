-- Lead times of purchase orders, the price calculations an order ties to itself, and the
-- colour and size names of an article for the order lines.

-- Transport days for a pair of ports, a receiving department and a supplier: the port pair's
-- days where they are above 0, else the department's days at the supplier, else the
-- supplier's own, else 0.
CREATE FUNCTION dbo.TransportTid(p_POL_Ss_ID integer, p_POD_Ss_ID integer, p_Ik_Ku_ID integer, p_Le_ID integer)
RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(
    (SELECT f.Frt_AntDager FROM Frakttid f
      WHERE f.Frt_POL_Ss_Id = p_POL_Ss_ID AND f.Frt_POD_Ss_Id = p_POD_Ss_ID AND f.Frt_AntDager > 0),
    (SELECT k.Ikl_FraktTid FROM InternkundeLeverandor k WHERE k.Ikl_Ik_Ku_Id = p_Ik_Ku_ID AND k.Ikl_Le_Id = p_Le_ID),
    (SELECT l.Le_Frakttid FROM Leverandor l WHERE l.Le_ID = p_Le_ID),
    0)
$$;

-- Transport days of an order with its own ports of loading and discharge.
CREATE FUNCTION dbo.FinnTransportTid(p_Be_ID integer) RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT dbo.TransportTid(b.Be_Ss_ID, b.Be_POD_Ss_ID, b.Be_Ik_Ku_ID, b.Be_Le_ID)
                     FROM Bestilling b WHERE b.Be_ID = p_Be_ID), 0)
$$;

-- Transport days of an order with the ports given; without the order, the port pair's days
-- whatever they are, else 0.
CREATE FUNCTION dbo.FinnTransportTidPolPod(p_Be_ID integer, p_POL_Ss_ID integer, p_POD_Ss_ID integer) RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(
    (SELECT dbo.TransportTid(p_POL_Ss_ID, p_POD_Ss_ID, b.Be_Ik_Ku_ID, b.Be_Le_ID) FROM Bestilling b WHERE b.Be_ID = p_Be_ID),
    (SELECT f.Frt_AntDager FROM Frakttid f WHERE f.Frt_POL_Ss_Id = p_POL_Ss_ID AND f.Frt_POD_Ss_Id = p_POD_Ss_ID),
    0)
$$;

-- Production days of the order's supplier, 0 when unknown.
CREATE FUNCTION dbo.FinnProduksjonsTid(p_Be_ID integer) RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT l.Le_Produksjonstid FROM Bestilling b JOIN Leverandor l ON l.Le_ID = b.Be_Le_ID
                    WHERE b.Be_ID = p_Be_ID), 0)
$$;

-- The articles of the order without a price calculation waiting for activation, each once, in
-- article order.
CREATE FUNCTION dbo.BestillingVarerUtenKalkyle(p_Be_ID integer) RETURNS text[]
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(array_agg(DISTINCT btrim(l.BL_Va_ID)::text ORDER BY btrim(l.BL_Va_ID)::text), '{}')
    FROM Bestillingslinje l
   WHERE l.BL_Be_ID = p_Be_ID AND l.BL_Va_ID IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM VarePrisKalkyle2 k WHERE k.Vpk_Va_ID = l.BL_Va_ID AND k.Vpk_AktivertDato IS NULL)
$$;

-- Every price calculation waiting for activation of an article on the order is tied to the
-- order, so that its goods receipt activates it; one statement. Vpk_Be_ID is a link between a
-- calculation and an order, neither a number nor a status, and stays writable where the
-- article's calculations are edited. Returns the number of calculations tied.
CREATE FUNCTION dbo.BestillingKnyttPriskalkyler(p_Be_ID integer) RETURNS integer
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  WITH knyttet AS (
    UPDATE VarePrisKalkyle2 k SET Vpk_Be_ID = p_Be_ID
     WHERE k.Vpk_AktivertDato IS NULL
       AND EXISTS (SELECT 1 FROM Bestillingslinje l WHERE l.BL_Be_ID = p_Be_ID AND l.BL_Va_ID = k.Vpk_Va_ID)
    RETURNING 1)
  SELECT count(*)::integer FROM knyttet
$$;

-- The smallest name among the article's values of its product group's colour (type 0) or size
-- (type 1) attributes.
CREATE FUNCTION dbo.VareAttributtNavn(p_Va_ID citext, p_Type integer) RETURNS text
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT min(av.Av_Navn)::text
    FROM Vare v
    JOIN Produkt p ON p.P_Id = v.Va_P_ID
    JOIN VareAttributt a ON a.Vat_Va_Id = v.Va_ID
    JOIN AttributtVerdi av ON av.Av_Id = a.Vat_Av_ID
    JOIN AttributtGruppeMedlem m ON m.Agm_A_Id = av.Av_A_Id AND m.Agm_Agr_Id = p.P_Agr_Id AND m.Agm_Type = p_Type
   WHERE v.Va_ID = p_Va_ID
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['TransportTid(integer,integer,integer,integer)', 'FinnTransportTid(integer)',
                    'FinnTransportTidPolPod(integer,integer,integer)', 'FinnProduksjonsTid(integer)',
                    'BestillingVarerUtenKalkyle(integer)', 'BestillingKnyttPriskalkyler(integer)',
                    'VareAttributtNavn(citext,integer)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
