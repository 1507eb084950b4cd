CREATE TABLE FUNCIONA (
  CODIGO             INTEGER NOT NULL,
  NOME               VARCHAR(60),
  SENHA              VARCHAR(200),
  SENHA_INDICE       VARCHAR(100),
  FILIAL             INTEGER,
  STATUS_USUARIO     VARCHAR(1),
  ENDERECO           VARCHAR(50),
  BAIRRO             VARCHAR(30),
  CIDADE             VARCHAR(40),
  ESTADO             VARCHAR(2),
  CEP                VARCHAR(9),
  FONE               VARCHAR(14),
  CELULAR            VARCHAR(14),
  CPF                VARCHAR(14),
  IDENTIDADE         VARCHAR(15),
  EXPEDIDOR          VARCHAR(7),
  DATA_NASCIMENTO    DATE,
  DATA_ADMISSAO      DATE,
  DATA_ULTIMA_FERIAS DATE,
  DATA_DEMISSAO      DATE,
  LIMITE_VALE        NUMERIC(15,2),
  SALARIO            NUMERIC(15,2),
  EMAIL1             VARCHAR(50),
  EMAIL2             VARCHAR(50),
  VENDEDOR           VARCHAR(1),
  GERENTE            VARCHAR(1),
  ENTREGADOR         SMALLINT,
  TECNICO            VARCHAR(1),
  PARCEIRO           VARCHAR(1),
  CNPJ_MEI           VARCHAR(18),
  IM                 VARCHAR(15),
  RAZAO              VARCHAR(150),
  SENHA_TROCAR       VARCHAR(1),
  CONSTRAINT PK_FUNCIONA PRIMARY KEY (CODIGO)
);
-- SENHA holds a salted slow hash of the password; SENHA_INDICE a keyed tag of it that finds the user
-- (users are identified by the password alone) before the one slow check. SENHA_TROCAR "S": the password was
-- given by the system (a new employee's first one) and must be changed before the first logon.
CREATE INDEX IX_FUNCIONA_SENHA_INDICE ON FUNCIONA (SENHA_INDICE);
-- foreign keys
ALTER TABLE FUNCIONA ADD CONSTRAINT FK_FUNCIONA_FILIAIS FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO);
