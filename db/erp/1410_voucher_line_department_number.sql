-- A department's number moves with the department into the voucher lines of its postings, so
-- that a number change of a department is not refused for a column it does not know.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('bilagslinje', 'bil_ik_ku_id', 'avdeling', 'bilagslinjer');
