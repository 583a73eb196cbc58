-- The shipping service's key is read by the REST service alone (its bookings and look-ups are
-- jobs of kind "Fraktbooking"): the ticket and the key function go.
DROP FUNCTION dbo.FraktbookingSending();
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'FraktbookingSending()';
DROP FUNCTION dbo.FraktbookingNokkel(text);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'FraktbookingNokkel(text)';

-- The directory service's password likewise: its searches are jobs of kind "Katalogsok".
DROP FUNCTION dbo.KatalogsokStart();
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'KatalogsokStart()';
DROP FUNCTION dbo.KatalogsokPassord(text);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'KatalogsokPassord(text)';
