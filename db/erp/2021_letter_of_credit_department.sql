-- A letter of credit belongs to the receiving department it was granted for: a new number of
-- the department takes its letters of credit along.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('remburs', 'rem_ik_ku_id', 'avdeling', 'remburser')
ON CONFLICT DO NOTHING;
