-- The article search by name sorts by the lower-case name in the database's own collation,
-- the key breaking ties. This index holds that order, so the first screenful of a search
-- is read from its start (or from where a name typed from its start begins) without the
-- whole result being read and sorted first; the collation stays the database's, so the
-- order is the one the users know (a "C" index would put æ, ø and å out of place).
CREATE INDEX IF NOT EXISTS Vare_Navn_Sortering ON Vare ((lower(Va_Navn::text)), (lower(Va_ID::text)));
ANALYZE Vare;
