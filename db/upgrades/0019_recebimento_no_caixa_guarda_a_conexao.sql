-- Structure: adds a column to an existing table (no data).
-- A sale being received at a till (RECEBIDO "P") names the till's database connection, and so does the coupon
-- document made for that receipt. A till that went away meanwhile (its connection gone from the server) leaves the
-- sale to another till, which finishes the receipt with the coupon already printed. Sales claimed before this step
-- name no connection, and are taken over after the same wait.
ALTER TABLE VEN_BASIC ADD CONEXAO_RECEBIMENTO BIGINT;
