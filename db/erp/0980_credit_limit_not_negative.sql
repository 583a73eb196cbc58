-- A credit limit is never below 0: -1 is the dialog's answer of "Avbryt", and a negative limit
-- read back from the history would look like no assessment at all. A firm's stored negative
-- limit meant no credit, which 0 says as well; the history keeps its rows as they were made.
UPDATE FirmaKunde SET Fk_Kredittgrense = 0 WHERE Fk_Kredittgrense < 0;
ALTER TABLE FirmaKunde
  ADD CONSTRAINT FirmaKunde_Kredittgrense_IkkeNegativ CHECK (Fk_Kredittgrense >= 0);
ALTER TABLE KundeKredittVurdering
  ADD CONSTRAINT KundeKredittVurdering_MaksKreditt_IkkeNegativ CHECK (Kkv_MaksKreditt >= 0) NOT VALID;
