-- Structure: the indexes that let a day's or a month's work read that day or month whatever the history holds, and
-- the table of the highest authorised unit values (filled by the next step).
-- DUP_REC (DATA_VENCIMENTO), (DATA_PAGAMENTO): the receivables consultation's list of a period, and the till
-- statement's receipts of the day, read every receivable ever written.
-- DUP_PAG (DATA_PAGAMENTO): the till statement's payments of the day read every payable.
-- VEN_BASIC (DATA_FECHAMENTO): the till statement's sales by plan take a service order by its closing day and the
-- other documents by their issue day; without this index the two days could not both be looked up, and the statement
-- read every payment line of the history.
-- VEN_NF (STATUS_NF): the main window's start gives a status to the notes stored without one, reading every note.
-- MOV_BANC (DATA_LCTO), DUP_PAG_TIPO_PGTO (CHAVE_MOV_BANC): the cash flow of six months read every bank movement,
-- and for each one of them every payment line.
-- VALOR_UNITARIO_AUTORIZADO: the main window's start, every configuration save and the NFS-e send read the highest
-- unit value of every authorised item of the branch's history for the invoices' alert thresholds.
CREATE INDEX IX_DUP_REC_DATA_VENCIMENTO ON DUP_REC (DATA_VENCIMENTO);
CREATE INDEX IX_DUP_REC_DATA_PAGAMENTO ON DUP_REC (DATA_PAGAMENTO);
CREATE INDEX IX_DUP_PAG_DATA_PAGAMENTO ON DUP_PAG (DATA_PAGAMENTO);
CREATE INDEX IX_VEN_BASIC_DATA_FECHAMENTO ON VEN_BASIC (DATA_FECHAMENTO);
CREATE INDEX IX_VEN_NF_STATUS_NF ON VEN_NF (STATUS_NF);
CREATE INDEX IX_MOV_BANC_DATA_LCTO ON MOV_BANC (DATA_LCTO);
CREATE INDEX IX_DUP_PAG_TIPO_PGTO_MOV_BANC ON DUP_PAG_TIPO_PGTO (CHAVE_MOV_BANC);
CREATE TABLE VALOR_UNITARIO_AUTORIZADO (
  CHAVE                INTEGER NOT NULL,
  CHAVE_TABELA         INTEGER,
  FILIAL               INTEGER,
  TIPO_DOC             VARCHAR(3),
  VALOR_AUTORIZADO     NUMERIC(15,2),
  CONSTRAINT PK_VALOR_UNITARIO_AUTORIZADO PRIMARY KEY (CHAVE)
);
CREATE DESCENDING INDEX IX_VALOR_UNITARIO_AUTORIZADO ON VALOR_UNITARIO_AUTORIZADO (FILIAL, TIPO_DOC, VALOR_AUTORIZADO);
CREATE SEQUENCE GEN_VALOR_UNITARIO_AUTORIZADO;
