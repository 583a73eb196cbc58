-- Indexes for the article search on large registers. The search panel compares number,
-- replacement number, alias and name as text with ILIKE: a number typed from its start is
-- found through a pattern index (a start without letters can use one for ILIKE), words
-- anywhere in a name or number through trigram indexes.

CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public;

CREATE INDEX IF NOT EXISTS Vare_ID_Tekst ON Vare ((Va_ID::text) text_pattern_ops);
CREATE INDEX IF NOT EXISTS Vare_Erstatningsnummer_Tekst ON Vare ((Va_Erstatningsnummer::text) text_pattern_ops);
CREATE INDEX IF NOT EXISTS Varealias_ID_Tekst ON Varealias ((Vr_ID::text) text_pattern_ops);

CREATE INDEX IF NOT EXISTS Vare_Navn_Ord ON Vare USING gin ((Va_Navn::text) public.gin_trgm_ops);
CREATE INDEX IF NOT EXISTS Vare_ID_Ord ON Vare USING gin ((Va_ID::text) public.gin_trgm_ops);
CREATE INDEX IF NOT EXISTS Vare_Erstatningsnummer_Ord ON Vare USING gin ((Va_Erstatningsnummer::text) public.gin_trgm_ops);
CREATE INDEX IF NOT EXISTS Varealias_ID_Ord ON Varealias USING gin ((Vr_ID::text) public.gin_trgm_ops);

-- The search lists each article's stock: one look-up per article and department. A hash
-- index finds an article's rows with one lowering of the key, where the primary key's
-- tree lowers both sides of every comparison on its way down.
CREATE INDEX IF NOT EXISTS Beholdning_Va_Id_Hash ON Beholdning USING hash (Bh_Va_Id);
