#include "testsupport/mes/PreparoEstradas.h"

#include "nfe/emission/ImpressaoDANFE.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/Clientes.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QDir>

namespace pellurix::mes {

namespace {

bool existeRegistro(const QString& consulta)
{
    return Consulta_Valor_SQL(consulta).toInt() > 0;
}

// A register row the roads need, written only when the installation does not carry it yet.
QStringList incluirSeAusente(const QString& existe, const QString& inclusao, const QString& oQue)
{
    if (existeRegistro(existe))
        return {};
    try {
        UnidadeDeTrabalho unidade;
        Executa_SQL_Comando(inclusao, unidade);
        unidade.commit();
    } catch (const std::exception& e) {
        return { oQue + QStringLiteral(" não cadastrada: ") + textoDoErro(e) };
    }
    return {};
}

// Each supplier note's lines arrive as purchases for resale; newer installations already ship the nature.
QStringList naturezaDeCompra()
{
    return incluirSeAusente(QStringLiteral("SELECT COUNT(*) FROM NAT_OPER WHERE CODIGO_NATUREZA = 1.102"),
        QStringLiteral("INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (1.102, 'ENTRADA', "
                       "'COMPRA PARA COMERCIALIZACAO')"),
        QStringLiteral("natureza 1.102"));
}

// The settlement of the bank's return books its credits to plan account 4 and refuses without it.
QStringList contaDeRecebimento()
{
    return incluirSeAusente(QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE CONTA = 4"),
        QStringLiteral("INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, "
                       "DESPESA, RECEITA) VALUES (4, 'RECEBIMENTO DE BOLETOS', 1, 1, 1, 'E', 'N', 'N', 'S')"),
        QStringLiteral("conta 4 do plano"));
}

// Tables: numbered 1 to 10, the bill closed on the NFC-e roll without asking for a layout; outside the Federal
// District the waiter's charge is a service, named by the company's service item.
QStringList configuracaoDasMesas()
{
    QStringList falhas;
    for (const auto& [chave, valor] : { std::pair { "PEDIDO-NUMEROMESAS", "10" },
             std::pair { "Pedido-LayoutImpressaoSerImpresso", "CUPOM_ELETRONICO.LAY" },
             std::pair { "Pedido-ExigirLayoutImpressao", "N" }, std::pair { "OS-RAMO_SERVICO", "17.11" } })
        if (!ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")))
            falhas << QStringLiteral("configuração %1 não gravada").arg(QLatin1String(chave));
    if (!existeRegistro(QStringLiteral("SELECT COUNT(*) FROM FUNCIONA WHERE VENDEDOR = 'S'")))
        falhas << QStringLiteral("nenhum funcionário vendedor para servir as mesas");
    return falhas;
}

} // namespace

QStringList prepararEstradasDaLoja()
{
    QStringList falhas = naturezaDeCompra();
    falhas << contaDeRecebimento();
    // The remittance's first run makes the bank's own folder, one level only.
    const QString remessas = plataforma::caminhoLocal(Pasta_Do_Executavel(QStringLiteral("Remessa")));
    if (!QDir().mkpath(remessas))
        falhas << QStringLiteral("pasta das remessas não criada: ") + remessas;
    falhas << configuracaoDasMesas();
    return falhas;
}

QStringList prepararNotasB2B()
{
    QStringList falhas
        = incluirSeAusente(QStringLiteral("SELECT COUNT(*) FROM NAT_OPERACAO_NOVA WHERE FINALIDADE = 'VENDA'"),
            QStringLiteral("INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) VALUES ('003', 'VENDA DE "
                           "MERCADORIA', 'VENDA')"),
            QStringLiteral("natureza de venda"));
    const std::pair<const char*, const char*> empresas[]
        = { { "MERCADO BOM PRECO LTDA", "11.444.777/0001-61" }, { "PADARIA ESQUINA LTDA", "45.723.174/0001-10" } };
    for (const auto& [nome, cnpj] : empresas) {
        if (existeRegistro(
                QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CGC_CPF = '%1'").arg(QLatin1String(cnpj))))
            continue;
        RegistroCliente c;
        c.pessoa = QStringLiteral("J");
        c.nome = QString::fromLatin1(nome);
        c.cgcCpf = QString::fromLatin1(cnpj);
        c.inscEstRg = QStringLiteral("110.042.490.114");
        c.endereco = QStringLiteral("RUA DIREITA");
        c.numero = QStringLiteral("50");
        c.bairro = QStringLiteral("CENTRO");
        c.cidade = QStringLiteral("SAO PAULO");
        c.codigoCidade = QStringLiteral("3550308");
        c.estado = QStringLiteral("SP");
        c.cep = QStringLiteral("01001-000");
        c.limiteCredito = Decimal(1000000);
        c.dataCadastro = plataforma::hoje();
        try {
            Grava_Cliente(c);
        } catch (const std::exception& e) {
            falhas << QStringLiteral("empresa %1 não cadastrada: %2").arg(c.nome, textoDoErro(e));
        }
    }
    pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
    pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
    // Headless: the DANFE is made (its factory is the workstation's), no screen shows it.
    nfe::definirTelaDANFE([](nfe::TelaDANFE&) {});
    return falhas;
}

int parteDoDia(int total, int dia, int dias)
{
    if (dias <= 0)
        return 0;
    return total * (dia + 1) / dias - total * dia / dias;
}

} // namespace pellurix::mes
