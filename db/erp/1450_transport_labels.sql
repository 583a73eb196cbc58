-- Transport labels of packing slips: the label printers of the warehouse system, and the
-- consignment and SSCC serials that an order's labels take from the EDI profile of its
-- delivery terms. The profile's counters are the administrators' table; users advance them
-- only through the function below, which locks the profile so two sessions never get the
-- same serial.

CREATE TABLE IF NOT EXISTS wms_Printer (
  Wpr_Id integer PRIMARY KEY,
  Wpr_Name citext NOT NULL
);

-- The serials of one order's labels: one consignment serial for the order and p_Antall
-- consecutive SSCC serials from ForsteSSCCnr. Both counters advance at once. The numbers
-- left before the series is used up (null: no limit) are given as they were before the
-- labels, with the carrier's name and address. No row when the order's delivery terms have no EDI profile.
CREATE FUNCTION dbo.TildelEtikettnumre(p_Or_Id integer, p_Antall integer)
RETURNS TABLE (Edp_ID citext, Edp_LevKode text, Edp_Landskode text, Sendingsnr integer, ForsteSSCCnr bigint,
               LedigeSendingsnr integer, LedigeSSCCnr bigint, Edp_Navn text, Edp_Adresse1 text, Edp_Adresse2 text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  p EdiProfil%ROWTYPE;
  v_LedigeSend integer;
  v_LedigeSSCC bigint;
BEGIN
  IF p_Antall IS NULL OR p_Antall < 1 THEN
    RAISE EXCEPTION 'Antall etiketter må være minst 1';
  END IF;
  SELECT e.* INTO p
    FROM Ordre o
    JOIN Leveringsbetingelse lb ON lb.Lb_ID = o.Or_Lb_ID
    JOIN EdiServer s ON s.Eds_ID = lb.Lb_Eds_ID
    JOIN EdiProfil e ON e.Edp_ID = lb.Lb_Edp_ID
   WHERE o.Or_ID = p_Or_Id
     FOR UPDATE OF e;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF p.Edp_SisteSendingsnr IS NOT NULL THEN
    v_LedigeSend := p.Edp_SisteSendingsnr - coalesce(p.Edp_NesteSendingsnr, 0);
    IF v_LedigeSend < 0 THEN
      RAISE EXCEPTION 'Største tillatte sendingsnummer er brukt for denne EDI profilen. Kontakt % for ny nummerserie.', p.Edp_ID;
    END IF;
  END IF;
  IF p.Edp_SisteSSCCnr IS NOT NULL THEN
    v_LedigeSSCC := p.Edp_SisteSSCCnr - coalesce(p.Edp_NesteSSCCnr, 0);
    IF v_LedigeSSCC < p_Antall THEN
      RAISE EXCEPTION 'Det er for få tilgjengelige SSCC-nummer for denne EDI profilen. Kontakt % for ny nummerserie.', p.Edp_ID;
    END IF;
  END IF;
  IF length(trim(coalesce(p.Edp_Landskode, ''))) <> 2 THEN
    RAISE EXCEPTION 'Landskoden må være 2 siffer';
  END IF;
  IF p.Edp_NesteSendingsnr IS NULL OR p.Edp_NesteSSCCnr IS NULL THEN
    RAISE EXCEPTION 'EDI profilen % mangler neste sendingsnummer eller kollinummer', p.Edp_ID;
  END IF;

  UPDATE EdiProfil e
     SET Edp_NesteSendingsnr = e.Edp_NesteSendingsnr + 1,
         Edp_NesteSSCCnr = e.Edp_NesteSSCCnr + p_Antall
   WHERE e.Edp_ID = p.Edp_ID;

  RETURN QUERY SELECT p.Edp_ID, trim(coalesce(p.Edp_LevKode, ''))::text, trim(p.Edp_Landskode)::text,
                      p.Edp_NesteSendingsnr, p.Edp_NesteSSCCnr, v_LedigeSend, v_LedigeSSCC,
                      p.Edp_Navn::text, p.Edp_Adresse1::text, p.Edp_Adresse2::text;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'wms_Printer', r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'TildelEtikettnumre(integer,integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
