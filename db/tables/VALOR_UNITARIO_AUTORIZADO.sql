-- The unit values that raised a branch's highest authorised one, per document type ('NFC', 'NF', 'NFS'): a row is
-- added as a note is authorised with a unit value above every one before it (its items' highest, a service note's
-- value). The invoice steps' alert thresholds are the highest here, read by the index, never from every item.
CREATE TABLE VALOR_UNITARIO_AUTORIZADO (
  CHAVE                INTEGER NOT NULL, -- from GEN_VALOR_UNITARIO_AUTORIZADO
  CHAVE_TABELA         INTEGER, -- the note that raised it (none for the value an upgrade read from the history)
  FILIAL               INTEGER,
  TIPO_DOC             VARCHAR(3),
  VALOR_AUTORIZADO     NUMERIC(15,2),
  CONSTRAINT PK_VALOR_UNITARIO_AUTORIZADO PRIMARY KEY (CHAVE)
);
CREATE DESCENDING INDEX IX_VALOR_UNITARIO_AUTORIZADO ON VALOR_UNITARIO_AUTORIZADO (FILIAL, TIPO_DOC, VALOR_AUTORIZADO);
