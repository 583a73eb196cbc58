-- The demo suppliers have the main department's profile, as a supplier made on the card gets
-- it, so that each of them can be saved on the card as it stands.
UPDATE Leverandor l SET Le_Pro_ID = k.Ku_Pro_ID
  FROM Innstillinger i JOIN Kunde k ON k.Ku_ID = i.In_Hoved_Ik_Ku_ID
 WHERE l.Le_Pro_ID IS NULL;
