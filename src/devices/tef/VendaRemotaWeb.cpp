/*
 * Reads a remote sale from the web MySQL tables and turns its rows into the plain structures of
 * the interface. Each select goes through one helper, which connects, binds the sale and the firm,
 * and raises on failure, so a caller gets a full result or an exception. A whole sale takes three
 * queries in turn: header, items and payments; the payments can also be read alone.
 */
#include "devices/tef/VendaRemota.h"
#include "shared/core/Erros.h"
#include "shared/remoto/Remoto.h"

namespace pellurix::tef {

namespace {

Decimal decimal(const remoto::LinhaRemota& l, const char* coluna)
{
    // An empty or blank column skips the parser and counts as zero.
    const QString texto = l.texto(QString::fromLatin1(coluna)).trimmed();
    return texto.isEmpty() ? Decimal() : Decimal::fromString(texto);
}

// The firm's rows of a sale in the web base; raises Erro when the base cannot answer.
remoto::LinhasRemotas ler(const QString& sql, int chave)
{
    QString erro;
    remoto::LinhasRemotas linhas;
    // Values bind by position, so the SQL needs two placeholders: the sale's key first, the firm's
    // code second. A failed connection skips the select.
    if (!remoto::baseRemota().conectar(erro)
        || !remoto::Executa_Select_MySQL(sql, { chave, remoto::Codigo_Cliente_Norvadesk() }, linhas, erro))
        throw Erro(erro);
    return linhas;
}

// The sale as the store's cashier reads it from the web base, only the rows of this firm.
class VendaRemotaWeb final : public BaseRemotaVenda {
public:
    VendaRemotaLida venda(int chave) override
    {
        const remoto::LinhasRemotas basic = ler(QStringLiteral("select * from VEN_BASIC where CHAVE_TABELA = ? and "
                                                               "COD_NORVADESK = ?"),
            chave);
        // A missing header raises, while a sale without items or payments just returns empty
        // lists.
        if (basic.empty())
            throw Erro(QStringLiteral("Venda remota %1 não encontrada na base web.").arg(chave));
        const remoto::LinhaRemota& b = basic.front();
        VendaRemotaLida v;
        v.totalLiquido = decimal(b, "VR_TOTAL_LIQUIDO");
        v.recebido = decimal(b, "VR_RECEBIDO");
        v.cpfCnpj = b.texto(QStringLiteral("CLIENTE_CGC_CPF"));
        v.nomeCliente = b.texto(QStringLiteral("CLIENTE_NOME"));
        for (const remoto::LinhaRemota& l : ler(QStringLiteral("select * from VEN_ITENS where CHAVE_TABELA = ? and "
                                                               "COD_NORVADESK = ? order by ORDEM"),
                 chave)) {
            ItemRemoto i;
            i.ordem = l.valor(QStringLiteral("ORDEM")).toInt();
            i.codigoProduto = l.texto(QStringLiteral("CODIGO_PRODUTO"));
            i.nomeProduto = l.texto(QStringLiteral("NOME_PROD"));
            i.codigoTributo = l.texto(QStringLiteral("COD_TRIBUTO"));
            i.quantidade = decimal(l, "QTDE");
            i.valorTotal = decimal(l, "VALOR_TOTAL");
            v.itens.push_back(i);
        }
        // The sale's discount as the coupon totals it: the amount plus the percentage of the items, less freight.
        Decimal itens;
        for (const ItemRemoto& i : v.itens)
            itens += i.valorTotal;
        // Items of 200.00 with 5.00 off, 10 percent and 8.00 freight give 5 + 200 * 10 * 0.01 - 8
        // = 17.00. The result is negative when freight exceeds the discount.
        v.descontoMenosFrete = decimal(b, "DESCONTO_VALOR")
            + itens * decimal(b, "DESCONTO_PERCENT") * Decimal::fromUnidades(1, 2) - decimal(b, "FRETE");
        v.pagamentos = pagamentos(chave);
        return v;
    }

    std::vector<PagamentoRemoto> pagamentos(int chave) override
    {
        std::vector<PagamentoRemoto> linhas;
        // ORDEM settles the sequence of rows that share a CODIGO_PLANO.
        for (const remoto::LinhaRemota& l : ler(QStringLiteral("select * from VEN_PLANO where CHAVE_TABELA = ? and "
                                                               "COD_NORVADESK = ? order by CODIGO_PLANO, ORDEM"),
                 chave)) {
            PagamentoRemoto p;
            p.codigoPlano = l.valor(QStringLiteral("CODIGO_PLANO")).toInt();
            p.natureza = l.texto(QStringLiteral("NATUREZA"));
            p.indiceEcf = l.texto(QStringLiteral("INDICE_ECF"));
            p.nomeEcf = l.texto(QStringLiteral("NOME_JUNTO_ECF"));
            p.valor = decimal(l, "VALOR");
            // A value that is no date leaves an invalid QDate without raising.
            p.vencimento = l.valor(QStringLiteral("VENCIMENTO")).toDate();
            p.ordem = l.valor(QStringLiteral("ORDEM")).toInt();
            p.administradoraTef = l.texto(QStringLiteral("ADMINISTRADORA_TEF"));
            linhas.push_back(p);
        }
        return linhas;
    }

    // Bypasses ler(), so nothing here turns a failure into Erro; the caller must check the result.
    bool excluirVenda(int chave) override { return remoto::Exclui_Venda_Remota_MySQL(chave); }
};

} // namespace

std::unique_ptr<BaseRemotaVenda> Base_Remota_Venda_Web()
{
    return std::make_unique<VendaRemotaWeb>();
}

} // namespace pellurix::tef
