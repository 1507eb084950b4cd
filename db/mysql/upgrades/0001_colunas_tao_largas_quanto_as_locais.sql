-- Every column of the web base is at least as wide as the local column it copies: the client's state
-- registration or RG (25 characters locally), the document number (30), the coupon number (kept as the local
-- text of up to 20 digits) and the amounts (up to 8 decimals locally) did not fit, and a sale that filled them
-- was refused by the server or arrived rounded. MODIFY may run again on a base that already has these types.
ALTER TABLE VEN_BASIC
  MODIFY NR_CUPOM_FISCAL VARCHAR(20),
  MODIFY CLIENTE_INSC_EST_RG VARCHAR(25),
  MODIFY NR_PED_ORC_OS VARCHAR(30),
  MODIFY DESCONTO_PERCENT DECIMAL(22,8),
  MODIFY DESCONTO_VALOR DECIMAL(22,8),
  MODIFY VR_TOTAL_LIQUIDO DECIMAL(22,8),
  MODIFY MAO_OBRA DECIMAL(22,8),
  MODIFY VR_RECEBIDO DECIMAL(22,8),
  MODIFY VOLUMES DECIMAL(22,8),
  MODIFY FRETE DECIMAL(22,8);
ALTER TABLE VEN_ITENS
  MODIFY QTDE DECIMAL(22,8),
  MODIFY VALOR_UNITARIO DECIMAL(22,8),
  MODIFY VALOR_TOTAL DECIMAL(22,8),
  MODIFY VALOR_TOTAL_COM_DESCONTO DECIMAL(22,8);
ALTER TABLE VEN_PLANO
  MODIFY VR_DESCONTO DECIMAL(22,8),
  MODIFY VALOR DECIMAL(22,8);
