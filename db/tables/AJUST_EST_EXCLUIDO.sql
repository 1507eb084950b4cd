-- The lines of deleted stock adjustments, as they were, with the day of the deletion (which gave their stock
-- back): the inventory at a past date undoes that reversal as it undoes any later movement.
CREATE TABLE AJUST_EST_EXCLUIDO (
  ORDEM             INTEGER NOT NULL,
  NUMERO_AJUSTE     INTEGER NOT NULL,
  DATA_AJUSTE       DATE,
  CODIGO_PRODUTO    VARCHAR(20),
  TIPO_AJUSTE       VARCHAR(1),
  QTDE              NUMERIC(18,4),
  FILIAL            INTEGER,
  DATA_EXCLUSAO     DATE,
  EXCLUIDO_POR      INTEGER,
  CONSTRAINT PK_AJUST_EST_EXCLUIDO PRIMARY KEY (ORDEM)
);
CREATE INDEX IX_AJUST_EST_EXCLUIDO_DATA ON AJUST_EST_EXCLUIDO (DATA_EXCLUSAO);
