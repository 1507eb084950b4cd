-- Generators that hand out keys of tables the demo data fills start past the highest key written above
-- (a generator is not transactional: the step takes effect at once).
SELECT GEN_ID(GEN_DUP_REC_ORDEM, (SELECT COALESCE(MAX(ORDEM), 0) FROM DUP_REC) - GEN_ID(GEN_DUP_REC_ORDEM, 0)) FROM RDB$DATABASE;
SELECT GEN_ID(GEN_FORNECE_CODIGO, (SELECT COALESCE(MAX(CODIGO), 0) FROM FORNECE) - GEN_ID(GEN_FORNECE_CODIGO, 0)) FROM RDB$DATABASE;
