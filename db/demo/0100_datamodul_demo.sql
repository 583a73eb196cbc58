-- A small shop: the settings row, the main department and a web-shop department, terms,
-- currencies, VAT codes, price categories, an employee, a few articles and customers.

INSERT INTO Spraak (Spr_ID, Spr_Navn) VALUES ('NO', 'Norsk'), ('SV', 'Svensk'), ('EN', 'Engelsk');
INSERT INTO Land (La_ID, La_Navn, La_EU) VALUES ('NO', 'Norge', 0), ('SE', 'Sverige', 1), ('DK', 'Danmark', 1);
INSERT INTO Fylke (Fy_La_Id, Fy_Nummer, Fy_Navn) VALUES ('NO', '03', 'Oslo'), ('NO', '46', 'Vestland');
INSERT INTO Poststed (Po_ID, Po_La_ID, Po_Navn) VALUES
  ('0150', 'NO', 'OSLO'), ('0250', 'NO', 'OSLO'), ('5003', 'NO', 'BERGEN'), ('9171', 'NO', 'LONGYEARBYEN'),
  ('11122', 'SE', 'STOCKHOLM');

INSERT INTO Valuta (Vu_ID, Vu_Navn, Vu_Kurs, Vu_Forhold, Vu_Aktiv) VALUES
  ('NOK', 'Norske kroner', 1, 1, 1),
  ('SEK', 'Svenske kroner', 98.50, 100, 1),
  ('EUR', 'Euro', 11.45, 1, 1),
  ('DKK', 'Danske kroner', 153.20, 100, 0);

INSERT INTO Mvakode (Mva_ID, Mva_Navn, Mva_Kode, Mva_Sats) VALUES
  (1, 'Høy sats', '3', 25), (2, 'Næringsmidler', '31', 15), (3, 'Fritatt', '5', 0);

INSERT INTO Profil (Pro_ID, Pro_Navn, Pro_La_Id, Pro_Spr_Id, Pro_Vu_ID) VALUES
  (1, 'Norge', 'NO', 'NO', 'NOK'), (2, 'Sverige', 'SE', 'SV', 'SEK');

INSERT INTO Forsendelsestype (Ft_ID, Ft_Navn) VALUES (1, 'Pakke'), (2, 'Pall');
INSERT INTO Betalingsbetingelse (Bb_ID, Bb_Navn, Bb_DagerKreditt) VALUES (1, 'Kontant', 0), (2, '14 dager netto', 14), (3, '30 dager netto', 30);
INSERT INTO BetalingsbetingelseSpraak (Bbs_Bb_ID, Bbs_Spr_Id, Bbs_Navn) VALUES (2, 'EN', '14 days net'), (3, 'EN', '30 days net');
INSERT INTO Leveringsbetingelse (Lb_ID, Lb_Navn, Lb_Ft_ID) VALUES (1, 'Fritt levert', 1), (2, 'Hentes', NULL);
INSERT INTO LeveringsbetingelseSpraak (Lbs_Lb_ID, Lbs_Spr_Id, Lbs_Navn) VALUES (1, 'EN', 'Delivered');

INSERT INTO Priskategori (Pi_ID, Pi_Navn, Pi_Vu_ID, Pi_InklMva, Pi_Sortering) VALUES
  (1, 'Utsalg', 'NOK', 1, 1), (2, 'Engros', 'NOK', 0, 2), (3, 'Sverige', 'SEK', 0, NULL);
INSERT INTO Prisgruppe (Pg_ID, Pg_Navn, Pg_Fargekode, Pg_Sortering) VALUES (1, 'Normal', 0, 1), (2, 'Tilbud', 255, 2);
INSERT INTO Kundegruppe (Kg_Id, Kg_Navn) VALUES (1, 'Forhandlere'), (2, 'Storkunder');
INSERT INTO Ordretype (Ort_ID, Ort_Navn, Ort_Kode) VALUES (1, 'Ordre', 'O'), (2, 'Tilbud', 'T'), (3, 'Direkteordre', 'D');
INSERT INTO OrdreTypeEx (Ortex_ID, Ortex_Navn) VALUES (1, 'Nettbutikk');
INSERT INTO Inkassoprofil (Inp_Id, Inp_Navn) VALUES (1, 'Standard');
INSERT INTO ButikkType (But_ID, But_Navn) VALUES (1, 'Butikk'), (2, 'Nettbutikk');
INSERT INTO Agent (Ag_ID, Ag_Navn) VALUES (1, 'Nordisk Agentur');
INSERT INTO Kontoplan (Kp_Id, Kp_Konto, Kp_Navn) VALUES (1, '3000', 'Salgsinntekt'), (2, '4000', 'Varekjøp');
INSERT INTO Prosjekt (Pkt_ID, Pkt_Kode, Pkt_Navn) VALUES (1, 'VÅR', 'Vårkampanje');
INSERT INTO Sesong (Ses_Id, Ses_Navn, Ses_DistribusjonFraDato, Ses_DistribusjonTilDato) VALUES
  (1, 'Vår', '2024-02-01', '2024-05-31 23:59:59'), (2, 'Høst', '2024-08-01', '2024-11-30 23:59:59');
