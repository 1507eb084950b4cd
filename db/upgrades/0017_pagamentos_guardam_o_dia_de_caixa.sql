-- Structure: adds columns to an existing table (no data).
-- A paid payable keeps the register day it was booked into, as a settled receivable does: the cash statement
-- counts it in that day alone (one paid before this step counts in the LOJA register of shift 01 of its payment
-- date).
ALTER TABLE DUP_PAG ADD TURNO_CAIXA VARCHAR(5);
ALTER TABLE DUP_PAG ADD DEPARTAMENTO_CAIXA VARCHAR(14);
ALTER TABLE DUP_PAG ADD OPERADOR_CAIXA INTEGER;
