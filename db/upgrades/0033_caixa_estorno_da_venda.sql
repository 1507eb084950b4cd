-- Structure: a sale cancelled after the shift it counts in was closed keeps counting there; what it gives back is a
-- row of the register day open at the cancellation, which names the sale it gives back.
ALTER TABLE CAIXA ADD CHAVE_VENDA INTEGER;
CREATE INDEX IX_CAIXA_CHAVE_VENDA ON CAIXA (CHAVE_VENDA);
