-- Structure: the key of a new purchase comes from a generator, so two workstations saving at the same moment
-- never take the same key (the greatest key plus one could). The generator starts past the highest key stored.
CREATE SEQUENCE GEN_COM_BASIC_CHAVE;
CREATE DESCENDING INDEX IX_COM_BASIC_CHAVE_D ON COM_BASIC (CHAVE_COMPRA);
SELECT GEN_ID(GEN_COM_BASIC_CHAVE, (SELECT COALESCE(MAX(CHAVE_COMPRA), 0) FROM COM_BASIC)) FROM RDB$DATABASE;
