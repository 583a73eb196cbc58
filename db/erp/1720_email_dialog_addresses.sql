-- The e-mail dialog offers a supplier's order address beside its e-mail address.
ALTER TABLE Leverandor ADD COLUMN IF NOT EXISTS Le_BestillingEmail citext;
