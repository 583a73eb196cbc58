-- FTP transfers are carried out by the REST service (the outbound jobs "FtpOpplasting",
-- "FtpHenting" and "FtpSletting"), which reads the servers' passwords itself: no program is
-- handed the password of an EDI server, of the accounting upload or of the invoice-file fetch
-- any more.
DROP FUNCTION dbo.EdiServerPassord(text, integer);
DROP FUNCTION dbo.EdiServerOpplasting(integer);
DROP FUNCTION dbo.RegnskapFtpPassord(text, citext);
DROP FUNCTION dbo.RegnskapFtpOpplasting(citext);
DROP FUNCTION dbo.FakturakontrollFtpPassord(text, citext);
DROP FUNCTION dbo.FakturakontrollHenting(citext);
DELETE FROM dbo.DbRettighet
 WHERE Dbr_Objekt IN ('EdiServerOpplasting(integer)', 'EdiServerPassord(text,integer)',
                      'RegnskapFtpOpplasting(citext)', 'RegnskapFtpPassord(text,citext)',
                      'FakturakontrollHenting(citext)', 'FakturakontrollFtpPassord(text,citext)');
