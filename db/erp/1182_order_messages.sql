-- Messages to a customer about an order: the text of the pick-up SMS, and the passwords of
-- the SMS gateway and of the e-mail profiles, handed out only to a sending (see
-- HemmelighetBillett): the sending asks for a ticket, then fetches the password with it in a
-- later statement of the same transaction.

-- The pick-up SMS: the news text named "SMS" where the installation keeps news texts, else the
-- fixed text signed with the main department's name.
CREATE FUNCTION dbo.OrdreSmsTekst() RETURNS text
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Tekst text;
BEGIN
  IF to_regclass('acf_NewsArticleLanguage') IS NOT NULL THEN
    EXECUTE 'SELECT Nal_Content::text FROM acf_NewsArticleLanguage WHERE nal_Name::text ILIKE ''%SMS%'' LIMIT 1'
      INTO v_Tekst;
    RETURN v_Tekst;
  END IF;
  RETURN 'Kjære kunde, din bestilling er nå ankommet og kan hentes i butikken sin åpningstid. Ta med ordrenummer og '
         || 'legitimasjon. Med vennlig hilsen '
         || coalesce((SELECT k.Ku_Navn::text FROM Innstillinger i JOIN Kunde k ON k.Ku_ID = i.In_Hoved_Ik_Ku_ID LIMIT 1), '');
END
$$;

CREATE FUNCTION dbo.SmsSending() RETURNS text
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT dbo.HemmelighetBillett('SMS', NULL)
$$;

CREATE FUNCTION dbo.SmsPassord(p_Billett text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT dbo.HemmelighetBillettBruk(p_Billett, 'SMS', 0) THEN
    RAISE EXCEPTION 'Passordet til SMS-tjenesten gis bare ut til en sending';
  END IF;
  RETURN (SELECT In_SMSPassord::text FROM dbo.InnstillingerHemmelig WHERE Inh_ID = 1);
END
$$;

CREATE FUNCTION dbo.EpostSending(p_Epp_Id integer) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM dbo.EpostProfil WHERE Epp_ID = p_Epp_Id) THEN
    RAISE EXCEPTION 'Finner ikke e-postprofil %', p_Epp_Id;
  END IF;
  RETURN dbo.HemmelighetBillett('E-post', NULL);
END
$$;

CREATE FUNCTION dbo.EpostPassord(p_Billett text, p_Epp_Id integer) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT dbo.HemmelighetBillettBruk(p_Billett, 'E-post', p_Epp_Id) THEN
    RAISE EXCEPTION 'Passordet til e-postprofilen gis bare ut til en sending';
  END IF;
  RETURN (SELECT Epp_Passord::text FROM dbo.EpostProfilHemmelig WHERE Epp_ID = p_Epp_Id);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['OrdreSmsTekst()', 'SmsSending()', 'SmsPassord(text)', 'EpostSending(integer)',
                    'EpostPassord(text,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
