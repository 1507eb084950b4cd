CREATE TABLE DOLAR (
  CHAVE             INTEGER NOT NULL,
  DATA              DATE,
  COTACAO           NUMERIC(15,8),
  CONSTRAINT PK_DOLAR PRIMARY KEY (CHAVE)
);
-- The key generator is moved past the highest stored key through this index; the latest quotation by date.
CREATE DESCENDING INDEX IX_DOLAR_CHAVE_D ON DOLAR (CHAVE);
CREATE DESCENDING INDEX IX_DOLAR_DATA_D ON DOLAR (DATA);
