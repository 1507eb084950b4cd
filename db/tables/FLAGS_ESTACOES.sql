-- One row per running program that saved an order (ESTACAO from GEN_FLAGS_ESTACOES): while it holds the
-- order-saving lock it keeps its row locked in an open transaction; a row that another can lock with no
-- wait belongs to a program whose connection is gone.
CREATE TABLE FLAGS_ESTACOES (
  ESTACAO    INTEGER NOT NULL,
  DETENTOR   VARCHAR(100),
  MOMENTO    TIMESTAMP,
  CONSTRAINT PK_FLAGS_ESTACOES PRIMARY KEY (ESTACAO)
);
