-- Goods receipt in the demo shop: the deviations a receipt and its lines can be marked with.
INSERT INTO MottakskontrollAvvik (Mka_ID, Mka_Navn) VALUES
  (1, 'Pakkseddel mangler'), (2, 'Container ikke sortert'), (3, 'Skadet emballasje'), (4, 'Feil merking av eske')
ON CONFLICT DO NOTHING;
INSERT INTO BestillingslinjedetaljAvvik (Blda_ID, Blda_Navn) VALUES
  (1, 'For få'), (2, 'For mange'), (3, 'Skadet'), (4, 'Feil vare')
ON CONFLICT DO NOTHING;
