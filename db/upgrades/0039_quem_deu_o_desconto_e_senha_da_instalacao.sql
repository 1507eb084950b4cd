-- Structure: a sales document records who gave its discount (the user logged on at its conclusion) and who
-- authorised it above that user's limits, instead of leaving it to the audit trail, whose line names whatever
-- authoriser the session last had. Documents saved before this step carry neither (nobody knows).
ALTER TABLE VEN_BASIC ADD USUARIO_DESCONTO INTEGER;
ALTER TABLE VEN_BASIC ADD AUTORIZADOR_DESCONTO INTEGER;

-- Rows: the principal user's password that the installation gave ("1", still in the reversible form the demo data
-- wrote, as nobody has logged on with it yet) must be changed at its first logon, as a new employee's is. Where it
-- was already used, its hash is found at the logon instead (a password equal to the user's code is asked to change).
UPDATE FUNCIONA SET SENHA_TROCAR = 'S' WHERE CODIGO = 1 AND SENHA = '2' AND SENHA_INDICE IS NULL;
