-- Structure: a receivable settled by a bank return file keeps the file's record that settled it (bank, file date, bank
-- notice, line), so a slip paid again in another file of the same credit date is told as paid again, not as the same
-- file read twice. The settlements of earlier versions stay null: they are read by their credit date and amount.
ALTER TABLE DUP_REC ADD RETORNO_BAIXA VARCHAR(30);
