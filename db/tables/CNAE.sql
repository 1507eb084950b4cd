-- Service items of the LC 116 list allowed for each CNAE subclass (digits only, no leading zeros).
CREATE TABLE CNAE (
  CNAE              INTEGER NOT NULL,
  ITEM_SERV         VARCHAR(5) NOT NULL,
  ITEM_SERV_DESC    VARCHAR(250),
  COD_TRIB_MUN      VARCHAR(20),
  CONSTRAINT PK_CNAE PRIMARY KEY (CNAE, ITEM_SERV)
);