INSERT INTO Stil (Sti_Id, Sti_Navn) VALUES (1, 'Klassisk');
INSERT INTO Prisrolle (Prr_Id, Prr_Navn) VALUES (1, 'Standard');
INSERT INTO ProduktAvvik (Pav_ID, Pav_Navn) VALUES (1, 'Skadet');
INSERT INTO ProduktAvvikHandling (Pavh_ID, Pavh_Navn) VALUES (1, 'Kasseres');
INSERT INTO Portotakst (Pt_Id, Pt_Navn, Pt_Vekt, Pt_Pris) VALUES (1, 'Inntil 5 kg', 5, 99);
INSERT INTO InternetKategori (Ikat_Id, Ikat_Navn) VALUES (1, 'Alle varer');
INSERT INTO Befrakter (Bfr_ID, Bfr_Navn) VALUES (1, 'Nordlig Frakt');
INSERT INTO Skipningssted (Ss_ID, Ss_Kode, Ss_Navn) VALUES (1, 'NOOSL', 'Oslo'), (2, 'SE', 'Sverige');
INSERT INTO Bransje (Br_Id, Br_Navn) VALUES (1, 'Interiør');
INSERT INTO Kampanje (Ka_ID, Ka_Navn) VALUES (1, 'Sommersalg');
INSERT INTO AttributtGruppe (Agr_ID, Agr_Navn) VALUES (1, 'Farge'), (2, 'Størrelse');
INSERT INTO Varekategori (Vk_Id, Vk_Navn) VALUES (0, 'Alle'), (1, 'Basis'), (2, 'Sesong');
INSERT INTO Varemerke (Vme_ID, Vme_Navn) VALUES (1, 'Ostrel');
INSERT INTO Leverandor (Le_ID, Le_Navn, Le_Bb_ID, Le_Lb_ID, Le_Post_La_Id, Le_Vu_ID) VALUES
  (1, 'Nordisk Import AS', 3, 1, 'NO', 'NOK'), (2, 'Svensk Design AB', 3, 1, 'SE', 'SEK');

-- Departments: the main store 1000 and the web shop 1001; customers from 10001.
INSERT INTO Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Po_ID, Ku_La_ID, Ku_Type, Ku_Pro_ID, Ku_Pi_ID, Ku_MvaBeregnes, Ku_Epost) VALUES
  (1000, 'Ostrel Demo AS', 'Hovedlageret', '0150', 'NO', 2, 1, 1, 1, 'post@example.no'),
  (1001, 'Ostrel Demo AS', 'Nettbutikken', '0250', 'NO', 2, 1, 1, 1, 'nett@example.no'),
  (10001, 'Kari Nordmann', 'Storgata 1', '5003', 'NO', 0, 1, 1, 1, 'kari@example.no'),
  (10002, 'Butikk Bergen AS', 'Torget 2', '5003', 'NO', 1, 1, 2, 1, 'innkjop@example.no'),
  (10003, 'Svalbard Handel AS', 'Vei 200', '9171', 'NO', 1, 1, 2, 0, NULL),
  (10004, 'Stockholms Inredning AB', 'Gatan 3', '11122', 'SE', 1, 2, 3, 0, NULL);
INSERT INTO Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn, Ik_Sortering, Ik_MvaSats) VALUES
  (1000, 1, 'Ostrel Oslo', NULL, 25), (1001, 2, 'Ostrel nettbutikk', NULL, 25);
INSERT INTO KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) VALUES
  (10001, 1000, 'OWN'), (10002, 1000, 'OWN'), (10003, 1000, 'OWN'), (10004, 1001, 'OWN'),
  (1000, 1000, 'INV'), (1001, 1000, 'INV');
INSERT INTO KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_Id) VALUES (10002, 1), (10003, 1);

INSERT INTO Ansatt (An_ID, An_Navn, An_Bruker_ID, An_Ik_Ku_ID, An_Aktiv) VALUES
  ('ADM', 'Administrator', 'postgres', 1000, 1), ('KN', 'Kjell Nilsen', 'kjell', 1000, 1);
