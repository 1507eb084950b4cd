-- A card instalment keeps its k, so a change that moves its sale date or administrator puts its deposit k
-- periods after the sale (and one that does not leaves it where it was).
ALTER TABLE LOTE_CART ADD PARCELA INTEGER;
