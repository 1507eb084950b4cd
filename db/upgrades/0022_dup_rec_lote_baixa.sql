-- Structure only: the receivables settled together in one batch bear one batch number, so that cancelling the
-- settlement of any of them cancels the whole batch (its balance receivable is linked from the first one only).
-- Batches settled before this step have no number and are cancelled receivable by receivable, as before.
ALTER TABLE DUP_REC ADD LOTE_BAIXA INTEGER;
CREATE INDEX IX_DUP_REC_LOTE_BAIXA ON DUP_REC (LOTE_BAIXA);
CREATE SEQUENCE GEN_DUP_REC_LOTE_BAIXA;
