-- The extra addresses of a customer, saved as one list: removed ones unlinked (and deleted when
-- nothing else refers to them), changed ones updated, new ones made and linked, all in one
-- statement so a failure leaves the list as it was. Only addresses linked to the customer are
-- touched, whatever ids the caller sends. Requisitions get the columns of their card.

ALTER TABLE Rekvisisjon
  ADD COLUMN IF NOT EXISTS Rekv_Fornavn citext,
  ADD COLUMN IF NOT EXISTS Rekv_Epost citext,
  ADD COLUMN IF NOT EXISTS Rekv_Mobil citext,
  ADD COLUMN IF NOT EXISTS Rekv_Stilling citext,
  ADD COLUMN IF NOT EXISTS Rekv_Brukernivaa integer,
  ADD COLUMN IF NOT EXISTS Rekv_Avdeling citext,
  ADD COLUMN IF NOT EXISTS Rekv_Vi_Id integer,
  ADD COLUMN IF NOT EXISTS Rekv_Pkt_ID integer,
  ADD COLUMN IF NOT EXISTS Rekv_Legitimasjon citext,
  ADD COLUMN IF NOT EXISTS Rekv_GyldigTil timestamp,
  ADD COLUMN IF NOT EXISTS Rekv_MaksAntKjop integer,
  ADD COLUMN IF NOT EXISTS Rekv_AntKjopBrukt integer,
  ADD COLUMN IF NOT EXISTS Rekv_MaksBelop integer,
  ADD COLUMN IF NOT EXISTS Rekv_BelopBrukt integer,
  ADD COLUMN IF NOT EXISTS Rekv_InsDato timestamp,
  ADD COLUMN IF NOT EXISTS Rekv_InsBruker citext;

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Rekv_Id', 1) ON CONFLICT DO NOTHING;

-- p_Forrige: the ids loaded; p_Rader: the rows present, in list order, each
-- {"id": -1 for new, "endret": bool, "type": int, "linjer": [7 texts], "po": text, "la": text}.
-- Blank texts are stored as null, others as typed.
CREATE FUNCTION dbo.LagreKundeadresser(p_Ku_Id integer, p_Forrige integer[], p_Rader jsonb) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r jsonb;
  v_Id integer;
  v_L text[];
  v_Po text;
  v_La text;
  v_Naa integer[];
  v_Fjernet integer[];
BEGIN
  -- One save of a customer's list at a time.
  PERFORM 1 FROM Kunde WHERE Ku_ID = p_Ku_Id FOR NO KEY UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke kunde %', p_Ku_Id;
  END IF;
  v_Naa := ARRAY(SELECT (x->>'id')::integer FROM jsonb_array_elements(p_Rader) x WHERE (x->>'id')::integer >= 0);
  v_Fjernet := ARRAY(SELECT unnest(p_Forrige) EXCEPT SELECT unnest(v_Naa));
  DELETE FROM KundeAdresse WHERE Kad_Ku_Id = p_Ku_Id AND Kad_Adr_Id = ANY (v_Fjernet);
  DELETE FROM Adresse a
   WHERE a.Adr_Id = ANY (v_Fjernet)
     AND NOT EXISTS (SELECT 1 FROM KundeAdresse k WHERE k.Kad_Adr_Id = a.Adr_Id)
     AND NOT EXISTS (SELECT 1 FROM OrdreAdresse o WHERE o.Oad_Adr_Id = a.Adr_Id);

  FOR r IN SELECT x FROM jsonb_array_elements(p_Rader) x WHERE coalesce((x->>'endret')::boolean, false) LOOP
    v_L := ARRAY(SELECT CASE WHEN btrim(coalesce(r->'linjer'->>(i - 1), '')) = '' THEN NULL ELSE r->'linjer'->>(i - 1) END
                   FROM generate_series(1, 7) i);
    v_Po := CASE WHEN btrim(coalesce(r->>'po', '')) = '' THEN NULL ELSE r->>'po' END;
    v_La := CASE WHEN btrim(coalesce(r->>'la', '')) = '' THEN NULL ELSE r->>'la' END;
    IF (r->>'type') IS NULL THEN
      RAISE EXCEPTION 'Du må fylle ut adressetype';
    END IF;
    IF v_L[1] IS NULL THEN
      RAISE EXCEPTION 'Du må fylle ut adresse linje 1';
    END IF;
    IF EXISTS (SELECT 1 FROM unnest(v_L) x WHERE length(x) > 100) OR length(v_Po) > 10 OR length(v_La) > 5 THEN
      RAISE EXCEPTION 'Adresselinjer har høyst 100 tegn, postnummer 10 og landkode 5';
    END IF;
    v_Id := (r->>'id')::integer;
    IF v_Id >= 0 THEN
      UPDATE Adresse SET Adr_Adresse1 = v_L[1], Adr_Adresse2 = v_L[2], Adr_Adresse3 = v_L[3], Adr_Adresse4 = v_L[4],
                         Adr_Adresse5 = v_L[5], Adr_Adresse6 = v_L[6], Adr_Adresse7 = v_L[7], Adr_Po_Id = v_Po,
                         Adr_La_Id = v_La, Adr_At_Id = (r->>'type')::integer
       WHERE Adr_Id = v_Id
         AND EXISTS (SELECT 1 FROM KundeAdresse WHERE Kad_Ku_Id = p_Ku_Id AND Kad_Adr_Id = v_Id);
      IF NOT FOUND THEN
        RAISE EXCEPTION 'Adressen er fjernet fra kunden av en annen bruker. Last kunden på nytt.';
      END IF;
    ELSE
      v_Id := GetID('Adr_ID');
      INSERT INTO Adresse (Adr_Id, Adr_Adresse1, Adr_Adresse2, Adr_Adresse3, Adr_Adresse4, Adr_Adresse5, Adr_Adresse6,
                           Adr_Adresse7, Adr_Po_Id, Adr_La_Id, Adr_At_Id)
      VALUES (v_Id, v_L[1], v_L[2], v_L[3], v_L[4], v_L[5], v_L[6], v_L[7], v_Po, v_La, (r->>'type')::integer);
      INSERT INTO KundeAdresse (Kad_Ku_Id, Kad_Adr_Id) VALUES (p_Ku_Id, v_Id) ON CONFLICT DO NOTHING;
    END IF;
  END LOOP;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'LagreKundeadresser(integer,integer[],jsonb)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
