-- Structure: the access key of a purchase (not of a purchase order) becomes unique, so the same supplier NF-e is
-- never posted twice. Keys a shop already holds twice are not refused: every purchase that repeats the key of an
-- older one is marked CHAVE_NF_E_REPETIDA = 'S' (the oldest keeps it), which leaves it out of the unique index;
-- those purchases are listed by
--   SELECT CHAVE_COMPRA, CHAVE_NF_E, DATA FROM COM_BASIC WHERE CHAVE_NF_E_REPETIDA = 'S'
-- and can be checked and deleted from the purchase screen.
UPDATE COM_BASIC C SET C.CHAVE_NF_E_REPETIDA = 'S'
  WHERE COALESCE(C.TIPO, '') <> 'OC' AND TRIM(COALESCE(C.CHAVE_NF_E, '')) <> ''
    AND EXISTS (SELECT 1 FROM COM_BASIC O WHERE COALESCE(O.TIPO, '') <> 'OC'
                AND TRIM(O.CHAVE_NF_E) = TRIM(C.CHAVE_NF_E) AND O.CHAVE_COMPRA < C.CHAVE_COMPRA);
CREATE UNIQUE INDEX UQ_COM_BASIC_CHAVE_NF_E ON COM_BASIC COMPUTED BY (CASE WHEN COALESCE(TIPO, '') <> 'OC'
  AND TRIM(COALESCE(CHAVE_NF_E, '')) <> '' AND CHAVE_NF_E_REPETIDA IS NULL THEN TRIM(CHAVE_NF_E) END);
