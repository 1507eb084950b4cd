-- Structure only: the receivable settled with a balance keeps the ORDEM of that balance receivable, so that
-- cancelling the settlement removes exactly it (DIF_GERADA holds only the start of its number, shared by the
-- balances of one sale's instalments).
ALTER TABLE DUP_REC ADD ORDEM_DIF_GERADA INTEGER;
