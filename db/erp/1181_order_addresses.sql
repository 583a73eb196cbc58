-- The order's own delivery address (where the installation keeps one per order): saved in one
-- statement with the order, never shared. An address that another order or a customer also
-- refers to (a back order made before, a customer's address linked by hand) is not changed
-- under them: the order gets a row of its own instead. A postcode typed with a place name
-- that Poststed does not hold is added to it in the same statement.

-- Saves the order's address p_Adr_Id (-1: none yet) with its seven lines, postcode, country
-- and type; p_Slett removes it from the order (and the row, when nothing else refers to it).
-- An empty text is stored as null. Returns the id of the order's row when it is another than
-- p_Adr_Id (made, or found), else -1.
CREATE FUNCTION dbo.LagreOrdreadresse(p_Or_Id integer, p_Adr_Id integer, p_Slett boolean, p_Linjer text[],
                                      p_Po_Id text, p_La_Id text, p_At_Id integer, p_Poststed text)
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Adr integer := p_Adr_Id;
  v_Egen boolean;
  v_Delt boolean;
  v_Ny integer;
  v_L text[] := ARRAY(SELECT nullif(p_Linjer[i], '') FROM generate_series(1, 7) i);
  v_Po text := upper(nullif(btrim(p_Po_Id), ''));
  v_La text := nullif(btrim(p_La_Id), '');
BEGIN
  -- One save of an order's address at a time.
  PERFORM 1 FROM Ordre WHERE Or_ID = p_Or_Id FOR NO KEY UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_Id;
  END IF;
  IF EXISTS (SELECT 1 FROM unnest(v_L) x WHERE length(x) > 100) OR length(v_Po) > 10 OR length(v_La) > 5 THEN
    RAISE EXCEPTION 'Adresselinjer har høyst 100 tegn, postnummer 10 og landkode 5';
  END IF;
  v_Egen := EXISTS (SELECT 1 FROM OrdreAdresse WHERE Oad_Or_Id = p_Or_Id AND Oad_Adr_Id = v_Adr);
  -- An address typed as new while another session gave the order one of that type: that one
  -- is the order's address, so the order never ends up with two.
  IF NOT v_Egen AND NOT coalesce(p_Slett, false) THEN
    SELECT a.Adr_Id INTO v_Adr
      FROM OrdreAdresse oa JOIN Adresse a ON a.Adr_Id = oa.Oad_Adr_Id
     WHERE oa.Oad_Or_Id = p_Or_Id AND a.Adr_At_Id = p_At_Id
     ORDER BY a.Adr_Id LIMIT 1;
    v_Egen := FOUND;
  END IF;
  v_Delt := v_Egen AND (EXISTS (SELECT 1 FROM KundeAdresse WHERE Kad_Adr_Id = v_Adr)
                        OR EXISTS (SELECT 1 FROM OrdreAdresse WHERE Oad_Adr_Id = v_Adr AND Oad_Or_Id <> p_Or_Id));

  IF coalesce(p_Slett, false) THEN
    IF v_Egen THEN
      DELETE FROM OrdreAdresse WHERE Oad_Or_Id = p_Or_Id AND Oad_Adr_Id = v_Adr;
      IF NOT v_Delt THEN
        DELETE FROM Adresse WHERE Adr_Id = v_Adr;
      END IF;
    END IF;
    RETURN -1;
  END IF;

  IF v_Po IS NOT NULL AND v_La IS NOT NULL AND nullif(btrim(p_Poststed), '') IS NOT NULL THEN
    INSERT INTO Poststed (Po_ID, Po_La_ID, Po_Navn) VALUES (v_Po, v_La, upper(btrim(p_Poststed)))
    ON CONFLICT DO NOTHING;
  END IF;

  IF v_Egen AND NOT v_Delt THEN
    UPDATE Adresse
       SET Adr_Adresse1 = v_L[1], Adr_Adresse2 = v_L[2], Adr_Adresse3 = v_L[3], Adr_Adresse4 = v_L[4],
           Adr_Adresse5 = v_L[5], Adr_Adresse6 = v_L[6], Adr_Adresse7 = v_L[7], Adr_Po_Id = v_Po, Adr_La_Id = v_La,
           Adr_At_Id = p_At_Id
     WHERE Adr_Id = v_Adr;
    RETURN CASE WHEN v_Adr IS DISTINCT FROM p_Adr_Id THEN v_Adr ELSE -1 END;
  END IF;
  -- Nothing typed into an order without an address: nothing to keep.
  IF NOT v_Egen AND v_Po IS NULL AND v_La IS NULL AND NOT EXISTS (SELECT 1 FROM unnest(v_L) x WHERE x IS NOT NULL) THEN
    RETURN -1;
  END IF;
  v_Ny := GetID('Adr_ID');
  INSERT INTO Adresse (Adr_Id, Adr_Adresse1, Adr_Adresse2, Adr_Adresse3, Adr_Adresse4, Adr_Adresse5, Adr_Adresse6,
                       Adr_Adresse7, Adr_Po_Id, Adr_La_Id, Adr_At_Id)
  VALUES (v_Ny, v_L[1], v_L[2], v_L[3], v_L[4], v_L[5], v_L[6], v_L[7], v_Po, v_La, p_At_Id);
  IF v_Delt THEN
    DELETE FROM OrdreAdresse WHERE Oad_Or_Id = p_Or_Id AND Oad_Adr_Id = v_Adr;
  END IF;
  INSERT INTO OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) VALUES (p_Or_Id, v_Ny);
  RETURN v_Ny;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'LagreOrdreadresse(integer,integer,boolean,text[],text,text,integer,text)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
