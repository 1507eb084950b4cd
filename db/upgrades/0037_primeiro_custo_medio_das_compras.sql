-- Whether a purchase line gave its product the first average cost (no method configured, the product without one
-- and with nothing in stock), so that altering or deleting the purchase takes back only that. No rows: the lines
-- already stored keep an empty value and take nothing back (as before).
ALTER TABLE COM_ITENS ADD DEU_CUSTO_MEDIO VARCHAR(1);
