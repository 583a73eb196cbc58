-- The article filter of the price offers: its fields, its JSON read into an SQL condition made
-- only from the filter's structure, the articles it selects, and the offer lines that follow it.
--
-- The JSON is input from outside the database. The condition's text is built from a fixed list
-- of fields and operators; every value travels in one jsonb array bound as $1 and is read by
-- its position, so that no value ever becomes SQL text. A field, operator, key or node kind
-- the list does not know is refused with a message naming it.

-- Every group with each of its ancestors and itself; every article category likewise.
CREATE VIEW vVareGruppeSubRoots AS
  WITH RECURSIVE r(Vg_Id, Vg_SubRootId, Vg_SubRootNavn, Hoved, Dybde) AS (
    SELECT g.Vg_ID, g.Vg_ID, g.Vg_Navn, g.Vg_Hoved_Vg_ID, 0 FROM Varegruppe g
    UNION ALL
    SELECT r.Vg_Id, h.Vg_ID, h.Vg_Navn, h.Vg_Hoved_Vg_ID, r.Dybde + 1
      FROM r JOIN Varegruppe h ON h.Vg_ID = r.Hoved
     WHERE r.Dybde < 20)
  SELECT Vg_Id, Vg_SubRootId, Vg_SubRootNavn FROM r;
CREATE VIEW vVarekategoriSubRoots AS
  WITH RECURSIVE r(Vk_Id, Vk_SubRootId, Vk_SubRootNavn, Hoved, Dybde) AS (
    SELECT k.Vk_Id, k.Vk_Id, k.Vk_Navn, k.Vk_Hoved_Vk_Id, 0 FROM Varekategori k
    UNION ALL
    SELECT r.Vk_Id, h.Vk_Id, h.Vk_Navn, h.Vk_Hoved_Vk_Id, r.Dybde + 1
      FROM r JOIN Varekategori h ON h.Vk_Id = r.Hoved AND h.Vk_Id <> r.Vk_SubRootId
     WHERE r.Dybde < 20)
  SELECT Vk_Id, Vk_SubRootId, Vk_SubRootNavn FROM r;

