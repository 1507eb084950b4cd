-- Setting: a row the program needs, added only where a branch lacks the key (no shop's value overwritten).
-- The NFC-e's sending mode, as the NFC-e tab shows it first and as saving that tab would store it
-- ("SINCRONO"): a branch without the row could not send an NFC-e until the configuration screen was saved.
-- CONFIG's key generator is first moved past the highest key (the data files gave their rows keys by hand).
SELECT GEN_ID(CONFIG_GENERATOR, MAXVALUE(0, (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) FROM CONFIG)
  - GEN_ID(CONFIG_GENERATOR, 0))) FROM RDB$DATABASE;
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT NEXT VALUE FOR CONFIG_GENERATOR, 'NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA', 'SINCRONO', F.CODIGO
  FROM FILIAIS F
  WHERE NOT EXISTS (SELECT 1 FROM CONFIG C WHERE UPPER(C.SECAO_CAMPO) = 'NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA'
    AND C.FILIAL = F.CODIGO);
