-- The planner: a shared calendar of events per resource (an employee or a thing). An event may
-- be tied to a sales order and invite other employees; an invitee answers through
-- dbo.SvarInvitasjon, and an accepted invitation is copied into the invitee's own calendar.
--
-- Pla_Type: 0 a single event, 1 the pattern of a recurring event (Pla_GjentagelseInfo holds
-- its rule as an iCalendar RRULE), 3 a removed occurrence of a pattern (Pla_Hoved_Pla_ID the
-- pattern, Pla_GjentagelseIndeks the occurrence). Pla_Opsjoner bit 1: all day.
-- Pla_Tilstand: 0 free, 1 tentative, 2 busy, 3 out of office.
ALTER TABLE Planlegger
  ADD COLUMN IF NOT EXISTS Pla_Hoved_Pla_ID integer REFERENCES Planlegger ON DELETE CASCADE,
  ADD COLUMN IF NOT EXISTS Pla_Invitasjon_Pla_ID integer,
  ADD COLUMN IF NOT EXISTS Pla_Type smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Pla_Opsjoner integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Pla_Overskrift varchar(255),
  ADD COLUMN IF NOT EXISTS Pla_GjentagelseIndeks integer,
  ADD COLUMN IF NOT EXISTS Pla_GjentagelseInfo text,
  ADD COLUMN IF NOT EXISTS Pla_Sted varchar(255),
  ADD COLUMN IF NOT EXISTS Pla_Melding text,
  ADD COLUMN IF NOT EXISTS Pla_Paaminnelse integer,
  ADD COLUMN IF NOT EXISTS Pla_Tilstand smallint NOT NULL DEFAULT 2,
  ADD COLUMN IF NOT EXISTS Pla_Etikettfarge integer,
  ADD COLUMN IF NOT EXISTS Pla_Inviterte varchar(512);
ALTER TABLE Planlegger
  ADD CONSTRAINT Planlegger_Tid CHECK (Pla_Slutt >= Pla_Start),
  ADD CONSTRAINT Planlegger_Type CHECK (Pla_Type IN (0, 1, 3));
CREATE INDEX IF NOT EXISTS Planlegger_Res_Start ON Planlegger (Pla_Res_ID, Pla_Start);
CREATE INDEX IF NOT EXISTS Planlegger_Invitasjon ON Planlegger (Pla_Invitasjon_Pla_ID);
CREATE INDEX IF NOT EXISTS Planlegger_Hoved ON Planlegger (Pla_Hoved_Pla_ID);

-- One invitation: role 1 invited. PlaAn_Status bits: 1 seen, 2 accepted, 4 declined, 8 the
-- answer shown to the inviter.
CREATE TABLE IF NOT EXISTS PlanleggerAnsatt (
  PlaAn_Pla_ID integer NOT NULL REFERENCES Planlegger ON DELETE CASCADE,
  PlaAn_An_ID citext NOT NULL REFERENCES Ansatt ON DELETE CASCADE,
  PlaAn_Rolle smallint NOT NULL DEFAULT 1,
  PlaAn_Status smallint NOT NULL DEFAULT 0,
  PlaAn_PaaminnelseTid timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (PlaAn_Pla_ID, PlaAn_An_ID)
);
CREATE INDEX IF NOT EXISTS PlanleggerAnsatt_An ON PlanleggerAnsatt (PlaAn_An_ID, PlaAn_PaaminnelseTid);

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
VALUES ('Pla_ID', coalesce((SELECT max(Pla_ID) + 1 FROM Planlegger), 1))
ON CONFLICT DO NOTHING;

