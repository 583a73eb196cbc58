-- A campaign with two customers, an agreement type with a bonus on the first article group and
-- an agreement that the firm 10002 has as main agreement, and till receipts of the main store
-- on which the internet customer 11004 and the firm 11005 were the end customers, paid by card and in cash.
INSERT INTO Kampanje (Ka_ID, Ka_Beskrivelse, Ka_Start, Ka_Slutt, Ka_Aktiv, Ka_Kostnader, Ka_Info)
VALUES (GetID('KA_ID'), 'Vårkampanje', date_trunc('year', localtimestamp) + interval '2 months',
        date_trunc('year', localtimestamp) + interval '3 months' - interval '1 day', 1, 2500, 'Katalog og e-post');
INSERT INTO KampanjeLinje (Kal_Ka_ID, Kal_Ku_ID)
SELECT max(Ka_ID), k FROM Kampanje, unnest(ARRAY[10001, 10002]) k GROUP BY k;
INSERT INTO KampanjeReferer (Kre_Referer, Kre_Ka_Id, Kre_Eksakt)
SELECT 'nyhetsbrev-var', max(Ka_ID), 1 FROM Kampanje;

INSERT INTO KundeAvtaleType (Kavt_Navn, Kavt_Status) VALUES ('Bonusavtale', 0);
INSERT INTO KundeAvtaleTypeVaregruppe (Kavtvg_Kavt_ID, Kavtvg_Vg_Id, Kavtvg_BonusProsent)
SELECT (SELECT max(Kavt_Id) FROM KundeAvtaleType), min(Vg_ID), 2.5 FROM Varegruppe;
INSERT INTO KundeAvtale (Kav_Kavt_Id, Kav_Navn, Kav_Beskrivelse, Kav_FraDato, Kav_Status)
SELECT max(Kavt_Id), 'Bedriftsavtale Bergen', 'Bonus på første varegruppe', date_trunc('year', localtimestamp), 0
  FROM KundeAvtaleType;
INSERT INTO KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID, Kak_FraDato)
SELECT max(Kav_Id), 10002, date_trunc('year', localtimestamp) FROM KundeAvtale;

INSERT INTO PosBetalingsform (Pos_Bf_Id, Pos_Bf_Navn) VALUES (1, 'Kontant'), (2, 'Bankkort') ON CONFLICT DO NOTHING;
INSERT INTO Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Tidspunkt, Pos_Or_TidspunktFerdig, Pos_Or_Status, Pos_Or_Ku_Id)
SELECT coalesce((SELECT max(Pos_Id) FROM Posordre), 0) + n, 1000, '1',
       date_trunc('day', localtimestamp) - (n || ' days')::interval + interval '10 hours',
       date_trunc('day', localtimestamp) - (n || ' days')::interval + interval '10 hours 3 minutes',
       CASE WHEN n = 3 THEN 1 ELSE 0 END, CASE WHEN n = 2 THEN 11005 ELSE 11004 END
  FROM generate_series(1, 3) n;
INSERT INTO PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt, Pos_Ol_Mvasats)
SELECT o.Pos_Id, 1, v.Va_ID, 2, 149, 0, 25
  FROM Posordre o, (SELECT min(Va_ID) AS Va_ID FROM Vare) v
 WHERE o.Pos_Or_Ku_Id IN (11004, 11005) AND NOT EXISTS (SELECT 1 FROM PosOrdrelinje l WHERE l.Pos_Ol_Pos_Id = o.Pos_Id);
INSERT INTO PosBetaling (Pos_Bet_Pos_Id, Pos_Bet_Id, Pos_Bet_Bf_Id, Pos_Bet_Beloep)
SELECT o.Pos_Id, 1, CASE WHEN o.Pos_Or_Ku_Id = 11005 THEN 2 ELSE 1 END, 298
  FROM Posordre o
 WHERE o.Pos_Or_Ku_Id IN (11004, 11005) AND NOT EXISTS (SELECT 1 FROM PosBetaling b WHERE b.Pos_Bet_Pos_Id = o.Pos_Id);
