-- The unit a purchase-order line was bought in, beside its count per unit: a delivered order
-- line tells the user when the latest receipt of the article came in another packaging.
ALTER TABLE Bestillingslinje ADD COLUMN IF NOT EXISTS Bl_Enhet citext;
