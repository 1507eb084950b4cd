-- Data: corrects a column an earlier step filled for the shop's own rows (ships no rows; changes no value the shop
-- typed).
-- The deposited cheques that step 4 linked to a bank credit by number, amount and date alone, whatever the account:
-- two cheques of one number, amount and date deposited into two accounts were both linked to the newer credit, so
-- cancelling one removed the other account's credit. A link stays only where exactly that one credit matches the
-- cheque and no other deposited cheque matches it; the others are unlinked, and cancelling such a settlement looks
-- for its credit again, refusing when it cannot tell which one it is.
-- Each cheque is judged by index look-ups (its credit by key, the credits of its number), and the cheques that share
-- number, amount and date are found by one grouping joined by hash: a shop's whole history takes time in proportion
-- to its cheques (looked up one against every other, 20,000 cheques took minutes).
UPDATE CHEQ_PRE C SET C.CHAVE_MOV_BANC = NULL
WHERE C.CHAVE_MOV_BANC IS NOT NULL AND (
  (SELECT COUNT(*) FROM MOV_BANC M WHERE M.NUMERO_DOC = C.NUMERO_CHEQ AND M.TIPO_LANCAMENTO = 'DC' AND
    M.DEBITO_CREDITO = 'C' AND M.VALOR = C.VALOR_CHEQ AND M.DATA_CAIXA = C.BAIXA) <> 1
  OR NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.CHAVE_MOV_BANC = C.CHAVE_MOV_BANC AND M.NUMERO_DOC = C.NUMERO_CHEQ
    AND M.TIPO_LANCAMENTO = 'DC' AND M.DEBITO_CREDITO = 'C' AND M.VALOR = C.VALOR_CHEQ AND M.DATA_CAIXA = C.BAIXA));
-- Another deposited cheque of the same number, amount and date: N counts the deposited ones, the cheque itself among
-- them when it is one.
MERGE INTO CHEQ_PRE C
  USING (SELECT NUMERO_CHEQ, VALOR_CHEQ, BAIXA, COUNT(*) AS N FROM CHEQ_PRE WHERE SITUACAO = 'B'
         GROUP BY NUMERO_CHEQ, VALOR_CHEQ, BAIXA) D
  ON C.NUMERO_CHEQ = D.NUMERO_CHEQ AND C.VALOR_CHEQ = D.VALOR_CHEQ AND C.BAIXA = D.BAIXA
  WHEN MATCHED AND C.CHAVE_MOV_BANC IS NOT NULL AND D.N > IIF(C.SITUACAO = 'B', 1, 0) THEN
    UPDATE SET C.CHAVE_MOV_BANC = NULL;
