#include "finance/cash/OrigemRemotaCaixaWeb.h"

#include "devices/tef/VendaRemota.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/remoto/Remoto.h"
#include "shared/remoto/RepeticaoMySQL.h"

namespace pellurix::caixa {

namespace {

const QString kTitulo = QStringLiteral("CONSULTAR PEDIDO REMOTO");

Decimal decimal(const remoto::LinhaRemota& l, const QString& coluna)
{
    const QString texto = l.texto(coluna).trimmed();
    return texto.isEmpty() ? Decimal() : Decimal::fromString(texto);
}

class OrigemRemotaWeb final : public OrigemRemotaCaixa {
public:
    explicit OrigemRemotaWeb(EscolhaVendaRemota escolher)
        : m_escolher(std::move(escolher))
    {
    }

    bool conectar() override
    {
        const QString filial = sessao().ConfigLocalMaq.sFilialEcf.trimmed();
        if (filial.isEmpty() || filial == QLatin1String("0")) {
            ExibeMsg(QStringLiteral("Código Filial não cadastrado na configuração do seu sistema LocalIniFile, veja "
                                    "Guia FTP na configuração - Não será possível consultar pedido remoto"),
                kTitulo, MsgErro);
            return false;
        }
        return remoto::Conecta_MySQL_Remoto();
    }

    std::optional<VendaRemotaCaixa> selecionar() override
    {
        remoto::LinhasRemotas pedidos;
        if (!lerPedidos(pedidos))
            return std::nullopt;
        if (pedidos.empty()) {
            ExibeMsg(QStringLiteral("Não há pedidos enviados para o caixa."), kTitulo, MsgAviso);
            return std::nullopt;
        }
        QStringList linhas;
        for (const remoto::LinhaRemota& p : pedidos)
            linhas << QStringLiteral("%1 - %2 - %3")
                          .arg(p.texto(QStringLiteral("NR_PED_ORC_OS")).trimmed(),
                              p.texto(QStringLiteral("CLIENTE_NOME")).trimmed(),
                              formatarComMascara(decimal(p, QStringLiteral("VR_TOTAL_LIQUIDO")),
                                  QStringLiteral(",0.00")));
        const std::optional<int> escolhido = m_escolher ? m_escolher(linhas) : std::nullopt;
        if (!escolhido || *escolhido < 0 || *escolhido >= static_cast<int>(pedidos.size()))
            return std::nullopt;
        const remoto::LinhaRemota& p = pedidos[static_cast<std::size_t>(*escolhido)];
        VendaRemotaCaixa venda;
        venda.chave = p.valor(QStringLiteral("CHAVE_TABELA")).toInt();
        venda.numero = p.texto(QStringLiteral("NR_PED_ORC_OS")).trimmed();
        // The whole sale (items and payment lines) must be readable before the cashier takes it.
        if (!lerVenda(venda))
            return std::nullopt;
        return venda;
    }

private:
    // The firm's orders sent to the till, with the retry of the web base; false after "Não".
    static bool lerPedidos(remoto::LinhasRemotas& pedidos)
    {
        const QString cliente = remoto::Codigo_Cliente_Norvadesk();
        return remoto::Repete_MySQL(
            [&](QString& erro) {
                pedidos.clear();
                return remoto::baseRemota().conectar(erro)
                    && remoto::Executa_Select_MySQL(
                        QStringLiteral("select CHAVE_TABELA, NR_PED_ORC_OS, CLIENTE_NOME, VR_TOTAL_LIQUIDO from "
                                       "VEN_BASIC where COD_NORVADESK = ? and (TIPO_DOC = 'PED' or TIPO_DOC is null) "
                                       "order by CHAVE_TABELA"),
                        { cliente }, pedidos, erro);
            },
            remoto::Tempo_Repeticao_MySQL(remoto::TempoRepeticao::Padrao), QStringLiteral("MSG-CAIXA-REMOTO-LISTA"),
            QStringLiteral("MYSQL"));
    }

    // Client and net total from the sale as read with its items and payment lines; false after "Não".
    static bool lerVenda(VendaRemotaCaixa& venda)
    {
        tef::BaseRemotaVenda* base = tef::baseRemotaVenda();
        return remoto::Repete_MySQL(
            [&](QString& erro) {
                try {
                    const tef::VendaRemotaLida lida = base->venda(venda.chave);
                    venda.cliente = lida.nomeCliente.trimmed();
                    venda.totalLiquido = lida.totalLiquido;
                    venda.itens = lida.itens;
                    venda.pagamentos = lida.pagamentos;
                    return true;
                } catch (const Erro& e) {
                    erro = e.mensagem();
                    return false;
                }
            },
            remoto::Tempo_Repeticao_MySQL(remoto::TempoRepeticao::Padrao), QStringLiteral("MSG-CAIXA-REMOTO-VENDA"),
            QStringLiteral("MYSQL"));
    }

    EscolhaVendaRemota m_escolher;
};

} // namespace

std::unique_ptr<OrigemRemotaCaixa> Origem_Remota_Caixa_Web(EscolhaVendaRemota escolher)
{
    return std::make_unique<OrigemRemotaWeb>(std::move(escolher));
}

} // namespace pellurix::caixa
