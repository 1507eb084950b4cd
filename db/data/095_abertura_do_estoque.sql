-- The stock ledger's opening: the stock the demo's products and sub-products start with, one row per branch column
-- that is not zero, before any document (a new database holds every movement in its ledger: no MOV_ESTOQUE_INICIO).
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE N INTEGER = 1;
  DECLARE COLUNA VARCHAR(31);
BEGIN
  WHILE (N <= 20) DO
  BEGIN
    COLUNA = 'ESTOQUE_ATUAL_FILIAL' || N;
    EXECUTE STATEMENT ('INSERT INTO MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, '
      || 'QTDE_ESTOQUE, MOMENTO, MOTIVO) SELECT ''ABE'', 0, 0, ''PRODUTOS'', CODIGO, ?, ' || COLUNA || ', '
      || COLUNA || ', TIMESTAMP ''1900-01-01 00:00:00'', ''ABERTURA'' FROM PRODUTOS WHERE ' || COLUNA || ' <> 0')
      (N);
    EXECUTE STATEMENT ('INSERT INTO MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, '
      || 'QTDE_ESTOQUE, MOMENTO, MOTIVO) SELECT ''ABE'', 0, 0, ''SUB_PRODUTO'', CODIGO, ?, ' || COLUNA || ', '
      || COLUNA || ', TIMESTAMP ''1900-01-01 00:00:00'', ''ABERTURA'' FROM SUB_PRODUTO WHERE ' || COLUNA || ' <> 0')
      (N);
    N = N + 1;
  END
END^
SET TERM ; ^
