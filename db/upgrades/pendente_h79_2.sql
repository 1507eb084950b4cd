-- A deposited post-dated cheque keeps the key of its deposit's bank credit, which cancelling the settlement
-- removes (and no other movement of the same number).
ALTER TABLE CHEQ_PRE ADD CHAVE_MOV_BANC INTEGER;
