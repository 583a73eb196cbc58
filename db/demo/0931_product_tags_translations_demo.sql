-- Product tags and an article's name in two more languages.
INSERT INTO ProduktTagg (Pt_Id, Pt_Navn) VALUES (1, 'Bestselger'), (2, 'Miljøvalg'), (3, 'Sesong');
INSERT INTO VareSpraak (Vas_Va_Id, Vas_Spr_Id, Vas_Navn) VALUES ('100010', 'EN', 'Wool throw'), ('100010', 'SV', 'Pläd ull');
