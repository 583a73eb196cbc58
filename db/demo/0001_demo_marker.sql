-- Demo data grows with the registers; each register adds its rows in a file of its own.
COMMENT ON SCHEMA dbo IS 'Ostrel ERP (demodatabase)';
