-- What the send gives the demo shop's tills beyond its articles and prices: a finally
-- approved offer for every department that runs for years (the till's PRISTILBUD and
-- pristilbudlogg show it after a send), a time profile for the staff and a discount card.
INSERT INTO Pristilbud (Pr_Id, Pr_Navn, Pr_FraDato, Pr_TilDato, Pr_GjelderAlleAvd, Pr_Type, Pr_Pst_Id,
                        Pr_Beregningsmetode, Pr_Fast_Rabatt)
SELECT GetID('PR_ID'), 'Kassetilbud', timestamp '2024-01-01', timestamp '2099-12-31 23:59:59', 1, 0, 2, 0, 0;
INSERT INTO Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris)
SELECT p.Pr_Id, v.Va, v.Pris
  FROM Pristilbud p
 CROSS JOIN (VALUES ('100001'::citext, 349::numeric), ('100002', 349)) v(Va, Pris)
 WHERE p.Pr_Navn = 'Kassetilbud' AND EXISTS (SELECT 1 FROM Vare WHERE Va_ID = v.Va);

INSERT INTO PosTimeProfil (Pos_Tp_Id, Pos_Tp_Navn, Pos_Tp_Stemplingsregel) VALUES (1, 'Standard', 0)
  ON CONFLICT DO NOTHING;
INSERT INTO PosRabattkort (Pos_Ra_ID, Pos_Ra_Navn, Pos_Ra_GyldigTil, Pos_Ra_Rabatt, Pos_Ra_Aktiv)
VALUES ('RK-1000', 'Personalrabatt', timestamp '2099-12-31', 10, 1)
  ON CONFLICT DO NOTHING;
