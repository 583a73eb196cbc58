-- Where the tills' data, the till synchronisation and the stock counts keep a department or
-- customer number: a department's rows move with its new number; a customer's discount card
-- moves to the customer it is merged into.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('kassepassordutlevering', 'kpu_ik_ku_id', 'avdeling', 'kassepassord utlevert'),
  ('possalgpravdprdagprvare', 'pos_avddagvare_ik_ku_id', 'avdeling', 'butikksalg'),
  ('possalgprdag', 'pos_dag_ik_ku_id', 'avdeling', 'butikksalg'),
  ('postimesalgoppgjor', 'pto_ik_ku_id', 'avdeling', 'timesalg'),
  ('timesalg', 'ts_ik_ku_id', 'avdeling', 'timesalg'),
  ('vareeksportsesjon', 'ves_ikk_ik_ku_id', 'avdeling', 'vareoverføringer til kasse'),
  ('varetelling', 'vt_ik_ku_id', 'avdeling', 'varetellinger'),
  ('varetellingkasseoppgjor', 'vko_ik_ku_id', 'avdeling', 'varetellinger'),
  ('vessikordrehode', 'nh_ku_id', 'avdeling', 'varetellinger fra kasse'),
  ('posrabattkort', 'pos_ra_ku_id', 'flytt', 'rabattkort');
