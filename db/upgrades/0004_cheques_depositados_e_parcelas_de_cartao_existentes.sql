-- Data: fills the columns of the previous step for the shop's own rows already stored (ships no rows; changes
-- no value the shop typed).
-- The cheques deposited before the key was kept: the deposit credit of their number, amount and settlement
-- date, whatever supplier the cheque names: the newest of them. The credits of the number are looked up by its index
-- and the newest taken among them (the key as an expression, "+ 0", so the newest is not sought walking every credit
-- from the top of the key's index, which took minutes on a shop's years of movements).
UPDATE CHEQ_PRE C SET C.CHAVE_MOV_BANC = (SELECT MAX(M.CHAVE_MOV_BANC + 0) FROM MOV_BANC M WHERE M.NUMERO_DOC =
  C.NUMERO_CHEQ AND M.TIPO_LANCAMENTO = 'DC' AND M.DEBITO_CREDITO = 'C' AND M.VALOR = C.VALOR_CHEQ AND
  M.DATA_CAIXA = C.BAIXA)
WHERE C.SITUACAO = 'B' AND C.CHAVE_MOV_BANC IS NULL;
-- The card instalments written before k was kept: the k of their generated label ("44_PARC3"); any other row
-- stays without one (counted as 1).
UPDATE LOTE_CART SET PARCELA = CAST(SUBSTRING(NUMERO_LOTE FROM POSITION('_PARC' IN NUMERO_LOTE) + 5) AS INTEGER)
WHERE PARCELA IS NULL AND NUMERO_LOTE SIMILAR TO '[0-9]+\_PARC[0-9]+' ESCAPE '\';
