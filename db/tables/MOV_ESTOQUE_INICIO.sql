-- Where the stock ledger began in a database an earlier version started: per kind of document (MOV_ESTOQUE.TIPO_DOC),
-- the first key whose movements the ledger holds (an older document moved stock the ledger never saw, and is reversed
-- by the stock rule as it stands), and the moment it began (the inventory of a day before it reads the documents). A
-- new database has no row: its ledger holds every movement.
CREATE TABLE MOV_ESTOQUE_INICIO (
  TIPO_DOC          VARCHAR(3) NOT NULL,
  PRIMEIRA_CHAVE    BIGINT NOT NULL,
  MOMENTO           TIMESTAMP NOT NULL,
  CONSTRAINT PK_MOV_ESTOQUE_INICIO PRIMARY KEY (TIPO_DOC)
);
