-- Documents of articles and products for the web shop: one document per category and article
-- (DokumentVare) or product (DokumentProdukt), with the path below the document folder.

ALTER TABLE DokumentVare ADD COLUMN IF NOT EXISTS Dv_Dk_Id integer REFERENCES DokumentKategori (DK_Id);
-- One document per article and category; the archive's own rows carry no category.
ALTER TABLE DokumentVare DROP CONSTRAINT IF EXISTS dokumentvare_pkey;
CREATE UNIQUE INDEX IF NOT EXISTS DokumentVare_Va_Dk ON DokumentVare (Dv_Va_Id, Dv_Dk_Id);
CREATE INDEX IF NOT EXISTS DokumentVare_D ON DokumentVare (Dv_D_Id);

CREATE TABLE IF NOT EXISTS DokumentProdukt (
  Dp_P_Id citext NOT NULL,
  Dp_Dk_Id integer NOT NULL REFERENCES DokumentKategori (DK_Id),
  Dp_D_Id integer NOT NULL REFERENCES Dokument (D_Id),
  PRIMARY KEY (Dp_P_Id, Dp_Dk_Id)
);
CREATE INDEX IF NOT EXISTS DokumentProdukt_D ON DokumentProdukt (Dp_D_Id);

-- The owner of the documents: the article itself (mode 1) or its product (mode 2).
CREATE FUNCTION dbo.VareDokumentEier(p_Va_Id citext, p_Modus integer)
RETURNS citext
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Eier citext;
BEGIN
  IF p_Modus = 2 THEN
    SELECT Va_P_ID INTO v_Eier FROM Vare WHERE Va_ID = p_Va_Id;
    IF nullif(v_Eier, '') IS NULL THEN
      RAISE EXCEPTION 'Varen % tilhører ikke noe produkt', p_Va_Id;
    END IF;
    RETURN v_Eier;
  END IF;
  RETURN p_Va_Id;
END
$$;

-- The change stamp of the articles a document link belongs to: the article, or every article
-- of the product.
CREATE FUNCTION dbo.VareDokumentStempel(p_Eier citext, p_Modus integer)
RETURNS void
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  UPDATE Vare SET Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser()
   WHERE (p_Modus = 2 AND Va_P_ID = p_Eier) OR (p_Modus <> 2 AND Va_ID = p_Eier)
$$;

-- The path (below the document folder) of the owner's document in a category; null for none
-- (also for an article without a product in mode 2).
CREATE FUNCTION dbo.VareDokumentSti(p_Va_Id citext, p_Modus integer, p_Dk_Id integer)
RETURNS citext
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN p_Modus = 2
              THEN (SELECT d.D_Sti FROM Vare v JOIN DokumentProdukt l ON l.Dp_P_Id = v.Va_P_ID JOIN Dokument d ON d.D_Id = l.Dp_D_Id
                     WHERE v.Va_ID = p_Va_Id AND l.Dp_Dk_Id = p_Dk_Id)
              ELSE (SELECT d.D_Sti FROM DokumentVare l JOIN Dokument d ON d.D_Id = l.Dv_D_Id
                     WHERE l.Dv_Va_Id = p_Va_Id AND l.Dv_Dk_Id = p_Dk_Id) END
$$;

-- Links the file at p_Sti (below the document folder; one path is one document) to the owner
-- in a category. When the category has a document already, nothing changes and 'finnes' is
-- returned unless p_Erstatt is set: then a file that is a document already takes this owner's
-- link alone, while a new file becomes a new document that every link to the old one follows.
-- Returns 'lagt til', 'finnes' or 'erstattet'.
CREATE FUNCTION dbo.VareDokumentKoble(p_Va_Id citext, p_Modus integer, p_Dk_Id integer, p_Sti citext, p_Erstatt boolean)
RETURNS text
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Eier citext := dbo.VareDokumentEier(p_Va_Id, p_Modus);
  v_D_Id integer;
  v_Gammel integer;
