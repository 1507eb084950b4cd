-- Structure: the settlements and deposits that wrote a bank movement, found by the movement, so that the bank screen
-- can tell a movement a document wrote (which changes only with its document) without reading every receivable.
CREATE INDEX IX_DUP_REC_NUMERO_LCTO_BANC ON DUP_REC (NUMERO_LCTO_BANC);
CREATE INDEX IX_CHEQ_PRE_CHAVE_MOV_BANC ON CHEQ_PRE (CHAVE_MOV_BANC);
