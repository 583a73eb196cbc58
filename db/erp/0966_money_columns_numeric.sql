-- Money in exact decimals: the price of a component and an alternative supplier's cost price
-- were binary floating point (0.1 + 0.2 summed to 0.30000000000000004). numeric like the
-- money columns beside them (Ps_Prisen, Ol_Pris, Va_KostPris); the values they held are kept
-- as PostgreSQL writes them (0.1 stays 0.1).
ALTER TABLE Delvare ALTER COLUMN Dv_Pris TYPE numeric USING Dv_Pris::numeric;
ALTER TABLE VareLeverandor ALTER COLUMN Val_Kostpris TYPE numeric USING Val_Kostpris::numeric;
