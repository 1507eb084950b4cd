-- Data: corrects a column an earlier step filled for the shop's own rows (ships no rows; changes no value the shop
-- typed).
-- The deposited cheques that step 4 linked to a bank credit by number, amount and date alone, whatever the account:
-- two cheques of one number, amount and date deposited into two accounts were both linked to the newer credit, so
-- cancelling one removed the other account's credit. A link stays only where exactly that one credit matches the
-- cheque and no other deposited cheque matches it; the others are unlinked, and cancelling such a settlement looks
-- for its credit again, refusing when it cannot tell which one it is.
UPDATE CHEQ_PRE C SET C.CHAVE_MOV_BANC = NULL
WHERE C.CHAVE_MOV_BANC IS NOT NULL AND (
  (SELECT COUNT(*) FROM MOV_BANC M WHERE M.NUMERO_DOC = C.NUMERO_CHEQ AND M.TIPO_LANCAMENTO = 'DC' AND
    M.DEBITO_CREDITO = 'C' AND M.VALOR = C.VALOR_CHEQ AND M.DATA_CAIXA = C.BAIXA) <> 1
  OR NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.CHAVE_MOV_BANC = C.CHAVE_MOV_BANC AND M.NUMERO_DOC = C.NUMERO_CHEQ
    AND M.TIPO_LANCAMENTO = 'DC' AND M.DEBITO_CREDITO = 'C' AND M.VALOR = C.VALOR_CHEQ AND M.DATA_CAIXA = C.BAIXA)
  OR EXISTS (SELECT 1 FROM CHEQ_PRE O WHERE O.CHAVE_CHEQ_PRE <> C.CHAVE_CHEQ_PRE AND O.SITUACAO = 'B' AND
    O.NUMERO_CHEQ = C.NUMERO_CHEQ AND O.VALOR_CHEQ = C.VALOR_CHEQ AND O.BAIXA = C.BAIXA));
