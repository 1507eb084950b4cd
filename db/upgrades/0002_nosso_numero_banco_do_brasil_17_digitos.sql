-- Structure: widens an existing column (no data).
-- The receivable's nosso número holds Banco do Brasil's 17-digit form (7-digit convênio) whole.
ALTER TABLE DUP_REC ALTER COLUMN NOSSO_NUMERO TYPE VARCHAR(20);