INSERT INTO Standardverdi (Sv_An_ID, Sv_Kundetype, Sv_Ort_ID) VALUES ('ADM', 1, 1);
INSERT INTO InternkundeAnsatt (Ika_ID, Ika_Ik_Ku_ID, Ika_Navn, Ika_Aktiv, Ika_Pi_ID) VALUES (1, 1000, 'Kasse Oslo', 1, 1);

-- Articles with prices.
INSERT INTO Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID, Vg_Mva_ID, Vg_NesteVa_Id) VALUES
  (10, 'Interiør', NULL, 1, 1000), (11, 'Puter', 10, 1, 100), (20, 'Mat', NULL, 2, 500);
INSERT INTO VaregruppeLandMva (Vgla_Vg_Id, Vgla_La_Id, Vgla_Mva_Id) VALUES (11, 'SE', 3), (10, 'SE', 3), (20, 'SE', 3);
INSERT INTO Rabattmatrise (Rm_Vg_ID, Rm_Kg_Id, Rm_Fra, Rm_Til, Rm_Rabatt) VALUES
  (11, 1, 0, 9.99, 5), (11, 1, 10, 999999, 10);
INSERT INTO Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID, Va_Enhet, Va_KostPris, Va_PrisInn, Va_Pg_ID, Va_Vk_Id, Va_Prislapp, Va_MengdePrKartong) VALUES
  ('100001', 'Pute lin grå', 11, 1, 'stk', 120, 120, 1, 1, 1, 12),
  ('100002', 'Pute lin blå', 11, 1, 'stk', 120, 120, 1, 1, 1, 12),
  ('100010', 'Pledd ull', 10, 2, 'stk', 350, 32, 1, 2, 1, 6),
  ('200001', 'Kaffe 500 g', 20, 1, 'pk', 45, 45, 2, 1, 0, 24);
INSERT INTO VareDimensjoner (Vd_Va_ID, Vd_h, Vd_b, Vd_l, Vd_h_kartong, Vd_b_kartong, Vd_l_kartong) VALUES
  ('100001', 10, 45, 45, 40, 50, 50), ('100010', 5, 30, 40, NULL, NULL, NULL);
INSERT INTO Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) VALUES
  ('7070000100017', '100001', 'EAN'), ('L-4711', '100001', 'LEVNR'), ('7070000100024', '100002', 'EAN');
INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris) VALUES
  ('100001', 1, 399, NULL), ('100001', 2, 199, NULL), ('100001', 3, 210, 215),
  ('100002', 1, 399, NULL), ('100002', 2, 199, NULL),
  ('100010', 1, 1249, NULL), ('100010', 2, 620, NULL), ('100010', 3, 650, 660),
  ('200001', 1, 79.90, NULL), ('200001', 2, 52, NULL);

INSERT INTO ReolType (Ret_ID, Ret_Navn) VALUES (1, 'Pallreol'), (2, 'Hylle');
INSERT INTO Reoler (Ro_ID, Ro_Ik_Ku_ID, Ro_Ret_ID) VALUES ('A01', 1000, 1), ('B01', 1000, 2);
INSERT INTO VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID) VALUES ('A01', 1000, '100001'), ('B01', 1000, '100010');

-- The settings row.
INSERT INTO Innstillinger (In_ID, In_Firmanavn, In_FirmaAdresse1, In_Postnummer, In_Poststed, In_Telefon,
                           In_Foretaksnummer, In_Hoved_Ik_Ku_ID, In_Postordre_Ik_Ku_ID, In_Lokal_Vu_ID,
                           In_Va_Id_Mask, In_Mvasats, In_InstallasjonNavn, In_VeilPris_Pi_Id, In_Internett_Pi_Id,
                           In_Apos_Or_Status_Import, In_EanStamme, In_Pro_ID)
VALUES (1, 'Ostrel Demo AS', 'Storgata 1', '0150', 'OSLO', '22 00 00 00',
        '999999999', 1000, 1001, 'NOK',
        '', 25, 'DEMO', 1, 1,
        0, '7070000', 1);
INSERT INTO SpesialInnstillinger (Sin_ID, Sin_ReadOnly_On_RemoteUpdates, Sin_IntegratedCustomsTariff) VALUES (1, 0, 0);

-- An open order of the web shop.
INSERT INTO Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats) VALUES
  (1, 10002, 1000, 2, 'NOK', 1, 0, 25);
INSERT INTO Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) VALUES
  (1, 1, '100001', 4, 0, 199, 5), (2, 1, '100010', 1, 0, 620, 0);
SELECT SjekkLedigID();
