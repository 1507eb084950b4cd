-- Keys moved past what is stored: the codes of new bank-slip instruction texts come from a generator (two
-- workstations reading the highest code at once took the same one); it starts past the highest code a shop
-- already has.
CREATE SEQUENCE GEN_INSTRUCAO_BCO_CODIGO;
SELECT GEN_ID(GEN_INSTRUCAO_BCO_CODIGO, (SELECT COALESCE(MAX(CODIGO), 0) FROM INSTRUCAO_BCO)
  - GEN_ID(GEN_INSTRUCAO_BCO_CODIGO, 0)) FROM RDB$DATABASE;
