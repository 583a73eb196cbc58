-- The ERP side of the send to the tills: the article export of one run, the gift cards and
-- credit notes each till has received, the offer lines that reached a till, and the commands
-- queued for a till. Every write goes through the functions below.

-- ---------------------------------------------------------------------------------------
-- Source tables of the send that other parts of the system maintain. Created here when they
-- are not there yet, with the columns the send reads.
CREATE TABLE IF NOT EXISTS PosGavekort (
  Ga_Id citext NOT NULL,
  Ga_Avdnr citext NOT NULL,
  Ga_Kassenr citext NOT NULL,
  PRIMARY KEY (Ga_Id, Ga_Avdnr, Ga_Kassenr)
);
ALTER TABLE PosGavekort
  ADD COLUMN IF NOT EXISTS Ga_An_Id citext,
  ADD COLUMN IF NOT EXISTS Ga_Ol_Id integer,
  ADD COLUMN IF NOT EXISTS Ga_Belop numeric,
  ADD COLUMN IF NOT EXISTS Ga_GyldigTil timestamp,
  ADD COLUMN IF NOT EXISTS Ga_Bet_Avdnr citext,
  ADD COLUMN IF NOT EXISTS Ga_Bet_Kassenr citext,
  ADD COLUMN IF NOT EXISTS Ga_Bet_An_Id citext,
  ADD COLUMN IF NOT EXISTS Ga_Bt_Id integer,
  ADD COLUMN IF NOT EXISTS Ga_SynkTidspunkt timestamp;

CREATE TABLE IF NOT EXISTS PosTilgodelapp (
  Tg_Id citext NOT NULL,
  Tg_Avdnr citext NOT NULL,
  Tg_Kassenr citext NOT NULL,
  PRIMARY KEY (Tg_Id, Tg_Avdnr, Tg_Kassenr)
);
ALTER TABLE PosTilgodelapp
  ADD COLUMN IF NOT EXISTS Tg_An_Id citext,
  ADD COLUMN IF NOT EXISTS Tg_Or_Id integer,
  ADD COLUMN IF NOT EXISTS Tg_Belop numeric,
  ADD COLUMN IF NOT EXISTS Tg_GyldigTil timestamp,
  ADD COLUMN IF NOT EXISTS Tg_Bet_Avdnr citext,
  ADD COLUMN IF NOT EXISTS Tg_Bet_Kassenr citext,
  ADD COLUMN IF NOT EXISTS Tg_Bet_An_Id citext,
  ADD COLUMN IF NOT EXISTS Tg_Bt_Id integer,
  ADD COLUMN IF NOT EXISTS Tg_SynkTidspunkt timestamp;

-- Time profiles of the tills' clock-in.
CREATE TABLE IF NOT EXISTS PosTimeProfil (
  Pos_Tp_Id integer PRIMARY KEY
);
ALTER TABLE PosTimeProfil
  ADD COLUMN IF NOT EXISTS Pos_Tp_Navn citext,
  ADD COLUMN IF NOT EXISTS Pos_Tp_Stemplingsregel integer;

-- Discount cards the tills accept.
CREATE TABLE IF NOT EXISTS PosRabattkort (
  Pos_Ra_ID citext PRIMARY KEY
);
ALTER TABLE PosRabattkort
  ADD COLUMN IF NOT EXISTS Pos_Ra_Navn citext,
  ADD COLUMN IF NOT EXISTS Pos_Ra_GyldigTil timestamp,
  ADD COLUMN IF NOT EXISTS Pos_Ra_Rabatt numeric,
  ADD COLUMN IF NOT EXISTS Pos_Ra_Aktiv smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Pos_Ra_KunPaaOrdPris smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Pos_Ra_Ku_ID integer,
  ADD COLUMN IF NOT EXISTS Pos_Ra_Ku_Kreditt_Prosent numeric,
  ADD COLUMN IF NOT EXISTS Pos_Ra_UpdDato timestamp NOT NULL DEFAULT localtimestamp;

-- The limits of a payment form at the till.
ALTER TABLE PosBetalingform
  ADD COLUMN IF NOT EXISTS Pos_Bf_Min_Belop numeric,
  ADD COLUMN IF NOT EXISTS Pos_Bf_Maks_Belop numeric,
  ADD COLUMN IF NOT EXISTS Pos_Bf_Er_Kontant smallint NOT NULL DEFAULT 0;

