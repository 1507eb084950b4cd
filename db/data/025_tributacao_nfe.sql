-- The CST/CSOSN lists of the demo's CFOPs (every code accepted, the usual one suggested) and the texts the
-- entry form shows when an item's code does not fit its nature of operation.
UPDATE NAT_OPER SET CST_ICMS_VALIDACAO = '|00|10|20|30|40|41|50|51|60|70|90|',
  CSOSN_VALIDACAO = '|101|102|103|201|202|203|300|400|500|900|', CST_ICMS_SUGESTAO = '|00|', CSOSN_SUGESTAO = '|102|'
  WHERE CODIGO_NATUREZA IN (5.102, 6.102, 7.102);
UPDATE NAT_OPER SET CST_ICMS_VALIDACAO = '|00|10|20|30|40|41|50|51|60|70|90|',
  CSOSN_VALIDACAO = '|101|102|103|201|202|203|300|400|500|900|', CST_ICMS_SUGESTAO = '|90|', CSOSN_SUGESTAO = '|500|'
  WHERE CODIGO_NATUREZA IN (5.933, 6.933);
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
