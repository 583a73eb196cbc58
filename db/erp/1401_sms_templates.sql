-- SMS templates: the texts the click-and-collect and internet-order messages are made from,
-- one or more per message type and language. Users keep them in their register.
CREATE TABLE smsmal (
  Smsm_Id serial PRIMARY KEY,
  Smsm_Tittel citext CHECK (length(Smsm_Tittel) <= 100),
  Smsm_Tekst citext,
  Smsm_Aktiv smallint NOT NULL DEFAULT 1,
  Smsm_Kode citext CHECK (Smsm_Kode IN ('KLIKK_HENT_ORDREBEKREFTELSE_TIL_KUNDE', 'KLIKK_HENT_ORDREBEKREFTELSE_TIL_BUTIKK',
                                        'KLIKK_HENT_ORDRE_KLAR_FOR_HENT_TIL_KUNDE', 'INTERNETT_KLAR_FOR_HENT_TIL_KUNDE')),
  Smsm_Sortering integer,
  Smsm_Spr_Id citext REFERENCES Spraak (Spr_ID)
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('smsmal', '{SELECT,INSERT,UPDATE,DELETE}'::text[]),
               ('smsmal_smsm_id_seq', '{USAGE}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
