-- The daily settlement window, its cash detail and its summary report take the settlements of
-- a range of days by their time.
CREATE INDEX IF NOT EXISTS PosOppgjor_Tidspunkt ON PosOppgjor (Pos_Op_Tidspunkt);
