-- New store employees of a department take their number from a counter of their own.
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'IKA_ID', coalesce(max(Ika_ID), 0) + 1 FROM InternkundeAnsatt
ON CONFLICT DO NOTHING;
