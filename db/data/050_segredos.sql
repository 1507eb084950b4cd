-- Secrets of the installation that are only compared, as salted hashes (branch 1 holds them for all):
-- the master password of support and the code that turns an installation into a remote one.
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1, 'GERAL-HASH_SENHA_MESTRE_SUPORTE', 'PBKDF2-SHA256$600000$gc0Bn9eCPp2MPdRy4gZl8Q==$Ds+35MojSV0Nuc5StBvTn/bQ/Ae5j+6+2YoJN6NhXpI=', 1 FROM CONFIG;
INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)
  SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1, 'GERAL-HASH_CODIGO_INSTALACAO_REMOTA', 'PBKDF2-SHA256$600000$Pfvjdguf8IyJcBiVNr5g9g==$gm8rK7bhjA8EXgrsEafy+KuHhhFGrGXBl8BfZMSq64A=', 1 FROM CONFIG;
