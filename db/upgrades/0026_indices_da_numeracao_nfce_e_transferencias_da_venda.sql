-- Structure: two indexes. VEN_BASIC (NR_NF), descending: the next NFC-e / NF-e number, looked for under the
-- order-saving lock, took the highest number in use and checked a number taken by reading every document of the
-- branch. TRF_BASIC (CHAVE_VENDA): a sale's transfers, read at every save and table close, read every transfer.
CREATE DESCENDING INDEX IX_VEN_BASIC_NR_NF_D ON VEN_BASIC (NR_NF);
CREATE INDEX IX_TRF_BASIC_CHAVE_VENDA ON TRF_BASIC (CHAVE_VENDA);