-- What the tills know of the staff.
ALTER TABLE InternkundeAnsatt
  ADD COLUMN IF NOT EXISTS Ika_Visningsnavn citext,
  ADD COLUMN IF NOT EXISTS Ika_Kortnummer citext,
  ADD COLUMN IF NOT EXISTS Ika_Nivaa smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Ika_Rabatt numeric,
  ADD COLUMN IF NOT EXISTS Ika_RabattKunPaaOrdPris smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ika_Pos_Tp_Id integer,
  ADD COLUMN IF NOT EXISTS Ika_Maks_Rabatt numeric;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}' ELSE '{SELECT}' END::text[]
  FROM unnest(ARRAY['PosGavekort', 'PosTilgodelapp', 'PosTimeProfil', 'PosRabattkort']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------------------
-- The articles one send gives one till, keyed by the run's session id. The session ids come
-- from a sequence, so two sends never share (and delete) each other's rows.
CREATE SEQUENCE VareEksportSesjon_Seq MAXVALUE 9999999999 CYCLE;

CREATE TABLE VareEksportSesjon (
  Ves_SesjonId citext PRIMARY KEY CHECK (length(Ves_SesjonId) BETWEEN 1 AND 10),
  Ves_Ikk_Ik_Ku_ID integer NOT NULL,
  Ves_Ikk_Kassenummer citext NOT NULL,
  Ves_Start timestamp NOT NULL DEFAULT localtimestamp,
  Ves_Bruker citext NOT NULL
);

CREATE TABLE VareEksport (
  Ve_SesjonId citext NOT NULL REFERENCES VareEksportSesjon ON DELETE CASCADE,
  Ve_Va_Id citext NOT NULL,
  Ve_InsDato timestamp NOT NULL DEFAULT localtimestamp,
  Ve_Va_Navn citext,
  Ve_Pris numeric NOT NULL,
  Ve_Va_Utgaatt smallint NOT NULL DEFAULT 0,
  Ve_Nummertype citext,
  Ve_Varegruppe citext NOT NULL,
  Ve_VeilPris numeric,
  Ve_Mvasats numeric,
  Ve_Kostpris numeric,
  Ve_Le_Id integer,
  Ve_Minlager numeric,
  Ve_Makslager numeric,
  Ve_Vg_Id integer,
  Ve_Prislapp smallint,
  Ve_Va_Slettet smallint NOT NULL DEFAULT 0,
  Ve_P_Navn citext,
  Ve_Fargenavn citext,
  Ve_Storrelsenavn citext,
  PRIMARY KEY (Ve_SesjonId, Ve_Va_Id)
);
CREATE INDEX VareEksport_InsDato ON VareEksport (Ve_InsDato);

-- The start of the last article send that reached its end, per till: a send of the changed
-- articles gives what changed since then, so a failed send loses nothing.
ALTER TABLE InternkundeKasse ADD COLUMN IF NOT EXISTS Ikk_SistVareEksport timestamp;

-- A new session id for one send to one till.
CREATE FUNCTION dbo.VareEksportNySesjon() RETURNS citext
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  RETURN nextval('dbo.VareEksportSesjon_Seq')::text::citext;
END
$$;

-- The number type of an article number as the till reads it: EAN-13 or EAN-8 for numbers of
-- 13 or 8 digits, else none.
CREATE FUNCTION dbo.VareNummertype(p_Va_Id citext) RETURNS citext
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN p_Va_Id ~ '^[0-9]{13}$' THEN 'EAN13' WHEN p_Va_Id ~ '^[0-9]{8}$' THEN 'EAN8' END::citext
$$;

-- Writes the articles the till gets into VareEksport under the session id: p_Utvalg 0 none,
-- 1 the articles (or their till prices) changed since the till's last completed send, 2 all.
-- An article goes with its price in the department's till price category (that of the
-- department's customer when the department names none); one without such a price does not.
-- Rows older than a day (of runs that never reached their end) are removed first. Returns the
-- number of articles written.
CREATE FUNCTION dbo.KasseVareAlle(p_Ik_Ku_Id integer, p_Kassenummer citext, p_Nummertype boolean,
                                  p_SesjonID citext, p_Utvalg integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Pi integer;
  v_Veil integer;
  v_Fra timestamp;
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Utvalg NOT IN (0, 1, 2) THEN
    RAISE EXCEPTION 'Ukjent utvalg av varer til kassen: %', p_Utvalg;
  END IF;
  SELECT k.Ikk_SistVareEksport, coalesce(ik.Ik_Kassepris_Pi_Id, ku.Ku_Pi_ID)
    INTO v_Fra, v_Pi
    FROM InternkundeKasse k
    JOIN Internkunde ik ON ik.Ik_Ku_ID = k.Ikk_Ik_Ku_ID
    JOIN Kunde ku ON ku.Ku_ID = ik.Ik_Ku_ID
   WHERE k.Ikk_Ik_Ku_ID = p_Ik_Ku_Id AND k.Ikk_Kassenummer = trim(p_Kassenummer);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Kasse % finnes ikke i avdelingen.', trim(p_Kassenummer);
  END IF;
  SELECT In_Veilpris_Pi_Id INTO v_Veil FROM Innstillinger LIMIT 1;

  DELETE FROM VareEksportSesjon WHERE Ves_Start < localtimestamp - interval '1 day';
  DELETE FROM VareEksport WHERE Ve_InsDato < localtimestamp - interval '1 day';
  BEGIN
    INSERT INTO VareEksportSesjon (Ves_SesjonId, Ves_Ikk_Ik_Ku_ID, Ves_Ikk_Kassenummer, Ves_Bruker)
    VALUES (trim(p_SesjonID), p_Ik_Ku_Id, trim(p_Kassenummer), dbo.GetCurrentUser());
  EXCEPTION WHEN unique_violation THEN
    RAISE EXCEPTION 'Vareeksporten % er allerede i bruk.', trim(p_SesjonID);
  END;

  INSERT INTO VareEksport (Ve_SesjonId, Ve_Va_Id, Ve_Va_Navn, Ve_Pris, Ve_Va_Utgaatt, Ve_Nummertype, Ve_Varegruppe,
                           Ve_VeilPris, Ve_Mvasats, Ve_Kostpris, Ve_Le_Id, Ve_Minlager, Ve_Makslager, Ve_Vg_Id,
                           Ve_Prislapp, Ve_Va_Slettet, Ve_P_Navn, Ve_Fargenavn, Ve_Storrelsenavn)
  SELECT trim(p_SesjonID), v.Va_ID, v.Va_Navn, ps.Ps_Prisen, v.Va_Utgaatt,
         CASE WHEN p_Nummertype THEN dbo.VareNummertype(v.Va_ID) END,
         coalesce(vg.Vg_Navn, ''), vp.Ps_Prisen, dbo.GetMvaSats(v.Va_ID, p_Ik_Ku_Id), v.Va_KostPris, v.Va_Le_ID,
         v.Va_MinLager, v.Va_MaksLager, v.Va_Vg_ID, v.Va_Prislapp, coalesce(v.Va_Slettet, 0), p.P_Navn,
         v.Va_VarenrTekst_Farge, v.Va_VarenrTekst_Storrelse
    FROM Vare v
    JOIN Pris ps ON ps.Ps_Va_ID = v.Va_ID AND ps.Ps_Pi_ID = v_Pi AND ps.Ps_Prisen IS NOT NULL
    LEFT JOIN Pris vp ON vp.Ps_Va_ID = v.Va_ID AND vp.Ps_Pi_ID = v_Veil
    LEFT JOIN Varegruppe vg ON vg.Vg_ID = v.Va_Vg_ID
    LEFT JOIN Produkt p ON p.P_ID = v.Va_P_ID
   WHERE p_Utvalg = 2
      OR (p_Utvalg = 1 AND (v_Fra IS NULL OR v.Va_SendTilButikkKasser = 1 OR v.Va_UpdDato >= v_Fra
                            OR ps.Ps_UpdDato >= v_Fra));
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- The end of a send that reached its last step: the session's rows go, and the till's next
-- send of changed articles starts from this session's start.
CREATE FUNCTION dbo.VareEksportFerdig(p_SesjonID citext) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  s VareEksportSesjon%ROWTYPE;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  DELETE FROM VareEksportSesjon WHERE Ves_SesjonId = trim(p_SesjonID) RETURNING * INTO s;
  IF FOUND THEN
    UPDATE InternkundeKasse
       SET Ikk_SistVareEksport = greatest(coalesce(Ikk_SistVareEksport, s.Ves_Start), s.Ves_Start)
     WHERE Ikk_Ik_Ku_ID = s.Ves_Ikk_Ik_Ku_ID AND Ikk_Kassenummer = s.Ves_Ikk_Kassenummer;
  END IF;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Per till the gift cards ("G") and credit notes ("T") it has received. A card whose rows are
-- deleted goes to every till again with the next send.
CREATE TABLE InternkundeKasseOverfort (
  Ikko_Ikk_Ik_Ku_ID integer NOT NULL,
  Ikko_Ikk_Kassenummer citext NOT NULL,
  Ikko_Type citext NOT NULL CHECK (Ikko_Type IN ('G', 'T')),
  Ikko_Id citext NOT NULL,
  Ikko_AvdNr citext NOT NULL,
  Ikko_Kassenr citext NOT NULL,
  Ikko_Tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (Ikko_Ikk_Ik_Ku_ID, Ikko_Ikk_Kassenummer, Ikko_Type, Ikko_Id, Ikko_AvdNr, Ikko_Kassenr)
);
CREATE INDEX InternkundeKasseOverfort_Kort ON InternkundeKasseOverfort (Ikko_Type, Ikko_Id, Ikko_AvdNr, Ikko_Kassenr);

-- A department's new number carries what its tills received.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('internkundekasseoverfort', 'ikko_ikk_ik_ku_id', 'avdeling', 'internkundekasseoverfort');

-- The expiry of a gift card: its valid-to date, or a year after its synchronisation when the
-- date is missing or before 1980.
CREATE FUNCTION dbo.PosGavekortUtloper(p_GyldigTil timestamp, p_SynkTidspunkt timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN p_GyldigTil IS NULL OR p_GyldigTil < timestamp '1980-01-01' THEN p_SynkTidspunkt + interval '1 year'
              ELSE p_GyldigTil END
$$;

-- The gift cards a till is to receive: still valid and not yet received by it.
CREATE FUNCTION dbo.GetPosGavekort(p_Ik_Ku_Id integer, p_Kassenummer citext)
RETURNS TABLE (GA_ID citext, GA_AVDNR citext, GA_KASSENR citext, GA_AN_ID citext, GA_OL_ID integer, GA_BELOP numeric,
               GA_GYLDIGTIL timestamp, GA_BET_AVDNR citext, GA_BET_KASSENR citext, GA_BET_AN_ID citext,
               GA_BT_ID integer, GA_SYNKTIDSPUNKT timestamp)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT g.Ga_Id, g.Ga_Avdnr, g.Ga_Kassenr, coalesce(g.Ga_An_Id, ''), coalesce(g.Ga_Ol_Id, 1), coalesce(g.Ga_Belop, 0),
         g.Ga_GyldigTil, g.Ga_Bet_Avdnr, g.Ga_Bet_Kassenr, g.Ga_Bet_An_Id, g.Ga_Bt_Id, g.Ga_SynkTidspunkt
    FROM PosGavekort g
   WHERE dbo.PosGavekortUtloper(g.Ga_GyldigTil, g.Ga_SynkTidspunkt) > localtimestamp
     AND NOT EXISTS (SELECT 1 FROM InternkundeKasseOverfort o
                      WHERE o.Ikko_Ikk_Ik_Ku_ID = p_Ik_Ku_Id AND o.Ikko_Ikk_Kassenummer = left(p_Kassenummer, 10)
                        AND o.Ikko_Type = 'G' AND o.Ikko_Id = g.Ga_Id AND o.Ikko_AvdNr = g.Ga_Avdnr
                        AND o.Ikko_Kassenr = g.Ga_Kassenr)
   ORDER BY g.Ga_Avdnr, g.Ga_Kassenr, g.Ga_Id
$$;

-- The credit notes a till is to receive: still valid and not yet received by it.
CREATE FUNCTION dbo.GetPosTilgodelapp(p_Ik_Ku_Id integer, p_Kassenummer citext)
RETURNS TABLE (TG_ID citext, TG_AVDNR citext, TG_KASSENR citext, TG_AN_ID citext, TG_OR_ID integer, TG_BELOP numeric,
               TG_GYLDIGTIL timestamp, TG_BET_AVDNR citext, TG_BET_KASSENR citext, TG_BET_AN_ID citext,
               TG_BT_ID integer, TG_SYNKTIDSPUNKT timestamp)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT t.Tg_Id, t.Tg_Avdnr, t.Tg_Kassenr, coalesce(t.Tg_An_Id, ''), coalesce(t.Tg_Or_Id, 0), coalesce(t.Tg_Belop, 0),
         t.Tg_GyldigTil, t.Tg_Bet_Avdnr, t.Tg_Bet_Kassenr, t.Tg_Bet_An_Id, t.Tg_Bt_Id, t.Tg_SynkTidspunkt
    FROM PosTilgodelapp t
   WHERE t.Tg_GyldigTil > localtimestamp
     AND NOT EXISTS (SELECT 1 FROM InternkundeKasseOverfort o
                      WHERE o.Ikko_Ikk_Ik_Ku_ID = p_Ik_Ku_Id AND o.Ikko_Ikk_Kassenummer = left(p_Kassenummer, 10)
                        AND o.Ikko_Type = 'T' AND o.Ikko_Id = t.Tg_Id AND o.Ikko_AvdNr = t.Tg_Avdnr
                        AND o.Ikko_Kassenr = t.Tg_Kassenr)
   ORDER BY t.Tg_Avdnr, t.Tg_Kassenr, t.Tg_Id
$$;

-- Records that the till received the cards given (by their three key parts), after the till
-- merged them: only the cards that were sent, not those made in the meantime. A card already
-- recorded for the till keeps its row. Returns the number of rows written.
CREATE FUNCTION dbo.InternkundeKasseOverfortSkriv(p_Ik_Ku_Id integer, p_Kassenummer citext, p_Type citext,
                                                  p_Id citext[], p_AvdNr citext[], p_Kassenr citext[]) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Type NOT IN ('G', 'T') THEN
    RAISE EXCEPTION 'Ukjent korttype: %', p_Type;
  END IF;
  IF coalesce(array_length(p_Id, 1), 0) <> coalesce(array_length(p_AvdNr, 1), 0)
     OR coalesce(array_length(p_Id, 1), 0) <> coalesce(array_length(p_Kassenr, 1), 0) THEN
    RAISE EXCEPTION 'Kortlisten er ufullstendig';
  END IF;
  INSERT INTO InternkundeKasseOverfort (Ikko_Ikk_Ik_Ku_ID, Ikko_Ikk_Kassenummer, Ikko_Type, Ikko_Id, Ikko_AvdNr,
                                        Ikko_Kassenr, Ikko_Tidspunkt)
  SELECT DISTINCT p_Ik_Ku_Id, left(p_Kassenummer, 10), p_Type, k.Id, k.AvdNr, k.Kassenr, localtimestamp
    FROM unnest(p_Id, p_AvdNr, p_Kassenr) AS k(Id, AvdNr, Kassenr)
   WHERE (p_Type = 'G' AND EXISTS (SELECT 1 FROM PosGavekort g
                                    WHERE g.Ga_Id = k.Id AND g.Ga_Avdnr = k.AvdNr AND g.Ga_Kassenr = k.Kassenr))
      OR (p_Type = 'T' AND EXISTS (SELECT 1 FROM PosTilgodelapp t
                                    WHERE t.Tg_Id = k.Id AND t.Tg_Avdnr = k.AvdNr AND t.Tg_Kassenr = k.Kassenr))
  ON CONFLICT DO NOTHING;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- ---------------------------------------------------------------------------------------
-- The offer lines that reached a till: one row per till, offer and article, from the first
-- send that brought the line there.
CREATE INDEX IF NOT EXISTS Pristilbudlogg_Kasse
  ON Pristilbudlogg (Ptl_Ikk_Ik_Ku_ID, Ptl_Ikk_kassenummer, Ptl_Pl_Pr_ID, Ptl_Pl_Va_ID);

CREATE FUNCTION dbo.PristilbudloggSkriv(p_Ik_Ku_Id integer, p_Kassenummer citext, p_Pr_Id integer[],
                                        p_Va_Id citext[]) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Kasse citext := left(trim(p_Kassenummer), 10);
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(array_length(p_Pr_Id, 1), 0) <> coalesce(array_length(p_Va_Id, 1), 0) THEN
    RAISE EXCEPTION 'Tilbudslinjene er ufullstendige';
  END IF;
  -- Two sends to one till at once take turns, so each line is logged once.
  PERFORM pg_advisory_xact_lock(hashtext('Pristilbudlogg'), hashtext(p_Ik_Ku_Id::text || '/' || lower(v_Kasse)));
  INSERT INTO Pristilbudlogg (Ptl_Ikk_Ik_Ku_ID, Ptl_Ikk_kassenummer, Ptl_Pl_Pr_ID, Ptl_Pl_Va_ID, Ptl_Dato, Ptl_Insbruker)
  SELECT DISTINCT p_Ik_Ku_Id, v_Kasse, l.Pr, trim(l.Va), localtimestamp, dbo.GetCurrentUser()
    FROM unnest(p_Pr_Id, p_Va_Id) AS l(Pr, Va)
   WHERE EXISTS (SELECT 1 FROM Pristilbudlinje pl WHERE pl.Pl_Pr_Id = l.Pr AND pl.Pl_Va_ID = trim(l.Va))
     AND NOT EXISTS (SELECT 1 FROM Pristilbudlogg g
                      WHERE g.Ptl_Ikk_Ik_Ku_ID = p_Ik_Ku_Id AND g.Ptl_Ikk_kassenummer = v_Kasse
                        AND g.Ptl_Pl_Pr_ID = l.Pr AND g.Ptl_Pl_Va_ID = trim(l.Va));
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Commands queued for a till, which the till program fetches and carries out.
CREATE TABLE InternkundeKasseKommando (
  Ikkk_Id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Ikkk_Ikk_Ik_Ku_ID integer NOT NULL,
  Ikkk_Ikk_Kassenummer citext NOT NULL,
  Ikkk_Kommando citext NOT NULL,
  Ikkk_Id1 citext,
  Ikkk_InsDato timestamp NOT NULL DEFAULT localtimestamp,
  Ikkk_InsBruker citext NOT NULL DEFAULT dbo.GetCurrentUser()
);
CREATE INDEX InternkundeKasseKommando_Kasse ON InternkundeKasseKommando (Ikkk_Ikk_Ik_Ku_ID, Ikkk_Ikk_Kassenummer);

INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('internkundekassekommando', 'ikkk_ikk_ik_ku_id', 'avdeling', 'internkundekassekommando');

-- Queues a gift-card or credit-note command for the till of the department with that number
-- (the numbers as the till's settings row holds them). Returns the number of rows queued:
-- one, or none when no department has the number.
CREATE FUNCTION dbo.InternkundeKasseKommandoLegg(p_Avdelingsnummer text, p_Kassenummer text, p_Kommando text,
                                                 p_Id1 text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Kommando NOT IN ('SEND_GAVEKORT', 'SEND_TILGODELAPP', 'HENT_GAVEKORT', 'HENT_TILGODELAPP') THEN
    RAISE EXCEPTION 'Ukjent kommando til kassen: %', p_Kommando;
  END IF;
  IF length(trim(coalesce(p_Kassenummer, ''))) NOT BETWEEN 1 AND 10 THEN
    RAISE EXCEPTION 'Ugyldig kassenummer: %', p_Kassenummer;
  END IF;
  INSERT INTO InternkundeKasseKommando (Ikkk_Ikk_Ik_Ku_ID, Ikkk_Ikk_Kassenummer, Ikkk_Kommando, Ikkk_Id1)
  SELECT ik.Ik_Ku_ID, trim(p_Kassenummer), p_Kommando, p_Id1
    FROM Internkunde ik
   WHERE ik.Ik_Avdelingsnummer::text = trim(p_Avdelingsnummer);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p::text[]
  FROM (VALUES ('VareEksport', '{SELECT}'), ('VareEksportSesjon', '{SELECT}'),
               ('InternkundeKasseOverfort', '{SELECT}'), ('InternkundeKasseKommando', '{SELECT}'),
               ('VareEksportNySesjon()', '{EXECUTE}'), ('VareNummertype(citext)', '{EXECUTE}'),
               ('KasseVareAlle(integer, citext, boolean, citext, integer)', '{EXECUTE}'),
               ('VareEksportFerdig(citext)', '{EXECUTE}'),
               ('PosGavekortUtloper(timestamp without time zone, timestamp without time zone)', '{EXECUTE}'),
               ('GetPosGavekort(integer, citext)', '{EXECUTE}'), ('GetPosTilgodelapp(integer, citext)', '{EXECUTE}'),
               ('InternkundeKasseOverfortSkriv(integer, citext, citext, citext[], citext[], citext[])', '{EXECUTE}'),
               ('PristilbudloggSkriv(integer, citext, integer[], citext[])', '{EXECUTE}'),
               ('InternkundeKasseKommandoLegg(text, text, text, text)', '{EXECUTE}')) d(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
VALUES ('VareEksportSesjon_Seq', 'r_OstrelAdministrator', '{}');
