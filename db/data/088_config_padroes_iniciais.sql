-- Settings a new installation reads before anyone saves the configuration screen: without their rows the
-- screens that read them stopped on "Erro na configuração" (supplier registration, NFC-e, text reports).
-- The text reports' footer line (blank: the row of "=" alone); the configuration screen has no field for it,
-- so without the row every page of a text report stopped on a configuration error.
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1 FROM CONFIG), 'GERAL-TEXTORODAPERELATORIOS', '', 1 FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-TEXTORODAPERELATORIOS' AND FILIAL = 1);
-- Suppliers' CNPJ/CPF may not repeat (the configuration screen's unticked box).
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1 FROM CONFIG), 'GERAL-DOC_DOUBLE_FOR', 'N', 1 FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-DOC_DOUBLE_FOR' AND FILIAL = 1);
-- The second promotional line of the NFC-e (blank).
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1 FROM CONFIG), 'IMP_FISCAL-RODAPE_2', '', 1 FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE SECAO_CAMPO = 'IMP_FISCAL-RODAPE_2' AND FILIAL = 1);
-- Daily interest printed on the instalment booklet (none).
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1 FROM CONFIG), 'PEDIDO-PERCJUROSCARNE', '0,00', 1 FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE SECAO_CAMPO = 'PEDIDO-PERCJUROSCARNE' AND FILIAL = 1);
