-- The cheques deposited before the key was kept: the deposit credit of their number, amount and settlement
-- date, whatever supplier the cheque names.
UPDATE CHEQ_PRE C SET C.CHAVE_MOV_BANC = (SELECT FIRST 1 M.CHAVE_MOV_BANC FROM MOV_BANC M WHERE M.NUMERO_DOC =
  C.NUMERO_CHEQ AND M.TIPO_LANCAMENTO = 'DC' AND M.DEBITO_CREDITO = 'C' AND M.VALOR = C.VALOR_CHEQ AND
  M.DATA_CAIXA = C.BAIXA ORDER BY M.CHAVE_MOV_BANC DESC)
WHERE C.SITUACAO = 'B' AND C.CHAVE_MOV_BANC IS NULL;
