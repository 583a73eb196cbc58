-- The newest till receipt of demo customer 11004 carries a return reason, a line reason, an
-- extra staff card in its settlement and the customer's signature (a small JPEG drawn for
-- the demo), so the receipt journal shows them all.
INSERT INTO PosGrunnType (POS_GT_ID, POS_GT_NAVN) VALUES (900, 'Retur') ON CONFLICT DO NOTHING;
INSERT INTO PosGrunn (Pos_Gr_Id, Pos_Gr_Gt_Id, Pos_Gr_Navn) VALUES (900, 900, 'Feil størrelse'), (901, 900, 'Ombestemt seg')
ON CONFLICT DO NOTHING;
INSERT INTO PosSignaturType (Pos_Sit_ID, Pos_Sit_Navn) VALUES (900, 'Kundens signatur') ON CONFLICT DO NOTHING;
INSERT INTO PosSignatur (Pos_Si_ID, Pos_Si_Ik_Ku_ID, Pos_Si_Kassenummer, Pos_Si_Bilde)
VALUES (900, 1000, '1', decode('ffd8ffe000104a46494600010100000100010000ffdb0043000d090a0b0a080d0b0a0b0e0e0d0f13201513121213271c1e17202e2931302e292d2c333a4a3e333646372c2d405741464c4e525352323e5a615a50604a51524fffc0000b080014003c01011100ffc4001b00000202030100000000000000000000000006040501020307ffc4002a10000103030303040105000000000000000102030400051106213113416112515271143381a1d1f0ffda0008010100003f00f4ea2a35c27c5b641766cd752d30d0ca947fdb9f14b49d7052d2664ad3f7462dabc14ca2d8384fc9491c0f393e299604f87728899506436fb2ae16839fd8fb1f06aa63eb4d3b22e0ec24dc9a43ada8a72e6528511f151d8efe77ed57e082010720f04514b1a8ae9719176634ed81c4b32dc47564ca527d5f8cd67b0eea3fd7be4723a6eff030eda3544a75cc654d5c07550b3f7ca47d0ac274ede2f33987b564b86ec58caf5b70a2255d35afb29655b9fae3f9cb69008c11b52d4cd0b6193216f218762977f55119d2da1c1ec5236c7d62ac8e9eb31b6376d55b63aa2343086d48cfa7c8277cf9e6a94e91996acb9a56f2fc319c88920f5583e06774e7b9dcd305a17725c049bc351db96090a0c2894119d88cf19f6a961080e17021216a00156372070335b51451451457ffd9', 'hex'))
ON CONFLICT DO NOTHING;

UPDATE Posordre SET Pos_Or_Op_Id = coalesce(Pos_Or_Op_Id, 900), Pos_Or_Ika_Id = coalesce(Pos_Or_Ika_Id, '1')
 WHERE Pos_Id = (SELECT max(Pos_Id) FROM Posordre WHERE Pos_Or_Ku_Id = 11004 AND Pos_Id >= 900);
INSERT INTO PosEkstraAnsattOppgjor (Pos_Eao_Id, Pos_Eao_Ik_Ku_ID, Pos_Eao_KasseNr, Pos_Eao_Op_Id, Pos_Eao_Ika_Id, Pos_Eao_Navn, Pos_Eao_Tidspunkt)
SELECT 900, o.Pos_Or_Ik_Ku_Id, o.Pos_Or_KasseNr, o.Pos_Or_Op_Id, o.Pos_Or_Ika_Id, 'Ekstrakort 1', o.Pos_Or_Tidspunkt
  FROM Posordre o WHERE o.Pos_Id = (SELECT max(Pos_Id) FROM Posordre WHERE Pos_Or_Ku_Id = 11004 AND Pos_Id >= 900)
ON CONFLICT DO NOTHING;
INSERT INTO PosOrdreGrunn (Pos_Og_Pos_Id, Pos_Og_Gr_Id)
SELECT max(Pos_Id), 900 FROM Posordre WHERE Pos_Or_Ku_Id = 11004 AND Pos_Id >= 900 HAVING max(Pos_Id) IS NOT NULL
ON CONFLICT DO NOTHING;
INSERT INTO PosOrdrelinjeGrunn (Pos_Olg_Pos_Id, Pos_Olg_Ol_Id, Pos_Olg_Gr_Id)
SELECT l.Pos_Ol_Pos_Id, l.Pos_Ol_Id, 901 FROM PosOrdrelinje l
 WHERE l.Pos_Ol_Pos_Id = (SELECT max(Pos_Id) FROM Posordre WHERE Pos_Or_Ku_Id = 11004 AND Pos_Id >= 900)
ON CONFLICT DO NOTHING;
INSERT INTO PosOrdreSignatur (Pos_Orsi_Or_Id, Pos_Orsi_Or_Ik_Ku_ID, Pos_Orsi_Or_KasseNr, Pos_Orsi_Si_ID, Pos_Orsi_Sit_ID)
SELECT o.Pos_Id, 1000, '1', 900, 900
  FROM Posordre o WHERE o.Pos_Id = (SELECT max(Pos_Id) FROM Posordre WHERE Pos_Or_Ku_Id = 11004 AND Pos_Id >= 900)
   AND o.Pos_Or_Ik_Ku_Id = 1000
ON CONFLICT DO NOTHING;
