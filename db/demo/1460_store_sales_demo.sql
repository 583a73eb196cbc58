-- Store sales of the demo shop's two departments over three days of January 2025, cost of
-- goods included, one day's gift cards among them; none of it posted to accounting yet.
INSERT INTO Butikksalg (Bu_Ik_Ku_Id, Bu_Va_Id, Bu_Dato, Bu_Antall, Bu_Omsetning, Bu_Kostpris)
SELECT d.avd, v.va, date '2025-01-06' + n, 2 + n, (2 + n) * v.pris, (2 + n) * v.kost
  FROM (VALUES (1000), (1001)) d(avd),
       (VALUES ('100001', 249.00, 120.00), ('100010', 699.00, 350.00), ('200001', 89.00, 45.00)) v(va, pris, kost),
       generate_series(0, 2) n;
