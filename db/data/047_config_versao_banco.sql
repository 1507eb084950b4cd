-- The database's version, as the updater leaves it: the main window compares it with the program's.
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1, 'GERAL-VERSAO_BANCO', '10.000.001', 1 FROM CONFIG;
