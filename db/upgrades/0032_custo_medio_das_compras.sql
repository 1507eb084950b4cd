-- Whether a purchase's lines entered the products' average cost, so that altering or deleting it takes out only what
-- went in. No rows: the purchases already stored keep an empty value, taken as having entered (as before).
ALTER TABLE COM_BASIC ADD ENTROU_CUSTO_MEDIO VARCHAR(1);
