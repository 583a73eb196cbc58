-- The article search reads an article's stock in one department at a time through the lowered
-- key and the department. Holding the key itself as well lets the server answer from the
-- index alone (an index on an expression is read alone only when the columns of the
-- expression are in it), without visiting the stock table for each article.
DROP INDEX IF EXISTS Beholdning_Va_Id_Lower;
CREATE INDEX IF NOT EXISTS Beholdning_Va_Id_Lower_Dekkende ON Beholdning ((lower(Bh_Va_Id::text) COLLATE "C"), Bh_Ik_Ku_Id)
  INCLUDE (Bh_Antall, Bh_I_Ordre, Bh_Va_Id);
ANALYZE Beholdning;
