-- The purchase orders of the earlier demo files were made before orders had their currency,
-- terms, ordering department and rate. They get what a new order gets on the window: the
-- supplier's currency and terms, the main department as the one who orders, and the
-- currency's rate, so that each of them can be saved on the window as it stands. Not a change
-- a user made: the header's change log is left out.
ALTER TABLE Bestilling DISABLE TRIGGER Bestilling_LoggEndring;
UPDATE Bestilling b
   SET Be_Vu_ID = coalesce(b.Be_Vu_ID, l.Le_Vu_ID, i.In_Lokal_Vu_ID, 'NOK'),
       Be_Bb_ID = coalesce(b.Be_Bb_ID, l.Le_Bb_ID, (SELECT min(Bb_ID) FROM Betalingsbetingelse)),
       Be_Lb_ID = coalesce(b.Be_Lb_ID, l.Le_Lb_ID, (SELECT min(Lb_ID) FROM Leveringsbetingelse)),
       Be_Eier_Ik_Ku_ID = coalesce(b.Be_Eier_Ik_Ku_ID, i.In_Hoved_Ik_Ku_ID)
  FROM Innstillinger i, Leverandor l
 WHERE l.Le_ID = b.Be_Le_ID
   AND (b.Be_Vu_ID IS NULL OR b.Be_Bb_ID IS NULL OR b.Be_Lb_ID IS NULL OR b.Be_Eier_Ik_Ku_ID IS NULL);
UPDATE Bestilling b SET Be_Vu_Kurs = v.Vu_Kurs
  FROM Valuta v
 WHERE v.Vu_ID = b.Be_Vu_ID AND b.Be_Vu_Kurs IS NULL;
ALTER TABLE Bestilling ENABLE TRIGGER Bestilling_LoggEndring;
