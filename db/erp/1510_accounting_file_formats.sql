-- Batch numbers of the accounting file formats of Uni Micro and DI-Regnskap (the Xledger
-- counter exists already).
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT a, 1 FROM unnest(ARRAY['UniMicro_Buntnummer', 'DI_BuntNummer']) a
 WHERE NOT EXISTS (SELECT 1 FROM LedigID l WHERE l.LI_Attributt = a);
