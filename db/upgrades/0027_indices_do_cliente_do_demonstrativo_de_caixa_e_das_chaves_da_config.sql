-- Structure: four indexes.
-- VEN_BASIC (CODIGO_CLIENTE, CHAVE_TABELA), descending: the extra fields of the client's latest document, loaded
-- with every saved order or table reopened, took the highest key among every document of the client (the walk-in
-- client has nearly all of them) by reading each one.
-- VEN_BASIC (DATA_FECHAMENTO) and VEN_NFS_T1 (DATA_RPS_T1C2): the till statement takes service orders by closing
-- day, the other sales by issue day and the service invoices by RPS day; without the first two it read every
-- document of the branch at each statement.
-- CONFIG (UPPER(SECAO_CAMPO)): a setting changed by its upper-case key (the NF-e's last number at every NF-e saved,
-- keys older versions kept in mixed case) read every setting of the branch.
CREATE DESCENDING INDEX IX_VEN_BASIC_CLIENTE_CHAVE_D ON VEN_BASIC (CODIGO_CLIENTE, CHAVE_TABELA);
CREATE INDEX IX_VEN_BASIC_DATA_FECHAMENTO ON VEN_BASIC (DATA_FECHAMENTO);
CREATE INDEX IX_VEN_NFS_T1_DATA_RPS ON VEN_NFS_T1 (DATA_RPS_T1C2);
CREATE INDEX IX_CONFIG_SECAO_MAIUSCULA ON CONFIG COMPUTED BY (UPPER(SECAO_CAMPO));
