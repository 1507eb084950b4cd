-- Postal-code ranges (CEP digits as numbers) with the municipality they belong to.
CREATE TABLE CEP_IBGE (
  CEP_INI           INTEGER NOT NULL,
  CEP_FIM           INTEGER NOT NULL,
  UF                VARCHAR(2),
  CIDADE            VARCHAR(60),
  IBGE7             INTEGER,
  CONSTRAINT PK_CEP_IBGE PRIMARY KEY (CEP_INI)
);
CREATE INDEX IX_CEP_IBGE_CEP_FIM ON CEP_IBGE (CEP_FIM);
