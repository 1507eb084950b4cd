-- Structure: a sale altered after the shift it counts in was closed keeps counting there; what the alteration
-- changed in its money is a row of the register day open at the alteration, marked so that the closed shift reads
-- the sale as it closed.
ALTER TABLE CAIXA ADD ALTERACAO_VENDA VARCHAR(1);
