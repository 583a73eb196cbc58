-- What the print jobs read: the order's own addresses with their type and up to seven lines,
-- the customers' addresses, the JSON details of order lines, the bank data of departments,
-- the head office of a customer, the VAT per rate of an order, the print-form types, and
-- the forms whose rules fit an order.
ALTER TABLE Adresse
  ADD COLUMN IF NOT EXISTS Adr_At_Id integer,
  ADD COLUMN IF NOT EXISTS Adr_Adresse3 citext,
  ADD COLUMN IF NOT EXISTS Adr_Adresse4 citext,
  ADD COLUMN IF NOT EXISTS Adr_Adresse5 citext,
  ADD COLUMN IF NOT EXISTS Adr_Adresse6 citext,
  ADD COLUMN IF NOT EXISTS Adr_Adresse7 citext;

-- Address types: 2 and 4 deliver, 3 invoices.
CREATE TABLE IF NOT EXISTS Adressetype (
  At_Id integer PRIMARY KEY,
  At_Navn citext NOT NULL
);
INSERT INTO Adressetype (At_Id, At_Navn) VALUES
  (1, 'Besøksadresse'), (2, 'Leveringsadresse'), (3, 'Fakturaadresse'), (4, 'Alternativ leveringsadresse')
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS KundeAdresse (
  Kad_Ku_Id integer NOT NULL REFERENCES Kunde ON DELETE CASCADE,
  Kad_Adr_Id integer NOT NULL REFERENCES Adresse,
  PRIMARY KEY (Kad_Ku_Id, Kad_Adr_Id)
);

ALTER TABLE Ordrelinje ADD COLUMN IF NOT EXISTS Ol_Data text;

ALTER TABLE Internkunde
  ADD COLUMN IF NOT EXISTS Ik_Bank citext,
  ADD COLUMN IF NOT EXISTS Ik_Foretaksnummer citext,
  ADD COLUMN IF NOT EXISTS Ik_Postgiro citext;

-- The e-mail profile of direct orders to a supplier.
ALTER TABLE Leverandor ADD COLUMN IF NOT EXISTS Le_DirekteOrdre_Epp_ID integer REFERENCES EpostProfil ON DELETE SET NULL;

