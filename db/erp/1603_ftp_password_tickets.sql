-- The passwords of the FTP servers of the invoice-file fetch and the accounting upload are
-- handed out as the web shops' are: the step asks for a ticket for the one server it works
-- with, then fetches the password with it in a later statement of the same transaction and
-- session, once, within a minute. Every ticket is recorded with its user and server.

DROP FUNCTION dbo.FakturakontrollFtpPassord(citext);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'FakturakontrollFtpPassord(citext)';
DROP FUNCTION dbo.RegnskapFtpPassord(citext);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'RegnskapFtpPassord(citext)';

-- The fetch of invoice files: a server with an incoming folder.
CREATE FUNCTION dbo.FakturakontrollHenting(p_Eds_ID citext) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT EXISTS (SELECT 1 FROM EdiServer s WHERE s.Eds_ID = p_Eds_ID AND coalesce(trim(s.Eds_KildeKatalog), '') <> '') THEN
    RAISE EXCEPTION 'FTP-serveren % har ingen katalog å hente fakturafiler fra', p_Eds_ID;
  END IF;
  RETURN dbo.HemmelighetBillett('Fakturahenting ' || p_Eds_ID, NULL);
END
$$;

CREATE FUNCTION dbo.FakturakontrollFtpPassord(p_Billett text, p_Eds_ID citext) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT dbo.HemmelighetBillettBruk(p_Billett, 'Fakturahenting ' || p_Eds_ID, 0) THEN
    RAISE EXCEPTION 'Passordet til FTP-serveren gis bare ut når fakturafiler hentes fra den';
  END IF;
  RETURN (SELECT h.Eds_Passord::text FROM EdiServerHemmelig h WHERE h.Eds_ID = p_Eds_ID);
END
$$;

-- The upload of accounting files: the user has just recorded a transfer file (which a
-- transfer does only when it marks something).
CREATE FUNCTION dbo.RegnskapFtpOpplasting(p_Eds_ID citext) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT EXISTS (SELECT 1 FROM Regnskapsfil f WHERE f.Rf_Bruker = GetCurrentUser()
                                              AND f.Rf_Tid > localtimestamp - interval '10 minutes') THEN
    RAISE EXCEPTION 'Passordet til FTP-serveren gis bare ut når regnskapsfiler nettopp er laget';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM EdiServer s WHERE s.Eds_ID = p_Eds_ID) THEN
    RAISE EXCEPTION 'Finner ikke FTP-serveren %', p_Eds_ID;
  END IF;
  RETURN dbo.HemmelighetBillett('Regnskapsfiler ' || p_Eds_ID, NULL);
END
$$;

CREATE FUNCTION dbo.RegnskapFtpPassord(p_Billett text, p_Eds_ID citext) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT dbo.HemmelighetBillettBruk(p_Billett, 'Regnskapsfiler ' || p_Eds_ID, 0) THEN
    RAISE EXCEPTION 'Passordet til FTP-serveren gis bare ut når regnskapsfiler lastes opp til den';
  END IF;
  RETURN (SELECT h.Eds_Passord::text FROM EdiServerHemmelig h WHERE h.Eds_ID = p_Eds_ID);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['FakturakontrollHenting(citext)', 'FakturakontrollFtpPassord(text,citext)',
                    'RegnskapFtpOpplasting(citext)', 'RegnskapFtpPassord(text,citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
