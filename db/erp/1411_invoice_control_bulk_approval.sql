-- "Godkjenn Fakturaer uten avvik" of the search catalogue: the received invoices among the
-- given ones whose amounts show no deviation (within half a krone) are approved together, in
-- one statement, as the single approval does it: the status is written only here, never by
-- the users' own UPDATE. An invoice transferred to accounting (16 and on) is left as it is.
CREATE FUNCTION dbo.GodkjennFakturakontrollerUtenAvvik(p_Ids integer[]) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE Fakturakontrollhode h
     SET Fkh_Status = h.Fkh_Status | 8, Fkh_UpdBruker = dbo.GetCurrentUser(), Fkh_UpdDato = localtimestamp
   WHERE h.Fkh_Id = ANY (p_Ids) AND h.Fkh_Status & 2 = 2 AND h.Fkh_Status & 8 = 0 AND h.Fkh_Status < 16
     AND abs(h.Fkh_FakturaTotal - coalesce(h.Fkh_SumMva, 0) - coalesce(h.Fkh_Gebyr, 0) - coalesce(h.Fkh_Frakt, 0)
             - coalesce(h.Fkh_LevertTotal, 0)) < 0.5;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'GodkjennFakturakontrollerUtenAvvik(integer[])', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

-- Rows that belong to a customer or a department move with its new number: consents with the
-- customer, the tills' complaints with the department.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('kundesamtykke', 'ksa_ku_id', 'flytt', 'samtykker'),
  ('posreklamasjon', 'pos_rek_ik_ku_id', 'avdeling', 'reklamasjoner'),
  ('posreklamasjonlinje', 'pos_rekl_rek_ik_ku_id', 'avdeling', 'reklamasjoner'),
  ('ordrelinjereklamasjon', 'olr_rekl_rek_ik_ku_id', 'avdeling', 'reklamasjoner');
