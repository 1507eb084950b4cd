-- One row per register day. No declared key: with registers per operator the same
-- date, branch, shift and department repeat once per operator.
CREATE TABLE AB_CAIX (
  FILIAL            INTEGER NOT NULL,
  DATA              DATE NOT NULL,
  TURNO             VARCHAR(5) NOT NULL,
  DEPARTAMENTO      VARCHAR(14) NOT NULL,
  OPERADOR          INTEGER,
  SITUACAO          VARCHAR(1) NOT NULL,
  VENDAS_ENCERRADAS VARCHAR(1)
);
CREATE INDEX IX_AB_CAIX_FILIAL_DATA ON AB_CAIX (FILIAL, DATA);
