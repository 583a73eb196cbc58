-- The rest of the daily settlement's transfer: the stamps the file writers give the settlements
-- (batch number and voucher range as the file numbered them), the installation's own voucher
-- procedure of the alternative transfer tab, the batch counter of the M3 files, and the card
-- issuers and the bank terminal's data of the till payments that the card details show.

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT a, 1 FROM unnest(ARRAY['M3_Buntnummer']) a
 WHERE NOT EXISTS (SELECT 1 FROM LedigID l WHERE l.LI_Attributt = a);

-- Card issuers of the bank terminal, with the account their payments are booked on.
CREATE TABLE IF NOT EXISTS PosKortutsteder (
  Pos_Ko_Id integer PRIMARY KEY,
  Pos_Ko_Navn citext NOT NULL,
  Pos_Ko_Konto integer
);

-- The bank terminal's data of a card payment of a receipt: the issuer and the terminal's
-- reconciliation session.
CREATE TABLE IF NOT EXISTS PosBetalingBankinfo (
  Pos_Bbi_Id integer PRIMARY KEY,
  Pos_Bbi_Pos_Id integer NOT NULL,
  Pos_Bbi_Bet_Id integer NOT NULL,
  Pos_Bbi_Ko_Id integer REFERENCES PosKortutsteder,
  Pos_Bbi_Kortdata citext CHECK (char_length(Pos_Bbi_Kortdata) <= 25),
  Pos_Bbi_Avstem_Sesjonsnummer citext CHECK (char_length(Pos_Bbi_Avstem_Sesjonsnummer) <= 10),
  FOREIGN KEY (Pos_Bbi_Pos_Id, Pos_Bbi_Bet_Id) REFERENCES PosBetaling (Pos_Bet_Pos_Id, Pos_Bet_Id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS PosBetalingBankinfo_Betaling ON PosBetalingBankinfo (Pos_Bbi_Pos_Id, Pos_Bbi_Bet_Id);

-- Stamps settlements with what a file writer gave them, in the writer's order: a null leaves
-- the column as it is. Only settlements that have lines in the voucher tables are stamped, so
-- a caller can stamp nothing but what it transfers. Runs in the caller's transaction, before
-- DagsoppgjorMarker books the stamped settlements. Returns the number of stamps applied.
CREATE FUNCTION dbo.DagsoppgjorStemple(p_Op_Id integer[], p_KasseNr text[], p_Ik_Ku_ID integer[], p_Buntnr integer[],
                                       p_BilagNrFra integer[], p_BilagNrTil integer[])
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer := 0;
  v_Rader integer;
  i integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM dbo.DagsoppgjorLaasBilag();
  FOR i IN 1 .. coalesce(array_length(p_Op_Id, 1), 0) LOOP
    UPDATE PosOppgjor o
       SET Pos_Op_Buntnr = coalesce(p_Buntnr[i], o.Pos_Op_Buntnr),
           Pos_Op_BilagNrFra = coalesce(p_BilagNrFra[i], o.Pos_Op_BilagNrFra),
           Pos_Op_BilagNrTil = coalesce(p_BilagNrTil[i], o.Pos_Op_BilagNrTil)
     WHERE o.Pos_Op_Id = p_Op_Id[i] AND o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID[i] AND o.Pos_Op_KasseNr = p_KasseNr[i]::citext
       AND EXISTS (SELECT 1 FROM Bilagslinje l
                    WHERE l.Bil_Op_ID = o.Pos_Op_Id AND l.Bil_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                      AND coalesce(nullif(l.Bil_Kassenr, ''), l.Bil_Prosjekt) = o.Pos_Op_KasseNr);
    GET DIAGNOSTICS v_Rader = ROW_COUNT;
    v_Antall := v_Antall + v_Rader;
  END LOOP;
  RETURN v_Antall;
END
$$;

-- The installation's own way of making the vouchers of till settlements, used by the
-- alternative transfer tab. An installation without one makes them the standard way.
CREATE FUNCTION dbo.LagKonteringCustom(p_Op_Id integer[], p_KasseNr text[], p_Ik_Ku_ID integer[], p_Igjen boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  RETURN dbo.LagKontering(p_Op_Id, p_KasseNr, p_Ik_Ku_ID, p_Igjen);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['PosKortutsteder', 'PosBetalingBankinfo']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['DagsoppgjorStemple(integer[],text[],integer[],integer[],integer[],integer[])',
                    'LagKonteringCustom(integer[],text[],integer[],boolean)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
