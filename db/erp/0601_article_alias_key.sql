-- An alternative number is unique per article: a supplier's own number may repeat between
-- articles of different suppliers (the window warns about every other repeat).
ALTER TABLE Varealias DROP CONSTRAINT varealias_pkey;
ALTER TABLE Varealias ADD PRIMARY KEY (Vr_Va_ID, Vr_ID);
CREATE INDEX Varealias_Vr_ID ON Varealias (Vr_ID);
