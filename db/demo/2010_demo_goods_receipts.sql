-- Goods receipt in the demo shop: the deviations a receipt and its lines can be marked with,
-- and a purchase order in euro sent to a supplier and not yet received, to register and
-- control a receipt on.
INSERT INTO MottakskontrollAvvik (Mka_ID, Mka_Navn) VALUES
  (1, 'Pakkseddel mangler'), (2, 'Container ikke sortert'), (3, 'Skadet emballasje'), (4, 'Feil merking av eske')
ON CONFLICT DO NOTHING;
INSERT INTO BestillingslinjedetaljAvvik (Blda_ID, Blda_Navn) VALUES
  (1, 'For få'), (2, 'For mange'), (3, 'Skadet'), (4, 'Feil vare')
ON CONFLICT DO NOTHING;

DO $$
DECLARE
  v_Be integer := dbo.GetID('BE_ID');
BEGIN
  INSERT INTO Bestilling (Be_ID, Be_Dato, Be_Le_ID, Be_Status, Be_InsDato, Be_An_Id, Be_Ik_Ku_Id, Be_Vu_ID, Be_Vu_Kurs)
  VALUES (v_Be, timestamp '2024-01-08 10:00', 1, 1, timestamp '2024-01-08 10:00', 'ADM', 1000, 'EUR', 11.45);
  INSERT INTO Bestillingslinje (Bl_ID, Bl_Be_ID, Bl_Va_ID, Bl_Antall, Bl_Bestilt, Bl_Levert, Bl_Pris, Bl_Status, Bl_Enhet)
  SELECT dbo.GetID('BL_ID'), v_Be, v.Va_ID, 12, 12, 0, 4.5, 1, v.Va_Enhet
    FROM (SELECT Va_ID, Va_Enhet FROM Vare WHERE Va_Le_ID = 1 ORDER BY Va_ID LIMIT 3) v;
END
$$;
