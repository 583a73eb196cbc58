-- An article's symbols go with the article: links to articles that are gone are removed and
-- the link gets its foreign key, so deleting an article or a product's articles takes them.
DELETE FROM VareSymbol s WHERE NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = s.Vas_Va_Id);
ALTER TABLE VareSymbol
  ADD CONSTRAINT VareSymbol_Vas_Va_Id_fkey FOREIGN KEY (Vas_Va_Id) REFERENCES Vare (Va_ID) ON UPDATE CASCADE ON DELETE CASCADE;