BEGIN
  SELECT D_Id INTO v_D_Id FROM Dokument WHERE D_Sti = p_Sti ORDER BY D_Id LIMIT 1;
  IF p_Modus = 2 THEN
    SELECT Dp_D_Id INTO v_Gammel FROM DokumentProdukt WHERE Dp_P_Id = v_Eier AND Dp_Dk_Id = p_Dk_Id;
  ELSE
    SELECT Dv_D_Id INTO v_Gammel FROM DokumentVare WHERE Dv_Va_Id = v_Eier AND Dv_Dk_Id = p_Dk_Id;
  END IF;
  IF v_Gammel IS NULL THEN
    IF v_D_Id IS NULL THEN
      v_D_Id := GetID('D_Id');
      INSERT INTO Dokument (D_Id, D_Sti, D_Dk_ID) VALUES (v_D_Id, p_Sti, p_Dk_Id);
    END IF;
    IF p_Modus = 2 THEN
      INSERT INTO DokumentProdukt (Dp_P_Id, Dp_Dk_Id, Dp_D_Id) VALUES (v_Eier, p_Dk_Id, v_D_Id);
    ELSE
      INSERT INTO DokumentVare (Dv_Va_Id, Dv_Dk_Id, Dv_D_Id) VALUES (v_Eier, p_Dk_Id, v_D_Id);
    END IF;
    PERFORM dbo.VareDokumentStempel(v_Eier, p_Modus);
    RETURN 'lagt til';
  END IF;
  IF NOT p_Erstatt THEN
    RETURN 'finnes';
  END IF;
  IF v_D_Id IS NOT NULL THEN
    IF p_Modus = 2 THEN
      UPDATE DokumentProdukt SET Dp_D_Id = v_D_Id WHERE Dp_P_Id = v_Eier AND Dp_Dk_Id = p_Dk_Id;
    ELSE
      UPDATE DokumentVare SET Dv_D_Id = v_D_Id WHERE Dv_Va_Id = v_Eier AND Dv_Dk_Id = p_Dk_Id;
    END IF;
  ELSE
    v_D_Id := GetID('D_Id');
    INSERT INTO Dokument (D_Id, D_Sti) VALUES (v_D_Id, p_Sti);
    IF p_Modus = 2 THEN
      UPDATE DokumentProdukt SET Dp_D_Id = v_D_Id WHERE Dp_D_Id = v_Gammel;
    ELSE
      UPDATE DokumentVare SET Dv_D_Id = v_D_Id WHERE Dv_D_Id = v_Gammel;
    END IF;
  END IF;
  RETURN 'erstattet';
END
$$;

-- Removes the owner's link in a category; the document and its file stay.
CREATE FUNCTION dbo.VareDokumentFjern(p_Va_Id citext, p_Modus integer, p_Dk_Id integer)
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Eier citext := dbo.VareDokumentEier(p_Va_Id, p_Modus);
BEGIN
  IF p_Modus = 2 THEN
    DELETE FROM DokumentProdukt WHERE Dp_P_Id = v_Eier AND Dp_Dk_Id = p_Dk_Id;
  ELSE
    DELETE FROM DokumentVare WHERE Dv_Va_Id = v_Eier AND Dv_Dk_Id = p_Dk_Id;
  END IF;
  PERFORM dbo.VareDokumentStempel(v_Eier, p_Modus);
END
$$;

-- Gives every other article of the product with the same colour this article's documents in
-- place of their own.
CREATE FUNCTION dbo.VareDokumentSynkroniserFarge(p_Va_Id citext)
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  CREATE TEMP TABLE IF NOT EXISTS vdsf_varer (Va_Id citext) ON COMMIT DROP;
  DELETE FROM vdsf_varer;
  INSERT INTO vdsf_varer
  SELECT DISTINCT o.Va_ID
    FROM Vare v
    JOIN Produkt p ON p.P_Id = v.Va_P_ID
    JOIN VareAttributt va ON va.Vat_Va_Id = v.Va_ID
    JOIN AttributtVerdi av ON av.Av_Id = va.Vat_Av_ID
    JOIN AttributtGruppeMedlem m ON m.Agm_A_Id = av.Av_A_Id AND m.Agm_Agr_Id = p.P_Agr_Id AND m.Agm_Type = 0
    JOIN Vare o ON o.Va_P_ID = v.Va_P_ID AND o.Va_ID <> v.Va_ID
    JOIN VareAttributt oa ON oa.Vat_Va_Id = o.Va_ID AND oa.Vat_Av_ID = va.Vat_Av_ID
   WHERE v.Va_ID = p_Va_Id;
  DELETE FROM DokumentVare WHERE Dv_Va_Id IN (SELECT Va_Id FROM vdsf_varer);
  INSERT INTO DokumentVare (Dv_Va_Id, Dv_Dk_Id, Dv_D_Id)
  SELECT s.Va_Id, d.Dv_Dk_Id, d.Dv_D_Id FROM vdsf_varer s CROSS JOIN DokumentVare d WHERE d.Dv_Va_Id = p_Va_Id;
  SELECT count(*) INTO v_Antall FROM vdsf_varer;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'DokumentProdukt', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['VareDokumentEier(citext,integer)', 'VareDokumentStempel(citext,integer)',
                    'VareDokumentSti(citext,integer,integer)', 'VareDokumentKoble(citext,integer,integer,citext,boolean)',
                    'VareDokumentFjern(citext,integer,integer)', 'VareDokumentSynkroniserFarge(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
