#include "shared/produtos/ProdutoPadrao.h"

#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {
// Told once the caller's transaction ends: nothing is asked while it holds its locks.
void avisar(const QString& inicio, const QString& codigo, const std::exception& erro)
{
    Avisa_Apos_Transacao(
        inicio + codigo + QStringLiteral(". Informe ao suporte a seguinte mensagem: ") + textoDoErro(erro),
        QStringLiteral("Erro no cadastro de Produtos"), MsgErro);
}

// "1.234,56" -> 1234.56: thousands points dropped, the decimal comma turned into a point.
Decimal precoDigitado(const QString& texto)
{
    QString valor = texto.trimmed();
    valor.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return valor.isEmpty() ? Decimal() : Decimal::fromString(valor);
}
} // namespace

bool Insere_Produto_Trib_Padrao(TDescTransacao& transacao, const QString& codigoProduto)
{
    try {
        InsereRegisto(QStringLiteral("PRODUTOS_TRIB"),
            { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CODIGO_FILIAL"),
                QStringLiteral("CODIGO_TRIBUTO_CONTRIBUINT"), QStringLiteral("CODIGO_TRIBUTO"),
                QStringLiteral("ALIQ_ICMS_INTERNA"), QStringLiteral("ALIQ_IPI_INTERNA"),
                QStringLiteral("PERCENT_REDUC_BC_ICMS"), QStringLiteral("ALIQUOTA_FCP"), QStringLiteral("INCIDE_FCP") },
            { codigoProduto, sessao().iCodigoFilial, QStringLiteral("01"), QStringLiteral("01"), 0, 0, 0, 0, 1 },
            transacao);
        return true;
    } catch (const std::exception& erro) {
        avisar(QStringLiteral("Um erro ocorreu ao inserir ProdutoTrib: "), codigoProduto, erro);
        return false;
    }
}

bool Insere_Preco_Produto(TDescTransacao& transacao, const QString& codigoProduto, const QString& precoVenda)
{
    try {
        const Decimal preco = precoDigitado(precoVenda);
        // Keys of other tables come from the same generator: it is only ever moved forward, past the price
        // keys written by other means, so it never hands out a key already used.
        QSqlQuery maior = Executa_Select(QStringLiteral("SELECT MAX(CHAVE)ID FROM PCO_PROD"));
        if (maior.next())
            Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), decimalDoCampo(maior, 0).parteInteira());
        InsereRegisto(QStringLiteral("PCO_PROD"),
            { QStringLiteral("CHAVE"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("GRUPO_DE_PRECO"),
                QStringLiteral("PRECO_VENDA") },
            { QVariant::fromValue(ExpressaoSql { QStringLiteral("NEXT VALUE FOR CONFIG_GENERATOR"), {} }),
                codigoProduto, 1, QVariant::fromValue(preco) },
            transacao);
        return true;
    } catch (const std::exception& erro) {
        avisar(QStringLiteral("Um erro ocorreu ao inserir Pco_Prod: "), codigoProduto, erro);
        return false;
    }
}

} // namespace pellurix
