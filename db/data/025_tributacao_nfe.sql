-- The texts the NF-e entry form shows when an item's CST/CSOSN, ICMS rate or benefit code does not fit its
-- nature of operation or its recipient.
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CSOSN_CST_COMPATIVEL_CFOP_ITEM',
  'O <sCSOSN_CST> <sCSOSN_CST_Informado> não é aceito pela natureza de operação do CFOP <sCFOP_Informado>.|Aceitos: <sCSOSN_CST_Compativeis>.',
  '<sItensDetalhes>');
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CSOSN_CST_COMPATIVEL_CFOP_DATASET',
  'Há itens com <sCSOSN_CST> que a natureza de operação do seu CFOP não aceita.|Veja os itens nos detalhes.',
  '<sItensDetalhes>');
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CSOSN_CST_COMPATIVEL_CONTRIB_ITEM',
  'O <sCSOSN_CST> <sCSOSN_CST_Informado> só pode ser usado para contribuinte do ICMS, e o destinatário é <sPessoa_Contribuinte>.|Compatíveis: <sCSOSN_CST_Compativeis>.',
  '<sItensDetalhes>');
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CSOSN_CST_COMPATIVEL_CONTRIB_DATASET',
  'Há itens com <sCSOSN_CST> só para contribuinte do ICMS, e o destinatário é <sPessoa_Contribuinte>.|Veja os itens nos detalhes.',
  '<sItensDetalhes>');
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CST_COMPATIVEL_ALIQ_ICMS_ITEM',
  'A alíquota de ICMS <sAliqICMS_Informada> não combina com o CST <sCSOSN_CST_Informado>.|Alíquota sugerida: <sAliqICMS_Sugerida>.',
  '<sItensDetalhes>');
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CST_COMPATIVEL_ALIQ_ICMS_DATASET',
  'Há itens cuja alíquota de ICMS não combina com o CST.|Veja os itens nos detalhes.',
  '<sItensDetalhes>');
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CST_CODIGO_BENEFICIO_FISCAL_ITEM',
  'O CST <sCSOSN_CST_Informado> exige o código de benefício fiscal no item <sItemSequencia> - <sItemNome>.',
  '<sItensDetalhes>');
INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CST_CODIGO_BENEFICIO_FISCAL_DATASET',
  'Há itens cujo CST exige o código de benefício fiscal.|Veja os itens nos detalhes.',
  '<sItensDetalhes>');
