-- The web shops' passwords are read by the REST service alone (a document's transfer to the
-- shops is a job of kind "Nettbutikk"): the ticket and the password function go.
DROP FUNCTION dbo.InternetButikkSending(integer);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'InternetButikkSending(integer)';
DROP FUNCTION dbo.InternetButikkPassord(text, integer);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'InternetButikkPassord(text,integer)';
