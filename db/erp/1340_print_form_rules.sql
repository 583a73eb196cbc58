-- The order statuses the print-form rules store beside each order type, and the saving of one
-- form's rules: every rule table of the form replaced in one transaction, the form's row locked
-- first so that two administrators saving the same form's rules wait for each other.
CREATE TABLE IF NOT EXISTS Ordrestatus (
  Os_ID integer PRIMARY KEY,
  Os_Navn citext NOT NULL CHECK (char_length(Os_Navn) <= 50)
);
INSERT INTO Ordrestatus (Os_ID, Os_Navn) VALUES
  (0, 'Registrert'), (1, 'Plukkliste'), (2, 'Pakkseddel'), (4, 'Effektuert'), (8, 'Fakturert'),
  (16, 'Fakturajournal'), (32, 'Bokført'), (64, 'Tilbud'), (72, 'Kansellert')
ON CONFLICT DO NOTHING;

-- Runs with the caller's rights: only those who may write the rule tables save rules.
CREATE FUNCTION dbo.FormularReglerLagre(p_Fo_Id integer, p_SendEpost smallint, p_Bb integer[], p_Lb integer[],
                                        p_Ik integer[], p_Pro integer[], p_Ort integer[], p_Os integer)
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM 1 FROM Formular WHERE Fo_ID = p_Fo_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Formularet % finnes ikke', p_Fo_Id;
  END IF;
  UPDATE Formular SET Fo_SendEpost = CASE WHEN coalesce(p_SendEpost, 0) <> 0 THEN 1 ELSE 0 END WHERE Fo_ID = p_Fo_Id;
  DELETE FROM FormularBB WHERE FoBB_Fo_ID = p_Fo_Id;
  INSERT INTO FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) SELECT DISTINCT p_Fo_Id, v FROM unnest(coalesce(p_Bb, '{}')) v;
  DELETE FROM FormularLB WHERE Folb_Fo_ID = p_Fo_Id;
  INSERT INTO FormularLB (Folb_Fo_ID, Folb_Lb_ID) SELECT DISTINCT p_Fo_Id, v FROM unnest(coalesce(p_Lb, '{}')) v;
  DELETE FROM FormularInternkunde WHERE Foik_Fo_ID = p_Fo_Id;
  INSERT INTO FormularInternkunde (Foik_Fo_ID, Foik_Ik_Ku_ID) SELECT DISTINCT p_Fo_Id, v FROM unnest(coalesce(p_Ik, '{}')) v;
  DELETE FROM FormularProfil WHERE Fop_Fo_ID = p_Fo_Id;
  INSERT INTO FormularProfil (Fop_Fo_ID, Fop_Pro_ID) SELECT DISTINCT p_Fo_Id, v FROM unnest(coalesce(p_Pro, '{}')) v;
  -- Order types and the status travel together; without a status the column's own 0.
  DELETE FROM FormularOrdreprofil WHERE FoOr_Fo_ID = p_Fo_Id;
  INSERT INTO FormularOrdreprofil (FoOr_Fo_ID, FoOr_Os_ID, FoOr_Ort_ID)
  SELECT DISTINCT p_Fo_Id, coalesce(p_Os, 0), v FROM unnest(coalesce(p_Ort, '{}')) v;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'Ordrestatus', r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
VALUES ('FormularReglerLagre(integer,smallint,integer[],integer[],integer[],integer[],integer[],integer)',
        'r_OstrelAdministrator', '{EXECUTE}');
