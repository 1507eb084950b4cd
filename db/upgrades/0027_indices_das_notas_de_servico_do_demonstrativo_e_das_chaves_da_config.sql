-- Structure: two indexes.
-- VEN_NFS_T1 (DATA_RPS_T1C2): the till statement's service invoices of a period, by their RPS day; the statement
-- read every service invoice of the branch.
-- CONFIG (UPPER(SECAO_CAMPO)): a setting changed by its upper-case key (the NF-e's last number at every NF-e saved,
-- keys older versions kept in mixed case) read every setting of the branch.
CREATE INDEX IX_VEN_NFS_T1_DATA_RPS ON VEN_NFS_T1 (DATA_RPS_T1C2);
CREATE INDEX IX_CONFIG_SECAO_MAIUSCULA ON CONFIG COMPUTED BY (UPPER(SECAO_CAMPO));
