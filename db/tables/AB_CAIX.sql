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
-- One register day per branch, date, shift, department and operator (0 when registers are not per
-- operator): two workstations opening the same day at once leave one row.
CREATE UNIQUE INDEX UX_AB_CAIX_DIA ON AB_CAIX COMPUTED BY (
  CAST(FILIAL AS VARCHAR(11)) || '|' || CAST(DATA AS VARCHAR(10)) || '|' || TURNO || '|' || DEPARTAMENTO || '|'
  || CAST(COALESCE(OPERADOR, 0) AS VARCHAR(11)));
