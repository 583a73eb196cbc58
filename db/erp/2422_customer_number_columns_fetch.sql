-- Where the till fetch keeps a department or customer number: the hours from the tills, the
-- transfer log, the import tables' batches (a department's rows move with its new number) and
-- the customer a till line was sold against (moves to the customer it is merged into).
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('postimer', 'pt_ik_ku_id', 'avdeling', 'timer fra kasse'),
  ('postimerprkode', 'ptk_ik_ku_id', 'avdeling', 'timer fra kasse'),
  ('dts_logg', 'dl_ik_ku_id', 'avdeling', 'overføringslogg fra kasse'),
  ('posordrelinje', 'pos_ol_ostrel_ku_id', 'flytt', 'kassesalg')
ON CONFLICT DO NOTHING;

INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
SELECT c.relname, a.attname, CASE WHEN a.attname ~ 'ik_ku_id$' THEN 'avdeling' ELSE 'flytt' END, 'kasseimport'
  FROM pg_attribute a
  JOIN pg_class c ON c.oid = a.attrelid
 WHERE c.relnamespace = 'dbo'::regnamespace AND c.relkind = 'r' AND c.relname ~* '^temp_.*_import$'
   AND a.attnum > 0 AND NOT a.attisdropped AND a.attname ~ 'ku_id$'
ON CONFLICT DO NOTHING;
