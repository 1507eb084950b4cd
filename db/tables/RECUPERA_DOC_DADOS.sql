-- One row per recorded value, so a document and item hold one row per CAMPO; the
-- row's own CODIGO is the key and (CODIGO_RECUPERA_DOC, ORDEM_ITEM) is indexed for the look-ups.
CREATE TABLE RECUPERA_DOC_DADOS (
  CODIGO              INTEGER NOT NULL,
  CODIGO_RECUPERA_DOC INTEGER NOT NULL,
  TIPO                VARCHAR(10),
  ORDEM_ITEM          INTEGER,
  CAMPO               VARCHAR(40),
  DADO                VARCHAR(1000),
  CONSTRAINT PK_RECUPERA_DOC_DADOS PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_RECUPERA_DOC_DADOS_DOC_ITEM ON RECUPERA_DOC_DADOS (CODIGO_RECUPERA_DOC, ORDEM_ITEM);
-- New keys are the highest + 1: a descending index lets MAX(CODIGO) read one entry instead of the table.
CREATE DESCENDING INDEX IX_RECUPERA_DOC_DADOS_CODIGO_D ON RECUPERA_DOC_DADOS (CODIGO);
