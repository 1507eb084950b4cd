#pragma once

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>

namespace pellurix {

// The demo database with the label tests' products: a name longer than two pieces priced 1234,50; a name
// with a blank just after the 19th character; a short name with no price of group 1.
class EtiquetasBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_BARRA, COD_TAMANHO, PESQUISA1) VALUES "
                      "('ETQ1', 'CAMISA POLO MASCULINA AZUL MARINHO GG', 'UN', '7891234567895', 1, 'POLO')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_BARRA, COD_TAMANHO) VALUES "
            "('ETQ2', 'CALÇA JEANS FEMININ A 42', 'KG', '7890000000011', 1)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_BARRA, COD_TAMANHO) VALUES "
            "('ETQ3', 'MEIA', 'UN', '7890000000028', 1)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_BARRA, COD_TAMANHO) VALUES "
            "('ETQSEM', 'SEM CODIGO', 'UN', NULL, 1)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (9001, 'ETQ1', 1, 1234.5)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (9002, 'ETQ2', 1, 89.9)" });
        ASSERT_TRUE(ConfigGrava(QStringLiteral("EMPRESA-NOME_FANTASIA"),
            QStringLiteral("COMERCIO DE ROUPAS E CALCADOS ACME LTDA"), QStringLiteral("N")));
        QDir().mkpath(dados());
    }

    static QByteArray ler(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString dados(const QString& nome = {}) const { return QDir(sessao().sPastaSistema).filePath(QStringLiteral("Dados/") + nome); }
};

} // namespace pellurix
