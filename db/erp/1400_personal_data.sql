-- Personal-data maintenance: private customers who have not traded for years, store employees
-- who have left and users no longer active lose their personal data. Orders, invoices and the
-- ledger stay as they are (amounts, numbers and keys untouched), so the books still add up;
-- only names, addresses and contact data are blanked. Every removal is logged, and only the
-- personnel controllers and administrators may run the functions.

ALTER TABLE Kunde ADD COLUMN IF NOT EXISTS Ku_Slettet smallint NOT NULL DEFAULT 0;
ALTER TABLE InternkundeAnsatt ADD COLUMN IF NOT EXISTS Ika_AnsattDato date;
ALTER TABLE InternkundeAnsatt ADD COLUMN IF NOT EXISTS Ika_SluttetDato date;

-- A customer's consent to being contacted (kept by the web shop and the tills).
CREATE TABLE IF NOT EXISTS Kundesamtykke (
  Ksa_Id serial PRIMARY KEY,
  Ksa_Ku_Id integer NOT NULL REFERENCES Kunde (Ku_ID),
  Ksa_Type citext,
  Ksa_Dato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX IF NOT EXISTS Kundesamtykke_Ku ON Kundesamtykke (Ksa_Ku_Id);

-- What was anonymised or deleted, by whom and when; written only by the functions below.
CREATE TABLE PersondataLogg (
  Pdl_Id bigserial PRIMARY KEY,
  Pdl_Tid timestamp NOT NULL DEFAULT localtimestamp,
  Pdl_Bruker citext NOT NULL DEFAULT GetCurrentUser(),
  Pdl_Objekt citext NOT NULL,
  Pdl_Noekkel citext NOT NULL,
  Pdl_Endret citext NOT NULL
);

-- A private customer's personal data go; its orders keep amounts and numbers, their addresses
-- and contact fields are blanked. Refused for anything but a private customer not yet removed.
CREATE FUNCTION dbo.SlettKunde(p_Ku_Id integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Type smallint;
  v_Slettet smallint;
  v_Ordrer integer;
  v_Dokumenter integer;
BEGIN
  SELECT Ku_Type, Ku_Slettet INTO v_Type, v_Slettet FROM Kunde WHERE Ku_ID = p_Ku_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ingen kunde med kundenummer %.', p_Ku_Id USING ERRCODE = 'P0001';
  END IF;
  IF v_Type <> 2 THEN
    RAISE EXCEPTION 'Kunde % er ikke en personkunde og kan ikke anonymiseres.', p_Ku_Id USING ERRCODE = 'P0001';
  END IF;
  IF v_Slettet <> 0 THEN
    RAISE EXCEPTION 'Kunde % er allerede anonymisert.', p_Ku_Id USING ERRCODE = 'P0001';
  END IF;

  UPDATE Kunde
     SET Ku_Navn = '<Anonymisert>', Ku_Adresse1 = NULL, Ku_Adresse2 = NULL, Ku_Telefon = NULL,
         Ku_Telefax = NULL, Ku_Epost = NULL, Ku_Mobil = NULL, Ku_LevAdresse1 = NULL,
         Ku_LevAdresse2 = NULL, Ku_LevAdresse3 = NULL, Ku_Www = NULL, Ku_DivInfo = NULL,
         Ku_Kundereferanse = NULL, Ku_Kundereferanse2 = NULL, Ku_Fakturareferanse = NULL,
         Ku_Epost_Faktura = NULL, Ku_Epost_Pakkseddel = NULL, Ku_Epost_Ordrebekreftelse = NULL,
         Ku_Lengdegrad = NULL, Ku_Breddegrad = NULL, Ku_Iban = NULL, Ku_Bic = NULL,
         Ku_Slettet = 1, Ku_Sperret = 1
   WHERE Ku_ID = p_Ku_Id;

  UPDATE InternetKunde SET Ink_Brukernavn = NULL, Ink_Passord = NULL, Ink_Referanse = NULL
   WHERE Ink_Ku_Id = p_Ku_Id;

  -- The orders' own copies of the address; or_antkolli is set to itself as every statement
  -- on orders that may be invoiced does.
  UPDATE Ordre
     SET Or_Epost = NULL, Or_Telefon = NULL, Or_LevAdr1 = NULL, Or_LevAdr2 = NULL,
         Or_DeresRef = NULL, Or_Epost_Pakkseddel = NULL, Or_AntKolli = Or_AntKolli
   WHERE Or_Ku_Id = p_Ku_Id;
  GET DIAGNOSTICS v_Ordrer = ROW_COUNT;
  UPDATE Adresse a
     SET Adr_Navn = '<Anonymisert>', Adr_Adresse1 = NULL, Adr_Adresse2 = NULL, Adr_Adresse3 = NULL,
         Adr_Adresse4 = NULL, Adr_Adresse5 = NULL, Adr_Adresse6 = NULL, Adr_Adresse7 = NULL
    FROM OrdreAdresse oa JOIN Ordre o ON o.Or_ID = oa.Oad_Or_Id
   WHERE oa.Oad_Adr_Id = a.Adr_Id AND o.Or_Ku_Id = p_Ku_Id;

  DELETE FROM Kundesamtykke WHERE Ksa_Ku_Id = p_Ku_Id;

  -- Documents of the customer: the owner rows go, and a document nobody else owns goes too
  -- (the window deletes the files themselves).
  CREATE TEMP TABLE IF NOT EXISTS SlettKundeDokument (D_Id integer) ON COMMIT DROP;
  DELETE FROM SlettKundeDokument;
  WITH borte AS (DELETE FROM DokumentEier WHERE De_Ob_ID = 0 AND De_Id = p_Ku_Id RETURNING De_D_ID)
  INSERT INTO SlettKundeDokument SELECT DISTINCT De_D_ID FROM borte;
  GET DIAGNOSTICS v_Dokumenter = ROW_COUNT;
  DELETE FROM Dokument d USING SlettKundeDokument s
   WHERE d.D_Id = s.D_Id AND NOT EXISTS (SELECT 1 FROM DokumentEier e WHERE e.De_D_ID = d.D_Id);

  INSERT INTO PersondataLogg (Pdl_Objekt, Pdl_Noekkel, Pdl_Endret)
  VALUES ('Kunde', p_Ku_Id::text,
          format('Navn, adresser og kontaktdata anonymisert; %s ordre(r) uten adresse; %s dokument(er) fjernet',
                 v_Ordrer, v_Dokumenter));
END
$$;

-- A store employee who has left keeps the number (sales statistics refer to it) but not the name.
CREATE FUNCTION dbo.AnonymiserInternkundeAnsatt(p_Ika_Id text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Id integer;
  v_Navn citext;
BEGIN
  IF p_Ika_Id IS NULL OR p_Ika_Id !~ '^\s*[0-9]{1,9}\s*$' THEN
    RAISE EXCEPTION 'Ugyldig ansattnummer: %.', coalesce(p_Ika_Id, '') USING ERRCODE = 'P0001';
  END IF;
  v_Id := trim(p_Ika_Id)::integer;
  SELECT Ika_Navn INTO v_Navn FROM InternkundeAnsatt WHERE Ika_ID = v_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ingen ansatt med nummer %.', v_Id USING ERRCODE = 'P0001';
  END IF;
  IF v_Navn = '<Slettet>' THEN
    RAISE EXCEPTION 'Ansatt % er allerede anonymisert.', v_Id USING ERRCODE = 'P0001';
  END IF;
  UPDATE InternkundeAnsatt SET Ika_Navn = '<Slettet>', Ika_Aktiv = 0 WHERE Ika_ID = v_Id;
  INSERT INTO PersondataLogg (Pdl_Objekt, Pdl_Noekkel, Pdl_Endret)
  VALUES ('InternkundeAnsatt', v_Id::text, 'Navn anonymisert, satt inaktiv');
END
$$;

-- A user goes: every reference to the user (foreign keys to Ansatt and the user columns named
-- *_An_ID) is moved to user "<X>" first, so orders, purchases and payments keep a user.
CREATE FUNCTION dbo.SlettAnsatt(p_An_Id text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r record;
  v_Flyttet bigint := 0;
  v_Antall bigint;
BEGIN
  IF p_An_Id IS NULL OR p_An_Id = '<X>' THEN
    RAISE EXCEPTION 'Denne brukeren kan ikke slettes.' USING ERRCODE = 'P0001';
  END IF;
  PERFORM 1 FROM Ansatt WHERE An_ID = p_An_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ingen bruker med ID %.', p_An_Id USING ERRCODE = 'P0001';
  END IF;
  INSERT INTO Ansatt (An_ID, An_Navn, An_Aktiv) VALUES ('<X>', '<Slettet>', 0) ON CONFLICT DO NOTHING;

  FOR r IN
    SELECT DISTINCT cl.relname::text AS t, a.attname::text AS k
      FROM pg_class cl
      JOIN pg_namespace n ON n.oid = cl.relnamespace AND n.nspname = 'dbo'
      JOIN pg_attribute a ON a.attrelid = cl.oid AND a.attnum > 0 AND NOT a.attisdropped
     WHERE cl.relkind IN ('r', 'p')
       AND (a.attname ~* '_an_id$'
            OR EXISTS (SELECT 1 FROM pg_constraint f
                        WHERE f.contype = 'f' AND f.confrelid = 'dbo.ansatt'::regclass
                          AND f.conrelid = cl.oid AND a.attnum = ANY (f.conkey)))
       AND NOT (cl.oid = 'dbo.ansatt'::regclass AND a.attname = 'an_id')
  LOOP
    EXECUTE format('UPDATE dbo.%I SET %I = %L WHERE %I = $1', r.t, r.k, '<X>', r.k) USING p_An_Id;
    GET DIAGNOSTICS v_Antall = ROW_COUNT;
    v_Flyttet := v_Flyttet + v_Antall;
  END LOOP;

  DELETE FROM Ansatt WHERE An_ID = p_An_Id;
  INSERT INTO PersondataLogg (Pdl_Objekt, Pdl_Noekkel, Pdl_Endret)
  VALUES ('Ansatt', p_An_Id, format('Bruker slettet; %s henvisning(er) flyttet til <X>', v_Flyttet));
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('Kundesamtykke', '{SELECT}'::text[]),
               ('PersondataLogg', '{SELECT}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'::text[]
  FROM unnest(ARRAY['SlettKunde(integer)', 'AnonymiserInternkundeAnsatt(text)', 'SlettAnsatt(text)']) o,
       unnest(ARRAY['r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
