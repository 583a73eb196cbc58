-- The demo shop's EAN-13 codes carry the check digit their first twelve digits give.
UPDATE Varealias
   SET Vr_ID = left(Vr_ID, 12) || GetEAN13CheckDigit(left(Vr_ID, 12))
 WHERE Vr_Navn IN ('EAN', 'EAN13')
   AND Vr_ID ~ '^[0-9]{13}$'
   AND right(Vr_ID, 1)::integer <> GetEAN13CheckDigit(left(Vr_ID, 12));
