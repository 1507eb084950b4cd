-- Structure: the access key of a purchase (not of a purchase order) becomes unique, so the same supplier NF-e is
-- never posted twice. Keys a shop already holds twice are not refused: every purchase that repeats the key of an
-- older one is marked CHAVE_NF_E_REPETIDA = 'S' (the oldest keeps it), which leaves it out of the unique index;
-- those purchases are listed by
--   SELECT CHAVE_COMPRA, CHAVE_NF_E, DATA FROM COM_BASIC WHERE CHAVE_NF_E_REPETIDA = 'S'
-- and can be checked and deleted from the purchase screen.
-- The repeats are numbered within each key in one sorted pass and marked by their own key: a shop's whole history
-- takes time in proportion to its purchases (each looked up against every older one, 20,000 took minutes).
MERGE INTO COM_BASIC C
  USING (SELECT R.CHAVE_COMPRA FROM (SELECT CHAVE_COMPRA, ROW_NUMBER() OVER (PARTITION BY TRIM(CHAVE_NF_E)
           ORDER BY CHAVE_COMPRA) AS N FROM COM_BASIC
         WHERE COALESCE(TIPO, '') <> 'OC' AND TRIM(COALESCE(CHAVE_NF_E, '')) <> '') R
         WHERE R.N > 1) D
  ON C.CHAVE_COMPRA = D.CHAVE_COMPRA
  WHEN MATCHED THEN UPDATE SET C.CHAVE_NF_E_REPETIDA = 'S';
CREATE UNIQUE INDEX UQ_COM_BASIC_CHAVE_NF_E ON COM_BASIC COMPUTED BY (CASE WHEN COALESCE(TIPO, '') <> 'OC'
  AND TRIM(COALESCE(CHAVE_NF_E, '')) <> '' AND CHAVE_NF_E_REPETIDA IS NULL THEN TRIM(CHAVE_NF_E) END);
