-- Tax codes of the fiscal printer, one row per code and branch.
CREATE TABLE TRIBUTOS (
  CODIGO            VARCHAR(3) NOT NULL,
  CODIGO_FILIAL     INTEGER NOT NULL,
  IMPOSTO           NUMERIC(15,2),
  CONSTRAINT PK_TRIBUTOS PRIMARY KEY (CODIGO, CODIGO_FILIAL)
);
