CREATE TABLE COM_BASIC (
  CHAVE_COMPRA                INTEGER NOT NULL,
  DATA                        DATE,
  CODIGO_FORNECEDOR           INTEGER,
  FILIAL                      INTEGER,
  FILIAL_ESTOQUE              INTEGER,
  CODIGO_USUARIO              INTEGER,
  TIPO                        VARCHAR(3),
  TIPO_DOC                    VARCHAR(3),
  TIPO_PGTO                   VARCHAR(1),
  NUMERO_DOC                  VARCHAR(10),
  SERIE_DOC                   VARCHAR(5),
  SUB_SERIE                   VARCHAR(2),
  MODELO_NF                   VARCHAR(2),
  CHAVE_NF_E                  VARCHAR(44),
  NUMERO_PEDIDO               VARCHAR(10),
  NATUREZA_OP                 NUMERIC(15,3),
  BASE_CALC_ICMS              NUMERIC(15,2),
  VALOR_ICMS                  NUMERIC(15,2),
  BASE_CALC_ICMS_SUBSTITUICAO NUMERIC(15,2),
  ICMS_SUBSTITUICAO           NUMERIC(15,2),
  VALOR_IPI                   NUMERIC(15,2),
  VR_TOTAL_PRODUTOS           NUMERIC(15,8),
  FRETE                       NUMERIC(15,8),
  FRETE_CIF                   NUMERIC(15,8),
  SEGURO                      NUMERIC(15,2),
  DESPESAS_ACESSORIAS         NUMERIC(15,2),
  DESCONTO                    NUMERIC(15,8),
  VALOR_ICMS_DIF_SIMPLES      NUMERIC(15,8),
  VALOR_TOTAL_NF              NUMERIC(15,8),
  FECHADO                     VARCHAR(1),
  OBS                         VARCHAR(500),
  -- Counts the saves: a screen that loaded another count is refused (the document changed meanwhile).
  VERSAO                      INTEGER DEFAULT 0 NOT NULL,
  -- The user of the last save, named to a workstation whose copy is stale.
  ALTERADA_POR                INTEGER,
  -- 'S': a purchase that already held the access key of an older one when the key became unique.
  CHAVE_NF_E_REPETIDA         VARCHAR(1),
  -- 'S': its lines entered the products' average cost (the price update accepted, a method configured); 'N': they
  -- did not. Empty on purchases saved before it was recorded: taken as having entered.
  ENTROU_CUSTO_MEDIO          VARCHAR(1),
  CONSTRAINT PK_COM_BASIC PRIMARY KEY (CHAVE_COMPRA)
);
CREATE INDEX IX_COM_BASIC_DATA ON COM_BASIC (DATA);
CREATE INDEX IX_COM_BASIC_CHAVE_NF_E ON COM_BASIC (CHAVE_NF_E);
-- One purchase per supplier NF-e: the access key of a purchase (not of a purchase order) is unique when it is given.
CREATE UNIQUE INDEX UQ_COM_BASIC_CHAVE_NF_E ON COM_BASIC COMPUTED BY (CASE WHEN COALESCE(TIPO, '') <> 'OC'
  AND TRIM(COALESCE(CHAVE_NF_E, '')) <> '' AND CHAVE_NF_E_REPETIDA IS NULL THEN TRIM(CHAVE_NF_E) END);
-- The key generator's catch-up reads the highest key.
CREATE DESCENDING INDEX IX_COM_BASIC_CHAVE_D ON COM_BASIC (CHAVE_COMPRA);
-- foreign keys
ALTER TABLE COM_BASIC ADD CONSTRAINT FK_COMBASIC_FORNECE FOREIGN KEY (CODIGO_FORNECEDOR) REFERENCES FORNECE (CODIGO);
ALTER TABLE COM_BASIC ADD CONSTRAINT FK_COMBASIC_FILIAIS FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO);
