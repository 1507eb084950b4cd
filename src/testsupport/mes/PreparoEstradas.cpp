#include "testsupport/mes/PreparoEstradas.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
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

int parteDoDia(int total, int dia, int dias)
{
    if (dias <= 0)
        return 0;
    return total * (dia + 1) / dias - total * dia / dias;
}

} // namespace pellurix::mes
