-- Data: earlier versions settled a batch of receivables by a bank form (04 to 06) without booking its credit, writing
-- 1 as the bank movement of every row of every such batch. Movement 1 is then another settlement's credit, or none:
-- read as it stands, every one of those batches was one settlement with every other and with that credit, and
-- cancelling any of them reopened them all and took that credit out of the bank. The mark goes where movement 1 is
-- not the row's own credit (a credit of its payment date and of what it received); the rows are then cancelled as
-- the batches of that time are. Batches settled since name their batch and their own credit.
UPDATE DUP_REC D SET D.NUMERO_LCTO_BANC = NULL
  WHERE D.NUMERO_LCTO_BANC = 1 AND D.LOTE_BAIXA IS NULL
    AND NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.CHAVE_MOV_BANC = 1 AND M.DEBITO_CREDITO = 'C'
      AND M.VALOR = D.VALOR_RECEBIDO AND M.DATA_LCTO = D.DATA_PAGAMENTO);
