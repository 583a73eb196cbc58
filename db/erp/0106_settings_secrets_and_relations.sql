-- Passwords and keys of outside services do not belong in the settings row that every
-- user reads: they move to a table of their own that only administrators reach.
CREATE TABLE InnstillingerHemmelig (
  Inh_ID integer PRIMARY KEY DEFAULT 1 CHECK (Inh_ID = 1),
  In_InboundEdi_Password citext,
  In_SMSPassord citext,
  In_Cargonizer_Key citext
);
INSERT INTO InnstillingerHemmelig (Inh_ID, In_InboundEdi_Password, In_SMSPassord, In_Cargonizer_Key)
SELECT 1, In_InboundEdi_Password, In_SMSPassord, In_Cargonizer_Key FROM Innstillinger ORDER BY In_ID LIMIT 1;
ALTER TABLE Innstillinger DROP COLUMN In_InboundEdi_Password, DROP COLUMN In_SMSPassord, DROP COLUMN In_Cargonizer_Key;
REVOKE ALL ON TABLE InnstillingerHemmelig FROM PUBLIC;
GRANT SELECT, INSERT, UPDATE ON TABLE InnstillingerHemmelig TO "r_OstrelAdministrator";

-- A customer has one owning and one stock-holding department: with two rows the owner
-- and the stock would depend on the order rows happen to come in.
CREATE UNIQUE INDEX KundeRelasjon_EnEierEttLager ON KundeRelasjon (Krl_Fra_Ku_ID, Krl_Krt_ID)
  WHERE Krl_Krt_ID IN ('OWN', 'INV');

-- The highest value of a column: 0 for an empty table (so callers can add one), null only
-- when no table of the schema has the column.
CREATE OR REPLACE FUNCTION GetMaxId(p_Kolonne text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  t record;
  v_Max integer;
BEGIN
  SELECT n.nspname, c.relname, a.attname INTO t
    FROM pg_attribute a
    JOIN pg_class c ON c.oid = a.attrelid AND c.relkind IN ('r', 'p')
    JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'dbo'
   WHERE a.attname = lower(p_Kolonne) AND a.attnum > 0 AND NOT a.attisdropped
   ORDER BY c.relname
   LIMIT 1;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  EXECUTE format('SELECT coalesce(max(%I), 0)::integer FROM %I.%I', t.attname, t.nspname, t.relname) INTO v_Max;
  RETURN v_Max;
END
$$;