-- A text of a JSON document by its path; null for a document that is no JSON.
CREATE FUNCTION dbo.JsonTekst(p_Json text, p_Sti text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN p_Json::jsonb #>> p_Sti;
EXCEPTION WHEN invalid_text_representation THEN
  RETURN NULL;
END
$$;

-- The head office of a customer (relation of type HQ).
CREATE VIEW vHQKunde AS
SELECT r.Krl_Fra_Ku_Id, k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_Po_Id, p.Po_Navn, k.Ku_La_Id AS La_Id,
       l.La_Navn, k.Ku_Bb_ID AS Bb_Id, b.Bb_Navn, k.Ku_Lb_ID AS Lb_Id, lb.Lb_Navn
  FROM KundeRelasjon r
  JOIN Kunde k ON k.Ku_ID = r.Krl_Til_Ku_Id
  LEFT JOIN Poststed p ON p.Po_Id = k.Ku_Po_Id AND p.Po_La_Id = k.Ku_La_Id
  LEFT JOIN Land l ON l.La_Id = k.Ku_La_Id
  LEFT JOIN Betalingsbetingelse b ON b.Bb_ID = k.Ku_Bb_ID
  LEFT JOIN Leveringsbetingelse lb ON lb.Lb_ID = k.Ku_Lb_ID
 WHERE r.Krl_Krt_ID = 'HQ';

-- VAT per rate of an order, in the local currency, amounts rounded per line as vOrdresum does.
CREATE VIEW vOrdreMomsPrSats AS
WITH l AS (
  SELECT o.Or_ID, l.Ol_Bestilt, l.Ol_Levert,
         l.Ol_Pris * (1 - l.Ol_Rabatt / 100) AS Netto,
         CASE WHEN o.Or_MvaBeregnes = 1 AND l.Ol_MvaBeregnes = 1
              THEN coalesce(l.Ol_MvaSats, o.Or_MvaSats, 0) ELSE 0 END AS Sats
    FROM Ordre o
    JOIN Ordrelinje l ON l.Ol_Or_ID = o.Or_ID
), b AS (
  SELECT Or_ID, Sats, round(Ol_Bestilt * Netto, 2) AS Bestilt, round(Ol_Levert * Netto, 2) AS Levert,
         round(CASE WHEN Ol_Levert <> 0 THEN Ol_Levert ELSE Ol_Bestilt END * Netto, 2) AS Belop
    FROM l
)
SELECT Or_ID AS vOl_Or_Id, Sats AS vOl_Mvasats,
       sum(Belop) AS vMvaGruppeGrunnlag,
       sum(round(Belop * Sats / 100, 2)) AS vMvaGruppeMvaSum,
       sum(Belop + round(Belop * Sats / 100, 2)) AS vMvaGruppeInklMvaSum,
       sum(Bestilt) AS vMvaGruppeBestiltGrunnlag,
       sum(round(Bestilt * Sats / 100, 2)) AS vMvaGruppeBestiltMvaSum,
       sum(Bestilt + round(Bestilt * Sats / 100, 2)) AS vMvaGruppeBestiltInklMvaSum,
       sum(Levert) AS vMvaGruppeLevertGrunnlag,
       sum(round(Levert * Sats / 100, 2)) AS vMvaGruppeLevertMvaSum,
       sum(Levert + round(Levert * Sats / 100, 2)) AS vMvaGruppeLevertInklMvaSum
  FROM b
 GROUP BY Or_ID, Sats;

-- The kinds of print forms; the codes are fixed, the print jobs choose forms by them.
CREATE TABLE IF NOT EXISTS FormularType (
  Fot_ID citext PRIMARY KEY,
  Fot_Navn citext NOT NULL
);
INSERT INTO FormularType (Fot_ID, Fot_Navn) VALUES
  ('OBK', 'Ordrebekreftelse'), ('OPL', 'Plukkliste'), ('OPE', 'Plukkliste eksternt lager'),
  ('OPS', 'Pakkseddel'), ('OIF', 'Internfaktura'), ('OEF', 'Eksternfaktura'), ('OPF', 'Postordrefaktura'),
  ('BST', 'Bestilling'), ('OTI', 'Tilbud'), ('SPL', 'Samleplukkliste')
ON CONFLICT DO NOTHING;

-- Workstations ("*" names the standard setting of all workstations) and the printer, bin and
-- copies of each form on each of them.
CREATE TABLE IF NOT EXISTS Klient (
  Klt_Navn citext NOT NULL CHECK (char_length(Klt_Navn) <= 255),
  Klt_Domain citext NOT NULL DEFAULT '' CHECK (char_length(Klt_Domain) <= 255),
  PRIMARY KEY (Klt_Navn, Klt_Domain)
);
CREATE TABLE IF NOT EXISTS FormularUtskrift (
  FoU_Fo_ID integer NOT NULL REFERENCES Formular ON DELETE CASCADE,
  FoU_Klt_Navn citext NOT NULL,
  FoU_Klt_Domain citext NOT NULL,
  FoU_SkriverNavn citext CHECK (char_length(FoU_SkriverNavn) <= 255),
  FoU_Skuff citext CHECK (char_length(FoU_Skuff) <= 50),
  FoU_SkuffID integer,
  FoU_AntEks integer CHECK (FoU_AntEks BETWEEN 0 AND 254),
  FoU_Skriverinstillinger bytea,
  PRIMARY KEY (FoU_Fo_ID, FoU_Klt_Navn, FoU_Klt_Domain),
  FOREIGN KEY (FoU_Klt_Navn, FoU_Klt_Domain) REFERENCES Klient ON DELETE CASCADE ON UPDATE CASCADE
);

-- The forms whose rules fit an order. Each rule table binds a form to values of one property
-- of the order (payment terms, delivery terms, owning department, the customer's profile,
-- order type); a table that holds no row for a form does not limit it, one that does must
-- hold the order's value. FoOr_Os_Id is the status stored with the form's order-type rule.
CREATE VIEW vOrdreFormular AS
SELECT f.Fo_ID, f.Fo_Fot_ID, f.Fo_Filnavn, f.Fo_Beskrivelse, f.Fo_TilFil, o.Or_Id,
       (SELECT min(r.FoOr_Os_ID) FROM FormularOrdreprofil r
         WHERE r.FoOr_Fo_ID = f.Fo_ID AND r.FoOr_Ort_ID = o.Or_Ordretype) AS FoOr_Os_Id,
       f.Fo_SendEpost
  FROM Ordre o
  JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
  CROSS JOIN Formular f
 WHERE (NOT EXISTS (SELECT 1 FROM FormularBB r WHERE r.FoBB_Fo_ID = f.Fo_ID)
        OR EXISTS (SELECT 1 FROM FormularBB r WHERE r.FoBB_Fo_ID = f.Fo_ID AND r.FoBB_Bb_ID = o.Or_Bb_ID))
   AND (NOT EXISTS (SELECT 1 FROM FormularLB r WHERE r.Folb_Fo_ID = f.Fo_ID)
        OR EXISTS (SELECT 1 FROM FormularLB r WHERE r.Folb_Fo_ID = f.Fo_ID AND r.Folb_Lb_ID = o.Or_Lb_ID))
   AND (NOT EXISTS (SELECT 1 FROM FormularInternkunde r WHERE r.Foik_Fo_ID = f.Fo_ID)
        OR EXISTS (SELECT 1 FROM FormularInternkunde r
                    WHERE r.Foik_Fo_ID = f.Fo_ID AND r.Foik_Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID))
   AND (NOT EXISTS (SELECT 1 FROM FormularProfil r WHERE r.Fop_Fo_ID = f.Fo_ID)
        OR EXISTS (SELECT 1 FROM FormularProfil r WHERE r.Fop_Fo_ID = f.Fo_ID AND r.Fop_Pro_ID = k.Ku_Pro_ID))
   AND (NOT EXISTS (SELECT 1 FROM FormularOrdreprofil r WHERE r.FoOr_Fo_ID = f.Fo_ID)
        OR EXISTS (SELECT 1 FROM FormularOrdreprofil r
                    WHERE r.FoOr_Fo_ID = f.Fo_ID AND r.FoOr_Ort_ID = o.Or_Ordretype));

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o IN ('KundeAdresse') THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  WHEN o IN ('Adressetype', 'FormularType', 'Klient', 'FormularUtskrift') AND r = 'r_OstrelAdministrator'
                  THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['Adressetype', 'KundeAdresse', 'vHQKunde', 'vOrdreMomsPrSats', 'FormularType',
                    'vOrdreFormular', 'Klient', 'FormularUtskrift']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'JsonTekst(text,text[])', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- The password of the EDI server of an order's customer is handed out only to the upload of
-- one of the order's documents, against a ticket of that upload (see HemmelighetBillett).
CREATE FUNCTION dbo.EdiServerOpplasting(p_Or_Id integer) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM dbo.Ordre o JOIN dbo.Kunde k ON k.Ku_ID = o.Or_Ku_ID
                  WHERE o.Or_ID = p_Or_Id AND k.Ku_Eds_ID IS NOT NULL) THEN
    RAISE EXCEPTION 'Kunden på ordre % har ingen EDI-server', p_Or_Id;
  END IF;
  RETURN dbo.HemmelighetBillett('EdiServer', p_Or_Id);
END
$$;

CREATE FUNCTION dbo.EdiServerPassord(p_Billett text, p_Or_Id integer) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT dbo.HemmelighetBillettBruk(p_Billett, 'EdiServer', p_Or_Id) THEN
    RAISE EXCEPTION 'Passordet til EDI-serveren gis bare ut når et dokument lastes opp dit';
  END IF;
  RETURN (SELECT h.Eds_Passord::text FROM dbo.Ordre o JOIN dbo.Kunde k ON k.Ku_ID = o.Or_Ku_ID
            JOIN dbo.EdiServerHemmelig h ON h.Eds_ID = k.Ku_Eds_ID WHERE o.Or_ID = p_Or_Id);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['EdiServerOpplasting(integer)', 'EdiServerPassord(text,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
