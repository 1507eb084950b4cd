-- Return numbers and the client's credit number were the highest stored value plus one, so two workstations
-- saving returns at once could draw the same one. They now come from generators started past what is stored.
CREATE SEQUENCE GEN_TROCA_CHAVE;
CREATE SEQUENCE GEN_TROCA_PEDIDO_CHAVE;
CREATE SEQUENCE GEN_DUP_REC_HAVER;
SELECT GEN_ID(GEN_TROCA_CHAVE, (SELECT COALESCE(MAX(CHAVE_TROCA), 0) FROM TROCA) - GEN_ID(GEN_TROCA_CHAVE, 0))
  FROM RDB$DATABASE;
SELECT GEN_ID(GEN_TROCA_PEDIDO_CHAVE,
  (SELECT COALESCE(MAX(CHAVE), 0) FROM TROCA_PEDIDO) - GEN_ID(GEN_TROCA_PEDIDO_CHAVE, 0)) FROM RDB$DATABASE;
-- The credit's number followed the highest receivable ORDEM; starting there keeps every "HAV<n>" new.
SELECT GEN_ID(GEN_DUP_REC_HAVER, (SELECT COALESCE(MAX(ORDEM), 0) FROM DUP_REC) - GEN_ID(GEN_DUP_REC_HAVER, 0))
  FROM RDB$DATABASE;
