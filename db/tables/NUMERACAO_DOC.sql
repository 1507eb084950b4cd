-- Last number handed out per branch, document type, series and number column of VEN_BASIC ("NF", "NFC",
-- "NFS" and NR_NF). Workstations draw the next fiscal number under the lock of this row, so two of them
-- never receive the same number; the row is created by the first draw of a series.
CREATE TABLE NUMERACAO_DOC (
  FILIAL         INTEGER NOT NULL,
  TIPO_DOC       VARCHAR(3) NOT NULL,
  SERIE          VARCHAR(10) NOT NULL,
  COLUNA         VARCHAR(31) NOT NULL,
  ULTIMO_NUMERO  BIGINT NOT NULL,
  CONSTRAINT PK_NUMERACAO_DOC PRIMARY KEY (FILIAL, TIPO_DOC, SERIE, COLUNA)
);
-- foreign keys
ALTER TABLE NUMERACAO_DOC ADD CONSTRAINT FK_NUMERACAO_DOC_FILIAIS FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO);
