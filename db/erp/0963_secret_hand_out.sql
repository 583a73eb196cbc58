-- The web shops' passwords and the directory service's password are used by the program
-- itself (it logs in to the shop's database and FTP server, and to the directory service), so
-- the program must be given them; but no user is to read them with a plain SELECT. They are
-- therefore handed out only inside the step that uses them, against a ticket: the step first
-- asks for a ticket (for the web shops: for a document in a category sent to the internet),
-- then, in a later statement of the same transaction and session, fetches the passwords with
-- it, each shop's once; the ticket is dead after a minute and with the transaction. Every
-- ticket is recorded with its user, so administrators see who was handed what and when.
CREATE TABLE dbo.HemmelighetUtlevering (
  Hu_Id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Hu_Tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  Hu_Bruker citext NOT NULL,
  Hu_Formaal citext NOT NULL,
  Hu_D_Id integer,
  Hu_BillettHash bytea NOT NULL,
  Hu_Laget timestamptz NOT NULL,
  Hu_Utloper timestamptz NOT NULL,
  Hu_Transaksjon xid8 NOT NULL,
  Hu_Sesjon integer NOT NULL,
  Hu_Utlevert integer[] NOT NULL DEFAULT '{}'
);
CREATE INDEX HemmelighetUtlevering_Hash ON dbo.HemmelighetUtlevering (Hu_BillettHash);

-- A new ticket of the step (purpose) for the calling user in this transaction.
CREATE FUNCTION dbo.HemmelighetBillett(p_Formaal text, p_D_Id integer) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Billett text := replace(gen_random_uuid()::text, '-', '') || replace(gen_random_uuid()::text, '-', '');
BEGIN
  INSERT INTO dbo.HemmelighetUtlevering (Hu_Bruker, Hu_Formaal, Hu_D_Id, Hu_BillettHash, Hu_Laget, Hu_Utloper,
                                         Hu_Transaksjon, Hu_Sesjon)
  VALUES (dbo.LoginTicketBruker(), p_Formaal, p_D_Id, sha256(convert_to(v_Billett, 'UTF8')), clock_timestamp(),
          clock_timestamp() + interval '1 minute', pg_current_xact_id(), pg_backend_pid());
  RETURN v_Billett;
END
$$;

-- Uses the ticket for one key (a shop; 0 for the directory): true once per key, only for the
-- user that got it, in the same session and transaction, within its minute, and not in the
-- statement that made it.
CREATE FUNCTION dbo.HemmelighetBillettBruk(p_Billett text, p_Formaal text, p_Nokkel integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  UPDATE dbo.HemmelighetUtlevering
     SET Hu_Utlevert = Hu_Utlevert || p_Nokkel
   WHERE Hu_BillettHash = sha256(convert_to(coalesce(p_Billett, ''), 'UTF8'))
     AND Hu_Formaal = p_Formaal AND Hu_Bruker = dbo.LoginTicketBruker()
     AND Hu_Sesjon = pg_backend_pid() AND Hu_Transaksjon = pg_current_xact_id()
     AND Hu_Laget < statement_timestamp() AND Hu_Utloper >= clock_timestamp()
     AND NOT p_Nokkel = ANY (Hu_Utlevert);
  RETURN FOUND;
END
$$;

-- The web shops: a ticket for sending a document of a category marked for the internet, then
-- the passwords of each active shop with it.
DROP FUNCTION dbo.InternetButikkPassord(integer);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'InternetButikkPassord(integer)';

CREATE FUNCTION dbo.InternetButikkSending(p_D_Id integer) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM dbo.Dokument d JOIN dbo.DokumentKategori k ON k.DK_Id = d.D_Dk_ID
                  WHERE d.D_Id = p_D_Id AND k.DK_TilInternett = 1) THEN
    RAISE EXCEPTION 'Dokument % ligger ikke i en kategori som sendes til internett', p_D_Id;
  END IF;
  RETURN dbo.HemmelighetBillett('Nettbutikk', p_D_Id);
END
$$;

CREATE FUNCTION dbo.InternetButikkPassord(p_Billett text, p_Ik_Ku_ID integer, OUT Ii_Http_Password text,
                                          OUT Ii_Ftp_Password text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM dbo.InternetInnstillinger i WHERE i.Ii_Ik_Ku_ID = p_Ik_Ku_ID AND i.Ii_Aktiv = 1)
     OR NOT dbo.HemmelighetBillettBruk(p_Billett, 'Nettbutikk', p_Ik_Ku_ID) THEN
    RAISE EXCEPTION 'Passordene til nettbutikken gis bare ut når et dokument sendes til den';
  END IF;
  SELECT h.Ii_Http_Password::text, h.Ii_Ftp_Password::text INTO Ii_Http_Password, Ii_Ftp_Password
    FROM dbo.InternetInnstillingerHemmelig h WHERE h.Iih_Ik_Ku_ID = p_Ik_Ku_ID;
END
$$;

-- The directory service: a ticket for a search, then the password with it.
DROP FUNCTION dbo.KatalogsokPassord();
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'KatalogsokPassord()';

CREATE FUNCTION dbo.KatalogsokStart() RETURNS text
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT dbo.HemmelighetBillett('Katalogsøk', NULL)
$$;

CREATE FUNCTION dbo.KatalogsokPassord(p_Billett text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT dbo.HemmelighetBillettBruk(p_Billett, 'Katalogsøk', 0) THEN
    RAISE EXCEPTION 'Passordet til katalogtjenesten gis bare ut til et søk';
  END IF;
  RETURN (SELECT In_KatalogsokPassord::text FROM dbo.InnstillingerHemmelig WHERE Inh_ID = 1);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('HemmelighetUtlevering', 'r_OstrelAdministrator', '{SELECT}'),
  ('HemmelighetUtlevering_Hu_Id_seq', 'r_OstrelAdministrator', '{}'),
  ('HemmelighetBillett(text,integer)', 'r_OstrelAdministrator', '{}'),
  ('HemmelighetBillettBruk(text,text,integer)', 'r_OstrelAdministrator', '{}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['InternetButikkSending(integer)', 'InternetButikkPassord(text,integer)', 'KatalogsokStart()',
                    'KatalogsokPassord(text)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