-- The fields a filter may name, in the order the editor lists them: name (the JSON's
-- fieldName), caption, value type (string, integer, date, boolean), the look-up of the
-- catalogue its values come from, the SQL expression tested and the template that {0} takes
-- the comparison into. Attributes are one field each, named Attributt_<A_Id>.
CREATE FUNCTION dbo.VareFilterFelter()
RETURNS TABLE (Navn text, Tekst text, Verditype text, Oppslag text, Uttrykk text, Omslag text, Sortering integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT 'Attributt_' || a.A_Id, a.A_Navn::text, 'integer', 'AttributtVerdi', 'Vat_Av_Id',
         'EXISTS(SELECT * FROM VareAttributt WHERE Vat_Va_Id = Va_Id AND {0})', 0
    FROM Attributt a
  UNION ALL
  SELECT f.* FROM (VALUES
    ('Vare_va_id', 'Varenummer', 'string', NULL, 'Va_Id', NULL, 2),
    ('Vare_va_navn', 'Varenavn', 'string', NULL, 'Va_Navn', NULL, 3),
    ('Vare_Va_SisteSalg', 'Sist solgt dato', 'date', NULL, 'CAST(Va_SisteSalg AS date)', NULL, 4),
    ('VareLookup_Va_Le_Id', 'Leverandør', 'integer', 'Leverandor', 'Va_Le_Id', NULL, 5),
    ('Vare_Le_Navn', 'Leverandør (fritekst)', 'string', NULL, 'Le_Navn', NULL, 6),
    ('Vare_Vg_Navn', 'Varegruppe (fritekst)', 'string', NULL, 'Vg_Navn', NULL, 7),
    ('VareLookup_Va_Vme_Id', 'Varemerke', 'integer', 'Varemerke', 'Va_Vme_Id', NULL, 8),
    ('Vare_Vme_Navn', 'Varemerke (fritekst)', 'string', NULL, 'Vme_Navn', NULL, 9),
    ('VareGruppeId_Va_Vg_Id', 'Varegruppe inkl. undergrupper (Id)', 'integer', NULL, 'Vg_SubRootId',
     'EXISTS(SELECT * FROM vVareGruppeSubRoots s WHERE Va_Vg_Id = s.Vg_Id AND {0})', 10),
    ('VareGruppeFritekst_Va_Vg_Id', 'Varegruppe inkl. undergrupper (fritekst)', 'string', NULL, 'Vg_SubRootNavn',
     'EXISTS(SELECT * FROM vVareGruppeSubRoots s WHERE Va_Vg_Id = s.Vg_Id AND {0})', 11),
    ('VareLookup_Va_Produsent_Le_Id', 'Produsent', 'integer', 'Leverandor', 'Va_Produsent_Le_Id', NULL, 12),
    ('VareLookup_Va_Pg_Id', 'Prisstige', 'integer', 'Prisgruppe', 'Va_Pg_Id', NULL, 13),
    ('VareLookup_Va_Ses_Id', 'Sesong', 'integer', 'Sesong', 'Va_Ses_Id', NULL, 14),
    ('VareLookup_Va_Sti_Id', 'Stil', 'integer', 'Stil', 'Va_Sti_Id', NULL, 15),
    ('VareLookup_Va_Varetype', 'Varetype', 'integer', 'Varetype', 'Va_Varetype', NULL, 16),
    ('VareKategoriFritekst_Va_Vk_Id', 'Sortimentskategori inkl. underkategorier (fritekst)', 'string', NULL,
     'Vk_SubRootNavn', 'EXISTS(SELECT * FROM vVarekategoriSubRoots s WHERE Va_Vk_Id = s.Vk_Id AND {0})', 17),
    ('Vare_Va_Utgaatt', 'Varen er utgått', 'boolean', NULL, 'Va_Utgaatt', NULL, 18),
    ('Vare_Va_Utgaaende', 'Varen er på utfasing', 'boolean', NULL, 'Va_Utgaaende', NULL, 19),
    ('VareMarked', 'Marked', 'integer', 'Marked', 'Vm_Ma_Id',
     'NOT EXISTS(SELECT 1 FROM VareMarked WHERE Va_Id = Vm_Va_ID AND {0})', 20),
    ('Nettopris', 'Ekskluder aktive nettoprisvarer', 'boolean', NULL, 'Pl_BrukNettoPris', NULL, 23)
  ) f(Navn, Tekst, Verditype, Oppslag, Uttrykk, Omslag, Sortering)
  ORDER BY 7, 1
$$;

-- One node of a filter into its condition; values are appended to p_Verdier and named by
-- their position. Raises with a Norwegian message on anything it does not know.
CREATE FUNCTION dbo.VareFilterNode(p_Node jsonb, p_Dybde integer, INOUT p_Verdier jsonb, OUT p_Sql text)
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Type text;
  v_Op text;
  v_Key text;
  v_Deler text[] := '{}';
  v_Del text;
  v_Barn jsonb;
  f record;
  v_Verdi jsonb;
  v_Pos text;
  v_Kol text;
  v_Cast text;
  v_Neg boolean := false;
  v_Sammenlign text;
BEGIN
  IF p_Dybde > 16 THEN
    RAISE EXCEPTION 'Artikkelfilteret er nestet for dypt (mer enn 16 nivåer).';
  END IF;
  IF jsonb_typeof(p_Node) IS DISTINCT FROM 'object' THEN
    RAISE EXCEPTION 'Artikkelfilteret er ikke gyldig: et ledd er ikke et objekt.';
  END IF;
  FOREACH v_Key IN ARRAY ARRAY['type', 'operator'] LOOP
    IF NOT p_Node ? v_Key THEN
      RAISE EXCEPTION 'Artikkelfilteret mangler nøkkelen «%».', v_Key;
    END IF;
  END LOOP;
  v_Type := p_Node ->> 'type';
  v_Op := p_Node ->> 'operator';

  IF v_Type = 'list' THEN
    FOR v_Key IN SELECT jsonb_object_keys(p_Node) LOOP
      IF v_Key NOT IN ('type', 'operator', 'items') THEN
        RAISE EXCEPTION 'Artikkelfilteret har en ukjent nøkkel: «%».', left(v_Key, 40);
      END IF;
    END LOOP;
    IF v_Op IS NULL OR v_Op NOT IN ('fboAnd', 'fboOr', 'fboNotAnd', 'fboNotOr') THEN
      RAISE EXCEPTION 'Artikkelfilteret bruker en ukjent operator: «%».', left(coalesce(v_Op, ''), 40);
    END IF;
    IF p_Node ? 'items' AND jsonb_typeof(p_Node -> 'items') <> 'array' THEN
      RAISE EXCEPTION 'Artikkelfilteret er ikke gyldig: «items» er ikke en liste.';
    END IF;
    FOR v_Barn IN SELECT e FROM jsonb_array_elements(coalesce(p_Node -> 'items', '[]')) e LOOP
      SELECT n.p_Verdier, n.p_Sql INTO p_Verdier, v_Del FROM dbo.VareFilterNode(v_Barn, p_Dybde + 1, p_Verdier) n;
      v_Deler := v_Deler || v_Del;
    END LOOP;
    IF cardinality(v_Deler) = 0 THEN
      p_Sql := '(1 = 1)';
    ELSE
      p_Sql := '(' || array_to_string(v_Deler, CASE WHEN v_Op IN ('fboAnd', 'fboNotAnd') THEN ' AND ' ELSE ' OR ' END) || ')';
    END IF;
    IF v_Op IN ('fboNotAnd', 'fboNotOr') THEN
      p_Sql := '(NOT ' || p_Sql || ')';
    END IF;
    RETURN;
  END IF;

  IF v_Type IS DISTINCT FROM 'item' THEN
    RAISE EXCEPTION 'Artikkelfilteret har en ukjent leddtype: «%».', left(coalesce(v_Type, ''), 40);
  END IF;
  FOR v_Key IN SELECT jsonb_object_keys(p_Node) LOOP
    IF v_Key NOT IN ('type', 'operator', 'fieldName', 'value', 'displayValue') THEN
      RAISE EXCEPTION 'Artikkelfilteret har en ukjent nøkkel: «%».', left(v_Key, 40);
    END IF;
  END LOOP;
  FOREACH v_Key IN ARRAY ARRAY['fieldName', 'value'] LOOP
    IF NOT p_Node ? v_Key THEN
      RAISE EXCEPTION 'Artikkelfilteret mangler nøkkelen «%».', v_Key;
    END IF;
  END LOOP;
  SELECT * INTO f FROM dbo.VareFilterFelter() x WHERE x.Navn = (p_Node ->> 'fieldName');
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Artikkelfilteret bruker et ukjent felt: «%».', left(coalesce(p_Node ->> 'fieldName', ''), 40);
  END IF;
  IF v_Op IS NULL OR v_Op NOT IN ('foEqual', 'foNotEqual', 'foLess', 'foLessEqual', 'foGreater', 'foGreaterEqual',
      'foLike', 'foNotLike', 'foBetween', 'foNotBetween', 'foInList', 'foNotInList', 'foYesterday', 'foToday',
      'foTomorrow', 'foLast7Days', 'foLastWeek', 'foLast14Days', 'foLastTwoWeeks', 'foLast30Days', 'foLastMonth',
      'foLastYear', 'foInPast', 'foThisWeek', 'foThisMonth', 'foThisYear', 'foNext7Days', 'foNextWeek', 'foNext14Days',
      'foNextTwoWeeks', 'foNext30Days', 'foNextMonth', 'foNextYear', 'foInFuture', 'foContains', 'foNotContains',
      'foBeginsWith', 'foEndsWith') THEN
    RAISE EXCEPTION 'Artikkelfilteret bruker en ukjent operator: «%».', left(coalesce(v_Op, ''), 40);
  END IF;
  v_Verdi := p_Node -> 'value';

  -- The net-price exclusion is a fixed condition, on or off.
  IF f.Navn = 'Nettopris' THEN
    IF v_Verdi IN ('1', 'true') THEN
      p_Sql := '(NOT EXISTS(SELECT 1 FROM Pristilbudlinje, Pristilbud WHERE Pl_Va_Id = Va_Id AND Pl_Pr_Id = Pr_Id '
               'AND Pr_Pst_ID = 2 AND localtimestamp BETWEEN Pr_FraDato AND Pr_TilDato AND Pl_BrukNettoPris = 1))';
    ELSE
      p_Sql := '(1 = 1)';
    END IF;
    RETURN;
  END IF;

  IF v_Op LIKE 'fo%Days' OR v_Op LIKE 'foLast%' OR v_Op LIKE 'foNext%' OR v_Op LIKE 'foThis%'
     OR v_Op IN ('foYesterday', 'foToday', 'foTomorrow', 'foInPast', 'foInFuture') THEN
    IF f.Verditype <> 'date' THEN
      RAISE EXCEPTION 'Operatoren «%» kan bare brukes på datoer, ikke på «%».', v_Op, f.Tekst;
    END IF;
  END IF;
  IF f.Omslag IS NOT NULL AND v_Op IN ('foNotEqual', 'foNotLike', 'foNotBetween', 'foNotInList', 'foNotContains') THEN
    v_Neg := true;
    v_Op := CASE v_Op WHEN 'foNotEqual' THEN 'foEqual' WHEN 'foNotLike' THEN 'foLike' WHEN 'foNotBetween' THEN 'foBetween'
                      WHEN 'foNotInList' THEN 'foInList' ELSE 'foContains' END;
  END IF;

  v_Kol := f.Uttrykk;
  v_Cast := CASE f.Verditype WHEN 'integer' THEN 'integer' WHEN 'boolean' THEN 'integer' WHEN 'date' THEN 'date'
                             ELSE 'citext' END;
  -- The value, checked against the field's type and kept in the array as text.
  v_Verdi := dbo.VareFilterVerdi(v_Verdi, f.Verditype, f.Tekst,
                                 v_Op IN ('foBetween', 'foNotBetween', 'foInList', 'foNotInList'));
  IF v_Op IN ('foBetween', 'foNotBetween') AND jsonb_array_length(v_Verdi) <> 2 THEN
    RAISE EXCEPTION 'Verdien for «%» må ha to grenser.', f.Tekst;
  END IF;
  v_Pos := '($1 -> ' || jsonb_array_length(p_Verdier) || ')';
  p_Verdier := p_Verdier || jsonb_build_array(v_Verdi);

  v_Sammenlign := CASE
    WHEN v_Op IN ('foEqual', 'foNotEqual') AND v_Verdi = 'null' THEN
      v_Kol || CASE WHEN v_Op = 'foEqual' THEN ' IS NULL' ELSE ' IS NOT NULL' END
    WHEN v_Op IN ('foEqual', 'foNotEqual', 'foLess', 'foLessEqual', 'foGreater', 'foGreaterEqual') THEN
      v_Kol || CASE v_Op WHEN 'foEqual' THEN ' = ' WHEN 'foNotEqual' THEN ' <> ' WHEN 'foLess' THEN ' < '
                         WHEN 'foLessEqual' THEN ' <= ' WHEN 'foGreater' THEN ' > ' ELSE ' >= ' END
            || '(' || v_Pos || ' ->> 0)::' || v_Cast
    WHEN v_Op IN ('foLike', 'foNotLike') THEN
      v_Kol || '::citext' || CASE WHEN v_Op = 'foLike' THEN ' LIKE ' ELSE ' NOT LIKE ' END || '(' || v_Pos || ' ->> 0)::citext'
    WHEN v_Op IN ('foContains', 'foNotContains', 'foBeginsWith', 'foEndsWith') THEN
      v_Kol || '::citext' || CASE WHEN v_Op = 'foNotContains' THEN ' NOT LIKE ' ELSE ' LIKE ' END
            || CASE WHEN v_Op IN ('foContains', 'foNotContains', 'foEndsWith') THEN '''%'' || ' ELSE '' END
            || 'dbo.VareFilterLikeTekst(' || v_Pos || ' ->> 0)'
            || CASE WHEN v_Op IN ('foContains', 'foNotContains', 'foBeginsWith') THEN ' || ''%''' ELSE '' END
    WHEN v_Op IN ('foBetween', 'foNotBetween') THEN
      v_Kol || CASE WHEN v_Op = 'foBetween' THEN ' BETWEEN ' ELSE ' NOT BETWEEN ' END
            || '(' || v_Pos || ' ->> 0)::' || v_Cast || ' AND (' || v_Pos || ' ->> 1)::' || v_Cast
    WHEN v_Op IN ('foInList', 'foNotInList') THEN
      CASE WHEN v_Op = 'foNotInList' THEN 'NOT ' ELSE '' END || v_Kol || ' = ANY (ARRAY(SELECT jsonb_array_elements_text('
            || v_Pos || '))::' || v_Cast || '[])'
    ELSE
      v_Kol || ' ' || (SELECT d FROM (VALUES
        ('foYesterday', '= current_date - 1'), ('foToday', '= current_date'), ('foTomorrow', '= current_date + 1'),
        ('foLast7Days', 'BETWEEN current_date - 6 AND current_date'),
        ('foLast14Days', 'BETWEEN current_date - 13 AND current_date'),
        ('foLast30Days', 'BETWEEN current_date - 29 AND current_date'),
        ('foLastWeek', 'BETWEEN CAST(date_trunc(''week'', current_date) AS date) - 7 AND CAST(date_trunc(''week'', current_date) AS date) - 1'),
        ('foLastTwoWeeks', 'BETWEEN CAST(date_trunc(''week'', current_date) AS date) - 14 AND CAST(date_trunc(''week'', current_date) AS date) - 1'),
        ('foLastMonth', 'BETWEEN CAST(date_trunc(''month'', current_date) - interval ''1 month'' AS date) AND CAST(date_trunc(''month'', current_date) AS date) - 1'),
        ('foLastYear', 'BETWEEN CAST(date_trunc(''year'', current_date) - interval ''1 year'' AS date) AND CAST(date_trunc(''year'', current_date) AS date) - 1'),
        ('foInPast', '< current_date'),
        ('foThisWeek', 'BETWEEN CAST(date_trunc(''week'', current_date) AS date) AND CAST(date_trunc(''week'', current_date) AS date) + 6'),
        ('foThisMonth', 'BETWEEN CAST(date_trunc(''month'', current_date) AS date) AND CAST(date_trunc(''month'', current_date) + interval ''1 month'' AS date) - 1'),
        ('foThisYear', 'BETWEEN CAST(date_trunc(''year'', current_date) AS date) AND CAST(date_trunc(''year'', current_date) + interval ''1 year'' AS date) - 1'),
        ('foNext7Days', 'BETWEEN current_date AND current_date + 6'),
        ('foNext14Days', 'BETWEEN current_date AND current_date + 13'),
        ('foNext30Days', 'BETWEEN current_date AND current_date + 29'),
        ('foNextWeek', 'BETWEEN CAST(date_trunc(''week'', current_date) AS date) + 7 AND CAST(date_trunc(''week'', current_date) AS date) + 13'),
        ('foNextTwoWeeks', 'BETWEEN CAST(date_trunc(''week'', current_date) AS date) + 7 AND CAST(date_trunc(''week'', current_date) AS date) + 20'),
        ('foNextMonth', 'BETWEEN CAST(date_trunc(''month'', current_date) + interval ''1 month'' AS date) AND CAST(date_trunc(''month'', current_date) + interval ''2 months'' AS date) - 1'),
        ('foNextYear', 'BETWEEN CAST(date_trunc(''year'', current_date) + interval ''1 year'' AS date) AND CAST(date_trunc(''year'', current_date) + interval ''2 years'' AS date) - 1'),
        ('foInFuture', '> current_date')) r(o, d) WHERE r.o = v_Op)
  END;

  p_Sql := CASE WHEN f.Omslag IS NULL THEN v_Sammenlign ELSE replace(f.Omslag, '{0}', v_Sammenlign) END;
  IF v_Neg THEN
    p_Sql := 'NOT (' || p_Sql || ')';
  END IF;
  p_Sql := '(' || p_Sql || ')';
END
$$;

-- A condition's value as a JSON array of texts (one element, or the list's elements), each
-- checked against the field's type; null stays null.
CREATE FUNCTION dbo.VareFilterVerdi(p_Verdi jsonb, p_Type text, p_Tekst text, p_Liste boolean) RETURNS jsonb
LANGUAGE plpgsql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ut jsonb := '[]';
  e jsonb;
  t text;
