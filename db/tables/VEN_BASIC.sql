-- Header of every sales document (orders, quotes, service orders, coupons, NF-e, NFC-e, NFS-e).
-- Keys come from CHAVE_VEN_BASIC; NR_PED_ORC_OS is type + branch + "-" + number, e.g. PED01-123.
CREATE TABLE VEN_BASIC (
  CHAVE_TABELA                  INTEGER NOT NULL,
  TIPO_DOC                      VARCHAR(3),
  NR_PED_ORC_OS                 VARCHAR(30),
  NR_PED_ORC_OS_INFORMADO       VARCHAR(20),
  FILIAL                        INTEGER,
  FILIAL_ESTOQUE                INTEGER,
  CODIGO_CLIENTE                INTEGER,
  CODIGO_VENDEDOR               INTEGER,
  ENTREGADOR                    VARCHAR(5),
  DATA_EMISSAO                  DATE,
  HORA                          TIME,
  TURNO                         VARCHAR(5),
  MESA                          VARCHAR(3),
  STATUS                        VARCHAR(1),
  VENDA                         VARCHAR(1),
  RECEBIDO                      VARCHAR(1),
  CANCELADO                     VARCHAR(1),
  DF                            VARCHAR(1),
  DESPACHADO                    VARCHAR(1),
  IMPRESSO                      VARCHAR(1),
  EM_EDICAO                     VARCHAR(1),
  DATA_FECHAMENTO               DATE,
  DATA_QUITACAO                 DATE,
  FORMA_PGTO                    VARCHAR(10),
  BUSCA_GENERICA                VARCHAR(30),
  -- totals
  DESCONTO_PERCENT              NUMERIC(15,2),
  DESCONTO_VALOR                NUMERIC(15,8),
  DESCONTO_TOTAL_VR             NUMERIC(15,8),
  ACRESC_W15                    NUMERIC(15,2),
  FRETE                         NUMERIC(15,8),
  MAO_OBRA                      NUMERIC(15,2),
  VR_TOTAL_LIQUIDO              NUMERIC(15,8),
  VR_RECEBIDO                   NUMERIC(15,8),
  TROCO                         NUMERIC(15,8),
  VALOR_BONUS                   NUMERIC(15,2),
  CONTROLAR_BONUS               VARCHAR(1),
  -- service orders
  LOCAL_OS                      VARCHAR(1),
  ANDA_OS                       INTEGER,
  TECNICOS                      VARCHAR(200),
  TECNICOS_DIFERENTES           VARCHAR(1),
  ENDERECO_ENTREGA_OS           VARCHAR(1),
  -- fiscal documents and links between documents
  NR_NF                         INTEGER,
  SERIE_NF                      INTEGER,
  NR_CUPOM_FISCAL               VARCHAR(20),
  VINCULO_TIPO_DOC              VARCHAR(3),
  VINCULO_DOC                   VARCHAR(30),
  ORIGEM_TIPO_DOC               VARCHAR(3),
  ORIGEM_DOC                    VARCHAR(30),
  REF_ORCAM_NR                  VARCHAR(30),
  TRANSF_AUTO                   INTEGER,
  JA_BAIXOU_ESTOQ_CONTROLE_MESA VARCHAR(1),
  COD_CLI_WORK_OLD      INTEGER, -- the client before a unification moved the row (the first one kept)
  SERIE_ECF             VARCHAR(20), -- serial number of the fiscal printer that issued the coupon
  CONEXAO_RECEBIMENTO   BIGINT, -- the database connection of the till receiving the sale, or whose receipt made the coupon document
  DATA_CANCELAMENTO     DATE, -- the day a sale was cancelled (its goods came back to stock that day)
  ESTOQUE_OS            VARCHAR(1), -- a service order's closing: 'S' took its parts from stock, 'N' did not
  VERSAO                INTEGER DEFAULT 0 NOT NULL, -- the changes of its header: a screen or an action holding an older count is refused
  USUARIO_DESCONTO      INTEGER, -- the user who gave its discount: the one logged on at its conclusion
  AUTORIZADOR_DESCONTO  INTEGER, -- the user who authorised that discount above his limits (null: nobody was needed)
  CANCELADO_TURNO_FECHADO VARCHAR(1), -- 'S': cancelled once the shift it counts in was closed; it still counts there
  CONSTRAINT PK_VEN_BASIC PRIMARY KEY (CHAVE_TABELA)
);
CREATE INDEX IX_VEN_BASIC_NR_PED_ORC_OS ON VEN_BASIC (NR_PED_ORC_OS);
CREATE INDEX IX_VEN_BASIC_DATA_EMISSAO ON VEN_BASIC (DATA_EMISSAO);
-- the turnover reports select a period by settlement date
CREATE INDEX IX_VEN_BASIC_DATA_QUITACAO ON VEN_BASIC (DATA_QUITACAO);
-- the till statement takes a service order by the day it was closed
CREATE INDEX IX_VEN_BASIC_DATA_FECHAMENTO ON VEN_BASIC (DATA_FECHAMENTO);
-- the inventory of a past day undoes the sales cancelled after it
CREATE INDEX IX_VEN_BASIC_DATA_CANCELAMENTO ON VEN_BASIC (DATA_CANCELAMENTO);
-- the fiscal documents made from an order are found by the order's number
CREATE INDEX IX_VEN_BASIC_ORIGEM_DOC ON VEN_BASIC (ORIGEM_DOC);
-- the next NFC-e / NF-e number (highest in use, then whether one is taken) is found walking the numbers from the
-- top instead of reading every document of the branch
CREATE DESCENDING INDEX IX_VEN_BASIC_NR_NF_D ON VEN_BASIC (NR_NF);
-- foreign keys
ALTER TABLE VEN_BASIC ADD CONSTRAINT FK_VENBASIC_ANDA_OS FOREIGN KEY (ANDA_OS) REFERENCES ANDAMENTO_OS (CODIGO);
ALTER TABLE VEN_BASIC ADD CONSTRAINT FK_VENBASIC_CLIENTES FOREIGN KEY (CODIGO_CLIENTE) REFERENCES CLIENTES (CODIGO_CLIENTE);
ALTER TABLE VEN_BASIC ADD CONSTRAINT FK_VENBASIC_FILIAIS FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO);
