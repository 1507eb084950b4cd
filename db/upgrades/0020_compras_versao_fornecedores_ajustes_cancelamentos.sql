-- Structure and keys moved past what is stored (a generator):
-- - a purchase counts its saves and names who saved it last, so a workstation whose copy is stale is refused
--   instead of reversing stock the document no longer holds; and it marks the purchases that already repeat an
--   older one's access key (filled by the next step, before the key becomes unique);
-- - the supplier registered by the NF-e import takes its code from a generator, past the highest code a shop holds;
-- - an adjustment keeps the four places the stock keeps, and a deleted adjustment's lines are kept with the day
--   of the deletion, so the inventory at a past date can undo it;
-- - a cancelled sale records the day it was cancelled, and a closed service order whether its closing took its
--   parts from stock (its reopening gives back exactly that).
ALTER TABLE COM_BASIC ADD VERSAO INTEGER DEFAULT 0 NOT NULL;
ALTER TABLE COM_BASIC ADD ALTERADA_POR INTEGER;
ALTER TABLE COM_BASIC ADD CHAVE_NF_E_REPETIDA VARCHAR(1);
CREATE SEQUENCE GEN_FORNECE_CODIGO;
SELECT GEN_ID(GEN_FORNECE_CODIGO, (SELECT COALESCE(MAX(CODIGO), 0) FROM FORNECE) - GEN_ID(GEN_FORNECE_CODIGO, 0))
  FROM RDB$DATABASE;
ALTER TABLE AJUST_EST ALTER COLUMN QTDE TYPE NUMERIC(18,4);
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
ALTER TABLE VEN_BASIC ADD DATA_CANCELAMENTO DATE;
ALTER TABLE VEN_BASIC ADD ESTOQUE_OS VARCHAR(1);
