-- Every branch numbers its orders, quotes, service orders and service quotes with sequences of its own. A new
-- installation carried only branch 1's, and a branch registered later got none, so every such document saved there
-- failed: the absent ones are created here (an existing sequence keeps its value).
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE FILIAL INTEGER;
  DECLARE TIPO VARCHAR(3);
  DECLARE NOME VARCHAR(63);
BEGIN
  FOR SELECT F.CODIGO, T.TIPO FROM FILIAIS F
      CROSS JOIN (SELECT 'PED' AS TIPO FROM RDB$DATABASE UNION ALL SELECT 'ORC' FROM RDB$DATABASE
                  UNION ALL SELECT 'OS' FROM RDB$DATABASE UNION ALL SELECT 'OSO' FROM RDB$DATABASE) T
      INTO :FILIAL, :TIPO DO
  BEGIN
    NOME = 'GEN_VEN_BASIC_' || TRIM(TIPO) || '_FILIAL' || LPAD(FILIAL, 2, '0');
    IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOME)) THEN
      EXECUTE STATEMENT ('CREATE SEQUENCE ' || NOME);
  END
END^
SET TERM ; ^
