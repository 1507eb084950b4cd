-- Keys moved past what is stored (a generator) and indexes: the payables' keys come from a generator, which
-- starts past the highest key a shop already holds, so two workstations never draw the same one; the
-- duplicate-number guard and the generator's catch-up look up by index instead of reading the table.
CREATE SEQUENCE GEN_DUP_PAG_CHAVE;
SELECT GEN_ID(GEN_DUP_PAG_CHAVE, (SELECT COALESCE(MAX(CHAVE_DUP_PAG), 0) FROM DUP_PAG) - GEN_ID(GEN_DUP_PAG_CHAVE, 0))
  FROM RDB$DATABASE;
CREATE INDEX IX_DUP_PAG_NUMERO_DOC ON DUP_PAG (NUMERO_DOC);
CREATE DESCENDING INDEX IX_DUP_PAG_CHAVE_D ON DUP_PAG (CHAVE_DUP_PAG);
