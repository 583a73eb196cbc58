-- E-mail and SMS are sent by the REST service from a queued job ("Epost", "Sms"), which reads
-- the e-mail profile's and the SMS gateway's password itself as r_OstrelApiService. No program
-- is handed these passwords any more.

DROP FUNCTION dbo.EpostPassord(text, integer);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'EpostPassord(text,integer)';
DROP FUNCTION dbo.EpostSending(integer);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'EpostSending(integer)';
DROP FUNCTION dbo.SmsPassord(text);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'SmsPassord(text)';
DROP FUNCTION dbo.SmsSending();
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'SmsSending()';
