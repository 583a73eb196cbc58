-- The article search finds a name from its start as lower(name) LIKE lower(text): that is
-- how ILIKE compares, but unlike ILIKE it can use an ordinary pattern index on the lowered
-- name to find the range of names that start with the text. Words anywhere in a name still
-- go through the trigram index of 0900.
CREATE INDEX IF NOT EXISTS Vare_Navn_Lower ON Vare ((lower(Va_Navn::text)) text_pattern_ops);
-- The planner counts the names that start with a text from the lowered names' statistics.
ANALYZE Vare;
