-- The article search reads each article's stock in its departments with one look-up by the
-- lower-case article key compared as bytes. That is the same equality as the case-blind key
-- (both sides lowered, then compared exactly), but the index holds the lowered key once,
-- where the primary key lowers both sides of every comparison on its way down.
CREATE INDEX IF NOT EXISTS Beholdning_Va_Id_Lower ON Beholdning ((lower(Bh_Va_Id::text) COLLATE "C"), Bh_Ik_Ku_Id)
  INCLUDE (Bh_Antall, Bh_I_Ordre);
-- The planner knows how many rows a key finds only once the lowered keys are counted.
ANALYZE Beholdning;
