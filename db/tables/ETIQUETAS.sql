-- Label templates. Several templates share a MODELO_BASE (the base template and the
-- usable copies made from it), so the template code is the key.
CREATE TABLE ETIQUETAS (
  CODIGO            INTEGER NOT NULL,
  NOME              VARCHAR(100),
  MODELO_BASE       VARCHAR(2),
  IMPRESSORA_BASE   VARCHAR(10),
  LINGUAGEM         VARCHAR(5),
  CARREIRAS         INTEGER,
  PADRAO            VARCHAR(1),
  TEMPERATURA       INTEGER,
  VELOCIDADE        INTEGER,
  HEADER            VARCHAR(500),
  FILIAL            INTEGER,
  CONSTRAINT PK_ETIQUETAS PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_ETIQUETAS_MODELO_BASE ON ETIQUETAS (MODELO_BASE);
