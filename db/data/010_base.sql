-- Rows the program's foreign keys and start-up rely on.
INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (1, 'PELLURIX DEMONSTRAÇÃO LTDA', 'S');
-- User 1 is the principal user. Its demo password is "1", stored in the old reversible form ('2'): the
-- first logon accepts it once and replaces it by the salted hash keyed to this installation.
INSERT INTO FUNCIONA (CODIGO, NOME, SENHA, FILIAL, STATUS_USUARIO) VALUES (1, 'TÉCNICO', '2', 1, 'P');
INSERT INTO FLAGS (ORDEM, ANDA_GRAVACAO_PEDORC_HIST) VALUES (1, 'LIBERADO');
