-- Structure: an index on VEN_NF (NFE_ENVIADA). After every contingency note sent, the notes abandoned on the way
-- (NFE_ENVIADA = 'A') are looked for; without the index that look-up read every note ever issued.
CREATE INDEX IX_VEN_NF_NFE_ENVIADA ON VEN_NF (NFE_ENVIADA);
