/*
 * Brings a sale from the remote MySQL base to the till. conectar() checks the local branch setting
 * and opens the connection; selecionar() does not connect by itself, so it comes after. It runs
 * the picker it was given, then loads the chosen sale with its items and payments, and returns
 * nothing unless the whole read succeeded.
 */
#include "finance/cash/OrigemRemotaCaixaWeb.h"

#include "devices/tef/VendaRemota.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/remoto/Remoto.h"
#include "shared/remoto/RepeticaoMySQL.h"

namespace pellurix::caixa {

namespace {

const QString kTituloOrigemRemotaCaixaWeb = QStringLiteral("CONSULTAR PEDIDO REMOTO");

class OrigemRemotaWeb final : public OrigemRemotaCaixa {
public:
    explicit OrigemRemotaWeb(EscolhaVendaRemota escolher)
        : m_escolher(std::move(escolher))
    {
    }

    bool conectar() override
    {
        const QString filial = sessao().ConfigLocalMaq.sFilialEcf.trimmed();
        // A branch of "0" counts as not configured, the same as a blank one.
        if (filial.isEmpty() || filial == QLatin1String("0")) {
            ExibeMsg(QStringLiteral("Código Filial não cadastrado na configuração do seu sistema LocalIniFile, veja "
                                    "Guia FTP na configuração - Não será possível consultar pedido remoto"),
                kTituloOrigemRemotaCaixaWeb, MsgErro);
            return false;
        }
        return remoto::Conecta_MySQL_Remoto();
    }

    std::optional<VendaRemotaCaixa> selecionar() override
    {
        // Calling an empty std::function would throw, so a missing picker is treated as a
        // consultation closed without a choice. A key of 0, the default, or below counts the same
        // way.
        const std::optional<PedidoRemotoEscolhido> escolhido = m_escolher ? m_escolher() : std::nullopt;
        if (!escolhido || escolhido->chave <= 0)
            return std::nullopt;
        VendaRemotaCaixa venda;
        venda.chave = escolhido->chave;
        venda.numero = escolhido->numero.trimmed();
        // The whole sale (items and payment lines) must be readable before the cashier takes it.
        if (!lerVenda(venda))
            return std::nullopt;
        return venda;
    }

private:
    // Client and net total from the sale as read with its items and payment lines; false after "Não".
    static bool lerVenda(VendaRemotaCaixa& venda)
    {
        tef::BaseRemotaVenda* base = tef::baseRemotaVenda();
        return remoto::Repete_MySQL(
            [&](QString& erro) {
                // An Erro becomes a message and false, which is how the attempt reports failure to
                // Repete_MySQL. The sale is read into a local first, so a read that throws leaves
                // the fields of venda untouched.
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
    // The picker is moved into the new object, which the caller then owns.
    return std::make_unique<OrigemRemotaWeb>(std::move(escolher));
}

} // namespace pellurix::caixa
