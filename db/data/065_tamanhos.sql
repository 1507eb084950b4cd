-- The size every demo product has (COD_TAMANHO 1).
INSERT INTO TAMANHOS (CODIGO, TAMANHO) VALUES (1, 'UNICO');
