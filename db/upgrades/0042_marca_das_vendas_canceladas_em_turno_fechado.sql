-- Rows the program needs: the sales an earlier version cancelled once their shift was closed get the mark. That
-- version wrote a row giving their money back that names the sale (not an alteration's): the sale it names is one.
UPDATE VEN_BASIC B SET B.CANCELADO_TURNO_FECHADO = 'S'
  WHERE B.CANCELADO = 'S' AND EXISTS (SELECT 1 FROM CAIXA X WHERE X.CHAVE_VENDA = B.CHAVE_TABELA
    AND X.ALTERACAO_VENDA IS NULL);