BEGIN
  IF p_Liste THEN
    IF jsonb_typeof(p_Verdi) IS DISTINCT FROM 'array' THEN
      RAISE EXCEPTION 'Verdien for «%» må være en liste.', p_Tekst;
    END IF;
  ELSIF jsonb_typeof(p_Verdi) = 'null' THEN
    RETURN 'null';
  ELSIF jsonb_typeof(p_Verdi) = 'array' THEN
    RAISE EXCEPTION 'Verdien for «%» kan ikke være en liste.', p_Tekst;
  END IF;
  FOR e IN SELECT x FROM jsonb_array_elements(CASE WHEN p_Liste THEN p_Verdi ELSE jsonb_build_array(p_Verdi) END) x LOOP
    IF jsonb_typeof(e) IN ('object', 'array', 'null') THEN
      RAISE EXCEPTION 'Ugyldig verdi for «%».', p_Tekst;
    END IF;
    t := e #>> '{}';
    BEGIN
      IF p_Type = 'boolean' THEN
        t := CASE WHEN t IN ('true', '1') THEN '1' WHEN t IN ('false', '0') THEN '0' END;
        IF t IS NULL THEN RAISE invalid_text_representation; END IF;
      ELSIF p_Type = 'integer' THEN
        t := t::integer::text;
      ELSIF p_Type = 'date' THEN
        -- the calendar date as written, whatever offset follows it
        t := CAST(left(t, 10) AS date)::text;
      END IF;
    EXCEPTION WHEN others THEN
      RAISE EXCEPTION 'Ugyldig verdi for «%».', p_Tekst;
    END;
    v_Ut := v_Ut || to_jsonb(t);
  END LOOP;
  IF NOT p_Liste THEN
    RETURN v_Ut;
  END IF;
  IF p_Liste AND jsonb_array_length(v_Ut) = 0 THEN
    RAISE EXCEPTION 'Listen for «%» er tom.', p_Tekst;
  END IF;
  RETURN v_Ut;
