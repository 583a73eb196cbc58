-- The article's lists of where it is used: the open order lines read the order's from- and
-- to-department (the warehouse it is delivered from, the department it goes to).
ALTER TABLE Ordre
  ADD COLUMN IF NOT EXISTS Or_Fra_Ik_Ku_ID integer,
  ADD COLUMN IF NOT EXISTS Or_Til_Ik_Ku_ID integer;
