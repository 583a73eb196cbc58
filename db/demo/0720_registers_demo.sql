-- The registers whose ids the database gives continue after the demo's own rows.
SELECT setval(pg_get_serial_sequence('dbo.' || t, c), coalesce(m, 0) + 1, false)
  FROM (VALUES ('butikkonsept', 'buk_id', (SELECT max(Buk_Id) FROM ButikKonsept)),
               ('prisrolle', 'prr_id', (SELECT max(Prr_Id) FROM Prisrolle)),
               ('stil', 'sti_id', (SELECT max(Sti_Id) FROM Stil)),
               ('bank', 'ban_id', (SELECT max(Ban_Id) FROM Bank))) v(t, c, m);
