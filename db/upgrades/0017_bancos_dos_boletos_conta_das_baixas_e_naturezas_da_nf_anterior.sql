-- Rows the program needs, added only where the database lacks them (no shop's row changed).
-- The own bank slips: the slip screen offers banks 001, 237 and 422, and a receivable is billed to its bank,
-- which the register must hold.
INSERT INTO BANCOS (CODIGO, ORDEM, NOME)
  SELECT '001', 2, 'BANCO DO BRASIL' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM BANCOS WHERE CODIGO = '001');
INSERT INTO BANCOS (CODIGO, ORDEM, NOME)
  SELECT '237', 3, 'BRADESCO' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM BANCOS WHERE CODIGO = '237');
INSERT INTO BANCOS (CODIGO, ORDEM, NOME)
  SELECT '422', 4, 'SAFRA' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM BANCOS WHERE CODIGO = '422');
-- The settlement by a bank return books its credits to plan account 4, which the chart register cannot create
-- (it numbers new accounts itself).
INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, DESPESA, RECEITA)
  SELECT 4, 'RECEBIMENTO DE BOLETOS', 1, 1, 1, 'E', 'N', 'N', 'S' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM CONTAS WHERE CONTA = 4) AND EXISTS (SELECT 1 FROM GR_CTA WHERE CODIGO = 1)
    AND EXISTS (SELECT 1 FROM GR_SG_CT WHERE CODIGO = 1);
