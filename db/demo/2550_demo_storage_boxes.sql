-- Storage boxes of the main warehouse: one on shelf A02 with two cushions, one on B02 with the
-- blanket, and two empty boxes that stand nowhere yet.
INSERT INTO LagerKasse (Lak_Id, Lak_Ro_Id, Lak_Ro_Ik_Ku_Id) VALUES
  ('K0001', 'A02', 1000), ('K0002', 'B02', 1000), ('K0003', NULL, NULL), ('K0004', NULL, NULL);
INSERT INTO VareLagerKasse (Valak_Lak_Id, Valak_Va_Id) VALUES
  ('K0001', '100001'), ('K0001', '100002'), ('K0002', '100010');
