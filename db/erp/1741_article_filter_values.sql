-- The values an article-filter field picks from, as its editor lists them: the rows of the
-- field's register (Oppslag of VareFilterFelter), the groups for the article group by id, and
-- yes and no for the yes/no fields. No rows for a field typed as free text.
CREATE FUNCTION dbo.VareFilterVerdier(p_Felt text)
RETURNS TABLE (Id integer, Navn text)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH felt AS (
    SELECT f.Navn, f.Verditype, f.Oppslag FROM VareFilterFelter() f WHERE f.Navn = p_Felt
  )
  SELECT v.Id, v.Navn FROM (
    SELECT av.Av_Id AS Id, av.Av_Navn::text AS Navn, av.Av_Sortering AS s
      FROM felt JOIN AttributtVerdi av ON felt.Oppslag = 'AttributtVerdi'
                                      AND 'Attributt_' || av.Av_A_Id = felt.Navn
    UNION ALL
    SELECT l.Le_ID, l.Le_Navn::text, NULL FROM felt JOIN Leverandor l ON felt.Oppslag = 'Leverandor'
    UNION ALL
    SELECT m.Vme_ID, m.Vme_Navn::text, NULL FROM felt JOIN Varemerke m ON felt.Oppslag = 'Varemerke'
    UNION ALL
    SELECT g.Pg_ID, g.Pg_Navn::text, g.Pg_ID FROM felt JOIN Prisgruppe g ON felt.Oppslag = 'Prisgruppe'
    UNION ALL
    SELECT s.Ses_Id, s.Ses_Navn::text, s.Ses_Id FROM felt JOIN Sesong s ON felt.Oppslag = 'Sesong'
    UNION ALL
    SELECT s.Sti_Id, s.Sti_Navn::text, s.Sti_Id FROM felt JOIN Stil s ON felt.Oppslag = 'Stil'
    UNION ALL
    SELECT t.Id, t.Navn, t.Id FROM felt
      CROSS JOIN (VALUES (0, 'A Vare'), (1, 'B Vare'), (2, 'C Vare')) t(Id, Navn) WHERE felt.Oppslag = 'Varetype'
    UNION ALL
    SELECT m.Ma_ID, m.Ma_Navn::text, NULL FROM felt JOIN Marked m ON felt.Oppslag = 'Marked'
    UNION ALL
    SELECT g.Vg_ID, g.Vg_Navn::text, NULL FROM felt JOIN Varegruppe g ON felt.Navn = 'VareGruppeId_Va_Vg_Id'
    UNION ALL
    SELECT t.Id, t.Navn, -t.Id FROM felt
      CROSS JOIN (VALUES (1, 'Ja'), (0, 'Nei')) t(Id, Navn) WHERE felt.Verditype = 'boolean'
  ) v
  ORDER BY v.s NULLS LAST, v.Navn, v.Id
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'VareFilterVerdier(text)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