END
$$;

-- A text matched literally inside a LIKE pattern.
CREATE FUNCTION dbo.VareFilterLikeTekst(p_Tekst text) RETURNS citext
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT replace(replace(replace(p_Tekst, '\', '\\'), '%', '\%'), '_', '\_')::citext
$$;

-- A stored filter (JSON text) as the condition on Vare and the values it reads from $1.
-- An empty text is no filter: "1 = 1" and no values.
CREATE FUNCTION dbo.VareFilterSql(p_Filter text, OUT Betingelse text, OUT Verdier jsonb)
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Json jsonb;
BEGIN
  Verdier := '[]';
  IF coalesce(btrim(p_Filter), '') = '' THEN
    Betingelse := '1 = 1';
    RETURN;
  END IF;
  BEGIN
    v_Json := p_Filter::jsonb;
  EXCEPTION WHEN others THEN
    RAISE EXCEPTION 'Artikkelfilteret er ikke gyldig JSON.';
  END;
  IF v_Json ->> 'type' IS DISTINCT FROM 'list' THEN
    RAISE EXCEPTION 'Artikkelfilteret må begynne med en liste.';
  END IF;
  SELECT n.p_Verdier, n.p_Sql INTO Verdier, Betingelse FROM dbo.VareFilterNode(v_Json, 0, '[]'::jsonb) n;
END
$$;

-- Whether a stored filter holds no condition.
CREATE FUNCTION dbo.VareFilterTomt(p_Filter text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(btrim(p_Filter), '') = ''
      OR coalesce(jsonb_array_length(CASE WHEN jsonb_typeof(p_Filter::jsonb -> 'items') = 'array'
                                          THEN p_Filter::jsonb -> 'items' END), 0) = 0
$$;

-- The articles a stored filter selects.
CREATE FUNCTION dbo.VareFilterUtvalg(p_Filter text) RETURNS TABLE (Va_Id citext)
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  s record;
BEGIN
  SELECT * INTO s FROM dbo.VareFilterSql(p_Filter);
  RETURN QUERY EXECUTE
    'SELECT Vare.Va_Id FROM Vare INNER JOIN Leverandor ON Va_Le_Id = Le_Id INNER JOIN Varegruppe ON Va_Vg_Id = Vg_Id '
    'LEFT JOIN Varemerke ON Va_Vme_Id = Vme_Id WHERE ' || s.Betingelse
    USING s.Verdier;
END
$$;

-- The dynamic prices of an offer for every article of its filter with a price in its category:
-- the fixed net price when set (in local currency through the category's currency), else the
-- ordinary price less the fixed discount; rounded to a multiple of 10 to the power of the
-- offer's digit when p_Avrund, as the lines typed by hand are (0 whole numbers, -2 hundredths). The
-- discount and net price may be given in place of the offer's (the preview shows what is typed).
CREATE FUNCTION dbo.PristilbudDynamiskePriser(p_Pr_Id integer, p_Filter text, p_Rabatt numeric, p_FastPris numeric,
                                              p_Avrund boolean)
RETURNS TABLE (Va_Id citext, Va_Navn citext, Ps_Prisen numeric, Tilbudspris numeric, Ps_ValutaPris numeric,
               Valutatilbudspris numeric, Rabatt numeric, Kostpris numeric, Hoved_Vg_Id integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH o AS (
    SELECT pr.Pr_Pi_ID, pr.Pr_Avrunding,
           (100 - coalesce(p_Rabatt, 0)) / 100 AS g, coalesce(p_Rabatt, 0) AS d,
           CASE WHEN p_FastPris IS NULL THEN NULL
                WHEN dbo.PriskategoriErLokal(pr.Pr_Pi_ID) THEN p_FastPris
                ELSE p_FastPris * vu.Vu_Forhold / nullif(vu.Vu_Kurs, 0) END AS lokal,
           CASE WHEN NOT dbo.PriskategoriErLokal(pr.Pr_Pi_ID) THEN p_FastPris END AS valuta
      FROM Pristilbud pr
      LEFT JOIN Priskategori pi ON pi.Pi_ID = pr.Pr_Pi_ID
      LEFT JOIN Valuta vu ON vu.Vu_ID = pi.Pi_Vu_ID
     WHERE pr.Pr_Id = p_Pr_Id)
  SELECT v.Va_ID, rtrim(v.Va_Navn)::citext, ps.Ps_Prisen,
         CASE WHEN p_Avrund AND o.Pr_Avrunding IS NOT NULL THEN round(x.pris, -o.Pr_Avrunding) ELSE x.pris END,
         ps.Ps_ValutaPris,
         CASE WHEN p_Avrund AND o.Pr_Avrunding IS NOT NULL THEN round(x.valuta, -o.Pr_Avrunding) ELSE x.valuta END,
         CASE WHEN o.lokal IS NULL THEN o.d END,
         v.Va_KostPris,
         coalesce((SELECT s.Vg_SubRootId FROM vVareGruppeSubRoots s
                    JOIN Varegruppe g ON g.Vg_ID = s.Vg_SubRootId AND g.Vg_Hoved_Vg_ID IS NULL
                   WHERE s.Vg_Id = v.Va_Vg_ID LIMIT 1), v.Va_Vg_ID)
    FROM o
    JOIN Pris ps ON ps.Ps_Pi_ID = o.Pr_Pi_ID
    JOIN Vare v ON v.Va_ID = ps.Ps_Va_ID
    CROSS JOIN LATERAL (SELECT coalesce(o.lokal, ps.Ps_Prisen * o.g) AS pris,
                               CASE WHEN NOT dbo.PriskategoriErLokal(o.Pr_Pi_ID)
                                    THEN coalesce(o.valuta, ps.Ps_ValutaPris * o.g) END AS valuta) x
   WHERE v.Va_ID IN (SELECT u.Va_Id FROM dbo.VareFilterUtvalg(p_Filter) u)
   ORDER BY v.Va_ID
$$;

-- Brings the dynamic lines of an offer in step with its stored filter: new articles of the
-- filter come in, articles that left it go, and the remaining dynamic lines take the derived
-- prices. Lines added by hand are never touched. Returns the number of lines changed.
CREATE FUNCTION dbo.OppdaterDynamiskePristilbudlinjer(p_Pr_Id integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Pristilbud%ROWTYPE;
  v_Antall integer := 0;
  n integer;
BEGIN
  SELECT * INTO o FROM Pristilbud WHERE Pr_Id = p_Pr_Id FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF dbo.VareFilterTomt(o.Pr_DynamiskFilter) THEN
    DELETE FROM Pristilbudlinje WHERE Pl_Pr_Id = p_Pr_Id AND Pl_Dynamisk = 1;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
  END IF;
  CREATE TEMP TABLE IF NOT EXISTS tmpDynamiskPris (Va_Id citext PRIMARY KEY, Pris numeric, ValutaPris numeric, Rabatt numeric,
                                                  Kostpris numeric, Hoved_Vg_Id integer) ON COMMIT DROP;
  DELETE FROM tmpDynamiskPris;
  INSERT INTO tmpDynamiskPris
  SELECT d.Va_Id, d.Tilbudspris, d.Valutatilbudspris, d.Rabatt, d.Kostpris, d.Hoved_Vg_Id
    FROM dbo.PristilbudDynamiskePriser(p_Pr_Id, o.Pr_DynamiskFilter, o.Pr_Fast_Rabatt, o.Pr_FastPris, true) d;

  INSERT INTO Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris, Pl_ValutaPris, Pl_KostPris, Pl_FastRabattProsent,
                               Pl_Dynamisk, Pl_Hoved_Vg_ID, PL_MinLager, PL_InsDato, PL_InsBruker)
  SELECT p_Pr_Id, t.Va_Id, coalesce(t.Pris, 0), t.ValutaPris, t.Kostpris, t.Rabatt, 1, t.Hoved_Vg_Id, NULL,
         localtimestamp, GetCurrentUser()
    FROM tmpDynamiskPris t
   WHERE NOT EXISTS (SELECT 1 FROM Pristilbudlinje l WHERE l.Pl_Pr_Id = p_Pr_Id AND l.Pl_Va_Id = t.Va_Id);
  GET DIAGNOSTICS n = ROW_COUNT;
  v_Antall := v_Antall + n;
  DELETE FROM Pristilbudlinje l
   WHERE l.Pl_Pr_Id = p_Pr_Id AND l.Pl_Dynamisk = 1
     AND NOT EXISTS (SELECT 1 FROM tmpDynamiskPris t WHERE t.Va_Id = l.Pl_Va_Id);
  GET DIAGNOSTICS n = ROW_COUNT;
  v_Antall := v_Antall + n;
  UPDATE Pristilbudlinje l
     SET Pl_Pris = coalesce(t.Pris, 0), Pl_ValutaPris = t.ValutaPris, Pl_KostPris = t.Kostpris,
         Pl_FastRabattProsent = t.Rabatt, PL_UpdDato = localtimestamp, PL_UpdBruker = GetCurrentUser()
    FROM tmpDynamiskPris t
   WHERE l.Pl_Pr_Id = p_Pr_Id AND l.Pl_Dynamisk = 1 AND l.Pl_Va_Id = t.Va_Id
     AND (l.Pl_Pris IS DISTINCT FROM coalesce(t.Pris, 0) OR l.Pl_ValutaPris IS DISTINCT FROM t.ValutaPris
          OR l.Pl_KostPris IS DISTINCT FROM t.Kostpris OR l.Pl_FastRabattProsent IS DISTINCT FROM t.Rabatt);
  GET DIAGNOSTICS n = ROW_COUNT;
  DELETE FROM tmpDynamiskPris;
  RETURN v_Antall + n;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['vVareGruppeSubRoots', 'vVarekategoriSubRoots']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['VareFilterFelter()', 'VareFilterNode(jsonb,integer,jsonb)', 'VareFilterVerdi(jsonb,text,text,boolean)',
                    'VareFilterLikeTekst(text)', 'VareFilterSql(text)', 'VareFilterTomt(text)', 'VareFilterUtvalg(text)',
                    'PristilbudDynamiskePriser(integer,text,numeric,numeric,boolean)',
                    'OppdaterDynamiskePristilbudlinjer(integer)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
