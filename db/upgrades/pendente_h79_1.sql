-- A settled receivable keeps the register day it was booked into: the cash statement counts it in that day
-- alone (one written before this step counts in the LOJA register of shift 01 of its payment date).
ALTER TABLE DUP_REC ADD TURNO_CAIXA VARCHAR(5);
ALTER TABLE DUP_REC ADD DEPARTAMENTO_CAIXA VARCHAR(14);
ALTER TABLE DUP_REC ADD OPERADOR_CAIXA INTEGER;
