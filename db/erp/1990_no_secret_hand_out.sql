-- No password of a peer is handed to a user's session any more: the REST service reaches the
-- peers from queued jobs and reads their passwords itself. The tickets go; the record of the
-- hand-outs made before stays for the administrators.
DROP FUNCTION dbo.HemmelighetBillettBruk(text, text, integer);
DROP FUNCTION dbo.HemmelighetBillett(text, integer);
DELETE FROM dbo.DbRettighet
 WHERE Dbr_Objekt IN ('HemmelighetBillett(text,integer)', 'HemmelighetBillettBruk(text,text,integer)');
COMMENT ON TABLE dbo.HemmelighetUtlevering IS
  'Passwords handed to users'' sessions against a ticket, before the REST service reached the peers itself';
