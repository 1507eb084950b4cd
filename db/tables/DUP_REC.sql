-- ORDEM comes from GEN_DUP_REC_ORDEM: the receivables screens address a row by it, so it is unique.
CREATE TABLE DUP_REC (
  NUMERO_DUPLIC        VARCHAR(30) NOT NULL,
  ORDEM                INTEGER NOT NULL,
  CHAVE_TABELA_VENDA   INTEGER,
  CODIGO_CLIENTE       INTEGER,
  FILIAL               INTEGER,
  NR_NF_OU_PEDIDO      VARCHAR(12),
  PARCELA              VARCHAR(5),
  HISTORICO            VARCHAR(40),
  DATA_EMISSAO         DATE,
  DATA_VENCIMENTO      DATE,
  VALOR                NUMERIC(15,2),
  VR_NF                NUMERIC(15,2),
  SITUACAO             VARCHAR(1),
  DATA_PAGAMENTO       DATE,
  VALOR_RECEBIDO       NUMERIC(15,2),
  DESCONTOS            NUMERIC(15,2),
  ACRESCIMOS           NUMERIC(15,2),
  FORMA_PG             INTEGER,
  MEIO_PGTO            INTEGER,
  CODIGO_PORTADOR      VARCHAR(3),
  IMPRESSO             VARCHAR(1),
  FATURADO             VARCHAR(1),
  NOSSO_NUMERO         VARCHAR(20),
  NUMERO_LCTO_BANC     INTEGER,
  NUMERO_LCTO_CHEQ_PRE VARCHAR(10),
  DIF_GERADA           VARCHAR(10),
  COD_CLI_WORK_OLD      INTEGER, -- the client before a unification moved the row (the first one kept)
  -- the register day the settlement was booked into (its date is DATA_PAGAMENTO); null when none was open
  TURNO_CAIXA          VARCHAR(5),
  DEPARTAMENTO_CAIXA   VARCHAR(14),
  OPERADOR_CAIXA       INTEGER,
  -- ORDEM of the balance receivable a partial settlement created (DIF_GERADA keeps its number's start);
  -- cancelling the settlement deletes exactly that row
  ORDEM_DIF_GERADA     INTEGER,
  -- the receivables settled together in one batch bear the same number (GEN_DUP_REC_LOTE_BAIXA): cancelling the
  -- settlement of one cancels the batch; null for a receivable settled alone
  LOTE_BAIXA           INTEGER,
  -- settled by a bank return file: that file's record (bank, file date, bank notice, line); the same file read again
  -- finds it settled by itself, a slip paid again in another file does not. Null for any other settlement, and for
  -- those of earlier versions (read by their credit date and amount)
  RETORNO_BAIXA        VARCHAR(30),
  CONSTRAINT PK_DUP_REC PRIMARY KEY (NUMERO_DUPLIC),
  CONSTRAINT UQ_DUP_REC_ORDEM UNIQUE (ORDEM)
);
CREATE INDEX IX_DUP_REC_CHAVE_TABELA_VENDA ON DUP_REC (CHAVE_TABELA_VENDA);
CREATE INDEX IX_DUP_REC_LOTE_BAIXA ON DUP_REC (LOTE_BAIXA);
-- A bank return file finds a paid slip's receivable by its nosso número (stored with or without the zeros before
-- it), then by its number as a remittance writes it (upper case; the zeros before it lost in a zero-filled field).
CREATE INDEX IX_DUP_REC_NOSSO_NUMERO_RETORNO ON DUP_REC COMPUTED BY (TRIM(LEADING '0' FROM NOSSO_NUMERO));
CREATE INDEX IX_DUP_REC_NUMERO_RETORNO ON DUP_REC COMPUTED BY (TRIM(LEADING '0' FROM UPPER(NUMERO_DUPLIC)));
-- The receivables consultation lists a period by due day, or by payment day for the settled ones; the till statement
-- reads the day's receipts.
CREATE INDEX IX_DUP_REC_DATA_VENCIMENTO ON DUP_REC (DATA_VENCIMENTO);
CREATE INDEX IX_DUP_REC_DATA_PAGAMENTO ON DUP_REC (DATA_PAGAMENTO);
-- foreign keys
ALTER TABLE DUP_REC ADD CONSTRAINT FK_DUPREC_CLIENTES FOREIGN KEY (CODIGO_CLIENTE) REFERENCES CLIENTES (CODIGO_CLIENTE);
ALTER TABLE DUP_REC ADD CONSTRAINT FK_DUPREC_BANCOS FOREIGN KEY (CODIGO_PORTADOR) REFERENCES BANCOS (CODIGO);
ALTER TABLE DUP_REC ADD CONSTRAINT FK_DUPREC_FILIAIS FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO);
ALTER TABLE DUP_REC ADD CONSTRAINT FK_DUPREC_FORMA_PG FOREIGN KEY (FORMA_PG) REFERENCES FORMA_PG_DUPREC (CODIGO);
-- The settlements that wrote a bank movement, found by it (the bank screen leaves such a movement to its document).
CREATE INDEX IX_DUP_REC_NUMERO_LCTO_BANC ON DUP_REC (NUMERO_LCTO_BANC);
