-- What a first NF-e needs before anyone opens the configuration: the branch's NF-e series and the nature of
-- operation the entry form proposes for a sale (code 003). Without them the form opened half-started with an
-- error about the series, and the header had no nature to choose.
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1 FROM CONFIG), 'NOTA_FISCAL-SERIENF', '1', 1 FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE UPPER(SECAO_CAMPO) = UPPER('Nota_Fiscal-SerieNF') AND FILIAL = 1);
INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE, DISPONIVEL_PARA_CRIAR_NOVO, EDITAVEL_PELO_USUARIO)
  SELECT '003', 'VENDA DE MERCADORIA', 'VENDA', 'NAO', 'NAO' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM NAT_OPERACAO_NOVA WHERE CODIGO = '003');
