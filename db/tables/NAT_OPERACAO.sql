-- Natures of operation of the earlier NF-e entry; VEN_NF.NAT_OPERACAO holds the ID.
CREATE TABLE NAT_OPERACAO (
  ID                INTEGER NOT NULL,
  DESCRICAO         VARCHAR(300),
  CONSTRAINT PK_NAT_OPERACAO PRIMARY KEY (ID)
);
