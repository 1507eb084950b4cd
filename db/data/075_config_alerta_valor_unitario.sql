-- The unit value above which an invoice item is confirmed with the user (raised, at run time, to the
-- highest unit value the branch already had authorised).
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1 FROM CONFIG), 'Geral-ValorUnitarioDeAlerta', '500,00', 1 FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE UPPER(SECAO_CAMPO) = 'GERAL-VALORUNITARIODEALERTA' AND FILIAL = 1);
