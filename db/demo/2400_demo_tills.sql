-- The demo shop's department 1000 runs the till program on tills 11 and 12. Their databases
-- stand on the shop's own server, named after the shop's database, and ostreldb --demo makes
-- them (as ostreldb --till would) and writes the server it used into Ikk_Server. They are
-- reached with the trusted login over the local socket ("(local)"), which a server set up
-- as scripts/start-db.sh does lets the account in without a password.
INSERT INTO KasseType (Kt_Id, Kt_Navn)
SELECT coalesce(max(Kt_Id), 0) + 1, 'OstrelPOS' FROM KasseType
HAVING NOT EXISTS (SELECT 1 FROM KasseType WHERE Kt_Navn LIKE '%OstrelPOS%');

UPDATE InternkundeKasse
   SET Ikk_Kt_Id = (SELECT min(Kt_Id) FROM KasseType WHERE Kt_Navn LIKE '%OstrelPOS%'),
       Ikk_Server = '(local)',
       Ikk_Database = left(current_database(), 40) || '_kasse' || Ikk_Kassenummer,
       Ikk_Brukernavn = NULL,
       Ikk_AutentiseringType = 1,
       Ikk_SynkVersjon = 0,
       Ikk_Aktiv = 1
 WHERE Ikk_Ik_Ku_ID = 1000 AND Ikk_Kassenummer IN ('11', '12');
