-- The instalments written before k was kept: the k of their generated label ("44_PARC3"); any other row
-- stays without one (counted as 1).
UPDATE LOTE_CART SET PARCELA = CAST(SUBSTRING(NUMERO_LOTE FROM POSITION('_PARC' IN NUMERO_LOTE) + 5) AS INTEGER)
WHERE PARCELA IS NULL AND NUMERO_LOTE SIMILAR TO '[0-9]+\_PARC[0-9]+' ESCAPE '\';
