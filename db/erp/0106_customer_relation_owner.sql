-- A customer has one owning and one stock-holding department: with two rows the owner
-- and the stock would depend on the order rows happen to come in.
CREATE UNIQUE INDEX KundeRelasjon_EnEierEttLager ON KundeRelasjon (Krl_Fra_Ku_ID, Krl_Krt_ID)
  WHERE Krl_Krt_ID IN ('OWN', 'INV');
