-- Structure: a sales document counts the changes of its header (a save, a closing, a settlement, a cancellation,
-- a return), as a purchase counts its saves: a screen whose copy is older than the stored document, or an action
-- that read it before another workstation changed it, is refused instead of writing over what it did not see.
ALTER TABLE VEN_BASIC ADD VERSAO INTEGER DEFAULT 0 NOT NULL;
