-- Rows the programs rely on in every ERP database.

-- Counters of the keys the shared registers and the error log take from GetID.
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES
  ('Fg_ID', 1), ('Pkt_ID', 1), ('But_ID', 1), ('Bfr_ID', 1), ('Ss_ID', 1), ('Vme_ID', 1), ('Fo_ID', 1)
ON CONFLICT DO NOTHING;

-- Relation types between customers that the system itself uses.
INSERT INTO KundeRelasjonType (Krt_ID, Krt_Beskrivelse) VALUES
  ('HQ', 'Hovedkontor og fakturamottaker'),
  ('OWN', 'Eier (avdeling)'),
  ('INV', 'Lager (avdeling)')
ON CONFLICT DO NOTHING;
