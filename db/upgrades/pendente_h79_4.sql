-- A coupon document keeps the serial number of the fiscal printer that issued its coupon, so a till cancels
-- its own last coupon's document and not another till's of the same number.
ALTER TABLE VEN_BASIC ADD SERIE_ECF VARCHAR(20);