-- Saves an event (p_Pla_Id null: a new one, numbered from the counter) and sends its
-- invitations again: the rows of the event are replaced by one per employee listed in
-- Pla_Inviterte (ids separated by commas; unknown ids and the resource's own employee are
-- left out), each unanswered with its reminder due now. One transaction; the id is returned.
CREATE FUNCTION dbo.LagreAvtale(p_Pla_Id integer, p_Res_Id integer, p_Start timestamp, p_Slutt timestamp,
                                p_Overskrift text, p_Sted text, p_Melding text, p_Type integer, p_Opsjoner integer,
                                p_GjentagelseInfo text, p_Paaminnelse integer, p_Tilstand integer,
                                p_Etikettfarge integer, p_Inviterte text, p_Or_Id integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Id integer := p_Pla_Id;
  v_Eier citext;
BEGIN
  IF p_Start IS NULL OR p_Slutt IS NULL OR p_Slutt < p_Start THEN
    RAISE EXCEPTION 'Sluttidspunktet kan ikke være før starttidspunktet.' USING ERRCODE = 'P0001';
  END IF;
  IF coalesce(p_Type, 0) NOT IN (0, 1) THEN
    RAISE EXCEPTION 'Ukjent avtaletype %.', p_Type USING ERRCODE = 'P0001';
  END IF;
  IF p_Type = 1 AND coalesce(btrim(p_GjentagelseInfo), '') = '' THEN
    RAISE EXCEPTION 'En gjentagende avtale må ha et gjentagelsesmønster.' USING ERRCODE = 'P0001';
  END IF;
  IF v_Id IS NULL THEN
    v_Id := GetID('Pla_ID');
    INSERT INTO Planlegger (Pla_ID) VALUES (v_Id);
  ELSIF NOT EXISTS (SELECT 1 FROM Planlegger WHERE Pla_ID = v_Id FOR UPDATE) THEN
    RAISE EXCEPTION 'Avtalen er slettet av en annen bruker.' USING ERRCODE = 'P0001';
  END IF;
  UPDATE Planlegger
     SET Pla_Res_ID = p_Res_Id, Pla_Start = p_Start, Pla_Slutt = p_Slutt, Pla_Overskrift = left(p_Overskrift, 255),
         Pla_Sted = left(p_Sted, 255), Pla_Melding = p_Melding, Pla_Type = coalesce(p_Type, 0),
         Pla_Opsjoner = coalesce(p_Opsjoner, 0),
         Pla_GjentagelseInfo = CASE WHEN p_Type = 1 THEN p_GjentagelseInfo END,
         Pla_Paaminnelse = p_Paaminnelse, Pla_Tilstand = coalesce(p_Tilstand, 2), Pla_Etikettfarge = p_Etikettfarge,
         Pla_Inviterte = left(p_Inviterte, 512), Pla_Or_Id = p_Or_Id
   WHERE Pla_ID = v_Id;
  -- A changed pattern keeps no removed occurrences: they were counted on the old rule.
  IF p_Type <> 1 THEN
    DELETE FROM Planlegger WHERE Pla_Hoved_Pla_ID = v_Id;
  END IF;

  SELECT Res_An_ID INTO v_Eier FROM Ressurs WHERE Res_ID = p_Res_Id;
  DELETE FROM PlanleggerAnsatt WHERE PlaAn_Pla_ID = v_Id;
  INSERT INTO PlanleggerAnsatt (PlaAn_Pla_ID, PlaAn_An_ID, PlaAn_Rolle, PlaAn_Status, PlaAn_PaaminnelseTid)
  SELECT DISTINCT v_Id, a.An_ID, 1, 0, localtimestamp
    FROM unnest(string_to_array(coalesce(p_Inviterte, ''), ',')) i(id)
    JOIN Ansatt a ON a.An_ID = btrim(i.id)::citext
   WHERE a.An_ID IS DISTINCT FROM v_Eier;
  RETURN v_Id;
END
$$;

-- Deletes events with the copies made for their invitees (and, through the key, the removed
-- occurrences of a pattern and the invitations). Returns how many events were deleted.
CREATE FUNCTION dbo.SlettAvtaler(p_Pla_Ider integer[]) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  DELETE FROM Planlegger WHERE Pla_Invitasjon_Pla_ID = ANY (p_Pla_Ider);
  DELETE FROM Planlegger WHERE Pla_ID = ANY (p_Pla_Ider);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Removes one occurrence of a recurring event (its number counted from 0).
CREATE FUNCTION dbo.SlettForekomst(p_Pla_Id integer, p_Indeks integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Planlegger WHERE Pla_ID = p_Pla_Id AND Pla_Type = 1 FOR UPDATE) THEN
    RAISE EXCEPTION 'Avtalen er ikke en gjentagende avtale.' USING ERRCODE = 'P0001';
  END IF;
  INSERT INTO Planlegger (Pla_ID, Pla_Hoved_Pla_ID, Pla_Type, Pla_GjentagelseIndeks, Pla_Res_ID, Pla_Start, Pla_Slutt)
  SELECT GetID('Pla_ID'), p.Pla_ID, 3, p_Indeks, p.Pla_Res_ID, p.Pla_Start, p.Pla_Slutt
    FROM Planlegger p
   WHERE p.Pla_ID = p_Pla_Id
     AND NOT EXISTS (SELECT 1 FROM Planlegger x WHERE x.Pla_Hoved_Pla_ID = p_Pla_Id AND x.Pla_GjentagelseIndeks = p_Indeks);
END
$$;

-- The session user's answer to an invitation: 1 accept, 2 decline, 3 remind again in
-- p_Minutter minutes. Only the invitee answers, and only while the answer still applies
-- (accept before an answer, decline unless declined, remind while unanswered). Accepting
-- copies the event into the invitee's own calendar, in the same transaction. Returns the
-- number of invitation rows changed: 0 when the invitation no longer applies.
CREATE FUNCTION dbo.SvarInvitasjon(p_Pla_Id integer, p_An_Id citext, p_Svar integer, p_Minutter integer DEFAULT 10)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Ansatt WHERE An_ID = p_An_Id AND An_Bruker_ID = dbo.LoginTicketBruker()) THEN
    RAISE EXCEPTION 'Du kan bare svare på dine egne invitasjoner.' USING ERRCODE = '42501';
  END IF;
  IF p_Svar = 1 THEN
    UPDATE PlanleggerAnsatt SET PlaAn_Status = PlaAn_Status | 3
     WHERE PlaAn_Pla_ID = p_Pla_Id AND PlaAn_An_ID = p_An_Id AND PlaAn_Status < 3;
  ELSIF p_Svar = 2 THEN
    UPDATE PlanleggerAnsatt SET PlaAn_Status = PlaAn_Status | 5
     WHERE PlaAn_Pla_ID = p_Pla_Id AND PlaAn_An_ID = p_An_Id AND PlaAn_Status < 5;
  ELSIF p_Svar = 3 THEN
    IF coalesce(p_Minutter, 0) < 1 THEN
      RAISE EXCEPTION 'Ny påminnelse må være minst 1 minutt fram i tid.' USING ERRCODE = 'P0001';
    END IF;
    UPDATE PlanleggerAnsatt
       SET PlaAn_Status = PlaAn_Status | 1, PlaAn_PaaminnelseTid = localtimestamp + make_interval(mins => p_Minutter)
     WHERE PlaAn_Pla_ID = p_Pla_Id AND PlaAn_An_ID = p_An_Id AND PlaAn_Status <= 1;
  ELSE
    RAISE EXCEPTION 'Ukjent svar %.', p_Svar USING ERRCODE = 'P0001';
  END IF;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  IF v_Antall > 0 AND p_Svar = 1 THEN
    INSERT INTO Planlegger (Pla_ID, Pla_Or_Id, Pla_Res_ID, Pla_Start, Pla_Slutt, Pla_Hoved_Pla_ID, Pla_Invitasjon_Pla_ID,
                            Pla_Type, Pla_Opsjoner, Pla_Overskrift, Pla_GjentagelseIndeks, Pla_GjentagelseInfo, Pla_Sted,
                            Pla_Melding, Pla_Paaminnelse, Pla_Tilstand, Pla_Etikettfarge, Pla_Inviterte)
    SELECT GetID('Pla_ID'), p.Pla_Or_Id,
           (SELECT min(r.Res_ID) FROM Ressurs r WHERE r.Res_An_ID = p_An_Id),
           p.Pla_Start, p.Pla_Slutt, NULL, p.Pla_ID, p.Pla_Type, p.Pla_Opsjoner, p.Pla_Overskrift,
           p.Pla_GjentagelseIndeks, p.Pla_GjentagelseInfo, p.Pla_Sted, p.Pla_Melding, p.Pla_Paaminnelse,
           p.Pla_Tilstand, p.Pla_Etikettfarge, p.Pla_Inviterte
      FROM Planlegger p
     WHERE p.Pla_ID = p_Pla_Id;
  END IF;
  RETURN v_Antall;
