#include "sales/consultation/AcoesFiscaisConsulta.h"

#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {

AcoesFiscaisConsulta& acoes()
{
    static AcoesFiscaisConsulta a;
    return a;
}

} // namespace

void definirAcoesFiscaisConsulta(AcoesFiscaisConsulta a)
{
    acoes() = std::move(a);
}

void definirAcaoFiscal(AcaoFiscal acao, AcoesFiscaisConsulta::Acao funcao)
{
    AcoesFiscaisConsulta& a = acoes();
    switch (acao) {
    case AcaoFiscal::ValidarNFCe:
        a.validarNFCe = std::move(funcao);
        break;
    case AcaoFiscal::ValidarNFe:
        a.validarNFe = std::move(funcao);
        break;
    case AcaoFiscal::CancelarNF:
        a.cancelarNF = std::move(funcao);
        break;
    case AcaoFiscal::Inutilizar:
        a.inutilizar = std::move(funcao);
        break;
    case AcaoFiscal::ConsultarChave:
        a.consultarChave = std::move(funcao);
        break;
    case AcaoFiscal::CancelarNFCeDoPedido:
        a.cancelarNFCeDoPedido = std::move(funcao);
        break;
    }
}

bool Executa_Acao_Fiscal(AcaoFiscal acao, const LinhaConsultaVenda& linha, QStringList& andamento)
{
    const AcoesFiscaisConsulta& a = acoes();
    const AcoesFiscaisConsulta::Acao* escolhida = nullptr;
    QString nome;
    switch (acao) {
    case AcaoFiscal::ValidarNFCe:
        escolhida = &a.validarNFCe;
        nome = QStringLiteral("A emissão da NFC-e");
        break;
    case AcaoFiscal::ValidarNFe:
        escolhida = &a.validarNFe;
        nome = QStringLiteral("A NF-e a partir do pedido");
        break;
    case AcaoFiscal::CancelarNF:
    case AcaoFiscal::CancelarNFCeDoPedido:
        escolhida = acao == AcaoFiscal::CancelarNF ? &a.cancelarNF : &a.cancelarNFCeDoPedido;
        nome = QStringLiteral("O cancelamento do documento fiscal");
        break;
    case AcaoFiscal::Inutilizar:
        escolhida = &a.inutilizar;
        nome = QStringLiteral("A inutilização de numeração");
        break;
    case AcaoFiscal::ConsultarChave:
        escolhida = &a.consultarChave;
        nome = QStringLiteral("A consulta pela chave de acesso");
        break;
    }
    if (!escolhida || !*escolhida) {
        ExibeMsg(nome + QStringLiteral(" não está disponível nesta instalação."), QStringLiteral("Consultar pedidos"),
            MsgAviso);
        return false;
    }
    return (*escolhida)(linha, andamento);
}

} // namespace pellurix
