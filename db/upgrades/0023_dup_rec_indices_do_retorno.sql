-- Indexes: a bank return file finds the receivable of each paid slip by its nosso número (stored with or
-- without the zeros before it), then by its number as the remittance wrote it (upper case, the zeros before it
-- lost in a zero-filled field), without reading the whole table for every slip.
CREATE INDEX IX_DUP_REC_NOSSO_NUMERO_RETORNO ON DUP_REC COMPUTED BY (TRIM(LEADING '0' FROM NOSSO_NUMERO));
CREATE INDEX IX_DUP_REC_NUMERO_RETORNO ON DUP_REC COMPUTED BY (TRIM(LEADING '0' FROM UPPER(NUMERO_DUPLIC)));
