-- Web-shop article types, one of them ticked on an article.
INSERT INTO InternetVaretype (Ivt_Id, Ivt_Navn) VALUES (1, 'Nyhet'), (2, 'Tilbud'), (3, 'Kun på nett');
INSERT INTO InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id) VALUES ('100001', 1);