END
$$;

-- The inviter has seen an answer: bit 8, only by the employee owning the event's resource.
CREATE FUNCTION dbo.InvitasjonSvarVist(p_Pla_Id integer, p_An_Id citext) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  UPDATE PlanleggerAnsatt pa SET PlaAn_Status = pa.PlaAn_Status | 8
    FROM Planlegger p JOIN Ressurs r ON r.Res_ID = p.Pla_Res_ID
    JOIN Ansatt a ON a.An_ID = r.Res_An_ID
   WHERE pa.PlaAn_Pla_ID = p_Pla_Id AND pa.PlaAn_An_ID = p_An_Id AND pa.PlaAn_Status < 8
     AND p.Pla_ID = pa.PlaAn_Pla_ID AND a.An_Bruker_ID = dbo.LoginTicketBruker();
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Events are the users' shared calendar; invitations change only through the functions.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('PlanleggerAnsatt', '{SELECT}'::text[]),
               ('LagreAvtale(integer,integer,timestamp without time zone,timestamp without time zone,text,text,text,integer,integer,text,integer,integer,integer,text,integer)', '{EXECUTE}'),
               ('SlettAvtaler(integer[])', '{EXECUTE}'),
               ('SlettForekomst(integer,integer)', '{EXECUTE}'),
               ('SvarInvitasjon(integer,citext,integer,integer)', '{EXECUTE}'),
               ('InvitasjonSvarVist(integer,citext)', '{EXECUTE}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
