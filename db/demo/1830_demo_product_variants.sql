-- A product sold in colours and sizes: the cushion "Pute fløyel" in grønn and rosa, 40x40, 50x50
-- and 60x60, so the order window's size and colour matrix and the price labels with product,
-- colour and size have something to act on.

INSERT INTO Attributt (A_Id, A_Navn) VALUES (30, 'Farge'), (31, 'Størrelse') ON CONFLICT DO NOTHING;
INSERT INTO AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_VarenrTekst, Av_Sortering) VALUES
  (301, 30, 'Grønn', 'GN', 1), (302, 30, 'Rosa', 'RS', 2),
  (303, 31, '40x40', '40', 1), (304, 31, '50x50', '50', 2), (305, 31, '60x60', '60', 3)
ON CONFLICT DO NOTHING;
INSERT INTO AttributtGruppe (Agr_ID, Agr_Navn) VALUES (30, 'Puter i farger og størrelser') ON CONFLICT DO NOTHING;
INSERT INTO AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_VarenrPrioritet, Agm_Type, Agm_Varenavn, Agm_Paakrevd)
VALUES (30, 30, 1, 0, 1, 1), (30, 31, 2, 1, 1, 1)
ON CONFLICT DO NOTHING;

INSERT INTO Produkt (P_Id, P_Navn, P_Default_Va_Id, P_Agr_Id) VALUES ('FLOYELPUTE', 'Pute fløyel', '100101', 30)
ON CONFLICT DO NOTHING;

CREATE TEMP TABLE demo_variant (id citext, farge integer, storrelse integer, ean citext, antall numeric);
INSERT INTO demo_variant VALUES
  ('100101', 301, 303, '7070000300113', 6), ('100102', 301, 304, '7070000300120', 10), ('100103', 301, 305, '7070000300137', 4),
  ('100104', 302, 303, '7070000300144', 3), ('100105', 302, 304, '7070000300151', 8), ('100106', 302, 305, '7070000300168', 0);

-- The terms and currency of the demo's other cushions.
INSERT INTO Vare (Va_ID, Va_Navn, Va_P_ID, Va_Vg_ID, Va_Le_ID, Va_Enhet, Va_KostPris, Va_PrisInn, Va_Pg_ID, Va_Vk_Id,
                  Va_Prislapp, Va_VarenrTekst_Farge, Va_VarenrTekst_Storrelse, Va_Vu_ID, Va_Bb_ID, Va_Lb_ID)
SELECT d.id, 'Pute fløyel ' || lower(f.Av_Navn) || ' ' || s.Av_Navn, 'FLOYELPUTE', 11, m.Va_Le_ID, 'stk', 140, 140, 1, 1, 1,
       f.Av_VarenrTekst, s.Av_VarenrTekst, m.Va_Vu_ID, m.Va_Bb_ID, m.Va_Lb_ID
  FROM demo_variant d JOIN AttributtVerdi f ON f.Av_Id = d.farge JOIN AttributtVerdi s ON s.Av_Id = d.storrelse
  JOIN Vare m ON m.Va_ID = '100001'
ON CONFLICT DO NOTHING;

INSERT INTO VareAttributt (Vat_Va_Id, Vat_Av_Id)
SELECT d.id, a.av FROM demo_variant d CROSS JOIN LATERAL (VALUES (d.farge), (d.storrelse)) a(av)
 WHERE NOT EXISTS (SELECT 1 FROM VareAttributt x WHERE x.Vat_Va_Id = d.id);

INSERT INTO Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) SELECT d.ean, d.id, 'EAN' FROM demo_variant d ON CONFLICT DO NOTHING;

INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris)
SELECT d.id, p.pi, p.pris, p.valuta
  FROM demo_variant d
  CROSS JOIN (VALUES (1, 499::numeric, NULL::numeric), (2, 250, NULL), (3, 260, 270)) p(pi, pris, valuta)
ON CONFLICT DO NOTHING;

INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
SELECT d.id, 1000, d.antall FROM demo_variant d
ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO NOTHING;

DROP TABLE demo_variant;

-- Price labels print the retail price first, then the trade and the Swedish price.
UPDATE Innstillinger SET In_VeilPris2_Pi_ID = coalesce(In_VeilPris2_Pi_ID, 1);
UPDATE Prislappinnstillinger
   SET Pli_Pris1_Pi_ID = coalesce(Pli_Pris1_Pi_ID, 1), Pli_Pris2_Pi_ID = coalesce(Pli_Pris2_Pi_ID, 2),
       Pli_Pris3_Pi_ID = coalesce(Pli_Pris3_Pi_ID, 3);

SELECT SjekkLedigID();
