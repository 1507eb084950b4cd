-- Code table the program reads: the internal ICMS rate (a state's row to itself) of the states whose rate the
-- program knows, each state's law as in force from 2024. The table shipped none, so no note to a consumer of another
-- state could be issued, and the yearly change of rates updated rows that never existed. A state's row the shop
-- already keeps stays as it is.
INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL)
  WITH INTERNA (SIGLA, ALIQUOTA) AS (
    SELECT 'DF', 20.0 FROM RDB$DATABASE
    UNION ALL SELECT 'GO', 19.0 FROM RDB$DATABASE
    UNION ALL SELECT 'BA', 20.5 FROM RDB$DATABASE
    UNION ALL SELECT 'CE', 20.0 FROM RDB$DATABASE
    UNION ALL SELECT 'MA', 22.0 FROM RDB$DATABASE
    UNION ALL SELECT 'PB', 20.0 FROM RDB$DATABASE
    UNION ALL SELECT 'PE', 20.5 FROM RDB$DATABASE
    UNION ALL SELECT 'PR', 19.5 FROM RDB$DATABASE
    UNION ALL SELECT 'RJ', 20.0 FROM RDB$DATABASE
    UNION ALL SELECT 'RO', 19.5 FROM RDB$DATABASE
    UNION ALL SELECT 'TO', 20.0 FROM RDB$DATABASE)
  SELECT I.SIGLA, I.SIGLA, I.ALIQUOTA FROM INTERNA I
  WHERE NOT EXISTS (SELECT 1 FROM ALIQ_ICMS_INTERESTADUAIS A WHERE A.UF_ORIGEM = I.SIGLA AND A.UF_DESTINO = I.SIGLA);
