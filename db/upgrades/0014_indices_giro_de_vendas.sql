-- Indexes: the sales-turnover reports select documents by settlement date, and the NFS-e of a branch and
-- series by status, without reading the whole tables.
CREATE INDEX IX_VEN_BASIC_DATA_QUITACAO ON VEN_BASIC (DATA_QUITACAO);
CREATE INDEX IX_VEN_NFS_T1_FIL_SERIE_STATUS ON VEN_NFS_T1 (FILIAL_T1C45, SERIE_T1C6, STATUS_T1C44);
